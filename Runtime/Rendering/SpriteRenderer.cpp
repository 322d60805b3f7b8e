/*
 * Draws a sprite with a colour and optional mirroring, singly or in batches, and provides the
 * material a reset sprite renderer starts with. The sprite's textures go into the renderer's
 * property sheet and its alpha texture decides a keyword on the materials, so both are refreshed
 * after loading and after a change of sprite. A single draw takes a counted reference to the
 * sprite's shared geometry and releases it when done. Flips never touch that geometry: they are
 * applied as a matrix when drawing and again in the bounds. The default material is loaded once
 * the graphics have started.
 */
#include "Runtime/Rendering/SpriteRenderer.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Rendering/Geometry/BoundingVolumes.h"
#include "Runtime/Rendering/RenderLoops/BatchRenderer.h"
#include "Runtime/Rendering/Sprites/SpriteBatch.h"
#include "Runtime/Rendering/Sprites/SpriteDefaultShader.h"
#include "Runtime/Rendering/Sprites/SpriteGeometryWriter.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"
#include "Runtime/Shaders/EngineShaders.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace
{
constexpr int32_t kSpriteMaterialClassID = 21;
constexpr int32_t kSpriteTextureDimension = 2;
constexpr const char* kDefaultSpriteMaterialName = "Sprites-Default.mat";
constexpr const char* kExternalAlphaKeyword = "ETC1_EXTERNAL_ALPHA";
// Hidden, never saved, never unloaded automatically.
constexpr int32_t kEngineSpriteMaterialHideFlags = 61;
// The transform types' scale class: the low three bits; 2 is non-uniform scale.
constexpr int32_t kSpriteScaleClassMask = 7;
constexpr int32_t kSpriteNonUniformScale = 2;

// Kept as an instance ID and resolved at each use, so no pointer to the material is held here; 0
// stands for none.
int32_t gDefaultSpriteMaterial = 0;

FastPropertyName& MainTexName()
{
    // A local static is made on the first call rather than at program start, and the check looks
    // the name up just once. The two functions below work the same way.
    static FastPropertyName name;
    if (name.index == FastPropertyName::kNotInitialized)
        name.Init("_MainTex");
    return name;
}
FastPropertyName& MainTexTexelSizeName()
{
    static FastPropertyName name;
    if (name.index == FastPropertyName::kNotInitialized)
        name.Init("_MainTex_TexelSize");
    return name;
}
FastPropertyName& AlphaTexName()
{
    static FastPropertyName name;
    if (name.index == FastPropertyName::kNotInitialized)
        name.Init("_AlphaTex");
    return name;
}

// The built-in resource; without a resource file that has it, the engine's own material over its
// "Sprites/Default" shader. A resource file without it is expected (a folder built before the data
// builder stored it, a test's), hence the quiet lookup.
void LoadDefaultSpriteMaterial()
{
    const int32_t storedID =
        GetBuiltinResourceManager().GetResourceInstanceID(kSpriteMaterialClassID, kDefaultSpriteMaterialName);
    Object* material = storedID != 0 ? InstanceIDToObject(storedID) : nullptr;
    // Later users cast the resolved object to Material, so a resource of another class under this
    // name is refused and replaced by the engine's own material.
    if (material != nullptr && !ClassRegistry::IsDerivedFrom(material->GetClassID(), kSpriteMaterialClassID))
        material = nullptr;
    if (material == nullptr)
    {
        const Shader* shader = GetBuiltinSpriteDefaultShader();
        Material* own =
            Material::CreateNew(shader != nullptr ? shader->GetInstanceID() : 0, kEngineSpriteMaterialHideFlags);
        if (own != nullptr)
            own->SetName("Sprites-Default");
        material = own;
    }
    // If the creation failed too, the ID is 0 and GetDefaultSpriteMaterial has nothing to resolve.
    gDefaultSpriteMaterial = material != nullptr ? material->GetInstanceID() : 0;
}

// The sprite's size in units and the lower-left corner of its unflipped bounds at the origin.
bool FitOfSprite(Kestrum::Component& renderer, UI::RectTransform::SpriteFit& fit)
{
    // The cast is unchecked: the query must be asked about sprite renderers only. No sprite or a
    // scale of 0 gives no fit, which also avoids dividing by zero, and leaves fit unchanged.
    const Sprite* sprite = static_cast<SpriteRenderer&>(renderer).GetSprite().Deref();
    if (sprite == nullptr || sprite->GetPixelsToUnits() == 0.0f)
        return false;
    fit.size = Vector2f(sprite->GetRect().width / sprite->GetPixelsToUnits(),
                        sprite->GetRect().height / sprite->GetPixelsToUnits());
    // The box is stored as centre and extent, so the corner is their difference. A 200 x 100
    // sprite at 100 pixels per unit with a centred pivot has size (2, 1) and corner (-1, -0.5).
    // The renderer's own flips are left out.
    const AABB bounds = sprite->GetBounds(Vector2f(0.0f, 0.0f), false, false);
    fit.boundsMin = Vector2f(bounds.m_Center.x - bounds.m_Extent.x, bounds.m_Center.y - bounds.m_Extent.y);
    return true;
}
}

