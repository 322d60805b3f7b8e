#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class ScreenArgs;
namespace KestrumEngine
{
class Animator;
}

// The base of every game screen: a behaviour that lives alone in a scene of its own, opened by
// scene name through the screen loader. A loaded screen registers with the loader when it starts,
// shows itself, hands its close result to the opener's callback and then unloads its scene at the
// end of the frame, or, when it keeps its scene loaded, only hides.
//
// A screen with an animator triggers its open animation on every show and its close animation on
// an animated close; the close then finishes when the animation's end event calls
// OnCloseAnimationDone. Without an animator an animated close finishes at once.
class SceneScreen : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SceneScreen, KestrumEngine::CorvaneBehaviour)

public:
    // Hooks of the screen classes, in this order.
    // The back request reached this screen as the topmost one: by default it tries to close.
    virtual void OnBack();
    virtual bool CanClose() { return true; }
    // The last step of the start.
    virtual void OnStart() {}
    // True leaves the screen's canvases with their own cameras.
    virtual bool KeepsOwnCamera() { return false; }
    // The last step of every show.
    virtual void OnShown() {}
    // The first step of a close, with its result.
    virtual void OnClose(bool result) { (void)result; }
    // The last step of a close.
    virtual void OnClosed() {}
    virtual corvane::String* get_SceneName() = 0;
    // The opener's arguments, or null; a screen ignores arguments of another class.
    virtual void SetArgs(ScreenArgs* args) { (void)args; }

    void CloseNow(bool result);
    void CloseAnimated(bool result);
    // Closes with false when CanClose allows it; answers CanClose.
    bool TryClose();
    void Dismiss() { CloseAnimated(false); }
    void Confirm() { CloseAnimated(true); }
    // The end of the close animation.
    void OnCloseAnimationDone() { FinishClose(); }
    bool get_IsVisible();
    bool get_WasOpen() { return wasOpen; }
    void set_WasOpen(bool value) { wasOpen = value; }

    void Start();
    // A screen class that handles this message itself calls the base's at its end.
    virtual void OnDestroy() { Unregister(); }

    // The steps the loader and the close paths share.
    void Register();
    void SetupCanvasCamera();
    void Show();
    void SetOpen(bool open);
    void NotifyOpener(bool result);
    void PlayOpenAnimation();
    // True when the close animation runs and will finish the close itself.
    bool PlayCloseAnimation();
    void FinishClose();
    void Unregister();

    static constexpr char kNoRootCanvasMessage[] = "A screen has no root canvas under it";
    static constexpr char kNoUiCameraMessage[] =
        "No UI camera for a screen canvas that renders with a camera; it keeps its own";
    // The triggers of the screens' animator controllers.
    static constexpr char kOpenTrigger[] = "Open";
    static constexpr char kCloseTrigger[] = "Close";

    KestrumEngine::Animator* animator = nullptr;
    bool unloadUnusedAssets = true;
    bool keepSceneLoaded = false;
    bool wasOpen = false;
};
