#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/Scenes/Scene.h"
#include "Runtime/ObjectModel/Scenes/SceneManagerServices.h"

#include <cstdint>

class AsyncOperation;
class Object;

// One object read from a scene file, as the per-scene managers are picked from it.
struct LoadedSceneObject
{
    int32_t instanceID;
    int32_t classID;
};

// Where a scene load reads from, as ResolveSceneToLoad finds it.
struct SceneToLoad
{
    CoreString path;
    CoreString dataFile;
    CoreString sharedAssetsFile;
    int32_t buildIndex = -1;
};

// The scenes of the running game: loaded from the build's scene files or made empty at run time.
// It makes the scene records for loads and hands them to the loading pipeline, integrates loaded
// scenes, activates, unloads and merges scenes, and keeps the game objects that survive a
// replacing load. One per process (GetSceneManager); everything runs on the main thread.
class RuntimeSceneManager : public SceneRootProvider
{
public:
    // Installs itself as the scene-root provider.
    RuntimeSceneManager();
    // Frees every scene record and removes itself as the provider.
    ~RuntimeSceneManager() override;
    RuntimeSceneManager(const RuntimeSceneManager&) = delete;
    RuntimeSceneManager& operator=(const RuntimeSceneManager&) = delete;

    // Creation and loading.
    // Appends a new loading scene and queues its load operation (null when no loading pipeline is
    // installed; the scene then stays unloaded). The caller owns one reference to the operation.
    AsyncOperation* CreateSceneForLoading(const char* scenePath, const char* dataFile, const char* sharedAssetsFile,
                                          const SceneIdentifier& identifier, int32_t buildIndex, SceneLoadMode mode,
                                          bool mustCompleteNextFrame, Scene** scene);
    // CreateSceneForLoading, then every queued load is finished before it returns.
    Scene* LoadSceneSynchronously(const char* scenePath, const char* dataFile, const char* sharedAssetsFile,
                                  const SceneIdentifier& identifier, int32_t buildIndex, SceneLoadMode mode);
    // A loaded scene without path, build index -1, with freshly made managers.
    Scene* CreateEmptyScene();
    Scene* CreateAndActivateEmptyScene();
    // Finds the scene to load for a path or name (build index -1) or a build index. False when there
    // is none; logged unless the index is past the build's scene list.
    bool ResolveSceneToLoad(const char* pathOrName, int32_t buildIndex, SceneToLoad& result);
    // True when a loaded asset bundle provides the scene and its file is loaded; the file's path
    // goes to mappedPath.
    bool CanLoadSceneFromAssetBundle(const char* path, CoreString& mappedPath) const;

    // Integration, driven by the scene load operation.
    void BeginSceneIntegration(Scene& scene);
    // Picks the scene's managers of slots 23 to 26 from the loaded objects (the first of each class
    // wins, further ones are logged) and makes the missing ones.
    void AttachPerSceneManagers(Scene& scene, const LoadedSceneObject* objects, size_t count);
    // Puts the scene's managers into the manager table; slots without one keep their manager.
    void InstallPerSceneManagers(Scene& scene);
    // Marks the top scene of the integration stack loaded and activates it when none is active.
    void EndSceneIntegration();

    // Queries: the first match in list order, null when none.
    virtual Scene* FindSceneByHandle(int32_t handle);
    Scene* FindSceneByBuildIndex(int32_t buildIndex);
    // A text is compared with the scene names, ignoring ASCII case.
    Scene* FindSceneByPathOrName(const char* text);
    // The active scene; while none is active, the scene being integrated; else null.
    Scene* GetActiveScene() override;
    Scene* GetMostRecentlyAddedScene() override;
    size_t GetSceneCount() const { return m_Scenes.size(); }
    Scene* GetSceneAt(size_t index) const { return m_Scenes[index]; }

    // Activation, unloading, merging.
    // Only a loaded scene that is not active yet: it becomes active and its managers are installed.
    bool SetActiveScene(Scene* scene);
    // False for a scene not in the list, one still loading, or the last loaded one (logged).
    bool UnloadScene(Scene* scene);
    // After a replacing load destroyed the old scenes' objects: every scene but those still loading
    // goes.
    void UnloadAllScenes();
    // Moves every root of the source into the destination, then unloads the source.
    virtual void MergeScenes(Scene* source, Scene* destination);

    // Surviving objects.
    // Keeps a root game object (or a component's root game object) across replacing loads.
    bool DontDestroyOnLoad(Object* object);
    // Drops the survivors that no longer exist (the last one takes a dropped one's place) and
    // appends the instance IDs of the others.
    void CollectDontDestroyOnLoadObjects(dynamic_array<int32_t>& instanceIDs);
    // The player empties the list before the first scene loads.
    void ClearDontDestroyOnLoadObjects() { m_DontDestroyOnLoad.clear(); }

private:
    Scene* NewScene(const char* path, const char* sharedAssetsFile, const SceneIdentifier& identifier,
                    int32_t buildIndex, SceneLoadState state);
    size_t IndexOf(const Scene* scene) const;
    void RemoveAndFree(size_t index);
    void DestroyManagers(Scene& scene);

    dynamic_array<Scene*> m_Scenes;
    Scene* m_ActiveScene;
    dynamic_array<Scene*> m_IntegrationStack;
    dynamic_array<int32_t> m_DontDestroyOnLoad;
};

// The process-wide scene manager; null before the runtime start-up and after its clean-up.
RuntimeSceneManager* GetSceneManager();