void SpriteRenderer::InitializeClass()
{
    // The material may need a shader, so loading it waits for the graphics; until then the default
    // ID is 0 unless SetDefaultSpriteMaterial gives one.
    GetEngineCallbackRegistry().engineGraphicsStarted.Register(&LoadDefaultSpriteMaterial);
    UI::RectTransform::SetSpriteFitQuery(&FitOfSprite);
}

void SpriteRenderer::CleanupClass()
{
    // Takes back both registrations of InitializeClass, so nothing calls into this class
    // afterwards. The default material is just forgotten here, not deleted.
    UI::RectTransform::SetSpriteFitQuery(nullptr);
    GetEngineCallbackRegistry().engineGraphicsStarted.Unregister(&LoadDefaultSpriteMaterial);
    gDefaultSpriteMaterial = 0;
    ForgetEngineShaders();
}

Material* SpriteRenderer::GetDefaultSpriteMaterial()
{
    return static_cast<Material*>(ResolvePPtrInstanceID(gDefaultSpriteMaterial, Material::kClassID));
}

void SpriteRenderer::SetDefaultSpriteMaterial(int32_t materialInstanceID)
{
    gDefaultSpriteMaterial = materialInstanceID;
}

SpriteRenderer::SpriteRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererSprite, label, mode),
      m_Color(1.0f, 1.0f, 1.0f, 1.0f),
      m_FlipX(false),
      m_FlipY(false)
{
    m_CastShadows = 0;
    m_ReceiveShadows = false;
    m_ReflectionProbeUsage = 0;
    SetLightProbeUsage(0);
}

SpriteRenderer::~SpriteRenderer() = default;

int32_t SpriteRenderer::GetDynamicClassID() const
{
    return kClassID;
}

void SpriteRenderer::AwakeFromLoad(int32_t mode)
{
    // The base class goes first, because the update below walks its material list.
    Super::AwakeFromLoad(mode);
    MarkSceneNodeDirty();
    UpdateSpriteProperties();
}

void SpriteRenderer::Reset()
{
    Super::Reset();
    // The slot has to exist before it is filled. One is enough, since RenderWithChannels refuses
    // any index above 0.
    SetMaterialCount(1);
    SetMaterial(gDefaultSpriteMaterial, 0);
}

void SpriteRenderer::SetSprite(int32_t spriteInstanceID)
{
    // Compares IDs only, so assigning the same sprite again does not pick up a texture changed
    // inside it.
    if (m_Sprite.GetInstanceID() == spriteInstanceID)
        return;
    m_Sprite.SetInstanceID(spriteInstanceID);
    MarkSceneNodeDirty();
    UpdateSpriteProperties();
}

