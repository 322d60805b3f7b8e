/*
 * Keeps the renderers that culling walks in parallel arrays and tells them when they come into
 * view or leave it. A handle is a plain array index, so code that moves a node must write the new
 * index back into its renderer. Culling marks visibility bytes through OnRenderersCulled, and
 * UpdateVisibility later shifts those marks into the previous-frame bit; both notifications are
 * derived from that byte. Removals made under the lock, and bounds changes, are queued until the
 * matching apply method runs. InitSceneRendererList creates the global instance and connects it to
 * the culling callback and the player loop hooks.
 */
#include "Runtime/Rendering/Culling/SceneRendererList.h"

#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Rendering/BaseRenderer.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"

#include <algorithm>
#include <utility>

namespace
{
SceneRendererList* s_RendererScene = nullptr;

void UpdateRendererSceneVisibility()
{
    if (s_RendererScene != nullptr)
        s_RendererScene->UpdateVisibility();
}

// One-frame renderers drawn without a camera last for the frame they were made in.
void EndRendererSceneFrame()
{
    if (s_RendererScene != nullptr)
        s_RendererScene->ClearIntermediateRenderers();
}

// The renderer scene lives with the engine: renderers can enter it from the first scene load on.
const bool s_Registered = [] {
    RegisterRuntimeInitializeAndCleanup([](void*) { InitSceneRendererList(); },
                                        [](void*) { ShutdownSceneRendererList(); });
    return true;
}();
}

SceneRendererList::SceneRendererList()
    : m_PendingRemovals(MemoryLabel::DynamicArray),
      m_Nodes(MemoryLabel::DynamicArray),
      m_Bounds(MemoryLabel::DynamicArray),
      m_Visibility(MemoryLabel::DynamicArray),
      m_PendingBoundsUpdates(MemoryLabel::DynamicArray),
      m_StaticNodeCount(0),
      m_LockCount(0),
      m_NeedsStaticRemap(0)
{
}

SceneRendererList::~SceneRendererList()
{
    ClearIntermediateRenderers();
}

SceneHandle SceneRendererList::AddRenderer(BaseRenderer* renderer)
{
    // A push could reallocate arrays that culling reads through raw pointers, so a locked table
    // refuses the renderer before asking for its bounds.
    if (IsLocked())
        return -1;
    AABB bounds;
    renderer->GetWorldAABB(bounds);
    return AddSceneNode(renderer, renderer->GetLayer(), bounds);
}

// Appends one entry to each parallel array and returns the shared index. It does not check the
// lock, and telling the renderer its handle is left to the caller. The renderer may be null, which
// makes an empty slot.
SceneHandle SceneRendererList::AddSceneNode(BaseRenderer* renderer, int32_t layer, const AABB& bounds)
{
    const SceneHandle handle = GetNodeCount();
    SceneNode& node = m_Nodes.push_back();
    node = SceneNode();
    node.renderer = renderer;
    node.layer = layer;
    m_Bounds.push_back(bounds);
    m_Visibility.push_back(0);
    return handle;
}

BaseRenderer* SceneRendererList::RemoveRenderer(SceneHandle handle)
{
    if (!IsValidHandle(handle))
    {
        ErrorString("Invalid SceneHandle");
        return nullptr;
    }
    // Read before the removal, which clears the slot or overwrites it with another node.
    BaseRenderer* renderer = m_Nodes[handle].renderer;
    if (IsLocked())
    {
        // Queued once: a second entry would later remove whatever node had moved into the slot.
        if (m_Nodes[handle].removedWhileLocked == 0)
        {
            m_PendingRemovals.push_back(handle);
            m_Nodes[handle].removedWhileLocked = 1;
        }
        return renderer;
    }
    RemoveUnlocked(handle);
    return renderer;
}

// Expects a valid handle and an unlocked table. With 10 nodes of which 4 are static, removing 6
// moves node 9 into slot 6 and leaves 9 nodes, while removing 2 only empties slot 2 and leaves 10.
void SceneRendererList::RemoveUnlocked(SceneHandle handle)
{
    if (handle < m_StaticNodeCount)
    {
        // Static slots stay so that static handles keep matching the occlusion objects.
        SceneNode& node = m_Nodes[handle];
        node.renderer = nullptr;
        node.boundsDirty = 0;
        node.removedWhileLocked = 0;
        m_Visibility[handle] = 0;
        return;
    }
    const int32_t last = GetNodeCount() - 1;
    if (handle != last)
    {
        m_Nodes[handle] = m_Nodes[last];
        m_Bounds[handle] = m_Bounds[last];
        m_Visibility[handle] = m_Visibility[last] & kVisibleInCulling;
        // The queue still names this node by its old index, so the new one is queued too.
        // ApplyPendingBoundsUpdates skips the old entry if it is out of range or names a node that
        // is not dirty.
        if (m_Nodes[handle].boundsDirty != 0)
            m_PendingBoundsUpdates.push_back(handle);
        if (m_Nodes[handle].renderer != nullptr)
            m_Nodes[handle].renderer->SetSceneHandle(handle);
    }
    m_Nodes.resize_uninitialized(static_cast<size_t>(last));
    m_Bounds.resize_uninitialized(static_cast<size_t>(last));
    m_Visibility.resize_uninitialized(static_cast<size_t>(last));
}

