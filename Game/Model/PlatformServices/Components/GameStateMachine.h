#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"

class GameStateMachine;

// One state of a GameStateMachine. Game code derives its states from it; here every hook does
// nothing and the name is null.
class GameState : public corvane::Object
{
    CORVANE_CLASS(GameState, corvane::Object)

    static GameState* New();
    void Construct() {}

    // Called when the state is added to a machine.
    virtual void AttachMachine(GameStateMachine* /*machine*/) {}
    // Called when the machine is cleared.
    virtual void Release() {}
    virtual void Enter(GameState* /*previous*/) {}
    // The per-frame update; what the answer means is the state's own.
    virtual bool Tick(float /*elapsed*/) { return false; }
    virtual void Exit(GameState* /*next*/) {}
    // The key the state is registered under, also used in the transition log.
    virtual corvane::String* Name() { return nullptr; }
};

// A named state machine for game code: states registered under their names, exactly one current
// state that gets the frame's update, exit and enter hooks on every change. Unlike the creatures'
// StateMachine it re-enters the current state when asked to, keys states by name and forwards the
// update's answer.
class GameStateMachine : public corvane::Object
{
    CORVANE_CLASS(GameStateMachine, corvane::Object)

public:
    using StateTable = System::Collections::Generic::Dictionary<corvane::String*, GameState*>;

    static GameStateMachine* New();
    void Construct();

    StateTable* get_States() { return states; }
    GameState* get_Current() { return current; }
    void set_Current(GameState* state) { current = state; }

    // Registers the state under its name (a name taken already is the dictionary's argument error,
    // nothing changes) and attaches it to this machine.
    void AddState(GameState* state);
    // Exit on the current state (when there is one) with the next, Enter on the next with the
    // previous; an unregistered name is the dictionary's key-not-found error before any hook runs.
    void SetState(corvane::String* name);
    // SetState with the name of the first state of exactly the class; none is the null name's error.
    void ChangeStateTo(const corvane::Class& stateClass);
    template<class State>
    void ChangeStateTo()
    {
        ChangeStateTo(corvane::ClassOf<State>());
    }
    corvane::String* FindStateName(const corvane::Class& stateClass);
    // The state registered under the name when it is of the class (or derives from it), else null.
    template<class State>
    State* GetState(corvane::String* name)
    {
        GameState* found = nullptr;
        if (name == nullptr || states == nullptr || !states->TryGetValue(name, &found) || found == nullptr)
            return nullptr;
        return found->GetClass().IsSubclassOf(corvane::ClassOf<State>(), false) ? static_cast<State*>(found) : nullptr;
    }
    template<class State>
    State* GetState()
    {
        return GetState<State>(FindStateName(corvane::ClassOf<State>()));
    }
    // The current state's update and its answer; false without a current state.
    bool Tick(float elapsed);
    // Release on every state in the table's order, then no current state and an empty table. An
    // error of a Release stops there and is passed on.
    void Clear();
    void Idle() {}

    // When on, every change logs one line naming the previous and the next state.
    static bool s_LogTransitions;

    StateTable* states = nullptr;
    GameState* current = nullptr;
};
