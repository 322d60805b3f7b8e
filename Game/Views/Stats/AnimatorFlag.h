#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Animator;
}

// One bool parameter of an animator, set from game code (a pointing hint's pulse, say). An
// animator that has not been set up yet (its object just activated) is bound first, so the value
// is not lost.
class AnimatorFlag : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(AnimatorFlag, KestrumEngine::CorvaneBehaviour)

public:
    // Without an animator it raises the null-reference exception.
    void SetFlag(bool value);

    static constexpr char kParameter[] = "Flag";

    KestrumEngine::Animator* animator = nullptr;
};