// Locks nest by counting, so the table opens again only when each lock has had its unlock.
// Unlocking does not apply the queued removals.
void SceneRendererList::SetSceneLocked(bool lock)
{
    m_LockCount += lock ? 1 : -1;
}

void SceneRendererList::ApplyPendingRemovals()
{
    if (IsLocked() || m_PendingRemovals.empty())
        return;
    // With 10 nodes and handles 3 and 9 waiting, 9 is dropped first and node 8 then fills slot 3.
    // In ascending order node 9 would move into slot 3, handle 9 would fall out of range, and the
    // node meant to go would survive.
    std::sort(m_PendingRemovals.begin(), m_PendingRemovals.end(), std::greater<SceneHandle>());
    for (SceneHandle handle : m_PendingRemovals)
    {
        if (!IsValidHandle(handle))
            continue;
        m_Nodes[handle].removedWhileLocked = 0;
        RemoveUnlocked(handle);
    }
    m_PendingRemovals.clear();
}

void SceneRendererList::SetBoundsDirty(SceneHandle handle)
{
    if (!IsValidHandle(handle))
    {
        ErrorString("Invalid SceneHandle");
        return;
    }
    // One entry is enough: the bounds are read from the renderer when the queue is applied, so
    // later changes are picked up as well.
    if (m_Nodes[handle].boundsDirty != 0)
        return;
    m_Nodes[handle].boundsDirty = 1;
    m_PendingBoundsUpdates.push_back(handle);
}

void SceneRendererList::ApplyPendingBoundsUpdates()
{
    for (SceneHandle handle : m_PendingBoundsUpdates)
    {
        // Entries go stale when nodes move or disappear, and one handle can be queued twice after
        // a move. The dirty flag decides, so the second entry finds it cleared and does nothing.
        if (!IsValidHandle(handle) || m_Nodes[handle].boundsDirty == 0)
            continue;
        SceneNode& node = m_Nodes[handle];
        if (node.renderer != nullptr)
            node.renderer->GetWorldAABB(m_Bounds[handle]);
        node.boundsDirty = 0;
    }
    m_PendingBoundsUpdates.clear();
}

void SceneRendererList::OnRenderersCulled(const int32_t* staticIndices, int32_t staticCount,
                                          const int32_t* dynamicIndices, int32_t dynamicCount)
{
    const int32_t nodeCount = GetNodeCount();
    for (int32_t i = 0; i < staticCount; ++i)
    {
        if (staticIndices[i] >= 0 && staticIndices[i] < nodeCount)
            m_Visibility[staticIndices[i]] |= kVisibleInCulling;
    }
    for (int32_t i = 0; i < dynamicCount; ++i)
    {
        // Dynamic indices count from the end of the static region: with 10 static nodes, dynamic
        // index 3 is handle 13.
        const int32_t handle = dynamicIndices[i] + m_StaticNodeCount;
        if (dynamicIndices[i] >= 0 && handle < nodeCount)
            m_Visibility[handle] |= kVisibleInCulling;
    }

    // Notified renderers may add or remove renderers: the lock refuses additions and defers
    // removals, so the count and the nodes stay put during the walk.
    SetSceneLocked(true);
    for (int32_t handle = 0; handle < nodeCount; ++handle)
    {
        // Only a byte of exactly 1 is newly visible. A node also seen in the previous frame holds
        // 3, and one already notified by an earlier cull of this frame holds 5.
        if (m_Visibility[handle] != kVisibleInCulling)
            continue;
        m_Visibility[handle] |= kBecameVisibleSent;
        if (m_Nodes[handle].renderer != nullptr)
            m_Nodes[handle].renderer->BecameVisible();
    }
    SetSceneLocked(false);
}

// A node first seen goes from 1 to 5 when notified, and the shift here turns 5 into 2. If it is
// culled in again the byte becomes 3 and returns to 2 without a message; if not, it is still 2 at
// the next call, which sends became-invisible and leaves 0.
void SceneRendererList::UpdateVisibility()
{
    SetSceneLocked(true);
    const int32_t nodeCount = GetNodeCount();
    for (int32_t handle = 0; handle < nodeCount; ++handle)
    {
        if (m_Visibility[handle] == kVisiblePreviousFrame && m_Nodes[handle].renderer != nullptr)
            m_Nodes[handle].renderer->BecameInvisible();
        m_Visibility[handle] = static_cast<uint8_t>((m_Visibility[handle] & kVisibleInCulling) << 1);
    }
    SetSceneLocked(false);
}

