#include "Bindings/AsyncOperationNatives.h"
#include "Bindings/NativeFamilies.h"
#include "Runtime/CoreServices/Threads/AsyncOperation.h"
#include "Runtime/ObjectModel/Scenes/RuntimeSceneManager.h"
#include "Runtime/ObjectModel/Scenes/Scene.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"

// The script API's SceneManager and Scene. A Scene is a structure holding one scene handle; 0
// names no scene.
namespace
{
Scene* SceneOf(int32_t handle)
{
    RuntimeSceneManager* scenes = GetSceneManager();
    return scenes != nullptr && handle != 0 ? scenes->FindSceneByHandle(handle) : nullptr;
}

int32_t HandleOf(const Scene* scene)
{
    return scene != nullptr ? scene->GetHandle() : 0;
}

int32_t SceneManager_get_sceneCount()
{
    RuntimeSceneManager* scenes = GetSceneManager();
    return scenes != nullptr ? static_cast<int32_t>(scenes->GetSceneCount()) : 0;
}

void SceneManager_INTERNAL_CALL_GetActiveScene(int32_t* scene)
{
    RuntimeSceneManager* scenes = GetSceneManager();
    *scene = HandleOf(scenes != nullptr ? scenes->GetActiveScene() : nullptr);
}

void SceneManager_INTERNAL_CALL_GetSceneByName(ScriptingStringPtr name, int32_t* scene)
{
    RuntimeSceneManager* scenes = GetSceneManager();
    *scene =
        HandleOf(scenes != nullptr ? scenes->FindSceneByPathOrName(ScriptStringArg(name).ToUTF8().c_str()) : nullptr);
}

// By name when the build index is -1, else by index; null, after the scene manager's message,
// for a scene that is neither in the build nor in a loaded bundle.
ScriptingObjectPtr SceneManager_LoadSceneAsyncNameIndexInternal(ScriptingStringPtr name, int32_t buildIndex,
                                                                bool additive, bool mustCompleteNextFrame)
{
    RuntimeSceneManager* scenes = GetSceneManager();
    if (scenes == nullptr)
        return nullptr;
    const std::string sceneName = ScriptStringArg(name).ToUTF8();
    SceneToLoad target;
    if (!scenes->ResolveSceneToLoad(sceneName.c_str(), buildIndex, target))
        return nullptr;
    Scene* scene = nullptr;
    AsyncOperation* operation = scenes->CreateSceneForLoading(
        target.path.c_str(), target.dataFile.c_str(), target.sharedAssetsFile.c_str(), SceneIdentifier{},
        target.buildIndex, additive ? kSceneLoadAdditive : kSceneLoadReplace, mustCompleteNextFrame, &scene);
    if (scene != nullptr && buildIndex == -1)
        scene->SetName(CoreString(sceneName.c_str(), sceneName.size()));
    if (operation == nullptr)
        return nullptr;
    return NewAsyncOperationScriptObject(operation);
}

bool SceneManager_UnloadSceneNameIndexInternal(ScriptingStringPtr name, int32_t buildIndex)
{
    RuntimeSceneManager* scenes = GetSceneManager();
    if (scenes == nullptr)
        return false;
    Scene* scene = buildIndex == -1 ? scenes->FindSceneByPathOrName(ScriptStringArg(name).ToUTF8().c_str())
                                    : scenes->FindSceneByBuildIndex(buildIndex);
    return scene != nullptr && scenes->UnloadScene(scene);
}

ScriptingStringPtr Scene_GetNameInternal(int32_t handle)
{
    const Scene* scene = SceneOf(handle);
    if (scene == nullptr)
        return nullptr;
    return ScriptingStringNewLength(scene->GetName().c_str(), scene->GetName().size());
}

bool Scene_GetIsLoadedInternal(int32_t handle)
{
    const Scene* scene = SceneOf(handle);
    return scene != nullptr && scene->GetLoadState() == SceneLoadState::kLoaded;
}

int32_t Scene_GetBuildIndexInternal(int32_t handle)
{
    const Scene* scene = SceneOf(handle);
    return scene != nullptr ? scene->GetBuildIndex() : -1;
}

#define NATIVE(type, name)                                                                                             \
    {                                                                                                                  \
        "KestrumEngine.SceneManagement." #type "::" #name, reinterpret_cast<const void*>(&type##_##name)               \
    }
const InternalCallEntry kSceneManagerNatives[] = {
    NATIVE(SceneManager, get_sceneCount),
    NATIVE(SceneManager, INTERNAL_CALL_GetActiveScene),
    NATIVE(SceneManager, INTERNAL_CALL_GetSceneByName),
    NATIVE(SceneManager, LoadSceneAsyncNameIndexInternal),
    NATIVE(SceneManager, UnloadSceneNameIndexInternal),
    NATIVE(Scene, GetNameInternal),
    NATIVE(Scene, GetIsLoadedInternal),
    NATIVE(Scene, GetBuildIndexInternal),
};
#undef NATIVE
}

InternalCallFamily GetSceneManagerNatives()
{
    return MakeInternalCallFamily(kSceneManagerNatives);
}
