#pragma once

#include "Runtime/Animation/Core/Float4.h"
#include "Runtime/Animation/Playables/AnimationPlayable.h"

#include <optional>
#include <vector>

// A leaf of an animation graph that writes fixed values: each given value is written and marked,
// every other flag is cleared. It counts its evaluations and keeps the last input it was handed.
class FixedValuesPlayable final : public AnimationPlayable
{
public:
    void Evaluate(const AnimatorBindingInfo& bindings, const AnimationEvaluationInput& input,
                  halvorn::AnimationNodeOutput& output) override;

    std::vector<std::optional<float>> floats;
    std::vector<std::optional<int32_t>> ints;
    std::vector<std::optional<halvorn::float4>> quaternions;
    int evaluations = 0;
    AnimationEvaluationInput lastInput;
    halvorn::AnimationNodeOutput* lastOutput = nullptr;
};
