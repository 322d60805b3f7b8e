/*
 * Connects the scene manager to the preload manager by installing a static loader at runtime
 * initialization and removing it at cleanup. A scene load becomes a queued operation, and the
 * caller gets that operation back to follow it.
 */
#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/Scenes/Scene.h"
#include "Runtime/ObjectModel/Scenes/SceneManagerServices.h"
#include "Runtime/Serialization/Lifetime/UnloadUnusedAssetsOperation.h"
#include "Runtime/Serialization/Loading/LoadSceneOperation.h"
#include "Runtime/Serialization/Loading/PreloadManager.h"

namespace
{
// The scene manager's loads go through the process's preload manager.
class PreloadSceneLoader : public SceneLoader
{
public:
    AsyncOperation* QueueSceneLoad(Scene& scene, const char* dataFile, SceneLoadMode mode,
                                   bool mustCompleteNextFrame) override
    {
        LoadSceneOperation* operation =
            KS_NEW(LoadSceneOperation, MemoryLabel::NewDelete)(scene, dataFile, mode, mustCompleteNextFrame);
        GetPreloadManager().AddToQueue(operation);
        // The collection is queued after the load, so it is integrated once the new scene has
        // replaced the old one. Its handle is not needed here, so this reference is released at
        // once.
        if (mode == kSceneLoadReplace || mode == kSceneLoadReplaceUnloadingAssets)
            CreateUnloadUnusedAssetsOperation(1)->Release();
        return operation;
    }

    void WaitForAllAsyncOperationsToComplete() override { GetPreloadManager().WaitForAllAsyncOperationsToComplete(); }
};

PreloadSceneLoader s_Loader;

void InstallLoader(void*)
{
    SetSceneLoader(&s_Loader);
}

void RemoveLoader(void*)
{
    // A loader that someone else has installed since stays in place.
    if (GetSceneLoader() == &s_Loader)
        SetSceneLoader(nullptr);
}

const int s_Registration = RegisterRuntimeInitializeAndCleanupAt<int>(0, &InstallLoader, &RemoveLoader, 2, nullptr);
}
