/*
 * Builds scene records and holds the process-wide pointer to the provider that tells the transform
 * hierarchy which scene a new root joins. A record refers to its managers by instance ID and looks
 * the object up on each request. Root transforms are linked through a node inside each transform,
 * so linking and unlinking work on that node.
 */
#include "Runtime/ObjectModel/Scenes/Scene.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/Object.h"

#include <atomic>
#include <string>

namespace
{
std::atomic<SceneRootProvider*> s_SceneRootProvider{nullptr};
}

Scene::Scene() : Scene(0, "", "", SceneIdentifier{}, -1, SceneLoadState::kLoaded) {}

// m_Managers() zeroes the array, so each slot starts with ID 0, which GetManager answers with
// null.
Scene::Scene(int32_t handle, const char* path, const char* sharedAssetsFile, const SceneIdentifier& identifier,
             int32_t buildIndex, SceneLoadState state)
    : m_Handle(handle),
      m_Path(path),
      m_SharedAssetsFile(sharedAssetsFile),
      m_Identifier(identifier),
      m_BuildIndex(buildIndex),
      m_LoadState(state),
      m_Managers()
{
    const std::string name = DeletePathNameExtension(GetLastPathNameComponent(path));
    m_Name.assign(name.data(), name.size());
}

int Scene::ManagerIndex(int slot)
{
    KS_ASSERT(slot >= kFirstPerSceneManagerSlot && slot < kFirstPerSceneManagerSlot + kPerSceneManagerCount);
    // Slot 23 gives index 0 and slot 26 gives 3; other slots would fall outside m_Managers.
    return slot - kFirstPerSceneManagerSlot;
}

int32_t Scene::GetManagerInstanceID(int slot) const
{
    return m_Managers[ManagerIndex(slot)];
}

void Scene::SetManagerInstanceID(int slot, int32_t instanceID)
{
    m_Managers[ManagerIndex(slot)] = instanceID;
}

Object* Scene::GetManager(int slot) const
{
    const int32_t instanceID = GetManagerInstanceID(slot);
    return instanceID != 0 ? InstanceIDToObject(instanceID) : nullptr;
}

void Scene::AddRootTransform(Transform& transform)
{
    ListNode<Transform>& node = transform.GetSceneRootNode();
    // A root moving between scenes must be unlinked first, or it stays in its old list.
    if (node.IsInList())
        return;
    m_RootTransforms.push_back(node);
    transform.SetScene(this);
}

void RemoveRootTransform(Transform& transform)
{
    // The scene pointer set by AddRootTransform is not reset here.
    transform.GetSceneRootNode().RemoveFromList();
}

void SetSceneRootProvider(SceneRootProvider* provider)
{
    // Pairs with the acquire load in GetSceneRootProvider: a thread that sees the pointer also
    // sees the writes made before it was stored.
    s_SceneRootProvider.store(provider, std::memory_order_release);
}

SceneRootProvider* GetSceneRootProvider()
{
    return s_SceneRootProvider.load(std::memory_order_acquire);
}
