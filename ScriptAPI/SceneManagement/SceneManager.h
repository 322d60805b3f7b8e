#pragma once

#include "ScriptAPI/SceneManagement/Scene.h"

namespace KestrumEngine
{
class AsyncOperation;
}

namespace KestrumEngine::SceneManagement
{
enum class LoadSceneMode : int32_t
{
    // Replaces the loaded scenes.
    Single = 0,
    // Adds the scene to those loaded.
    Additive = 1,
};
CORVANE_DECLARE_ENUM(LoadSceneMode)

// Loading, unloading and finding scenes by name.
class SceneManager : public corvane::Object
{
    CORVANE_CLASS(SceneManager, corvane::Object)
    static int32_t get_sceneCount();
    static Scene GetActiveScene();
    // Handle 0 when no scene has the name.
    static Scene GetSceneByName(corvane::String* name);
    // Completes in the next frame.
    static void LoadScene(corvane::String* sceneName) { LoadScene(sceneName, LoadSceneMode::Single); }
    static void LoadScene(corvane::String* sceneName, LoadSceneMode mode);
    // The load's operation, or null when the scene cannot be loaded.
    static AsyncOperation* LoadSceneAsync(corvane::String* sceneName, LoadSceneMode mode);
    // Whether a scene of that name was found and unloaded.
    static bool UnloadScene(corvane::String* sceneName);

    static void INTERNAL_CALL_GetActiveScene(Scene* scene);
    static void INTERNAL_CALL_GetSceneByName(corvane::String* name, Scene* scene);
    static AsyncOperation* LoadSceneAsyncNameIndexInternal(corvane::String* sceneName, int32_t sceneBuildIndex,
                                                           bool isAdditive, bool mustCompleteNextFrame);
    static bool UnloadSceneNameIndexInternal(corvane::String* sceneName, int32_t sceneBuildIndex);
};
}
