#pragma once

#include "Runtime/Animation/Core/Allocator.h"

// What one playable of an animation graph evaluates into: the animated values with a flag per
// value, and, as the avatar needs them, its root motion and its human poses.
namespace halvorn
{
struct ValueArray;
struct ValueArrayMask;
struct ValueArrayConstant;
struct MotionOutput;
struct HumanPose;
struct HumanPoseMask;

struct AnimationNodeOutput
{
    ValueArray* m_Values;
    ValueArrayMask* m_ValueMask;
    // Present when root motion is wanted or the avatar is human.
    MotionOutput* m_MotionOutput;
    // Present for a human avatar.
    HumanPose* m_HumanPose;
    // Present for a human avatar unless the caller leaves the second pose out.
    HumanPose* m_HumanPoseBase;
};

// Values at their start values, every flag clear, an identity motion output and neutral poses.
// Null, with nothing kept, when the allocator cannot serve every part.
AnimationNodeOutput* CreateAnimationNodeOutput(const ValueArrayConstant& description, bool rootMotion, bool human,
                                               bool leaveOutSecondPose, memory::Allocator& allocator);
void DestroyAnimationNodeOutput(AnimationNodeOutput* output, memory::Allocator& allocator);
// Values and flags as far as both arrays reach; the motion output when both have one; for a human
// the poses under the mask (the second only when the destination has one).
void CopyAnimationNodeOutput(const AnimationNodeOutput& source, AnimationNodeOutput& destination, bool rootMotion,
                             bool human, const HumanPoseMask& mask);
}
