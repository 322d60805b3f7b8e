/*
 * A screen registers itself with the screen loader when it starts, puts its canvas on the shared
 * UI camera and keeps its place in the loader's list of open screens. The loader reaches screens
 * through a table of functions filled in here. Closing runs in a fixed order: the subclass hook,
 * the opener's callback, then FinishClose, which hides the object or has its scene unloaded.
 */
#include "Game/Views/Screens/SceneScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/Coroutines.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Model/Screens/ScreenCalls.h"
#include "Game/Model/Screens/ScreenEntry.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Services/AssetCleanup.h"
#include "Game/Views/Screens/BackKey.h"
#include "Game/Views/Screens/UiCameraHolder.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/SceneManagement/SceneManager.h"
#include "ScriptAPI/UI/Canvas.h"

using KestrumEngine::Object;

namespace
{
// The screen loader keeps the screens as behaviours and asks them through these from the
// program's start (the layers are linked whole).
SceneScreen* AsScreen(KestrumEngine::CorvaneBehaviour* screen)
{
    // The cast is unchecked, so the loader must hand in only behaviours that are SceneScreens.
    return static_cast<SceneScreen*>(screen);
}

// Setting the table is a side effect of initialising this constant; the comma expression then
// gives it the value true.
[[maybe_unused]] const bool s_ScreenCallsInstalled =
    (ScreenCalls::calls = {[](KestrumEngine::CorvaneBehaviour* screen, bool wasOpen, ScreenArgs* args) {
                               // The flag and the arguments are set before Show, so OnShown
                               // already sees both.
                               AsScreen(screen)->set_WasOpen(wasOpen);
                               AsScreen(screen)->SetArgs(args);
                               AsScreen(screen)->Show();
                           },
                           [](KestrumEngine::CorvaneBehaviour* screen) { AsScreen(screen)->OnBack(); },
                           [](KestrumEngine::CorvaneBehaviour* screen) { return AsScreen(screen)->TryClose(); }},
     true);

// The end of a screen scene at the end of the frame it closed in: the registry forgets the name,
// then the scene is unloaded, which destroys the screen.
class ScreenSceneUnload : public corvane::Object
{
    CORVANE_CLASS(ScreenSceneUnload, corvane::Object)

    static System::Action* ActionFor(corvane::String* sceneName)
    {
        // The action keeps only the scene name and not the screen, so it does not depend on the
        // screen still being there when it runs.
        auto* unload = static_cast<ScreenSceneUnload*>(corvane::NewObject(corvane::ClassOf<ScreenSceneUnload>()));
        unload->sceneName = sceneName;
        return static_cast<System::Action*>(System::MulticastDelegate::New(
            corvane::ClassOf<System::Action>(), unload, *corvane::ClassOf<ScreenSceneUnload>().FindMethod("Run", 0)));
    }

    void Run()
    {
        ScreenLoader::get_Entries()->Remove(sceneName);
        KestrumEngine::SceneManagement::SceneManager::UnloadScene(sceneName);
    }

    corvane::String* sceneName = nullptr;
};

void LogScreenError(const char* message)
{
    KestrumEngine::Debug::LogError(corvane::String::New(message));
}
}

void SceneScreen::OnBack()
{
    TryClose();
}

void SceneScreen::CloseNow(bool result)
{
    OnClose(result);
    // FinishClose tells the opener false on its own account, so the real result has to be told
    // before it.
    NotifyOpener(result);
    FinishClose();
}

void SceneScreen::CloseAnimated(bool result)
{
    OnClose(result);
    NotifyOpener(result);
    // When the animation plays, FinishClose is not called here, and the screen stays in the open
    // list until it is. Without an animator the close completes at once.
    if (!PlayCloseAnimation())
        FinishClose();
}

bool SceneScreen::TryClose()
{
    // A refusal from CanClose changes nothing; otherwise the screen closes with the result false,
    // and the caller learns which it was.
    const bool allowed = CanClose();
    if (allowed)
        CloseNow(false);
    return allowed;
}

bool SceneScreen::get_IsVisible()
{
    return get_gameObject()->get_activeSelf();
}

void SceneScreen::Start()
{
    // From the first screen on, the back key asks the topmost screen.
    BackKey::EnsureListening();
    // Registering comes first, so the arguments and the canvas camera are in place when OnStart
    // runs.
    Register();
    SetupCanvasCamera();
    OnStart();
}

void SceneScreen::Register()
{
    ScreenEntry* entry = ScreenLoader::GetEntry(get_SceneName(), true);
    // Only a screen that the loader is bringing up shows itself here; one already lying in a scene
    // is just registered.
    if (entry->loading)
    {
        wasOpen = false;
        Show();
        // Cleared only after Show, so a close made from within OnShown finds the flag set and
        // hides the object, leaving the scene loaded.
        entry->loading = false;
    }
    entry->screen = this;
    // The pending arguments become the current ones, which NotifyOpener uses to reach the opener
    // at the close.
    entry->currentArgs = entry->pendingArgs;
    SetArgs(entry->currentArgs);
}

