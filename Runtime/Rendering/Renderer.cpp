/*
 * Holds the state of a drawable component and derives from it the values that drawing uses.
 * Setters store a source value and then rebuild what depends on it: the material count drives the
 * length of the submesh list, and the sorting layer and order are packed into one key. Changing
 * the material count or the submesh list also marks the scene node dirty, so that the scene
 * refreshes it later. Whether the submesh list is empty decides which transform the renderer draws
 * with. Transform and layer changes arrive as messages, which static handlers forward to the
 * renderer.
 */
#include "Runtime/Rendering/Renderer.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TagManager.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/Rendering/Culling/CullingGeometry.h"
#include "Runtime/Rendering/Culling/SceneRendererList.h"
#include "Runtime/Rendering/Geometry/BoundingVolumes.h"
#include "Runtime/Rendering/RenderLoops/LODGroup.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <cstdint>

namespace
{
// The identity transform statically batched renderers draw with when their batch root is gone:
// their vertices are already in world space. Made on first use.
PPtr<Transform> s_FallbackTransform;

constexpr int32_t kFallbackTransformHideFlags = 61;

// One object serves every caller for as long as its reference resolves; once it is gone, the next
// call builds another. Callers must accept null, which is returned when the game object cannot be
// made.
Transform* GetFallbackTransform()
{
    if (Transform* transform = s_FallbackTransform.Deref())
        return transform;
    static const char* const kComponents[] = {"Transform", nullptr};
    Kestrum::GameObject* gameObject =
        CreateGameObjectWithHideFlags("", false, kFallbackTransformHideFlags, kComponents);
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    // An instance ID is kept rather than a raw pointer, so each call looks the object up again. A
    // failed creation stores ID 0, and the next call then tries once more.
    s_FallbackTransform = PPtr<Transform>(transform != nullptr ? transform->GetInstanceID() : 0);
    return transform;
}

// Null while no tag manager is registered; callers then fall back to layer value 0 or ID 0.
const TagManager* FindTagManager()
{
    return static_cast<const TagManager*>(GetManagerInSlotIfAny(kTagManagerSlot));
}

void HandleTransformChanged(Object* receiver, int32_t, MessageData*)
{
    // The cast relies on the registration in InitializeClass, which ties this handler to the
    // Renderer class ID.
    static_cast<Renderer*>(receiver)->SetTransformDirtyAndMarkNode();
}

void HandleLayersChanged(Object* receiver, int32_t, MessageData*)
{
    static_cast<Renderer*>(receiver)->UpdateLayerInScene();
}
}

void Renderer::InitializeClass()
{
    RegisterMessageHandler(kClassID, kOnTransformChanged, &HandleTransformChanged, kIntegerMessageParameter);
    RegisterMessageHandler(kClassID, kOnLayersChanged, &HandleLayersChanged, kNoMessageParameter);
}

void Renderer::CleanupClass()
{
    // Only the reference is dropped here; the game object behind it is not destroyed by this call.
    s_FallbackTransform = PPtr<Transform>();
}

Renderer::Renderer(uint8_t rendererType, MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode),
      BaseRenderer(rendererType),
      m_Materials(label),
      m_SubsetIndices(label),
      m_LODGroup(nullptr),
      m_PendingNode(this),
      m_Enabled(true),
      m_Renderable(true),
      m_SortingLayerID(0),
      m_SortingOrder(0),
      m_SortingLayerValue(0)
{
    m_ReflectionProbeUsage = 1;
    m_LightProbeUsage = 1;
}

Renderer::~Renderer()
{
    ClearCustomProperties();
}

void Renderer::CleanupBeforeDelete()
{
    // The pending list and the LOD group both hold links to this renderer, so both are cut before
    // the object goes away.
    m_PendingNode.RemoveFromList();
    if (m_LODGroup != nullptr)
        m_LODGroup->RemoveCachedRenderer(this);
    // A renderer deleted without being deactivated must not stay behind in the scene. Its game
    // object is going away: no visibility callbacks.
    if (GetSceneHandle() != -1)
    {
        if (SceneRendererList* scene = GetRendererScene())
            scene->RemoveRenderer(GetSceneHandle());
        // A handle of -1 means the renderer is not in a scene. It is reset even when the scene
        // itself can no longer be found.
        SetSceneHandle(-1);
        m_Visible = 0;
    }
    Super::CleanupBeforeDelete();
}

