#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

class StateMachine;

// One state of a StateMachine, registered under its key. Game states derive from it and override
// the notifications they care about; here every notification does nothing.
class MachineState : public corvane::Object
{
    CORVANE_CLASS(MachineState, corvane::Object)

    static MachineState* New(corvane::Object* key);
    // The key is the state's identity among its machine's states.
    void Construct(corvane::Object* stateKey) { key = stateKey; }

    virtual void OnAdded() {}
    virtual void OnRemoved() {}
    virtual void OnEnter(MachineState* /*previous*/) {}
    virtual void Tick(float /*elapsed*/) {}
    virtual void OnExit(MachineState* /*next*/) {}

    void Attach(StateMachine* owner);
    void Detach();
    // Belongs to a machine whose current state it is.
    bool IsActive();

    corvane::Object* get_Key() { return key; }
    void set_Key(corvane::Object* value) { key = value; }
    StateMachine* get_Machine() { return machine; }
    void set_Machine(StateMachine* value) { machine = value; }

    StateMachine* machine = nullptr;
    corvane::Object* key = nullptr;
};

// Takes the state left (null on the first change) and the state entered.
class StateChangedHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(StateChangedHandler, System::MulticastDelegate)
    void Invoke(MachineState* previous, MachineState* next);
};

// A small finite-state machine: states under keys, one current state that gets the frame's tick,
// enter and exit notifications naming the neighbouring state, and a change notification. Views
// derive their own machines and states from it.
class StateMachine : public corvane::Object
{
    CORVANE_CLASS(StateMachine, corvane::Object)

public:
    using StateTable = System::Collections::Generic::Dictionary<corvane::Object*, MachineState*>;

    static StateMachine* New();
    void Construct();

    // A key already present raises the duplicate-key error and changes nothing.
    void AddState(MachineState* state);
    // A key without a state raises the key-not-found error before anything changes; the current
    // state's key changes nothing.
    void ChangeTo(corvane::Object* key);
    void ChangeTo(MachineState* state);
    // The state whose exact class is the given one; none asks for the null key, which raises.
    void ChangeTo(const corvane::Class& stateClass);
    template<class State>
    void ChangeTo()
    {
        ChangeTo(corvane::ClassOf<State>());
    }
    // The key of the first state, in the table's order, whose exact class is the given one; null
    // when there is none.
    corvane::Object* FindKey(const corvane::Class& stateClass);
    template<class State>
    corvane::Object* FindKeyOfType()
    {
        return FindKey(corvane::ClassOf<State>());
    }
    // The state under the key as a State: an absent key raises the key-not-found error, a null key
    // the argument error, a state of another class the invalid-cast error.
    template<class State>
    State* GetState(corvane::Object* key)
    {
        return KestrumEngine::StrictCast<State>(corvane::Required(states).get_Item(key));
    }
    // The first state whose exact class is the given one; none looks the null key up, which raises.
    template<class State>
    State* GetState(const corvane::Class& stateClass)
    {
        return GetState<State>(FindKey(stateClass));
    }
    void Tick(float elapsed);
    bool IsCurrent(MachineState* state) { return state == current; }
    MachineState* get_Current() { return current; }
    // Sends no notification.
    void set_Current(MachineState* state) { current = state; }
    // Detaches every state (each gets OnRemoved, the current one no OnExit) and forgets them all.
    void Clear();
    virtual void OnStateChanged(MachineState* previous, MachineState* next);

    StateTable* get_States() { return states; }
    void Finalize() override { Clear(); }

    StateTable* states = nullptr;
    StateChangedHandler* StateChanged = nullptr;
    MachineState* current = nullptr;
};
