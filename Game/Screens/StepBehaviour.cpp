/*
 * Runs a guided step as a coroutine: TryStart marks the step running and starts RunSteps, and
 * Complete ends it. An overriding sequence has to see that Complete is called, since nothing here
 * clears the running flag when RunSteps merely ends.
 */
#include "Game/Screens/StepBehaviour.h"

#include "Game/Creatures/Progress/Game.h"
#include "Game/Creatures/Progress/PlayerProgress.h"
#include "Game/GameAssembly.h"
#include "Game/Screens/StepCountsModel.h"
#include "Game/TapLoop/GameplayLocks.h"
#include "Platform/Corvane/String.h"

#include <string>

corvane::Enumerator StepBehaviour::RunSteps()
{
    Complete();
    co_return;
}

bool StepBehaviour::TryStart()
{
    if (!CanStart())
        return false;
    // Set before the coroutine starts, because the base RunSteps calls Complete at once; setting
    // it afterwards could leave a finished step marked as running.
    running = true;
    StartCoroutine(RunSteps());
    return true;
}

void StepBehaviour::Complete()
{
    StopAllCoroutines();
    running = false;
    // This class never takes the lock itself, so the release is attempted whether or not it is
    // held.
    Game::get_Progress()->get_GameplayLocks()->TryRelease(get_LockKey());
}

bool StepBehaviour::IsDone(int32_t kind)
{
    // Complete does not raise this count, so finishing a step does not by itself make it read as
    // done.
    return Game::get_Progress()->get_StepCounts()->GetCount(kind) > 0;
}

corvane::String* StepBehaviour::get_LockKey()
{
    return corvane::String::Concat(corvane::String::New(kLockKeyPrefix),
                                   corvane::String::New(std::to_string(get_Kind()).c_str()));
}

CORVANE_DEFINE_CLASS(StepBehaviour, GameAssembly, "", "StepBehaviour", corvane::kClassPublic,
                     CORVANE_FIELD(kind, corvane::kFieldPublic), CORVANE_FIELD(running, corvane::kFieldPrivate),
                     CORVANE_METHOD(get_Kind), CORVANE_METHOD(CanStart), CORVANE_METHOD(TryStart),
                     CORVANE_METHOD(Complete), CORVANE_METHOD(get_LockKey))
