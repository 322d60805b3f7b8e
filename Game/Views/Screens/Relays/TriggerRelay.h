#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class StateSwitcher;
namespace KestrumEngine
{
class Animator;
}

// Fires its one trigger on its animator when called (from a button or an animation event).
class AnimatorTriggerOnCall : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(AnimatorTriggerOnCall, KestrumEngine::CorvaneBehaviour)

public:
    void Fire();

    static constexpr char kTrigger[] = "Fire";

    KestrumEngine::Animator* animator = nullptr;
};

// Forwards calls from buttons or animation events to a trigger or a state switcher.
class TriggerRelay : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TriggerRelay, KestrumEngine::CorvaneBehaviour)

public:
    void Fire();
    void SelectState(corvane::String* name);

    AnimatorTriggerOnCall* triggerTarget = nullptr;
    StateSwitcher* stateSwitcher = nullptr;
};
