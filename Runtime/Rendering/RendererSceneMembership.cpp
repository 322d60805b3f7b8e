// The renderer's life in the renderer scene: leaving at once, entering through the pending list,
// keeping its node current, and the visibility callbacks.

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/Rendering/Culling/SceneRendererList.h"
#include "Runtime/Rendering/RenderLoops/LODGroup.h"
#include "Runtime/Rendering/Renderer.h"

namespace
{
// Renderers waiting to enter (or re-check) the scene, and those a pass left over.
List<Renderer>& PendingRenderers()
{
    static List<Renderer> s_Pending;
    return s_Pending;
}

List<Renderer>& DeferredRenderers()
{
    static List<Renderer> s_Deferred;
    return s_Deferred;
}

// Awake-mode bits: the renderable flag is re-applied unless bit 0 is set; the sorting layer value
// is re-read when any of bits 0, 2 and 3 is set.
constexpr int32_t kAwakeKeepsRenderableMask = 1;
constexpr int32_t kAwakeRereadsSortingLayerMask = 13;
}

bool Renderer::ShouldBeInScene() const
{
    const Kestrum::GameObject* gameObject = GetGameObjectPtr();
    return m_Enabled && m_Renderable && gameObject != nullptr && gameObject->IsActive();
}

void Renderer::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    SetRenderable(m_Renderable);
}

void Renderer::SetRenderable(bool renderable)
{
    m_Renderable = renderable;
    const bool should = ShouldBeInScene();
    const bool inScene = GetSceneHandle() != -1;
    if (should == inScene)
        return;
    if (inScene)
    {
        RemoveFromScene();
        m_PendingNode.RemoveFromList();
        InvokeEvents(kInvisibleEvent);
        return;
    }
    QueueSceneUpdate(true);
}

void Renderer::QueueSceneUpdate(bool queue)
{
    if (!queue)
        m_PendingNode.RemoveFromList();
    else if (!m_PendingNode.IsInList())
        PendingRenderers().push_back(m_PendingNode);
}

void Renderer::AwakeFromLoad(int32_t mode)
{
    Super::AwakeFromLoad(mode);
    if ((mode & kAwakeKeepsRenderableMask) == 0)
        SetRenderable(m_Renderable);
    if ((mode & kAwakeRereadsSortingLayerMask) != 0)
        RefreshSortingLayerValue();
    const Kestrum::GameObject* gameObject = GetGameObjectPtr();
    QueueSceneUpdate(gameObject != nullptr && gameObject->IsActive());
    RecomputeSortingKey();
}

void Renderer::Deactivate(int32_t reason)
{
    Super::Deactivate(reason);
    RemoveFromScene();
    m_PendingNode.RemoveFromList();
}

void Renderer::UpdateRenderer()
{
    if (!ShouldBeInScene())
    {
        RemoveFromScene();
        return;
    }
    AddToScene();
    UpdateSceneNode();
}

void Renderer::AddToScene()
{
    if (GetSceneHandle() != -1)
        return;
    SceneRendererList* scene = GetRendererScene();
    if (scene == nullptr)
        return;
    SetSceneHandle(scene->AddRenderer(this));
    // A locked scene (a camera culling or rendering) refuses it: it waits in the queue for a pass
    // after the lock is gone instead of staying out for good.
    if (GetSceneHandle() == -1)
        QueueSceneUpdate(true);
}

void Renderer::RemoveFromScene()
{
    if (GetSceneHandle() == -1)
        return;
    const bool wasVisible = IsVisible();
    if (SceneRendererList* scene = GetRendererScene())
        scene->RemoveRenderer(GetSceneHandle());
    SetSceneHandle(-1);
    if (wasVisible)
        BecameInvisible();
}

void Renderer::UpdateSceneNode()
{
    SceneRendererList* scene = GetRendererScene();
    if (GetSceneHandle() == -1 || scene == nullptr)
        return;
    const SceneHandle handle = GetSceneHandle();
    GetWorldAABB(scene->GetBoundsOfNode(handle));
    SceneNode& node = scene->GetNode(handle);
    node.boundsDirty = 0;
    const Kestrum::GameObject* gameObject = GetGameObjectPtr();
    const uint32_t messages = gameObject != nullptr ? gameObject->GetSupportedMessages() : 0;
    node.needsWillRenderCallback = (messages & kWillRenderObjectMessageBit) != 0 ? 1 : 0;
    node.layer = GetLayer();
    UpdateLODInScene();
}

void Renderer::UpdateLODInScene()
{
    SceneRendererList* scene = GetRendererScene();
    if (GetSceneHandle() == -1 || scene == nullptr)
        return;
    SceneNode& node = scene->GetNode(GetSceneHandle());
    // The process-wide LOD manager is the only one.
    node.lodGroupSetIndex = 0;
    node.lodGroupIndex = 0;
    node.lodMask = 0;
    if (m_LODGroup != nullptr)
        m_LODGroup->GetRendererLODInfo(*this, node.lodGroupIndex, node.lodMask);
}

void Renderer::UpdateLayerInScene()
{
    SceneRendererList* scene = GetRendererScene();
    if (GetSceneHandle() != -1 && scene != nullptr)
        scene->GetNode(GetSceneHandle()).layer = GetLayer();
}

void Renderer::SupportedMessagesDidChange(uint32_t mask)
{
    Super::SupportedMessagesDidChange(mask);
    SceneRendererList* scene = GetRendererScene();
    if (GetSceneHandle() != -1 && scene != nullptr)
        scene->GetNode(GetSceneHandle()).needsWillRenderCallback = (mask & kWillRenderObjectMessageBit) != 0 ? 1 : 0;
}

void Renderer::MarkSceneNodeDirty()
{
    m_BoundsDirty = 1;
    SceneRendererList* scene = GetRendererScene();
    if (GetSceneHandle() != -1 && scene != nullptr)
        scene->SetBoundsDirty(GetSceneHandle());
}

void Renderer::SetTransformDirtyAndMarkNode()
{
    m_TransformDirty = 1;
    MarkSceneNodeDirty();
}

void Renderer::ProcessPendingRenderers(bool mergeDeferred)
{
    List<Renderer>& pending = PendingRenderers();
    if (mergeDeferred)
        pending.append(DeferredRenderers());
    // The pass works on its own list: a renderer that queues itself again while it is updated
    // lands in the pending list and waits for a later pass.
    List<Renderer> pass;
    pass.append(pending);
    while (!pass.empty())
    {
        ListNode<Renderer>& node = pass.front();
        node.RemoveFromList();
        node.GetData()->UpdateRenderer();
    }
    DeferredRenderers().append(pending);
}

void Renderer::BecameVisible()
{
    m_Visible = 1;
    InvokeEvents(kVisibleEvent);
    MessageData data;
    SendMessage(kOnBecameVisible, data);
}

void Renderer::BecameInvisible()
{
    m_Visible = 0;
    MessageData data;
    SendMessage(kOnBecameInvisible, data);
    InvokeEvents(kInvisibleEvent);
}
