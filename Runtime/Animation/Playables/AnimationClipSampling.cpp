/*
 * Evaluates one bound clip at one moment and writes values, motion and human pose into a node
 * output. SampleClip maps the time, samples the curves into a temporary buffer, and then runs the
 * helpers in a fixed order: values first, motion next, gravity and velocities after that, and
 * reference corrections last. Each later step relies on what an earlier one left in the output.
 * WriteUnboundClip supplies the result when there is no bound clip or no memory for the samples.
 */
#include "Runtime/Animation/Playables/AnimationClipSampling.h"

#include "Runtime/Animation/AnimatorBindingInfo.h"
#include "Runtime/Animation/Core/AnimationNodeOutput.h"
#include "Runtime/Animation/Core/AvatarRecords.h"
#include "Runtime/Animation/Core/ClipSet.h"
#include "Runtime/Animation/Core/HumanPoseOperations.h"
#include "Runtime/Animation/Core/MotionOutputMixing.h"
#include "Runtime/Animation/Core/MuscleClipEvaluation.h"
#include "Runtime/Animation/Core/ValueArrayBinding.h"
#include "Runtime/Animation/Core/ValueArrayOperations.h"
#include "Runtime/Animation/Playables/AnimationPlayable.h"
#include "Runtime/CoreServices/Logging/LogSink.h"

#include <cstdint>

namespace
{
using halvorn::AnimationNodeOutput;
using halvorn::ClipMuscleConstant;

// Integer curves name rows of one 32-bit value each in the clip's table.
constexpr uint32_t kIntRowStride = sizeof(int32_t);

// The clip's start, stop and reference values of what it drives, for one evaluation.
class ClipReferenceValues
{
public:
    // The arrays are all created up front; one that cannot be created stays null, and IsReady
    // reports it.
    ClipReferenceValues(const AnimatorBindingInfo& bindings, halvorn::memory::Allocator& allocator)
        : m_Allocator(allocator),
          m_Start(Create(bindings)),
          m_Stop(Create(bindings)),
          m_Reference(Create(bindings))
    {
    }
    // The allocator is held by reference and used again here, so it has to outlive this object.
    ~ClipReferenceValues()
    {
        halvorn::DestroyValueArray(m_Start, m_Allocator);
        halvorn::DestroyValueArray(m_Stop, m_Allocator);
        halvorn::DestroyValueArray(m_Reference, m_Allocator);
    }
    // A copy would hold the same three pointers and destroy the arrays twice.
    ClipReferenceValues(const ClipReferenceValues&) = delete;
    ClipReferenceValues& operator=(const ClipReferenceValues&) = delete;

    // Has to be true before Start, Stop or Reference is called, because they dereference their
    // pointers.
    bool IsReady() const { return m_Start != nullptr && m_Stop != nullptr && m_Reference != nullptr; }
    halvorn::ValueArray& Start() { return *m_Start; }
    halvorn::ValueArray& Stop() { return *m_Stop; }
    halvorn::ValueArray& Reference() { return *m_Reference; }

private:
    halvorn::ValueArray* Create(const AnimatorBindingInfo& bindings)
    {
        return bindings.valueDescription != nullptr ? halvorn::CreateValueArray(*bindings.valueDescription, m_Allocator)
                                                    : nullptr;
    }

