#pragma once

namespace corvane
{
class Object;
}
namespace KestrumEngine
{
class Coroutine;
class CorvaneBehaviour;
}
namespace System
{
class Action;
}

// Coroutines for code without a behaviour of its own. They run on the game's one coroutine runner,
// a behaviour that installs how to reach it (made on first use, null once it has been destroyed).
// Without a runner, starts answer null and start nothing, and stops do nothing.
class Coroutines
{
public:
    using RunnerSource = KestrumEngine::CorvaneBehaviour* (*)();

    // The live runner, made on first use; null when there is none.
    static KestrumEngine::CorvaneBehaviour* Runner();
    // The live runner, never made here.
    static KestrumEngine::CorvaneBehaviour* LiveRunner();

    static KestrumEngine::Coroutine* Start(corvane::Object* routine);
    static void Stop(KestrumEngine::Coroutine* routine);

    // Waits the seconds when above 0, then the end of that frame, then invokes the action. An action
    // that raises is logged through the game log and stops nothing else.
    static KestrumEngine::Coroutine* InvokeAfter(System::Action* action, float seconds);
    static KestrumEngine::Coroutine* InvokeAfter(float seconds, System::Action* action);
    // The same as a coroutine of the behaviour: it stops when that behaviour is destroyed or disabled.
    static KestrumEngine::Coroutine* InvokeAfterOn(KestrumEngine::CorvaneBehaviour* behaviour, System::Action* action,
                                                   float seconds);

    // Installed by the runner's class: the one that makes the runner when there is none yet, and the
    // one that answers only a live runner.
    static inline RunnerSource makeRunner = nullptr;
    static inline RunnerSource liveRunner = nullptr;
};
