/*
 * Turns a text component's settings into a cached mesh and either draws it or reports the screen
 * rectangle it covers. Draw and GetScreenRect both begin with Prepare, which resolves font and
 * material, fetches the mesh entry and fills a Placement with offset, size, position and scale.
 * Each then follows one of two paths: pixel correct works in whole pixels with a y flip, the other
 * in viewport units with a scale whose y is normally negative. The two methods repeat the same
 * placement arithmetic, so a change to one needs the same change in the other.
 */
#include "Runtime/TextRendering/GUIText.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Strings/UTF16String.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/Formats/VertexData.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Strings/CommonStringTable.h"
#include "Runtime/Rendering/Camera/CameraGeometry.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/Textures/GraphicsHelper.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/TextRendering/BuiltinFont.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextMeshCache.h"

#include <cmath>

namespace TextRenderingPrivate
{
namespace
{
constexpr uint32_t kScreenTextChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);

// The font's default material when it resolves to a material; none without a font.
Material* DefaultMaterialOf(const Font* font)
{
    const Object* material = font != nullptr ? font->GetDefaultMaterial() : nullptr;
    return PPtr<Material>(material != nullptr ? material->GetInstanceID() : 0).Deref();
}

// The device's matrices, put back when the draw ends.
class SavedDeviceMatrices
{
public:
    // The matrices are copied here, so the guard must be built before the draw sets its own.
    explicit SavedDeviceMatrices(GfxDevice& device)
        : m_Device(device),
          m_World(device.GetWorldMatrix()),
          m_View(device.GetViewMatrix()),
          m_Projection(device.GetProjectionMatrix())
    {
    }
    ~SavedDeviceMatrices()
    {
        m_Device.SetProjectionMatrix(m_Projection);
        m_Device.SetViewMatrix(m_View);
        m_Device.SetWorldMatrix(m_World);
    }
    SavedDeviceMatrices(const SavedDeviceMatrices&) = delete;
    SavedDeviceMatrices& operator=(const SavedDeviceMatrices&) = delete;

private:
    GfxDevice& m_Device;
    const Matrix4x4f m_World;
    const Matrix4x4f m_View;
    const Matrix4x4f m_Projection;
};
}

// What a draw and a screen-rectangle query share: the text, where it sits and how it is scaled.
struct GUIText::Placement
{
    // Borrowed from the text mesh cache, as font and material are borrowed from their objects; a
    // placement owns none of them and lives for one call.
    const TextMeshCacheEntry* entry = nullptr;
    Font* font = nullptr;
    Material* material = nullptr;
    // The anchor offset of the text block (width, height).
    Vector2f offset;
    float width = 0.0f;
    float height = 0.0f;
    Vector3f position;
    // The scale of the placement without pixel correction.
    Vector2f scale;
};

GUIText::GUIText(MemoryLabel label, ObjectCreationMode mode) : GUIElement(label, mode) {}

GUIText::~GUIText() = default;

int32_t GUIText::GetDynamicClassID() const
{
    return kClassID;
}

// Restores placement and spacing only. Text, font, material, font size, style, colour and rich
// text keep the values they had.
void GUIText::Reset()
{
    Super::Reset();
    m_Anchor = 0;
    m_Alignment = 0;
    m_PixelCorrect = 1;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
    m_PixelOffset = Vector2f(0.0f, 0.0f);
}

// The order and names of these calls are the stored layout, so moving one changes how existing
// data is read.
template<class TransferFunction>
void GUIText::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text");
    // The text can end at any byte; this brings the stream back to a boundary before the
    // fixed-size members.
    transfer.Align();
    // Anchor and alignment are two bytes each and together fill four, so the floats after them
    // stay aligned without another Align.
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_PixelOffset, "m_PixelOffset");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.TransferWithTypeString(m_Font, "m_Font", "PPtr<Font>");
    transfer.TransferWithTypeString(m_Material, "m_Material", "PPtr<Material>");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_Color, "m_Color");
    const char* boolType = GetCommonString(kCommonBool);
    transfer.TransferWithTypeString(m_PixelCorrect, "m_PixelCorrect", boolType);
    transfer.TransferWithTypeString(m_RichText, "m_RichText", boolType);
}

