/*
 * Runs the states of a machine: AddState files a state under its key and attaches it, ChangeTo
 * moves from one state to another, Tick reaches the current state alone, and Clear detaches them
 * all. The overloads of ChangeTo all end in the one that takes a key, which holds the order of
 * notifications. A state knows its machine only between Attach and Detach.
 */
#include "Game/Model/Creatures/States/StateMachine.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"

MachineState* MachineState::New(corvane::Object* key)
{
    auto* state = static_cast<MachineState*>(corvane::NewObject(corvane::ClassOf<MachineState>()));
    state->Construct(key);
    return state;
}

void MachineState::Attach(StateMachine* owner)
{
    // Set before the notification, so an OnAdded override can already use its machine.
    machine = owner;
    OnAdded();
}

void MachineState::Detach()
{
    // Cleared first, so get_Machine answers null inside OnRemoved and IsActive is false.
    machine = nullptr;
    OnRemoved();
}

bool MachineState::IsActive()
{
    return machine != nullptr && machine->get_Current() == this;
}

void StateChangedHandler::Invoke(MachineState* previous, MachineState* next)
{
    void* arguments[] = {previous, next};
    MulticastDelegate::Invoke(arguments);
}

StateMachine* StateMachine::New()
{
    auto* machine = static_cast<StateMachine*>(corvane::NewObject(corvane::ClassOf<StateMachine>()));
    machine->Construct();
    return machine;
}

void StateMachine::Construct()
{
    states = StateTable::New();
    current = nullptr;
}

void StateMachine::AddState(MachineState* state)
{
    MachineState& added = corvane::Required(state);
    // Add comes before Attach: a state refused for a duplicate key is never tied to this machine
    // or told it was added.
    corvane::Required(states).Add(added.key, state);
    added.Attach(this);
}

void StateMachine::ChangeTo(corvane::Object* key)
{
    MachineState* next = corvane::Required(states).get_Item(key);
    if (next == current)
        return;
    MachineState* previous = current;
    // From A to B the order is A.OnExit(B), B.OnEnter(A), current = B, then the change
    // notification. During OnExit and OnEnter the current state is therefore still A, and B's
    // IsActive turns true only afterwards. On the first change there is no state to exit and
    // OnEnter gets null.
    if (previous != nullptr)
        previous->OnExit(next);
    next->OnEnter(previous);
    current = next;
    OnStateChanged(previous, next);
}

void StateMachine::ChangeTo(MachineState* state)
{
    // Only the key is used, so the state entered is the one this machine holds under it, even if
    // another object was passed.
    ChangeTo(corvane::Required(state).key);
}

void StateMachine::ChangeTo(const corvane::Class& stateClass)
{
    ChangeTo(FindKey(stateClass));
}

corvane::Object* StateMachine::FindKey(const corvane::Class& stateClass)
{
    for (MachineState* state : corvane::Required(states).get_Values())
        if (state != nullptr && &state->GetClass() == &stateClass)
            return state->key;
    return nullptr;
}

void StateMachine::Tick(float elapsed)
{
    if (current != nullptr)
        current->Tick(elapsed);
}

void StateMachine::Clear()
{
    // Finalize comes here too, and states is null until Construct has run.
    if (states == nullptr)
        return;
    // The table is emptied only after the loop; while the OnRemoved calls run, get_Current still
    // answers the old state.
    for (MachineState* state : states->get_Values())
        if (state != nullptr)
            state->Detach();
    current = nullptr;
    states->Clear();
}

void StateMachine::OnStateChanged(MachineState* previous, MachineState* next)
{
    // An override that does not call this base version keeps StateChanged from being raised.
    if (StateChanged != nullptr)
        StateChanged->Invoke(previous, next);
}

CORVANE_DEFINE_CLASS(MachineState, GameAssembly, "", "MachineState", corvane::kClassPublic,
                     CORVANE_FIELD(machine, corvane::kFieldPrivate), CORVANE_FIELD(key, corvane::kFieldPrivate),
                     CORVANE_METHOD_NAMED(".ctor", &MachineState::Construct), CORVANE_METHOD(OnAdded),
                     CORVANE_METHOD(OnRemoved), CORVANE_METHOD(OnEnter), CORVANE_METHOD(Tick), CORVANE_METHOD(OnExit),
                     CORVANE_METHOD(Attach), CORVANE_METHOD(Detach), CORVANE_METHOD(IsActive), CORVANE_METHOD(get_Key),
                     CORVANE_METHOD(set_Key), CORVANE_METHOD(get_Machine), CORVANE_METHOD(set_Machine))
CORVANE_DEFINE_CLASS(StateChangedHandler, GameAssembly, "", "StateChangedHandler",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(MachineState*, MachineState*)>("Invoke"))
CORVANE_DEFINE_CLASS(
    StateMachine, GameAssembly, "", "StateMachine", corvane::kClassPublic, corvane::WithFinalizer(),
    CORVANE_FIELD(states, corvane::kFieldPrivate), CORVANE_FIELD(StateChanged, corvane::kFieldPublic),
    CORVANE_FIELD(current, corvane::kFieldPrivate), CORVANE_METHOD_NAMED(".ctor", &StateMachine::Construct),
    CORVANE_METHOD(AddState),
    CORVANE_METHOD_NAMED("ChangeTo", static_cast<void (StateMachine::*)(corvane::Object*)>(&StateMachine::ChangeTo)),
    CORVANE_METHOD_NAMED("ChangeTo", static_cast<void (StateMachine::*)(MachineState*)>(&StateMachine::ChangeTo)),
    CORVANE_METHOD(Tick), CORVANE_METHOD(IsCurrent), CORVANE_METHOD(get_Current), CORVANE_METHOD(set_Current),
    CORVANE_METHOD(Clear), CORVANE_METHOD(OnStateChanged))
