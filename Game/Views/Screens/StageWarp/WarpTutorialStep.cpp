/*
 * Leads the player through the first warp as one coroutine, Run, which moves from locking and
 * pointing, through waiting for the press, to following the warp with dialog lines. The two event
 * handlers only set flags, and Run polls those flags between frames. Complete is the way out at
 * any point: it drops the handlers and the focus before the base class finishes the step, and
 * OnDestroy goes through it too.
 */
#include "Game/Views/Screens/StageWarp/WarpTutorialStep.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/PrefabUtil.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/StageWarp/StageWarp.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Views/SceneFlow/AnimatedElement.h"
#include "Game/Views/Screens/MessageScreen.h"
#include "Game/Views/Screens/StageWarp/StageWarpView.h"
#include "Game/Views/Screens/StageWarp/WarpButton.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Time.h"
#include "UISystem/Text/Text.h"

namespace
{
void SetWarpButtonLabel(WarpButton& button, corvane::String* text)
{
    if (KestrumEngine::Object::op_Implicit(button.label))
        button.label->set_text(text);
}

void SetActiveIfAlive(KestrumEngine::GameObject* target, bool active)
{
    if (KestrumEngine::Object::op_Implicit(target))
        target->SetActive(active);
}

// Null when the button has no living hint; SetActiveIfAlive accepts that, so the callers that only
// toggle the hint need no test.
KestrumEngine::GameObject* HintObjectOf(WarpButton& button)
{
    return KestrumEngine::Object::op_Implicit(button.hint) ? button.hint->get_gameObject() : nullptr;
}

void HighlightWarpButton(WarpButton& button, bool value)
{
    if (KestrumEngine::Object::op_Implicit(button.element))
        button.element->SetHighlight(value);
}
}

corvane::IteratorBlock* WarpTutorialStep::DialogLine(const char* speakerKey, const char* lineKey)
{
    return MessageScreen::ShowAndWait(corvane::String::New(speakerKey), corvane::String::New(lineKey));
}

// True only for a message screen that is still loaded, is not meant to stay loaded and is no
// longer open. A screen kept loaded on purpose does not count, or the wait on it would never end.
bool WarpTutorialStep::DialogLeaving()
{
    auto* dialog = dynamic_cast<MessageScreen*>(ScreenLoader::GetScreen(MessageScreen::get_StaticSceneName()));
    return KestrumEngine::Object::op_Implicit(dialog) && !dialog->keepSceneLoaded && !ScreenLoader::IsOpen(dialog);
}

void WarpTutorialStep::OnDestroy()
{
    Complete();
}

// The focus is released only if the button's hint still owns it, so a focus taken by something
// else since is left alone. The test for a null owner matters because HintObjectOf can be null as
// well, and two nulls would count as a match.
void WarpTutorialStep::Complete()
{
    Disconnect();
    // The focus the body gave the button goes with the step.
    if (KestrumEngine::Object::op_Implicit(button) && InputFocus::Owner != nullptr &&
        InputFocus::Owner == HintObjectOf(*button))
        InputFocus::Release();
    StepBehaviour::Complete();
}

void WarpTutorialStep::Disconnect()
{
    // OnDestroy may lead here before Run has connected anything, with both handlers still null, or
    // after Run has disconnected them.
    EventSubscription::Disconnect(StageWarp::Started, startedHandler);
    EventSubscription::Disconnect(StageWarp::Finished, finishedHandler);
}

void WarpTutorialStep::OnWarpStarted(StageWarp*)
{
    // Only noted here; Run acts on it when it next polls, so no dialog starts inside the event.
    warpStarted = true;
}

void WarpTutorialStep::OnWarpFinished(StageWarp*)
{
    warpFinished = true;
}

