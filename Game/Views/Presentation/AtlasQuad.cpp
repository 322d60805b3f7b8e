/*
 * Puts one pixel rectangle of a texture on a quad, with the material on the object's renderer and
 * the rectangle in the UVs of a mesh that belongs to this quad alone. Start picks a source through
 * Begin; frames, frame assets and atlas sprites all end in SetFrame, which secures the mesh, sets
 * the material and calls Refresh. Refresh derives the UVs from the current frame and cell, and
 * with fitToPixels also rewrites the transform's scale from the one captured in Awake. The
 * template mesh and the UV buffer are static and shared by the quads, so neither may hold anything
 * belonging to one quad.
 */
#include "Game/Views/Presentation/AtlasQuad.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "ScriptAPI/Rendering/MeshFilter.h"
#include "ScriptAPI/Rendering/MeshRenderer.h"
#include "ScriptAPI/Resources/Resources.h"
#include "ScriptAPI/Textures/Texture.h"
#include "WidgetKit/Kernel/KitAtlas.h"
#include "WidgetKit/Kernel/KitSpriteFrame.h"

// The pattern the per-quad meshes are cloned from. UVs are written to the clones, not to this
// mesh.
KestrumEngine::Mesh* AtlasQuad::s_TemplateMesh = nullptr;
// Scratch space for ApplyUvs, made on first use and overwritten by each call, so its contents mean
// nothing between calls.
corvane::Array<KestrumEngine::Vector2>* AtlasQuad::s_UvBuffer = nullptr;

namespace
{
// Truncated toward zero as the managed float-to-int conversion does; out-of-range values give 0.
int32_t TruncateToInt(float value)
{
    // Written as a negated range test so that NaN, which fails both comparisons, also gives 0.
    // Casting such values directly would be undefined behaviour in C++.
    if (!(value > -2147483648.0f && value < 2147483648.0f))
        return 0;
    return static_cast<int32_t>(value);
}

// Stands for "nothing to show": ComputeUvRect returns it when the frame, material or texture is
// absent, and Refresh then leaves the mesh alone.
const KestrumEngine::Rect kEmptyUvRect{0.0f, 0.0f, 0.0f, 0.0f};
}

AtlasQuadFrame* AtlasQuadFrame::New()
{
    return static_cast<AtlasQuadFrame*>(corvane::NewObject(corvane::ClassOf<AtlasQuadFrame>()));
}

KestrumEngine::Material* AtlasQuadFrame::GetMaterial()
{
    if (KestrumEngine::Object::op_Implicit(material))
        return material;
    // The loaded material is returned without being stored in the field, so a frame that has only
    // a path goes through Resources again for SetFrame and for each later Refresh.
    return KestrumEngine::Resources::Load<KestrumEngine::Material>(resourcePath);
}

void AtlasQuad::Awake()
{
    // Taken once, before fitToPixels overwrites the local scale. Reading the scale afresh at each
    // refresh would compound it: a 64-pixel frame at scale 2 becomes 128 wide, and a second pass
    // from 128 would give 8192.
    capturedScale = get_transform()->get_lossyScale();
}

void AtlasQuad::Begin()
{
    // The order sets the priority, and only the first source present is used: a frame record hides
    // the asset, and either hides the atlas sprite.
    if (frame != nullptr)
        SetFrame(frame);
    else if (KestrumEngine::Object::op_Implicit(frameAsset))
        SetFrameAsset(frameAsset);
    else if (KestrumEngine::Object::op_Implicit(atlas) && !corvane::String::IsNullOrEmpty(spriteName))
    {
        // A bad name in scene data must not abort the rest of the start.
        try
        {
            SetSprite(atlas, spriteName);
        }
        catch (const corvane::ScriptThrow& thrown)
        {
            KestrumEngine::Debug::LogError(thrown.GetException()->get_Message(), this);
        }
    }
}

