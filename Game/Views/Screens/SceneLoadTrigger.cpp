/*
 * Start leads to Load directly or through a coroutine, and Load hands the loader a delegate on
 * OnLoadable, which does the actual loading. The trigger removes itself there, so it serves for
 * one load.
 */
#include "Game/Views/Screens/SceneLoadTrigger.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/PopupSceneLoader.h"
#include "Game/Views/Screens/SceneDialog.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Objects/GameObject.h"

void SceneLoadTrigger::Start()
{
    if (defer)
        StartCoroutine(DeferredLoad());
    else
        Load();
}

corvane::Enumerator SceneLoadTrigger::DeferredLoad()
{
    co_yield KestrumEngine::WaitForEndOfFrame::New();
    // Exactly -1 skips the second wait; a delay of 2 loads two seconds after the end of the frame.
    if (delay != -1.0f)
        co_yield KestrumEngine::WaitForSeconds::New(delay);
    Load();
}

void SceneLoadTrigger::Load()
{
    // Looked up by name and parameter count, once for all triggers, so OnLoadable must stay
    // registered below under this name with one parameter.
    static const corvane::Method* loadable = corvane::ClassOf<SceneLoadTrigger>().FindMethod("OnLoadable", 1);
    PopupSceneLoader::get_Instance();
    PopupSceneLoader::WhenLoadable(
        scene, static_cast<PopupSceneLoader::SceneAction*>(System::MulticastDelegate::New(
                   corvane::ClassOf<PopupSceneLoader::SceneAction>(), this, corvane::Required(loadable))));
}

void SceneLoadTrigger::OnLoadable(corvane::String*)
{
    // The popup path goes through SceneDialog so that a request is queued for the dialog; it
    // passes no close callback.
    if (asPopup)
        SceneDialog::OpenScene(scene);
    else if (additive)
        PopupSceneLoader::get_Instance()->LoadSceneAdditive(scene);
    else
        PopupSceneLoader::get_Instance()->LoadScene(scene);
    if (destroyGameObject)
        KestrumEngine::Object::Destroy(get_gameObject());
    else
        KestrumEngine::Object::Destroy(this);
}

CORVANE_DEFINE_CLASS(SceneLoadTrigger, GameAssembly, "", "SceneLoadTrigger", corvane::kClassPublic,
                     CORVANE_FIELD(scene, corvane::kFieldPublic), CORVANE_FIELD(additive, corvane::kFieldPublic),
                     CORVANE_FIELD(asPopup, corvane::kFieldPublic),
                     CORVANE_FIELD(destroyGameObject, corvane::kFieldPublic),
                     CORVANE_FIELD(defer, corvane::kFieldPublic), CORVANE_FIELD(delay, corvane::kFieldPublic),
                     CORVANE_METHOD(Start), CORVANE_METHOD(Load), CORVANE_METHOD(OnLoadable))
