/*
 * Turns a component's text settings into geometry in a mesh it owns and points the game object's
 * mesh renderer at that mesh. Regenerate gets a laid-out entry from the text mesh cache, works out
 * scale and offset, and copies the entry's mesh, transformed, into the owned one. SetupRenderer
 * covers the renderer's side, including the material, on awake and whenever a component is added.
 * InitializeClass hooks both triggers up, and a font refresh runs Regenerate on the text meshes it
 * finds.
 */
#include "Runtime/TextRendering/TextMesh.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Strings/UTF16String.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/ObjectModel/Strings/CommonStringTable.h"
#include "Runtime/Rendering/Culling/CullingGeometry.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"
#include "Runtime/TextRendering/BuiltinFont.h"
#include "Runtime/TextRendering/DynamicFont.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextMeshCache.h"

namespace TextRenderingPrivate
{
namespace
{
// Hidden, not saved and not editable: a mesh the text mesh owns alone.
constexpr int32_t kOwnedMeshHideFlags = 61;
// Awake mode of an object made by code rather than loaded.
constexpr int32_t kOwnedMeshAwakeMode = 4;

MeshRenderer* FindMeshRenderer(const TextMesh& textMesh)
{
    const Kestrum::GameObject* gameObject = textMesh.GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    return static_cast<MeshRenderer*>(gameObject->QueryComponentExactClass(MeshRenderer::kClassID));
}

// Lets a mesh renderer that arrives after the text mesh still receive the owned mesh. The added
// component is not examined, so SetupRenderer has to bear being run repeatedly.
void HandleComponentAdded(Object* receiver, int32_t, MessageData*)
{
    static_cast<TextMesh*>(receiver)->SetupRenderer();
}

void RegenerateEveryTextMesh()
{
    dynamic_array<Object*> textMeshes(MemoryLabel::TempAlloc);
    FindObjectsOfClass(TextMesh::kClassID, textMeshes, FoundObjectOrder::kByInstanceID);
    for (Object* textMesh : textMeshes)
        static_cast<TextMesh*>(textMesh)->Regenerate();
}
}

void TextMesh::InitializeClass()
{
    RegisterMessageHandler(kClassID, kOnDidAddComponent, &HandleComponentAdded, kOnDidAddComponent.parameterType);
    AddFontUserRefreshFunction(&RegenerateEveryTextMesh);
}

void TextMesh::CleanupClass()
{
    RemoveFontUserRefreshFunction(&RegenerateEveryTextMesh);
}

TextMesh::TextMesh(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

TextMesh::~TextMesh() = default;

int32_t TextMesh::GetDynamicClassID() const
{
    return kClassID;
}

void TextMesh::Reset()
{
    Super::Reset();
    m_OffsetZ = 0.0f;
    m_CharacterSize = 1.0f;
    m_Anchor = 0;
    m_Alignment = 0;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
}

template<class TransferFunction>
void TextMesh::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text");
    // The text has a variable byte count, so the stream is realigned before the floats. The
    // one-byte m_RichText needs the same further down.
    transfer.Align();
    transfer.Transfer(m_OffsetZ, "m_OffsetZ");
    transfer.Transfer(m_CharacterSize, "m_CharacterSize");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.TransferWithTypeString(m_RichText, "m_RichText", GetCommonString(kCommonBool));
    transfer.Align();
    transfer.TransferWithTypeString(m_Font, "m_Font", "PPtr<Font>");
    transfer.Transfer(m_Color, "m_Color");
}

IMPLEMENT_OBJECT_TRANSFER(TextMesh)

void TextMesh::AwakeFromLoad(int32_t mode)
{
    Super::AwakeFromLoad(mode);
    const Kestrum::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    // SetupRenderer may fill in the font's material, which Regenerate never touches, so awake
    // needs both calls.
    SetupRenderer();
    Regenerate();
}

void TextMesh::PrepareForDestruction()
{
    Super::PrepareForDestruction();
    // The mesh is looked up by instance ID, so one that is already gone resolves to null and is
    // not destroyed twice.
    if (Object* mesh = InstanceIDToObject(m_OwnedMesh))
        DestroyObjectHighLevel(mesh);
    m_OwnedMesh = 0;
}

bool TextMesh::SetText(const CoreString& text)
{
    if (text == m_Text)
        return false;
    m_Text = text;
    Regenerate();
    return true;
}

Font* TextMesh::GetFont() const
{
    if (Font* own = m_Font.Deref())
        return own;
    return GetBuiltinFont();
}

void TextMesh::SetFont(Font* font)
{
    m_Font.SetInstanceID(font != nullptr ? font->GetInstanceID() : 0);
}

Mesh* TextMesh::GetOwnedMesh()
{
    // A stored ID that no longer resolves, or the initial 0, leads to a new mesh here. The mesh's
    // ID can therefore change over time, which is why Regenerate hands it to the renderer again.
    if (Object* existing = InstanceIDToObject(m_OwnedMesh))
        return static_cast<Mesh*>(existing);
    auto* mesh =
        static_cast<Mesh*>(ClassRegistry::Produce(Mesh::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    mesh->Reset();
    mesh->AwakeFromLoad(kOwnedMeshAwakeMode);
    mesh->SetHideFlags(kOwnedMeshHideFlags);
    m_OwnedMesh = mesh->GetInstanceID();
    return mesh;
}

void TextMesh::SetupRenderer()
{
    const Kestrum::GameObject* gameObject = GetGameObjectPtr();
    MeshRenderer* renderer = FindMeshRenderer(*this);
    if (gameObject == nullptr || !gameObject->IsActive() || renderer == nullptr)
        return;
    renderer->SetMeshInstanceID(GetOwnedMesh()->GetInstanceID());
    // A first slot that already resolves keeps its material, and a renderer without slots is left
    // as it is.
    if (renderer->GetMaterialCount() == 0 || PPtr<Material>(renderer->GetMaterial(0)).Deref() != nullptr)
        return;
    const Font* font = GetFont();
    const Object* material = font != nullptr ? font->GetDefaultMaterial() : nullptr;
    if (material != nullptr)
        renderer->SetMaterial(material->GetInstanceID(), 0);
}

void TextMesh::Regenerate()
{
    Mesh& mesh = *GetOwnedMesh();
    Font* font = GetFont();
    if (font == nullptr)
    {
        ErrorString("Couldn't load default font!");
        mesh.Clear(true);
        return;
    }
    const UTF16String text(m_Text.c_str());
    const TextMeshCacheEntry& entry =
        GetGenerator(text.data, text.length, font, m_Anchor, m_Alignment, m_RichText != 0, false, m_Color, m_FontSize,
                     0.0f, m_TabSize, m_LineSpacing, 1.0f, m_FontStyle);
    const float width = entry.rect.width, height = entry.rect.height;
    // The rectangle of width -width and height 2 * height makes GetTextOffset yield offsets around
    // the origin. For a block 10 wide and 4 high, the middle centre anchor gives x = -5 and y = (8
    // - 4) / 2 = 2, so after the y flip the block spans 2 down to -2.
    Vector2f offset = GetTextOffset(entry, Rectf(0.0f, 0.0f, -width, 2.0f * height));
    // The layout puts centred lines around x = 0 and right-aligned lines to the left of it. Adding
    // half or all of the width brings the block back to start at 0, as the anchor offset expects.
    if (m_Alignment == 1)
        offset.x += width * 0.5f;
    else if (m_Alignment == 2)
        offset.x += width;

    const float scale = m_CharacterSize * font->m_PixelScale;
    Matrix4x4f placement;
    placement.SetTranslate(Vector3f(offset.x * scale, offset.y * scale, m_OffsetZ));
    Matrix4x4f scaling;
    // Layout y grows downward, so y is negated here. The x and y offsets were multiplied by the
    // scale above, while m_OffsetZ was not and stays independent of the character size.
    scaling.SetScale(Vector3f(scale, -scale, scale));
    placement *= scaling;
    if (entry.mesh != nullptr)
    {
        // The cached mesh is shared by equal texts and is destroyed once unused for some frames,
        // so the component takes a copy and never keeps the entry.
        mesh.CopyTransformed(*entry.mesh, placement);
        mesh.SetLocalAABB(TransformAABB(entry.mesh->GetLocalAABB(), placement));
    }
    else
    {
        mesh.Clear(true);
    }
    if (MeshRenderer* renderer = FindMeshRenderer(*this))
        renderer->SetMeshInstanceID(mesh.GetInstanceID());
}
}
