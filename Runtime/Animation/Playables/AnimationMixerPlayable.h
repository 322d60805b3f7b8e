#pragma once

#include "Runtime/Animation/Playables/AnimationPlayable.h"

// Blends its inputs by their weights into one result; values no input covers fully take the rest
// from the controller's defaults.
class AnimationMixerPlayable : public AnimationPlayable
{
public:
    void Evaluate(const AnimatorBindingInfo& bindings, const AnimationEvaluationInput& input,
                  halvorn::AnimationNodeOutput& output) override;
};
