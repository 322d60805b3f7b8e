#pragma once

#include "ScriptAPI/Objects/Component.h"
#include "ScriptAPI/Objects/TrackedNativeReference.h"

#include <cstdint>

namespace KestrumEngine
{
// One clip as a legacy animation component plays it; null once the component dropped it.
class AnimationState : public TrackedNativeReference
{
    CORVANE_CLASS(AnimationState, TrackedNativeReference)
    bool get_enabled();
    float get_weight();
    float get_time();
    corvane::String* get_name();
};

// The legacy animation component. Play modes: 0 stops the states of the same layer, 4 all states;
// names without a state are reported by the engine.
class Animation : public Behaviour
{
    CORVANE_CLASS(Animation, Behaviour)
    bool Play(corvane::String* name) { return Play(name, 0); }
    bool Play(corvane::String* name, int32_t mode);
    void CrossFade(corvane::String* name, float fadeLength) { CrossFade(name, fadeLength, 0); }
    void CrossFade(corvane::String* name, float fadeLength, int32_t mode);
    bool get_isPlaying();
    bool IsPlaying(corvane::String* name);
    // Null for a name without a state.
    AnimationState* GetState(corvane::String* name);
};
}
