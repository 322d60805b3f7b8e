#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/Objects/PostLoadAwakeQueue.h"
#include "Runtime/ObjectModel/Scenes/RuntimeSceneManager.h"
#include "Runtime/ObjectModel/Scenes/SceneManagerServices.h"
#include "Runtime/ObjectModel/Strings/InternedString.h"
#include "Runtime/Serialization/Loading/LoadOperation.h"

#include <vector>

class PersistentManager;
class Scene;

// What a scene load asks of the player and the platform layer above it when it integrates; the
// player installs it. Without one these steps are skipped.
class SceneLoadPlayerSteps
{
public:
    virtual ~SceneLoadPlayerSteps() = default;
    // Before a replacing load unloads the loaded scenes (the platform hides the on-screen keyboard).
    virtual void NotifySceneChange() = 0;
    // The player's after-load step beyond the object model: shader and render-state resets and the
    // quality level applied again.
    virtual void ResetRenderingAfterLevelLoad() = 0;
};
void SetSceneLoadPlayerSteps(SceneLoadPlayerSteps* steps);

// How the assets a scene's shared file lists grow, on the loading thread, through the asset
// bundles the list depends on: the list is replaced by its sorted expansion. The asset-bundle
// registry, which sits above, installs it; without it the list is read as it is.
typedef void (*ScenePreloadExpansion)(const std::vector<InternedString>& dependencies,
                                      dynamic_array<int32_t>& instanceIDs);
void SetScenePreloadExpansion(ScenePreloadExpansion expansion);
ScenePreloadExpansion GetScenePreloadExpansion();

// The load of one scene file with its shared-asset file. On the loading thread it reads the shared
// file and every object of the scene file except project-wide managers; on the main thread it
// integrates the assets a few at a time, then in one step awakes the scene's own objects, activates
// the scene and, for a replacing load, first destroys the scenes loaded before.
class LoadSceneOperation : public LoadOperation
{
public:
    LoadSceneOperation(Scene& scene, const char* scenePath, SceneLoadMode mode, bool mustCompleteNextFrame);
    // A scene record still loading is taken out of the scene manager.
    ~LoadSceneOperation() override;

    bool GetAllowSceneActivation() override { return m_AllowSceneActivation.load(std::memory_order_acquire); }
    void SetAllowSceneActivation(bool allow) override
    {
        m_AllowSceneActivation.store(allow, std::memory_order_release);
    }
    void Perform() override;
    bool IntegrateTimeSliced(int32_t budgetMilliseconds) override;
    void IntegrateMainThread() override;
    bool MustCompleteNextFrame() override { return m_MustCompleteNextFrame; }

private:
    // Loading thread: the assets that the shared file's PreloadData lists, with what they reach
    // through the bundles it depends on, become the objects to read ahead of the scene.
    void ReadPreloadList(PersistentManager& manager);
    void AwakeScene();
    void ReplaceLoadedScenes();
    void AfterLevelLoad();

    Scene* m_Scene;
    int32_t m_SceneHandle;
    CoreString m_ScenePath;
    CoreString m_SharedAssetsFile;
    int32_t m_BuildIndex;
    PostLoadAwakeQueue m_AwakeQueue;
    dynamic_array<LoadedSceneObject> m_SceneObjects;
    SceneLoadMode m_LoadMode;
    std::atomic<bool> m_AllowSceneActivation;
    bool m_IntegrationStarted;
    bool m_MustCompleteNextFrame;
};
