/*
 * Builds, frees and copies the result of evaluating one playable, whose parts are separate
 * allocations from a single allocator. A part that was not asked for stays null, and copying
 * decides by those null pointers what to transfer. Destruction needs the allocator that creation
 * used, and creation calls it to back out when a part cannot be had.
 */
#include "Runtime/Animation/Core/AnimationNodeOutput.h"

#include "Runtime/Animation/Core/AvatarRecords.h"
#include "Runtime/Animation/Core/HumanPoseOperations.h"
#include "Runtime/Animation/Core/MotionOutputMixing.h"
#include "Runtime/Animation/Core/ValueArrayOperations.h"

#include <new>

namespace halvorn
{
namespace
{
HumanPose* CreateNeutralHumanPose(memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(HumanPose), 16);
    if (memory == nullptr)
        return nullptr;
    HumanPose* pose = new (memory) HumanPose{};
    InitHumanPose(*pose);
    return pose;
}
}

AnimationNodeOutput* CreateAnimationNodeOutput(const ValueArrayConstant& description, bool rootMotion, bool human,
                                               bool leaveOutSecondPose, memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(AnimationNodeOutput), 8);
    if (memory == nullptr)
        return nullptr;
    // Value-initialisation nulls the part pointers, so after a failure below the destroy call
    // finds null rather than garbage for parts that were never reached.
    AnimationNodeOutput* output = new (memory) AnimationNodeOutput{};
    output->m_Values = CreateValueArray(description, allocator);
    output->m_ValueMask = CreateValueArrayMask(description, allocator);
    bool served = output->m_Values != nullptr && output->m_ValueMask != nullptr;
    // Each further part is tried only while the earlier ones succeeded. A human avatar without
    // root motion and with the second pose left out ends up with values, flags, a motion output
    // and one pose.
    if (served && (rootMotion || human))
        served = (output->m_MotionOutput = CreateMotionOutput(allocator)) != nullptr;
    if (served && human)
        served = (output->m_HumanPose = CreateNeutralHumanPose(allocator)) != nullptr;
    if (served && human && !leaveOutSecondPose)
        served = (output->m_HumanPoseBase = CreateNeutralHumanPose(allocator)) != nullptr;
    if (served)
        return output;
    DestroyAnimationNodeOutput(output, allocator);
    return nullptr;
}

void DestroyAnimationNodeOutput(AnimationNodeOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    // The parts go before the output, because their pointers are read from it.
    DestroyValueArray(output->m_Values, allocator);
    DestroyValueArrayMask(output->m_ValueMask, allocator);
    DestroyMotionOutput(output->m_MotionOutput, allocator);
    allocator.Deallocate(output->m_HumanPose);
    allocator.Deallocate(output->m_HumanPoseBase);
    allocator.Deallocate(output);
}

void CopyAnimationNodeOutput(const AnimationNodeOutput& source, AnimationNodeOutput& destination, bool rootMotion,
                             bool human, const HumanPoseMask& mask)
{
    // A part missing on either side is skipped and the destination keeps what it held.
    // CopyValueArray takes the source first, while the other copies here take the destination
    // first.
    if (source.m_Values != nullptr && destination.m_Values != nullptr)
        CopyValueArray(*source.m_Values, *destination.m_Values);
    if (source.m_ValueMask != nullptr && destination.m_ValueMask != nullptr)
        CopyValueArrayMask(*destination.m_ValueMask, *source.m_ValueMask);
    if (source.m_MotionOutput != nullptr && destination.m_MotionOutput != nullptr)
        CopyMotionOutput(*destination.m_MotionOutput, *source.m_MotionOutput, rootMotion, human, mask);
    // Without the human flag, poses already in the destination are left as they were.
    if (!human)
        return;
    if (source.m_HumanPose != nullptr && destination.m_HumanPose != nullptr)
        CopyHumanPoseMasked(*destination.m_HumanPose, *source.m_HumanPose, mask);
    if (source.m_HumanPoseBase != nullptr && destination.m_HumanPoseBase != nullptr)
        CopyHumanPoseMasked(*destination.m_HumanPoseBase, *source.m_HumanPoseBase, mask);
}
}