void Renderer::CheckConsistency()
{
    Super::CheckConsistency();
    // The materials and the submesh indices are transferred as separate lists, so their lengths
    // can disagree until this runs.
    FixSubsetIndexCount();
}

void Renderer::Reset()
{
    Super::Reset();
    SetMaterialCount(1);
}

int32_t Renderer::GetLayer() const
{
    const Kestrum::GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<int32_t>(gameObject->GetLayer()) : 0;
}

// Materials and submeshes.

int32_t Renderer::GetMaterial(int32_t index) const
{
    // Animation and script paths reach this with indices of their own: out of range reads as none.
    if (index < 0 || index >= GetMaterialCount())
        return 0;
    return m_Materials[static_cast<size_t>(index)].GetInstanceID();
}

void Renderer::SetMaterial(int32_t materialInstanceID, int32_t index)
{
    if (index < 0)
    {
        ErrorStringF(GetInstanceID(), "Material index %d is negative", index);
        return;
    }
    // Growing first makes the slot below exist. With one material, setting index 3 raises the
    // count to 4 and leaves slots 1 and 2 empty.
    if (index >= GetMaterialCount())
        SetMaterialCount(index + 1);
    m_Materials[static_cast<size_t>(index)].SetInstanceID(materialInstanceID);
}

void Renderer::SetMaterialCount(int32_t count)
{
    if (count < 0 || count == GetMaterialCount())
        return;
    const size_t oldCount = m_Materials.size();
    m_Materials.resize_uninitialized(static_cast<size_t>(count));
    // The resize leaves new slots with undefined contents, so they are cleared before anything
    // reads them. Going from 2 to 5 clears slots 2, 3 and 4; when shrinking, the loop does not
    // run.
    for (size_t i = oldCount; i < m_Materials.size(); ++i)
        m_Materials[i] = PPtr<Material>();
    // Must follow the resize, because it takes the new length from the material list.
    FixSubsetIndexCount();
    MarkSceneNodeDirty();
}

int32_t Renderer::GetSubsetIndex(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_SubsetIndices.size())
        return index;
    return static_cast<int32_t>(m_SubsetIndices[static_cast<size_t>(index)]);
}

void Renderer::SetSubsetIndex(int32_t index, int32_t subset)
{
    // The first override creates a list in which each material maps to the submesh of its own
    // index. With three materials, setting index 1 to 7 gives 0, 7, 2. Once the list is non-empty,
    // GetTransformForRendering uses the batch root instead of the game object's transform.
    if (m_SubsetIndices.empty())
    {
        m_SubsetIndices.resize_uninitialized(m_Materials.size());
        for (size_t i = 0; i < m_SubsetIndices.size(); ++i)
            m_SubsetIndices[i] = static_cast<uint32_t>(i);
    }
    if (index >= 0 && static_cast<size_t>(index) < m_SubsetIndices.size())
        m_SubsetIndices[static_cast<size_t>(index)] = static_cast<uint32_t>(subset);
    MarkSceneNodeDirty();
}

void Renderer::ClearSubsetIndices()
{
    // An empty list returns the renderer to one submesh per material index and to its game
    // object's own transform.
    m_SubsetIndices.clear();
    m_SubsetIndices.shrink_to_fit();
    MarkSceneNodeDirty();
}

void Renderer::FixSubsetIndexCount()
{
    // An empty list is left empty on purpose: filling it would turn an ordinary renderer into a
    // statically batched one.
    if (m_SubsetIndices.empty() || m_SubsetIndices.size() == m_Materials.size())
        return;
    const size_t oldCount = m_SubsetIndices.size();
    m_SubsetIndices.resize_uninitialized(m_Materials.size());
    // Existing entries keep their values and added ones get their own index: 4, 5 extended to four
    // materials becomes 4, 5, 2, 3.
    for (size_t i = oldCount; i < m_SubsetIndices.size(); ++i)
        m_SubsetIndices[i] = static_cast<uint32_t>(i);
    MarkSceneNodeDirty();
}

