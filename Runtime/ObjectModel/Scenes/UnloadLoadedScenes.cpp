/*
 * Clears out the old scenes in a fixed order: game objects first, then the scene records, then the
 * callbacks. The objects to destroy are gathered up front as instance IDs, and each ID is looked
 * up again just before use, because destroying one hierarchy can remove objects that come later in
 * the list.
 */
#include "Runtime/ObjectModel/Scenes/UnloadLoadedScenes.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Utilities/CommandLine.h"
#include "Runtime/CoreServices/Utilities/MonotonicClock.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/ObjectModel/Scenes/RuntimeSceneManager.h"

namespace
{
// Hide flag 4 marks an object kept across the load while the loaded scenes go.
constexpr int32_t kKeptAcrossLoadHideFlag = 4;

// The live game object of the ID that is not already being destroyed; null otherwise.
Kestrum::GameObject* FindLiveGameObject(int32_t instanceID)
{
    Object* object = FindRegisteredObjectOnMainThread(instanceID);
    // The class check must come before the static_cast, since an ID can resolve to an object of
    // another class.
    if (object == nullptr || !ClassRegistry::IsDerivedFrom(object->GetClassID(), Kestrum::GameObject::kClassID))
        return nullptr;
    Kestrum::GameObject* gameObject = static_cast<Kestrum::GameObject*>(object);
    return gameObject->IsDestroying() ? nullptr : gameObject;
}

bool IsRoot(const Kestrum::GameObject& gameObject)
{
    const Transform* transform = gameObject.GetTransform();
    // A game object without a transform has no parent to go with, so it counts as a root.
    return transform == nullptr || transform->GetParent() == nullptr;
}
}

void CollectSceneGameObjects(dynamic_array<int32_t>& instanceIDs)
{
    dynamic_array<Object*> gameObjects(MemoryLabel::TempAlloc);
    FindObjectsOfClass(Kestrum::GameObject::kClassID, gameObjects, FoundObjectOrder::kUnsorted);
    for (const Object* object : gameObjects)
    {
        // Either condition alone spares an object: hide flag 4 or the persistent bit.
        if ((object->GetHideFlags() & kKeptAcrossLoadHideFlag) == 0 && !object->IsPersistent())
            instanceIDs.push_back(object->GetInstanceID());
    }
}

void UnloadSceneObjects()
{
    const uint64_t start = GetMonotonicTimeTicks();
    dynamic_array<int32_t> collected(MemoryLabel::TempAlloc);
    CollectSceneGameObjects(collected);
    // Roots first: each takes its children with it, which the second pass then no longer finds.
    for (int32_t instanceID : collected)
    {
        Kestrum::GameObject* gameObject = FindLiveGameObject(instanceID);
        if (gameObject != nullptr && IsRoot(*gameObject))
            DestroyGameObjectHierarchy(*gameObject);
    }
    // Catches collected objects whose root was not collected, such as an unflagged child under a
    // parent with hide flag 4: the first pass skips it because it has a parent.
    for (int32_t instanceID : collected)
    {
        if (Kestrum::GameObject* gameObject = FindLiveGameObject(instanceID))
            DestroyGameObjectHierarchy(*gameObject);
    }
    // Runs after both passes, as UnloadAllScenes expects the old objects to be gone already.
    if (RuntimeSceneManager* manager = GetSceneManager())
        manager->UnloadAllScenes();
    GetEngineCallbackRegistry().sceneObjectsDestroyed.Invoke();
    // Nanoseconds become seconds, then milliseconds: 2,500,000 ns is 0.0025 s, printed as 2.5 ms.
    // The clock is read after the callbacks, so their time is included.
    const float milliseconds =
        static_cast<float>(static_cast<double>(TimeTicksToNanoseconds(GetMonotonicTimeTicks() - start)) * 1e-9) *
        1000.0f;
    if (HasCommandLineOption("verbose"))
        PrintConsole("UnloadTime: %f ms\n", milliseconds);
}
