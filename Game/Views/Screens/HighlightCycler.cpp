/*
 * Advances an entry index on a countdown and fires an animator trigger with each move. Update
 * drives the cycle, while Restart and pausing both put the index back to -1, so the next move
 * lands on entry 0.
 */
#include "Game/Views/Screens/HighlightCycler.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Services/Time.h"

#include <algorithm>

void HighlightCycler::Restart()
{
    current = -1;
    FireTrigger();
    // A longer remaining time is kept: with an interval of 2, a timer of 0.5 becomes 2 but one of
    // 3 stays 3.
    timer = std::max(timer, interval);
}

void HighlightCycler::set_Paused(bool value)
{
    paused = value;
    if (paused)
        current = -1;
}

void HighlightCycler::Update()
{
    timer -= KestrumEngine::Time::get_deltaTime();
    if (timer > 0.0f)
        return;
    // The timer restarts even while paused, so after resuming the next move waits for the current
    // countdown to end.
    timer = interval;
    if (paused || entryCount <= 0)
        return;
    // With three entries the index runs -1, 0, 1, 2, 0; the count check above also keeps the
    // remainder from dividing by zero.
    current = (current + 1) % entryCount;
    FireTrigger();
}

void HighlightCycler::RequestAction()
{
    if (ActionRequested != nullptr)
        ActionRequested->Invoke();
}

void HighlightCycler::FireTrigger()
{
    if (KestrumEngine::Object::op_Equality(animator, nullptr))
        return;
    animator->SetTrigger(corvane::String::New(kTrigger));
}

CORVANE_DEFINE_CLASS(HighlightCycler, GameAssembly, "", "HighlightCycler", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(entryCount, corvane::kFieldPublic),
                     CORVANE_FIELD(interval, corvane::kFieldPublic), CORVANE_FIELD(paused, corvane::kFieldPrivate),
                     CORVANE_FIELD(timer, corvane::kFieldPrivate), CORVANE_FIELD(current, corvane::kFieldPrivate),
                     CORVANE_FIELD(ActionRequested, corvane::kFieldPublic), CORVANE_METHOD(Prepare),
                     CORVANE_METHOD(Restart), CORVANE_METHOD(Update), CORVANE_METHOD(RequestAction),
                     CORVANE_METHOD(get_Paused), CORVANE_METHOD(set_Paused), CORVANE_METHOD(get_Current))
