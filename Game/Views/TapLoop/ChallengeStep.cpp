/*
 * Announces the current challenge by opening its screen and holding the gameplay locks until that
 * screen is gone. OnEnable connects to Challenge::Started; Run is a coroutine that reads the
 * current challenge, opens the screen through its controller and waits. The subscribed flag makes
 * Unsubscribe harmless to repeat, as Run, Complete and OnDestroy can each reach it.
 */
#include "Game/Views/TapLoop/ChallengeStep.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/TapLoop/Challenge.h"
#include "Game/Model/TapLoop/ChallengeModel.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Views/Screens/ChallengeScreen.h"

void ChallengeStep::OnEnable()
{
    if (IsDone(kKind) || subscribed)
        return;
    handler = System::MulticastDelegate::New(corvane::ClassOf<ChallengeEvent>(), this,
                                             *corvane::ClassOf<ChallengeStep>().FindMethod("OnChallengeStarted", 1));
    EventSubscription::Connect(Challenge::Started, handler);
    subscribed = true;
}

void ChallengeStep::OnDestroy()
{
    Complete();
}

void ChallengeStep::Complete()
{
    Unsubscribe();
    StepBehaviour::Complete();
}

void ChallengeStep::Unsubscribe()
{
    if (!subscribed)
        return;
    EventSubscription::Disconnect(Challenge::Started, handler);
    subscribed = false;
}

bool ChallengeStep::IsScreenLoaded()
{
    return KestrumEngine::Object::op_Implicit(KestrumEngine::Object::FindObjectOfType<ChallengeScreen>());
}

corvane::Enumerator ChallengeStep::Run()
{
    PlayerProgress* progress = Game::get_Progress();
    Challenge* challenge = progress->get_Challenge()->get_Current();
    if (challenge == nullptr)
    {
        // Nothing to announce: the step waits for the next challenge.
        deferred = true;
        co_return;
    }
    // Taken only once there is a challenge, so the early exit above has nothing to release;
    // get_LockKey must give the same key at the Release below.
    progress->get_GameplayLocks()->Acquire(get_LockKey());
    // Cleared for this run: a value left from an earlier one would end the first wait at once.
    screenClosed = false;
    ChallengeScreenController* controller = ChallengeScreenController::New(challenge->GetContent());
    controller->onClosed = static_cast<ScreenClosedCallback*>(
        System::MulticastDelegate::New(corvane::ClassOf<ScreenClosedCallback>(), this,
                                       *corvane::ClassOf<ChallengeStep>().FindMethod("OnScreenClosed", 1)));
    ChallengeScreenController::Open(controller);
    // The screen may not be there straight after Open. Without screenClosed, one that opened and
    // closed between two looks would leave this loop waiting.
    while (!IsScreenLoaded() && !screenClosed)
        co_yield nullptr;
    while (IsScreenLoaded())
        co_yield nullptr;
    progress->get_GameplayLocks()->Release(get_LockKey());
    Unsubscribe();
}

CORVANE_DEFINE_CLASS(ChallengeStep, GameAssembly, "", "ChallengeStep", corvane::kClassPublic,
                     CORVANE_FIELD(subscribed, corvane::kFieldPrivate),
                     CORVANE_FIELD(screenClosed, corvane::kFieldPrivate),
                     CORVANE_FIELD(handler, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDestroy), CORVANE_METHOD(OnChallengeStarted), CORVANE_METHOD(OnScreenClosed))