    // Declared before the arrays because members are initialised in declaration order and Create
    // uses the allocator.
    halvorn::memory::Allocator& m_Allocator;
    halvorn::ValueArray* m_Start;
    halvorn::ValueArray* m_Stop;
    halvorn::ValueArray* m_Reference;
};

// Values handed down by the caller win over the defaults. The result is null when neither is
// present, so callers test it.
const halvorn::ValueArray* BaseValuesOf(const AnimatorBindingInfo& bindings, const AnimationEvaluationInput& input)
{
    return input.baseValues != nullptr ? input.baseValues : bindings.defaultValues;
}

void WriteSampledValues(const ClipSampling& sampling, const AnimatorBindingInfo& bindings,
                        const AnimationEvaluationInput& input, const float* samples, AnimationNodeOutput& output)
{
    if (output.m_Values == nullptr || output.m_ValueMask == nullptr || sampling.bindings == nullptr)
        return;
    // Values without a curve: the default, unmarked, so that mixing completes them with the default;
    // or the base, marked, so that the state holds what lies below it.
    const halvorn::ValueArray* fill =
        sampling.writeDefaultValues ? bindings.defaultValues : BaseValuesOf(bindings, input);
    // The fill is taken by reference, so when no fill exists the output's own values stand in for
    // it. The last argument is true in the hold case, which marks values without a curve as
    // written.
    halvorn::ValueArrayFromClipSamples(fill != nullptr ? *fill : *output.m_Values, samples, sampling.bindings->m_Tables,
                                       kIntRowStride, *output.m_Values, *output.m_ValueMask,
                                       !sampling.writeDefaultValues);
}

void MakeHumanPoseAdditive(const ClipMuscleConstant& muscleClip, halvorn::HumanPose& pose)
{
    halvorn::HumanPose reference;
    halvorn::InitHumanPose(reference);
    halvorn::GetClipStartPose(muscleClip, reference);
    // The pose is both operand and destination, so it ends up as the difference from the clip's
    // start pose.
    halvorn::SubHumanPose(pose, pose, reference);
    // Goals are reset after the subtraction, which writes into the same pose. An additive pose
    // thus carries no goal offset.
    for (halvorn::HumanGoal& goal : pose.m_GoalArray)
        goal.m_X = halvorn::kIdentityXform;
}

void EvaluateMotion(const ClipSampling& sampling, const AnimatorBindingInfo& bindings,
                    const AnimationEvaluationInput& input, const halvorn::ClipMuscleInput& muscleInput,
                    const float* samples, uint32_t sampleCount, AnimationNodeOutput& output)
{
    // Null unless the avatar uses root motion or is humanoid, so other avatars skip the whole
    // step.
    halvorn::MotionOutput* motion = bindings.rootMotion || bindings.humanoid ? output.m_MotionOutput : nullptr;
    if (motion == nullptr)
        return;
    const ClipMuscleConstant& muscleClip = *sampling.muscleClip;
    // A humanoid binding without a pose in the output falls through to the branches below, where
    // generic root motion still needs the rootMotion flag.
    if (bindings.humanoid && output.m_HumanPose != nullptr)
    {
        // Both calls work on the same motion and clip memory, the one for the previous time first.
        halvorn::EvaluatePreviousMuscleClipX(muscleClip, muscleInput, *motion, *sampling.memory);
        halvorn::EvaluateHumanMuscleClip(muscleClip, muscleInput, samples, sampleCount, *motion, *output.m_HumanPose,
                                         *sampling.memory);
        // An additive clip keeps its relative pose but gives up its motion, as the generic branch
        // below does too.
        if (input.additive)
        {
            MakeHumanPoseAdditive(muscleClip, *output.m_HumanPose);
            halvorn::ResetMotionOutput(*motion);
        }
        // Copied after the additive step so that the base pose is relative as well.
        if (output.m_HumanPoseBase != nullptr)
            halvorn::CopyHumanPose(*output.m_HumanPoseBase, *output.m_HumanPose, false);
    }
    else if (input.additive)
        halvorn::ResetMotionOutput(*motion);
    else if (bindings.rootMotion)
        halvorn::EvaluateGenericRootMotion(muscleClip, muscleInput, *motion, *sampling.memory);
}

// The gravity weight the clip wrote, else full gravity; then the velocities as motion over the frame
// so that inputs blend by what they move.
void FinishMotion(const AnimatorBindingInfo& bindings, const AnimationEvaluationInput& input,
                  AnimationNodeOutput& output)
{
    halvorn::MotionOutput* motion = bindings.rootMotion || bindings.humanoid ? output.m_MotionOutput : nullptr;
    if (motion == nullptr)
        return;
    float gravity = 1.0f;
    const int32_t index = bindings.gravityWeightIndex;
    // The sign is tested before the cast, since -1 as an unsigned number would be 4294967295. A
    // weight the clip did not mark as written keeps full gravity.
    if (index >= 0 && output.m_Values != nullptr && output.m_ValueMask != nullptr &&
        static_cast<uint32_t>(index) < output.m_Values->m_FloatCount &&
        static_cast<uint32_t>(index) < output.m_ValueMask->m_FloatCount && output.m_ValueMask->m_FloatValues[index])
    {
        gravity = output.m_Values->m_FloatValues[index];
    }
    motion->m_GravityWeight = gravity;
    if (input.avatarInput != nullptr && input.avatarInput->m_NoVelocityFromDeltas)
        return;
    // A velocity of 3 per second over a 0.02 second frame becomes a movement of 0.06. Whoever
    // consumes the blended motion has to expect movement here, unless m_NoVelocityFromDeltas left
    // the velocities alone.
    motion->m_Velocity = motion->m_Velocity * motion->m_DeltaTime;
    motion->m_AngularVelocity = motion->m_AngularVelocity * motion->m_DeltaTime;
}

void ApplyReferences(const ClipSampling& sampling, const AnimatorBindingInfo& bindings,
                     const AnimationEvaluationInput& input, float normalizedTime, halvorn::memory::Allocator& allocator,
                     AnimationNodeOutput& output)
{
    const ClipMuscleConstant& muscleClip = *sampling.muscleClip;
    const bool loopBlend = muscleClip.m_LoopTime && muscleClip.m_LoopBlend;
    // Clips that are neither additive nor loop blended return before the three temporary arrays
    // are created.
    if (!(input.additive || loopBlend) || output.m_Values == nullptr || output.m_ValueMask == nullptr ||
        sampling.bindings == nullptr)
        return;
    ClipReferenceValues references(bindings, allocator);
    if (!references.IsReady())
    {
        ErrorString("Animation clip: no memory for its reference values; it plays without them this frame");
        return;
    }
    // Fills all three arrays in one pass; the two steps below read from them.
    halvorn::ValueArrayDeltasFromClip(muscleClip, sampling.bindings->m_Tables, *output.m_ValueMask, references.Start(),
                                      references.Stop(), references.Reference());
    if (input.additive)
        halvorn::SubtractValueArrayReference(references.Reference(), *output.m_Values, *output.m_ValueMask);
    if (loopBlend)
    {
        // The correction depends on the position inside the clip, so normalizedTime is the mapped
        // clip time and not the raw quotient of time and length.
        halvorn::AddValueArrayDifference(references.Start(), references.Stop(), *output.m_Values, *output.m_ValueMask,
                                         normalizedTime);
    }
}
}

