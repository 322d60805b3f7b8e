#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class SoundDefinition;
namespace KestrumEngine
{
class Animator;
}

// Takes (the toggle's new state).
class ToggleChanged : public System::MulticastDelegate
{
    CORVANE_CLASS(ToggleChanged, System::MulticastDelegate)
    void Invoke(bool on);
};

// Flips one bool parameter of an animator (a panel sliding open and shut, say), with a sound for
// each direction, and reports the new state.
class AnimatorBoolToggle : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(AnimatorBoolToggle, KestrumEngine::CorvaneBehaviour)

public:
    // The animator takes the state held, without a sound or a report.
    void Apply();
    void Toggle() { SetOn(!isOn); }
    void SetOn(bool on);
    void Hide();
    // The parameter set in the scene, or the usual one.
    corvane::String* ParameterName();

    static constexpr char kDefaultParameter[] = "IsOn";

    KestrumEngine::Animator* animator = nullptr;
    corvane::String* parameter = nullptr;
    bool isOn = false;
    SoundDefinition* onSound = nullptr;
    SoundDefinition* offSound = nullptr;
    ToggleChanged* changed = nullptr;
};
