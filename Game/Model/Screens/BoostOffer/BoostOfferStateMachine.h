#pragma once

#include "Game/Model/Creatures/States/StateMachine.h"

namespace System
{
class Action;
}

// A state of the boost offer that runs for a set time: its duration is never negative, its elapsed
// time grows with the machine's ticks, and when it reaches the duration the machine moves on.
class BoostTimedState : public MachineState
{
    CORVANE_CLASS(BoostTimedState, MachineState)

public:
    void set_Duration(float value) { duration = value > 0.0f ? value : 0.0f; }
    float get_Duration() { return duration; }
    float get_Elapsed() { return elapsed; }
    void set_Elapsed(float value) { elapsed = value; }
    float get_Remaining() { return duration - elapsed > 0.0f ? duration - elapsed : 0.0f; }
    // Sets the duration, starts from 0 and makes this the current state.
    void Start(float value);
    void Restart() { Start(duration); }

    void Tick(float seconds) override;

    float duration = 0.0f;
    float elapsed = 0.0f;

protected:
    // The state the machine moves to once the time is up.
    virtual MachineState* NextState() = 0;
};

class BoostCooldownState : public BoostTimedState
{
    CORVANE_CLASS(BoostCooldownState, BoostTimedState)

public:
    void OnEnter(MachineState* previous) override;
    static constexpr char kName[] = "Cooldown";

protected:
    MachineState* NextState() override;
};

class BoostReadyState : public MachineState
{
    CORVANE_CLASS(BoostReadyState, MachineState)

public:
    static constexpr char kName[] = "Ready";
};

class BoostActiveState : public BoostTimedState
{
    CORVANE_CLASS(BoostActiveState, BoostTimedState)

public:
    // Leaving the active state ends the boost.
    void OnExit(MachineState* next) override;
    static constexpr char kName[] = "Active";

protected:
    MachineState* NextState() override;
};

// Times the boost offer: a cooldown (the first one of a run from its own value row), then ready
// until a boost is chosen, then active for the boost's duration, then the regular cooldown again.
// While paused no timer moves.
class BoostOfferStateMachine : public StateMachine
{
    CORVANE_CLASS(BoostOfferStateMachine, StateMachine)

public:
    static BoostOfferStateMachine* New();
    void Construct();

    // The seconds of the first or the regular cooldown from the game data's value table; a table
    // without that row is logged once and gives 0.
    static float GetCooldownLength(bool first);
    void RestartCooldown(bool first);
    // Unpauses, then restarts the cooldown.
    void RestartCooldownUnpaused(bool first);
    // Only from ready: the boost runs for the duration and the next cooldown is the regular one.
    bool Activate(float duration);
    // The cooldown is over at the next tick.
    void SkipCooldown();

    bool get_IsReady() { return IsCurrent(readyState); }
    bool get_IsActive() { return IsCurrent(activeState); }
    bool get_IsCoolingDown() { return IsCurrent(cooldownState); }
    float get_CooldownRemaining() { return get_IsCoolingDown() ? cooldownState->get_Remaining() : 0.0f; }
    float get_ActiveRemaining() { return get_IsActive() ? activeState->get_Remaining() : 0.0f; }
    bool get_Paused() { return paused; }
    void set_Paused(bool value)
    {
        if (paused != value)
            paused = value;
    }
    void Update(float seconds);
    void OnStateChanged(MachineState* previous, MachineState* next) override;

    BoostCooldownState* get_CooldownState() { return cooldownState; }
    BoostReadyState* get_ReadyState() { return readyState; }
    BoostActiveState* get_ActiveState() { return activeState; }

    static constexpr char kMissingCooldownRow[] = "The value table has no boost cooldown row; the cooldown is 0 s";

    BoostCooldownState* cooldownState = nullptr;
    BoostReadyState* readyState = nullptr;
    BoostActiveState* activeState = nullptr;
    System::Action* ReadyCallback = nullptr;
    System::Action* ActivatedCallback = nullptr;
    bool paused = false;

    // Set once the missing row has been logged in this run.
    static inline bool s_MissingRowLogged = false;
};
