/*
 * Switches groups of objects by state name: SelectByName finds the state, hides the objects of the
 * others, then shows its own.
 */
#include "Game/Views/Screens/Relays/StateSwitcher.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"

SwitcherState* StateSwitcher::Find(corvane::String* name)
{
    if (states == nullptr || name == nullptr)
        return nullptr;
    for (SwitcherState* state : *states)
    {
        // The first match wins; a second state of the same name counts as one of the others and is
        // hidden.
        if (state != nullptr && state->name != nullptr && state->name->Equals(name))
            return state;
    }
    return nullptr;
}

void StateSwitcher::SetActive(SwitcherState* state, bool active)
{
    if (state == nullptr || state->objects == nullptr)
        return;
    for (KestrumEngine::GameObject* target : *state->objects)
    {
        if (KestrumEngine::Object::op_Implicit(target))
            target->SetActive(active);
    }
}

void StateSwitcher::SelectByName(corvane::String* name)
{
    // Looked up before anything is switched, so an unknown name leaves the objects untouched.
    SwitcherState* selected = Find(name);
    if (selected == nullptr)
    {
        KestrumEngine::Debug::LogError(corvane::String::Concat(corvane::String::New(kUnknownStateMessage),
                                                               name != nullptr ? name : corvane::String::Empty()));
        return;
    }
    // Hiding must come before showing, as states may share objects. With A holding x and y, and B
    // holding y and z, selecting B hides x and y, then shows y and z; the other order would leave
    // y hidden.
    for (SwitcherState* state : *states)
    {
        if (state != selected)
            SetActive(state, false);
    }
    SetActive(selected, true);
}

CORVANE_DEFINE_CLASS(SwitcherState, GameAssembly, "", "SwitcherState",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(name, corvane::kFieldPublic),
                     CORVANE_FIELD(objects, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(StateSwitcher, GameAssembly, "", "StateSwitcher", corvane::kClassPublic,
                     CORVANE_FIELD(states, corvane::kFieldPublic), CORVANE_METHOD(SelectByName))
