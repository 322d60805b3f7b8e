#pragma once

#include "Runtime/CoreServices/Strings/CoreString.h"

#include <cstdint>

class AsyncOperation;
class Scene;

// How a scene load treats the scenes already loaded (the values are the modes callers store).
enum SceneLoadMode : int32_t
{
    // The scene replaces every loaded scene.
    kSceneLoadReplace = 0,
    // The scene is added to the loaded scenes.
    kSceneLoadAdditive = 1,
    // The first scene, loaded at start-up.
    kSceneLoadFirst = 2,
    // Replaces like kSceneLoadReplace, and also collects unused assets behind it.
    kSceneLoadReplaceUnloadingAssets = 3,
};

// What the scene manager asks of the build settings, which sit above the object model and install
// themselves here: the build's two scene lists, both indexed by build index.
class SceneBuildList
{
public:
    virtual ~SceneBuildList() = default;
    virtual int32_t GetSceneCount() = 0;
    virtual CoreString GetScenePath(int32_t buildIndex) = 0;
    virtual CoreString GetSceneDataFile(int32_t buildIndex) = 0;
    // The build index of the scene whose path or name (last path component without extension) is
    // the text; -1 when none.
    virtual int32_t GetSceneIndex(const char* pathOrName) = 0;
};

void SetSceneBuildList(SceneBuildList* list);
// Null while no build settings are loaded.
SceneBuildList* GetSceneBuildList();

// What the scene manager asks of the loading pipeline, which sits above the object model and
// installs itself here.
class SceneLoader
{
public:
    virtual ~SceneLoader() = default;
    // Makes the load operation of the scene's data file and queues it; replacing loads that collect
    // unused assets queue that collection right behind it. The caller owns one reference.
    virtual AsyncOperation* QueueSceneLoad(Scene& scene, const char* dataFile, SceneLoadMode mode,
                                           bool mustCompleteNextFrame) = 0;
    // Finishes every queued load on the calling (main) thread.
    virtual void WaitForAllAsyncOperationsToComplete() = 0;
};

void SetSceneLoader(SceneLoader* loader);
// Null while the loading pipeline is not started.
SceneLoader* GetSceneLoader();

// The file of a scene that a loaded asset bundle provides, when that file is loaded; "" otherwise.
// The asset-bundle registry, which sits above the object model, installs it.
typedef CoreString (*AssetBundleScenePathLookup)(const char* sceneName);

void SetAssetBundleScenePathLookup(AssetBundleScenePathLookup lookup);
// Null while no registry is installed.
AssetBundleScenePathLookup GetAssetBundleScenePathLookup();
