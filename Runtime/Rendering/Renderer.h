#pragma once

#include "Runtime/CoreServices/Containers/LinkedList.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/GameObjects/Component.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Rendering/BaseRenderer.h"
#include "Runtime/Rendering/Material.h"

#include <cstddef>
#include <cstdint>

class LODGroup;
class Mesh;
struct MeshBatchInstance;
struct MeshDrawStreams;
class RenderNodeQueue;
class Transform;
struct BatchRendererInstance;
struct RenderNodeSubset;
struct ShaderChannelAssignments;

// The kinds of object event a renderer raises when culling finds it visible or no longer visible.
constexpr int32_t kVisibleEvent = 0;
constexpr int32_t kInvisibleEvent = 1;

// The base of the components that draw their game object: the materials (with an optional
// submesh for each), shadow, lightmap and probe settings, the sorting layer and order, and the
// renderer's node in the renderer scene. A renderer is in the scene exactly while it is enabled,
// renderable and on an active game object; it leaves at once and enters through the pending list,
// so that nothing enters the scene while it is being culled.
//
// Serialized: the component part, then "m_Enabled" ... "m_SortingOrder" (see Transfer).
class Renderer : public Kestrum::Component, public BaseRenderer
{
public:
    typedef Kestrum::Component Super;
    static constexpr int32_t kClassID = 25;
    static constexpr char kClassName[] = "Renderer";
    // The game object's message mask bit of behaviours that want "OnWillRenderObject".
    static constexpr uint32_t kWillRenderObjectMessageBit = 0x10;

    Renderer(uint8_t rendererType, MemoryLabel label, ObjectCreationMode mode);
    ~Renderer() override;

    DECLARE_OBJECT_TRANSFER()

    // Message handlers; the class's clean-up forgets the fallback transform.
    static void InitializeClass();
    static void CleanupClass();

    void CleanupBeforeDelete() override;
    void AwakeFromLoad(int32_t mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void SupportedMessagesDidChange(uint32_t mask) override;
    void Deactivate(int32_t reason) override;

    // Scene membership.
    bool ShouldBeInScene() const;
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool IsRenderable() const { return m_Renderable; }
    void SetRenderable(bool renderable);
    // true links the renderer into the pending list (once), false unlinks it.
    void QueueSceneUpdate(bool queue);
    bool IsQueuedForSceneUpdate() const { return m_PendingNode.IsInList(); }
    virtual void UpdateRenderer();
    virtual void AddToScene();
    virtual void RemoveFromScene();
    void UpdateSceneNode();
    void UpdateLODInScene();
    void UpdateLayerInScene();
    // Sets the data-dirty flag and queues the scene node's refresh (once until the scene clears it).
    void MarkSceneNodeDirty();
    void SetTransformDirtyAndMarkNode();
    bool IsVisibleInScene() const { return IsVisible(); }
    // Brings every queued renderer's scene membership up to date; with mergeDeferred the renderers
    // left over by earlier passes are taken too.
    static void ProcessPendingRenderers(bool mergeDeferred);

    // Visibility callbacks from culling: the flag, the object's events, the game object's message.
    void BecameVisible() override;
    void BecameInvisible() override;
    int32_t GetLayer() const override;

    // Transform and bounds. A statically batched renderer draws with its batch root's transform (or
    // an identity one: its vertices are already in world space).
    Transform* GetTransformForRendering() const;
    void UpdateTransformInfo() override;
    // Concrete renderers write the local bounds.
    virtual void UpdateLocalAABB() {}

    // Materials and submeshes. Indices out of range read as no material (instance ID 0) and as the
    // submesh of the same index.
    int32_t GetMaterialCount() const override { return static_cast<int32_t>(m_Materials.size()); }
    int32_t GetMaterial(int32_t index) const override;
    // The list grows (with empty entries) to reach the index; a negative index is refused.
    void SetMaterial(int32_t materialInstanceID, int32_t index);
    void SetMaterialCount(int32_t count);
    int32_t GetSubsetIndex(int32_t index) const override;
    void SetSubsetIndex(int32_t index, int32_t subset);
    void ClearSubsetIndices();
    void FixSubsetIndexCount();
    const dynamic_array<uint32_t>& GetSubsetIndices() const { return m_SubsetIndices; }
    const PPtr<Transform>& GetStaticBatchRoot() const { return m_StaticBatchRoot; }
    void SetStaticBatchRoot(const PPtr<Transform>& root) { m_StaticBatchRoot = root; }

    // Copy on write: a sheet shared with render nodes is copied before it is handed out.
    ShaderPropertySheet& GetOrCreateCustomProperties();
    void ClearCustomProperties();

    // Sorting.
    int32_t GetSortingLayerID() const { return m_SortingLayerID; }
    int16_t GetSortingOrder() const { return m_SortingOrder; }
    int16_t GetSortingLayerValue() const { return static_cast<int16_t>(m_SortingLayerValue); }
    // An ID the tag manager does not know is logged and changes nothing.
    void SetSortingLayerID(int32_t id);
    // An empty or unknown name selects the default layer.
    void SetSortingLayerName(const char* name);
    // Orders outside 16 bits are clamped, with a warning.
    void SetSortingOrder(int32_t order);

    // The LOD group that lists the renderer (not owned); null for none.
    LODGroup* GetLODGroup() const { return m_LODGroup; }
    void SetLODGroup(LODGroup* group) { m_LODGroup = group; }

    // The renderer's own copy of the material at the index, made on first use and stored in its
    // list (past the end the list grows); null when there is no material to copy or for a negative
    // index.
    Material* GetMaterialForModification(int32_t index);

private:
    void RecomputeSortingKey();
    void RefreshSortingLayerValue();

    dynamic_array<PPtr<Material>> m_Materials;
    dynamic_array<uint32_t> m_SubsetIndices;
    PPtr<Transform> m_StaticBatchRoot;
    LODGroup* m_LODGroup;
    ListNode<Renderer> m_PendingNode;
    bool m_Enabled;
    bool m_Renderable;
    int32_t m_SortingLayerID;
    int16_t m_SortingOrder;
    uint16_t m_SortingLayerValue;
};

template<>
inline constexpr bool kIsAbstractClass<Renderer> = true;

// Draws the mesh its game object's MeshFilter names, with the materials of the renderer; follows
// the mesh's change messages through its node in the mesh's user list. An optional second mesh
// adds vertex streams next to the main mesh's.
//
// Serialized: the renderer part, then "m_AdditionalVertexStreams".
class MeshRenderer : public Renderer
{
public:
    typedef Renderer Super;
    static constexpr int32_t kClassID = 23;
    static constexpr char kClassName[] = "MeshRenderer";

    MeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~MeshRenderer() override;

    // The mesh messages.
    static void InitializeClass();

    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()
    void AwakeFromLoad(int32_t mode) override;
    void CleanupBeforeDelete() override;
    // The cached mesh's bounds; for a statically batched renderer the bounds of the sub-meshes its
    // materials draw (subset indices past the mesh's sub-meshes are ignored). Empty without a mesh.
    void UpdateLocalAABB() override;

    // Draws one subset of the cached mesh (with the renderer's own property values) for a pass
    // reading the channels.
    void Render(int32_t subsetIndex, const ShaderChannelAssignments& channels);
    void Render(int subsetIndex) override;
    // The batch renderer's draw of a renderer: the pass's channels reach the mesh draw.
    void RenderWithChannels(int subsetIndex, const ShaderChannelAssignments& channels) override
    {
        Render(subsetIndex, channels);
    }
    // A run of mesh renderer draws that share material and pass, as the batch renderer queued
    // them, merged into as few device draws as static and dynamic batching allow. The renderers'
    // shared property values are applied once; a run whose renderers carry different ones draws
    // each with its own.
    bool RenderMultiple(const BatchRendererInstance* instances, size_t count,
                        const ShaderChannelAssignments& channels) override;
    // The same for node subsets of mesh renderers, with the first node's property overrides
    // applied once.
    static void RenderMultipleNodes(RenderNodeQueue& queue, const RenderNodeSubset* subsets, size_t count,
                                    const ShaderChannelAssignments& channels);
    // The draw as the batching sees it; no streams (nothing to draw) without a mesh, when the mesh
    // has none for the channels, or when the sub-mesh the draw selects is empty.
    MeshBatchInstance BatchInstanceOf(const BatchRendererInstance& draw, const ShaderChannelAssignments& channels,
                                      MeshDrawStreams& streams) const;
    // A render node that draws the cached mesh by itself (its mesh records retained, changed
    // geometry uploaded first); -1 and no node without a mesh.
    int32_t AddAsRenderNode(RenderNodeQueue& queue);
    int32_t AddRenderNode(RenderNodeQueue& queue) override { return AddAsRenderNode(queue); }
    bool CanBatch() const override { return true; }
    int32_t GetStaticBatchKey() const override { return GetStaticBatchMeshID(); }
    // The cached mesh's instance ID while the renderer is statically batched, else 0.
    int32_t GetStaticBatchMeshID() const;
    // The cached mesh's mesh ID; 0 without a mesh.
    uint32_t GetMeshID() const;

    // Set by the mesh filter; resolves and follows the mesh.
    void SetMeshInstanceID(int32_t instanceID);
    int32_t GetMeshInstanceID() const { return m_MeshInstanceID; }
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    Mesh* GetAdditionalVertexStreams() const;
    void SetAdditionalVertexStreams(int32_t meshInstanceID);
    // Forgets a mesh that is being destroyed.
    void OnMeshDeleted() { m_CachedMesh = nullptr; }

private:
    void UpdateCachedMesh();

    ListNode<Object> m_MeshUserNode;
    Mesh* m_CachedMesh;
    int32_t m_MeshInstanceID;
    PPtr<Mesh> m_AdditionalVertexStreams;
};