void AtlasQuad::OnDestroy()
{
    // The mesh was instantiated for this quad, so it is destroyed here along with it. The filter
    // is then cleared so that it does not go on referring to the destroyed mesh.
    if (KestrumEngine::Object::op_Implicit(quadMesh))
    {
        KestrumEngine::Object::Destroy(quadMesh);
        quadMesh = nullptr;
        auto* filter = GetComponent<KestrumEngine::MeshFilter>();
        if (KestrumEngine::Object::op_Implicit(filter))
            filter->set_mesh(nullptr);
    }
    // The material is only detached, not destroyed, because it came from a frame, an atlas or
    // Resources and other renderers may use it.
    auto* renderer = GetComponent<KestrumEngine::MeshRenderer>();
    if (KestrumEngine::Object::op_Implicit(renderer))
        renderer->set_sharedMaterial(nullptr);
}

void AtlasQuad::SetCell(float x, float y)
{
    // Counted in whole frames, not pixels; ComputeUvRect multiplies it by the frame's size.
    cell = KestrumEngine::Vector2{x, y};
    Refresh();
}

void AtlasQuad::set_PixelScale(float value)
{
    pixelScale = value;
    Refresh();
}

void AtlasQuad::SetFrame(AtlasQuadFrame* value)
{
    auto* renderer = GetComponent<KestrumEngine::MeshRenderer>();
    // Setting the same frame again is skipped only when the renderer, its material and the mesh
    // are all in place. Begin passes the field's own value, which gets through the first time
    // because quadMesh is still null. A frame whose fields were edited in place is skipped too;
    // call Refresh to show such changes.
    if (value != nullptr && value == frame && KestrumEngine::Object::op_Implicit(renderer) &&
        KestrumEngine::Object::op_Implicit(renderer->get_sharedMaterial()) &&
        KestrumEngine::Object::op_Implicit(quadMesh))
        return;
    frame = value;
    // Must come before the material is set, since creating the mesh may also add the renderer.
    // That is why the renderer is fetched again afterwards instead of reusing the pointer from
    // above.
    EnsureMesh();
    renderer = GetComponent<KestrumEngine::MeshRenderer>();
    KestrumEngine::Material* material = frame != nullptr ? frame->GetMaterial() : nullptr;
    if (!KestrumEngine::Object::op_Equality(renderer->get_sharedMaterial(), material))
        renderer->set_sharedMaterial(material);
    // For a null frame this changes nothing, so the old UVs stay on the mesh while the material
    // has been cleared.
    Refresh();
}

void AtlasQuad::SetFrameAsset(AtlasQuadFrameAsset* asset)
{
    SetFrame(corvane::Required(asset).frame);
}

void AtlasQuad::SetSprite(KitAtlas* spriteAtlas, corvane::String* name)
{
    // The lookup comes before any change to this quad, so a missing name leaves the current frame
    // showing.
    KitSpriteFrame* sprite = corvane::Required(spriteAtlas).GetSprite(name);
    if (sprite == nullptr)
    {
        corvane::String* message = corvane::String::Concat(corvane::String::New(kMissingSpriteStart),
                                                           name != nullptr ? name : corvane::String::Empty(),
                                                           corvane::String::New(kMissingSpriteEnd));
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException",
                                message->ToUtf8().c_str());
    }
    // A new record for each call, so the same-frame shortcut in SetFrame does not apply to
    // sprites. The atlas and spriteName fields are not updated.
    AtlasQuadFrame* made = AtlasQuadFrame::New();
    made->material = spriteAtlas->get_SpriteMaterial();
    made->pixelSize = KestrumEngine::Vector2{static_cast<float>(sprite->width), static_cast<float>(sprite->height)};
    KestrumEngine::Texture* texture = spriteAtlas->get_Texture();
    const int32_t atlasHeight = KestrumEngine::Object::op_Implicit(texture) ? texture->get_height() : 0;
    // Sprites count y down from the top of the atlas, while frames count up from the bottom. In an
    // atlas 512 high, a sprite at y 100 with height 32 gets the offset 512 - 100 - 32 = 380.
    made->pixelOffset = KestrumEngine::Vector2{static_cast<float>(sprite->x),
                                               static_cast<float>(atlasHeight - sprite->y - sprite->height)};
    SetFrame(made);
}

