/*
 * Keeps a table of game states by name and runs one of them at a time. AddState registers a state
 * and attaches it to the machine, SetState moves between registered states through their Exit and
 * Enter, and Tick passes the elapsed time to the current one. Construct must run before the table
 * is used, which New takes care of. Clear releases the states and leaves the machine empty but
 * usable.
 */
#include "Game/Model/PlatformServices/Components/GameStateMachine.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

bool GameStateMachine::s_LogTransitions = false;

namespace
{
constexpr char kTransitionHeading[] = "State change: ";
constexpr char kNoStateName[] = "(none)";
constexpr char kTransitionArrow[] = " -> ";

std::string StateNameText(GameState* state)
{
    // A missing state and a state without a name read differently: the first gives "(none)", the
    // second an empty text. A first move to a state named Menu logs "State change: (none) ->
    // Menu".
    if (state == nullptr)
        return kNoStateName;
    corvane::String* name = state->Name();
    return name != nullptr ? name->ToUtf8() : std::string();
}
}

GameState* GameState::New()
{
    auto* state = static_cast<GameState*>(corvane::NewObject(corvane::ClassOf<GameState>()));
    state->Construct();
    return state;
}

GameStateMachine* GameStateMachine::New()
{
    auto* machine = static_cast<GameStateMachine*>(corvane::NewObject(corvane::ClassOf<GameStateMachine>()));
    machine->Construct();
    return machine;
}

void GameStateMachine::Construct()
{
    states = StateTable::New();
    current = nullptr;
}

void GameStateMachine::AddState(GameState* state)
{
    GameState& added = corvane::Required(state);
    // Attached only after the table has taken it, so an Add that throws leaves the state without a
    // machine.
    corvane::Required(states).Add(added.Name(), state);
    added.AttachMachine(this);
}

void GameStateMachine::SetState(corvane::String* name)
{
    // Looked up before anything is exited, so a lookup that throws leaves the current state
    // running.
    GameState* next = corvane::Required(states).get_Item(name);
    GameState* previous = current;
    if (previous != nullptr)
        previous->Exit(next);
    corvane::Required(next).Enter(previous);
    if (s_LogTransitions)
    {
        const std::string line = kTransitionHeading + StateNameText(previous) + kTransitionArrow + StateNameText(next);
        GameLog::Info(corvane::String::New(line.c_str()));
    }
    // Set last: during Exit and Enter, current is still the previous state.
    current = next;
}

void GameStateMachine::ChangeStateTo(const corvane::Class& stateClass)
{
    SetState(FindStateName(stateClass));
}

corvane::String* GameStateMachine::FindStateName(const corvane::Class& stateClass)
{
    // Matches the exact class only; a state of a derived class is passed over.
    for (auto entry : corvane::Required(states))
        if (entry.value != nullptr && &entry.value->GetClass() == &stateClass)
            return entry.key;
    return nullptr;
}

bool GameStateMachine::Tick(float elapsed)
{
    return current != nullptr ? current->Tick(elapsed) : false;
}

void GameStateMachine::Clear()
{
    // Each state gets Release while still in the table; the current one gets no Exit.
    for (GameState* state : corvane::Required(states).get_Values())
        if (state != nullptr)
            state->Release();
    current = nullptr;
    states->Clear();
}

CORVANE_DEFINE_CLASS(GameState, GameAssembly, "", "GameState", corvane::kClassPublic,
                     CORVANE_METHOD_NAMED(".ctor", &GameState::Construct), CORVANE_METHOD(AttachMachine),
                     CORVANE_METHOD(Release), CORVANE_METHOD(Enter), CORVANE_METHOD(Tick), CORVANE_METHOD(Exit),
                     CORVANE_METHOD(Name))
CORVANE_DEFINE_CLASS(GameStateMachine, GameAssembly, "", "GameStateMachine", corvane::kClassPublic,
                     CORVANE_FIELD(states, corvane::kFieldPrivate), CORVANE_FIELD(current, corvane::kFieldPrivate),
                     CORVANE_METHOD_NAMED(".ctor", &GameStateMachine::Construct), CORVANE_METHOD(get_States),
                     CORVANE_METHOD(get_Current), CORVANE_METHOD(set_Current), CORVANE_METHOD(AddState),
                     CORVANE_METHOD(SetState), CORVANE_METHOD(Tick), CORVANE_METHOD(Clear), CORVANE_METHOD(Idle))
