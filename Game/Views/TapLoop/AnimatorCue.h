#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Animator;
}

// One animator offered to other scene code through two fixed cues: play one state, or set one
// trigger. The most recently woken cue is reachable statically.
class AnimatorCue : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(AnimatorCue, KestrumEngine::CorvaneBehaviour)

public:
    static AnimatorCue* get_Instance() { return Instance; }
    // Takes the object's own animator when none is set.
    void Awake();
    void OnDestroy();
    // Both raise the null-reference exception without an animator.
    void PlayState();
    void Trigger();

    KestrumEngine::Animator* animator = nullptr;

    static constexpr char kStateName[] = "Cue";
    static constexpr char kTriggerName[] = "Cue";
    static inline AnimatorCue* Instance = nullptr;
};
