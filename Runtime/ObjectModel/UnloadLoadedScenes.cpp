/*
 * Works in phases whose order matters: it collects the instance IDs of the roots in loaded scenes,
 * destroys their hierarchies, has the manager unload the scenes and then invokes the callbacks.
 * Without a scene manager only the callbacks and the timing line remain. The printed time covers
 * the callbacks too.
 */
#include "Runtime/ObjectModel/UnloadLoadedScenes.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/CallbackRegistry.h"
#include "Runtime/ObjectModel/DestroyObjects.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/ObjectModel/RuntimeSceneManager.h"
#include "Runtime/ObjectModel/Transform.h"

#include <chrono>

void UnloadLoadedScenes()
{
    const auto start = std::chrono::steady_clock::now();
    RuntimeSceneManager* manager = GetSceneManager();
    if (manager != nullptr)
    {
        // The roots are listed first: destroying one may destroy others.
        dynamic_array<int32_t> roots(MemoryLabel::TempAlloc);
        for (size_t i = 0; i < manager->GetSceneCount(); ++i)
        {
            Scene* scene = manager->GetSceneAt(i);
            if (!scene->IsLoaded())
                continue;
            for (ListNode<Transform>& node : scene->GetRootTransforms())
            {
                if (Kestrum::GameObject* gameObject = node.GetData()->GetGameObjectPtr())
                    roots.push_back(gameObject->GetInstanceID());
            }
        }
        for (int32_t instanceID : roots)
        {
            // Instance IDs are kept instead of pointers because an earlier destruction may have
            // removed this root too. The ID is looked up afresh, and a null result or an object
            // already being destroyed is skipped.
            Object* object = InstanceIDToObject(instanceID);
            Kestrum::GameObject* gameObject = static_cast<Kestrum::GameObject*>(object);
            if (gameObject != nullptr && !gameObject->IsDestroying())
                DestroyGameObjectHierarchy(*gameObject);
        }
        manager->UnloadAllScenes();
    }
    GetEngineCallbackRegistry().sceneObjectsDestroyed.Invoke();
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    PrintConsole("UnloadTime: %f ms\n", milliseconds);
}
