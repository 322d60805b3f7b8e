#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Animator;
}

// A UI element whose animator plays a pulse on demand and holds a highlight state. Without an
// animator both do nothing.
class AnimatedElement : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(AnimatedElement, KestrumEngine::CorvaneBehaviour)

public:
    void Pulse();
    void SetHighlight(bool highlighted);

    static constexpr char kPulseTrigger[] = "Pulse";
    static constexpr char kHighlightBool[] = "Highlighted";

    KestrumEngine::Animator* animator = nullptr;
};
