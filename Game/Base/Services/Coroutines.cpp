/*
 * Hands coroutines to a runner reached through two installed function pointers. Starting goes
 * through Runner, which may create it, and stopping through LiveRunner, so a stop does not bring a
 * runner into being. The delayed calls wrap their action in InvokeAfterDelay, which ends in
 * InvokeLoggingFailure.
 */
#include "Game/Base/Services/Coroutines.h"

#include "Game/Base/Services/GameLog.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace
{
// Where a failing delayed action is reported from.
constexpr char kDelayedActionContext[] = "CoroutineRunner.InvokeAfter";

void InvokeLoggingFailure(System::Action* action)
{
    try
    {
        // This test runs only once the delay is over; InvokeAfter and InvokeAfterOn do not check
        // the action when they schedule it.
        if (action == nullptr)
            corvane::Raise(nullptr);
        action->Invoke();
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // One faulty callback must not be lost silently, nor stop the delayed saves that follow it.
        GameLog::LogException(corvane::String::New(kDelayedActionContext), thrown.GetException());
    }
}

corvane::Enumerator InvokeAfterDelay(System::Action* action, float seconds)
{
    // A delay of 0, a negative one or NaN fails this comparison and leaves only the end-of-frame
    // wait, so the action still does not run inside the scheduling call.
    if (seconds > 0.0f)
        co_yield KestrumEngine::WaitForSeconds::New(seconds);
    co_yield KestrumEngine::WaitForEndOfFrame::New();
    InvokeLoggingFailure(action);
}
}

KestrumEngine::CorvaneBehaviour* Coroutines::Runner()
{
    // Until a source is installed, this answers null just as for a missing runner.
    return makeRunner != nullptr ? makeRunner() : nullptr;
}

KestrumEngine::CorvaneBehaviour* Coroutines::LiveRunner()
{
    return liveRunner != nullptr ? liveRunner() : nullptr;
}

KestrumEngine::Coroutine* Coroutines::Start(corvane::Object* routine)
{
    KestrumEngine::CorvaneBehaviour* runner = Runner();
    return runner != nullptr ? runner->StartCoroutine(routine) : nullptr;
}

void Coroutines::Stop(KestrumEngine::Coroutine* routine)
{
    if (KestrumEngine::CorvaneBehaviour* runner = LiveRunner())
        runner->StopCoroutine(routine);
}

KestrumEngine::Coroutine* Coroutines::InvokeAfter(System::Action* action, float seconds)
{
    // A null result means nothing was scheduled: the action will not run, and nothing is logged
    // about it.
    return Start(InvokeAfterDelay(action, seconds));
}

KestrumEngine::Coroutine* Coroutines::InvokeAfter(float seconds, System::Action* action)
{
    return InvokeAfter(action, seconds);
}

KestrumEngine::Coroutine* Coroutines::InvokeAfterOn(KestrumEngine::CorvaneBehaviour* behaviour, System::Action* action,
                                                    float seconds)
{
    // Unlike Start, which answers null without a runner, a missing behaviour raises at once in the
    // caller.
    if (behaviour == nullptr)
        corvane::Raise(nullptr);
    return behaviour->StartCoroutine(InvokeAfterDelay(action, seconds));
}
