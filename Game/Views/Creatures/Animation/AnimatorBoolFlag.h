#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Animator;
}

// Sets one bool parameter of an animator (a badge shown, a panel's done state). An animator that is
// gone or not initialised yet is left alone.
class AnimatorBoolFlag : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(AnimatorBoolFlag, KestrumEngine::CorvaneBehaviour)

public:
    void Set(bool flag);
    // The parameter set in the scene, or the usual one.
    corvane::String* ParameterName();

    static constexpr char kDefaultParameter[] = "IsSet";

    KestrumEngine::Animator* animator = nullptr;
    corvane::String* parameter = nullptr;
};
