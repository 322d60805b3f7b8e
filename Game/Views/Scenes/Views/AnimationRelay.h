#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Animator;
}

// Takes the number an animation event carries.
class AnimationRelayed : public System::MulticastDelegate
{
    CORVANE_CLASS(AnimationRelayed, System::MulticastDelegate)
    void Invoke(int32_t value);
};

// Passes an animation event's two numbers on to whoever listens, then plays its own trigger.
class AnimationRelay : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(AnimationRelay, KestrumEngine::CorvaneBehaviour)

public:
    // Each listener only when set; without an animator it raises the null-reference exception
    // after both were told.
    void Relay(int32_t a, int32_t b);

    static constexpr char kTrigger[] = "Relayed";

    KestrumEngine::Animator* animator = nullptr;
    AnimationRelayed* first = nullptr;
    AnimationRelayed* second = nullptr;
};
