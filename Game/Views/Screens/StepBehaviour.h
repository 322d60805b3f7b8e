#pragma once

#include "Game/Model/Screens/StepKind.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// Takes (the kind of the step that finished).
class StepFinishedEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(StepFinishedEvent, System::MulticastDelegate)
    void Invoke(StepKind kind);
};

// The base of a guided step: a component of one step kind that waits for its own trigger, then
// runs its body as a coroutine. A body that ends normally records the kind completed in the
// player's progress, so the step never runs again; a body may instead give the step up (abort)
// or leave it for later (defer). Every start, refusal and outcome is written to the game log.
class StepBehaviour : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(StepBehaviour, KestrumEngine::CorvaneBehaviour)

public:
    virtual StepKind get_Kind() = 0;
    // The step's body, run inside the wrapper; it may set `aborted` or `deferred` before it ends.
    virtual corvane::Enumerator Run() = 0;
    // A subclass's own start condition.
    virtual bool CanStart() { return true; }
    virtual void OnRegistered() {}
    // Free for a subclass: the base never calls it.
    virtual void OnPrepared() {}
    // A start was refused because the kind is completed already.
    virtual void OnAlreadyDone() {}
    // A run ended with the abort flag set.
    virtual void OnAborted() {}

    void Awake();
    // Starts the wrapper when the start gate passes; whether it did.
    bool TryStart();
    // Teardown for a subclass's destroy handler: stops the body, leaves the running set and lets
    // go of the lock key. Nothing is recorded and the running flag stays as it is.
    virtual void Complete();
    // The gameplay lock key of the step: a fixed prefix and the kind's name.
    corvane::String* get_LockKey();
    // Starts the step when its kind was requested; true when the request was taken by this start.
    bool TryStartIfRequested();
    bool get_IsRunning() { return running; }
    void set_IsRunning(bool value) { running = value; }

    // Whether the running game's progress has the kind completed.
    static bool IsDone(StepKind kind);
    // Records the kind completed; false when it was already.
    static bool MarkDone(StepKind kind);
    static void ResetDone(StepKind kind);
    void ResetDone() { ResetDone(get_Kind()); }
    static void Request(StepKind kind);
    static bool IsRequested(StepKind kind);
    static bool ClearRequest(StepKind kind);
    static bool IsAnyStepRunning();

    static inline StepFinishedEvent* StepFinished = nullptr;

    static constexpr char kLockKeyPrefix[] = "guidedStep.";
    static constexpr char kStepPrefix[] = "Guided step ";
    static constexpr char kAlreadyRunning[] = " is running already; it is not started again.";
    static constexpr char kAlreadyCompleted[] = " is completed already.";
    static constexpr char kCannotStart[] = " cannot start now.";
    static constexpr char kDuplicateFirst[] = "The step class ";
    static constexpr char kDuplicateSecond[] = " has the kind of the step class ";
    static constexpr char kDuplicateThird[] = ", which keeps it; this object is ignored by the registry.";
    static constexpr char kUnregisteredFirst[] = "The step class ";
    static constexpr char kUnregisteredSecond[] = " starts kind ";
    static constexpr char kUnregisteredThird[] = ", which no step class has registered.";
    static constexpr char kRunEndFirst[] = "The run of guided step ";
    static constexpr char kNotRunning[] = " ended, but the step was not marked running.";
    static constexpr char kAbortedFirst[] = "Guided step ";
    static constexpr char kAborted[] = " was aborted; nothing is recorded.";
    static constexpr char kMarkedFirst[] = "Guided step ";
    static constexpr char kMarkedAgain[] = " was recorded completed before its run ended.";
    static constexpr char kBodyFailed[] = "The body of a guided step failed; the step is aborted: ";

    // Set by a body that gives the step up: nothing is recorded and OnAborted follows.
    bool aborted = false;
    // Set by a body that ends without having done its job: the step stays open for a later start.
    bool deferred = false;
    bool running = false;

protected:
    corvane::Enumerator RunWrapper();
    void OnRunFinished();

private:
    void Register();
    bool CheckCanStart();
    void CheckRegistered();
    corvane::String* KindName();
};