// Custom properties.

ShaderPropertySheet& Renderer::GetOrCreateCustomProperties()
{
    const MemoryLabel label = GetMemoryLabel();
    if (m_CustomProperties == nullptr)
        m_CustomProperties = KS_NEW(ShaderPropertySheet, label)(label);
    else if (!m_CustomProperties->IsUnique())
    {
        // Render nodes keep drawing with the sheet they took; the renderer goes on with a copy.
        ShaderPropertySheet* copy = KS_NEW(ShaderPropertySheet, label)(*m_CustomProperties, label);
        // The copy is made before this release because it reads from the old sheet. Callers should
        // fetch the sheet again for each round of edits, since a reference kept from before may
        // point to one that render nodes now share.
        m_CustomProperties->Release(label);
        m_CustomProperties = copy;
    }
    return *m_CustomProperties;
}

void Renderer::ClearCustomProperties()
{
    if (m_CustomProperties == nullptr)
        return;
    m_CustomProperties->Release(GetMemoryLabel());
    m_CustomProperties = nullptr;
}

// Sorting.

void Renderer::RecomputeSortingKey()
{
    // Flipping the top bit of each signed half makes an unsigned comparison follow signed order,
    // with the layer above the order. Layer 0 with order 0 gives 0x80008000; layer -1 with order 5
    // gives 0x7FFF8005 and so sorts lower.
    m_SortingKey = ((static_cast<uint32_t>(m_SortingLayerValue) << 16) ^ 0x80000000u) |
                   static_cast<uint16_t>(static_cast<uint16_t>(m_SortingOrder) + 0x8000u);
}

void Renderer::RefreshSortingLayerValue()
{
    const TagManager* tags = FindTagManager();
    const int32_t value =
        tags != nullptr ? tags->GetSortingLayerValueFromUniqueID(static_cast<uint32_t>(m_SortingLayerID)) : 0;
    // Going through 16 signed bits keeps negative values: -1 is stored as 0xFFFF, and
    // GetSortingLayerValue reads it back as -1.
    m_SortingLayerValue = static_cast<uint16_t>(static_cast<int16_t>(value));
}

void Renderer::SetSortingLayerID(int32_t id)
{
    if (id == m_SortingLayerID)
        return;
    const TagManager* tags = FindTagManager();
    // ID 0 is accepted even without a tag manager, so a renderer can go back to it at any time;
    // other IDs need the manager to confirm them.
    const bool valid = id == 0 || (tags != nullptr && tags->IsSortingLayerUniqueIDValid(static_cast<uint32_t>(id)));
    if (!valid)
    {
        ErrorString("Invalid layer id. Please use the unique id of the layer (which is not the same as its index in "
                    "the list).",
                    GetInstanceID());
        return;
    }
    m_SortingLayerID = id;
    // The layer value has to be refreshed first, because the key is built from it and not from the
    // ID.
    RefreshSortingLayerValue();
    RecomputeSortingKey();
}

void Renderer::SetSortingLayerName(const char* name)
{
    const TagManager* tags = FindTagManager();
    // A null name or an absent tag manager also yields ID 0, which SetSortingLayerID accepts
    // without an error.
    const uint32_t id =
        tags != nullptr && name != nullptr ? tags->GetSortingLayerUniqueIDFromName(CoreString(name)) : 0;
    SetSortingLayerID(static_cast<int32_t>(id));
}

void Renderer::SetSortingOrder(int32_t order)
{
    int16_t stored = static_cast<int16_t>(order);
    if (order < INT16_MIN || order > INT16_MAX)
    {
        stored = order < INT16_MIN ? INT16_MIN : INT16_MAX;
        WarningStringF(GetInstanceID(), "Renderer sorting order %d is outside -32768..32767; %d is used", order,
                       stored);
    }
    // The comparison uses the clamped value, so passing 40000 twice warns both times but rebuilds
    // the key only once, for 32767.
    if (stored == m_SortingOrder)
        return;
    m_SortingOrder = stored;
    RecomputeSortingKey();
}

