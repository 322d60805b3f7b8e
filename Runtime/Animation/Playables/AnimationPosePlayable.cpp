/*
 * Keeps one output block and copies it out whenever it is evaluated. AllocateMemory creates the
 * block, BeforeEvaluate fills it through CapturePose while a request is pending, and Evaluate
 * reads it. Since the capture runs ahead of the evaluation, it stores what the given output still
 * holds from before.
 */
#include "Runtime/Animation/Playables/AnimationPosePlayable.h"

#include "Runtime/Animation/AnimatorBindingInfo.h"
#include "Runtime/Animation/Core/AnimationNodeOutput.h"
#include "Runtime/Animation/Core/ValueArray.h"
#include "Runtime/Animation/Playables/AnimationOutputScratch.h"

AnimationPosePlayable::~AnimationPosePlayable()
{
    DestroyStoredOutput();
}

void AnimationPosePlayable::DestroyStoredOutput()
{
    halvorn::DestroyAnimationNodeOutput(m_StoredOutput, GetAllocator());
    // Cleared because the release, a new allocation and the destructor all come through here, and
    // the block must be freed once.
    m_StoredOutput = nullptr;
}

void AnimationPosePlayable::ReleaseScriptHandle()
{
    DestroyStoredOutput();
    AnimationPlayable::ReleaseScriptHandle();
}

void AnimationPosePlayable::AllocateMemory(const AnimatorBindingInfo& bindings)
{
    // A repeated call keeps the captured pose. To get a block for other bindings,
    // ReleaseScriptHandle has to lower the ready flag first.
    if (IsMemoryReady())
        return;
    DestroyStoredOutput();
    m_StoredOutput = CreateBoundOutput(bindings, GetAllocator());
    AnimationPlayable::AllocateMemory(bindings);
}

void AnimationPosePlayable::Evaluate(const AnimatorBindingInfo& bindings, const AnimationEvaluationInput& input,
                                     halvorn::AnimationNodeOutput& output)
{
    // Without a block the node reports that it wrote nothing.
    if (m_StoredOutput == nullptr)
    {
        if (output.m_ValueMask != nullptr)
            halvorn::FillValueArrayMask(*output.m_ValueMask, false);
        ResetMotionAndPoses(bindings, output);
        return;
    }
    halvorn::CopyAnimationNodeOutput(*m_StoredOutput, output, bindings.rootMotion, bindings.humanoid,
                                     MaskOrFull(input.humanPoseMask));
}

void AnimationPosePlayable::BeforeEvaluate(const AnimatorBindingInfo& bindings, halvorn::AnimationNodeOutput* output)
{
    if (output != nullptr)
        CapturePose(bindings, *output);
    AnimationPlayable::BeforeEvaluate(bindings, output);
}

void AnimationPosePlayable::CapturePose(const AnimatorBindingInfo& bindings, const halvorn::AnimationNodeOutput& output)
{
    // Without a block the request stays pending, so the capture is made up for once memory is
    // there.
    if (!m_CaptureRequested || m_StoredOutput == nullptr)
        return;
    // Stored under the full mask, so that the caller's mask in Evaluate alone decides which parts
    // are played back.
    halvorn::CopyAnimationNodeOutput(output, *m_StoredOutput, bindings.rootMotion, bindings.humanoid,
                                     halvorn::FullHumanPoseMask());
    m_CaptureRequested = false;
}
