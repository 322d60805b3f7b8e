/*
 * Loads, unloads and finds scenes by name through engine functions named by signature text. The
 * public methods translate their arguments and then call the internal ones, which hold the actual
 * bindings. Blocking-style and asynchronous loads share one internal function and differ in a
 * single flag.
 */
#include "ScriptAPI/SceneManagement/SceneManager.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/Coroutines/AsyncOperation.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine::SceneManagement
{
namespace
{
// Scenes are loaded by name; the build index is not used.
constexpr int32_t kByNameOnly = -1;
}

int32_t SceneManager::get_sceneCount()
{
    return KS_INTERNAL_CALL("KestrumEngine.SceneManagement.SceneManager::get_sceneCount()", int32_t())();
}

Scene SceneManager::GetActiveScene()
{
    // Starts with handle 0, which names no scene; the engine then writes the handle through the
    // pointer.
    Scene scene{};
    INTERNAL_CALL_GetActiveScene(&scene);
    return scene;
}

Scene SceneManager::GetSceneByName(corvane::String* name)
{
    Scene scene{};
    // The name goes in and the handle comes back through the second argument, so a failed search
    // shows as handle 0 and not as an exception raised here.
    INTERNAL_CALL_GetSceneByName(name, &scene);
    return scene;
}

// The final true asks for completion in the next frame, so the scene is not yet in place when this
// returns. The operation is dropped, and with it the null that would tell of a scene that cannot
// be loaded. LoadScene("Menu", Additive) becomes ("Menu", -1, true, true).
void SceneManager::LoadScene(corvane::String* sceneName, LoadSceneMode mode)
{
    LoadSceneAsyncNameIndexInternal(sceneName, kByNameOnly, mode == LoadSceneMode::Additive, true);
}

AsyncOperation* SceneManager::LoadSceneAsync(corvane::String* sceneName, LoadSceneMode mode)
{
    // The final false lets the load take as many frames as it needs. Any mode other than Additive
    // counts as Single.
    return LoadSceneAsyncNameIndexInternal(sceneName, kByNameOnly, mode == LoadSceneMode::Additive, false);
}

bool SceneManager::UnloadScene(corvane::String* sceneName)
{
    return UnloadSceneNameIndexInternal(sceneName, kByNameOnly);
}

void SceneManager::INTERNAL_CALL_GetActiveScene(Scene* scene)
{
    KS_INTERNAL_CALL("KestrumEngine.SceneManagement.SceneManager::INTERNAL_CALL_GetActiveScene(KestrumEngine."
                     "SceneManagement.Scene&)",
                     void(Scene*))
    (scene);
}

void SceneManager::INTERNAL_CALL_GetSceneByName(corvane::String* name, Scene* scene)
{
    KS_INTERNAL_CALL("KestrumEngine.SceneManagement.SceneManager::INTERNAL_CALL_GetSceneByName(System.String,"
                     "KestrumEngine.SceneManagement.Scene&)",
                     void(corvane::String*, Scene*))
    (name, scene);
}

// The engine function accepts a name and a build index together; callers here pass -1 as the index
// so that the name decides.
AsyncOperation* SceneManager::LoadSceneAsyncNameIndexInternal(corvane::String* sceneName, int32_t sceneBuildIndex,
                                                              bool isAdditive, bool mustCompleteNextFrame)
{
    return KS_INTERNAL_CALL("KestrumEngine.SceneManagement.SceneManager::LoadSceneAsyncNameIndexInternal(System."
                            "String,System.Int32,System.Boolean,System.Boolean)",
                            AsyncOperation * (corvane::String*, int32_t, bool, bool))(
        sceneName, sceneBuildIndex, isAdditive, mustCompleteNextFrame);
}

bool SceneManager::UnloadSceneNameIndexInternal(corvane::String* sceneName, int32_t sceneBuildIndex)
{
    return KS_INTERNAL_CALL(
        "KestrumEngine.SceneManagement.SceneManager::UnloadSceneNameIndexInternal(System.String,System.Int32)",
        bool(corvane::String*, int32_t))(sceneName, sceneBuildIndex);
}

CORVANE_DEFINE_ENUM(LoadSceneMode, KestrumEngine::KestrumEngineAssembly, "KestrumEngine.SceneManagement",
                    "LoadSceneMode", corvane::kClassPublic, CORVANE_ENUM_VALUE(Single), CORVANE_ENUM_VALUE(Additive))
}

using KestrumEngine::SceneManagement::LoadSceneMode;
using KestrumEngine::SceneManagement::SceneManager;

// LoadScene has two overloads, so each is registered under the same name with a cast that selects
// it.
CORVANE_DEFINE_CLASS(
    KestrumEngine::SceneManagement::SceneManager, KestrumEngine::KestrumEngineAssembly, "KestrumEngine.SceneManagement",
    "SceneManager", corvane::kClassPublic, CORVANE_METHOD(get_sceneCount), CORVANE_METHOD(GetActiveScene),
    CORVANE_METHOD(GetSceneByName),
    CORVANE_METHOD_NAMED("LoadScene", static_cast<void (*)(corvane::String*)>(&SceneManager::LoadScene)),
    CORVANE_METHOD_NAMED("LoadScene", static_cast<void (*)(corvane::String*, LoadSceneMode)>(&SceneManager::LoadScene)),
    CORVANE_METHOD(LoadSceneAsync), CORVANE_METHOD(UnloadScene))
