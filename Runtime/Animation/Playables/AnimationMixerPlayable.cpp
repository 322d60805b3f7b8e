/*
 * Sums the results of the inputs that carry a positive weight into the caller's output. Evaluate
 * clears that output, lets the active inputs evaluate one after another into a shared scratch
 * output, adds each result with its weight, and closes the sum with the weights gathered and the
 * controller's defaults. The helpers must run in that order, because the output itself holds the
 * running sum and the scratch holds the weight per value. A lone input of weight one skips the sum
 * and writes straight to the output.
 */
#include "Runtime/Animation/Playables/AnimationMixerPlayable.h"

#include "Runtime/Animation/AnimatorBindingInfo.h"
#include "Runtime/Animation/Core/AnimationNodeOutput.h"
#include "Runtime/Animation/Core/HumanPoseOperations.h"
#include "Runtime/Animation/Core/MotionOutputMixing.h"
#include "Runtime/Animation/Core/ValueArray.h"
#include "Runtime/Animation/Core/ValueArrayOperations.h"
#include "Runtime/Animation/Playables/AnimationOutputScratch.h"
#include "Runtime/CoreServices/Logging/LogSink.h"

namespace
{
struct ActiveInput
{
    // Not null, and weight is above zero: Evaluate filters before it adds an entry.
    AnimationPlayable* playable;
    float weight;
};

// One step of the weighted sum of the mixer's inputs.
void AccumulateInput(const AnimatorBindingInfo& bindings, const halvorn::HumanPoseMask& mask,
                     const halvorn::AnimationNodeOutput& input, halvorn::ValueArrayWeight& weights, float weight,
                     halvorn::AnimationNodeOutput& sum)
{
    halvorn::AccumulateValueArray(*sum.m_Values, weights, *sum.m_ValueMask, *input.m_Values, *input.m_ValueMask,
                                  weight);
    // Either side may lack a motion output; that part is then left out of the sum.
    if ((bindings.rootMotion || bindings.humanoid) && sum.m_MotionOutput != nullptr && input.m_MotionOutput != nullptr)
    {
        halvorn::AccumulateMotionOutput(*sum.m_MotionOutput, *input.m_MotionOutput, bindings.rootMotion,
                                        bindings.humanoid, mask, weight);
    }
    if (!bindings.humanoid)
        return;
    if (sum.m_HumanPose != nullptr && input.m_HumanPose != nullptr)
        halvorn::AccumulateHumanPose(*sum.m_HumanPose, *input.m_HumanPose, weight);
    // The two poses are tested apart from each other, so outputs that share just one of them still
    // get that one summed.
    if (sum.m_HumanPoseBase != nullptr && input.m_HumanPoseBase != nullptr)
        halvorn::AccumulateHumanPose(*sum.m_HumanPoseBase, *input.m_HumanPoseBase, weight);
}

// Must run before the first AccumulateInput, or what the output held before would be summed in.
// The values themselves are not touched; the all-false mask marks them as not yet written.
void StartAccumulation(const AnimatorBindingInfo& bindings, halvorn::AnimationNodeOutput& output)
{
    halvorn::FillValueArrayMask(*output.m_ValueMask, false);
    if ((bindings.rootMotion || bindings.humanoid) && output.m_MotionOutput != nullptr)
        halvorn::ClearMotionOutputForAccumulation(*output.m_MotionOutput);
    if (!bindings.humanoid)
        return;
    if (output.m_HumanPose != nullptr)
        halvorn::ClearHumanPoseForAccumulation(*output.m_HumanPose);
    if (output.m_HumanPoseBase != nullptr)
        halvorn::ClearHumanPoseForAccumulation(*output.m_HumanPoseBase);
}

// Closes the sum. Values use their own weight sums, because inputs may write different values,
// while motion and poses share the one total. With weights 0.25 and 0.5 the total is 0.75, but a
// value written by the second input alone has gathered 0.5 and takes its rest from the defaults.
void FinishAccumulation(const AnimatorBindingInfo& bindings, const halvorn::HumanPoseMask& mask,
                        const halvorn::ValueArrayWeight& weights, float totalWeight,
                        halvorn::AnimationNodeOutput& output)
{
    halvorn::FinishValueArrayAccumulation(*output.m_Values, *output.m_ValueMask, weights, bindings.defaultValues);
    if ((bindings.rootMotion || bindings.humanoid) && output.m_MotionOutput != nullptr)
    {
        halvorn::FinishMotionOutputAccumulation(*output.m_MotionOutput, bindings.rootMotion, bindings.humanoid, mask,
                                                totalWeight);
    }
    if (!bindings.humanoid)
        return;
    if (output.m_HumanPose != nullptr)
        halvorn::FinishHumanPoseAccumulation(*output.m_HumanPose, totalWeight);
    if (output.m_HumanPoseBase != nullptr)
        halvorn::FinishHumanPoseAccumulation(*output.m_HumanPoseBase, totalWeight);
}
}

void AnimationMixerPlayable::Evaluate(const AnimatorBindingInfo& bindings, const AnimationEvaluationInput& input,
                                      halvorn::AnimationNodeOutput& output)
{
    dynamic_array<ActiveInput> active(MemoryLabel::TempAlloc);
    for (size_t port = 0; port < GetInputCount(); ++port)
    {
        AnimationPlayable* source = GetAnimationInput(port);
        // Empty ports, inputs of another kind and weights of zero or below drop out, so
        // totalWeight is above zero whenever the list is not empty.
        if (source != nullptr && GetInputWeightAt(port) > 0.0f)
            active.push_back({source, GetInputWeightAt(port)});
    }
    // Weights 1 and 0 leave one entry and end up here. A lone input of weight 0.5 does not, since
    // its values still need their share of the defaults.
    if (active.size() == 1 && active[0].weight == 1.0f)
    {
        active[0].playable->Evaluate(bindings, input, output);
        return;
    }
    AnimationOutputScratch scratch(bindings);
    if (active.empty() || !scratch.IsReady() || output.m_Values == nullptr || output.m_ValueMask == nullptr)
    {
        // Having no active input is a normal case and stays silent; only a failure that drops
        // inputs is reported.
        if (!active.empty())
            ErrorString("Animation mixer: no memory for its temporary output; its inputs are left out this frame");
        // An all-false mask tells the caller that no value was written, so the old contents of
        // m_Values do not count as a result.
        if (output.m_ValueMask != nullptr)
            halvorn::FillValueArrayMask(*output.m_ValueMask, false);
        ResetMotionAndPoses(bindings, output);
        return;
    }
    const halvorn::HumanPoseMask mask = MaskOrFull(input.humanPoseMask);
    StartAccumulation(bindings, output);
    float totalWeight = 0.0f;
    for (const ActiveInput& entry : active)
    {
        // The scratch output is reused, so a result has to be added before the next input
        // overwrites it.
        entry.playable->Evaluate(bindings, input, scratch.Output());
        AccumulateInput(bindings, mask, scratch.Output(), scratch.Weights(), entry.weight, output);
        // The weights are not normalised beforehand: two inputs of weight 1 give a total of 2,
        // which the finishing step has to deal with.
        totalWeight += entry.weight;
    }
    FinishAccumulation(bindings, mask, scratch.Weights(), totalWeight, output);
}
