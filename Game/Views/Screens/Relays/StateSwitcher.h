#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
}

// One named state of a state switcher: the objects shown in it.
class SwitcherState : public corvane::Object
{
    CORVANE_CLASS(SwitcherState, corvane::Object)

    corvane::String* name = nullptr;
    corvane::Array<KestrumEngine::GameObject*>* objects = nullptr;
};

// Shows the objects of one named state at a time; the objects of the other states are hidden
// unless the selected state shows them too.
class StateSwitcher : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(StateSwitcher, KestrumEngine::CorvaneBehaviour)

public:
    // A name no state has is logged and changes nothing.
    void SelectByName(corvane::String* name);

    static constexpr char kUnknownStateMessage[] = "The state switcher has no state named ";

    corvane::Array<SwitcherState*>* states = nullptr;

private:
    SwitcherState* Find(corvane::String* name);
    static void SetActive(SwitcherState* state, bool active);
};
