#pragma once

#include <cstdint>

class FallbackStore;
class HintRequest;
class OfferEntry;
class SceneLoadCompleted;
class ScreenClosedCallback;
class WarpStageCounted;
enum class FallbackStoreUiMode : int32_t;
namespace corvane
{
template<class T>
class Array;
struct Method;
class Object;
class String;
}
namespace System
{
class Action;
class MulticastDelegate;
}

// The answers of the screens and views to the requests below, one per request; an empty one is
// a view that is not there.
struct ViewAnswers
{
    // The busy overlay counts a wait of a BusyKind from its push to its pop.
    void (*pushBusy)(int32_t kind) = nullptr;
    void (*popBusy)(int32_t kind) = nullptr;
    // The error popup shows a login or backend error.
    void (*showError)(corvane::String* text) = nullptr;
    // The screens opened by scene name, each with its arguments.
    void (*openReward)(double amount) = nullptr;
    void (*openMessage)(corvane::String* title, corvane::String* message, bool showExtra,
                        ScreenClosedCallback* onClosed) = nullptr;
    void (*openNotificationPrompt)(ScreenClosedCallback* onClosed) = nullptr;
    // The screen that tells the player the run's progress has been given up.
    void (*openProgressReplaced)(ScreenClosedCallback* onClosed) = nullptr;
    void (*openReveal)(OfferEntry* entry) = nullptr;
    void (*openSyncMessage)(corvane::String* message, System::Action* retry, bool retryAllowed,
                            bool secondMode) = nullptr;
    // The hint overlay: shows a request (loading its scene first), answers whether it is loaded
    // (false without it) and hides.
    void (*requestHint)(HintRequest* request) = nullptr;
    bool (*isHintLoaded)() = nullptr;
    void (*hideHint)() = nullptr;
    // The hint targets' completion event: joins the owner's method of one argument (the target) to
    // it and answers the handler, which leaving takes off again.
    System::MulticastDelegate* (*joinHintCompleted)(corvane::Object* owner, const corvane::Method& method) = nullptr;
    void (*leaveHintCompleted)(System::MulticastDelegate* handler) = nullptr;
    // The scene flow: whether the first main scene is loaded (false without it), opening the first
    // or the second main scene with a callback, and queueing an additive scene load (false without
    // it).
    bool (*isFirstSceneLoaded)() = nullptr;
    void (*openFirstScene)(SceneLoadCompleted* callback) = nullptr;
    void (*openSecondScene)(SceneLoadCompleted* callback) = nullptr;
    bool (*enqueueAdditiveScene)(corvane::String* sceneName) = nullptr;
    // The world map runs the action of a link's key.
    void (*requestMapAction)(corvane::String* key, corvane::Array<corvane::String*>* args) = nullptr;
    // The open shop's source, empty without one.
    corvane::String* (*shopOpenSource)() = nullptr;
    // The fallback store that asks the person at the device in the mode's dialog; without it the
    // fallback store grants everything at once.
    FallbackStore* (*makeFallbackStoreDialog)(FallbackStoreUiMode mode) = nullptr;
    // The stage warp's view plays the warp and calls done at its end; false when no view is live.
    bool (*playStageWarp)(int32_t from, int32_t to, WarpStageCounted* perStage, System::Action* done) = nullptr;
};

// What the game's rules ask of the screens and views above them: to open a screen, or the live
// view of a kind to act or answer. Each view's source fills its own answers before main (the game
// is linked whole, so every program with a rule has the views too); an answer then finds the live
// view, or opens its screen by scene name, itself. A request whose answer is not filled in does
// what it does without the view: nothing, or the reply named beside it.
struct ViewRequests
{
    static inline ViewAnswers answers{};

    static void PushBusy(int32_t kind);
    static void PopBusy(int32_t kind);
    static void ShowError(corvane::String* text);
    static void OpenReward(double amount);
    static void OpenMessage(corvane::String* title, corvane::String* message, bool showExtra,
                            ScreenClosedCallback* onClosed);
    static void OpenNotificationPrompt(ScreenClosedCallback* onClosed);
    // Without the screen the callback hears false at once, so what waits on its close still runs.
    static void OpenProgressReplaced(ScreenClosedCallback* onClosed);
    static void OpenReveal(OfferEntry* entry);
    static void OpenSyncMessage(corvane::String* message, System::Action* retry, bool retryAllowed, bool secondMode);
    static void RequestHint(HintRequest* request);
    static bool IsHintLoaded();
    static void HideHint();
    // The handler joined, none without the hint targets; leaving none does nothing.
    static System::MulticastDelegate* JoinHintCompleted(corvane::Object* owner, const corvane::Method& method);
    static void LeaveHintCompleted(System::MulticastDelegate* handler);
    static bool IsFirstSceneLoaded();
    static void OpenFirstScene(SceneLoadCompleted* callback);
    static void OpenSecondScene(SceneLoadCompleted* callback);
    static bool EnqueueAdditiveScene(corvane::String* sceneName);
    static void RequestMapAction(corvane::String* key, corvane::Array<corvane::String*>* args);
    static corvane::String* ShopOpenSource();
    static FallbackStore* MakeFallbackStoreDialog(FallbackStoreUiMode mode);
    static bool PlayStageWarp(int32_t from, int32_t to, WarpStageCounted* perStage, System::Action* done);
};
