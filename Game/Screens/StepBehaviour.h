#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// The base of a guided step: a behaviour of one kind that runs its sequence when its start
// condition holds, and on Complete stops it and lets go of the gameplay lock it may hold.
class StepBehaviour : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(StepBehaviour, KestrumEngine::CorvaneBehaviour)

    virtual int32_t get_Kind() { return kind; }
    // A step does not start again while it runs.
    virtual bool CanStart() { return !running; }
    // The step's sequence; a step without one is complete at once.
    virtual corvane::Enumerator RunSteps();
    // Starts the sequence when the start condition holds; whether it started.
    bool TryStart();
    // Stops the sequence and releases the step's lock key.
    virtual void Complete();
    // Whether the step of the kind has run: its count in the player's step counts is above 0.
    static bool IsDone(int32_t kind);
    bool get_IsRunning() { return running; }
    // The lock key of the step's kind: a fixed prefix and the kind.
    corvane::String* get_LockKey();

    static constexpr char kLockKeyPrefix[] = "guidedStep";

    int32_t kind = 0;
    bool running = false;
};