void SceneScreen::SetupCanvasCamera()
{
    using KestrumEngine::Camera;
    using KestrumEngine::Canvas;
    if (KeepsOwnCamera())
        return;
    Canvas* canvas = nullptr;
    if (corvane::Array<Canvas*>* canvases = GetComponentsInChildren<Canvas>())
    {
        for (Canvas* candidate : *canvases)
        {
            // Nested canvases are passed over, and the first root canvas found is the one that
            // gets the camera.
            if (Object::op_Implicit(candidate) && candidate->get_isRootCanvas())
            {
                canvas = candidate;
                break;
            }
        }
    }
    if (canvas == nullptr)
    {
        LogScreenError(kNoRootCanvasMessage);
        return;
    }
    // Read before the canvas is given the UI camera, as the old one is still needed below to
    // switch it off.
    Camera* previous = canvas->get_worldCamera();
    UiCameraHolder* holder = UiCameraHolder::get_Instance();
    Camera* uiCamera = Object::op_Implicit(holder) ? holder->GetComponent<Camera>() : nullptr;
    if (!Object::op_Implicit(uiCamera))
    {
        // Only a canvas in camera mode is reported; in the other modes a missing UI camera passes
        // silently, and the canvas is left as it is.
        if (canvas->get_renderMode() == KestrumEngine::RenderMode::ScreenSpaceCamera)
            LogScreenError(kNoUiCameraMessage);
        return;
    }
    canvas->set_worldCamera(uiCamera);
    // All screens render with the one UI camera: the screen scene's own camera is switched off.
    if (Object::op_Implicit(previous) && Object::op_Inequality(previous, uiCamera))
        previous->get_gameObject()->SetActive(false);
}

void SceneScreen::Show()
{
    if (!get_gameObject()->get_activeSelf())
        get_gameObject()->SetActive(true);
    SetOpen(true);
    PlayOpenAnimation();
    OnShown();
}

void SceneScreen::PlayOpenAnimation()
{
    if (Object::op_Implicit(animator))
        animator->SetTrigger(corvane::String::New(kOpenTrigger));
}

bool SceneScreen::PlayCloseAnimation()
{
    // The return value tells CloseAnimated whether to leave the finish for later.
    if (!Object::op_Implicit(animator))
        return false;
    animator->SetTrigger(corvane::String::New(kCloseTrigger));
    return true;
}

void SceneScreen::SetOpen(bool open)
{
    ScreenLoader::OpenScreens* screens = ScreenLoader::get_OpenScreens();
    // The search keeps a screen in the list at most once. Opening one that is already listed
    // leaves its position unchanged, and closing one that is not listed does nothing.
    auto* node = screens->Find(this);
    if (open && node == nullptr)
        screens->AddLast(this);
    else if (!open && node != nullptr)
        screens->Remove(node);
}

void SceneScreen::NotifyOpener(bool result)
{
    ScreenEntry* entry = ScreenLoader::GetEntry(get_SceneName(), true);
    // A screen opened without arguments has no opener to tell.
    if (entry->currentArgs != nullptr)
        entry->currentArgs->TellClosed(result);
}

void SceneScreen::FinishClose()
{
    NotifyOpener(false);
    SetOpen(false);
    corvane::String* sceneName = get_SceneName();
    ScreenEntry* entry = ScreenLoader::GetEntry(sceneName, false);
    // A screen that is still loading or is to stay loaded is only hidden and keeps its entry for
    // the next opening. Anything else, including a screen without an entry, has its scene
    // unloaded.
    if (entry != nullptr && (entry->loading || keepSceneLoaded))
        get_gameObject()->SetActive(false);
    else
        Coroutines::InvokeAfter(0.0f, ScreenSceneUnload::ActionFor(sceneName));
    // Runs before the delayed unload, so the screen's object still exists for the hook.
    OnClosed();
}

void SceneScreen::Unregister()
{
    // FinishClose has normally done this already; here it covers a screen that goes away without
    // being closed, so the list does not keep it.
    SetOpen(false);
    if (unloadUnusedAssets)
        AssetCleanup::UnloadUnusedAssetsNextFrame();
}

// Run must stay registered under this name, because ActionFor looks it up by text and uses the
// result unchecked.
CORVANE_DEFINE_CLASS(ScreenSceneUnload, GameAssembly, "", "ScreenSceneUnload", corvane::kClassSealed,
                     CORVANE_FIELD(sceneName, corvane::kFieldPrivate), CORVANE_METHOD(Run))
CORVANE_DEFINE_CLASS(SceneScreen, GameAssembly, "", "SceneScreen", corvane::kClassPublic | corvane::kClassAbstract,
                     CORVANE_FIELD(animator, corvane::kFieldPublic),
                     CORVANE_FIELD(unloadUnusedAssets, corvane::kFieldPublic),
                     CORVANE_FIELD(keepSceneLoaded, corvane::kFieldPublic),
                     CORVANE_FIELD(wasOpen, corvane::kFieldPrivate), CORVANE_METHOD(OnBack), CORVANE_METHOD(CanClose),
                     CORVANE_METHOD(OnStart), CORVANE_METHOD(KeepsOwnCamera), CORVANE_METHOD(OnShown),
                     CORVANE_METHOD(OnClose), CORVANE_METHOD(OnClosed), CORVANE_METHOD(get_SceneName),
                     CORVANE_METHOD(SetArgs), CORVANE_METHOD(CloseNow), CORVANE_METHOD(CloseAnimated),
                     CORVANE_METHOD(TryClose), CORVANE_METHOD(Dismiss), CORVANE_METHOD(Confirm),
                     CORVANE_METHOD(OnCloseAnimationDone), CORVANE_METHOD(get_IsVisible), CORVANE_METHOD(get_WasOpen),
                     CORVANE_METHOD(set_WasOpen), CORVANE_METHOD(Start), CORVANE_METHOD(OnDestroy),
                     CORVANE_METHOD(PlayOpenAnimation), CORVANE_METHOD(PlayCloseAnimation))