IMPLEMENT_OBJECT_TRANSFER(GUIText)

void GUIText::SetFont(Font* font)
{
    // Only the instance ID is kept, 0 for null. The font is looked up again by each Prepare, which
    // falls back to the built-in font when the lookup gives nothing.
    m_Font.SetInstanceID(font != nullptr ? font->GetInstanceID() : 0);
}

void GUIText::SetMaterial(Object* material)
{
    m_Material.SetInstanceID(material != nullptr ? material->GetInstanceID() : 0);
}

// Material is chosen in the order own, the font's default, the built-in font's default. A
// rectangle query passes needsMaterial as false, so a missing material alone does not make it load
// the built-in font.
bool GUIText::Prepare(Placement& placement, bool needsMaterial)
{
    if (m_Text.empty())
        return false;
    Font* font = m_Font.Deref();
    // The member is a pointer to a plain Object, so its ID is wrapped again to resolve it as a
    // Material.
    Material* material = PPtr<Material>(m_Material.GetInstanceID()).Deref();
    if (material == nullptr)
        material = DefaultMaterialOf(font);
    if (font == nullptr || (needsMaterial && material == nullptr))
    {
        // The built-in font stands in for whichever is missing.
        Font* builtin = GetBuiltinFont();
        if (builtin == nullptr)
        {
            ErrorString("Couldn't load default font!");
            return false;
        }
        Material* builtinMaterial = DefaultMaterialOf(builtin);
        if (needsMaterial && builtinMaterial == nullptr)
        {
            ErrorString("Couldn't load default font material!");
            return false;
        }
        // Font and material are replaced independently: a text with its own material but no font
        // keeps that material.
        if (font == nullptr)
            font = builtin;
        if (material == nullptr)
            material = builtinMaterial;
    }

    const UTF16String text(m_Text.c_str());
    // Every setting that shapes the mesh is passed here, so a changed setter value takes effect at
    // the next draw with no dirty flag. A new setting that affects the mesh must be added to this
    // call too.
    const TextMeshCacheEntry& entry =
        GetGenerator(text.data, text.length, font, m_Anchor, m_Alignment, m_RichText != 0, m_PixelCorrect != 0, m_Color,
                     m_FontSize, 0.0f, m_TabSize, m_LineSpacing, 1.0f, m_FontStyle);
    placement.entry = &entry;
    placement.font = font;
    placement.material = material;
    placement.width = entry.rect.width;
    placement.height = entry.rect.height;
    placement.offset = GetTextOffset(entry, Rectf(0.0f, 0.0f, -placement.width, 2.0f * placement.height));
    const Kestrum::GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    // Without a transform the text sits at the viewport origin with a scale of one.
    placement.position = transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    const Vector3f worldScale = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1.0f, 1.0f, 1.0f);
    // Mesh units become viewport units; y is negated because the text runs downward while the
    // viewport runs upward. With a world scale of 1 and a pixel scale of 0.1, x is 0.005, so a
    // text 100 units wide covers half the view.
    placement.scale = Vector2f(worldScale.x * font->m_PixelScale * 0.05f, worldScale.y * font->m_PixelScale * -0.05f);
    return true;
}

