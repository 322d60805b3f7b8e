/*
 * Turns two parameterless animation events into callback calls, one callback field for each
 * method. The callbacks stay set after a call, so a repeated event runs them again, and an event
 * without a callback is ignored.
 */
#include "Game/Views/Scenes/Views/AnimationEventRelay.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/System/Action.h"

void AnimationEventRelay::FireFirst()
{
    if (onFirstEvent != nullptr)
        onFirstEvent->Invoke();
}

void AnimationEventRelay::FireSecond()
{
    if (onSecondEvent != nullptr)
        onSecondEvent->Invoke();
}

CORVANE_DEFINE_CLASS(AnimationEventRelay, GameAssembly, "", "AnimationEventRelay", corvane::kClassPublic,
                     CORVANE_FIELD(onFirstEvent, corvane::kFieldPublic),
                     CORVANE_FIELD(onSecondEvent, corvane::kFieldPublic), CORVANE_METHOD(FireFirst),
                     CORVANE_METHOD(FireSecond))