void SceneRendererList::ClearStaticRemap()
{
    // Must come before the removals. While a slot counts as static, RemoveUnlocked empties it
    // without shrinking the table, and the loop below would examine the same index forever.
    m_StaticNodeCount = 0;
    for (SceneNode& node : m_Nodes)
        node.occlusionHandle = -1;
    for (int32_t handle = 0; handle < GetNodeCount();)
    {
        // The last node moves into the slot, so the same index is examined again.
        if (m_Nodes[handle].renderer == nullptr)
            RemoveUnlocked(handle);
        else
            ++handle;
    }
}

int32_t SceneRendererList::FindOrAppendStaticNode(SceneHandle handle)
{
    // A node already claimed by another static object is not taken twice: that object's slot
    // would otherwise be left to an unrelated node.
    if (IsValidHandle(handle) && m_Nodes[handle].renderer != nullptr && m_Nodes[handle].occlusionHandle == -1)
        return handle;
    // A handle that is missing, out of range or already claimed gets a placeholder without a
    // renderer, so the object still owns a slot and the numbering of the others holds.
    return AddSceneNode(nullptr, 0, AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)));
}

void SceneRendererList::SwapNodes(int32_t a, int32_t b)
{
    std::swap(m_Nodes[a], m_Nodes[b]);
    std::swap(m_Bounds[a], m_Bounds[b]);
    std::swap(m_Visibility[a], m_Visibility[b]);
    if (m_Nodes[a].renderer != nullptr)
        m_Nodes[a].renderer->SetSceneHandle(a);
    if (m_Nodes[b].renderer != nullptr)
        m_Nodes[b].renderer->SetSceneHandle(b);
}

void SceneRendererList::RemapStaticRenderers(const SceneHandle* staticObjectHandles, int32_t staticObjectCount)
{
    // The bounds queue holds indices and SwapNodes does not correct it, so it has to be emptied
    // before nodes are reordered.
    ApplyPendingBoundsUpdates();
    ClearStaticRemap();
    if (staticObjectHandles == nullptr || staticObjectCount <= 0)
        return;

    for (int32_t i = 0; i < staticObjectCount; ++i)
        m_Nodes[FindOrAppendStaticNode(staticObjectHandles[i])].occlusionHandle = i;

    // Each swap puts one node into its final slot, so the walk ends after at most one swap per node.
    for (int32_t slot = 0; slot < GetNodeCount(); ++slot)
    {
        // Occlusion handles {1, -1, 0} become {-1, 1, 0} at slot 0, and {0, 1, -1} at slot 2. A
        // slot passed over while it held a dynamic node is filled later, when the walk reaches its
        // static node.
        while (m_Nodes[slot].occlusionHandle != -1 && m_Nodes[slot].occlusionHandle != slot)
            SwapNodes(slot, m_Nodes[slot].occlusionHandle);
    }
    m_StaticNodeCount = staticObjectCount;
}

SceneRendererList* GetRendererScene()
{
    return s_RendererScene;
}

void InitSceneRendererList()
{
    if (s_RendererScene != nullptr)
        return;
    s_RendererScene = KS_NEW(SceneRendererList, MemoryLabel::Renderer)();
    GetCullingCallbacks().afterCulling.Register(&OnRenderersCulled);
    GetPlayerLoopHooks().rendererSceneUpdateVisibility = &UpdateRendererSceneVisibility;
    GetPlayerLoopHooks().rendererSceneEndFrame = &EndRendererSceneFrame;
}

void ShutdownSceneRendererList()
{
    if (s_RendererScene == nullptr)
        return;
    // The callback and hooks are withdrawn before the table is deleted, so none of them stays
    // connected to a scene that is gone.
    GetCullingCallbacks().afterCulling.Unregister(&OnRenderersCulled);
    GetPlayerLoopHooks().rendererSceneUpdateVisibility = nullptr;
    GetPlayerLoopHooks().rendererSceneEndFrame = nullptr;
    KS_DELETE(s_RendererScene, MemoryLabel::Renderer);
    s_RendererScene = nullptr;
}

void OnRenderersCulled(const CullingOutput& output)
{
    if (s_RendererScene == nullptr)
        return;
    const RendererCullList& visibleStatic = output.visibleLists[kStaticRendererList];
    const RendererCullList& visibleDynamic = output.visibleLists[kDynamicRendererList];
    s_RendererScene->OnRenderersCulled(visibleStatic.indices, visibleStatic.count, visibleDynamic.indices,
                                       visibleDynamic.count);
}
