#pragma once

#include "Runtime/Animation/Core/Float4.h"
#include "Runtime/Animation/Core/HumanPose.h"
#include "Runtime/Animation/Playables/AnimationPlayable.h"

#include <optional>
#include <vector>

// A leaf of an animation graph that writes fixed values: each given value is written and marked,
// every other flag is cleared; a given human pose is written whole. It counts its evaluations and keeps the last input it was handed.
class FixedValuesPlayable final : public AnimationPlayable
{
public:
    void Evaluate(const AnimatorBindingInfo& bindings, const AnimationEvaluationInput& input,
                  halvorn::AnimationNodeOutput& output) override;

    std::vector<std::optional<float>> floats;
    std::vector<std::optional<int32_t>> ints;
    std::vector<std::optional<halvorn::float4>> quaternions;
    // Written into the output's human pose when both exist.
    std::optional<halvorn::HumanPose> pose;
    int evaluations = 0;
    AnimationEvaluationInput lastInput;
    halvorn::AnimationNodeOutput* lastOutput = nullptr;
};
