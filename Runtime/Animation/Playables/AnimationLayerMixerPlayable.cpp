/*
 * Stacks its inputs as layers, blending them in port order so that later ports go over earlier
 * ones. AllocateMemory gives each input an output buffer; Evaluate runs an input into its buffer
 * through EvaluateLayer and then blends values, motion and poses into the result. Layer 0's buffer
 * doubles as the base values for the layers, which is why it is filled with defaults at the start
 * and refreshed even when a single layer bypasses the blending.
 */
#include "Runtime/Animation/Playables/AnimationLayerMixerPlayable.h"

#include "Runtime/Animation/AnimatorBindingInfo.h"
#include "Runtime/Animation/Core/AnimationNodeOutput.h"
#include "Runtime/Animation/Core/AvatarConstant.h"
#include "Runtime/Animation/Core/HumanConstant.h"
#include "Runtime/Animation/Core/HumanPoseOperations.h"
#include "Runtime/Animation/Core/MotionOutputMixing.h"
#include "Runtime/Animation/Core/ValueArray.h"
#include "Runtime/Animation/Core/ValueArrayOperations.h"
#include "Runtime/Animation/Playables/AnimationOutputScratch.h"

namespace
{
// The second mask word starts at bit 32, hence the subtraction: a bit numbered 35 would become 1
// << 3, or 8.
constexpr uint32_t kLeftHandGoalBit = 1u << (halvorn::kMaskLeftHandBit - 32);
constexpr uint32_t kRightHandGoalBit = 1u << (halvorn::kMaskRightHandBit - 32);

// The layer's human mask, keeping a hand only where the avatar has that hand.
halvorn::HumanPoseMask GoalMaskOf(const AnimatorBindingInfo& bindings, const halvorn::HumanPoseMask& mask)
{
    // Works on a copy, so the mask owned by the layer or the caller stays as it was.
    halvorn::HumanPoseMask goals = mask;
    const halvorn::HumanConstant* human = bindings.avatar != nullptr ? bindings.avatar->m_Human.Get() : nullptr;
    // Without an avatar or its human data both hand bits are cleared.
    if (human == nullptr || !human->m_HasLeftHand)
        goals.word1 &= ~kLeftHandGoalBit;
    if (human == nullptr || !human->m_HasRightHand)
        goals.word1 &= ~kRightHandGoalBit;
    return goals;
}

void BlendLayerPoses(const AnimatorBindingInfo& bindings, const AnimationLayer& layer,
                     const halvorn::HumanPoseMask& callerMask, const halvorn::AnimationNodeOutput& layerOutput,
                     float weight, halvorn::AnimationNodeOutput& output)
{
    const halvorn::HumanPoseMask mask = layer.humanPoseMask != nullptr ? *layer.humanPoseMask : callerMask;
    // Additive layers add no motion. The others blend it with the plain mask, while the poses
    // below use the one narrowed by GoalMaskOf.
    if ((bindings.rootMotion || bindings.humanoid) && !layer.additive && output.m_MotionOutput != nullptr &&
        layerOutput.m_MotionOutput != nullptr)
    {
        halvorn::BlendMotionOutput(*output.m_MotionOutput, *layerOutput.m_MotionOutput,
                                   bindings.rootMotion && layer.rootMotion, bindings.humanoid, mask, weight);
    }
    if (!bindings.humanoid)
        return;
    const halvorn::HumanPoseMask goals = GoalMaskOf(bindings, mask);
    // Both functions share one signature, so the choice made here serves the pose and the base
    // pose alike.
    const auto blend = layer.additive ? &halvorn::AddHumanPoseWeighted : &halvorn::BlendHumanPose;
    if (output.m_HumanPose != nullptr && layerOutput.m_HumanPose != nullptr)
        blend(*output.m_HumanPose, *layerOutput.m_HumanPose, goals, weight);
    // The base pose is blended when the mask includes the root, so a layer without the root leaves
    // it unchanged.
    if (halvorn::TestMaskBit(goals, halvorn::kMaskRootBit) && output.m_HumanPoseBase != nullptr &&
        layerOutput.m_HumanPoseBase != nullptr)
    {
        blend(*output.m_HumanPoseBase, *layerOutput.m_HumanPoseBase, goals, weight);
    }
}
}

AnimationLayerMixerPlayable::~AnimationLayerMixerPlayable()
{
    DestroyLayerOutputs();
}

AnimationLayer* AnimationLayerMixerPlayable::GetLayer(size_t port)
{
    // The port must be below the number of layers. The pointer leads into a growing array, so it
    // should not be kept across a SetInput that adds a layer.
    return &m_Layers[port];
}

const AnimationLayer* AnimationLayerMixerPlayable::GetLayer(size_t port) const
{
    return &m_Layers[port];
}

const halvorn::AnimationNodeOutput* AnimationLayerMixerPlayable::GetLayerOutput(size_t port) const
{
    // Null for a port without a buffer, as before AllocateMemory, and also where creating the
    // buffer failed.
    return port < m_LayerOutputs.size() ? m_LayerOutputs[port] : nullptr;
}

bool AnimationLayerMixerPlayable::SetInput(Playable* source, int port)
{
    if (!AnimationPlayable::SetInput(source, port))
        return false;
    // Keeps at least one layer per input, which Evaluate relies on when it indexes m_Layers by
    // port. Replacing an input on an existing port keeps that layer's settings.
    while (m_Layers.size() < GetInputCount())
        m_Layers.push_back(AnimationLayer{});
    return true;
}

void AnimationLayerMixerPlayable::ReleaseScriptHandle()
{
    if (IsMemoryReady())
        DestroyLayerOutputs();
    AnimationPlayable::ReleaseScriptHandle();
}

