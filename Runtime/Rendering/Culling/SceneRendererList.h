#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/Rendering/Culling/SceneNode.h"
#include "Runtime/Rendering/IntermediateRendererList.h"

#include <cstdint>

class BaseRenderer;
struct CullingOutput;

// A renderer's slot in the renderer scene; -1 for none.
typedef int32_t SceneHandle;

// Culling's renderer lists that come from the scene table: the static region, then the dynamic one.
constexpr int kStaticRendererList = 0;
constexpr int kDynamicRendererList = 1;

// Bits of a node's visibility byte.
constexpr uint8_t kVisibleInCulling = 1;
constexpr uint8_t kVisiblePreviousFrame = 2;
constexpr uint8_t kBecameVisibleSent = 4;

// The densely packed table of every renderer in the scene that culling walks: nodes with parallel
// world bounds and visibility bytes. A renderer's index is its scene handle, which the table keeps
// up to date in the renderer whenever it moves a node. With static occlusion objects the first
// nodes are exactly those objects, in their order, so one index serves both.
//
// Main thread only. The lock is not a thread lock: it keeps culling and became-visible
// notifications (which may add or remove renderers) from changing the table under them.
class SceneRendererList
{
public:
    SceneRendererList();
    ~SceneRendererList();
    SceneRendererList(const SceneRendererList&) = delete;
    SceneRendererList& operator=(const SceneRendererList&) = delete;

    // -1 while locked: the renderer is not added (a renderer then queues itself for a later pass).
    SceneHandle AddRenderer(BaseRenderer* renderer);
    SceneHandle AddSceneNode(BaseRenderer* renderer, int32_t layer, const AABB& bounds);
    // The removed node's renderer; null (with an error logged) for a handle out of range. While
    // locked the node stays in place until ApplyPendingRemovals.
    BaseRenderer* RemoveRenderer(SceneHandle handle);
    void SetSceneLocked(bool lock);
    bool IsLocked() const { return m_LockCount > 0; }
    // Removes the handles removed while locked, highest first so that no move disturbs a handle
    // still waiting.
    void ApplyPendingRemovals();

    // Queues the node's bounds for recomputation (its renderer moved or changed its bounds).
    void SetBoundsDirty(SceneHandle handle);
    void ApplyPendingBoundsUpdates();

    // Sets bit 0 of the visible nodes and sends became-visible once per frame to the newly visible.
    void OnRenderersCulled(const int32_t* staticIndices, int32_t staticCount, const int32_t* dynamicIndices,
                           int32_t dynamicCount);
    // Early in each rendering frame: became-invisible to the nodes seen in the frame before the last
    // and not in the last, then bit 0 moves to bit 1.
    void UpdateVisibility();

    // Forgets the static objects: every node leaves the static region and empty slots are removed.
    void ClearStaticRemap();
    // Reorders the table so that node i holds static object i. Each entry is the stored scene
    // handle of that object's renderer, or -1 when the renderer no longer exists (it then gets an
    // empty node and is never drawn). Without static objects (null) the static region stays empty.
    void RemapStaticRenderers(const SceneHandle* staticObjectHandles, int32_t staticObjectCount);
    bool NeedsStaticRemap() const { return m_NeedsStaticRemap != 0; }
    void SetNeedsStaticRemap(bool needs) { m_NeedsStaticRemap = needs ? 1 : 0; }

    int32_t GetNodeCount() const { return static_cast<int32_t>(m_Nodes.size()); }
    int32_t GetStaticNodeCount() const { return m_StaticNodeCount; }
    int32_t GetDynamicNodeCount() const { return GetNodeCount() - m_StaticNodeCount; }
    const SceneNode* GetNodes() const { return m_Nodes.data(); }
    const SceneNode* GetDynamicNodes() const { return m_Nodes.data() + m_StaticNodeCount; }
    const AABB* GetNodeBounds() const { return m_Bounds.data(); }
    const AABB* GetDynamicNodeBounds() const { return m_Bounds.data() + m_StaticNodeCount; }
    const uint8_t* GetVisibilityFlags() const { return m_Visibility.data(); }
    // A renderer keeps its own node and bounds current through its handle.
    SceneNode& GetNode(SceneHandle handle)
    {
        KS_ASSERT(IsValidHandle(handle));
        return m_Nodes[handle];
    }
    AABB& GetBoundsOfNode(SceneHandle handle)
    {
        KS_ASSERT(IsValidHandle(handle));
        return m_Bounds[handle];
    }

    IntermediateRendererList& GetIntermediateRenderers() { return m_Intermediate; }
    void ClearIntermediateRenderers() { m_Intermediate.Clear(0); }

private:
    bool IsValidHandle(SceneHandle handle) const { return handle >= 0 && handle < GetNodeCount(); }
    void RemoveUnlocked(SceneHandle handle);
    void SwapNodes(int32_t a, int32_t b);
    int32_t FindOrAppendStaticNode(SceneHandle handle);

    IntermediateRendererList m_Intermediate;
    dynamic_array<SceneHandle> m_PendingRemovals;
    dynamic_array<SceneNode> m_Nodes;
    dynamic_array<AABB> m_Bounds;
    dynamic_array<uint8_t> m_Visibility;
    dynamic_array<SceneHandle> m_PendingBoundsUpdates;
    int32_t m_StaticNodeCount;
    int32_t m_LockCount;
    uint8_t m_NeedsStaticRemap;
};

// The global table, from InitSceneRendererList to ShutdownSceneRendererList; null outside.
SceneRendererList* GetRendererScene();
// Creates the global table and lets it see every cull's visible lists.
void InitSceneRendererList();
void ShutdownSceneRendererList();
// Hands a cull's visible static and dynamic indices to the global table.
void OnRenderersCulled(const CullingOutput& output);