void SpriteRenderer::SetFlipX(bool flip)
{
    // With the pivot off the centre a flip moves the box as well, for example from 0..2 to -2..0,
    // so the bounds have to be computed again.
    m_FlipX = flip;
    SetBoundsDirty();
}

void SpriteRenderer::SetFlipY(bool flip)
{
    m_FlipY = flip;
    SetBoundsDirty();
}

void SetSpriteTextureProperties(ShaderPropertySheet& sheet, const SpriteRenderData& renderData)
{
    sheet.Reserve(3);
    const Texture2D* texture = renderData.texture.Deref();
    // Without a texture the properties are still written, with an empty ID and a zero texel size,
    // so those of an earlier sprite do not linger.
    const TextureID id = texture != nullptr ? texture->GetTextureID() : TextureID();
    sheet.SetTextureIDAndDimension(MainTexName(), int32_t(id.value), kSpriteTextureDimension);
    const Vector4f texelSize = texture != nullptr
                                   ? Vector4f(texture->GetTexelSizeX(), texture->GetTexelSizeY(),
                                              float(texture->GetDataWidth()), float(texture->GetDataHeight()))
                                   : Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    sheet.SetVector(MainTexTexelSizeName(), texelSize, 0);
    // Without an alpha texture this entry is not written at all; UpdateSpriteProperties turns the
    // matching keyword off instead.
    if (const Texture2D* alpha = renderData.alphaTexture.Deref())
        sheet.SetTextureIDAndDimension(AlphaTexName(), int32_t(alpha->GetTextureID().value), kSpriteTextureDimension);
}

void SpriteRenderer::UpdateSpriteProperties()
{
    const Sprite* sprite = m_Sprite.Deref();
    // Without a sprite the sheet keeps its old values, which does not show, because
    // GetSpriteRenderData then returns null and nothing is drawn.
    if (sprite != nullptr)
    {
        ShaderPropertySheet& sheet = GetOrCreateCustomProperties();
        SetSpriteTextureProperties(sheet, sprite->GetRenderData());
        // The hash has to follow the last change to the sheet, or it would describe the earlier
        // values.
        sheet.ComputeHash();
    }
    const bool externalAlpha = sprite != nullptr && sprite->GetRenderData().alphaTexture.Deref() != nullptr;
    for (int32_t i = 0; i < GetMaterialCount(); ++i)
    {
        // Slots may be empty or refer to a material that cannot be resolved; those are skipped and
        // the rest still get the keyword.
        Material* material = static_cast<Material*>(ResolvePPtrInstanceID(GetMaterial(i), Material::kClassID));
        if (material == nullptr)
            continue;
        if (externalAlpha)
            material->EnableKeyword(kExternalAlphaKeyword);
        else
            material->DisableKeyword(kExternalAlphaKeyword);
    }
}

SharedSpriteRenderData* SpriteRenderer::GetSpriteRenderData() const
{
    Sprite* sprite = m_Sprite.Deref();
    if (sprite == nullptr)
        return nullptr;
    SharedSpriteRenderData* data = sprite->GetRenderData().GetSharedData();
    if (data->vertices.empty() || data->indices.empty())
        return nullptr;
    // The caller owns this reference and must release it, as RenderWithChannels does. A null
    // result carries none. Geometry that Sprite::ValidateLoadedGeometry emptied ends at the check
    // above.
    data->AddRef();
    return data;
}

void SpriteRenderer::UpdateLocalAABB()
{
    const Sprite* sprite = m_Sprite.Deref();
    // The pivot sits at the local origin, where the transform is applied. Without a sprite the box
    // is a single point.
    m_LocalAABB = sprite != nullptr ? sprite->GetBounds(Vector2f(0.0f, 0.0f), m_FlipX, m_FlipY)
                                    : AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
}