// The step's body. Up to MarkDone it holds the gameplay lock and owns the button's look; after
// that gameplay is free and the body only follows the warp and talks.
corvane::Enumerator WarpTutorialStep::Run()
{
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    GameplayLocks& locks = corvane::Required(progress.get_GameplayLocks());
    WarpButton& warpButton = corvane::Required(button);
    // Kept in a local so that the release further down uses the very key that was acquired.
    corvane::String* lockKey = get_LockKey();
    locks.Acquire(lockKey);
    HighlightWarpButton(warpButton, true);
    SetActiveIfAlive(warpButton.root, true);
    SetWarpButtonLabel(warpButton, Localization::Get(corvane::String::New(kButtonKey)));
    // Whatever held the focus before gives it up first, so that the hint object can take it.
    InputFocus::Release();
    InputFocus::TryAcquire(HintObjectOf(warpButton));
    co_yield KestrumEngine::WaitForSeconds::New(kFocusDelaySeconds);

    SetActiveIfAlive(HintObjectOf(warpButton), true);
    // Counted after the wait, so the label shows what can be skipped now and not a second ago.
    int32_t count = StageWarp::GetSkippableStages(corvane::Required(progress.get_StageProgress()).currentStage + 1);
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = corvane::Box(corvane::ClassOf<int32_t>(), &count);
    SetWarpButtonLabel(warpButton, Localization::GetWithArgs(corvane::String::New(kButtonCountKey), arguments));
    // Stays null when warps are already armed or the button has no hint; the cleanup after the
    // loop tests for that.
    KestrumEngine::GameObject* pointer = nullptr;
    if (!StageWarp::IsEnabled() && KestrumEngine::Object::op_Implicit(warpButton.hint))
        pointer = PrefabUtil::SpawnRotated(corvane::Required(GameConfig::get_Instance()).tapHintPrefab,
                                           warpButton.hint->get_transform(), 0.0f, kPointerY, 0.0f, kPointerAngle);
    // The press starts the warp at once, and a short warp ends within the second the step waits
    // after it or while the first line is read: the step listens from before the press on, so it
    // never waits for a start or an end that has already passed.
    warpStarted = false;
    warpFinished = false;
    startedHandler = EventSubscription::HandlerOf(corvane::ClassOf<StageWarpEvent>(), this, "OnWarpStarted", 1);
    finishedHandler = EventSubscription::HandlerOf(corvane::ClassOf<StageWarpEvent>(), this, "OnWarpFinished", 1);
    EventSubscription::Connect(StageWarp::Started, startedHandler);
    EventSubscription::Connect(StageWarp::Finished, finishedHandler);
    // Over only once the player armed warps and a second has passed.
    float timer = kPressedSeconds;
    // Both conditions must be met, and the timer runs from the start of the loop, not from the
    // press. A press after 0.3 seconds waits until the full second is over; a press after 5
    // seconds ends the loop at the next check, as the timer has long been negative.
    while (!StageWarp::IsEnabled() || timer >= 0.0f)
    {
        timer -= KestrumEngine::Time::get_deltaTime();
        co_yield nullptr;
    }

    if (KestrumEngine::Object::op_Implicit(pointer))
        KestrumEngine::Object::Destroy(pointer);
    SetActiveIfAlive(HintObjectOf(warpButton), false);
    SetActiveIfAlive(warpButton.root, false);
    ActiveContent::get_Instance()->ExtraOperation();
    // Unlocked before the dialogs and the wait for the warp, so the rest of the step runs with its
    // gameplay lock gone.
    locks.Release(lockKey);
    InputFocus::Release();
    // Marked here and not at the end: if the step is destroyed during the warp or a dialog,
    // WarpButton finds it done and makes its normal offer next time.
    MarkDone(kKind);
    co_yield KestrumEngine::WaitForSeconds::New(kDialogDelaySeconds);
    // The line's iterator is advanced by hand and whatever it yields is passed on, so the body
    // stays on this line until it is dismissed.
    for (corvane::IteratorBlock* line = DialogLine(kNoSpeaker, kArmedKey); line->MoveNext();)
        co_yield line->get_Current();
    while (DialogLeaving())
        co_yield nullptr;

    // A view that is already counting proves that a warp has started, even if the event was not
    // seen.
    StageWarpView* view = StageWarpView::get_Instance();
    if (KestrumEngine::Object::op_Implicit(view) && view->get_IsRunning())
        warpStarted = true;
    // A finish also ends this wait, since a warp that is over will send no further start.
    while (!warpStarted && !warpFinished)
        co_yield nullptr;
    EventSubscription::Disconnect(StageWarp::Started, startedHandler);
    // There is no time limit: the step stays here until Finished arrives or the step is destroyed.
    while (!warpFinished)
        co_yield nullptr;
    EventSubscription::Disconnect(StageWarp::Finished, finishedHandler);

    HighlightWarpButton(warpButton, false);
    for (corvane::IteratorBlock* line = DialogLine(kNoSpeaker, kRunningKey); line->MoveNext();)
        co_yield line->get_Current();
    while (DialogLeaving())
        co_yield nullptr;
    // The last line is the one with a speaker, and it needs no wait for its screen to leave, as no
    // other line follows.
    for (corvane::IteratorBlock* line = DialogLine(kSpeakerKey, kDoneKey); line->MoveNext();)
        co_yield line->get_Current();
}

CORVANE_DEFINE_CLASS(WarpTutorialStep, GameAssembly, "", "WarpTutorialStep", corvane::kClassPublic,
                     CORVANE_FIELD(button, corvane::kFieldPublic), CORVANE_FIELD(warpStarted, corvane::kFieldPrivate),
                     CORVANE_FIELD(warpFinished, corvane::kFieldPrivate),
                     CORVANE_FIELD(startedHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(finishedHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnDestroy),
                     CORVANE_METHOD(OnWarpStarted), CORVANE_METHOD(OnWarpFinished))