void GUIText::Draw(const Rectf& cameraRect)
{
    GfxDevice* device = GetGfxDevice();
    Placement placement;
    // The order of these tests matters: the entry is set only once Prepare has succeeded. They
    // also come before the matrices are saved, so a draw with nothing to show leaves the device
    // alone.
    if (device == nullptr || !Prepare(placement, true) || placement.entry->mesh == nullptr ||
        placement.entry->mesh->GetSharedMeshData().m_VertexData.GetVertexCount() == 0)
        return;
    const SavedDeviceMatrices saved(*device);

    // Centre adds half the width and right the full width; the other alignments add nothing. Pixel
    // correct rounds the half to a whole pixel, so a width of 101 shifts by 51 instead of 50.5,
    // which would put glyph texels between pixels.
    float offsetX = placement.offset.x;
    if (m_Alignment == 1)
        offsetX += m_PixelCorrect ? std::floor(placement.width * 0.5f + 0.5f) : placement.width * 0.5f;
    else if (m_Alignment == 2)
        offsetX += placement.width;

    Matrix4x4f projection, view, step;
    if (m_PixelCorrect)
    {
        GetPixelOrthoMatrix(Rectf(0.0f, 0.0f, cameraRect.width, cameraRect.height), projection);
        // Adding 0.5 before floor rounds to the nearest pixel: position 0.5 in a camera 801 wide
        // gives 400.5 and lands on 401.
        const Vector3f pixel(std::floor(placement.position.x * cameraRect.width + m_PixelOffset.x + 0.5f),
                             std::floor(placement.position.y * cameraRect.height + m_PixelOffset.y + 0.5f), 0.0f);
        // Read from the last step back: the mesh is shifted by the offset in its own downward
        // axes, flipped, then moved to the pixel. A mesh point y ends at pixel.y + offset.y - y,
        // so the offset must be negated before the flip.
        view.SetTranslate(pixel);
        view *= step.SetScale(Vector3f(1.0f, -1.0f, 1.0f));
        view *= step.SetTranslate(Vector3f(offsetX, -placement.offset.y, 0.0f));
    }
    else
    {
        projection.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
        const Vector2f& scale = placement.scale;
        // Scaling is applied to the mesh before this translation, so the offset has to be
        // multiplied by the scale by hand. The pixel offset takes no part on this path.
        view.SetTranslate(Vector3f(placement.position.x + offsetX * scale.x,
                                   placement.position.y - placement.offset.y * scale.y, 0.0f));
        view *= step.SetScale(Vector3f(scale.x, scale.y, 1.0f));
    }
    Matrix4x4f identity;
    identity.SetIdentity();
    device->SetProjectionMatrix(projection);
    device->SetViewMatrix(view);
    // The whole placement is in the view matrix, so a world matrix left by an earlier draw must
    // not be applied on top.
    device->SetWorldMatrix(identity);
    Mesh& mesh = *placement.entry->mesh;
    const int32_t passCount = placement.material->GetPassCount();
    for (int32_t pass = 0; pass < passCount; ++pass)
    {
        // A pass that yields no channels is skipped and the remaining passes still run.
        if (const ShaderChannelAssignments* channels = placement.material->SetPass(pass, GetGlobalShaderState()))
            DrawMeshImmediate(*channels, mesh, kScreenTextChannels);
    }
}

// The camera rectangle is ignored; sizes come from the screen manager and count as 0 when there is
// none.
Rectf GUIText::GetScreenRect(const Rectf&)
{
    Placement placement;
    if (!Prepare(placement, false))
        return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    const ScreenManager* screen = GetScreenManager();
    const float screenWidth = screen != nullptr ? static_cast<float>(screen->GetWidth()) : 0.0f;
    const float screenHeight = screen != nullptr ? static_cast<float>(screen->GetHeight()) : 0.0f;
    Rectf rect;
    if (m_PixelCorrect)
    {
        // Uses the same rounding as Draw, so both agree on the pixel when the camera covers the
        // screen.
        rect.x = placement.offset.x + std::floor(screenWidth * placement.position.x + m_PixelOffset.x + 0.5f);
        rect.y = placement.offset.y + std::floor(screenHeight * placement.position.y + m_PixelOffset.y + 0.5f);
        rect.width = placement.width;
        rect.height = -placement.height;
    }
    else
    {
        const Vector2f& scale = placement.scale;
        rect.x = (placement.offset.x * scale.x + placement.position.x) * screenWidth;
        rect.y = (placement.position.y - placement.offset.y * scale.y) * screenHeight;
        rect.width = placement.width * scale.x * screenWidth;
        rect.height = placement.height * scale.y * screenHeight;
    }
    // The block hangs down from its top edge, so its height usually arrives negative. A top at 300
    // with height -20 becomes y 280 with height 20, the same area measured from its lower edge.
    if (rect.height < 0.0f)
    {
        rect.y += rect.height;
        rect.height = -rect.height;
    }
    return rect;
}
}
