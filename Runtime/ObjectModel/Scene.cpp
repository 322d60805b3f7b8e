/*
 * Links root transforms into a scene's list and holds the process-wide scene root provider.
 * Unlinking a root does not reset its scene pointer, so list membership, not that pointer, tells
 * whether it is linked.
 */
#include "Runtime/ObjectModel/Scene.h"

#include "Runtime/ObjectModel/Transform.h"

#include <atomic>

namespace
{
std::atomic<SceneRootProvider*> s_SceneRootProvider{nullptr};
}

void Scene::AddRootTransform(Transform& transform)
{
    ListNode<Transform>& node = transform.GetSceneRootNode();
    if (node.IsInList())
        return;
    m_RootTransforms.push_back(node);
    transform.SetScene(this);
}

void RemoveRootTransform(Transform& transform)
{
    transform.GetSceneRootNode().RemoveFromList();
}

void SetSceneRootProvider(SceneRootProvider* provider)
{
    s_SceneRootProvider.store(provider, std::memory_order_release);
}

SceneRootProvider* GetSceneRootProvider()
{
    return s_SceneRootProvider.load(std::memory_order_acquire);
}