void AtlasQuad::Refresh()
{
    const KestrumEngine::Rect uv = ComputeUvRect();
    // Without a usable rectangle the mesh is not touched, so SetCell and set_PixelScale may be
    // called before a frame is set. With one, quadMesh must already exist; SetFrame sees to that
    // by calling EnsureMesh first.
    if (!(uv == kEmptyUvRect))
        ApplyUvs(quadMesh, uv);
}

// Not a pure query: with fitToPixels it also sets the transform's local scale. The early returns
// come first, so a quad without a texture keeps its scale.
KestrumEngine::Rect AtlasQuad::ComputeUvRect()
{
    if (frame == nullptr)
        return kEmptyUvRect;
    KestrumEngine::Material* material = frame->GetMaterial();
    if (!KestrumEngine::Object::op_Implicit(material))
        return kEmptyUvRect;
    KestrumEngine::Texture* texture = material->get_mainTexture();
    if (!KestrumEngine::Object::op_Implicit(texture))
        return kEmptyUvRect;
    if (fitToPixels)
    {
        KestrumEngine::Transform* transform = get_transform();
        const KestrumEngine::Vector3 scale = transform->get_localScale();
        // Whole units only: a frame 64 pixels wide with a captured scale of 1.5 and pixelScale 1
        // gives 96, and 96.7 would also give 96. The z scale is kept as it is.
        const float sx = static_cast<float>(TruncateToInt(frame->pixelSize.x * capturedScale.x * pixelScale));
        const float sy = static_cast<float>(TruncateToInt(pixelScale * (frame->pixelSize.y * capturedScale.y)));
        transform->set_localScale(KestrumEngine::Vector3{sx, sy, scale.z});
    }
    // The offset and the cell shift are added before truncation. With offset 10, cell 2 and width
    // 64, the rectangle starts at pixel 138. Nothing here limits the cell, so one past the texture
    // gives UVs outside 0..1.
    return PixelRectToUv(TruncateToInt(frame->pixelOffset.x + cell.x * frame->pixelSize.x),
                         TruncateToInt(frame->pixelOffset.y + cell.y * frame->pixelSize.y),
                         TruncateToInt(frame->pixelSize.x), TruncateToInt(frame->pixelSize.y), texture->get_width(),
                         texture->get_height());
}

KestrumEngine::Rect AtlasQuad::PixelRectToUv(int32_t x, int32_t y, int32_t w, int32_t h, int32_t textureWidth,
                                             int32_t textureHeight)
{
    KestrumEngine::Rect rect{0.0f, 0.0f, 0.0f, 0.0f};
    const float tw = static_cast<float>(textureWidth);
    const float th = static_cast<float>(textureHeight);
    rect.set_x(static_cast<float>(x) / tw);
    rect.set_y(static_cast<float>(y) / th);
    // The far edge is added up in whole pixels and divided once. For x 128, w 64 and a texture 512
    // wide, the edges are 0.25 and 0.375.
    rect.set_xMax(static_cast<float>(x + w) / tw);
    rect.set_yMax(static_cast<float>(y + h) / th);
    return rect;
}

void AtlasQuad::ApplyUvs(KestrumEngine::Mesh* mesh, KestrumEngine::Rect rect)
{
    if (s_UvBuffer == nullptr)
        s_UvBuffer = corvane::Array<KestrumEngine::Vector2>::New(4);
    (*s_UvBuffer)[0] = KestrumEngine::Vector2{rect.get_xMin(), rect.get_yMin()};
    (*s_UvBuffer)[1] = KestrumEngine::Vector2{rect.get_xMax(), rect.get_yMax()};
    (*s_UvBuffer)[2] = KestrumEngine::Vector2{rect.get_xMax(), rect.get_yMin()};
    (*s_UvBuffer)[3] = KestrumEngine::Vector2{rect.get_xMin(), rect.get_yMax()};
    corvane::Required(mesh).set_uv(s_UvBuffer);
}