void SpriteRenderer::UpdateTransformInfo()
{
    Transform* transform = GetTransformForRendering();
    // With no transform or no change, the matrix from the last update stays in use.
    if (m_TransformDirty != 0 && transform != nullptr)
    {
        const int32_t type = static_cast<int32_t>(transform->GetLocalToWorldMatrix(m_LocalToWorld));
        // Replaces the scale class and keeps the higher bits: a type of 9 becomes 8 | 2 = 10,
        // whatever scale the transform reported.
        m_TransformType = (type & ~kSpriteScaleClassMask) | kSpriteNonUniformScale;
    }
    // The local box must be current before the world box is made from it. The world box is
    // computed on every call, as either the matrix or the local box may have changed.
    if (m_BoundsDirty != 0)
        UpdateLocalAABB();
    m_WorldAABB = TransformAABBByCorners(m_LocalAABB, m_LocalToWorld);
}

void SpriteRenderer::RenderWithChannels(int materialIndex, const ShaderChannelAssignments& assignments)
{
    // Tested before the geometry is fetched, so this early return has no reference to give back.
    if (materialIndex >= 1)
    {
        const Kestrum::GameObject* gameObject = GetGameObjectPtr();
        WarningStringF(GetInstanceID(),
                       "%s has more than 1 material attached to its SpriteRenderer. Use Debug Inspector to reset "
                       "the SpriteRenderer's material list.",
                       gameObject != nullptr ? gameObject->GetName() : "");
        return;
    }
    GfxDevice* device = GetGfxDevice();
    SharedSpriteRenderData* geometry = GetSpriteRenderData();
    if (geometry == nullptr)
        return;
    if (device != nullptr)
    {
        // A flip is a -1 on the diagonal, so with m_FlipX a vertex at (2, 1) is drawn at (-2, 1).
        // It mirrors about the pivot, as GetBounds does for the box.
        Matrix4x4f mirror;
        mirror.SetIdentity();
        if (m_FlipX)
            mirror.Get(0, 0) = -1.0f;
        if (m_FlipY)
            mirror.Get(1, 1) = -1.0f;
        DrawSpriteGeometry(*device, *geometry, mirror, PackSpriteColor(m_Color, GetActiveColorSpace()), assignments,
                           MakeSpriteDrawFormat(assignments), GetCustomProperties());
    }
    // Outside the device check on purpose: the reference was taken even if there is no device to
    // draw with, and skipping the release would leak it.
    geometry->Release(MemoryLabel::Sprites);
}

void SpriteRenderer::RenderMultiple(const SpriteBatchNode* nodes, size_t count,
                                    const ShaderChannelAssignments& assignments)
{
    if (GfxDevice* device = GetGfxDevice())
        RenderSpriteBatch(*device, nodes, count, assignments);
}

bool SpriteRenderer::RenderMultiple(const BatchRendererInstance* instances, size_t count,
                                    const ShaderChannelAssignments& assignments)
{
    // Repacks the instances, in their given order, into the nodes the sprite batch expects. The
    // cast is unchecked, so every renderer passed in must be a SpriteRenderer.
    dynamic_array<SpriteBatchNode> nodes(MemoryLabel::TempAlloc);
    nodes.reserve(count);
    for (size_t i = 0; i < count; ++i)
        nodes.push_back(SpriteBatchNode{static_cast<SpriteRenderer*>(instances[i].renderer), instances[i].worldMatrix});
    RenderMultiple(nodes.data(), nodes.size(), assignments);
    // Reports success even when there was no device and nothing was drawn.
    return true;
}

template<class TransferFunction>
void SpriteRenderer::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    transfer.Transfer(m_Sprite, "m_Sprite");
    // The sprite is the only reference this class adds, so a remapper needs nothing further. The
    // calls set the stored order for reading and writing alike; moving one changes the format.
    if constexpr (!TransferFunction::kIsRemapper)
    {
        transfer.Transfer(m_Color, "m_Color");
        transfer.Align();
        transfer.Transfer(m_FlipX, "m_FlipX");
        transfer.Transfer(m_FlipY, "m_FlipY");
    }
}

IMPLEMENT_OBJECT_TRANSFER(SpriteRenderer)