// Transform and bounds.

Transform* Renderer::GetTransformForRendering() const
{
    // A non-empty submesh list is the sign of static batching. The game object's own transform
    // must not be used then, as it would move vertices that are already placed.
    if (!m_SubsetIndices.empty())
    {
        if (Transform* root = m_StaticBatchRoot.Deref())
            return root;
        return GetFallbackTransform();
    }
    const Kestrum::GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

void Renderer::UpdateTransformInfo()
{
    Transform* transform = GetTransformForRendering();
    // Without a transform, the last matrix and transform type stay in use. The dirty flag is read
    // here but not cleared by this method.
    if (m_TransformDirty != 0 && transform != nullptr)
        m_TransformType = static_cast<int32_t>(transform->GetLocalToWorldMatrix(m_LocalToWorld));
    // Local bounds are brought up to date before the world box, which is computed from them and
    // the matrix on every call.
    if (m_BoundsDirty != 0)
        UpdateLocalAABB();
    m_WorldAABB = TransformAABB(m_LocalAABB, m_LocalToWorld);
}

// Serialized form.

template<class TransferFunction>
void Renderer::Transfer(TransferFunction& transfer)
{
    constexpr uint32_t kHiddenNotAnimated = kMetaDontAnimate | kMetaHideInEditor;
    Super::template Transfer<TransferFunction>(transfer);
    // The order of the fields and the Align calls shape the stored data, and the quoted names can
    // differ from the members, as with m_RealtimeLightmapIndex. Changing any of these affects
    // reading of data already saved.
    transfer.Transfer(m_Enabled, "m_Enabled", kMetaHideInEditor);
    transfer.Align();
    transfer.Transfer(m_CastShadows, "m_CastShadows");
    transfer.Transfer(m_ReceiveShadows, "m_ReceiveShadows");
    transfer.Align();
    transfer.Transfer(m_LightmapIndex, "m_LightmapIndex", kHiddenNotAnimated);
    transfer.Transfer(m_RealtimeLightmapIndex, "m_LightmapIndexDynamic", kHiddenNotAnimated);
    transfer.Transfer(m_LightmapScaleOffset, "m_LightmapTilingOffset", kHiddenNotAnimated);
    transfer.Transfer(m_RealtimeLightmapScaleOffset, "m_LightmapTilingOffsetDynamic", kHiddenNotAnimated);
    transfer.Transfer(m_Materials, "m_Materials");
    transfer.Transfer(m_SubsetIndices, "m_SubsetIndices", kMetaHideInEditor);
    transfer.Transfer(m_StaticBatchRoot, "m_StaticBatchRoot", kMetaHideInEditor);
    // Stored as a bool: only usage 1 survives a transfer of any kind, writing included.
    bool useLightProbes = m_LightProbeUsage == 1;
    transfer.Transfer(useLightProbes, "m_UseLightProbes");
    m_LightProbeUsage = useLightProbes ? 1 : 0;
    transfer.Align();
    transfer.Transfer(m_ReflectionProbeUsage, "m_ReflectionProbeUsage");
    transfer.Transfer(m_ProbeAnchor, "m_ProbeAnchor");
    transfer.Align();
    // Only the ID and the order are transferred. The layer value and the packed key are derived
    // from them and have to be rebuilt after a load.
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", kMetaHideInEditor);
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", kMetaHideInEditor);
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFER(Renderer)

Material* Renderer::GetMaterialForModification(int32_t index)
{
    if (index < 0)
        return nullptr;
    // An index past the end counts as having no stored material, so the call below receives null
    // for it.
    Material* stored = index < GetMaterialCount()
                           ? static_cast<Material*>(ResolvePPtrInstanceID(GetMaterial(index), Material::kClassID))
                           : nullptr;
    Material* own = Material::GetInstantiatedMaterial(stored, *this);
    // The list is written only when the material differs from the stored one or the slot does not
    // exist yet; asking again for a material the renderer already owns leaves the list alone.
    if (own != nullptr && (own != stored || index >= GetMaterialCount()))
        SetMaterial(own->GetInstanceID(), index);
    return own;
}