KestrumEngine::Mesh* AtlasQuad::CreateQuadMesh(KestrumEngine::GameObject* object)
{
    // The shadow settings apply only to a renderer added here; one already on the object keeps its
    // own.
    if (!KestrumEngine::Object::op_Implicit(object->GetComponent<KestrumEngine::MeshRenderer>()))
    {
        auto* renderer = object->AddComponent<KestrumEngine::MeshRenderer>();
        renderer->set_shadowCastingMode(KestrumEngine::Rendering::ShadowCastingMode::Off);
        renderer->set_receiveShadows(false);
    }
    auto* filter = object->GetComponent<KestrumEngine::MeshFilter>();
    if (!KestrumEngine::Object::op_Implicit(filter))
        filter = object->AddComponent<KestrumEngine::MeshFilter>();
    // The primitive is created only to obtain its mesh. Its object is kept across scene loads, as
    // the source of the template, and made inactive so that it does not appear in the scene.
    // Should the template no longer pass the test, the next call builds a new one.
    if (!KestrumEngine::Object::op_Implicit(s_TemplateMesh))
    {
        KestrumEngine::GameObject* primitive =
            KestrumEngine::GameObject::CreatePrimitive(static_cast<KestrumEngine::PrimitiveType>(kQuadPrimitive));
        s_TemplateMesh = primitive->GetComponent<KestrumEngine::MeshFilter>()->get_sharedMesh();
        KestrumEngine::Object::DontDestroyOnLoad(primitive);
        primitive->SetActive(false);
    }
    // Each quad needs its own copy because ApplyUvs writes into the mesh; with a shared one, every
    // quad would show the last rectangle written. The caller takes over the copy, which EnsureMesh
    // keeps in quadMesh until OnDestroy.
    KestrumEngine::Mesh* copy = KestrumEngine::Object::Instantiate<KestrumEngine::Mesh>(s_TemplateMesh);
    filter->set_mesh(copy);
    return copy;
}

void AtlasQuad::EnsureMesh()
{
    // Repeated calls keep the existing mesh, so changing frames does not allocate another.
    if (!KestrumEngine::Object::op_Implicit(quadMesh))
        quadMesh = CreateQuadMesh(get_gameObject());
}

// The captured scale and the mesh are marked as not serialized, because Awake and EnsureMesh make
// them anew for each running quad.
CORVANE_DEFINE_CLASS(AtlasQuadFrame, GameAssembly, "", "AtlasQuadFrame",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(resourcePath, corvane::kFieldPublic),
                     CORVANE_FIELD(pixelOffset, corvane::kFieldPublic), CORVANE_FIELD(inset, corvane::kFieldPublic),
                     CORVANE_FIELD(pixelSize, corvane::kFieldPublic), CORVANE_FIELD(material, corvane::kFieldPublic),
                     CORVANE_METHOD(GetMaterial), CORVANE_METHOD(set_Material))
CORVANE_DEFINE_CLASS(AtlasQuadFrameAsset, GameAssembly, "", "AtlasQuadFrameAsset", corvane::kClassPublic,
                     CORVANE_FIELD(frame, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(AtlasQuad, GameAssembly, "", "AtlasQuad", corvane::kClassPublic,
                     CORVANE_FIELD(frameAsset, corvane::kFieldPublic), CORVANE_FIELD(atlas, corvane::kFieldPublic),
                     CORVANE_FIELD(spriteName, corvane::kFieldPublic), CORVANE_FIELD(cell, corvane::kFieldPublic),
                     CORVANE_FIELD(fitToPixels, corvane::kFieldPublic),
                     CORVANE_FIELD(pixelScale, corvane::kFieldPublic), CORVANE_FIELD(frame, corvane::kFieldPublic),
                     CORVANE_FIELD(capturedScale, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(quadMesh, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(Awake), CORVANE_METHOD(Start), CORVANE_METHOD(OnDestroy), CORVANE_METHOD(Begin),
                     CORVANE_METHOD(SetCell), CORVANE_METHOD(SetFrame), CORVANE_METHOD(SetFrameAsset),
                     CORVANE_METHOD(SetSprite), CORVANE_METHOD(Refresh))
