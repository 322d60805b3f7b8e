/*
 * Keeps one class-wide blocked flag that turns on when the session clock reports a resume and off
 * when it reports the application going away, and starts the player's current stage on request.
 * The pause side is a static handler shared by the whole class, while the resume side is connected
 * per instance in OnEnable. Starting a stage ends in the stage popup either directly or through a
 * close callback, which the event screen receives or which is answered at once when there is no
 * screen to open.
 */
#include "Game/Views/Screens/ZoneDetails/StageGate.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/OfflineEarnings.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Session/FriendSessions.h"
#include "Game/Model/Screens/PopupService.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Model/Screens/StageEvents/StageEventList.h"
#include "Game/Views/SceneFlow/PanelVisibility.h"
#include "Game/Views/Screens/StageEvents/StageEventScreen.h"
#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"

// Runs as the class initializer registered at the end of the file. The null check keeps a second
// run from creating and connecting another pause handler.
void StageGate::InitializeClass()
{
    IsBlocked = false;
    if (pausingHandler == nullptr)
    {
        // The handler has no target object because OnAppPausing is static. It is looked up by
        // name, so a rename has to change this string too.
        pausingHandler = System::MulticastDelegate::New(corvane::ClassOf<GoingAwayHandler>(), nullptr,
                                                        *corvane::ClassOf<StageGate>().FindMethod("OnAppPausing", 1));
        EventSubscription::Connect(SessionClock::GoingAway, pausingHandler);
    }
}

bool StageGate::get_IsBlocked()
{
    // A static call can come before any instance exists, so the initializer must have run first;
    // it resets the flag and connects the handler that clears it.
    corvane::EnsureClassInitialized(corvane::ClassOf<StageGate>());
    return IsBlocked;
}

void StageGate::OnAppPausing(bool)
{
    IsBlocked = false;
}

void StageGate::OnEnable()
{
    // The initializer creates pausingHandler, which the Remove and Connect below rely on.
    corvane::EnsureClassInitialized(corvane::ClassOf<StageGate>());
    // The class's pause handler, once, also after the clock's events were cleared.
    SessionClock::GoingAway =
        static_cast<GoingAwayHandler*>(System::MulticastDelegate::Remove(SessionClock::GoingAway, pausingHandler));
    EventSubscription::Connect(SessionClock::GoingAway, pausingHandler);
    // The resume handler is bound to this instance and is created only while the field is null, so
    // enabling again with it set adds no second connection.
    if (activatedHandler == nullptr)
    {
        activatedHandler = EventSubscription::HandlerOf(corvane::ClassOf<GameClockResumed>(), this, "OnActivated", 1);
        EventSubscription::Connect(SessionClock::Resumed, activatedHandler);
    }
}

void StageGate::OnDisable()
{
    EventSubscription::Disconnect(SessionClock::Resumed, activatedHandler);
}

void StageGate::OnActivated(bool fromBackground)
{
    // The flag is set on the first start as well; only the overlay and popup below need a return
    // from the background with offline earnings available.
    IsBlocked = true;
    if (!fromBackground || !Game::get_Progress()->get_OfflineState()->get_Available())
        return;
    if (KestrumEngine::Object::op_Implicit(overlayPanel))
        overlayPanel->SetShown(true);
    StartCoroutine(ShowPopupAfterReturn());
}

// Waits one frame and then kPopupDelaySeconds with input locked, and unlocks just before asking
// for the popup.
corvane::Enumerator StageGate::ShowPopupAfterReturn()
{
    InputFocus::set_Locked(true);
    co_yield nullptr;
    co_yield KestrumEngine::WaitForSeconds::New(kPopupDelaySeconds);
    InputFocus::set_Locked(false);
    PopupService::get_Instance()->ShowFirst(nullptr);
}

void StageGate::Request()
{
    if (Requested != nullptr)
        Requested->Invoke();
    Game::get_Friends()->SyncSessions(false);
}

ScreenClosedCallback* StageGate::get_StagePopupHandler()
{
    // Created on the first call and reused afterwards, so callers share one delegate.
    if (stagePopupHandler == nullptr)
        stagePopupHandler = static_cast<ScreenClosedCallback*>(
            System::MulticastDelegate::New(corvane::ClassOf<ScreenClosedCallback>(), nullptr,
                                           *corvane::ClassOf<StageGate>().FindMethod("ShowStagePopup", 1)));
    return stagePopupHandler;
}

void StageGate::StartCurrentStage()
{
    StageProgressModel* stages = Game::get_Progress()->get_StageProgress();
    if (stages->get_IsAtStageCap())
        return;
    // The restart comes before the branch, so both the event screen and the popup follow a
    // restarted stage.
    stages->RestartCurrentStage();
    // The popup handler goes along as the callback: if no event screen opens, OpenStageEventScreen
    // invokes it with false and the popup still appears.
    if (stages->get_CanReplayZone())
        OpenStageEventScreen(stages->currentStage, get_StagePopupHandler());
    else
        ShowStagePopup(false);
}

void StageGate::OpenStageEventScreen(int32_t stage, ScreenClosedCallback* done)
{
    StageEventEntry* entry = StageEventList::Find(stage);
    // With a highest stage of 30, an entry for stage 30 that has a scene opens the screen, while
    // stage 29 falls through and done hears false.
    if (entry != nullptr && stage >= Game::get_Progress()->get_StageProgress()->get_HighestStage() &&
        entry->get_HasScene())
    {
        StageEventScreen::Open(StageEventArgs::New(entry->sceneName, entry, done));
        return;
    }
    if (done != nullptr)
        done->Invoke(false);
}

// The unused parameter gives the method the signature of ScreenClosedCallback, so the popup is
// shown whatever the result.
void StageGate::ShowStagePopup(bool)
{
    PopupService::get_Instance()->ShowSecond(nullptr);
}

CORVANE_DEFINE_CLASS(StageGate, GameAssembly, "", "StageGate", corvane::kClassPublic,
                     CORVANE_FIELD(overlayPanel, corvane::kFieldPublic),
                     CORVANE_FIELD(activatedHandler, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(IsBlocked, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Requested, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(stagePopupHandler, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(pausingHandler, corvane::kFieldPrivate),
                     corvane::WithInitializer(&StageGate::InitializeClass), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnActivated), CORVANE_METHOD(OnAppPausing),
                     CORVANE_METHOD(Block), CORVANE_METHOD(StopCoroutines), CORVANE_METHOD(Request),
                     CORVANE_METHOD(StartCurrentStage), CORVANE_METHOD(OpenStageEventScreen),
                     CORVANE_METHOD(ShowStagePopup), CORVANE_METHOD(get_IsBlocked), CORVANE_METHOD(set_IsBlocked))