void AnimationLayerMixerPlayable::DestroyLayerOutputs()
{
    for (halvorn::AnimationNodeOutput* output : m_LayerOutputs)
        halvorn::DestroyAnimationNodeOutput(output, GetAllocator());
    // The emptied list makes a second call do nothing and no longer matches a non-zero input
    // count, so AllocateMemory builds new buffers.
    m_LayerOutputs.clear();
}

void AnimationLayerMixerPlayable::AllocateMemory(const AnimatorBindingInfo& bindings)
{
    if (IsMemoryReady())
        return;
    // Buffers are kept when their number still fits the inputs.
    if (m_LayerOutputs.size() != GetInputCount())
    {
        DestroyLayerOutputs();
        for (size_t port = 0; port < GetInputCount(); ++port)
            m_LayerOutputs.push_back(CreateBoundOutput(bindings, GetAllocator()));
    }
    for (halvorn::AnimationNodeOutput* output : m_LayerOutputs)
    {
        // Layer 0's values are read as the base before anything has been evaluated into them, so
        // they have to start as the defaults.
        if (output != nullptr && bindings.defaultValues != nullptr)
            halvorn::CopyValueArray(*bindings.defaultValues, *output->m_Values);
    }
    AnimationPlayable::AllocateMemory(bindings);
}

void AnimationLayerMixerPlayable::EvaluateLayer(size_t port, const AnimatorBindingInfo& bindings,
                                                const AnimationEvaluationInput& input,
                                                halvorn::AnimationNodeOutput& layerOutput)
{
    const AnimationLayer& layer = m_Layers[port];
    // For port 0 among several layers this is the very buffer being written, still holding the
    // values of its last evaluation.
    const halvorn::AnimationNodeOutput* base = GetLayerOutput(0);
    AnimationEvaluationInput layerInput;
    layerInput.avatarInput = input.avatarInput;
    layerInput.additive = layer.additive;
    layerInput.humanPoseMask = layer.humanPoseMask != nullptr ? layer.humanPoseMask : input.humanPoseMask;
    layerInput.baseValues = base != nullptr ? base->m_Values : nullptr;
    // The input must not be null; both callers in Evaluate test it first.
    GetAnimationInput(port)->Evaluate(bindings, layerInput, layerOutput);
    // Applied after the evaluation, which writes the mask itself. A value stays marked when the
    // input wrote it and the layer allows it.
    if (layer.valueMask != nullptr && layerOutput.m_ValueMask != nullptr)
        halvorn::AndValueArrayMask(*layerOutput.m_ValueMask, *layer.valueMask);
}

void AnimationLayerMixerPlayable::Evaluate(const AnimatorBindingInfo& bindings, const AnimationEvaluationInput& input,
                                           halvorn::AnimationNodeOutput& output)
{
    // A single layer is the result itself, whatever its weight.
    if (GetInputCount() == 1 && GetAnimationInput(0) != nullptr)
    {
        EvaluateLayer(0, bindings, input, output);
        const AnimationLayer& layer = m_Layers[0];
        const halvorn::HumanPoseMask mask =
            MaskOrFull(layer.humanPoseMask != nullptr ? layer.humanPoseMask : input.humanPoseMask);
        // This path skips BlendLayerPoses, so the human mask has to be applied here.
        if (bindings.humanoid && output.m_HumanPose != nullptr)
            halvorn::ApplyHumanPoseMask(*output.m_HumanPose, mask);
        // Keeps layer 0's buffer current, since the next evaluation takes its base values from
        // there and GetLayerOutput exposes it.
        if (m_LayerOutputs.size() == 1 && m_LayerOutputs[0] != nullptr)
            halvorn::CopyAnimationNodeOutput(output, *m_LayerOutputs[0], bindings.rootMotion, bindings.humanoid,
                                             halvorn::FullHumanPoseMask());
        // Leaves before the inversion at the end, because here the input itself wrote the mask and
        // set flags already mean written.
        return;
    }
    // Set flags mean "no layer wrote this yet" until the end.
    if (output.m_ValueMask != nullptr)
        halvorn::FillValueArrayMask(*output.m_ValueMask, true);
    // Clears what the last frame left, as the layers below blend on top of the output.
    ResetMotionAndPoses(bindings, output);
    const halvorn::HumanPoseMask callerMask = MaskOrFull(input.humanPoseMask);
    for (size_t port = 0; port < GetInputCount(); ++port)
    {
        const float weight = GetInputWeightAt(port);
        halvorn::AnimationNodeOutput* layerOutput = port < m_LayerOutputs.size() ? m_LayerOutputs[port] : nullptr;
        // A NaN weight is skipped as well. A skipped layer 0 is not evaluated, so its buffer keeps
        // its earlier values as the base for the layers above.
        if (!(weight > 0.0f) || GetAnimationInput(port) == nullptr || layerOutput == nullptr)
            continue;
        EvaluateLayer(port, bindings, input, *layerOutput);
        const AnimationLayer& layer = m_Layers[port];
        if (bindings.defaultValues != nullptr && output.m_Values != nullptr && output.m_ValueMask != nullptr)
        {
            // Takes the running mask along, so the blend can tell a value's first writer from a
            // later one.
            halvorn::BlendValueArrayLayer(*bindings.defaultValues, *layerOutput->m_Values, *layerOutput->m_ValueMask,
                                          layer.additive, *output.m_Values, *output.m_ValueMask, weight);
        }
        BlendLayerPoses(bindings, layer, callerMask, *layerOutput, weight, output);
    }
    // Turns "not yet written" into "written": a value some layer wrote goes from clear to set, and
    // one that no layer touched goes from set to clear.
    if (output.m_ValueMask != nullptr)
        halvorn::InvertValueArrayMask(*output.m_ValueMask);
}