void WriteUnboundClip(const AnimatorBindingInfo& bindings, const AnimationEvaluationInput& input,
                      bool writeDefaultValues, AnimationNodeOutput& output)
{
    if (output.m_ValueMask == nullptr)
        return;
    // One flag decides the whole mask: with defaults wanted no value counts as written, otherwise
    // all do.
    halvorn::FillValueArrayMask(*output.m_ValueMask, !writeDefaultValues);
    const halvorn::ValueArray* base = BaseValuesOf(bindings, input);
    // The base can be the output itself, because the layer mixer hands layer 0 its own values as
    // base; the copy is then skipped.
    if (!writeDefaultValues && base != nullptr && output.m_Values != nullptr && base != output.m_Values)
        halvorn::CopyValueArray(*base, *output.m_Values);
}

void SampleClip(const ClipSampling& sampling, const AnimatorBindingInfo& bindings,
                const AnimationEvaluationInput& input, AnimationNodeOutput& output)
{
    // The muscle clip, its curves and the clip memory are dereferenced unchecked.
    // AnimationClipPlayable gets here with all three present, because it binds them together and
    // tests them first.
    const ClipMuscleConstant& muscleClip = *sampling.muscleClip;
    const halvorn::Clip& curves = *muscleClip.m_Clip;
    const float length = sampling.length;
    // For length 2, a time of 3 gives 1.5. A zero length gives 0 instead of a division by zero.
    const float normalized = length != 0.0f ? sampling.time / length : 0.0f;
    const float previousNormalized = length != 0.0f ? sampling.previousTime / length : 0.0f;
    const halvorn::ClipTime clipTime = halvorn::ComputeClipTime(
        muscleClip.m_LoopTime, normalized < 0.0f, normalized, muscleClip.m_StartTime, muscleClip.m_StopTime,
        muscleClip.m_CycleOffset + sampling.cycleOffset, sampling.speed);

    // Serves the samples and the reference arrays, so it has to outlive both.
    halvorn::memory::HalvornAllocator temporary(MemoryLabel::TempAlloc);
    halvorn::ClipOutput* samples = halvorn::CreateClipOutput(curves, temporary);
    if (samples == nullptr)
    {
        ErrorString("Animation clip: no memory to sample it; it is left out this frame");
        // Passing true whatever the sampling asks leaves every value unmarked, so the failed clip
        // contributes nothing.
        WriteUnboundClip(bindings, input, true, output);
        AnimationPlayable::ResetMotionAndPoses(bindings, output);
        return;
    }
    halvorn::EvaluateClip(curves, clipTime.time, *sampling.memory, *samples);
    const float* values = samples->m_Values.Get();
    const uint32_t valueCount = halvorn::GetClipCurveCount(curves);
    // Has to run before FinishMotion, which reads the gravity weight from the values and mask
    // written here.
    WriteSampledValues(sampling, bindings, input, values, output);

    const halvorn::AvatarInput* avatar = input.avatarInput;
    halvorn::ClipMuscleInput muscleInput{};
    // Motion gets the unwrapped times, which can pass 1 on a looping clip, whereas the curves
    // above were sampled at the mapped clip time.
    muscleInput.m_Time = normalized;
    muscleInput.m_PreviousTime = previousNormalized;
    muscleInput.m_TargetIndex = avatar != nullptr ? avatar->m_TargetIndex : -1;
    muscleInput.m_TargetTime = avatar != nullptr ? avatar->m_TargetTime : 1.0f;
    muscleInput.m_Speed = sampling.speed;
    muscleInput.m_Mirror = sampling.mirror;
    // Just the playable's share; the clip's own offset travels with muscleClip in the same calls.
    muscleInput.m_CycleOffset = sampling.cycleOffset;
    EvaluateMotion(sampling, bindings, input, muscleInput, values, valueCount, output);
    FinishMotion(bindings, input, output);
    // Runs last, so the gravity weight was read before an additive reference or a loop correction
    // changed the values.
    ApplyReferences(sampling, bindings, input, clipTime.normalizedTime, temporary, output);
    halvorn::DestroyClipOutput(samples, temporary);
}
