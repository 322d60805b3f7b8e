#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Text;
namespace KestrumEngine
{
class Animator;
}

// Shows the tap boost: its animator flag while the boost runs, and the boost's factor in the label.
class BoostIndicator : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BoostIndicator, KestrumEngine::CorvaneBehaviour)

public:
    void Update();

    Text* label = nullptr;
    KestrumEngine::Animator* animator = nullptr;

    // The owned item whose value is the boost's factor.
    static constexpr int32_t kFactorItem = 84;
    static constexpr char kLabelPrefix[] = "x";
};
