/*
 * Loads and unloads popup scenes through PopupSceneLoader. OpenScene is static and takes the scene
 * name, so it needs no popup object, while CloseScene relies on the name stored in the popup.
 */
#include "Game/Screens/SceneDialog.h"

#include "Game/GameAssembly.h"
#include "Game/Screens/PopupSceneLoader.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"

void SceneDialog::OpenScene(corvane::String* sceneName)
{
    KestrumEngine::Debug::Log(
        corvane::String::Concat(corvane::String::New(kOpeningLine), sceneName, corvane::String::New("'")));
    PopupSceneLoader::get_Instance()->LoadSceneAdditive(sceneName);
}

void SceneDialog::CloseScene()
{
    // Without a name there is no scene to unload, so the call logs an error and the popup stays
    // open.
    if (corvane::String::IsNullOrEmpty(sceneName))
    {
        KestrumEngine::Debug::LogError(corvane::String::New("A popup without its scene's name cannot close"));
        return;
    }
    PopupSceneLoader::get_Instance()->UnloadSceneAtEndOfFrame(sceneName);
}

CORVANE_DEFINE_CLASS(SceneDialog, GameAssembly, "", "SceneDialog", corvane::kClassPublic,
                     CORVANE_FIELD(sceneName, corvane::kFieldPublic), CORVANE_METHOD(OpenScene),
                     CORVANE_METHOD(CloseScene))
