/*
 * Allocates, fills and frees the records that one avatar instance is evaluated with. Creation goes
 * through one helper that starts each record from its default values, so pointers not yet filled
 * are null. A creation that fails halfway can therefore pass the partly built record to its own
 * destroy or clear function and return null. The value arrays and their mask are handled apart
 * from the rest of the output, because they are replaced whenever a new value description is
 * bound.
 */
#include "Runtime/Animation/Core/AvatarRecords.h"

#include "Runtime/Animation/Core/BlobFlattening.h"
#include "Runtime/Animation/Core/MotionOutputMixing.h"
#include "Runtime/Animation/Core/ValueArray.h"

#include <new>

namespace halvorn
{
namespace
{
// The braces apply the member initializers and zero the remaining plain fields. The caller picks
// an alignment that suits the record. Destroy functions only release the memory and run no
// destructor, so a record must not gain members that need one.
template<class Record>
Record* NewAvatarRecord(memory::Allocator& allocator, uint64_t alignment)
{
    void* memory = allocator.Allocate(sizeof(Record), alignment);
    return memory != nullptr ? new (memory) Record{} : nullptr;
}

// The order t, q, s is part of the written layout; changing it changes what a reader of the blob
// finds.
void WriteAvatarXform(BlobWriter& writer, const xform& x)
{
    for (const float4& part : {x.t, x.q, x.s})
        memory::WriteBlobValue(writer, part);
}

bool HasNodes(const Skeleton* skeleton)
{
    return skeleton != nullptr && skeleton->m_Count > 0;
}
}

AvatarInput* CreateAvatarInput(memory::Allocator& allocator)
{
    return NewAvatarRecord<AvatarInput>(allocator, 4);
}

void DestroyAvatarInput(AvatarInput* input, memory::Allocator& allocator)
{
    allocator.Deallocate(input);
}

// The avatar is not consulted, since the starting state is the same for all avatars.
AvatarMemory* CreateAvatarMemory(const AvatarConstant&, memory::Allocator& allocator)
{
    return NewAvatarRecord<AvatarMemory>(allocator, 16);
}

void DestroyAvatarMemory(AvatarMemory* memory, memory::Allocator& allocator)
{
    allocator.Deallocate(memory);
}

void FlattenAvatarMemory(BlobWriter& writer, const AvatarMemory& memory)
{
    // The block reserves the whole struct and the values follow in declaration order. A field
    // added to AvatarMemory has to be written here at the matching place, or the ones after it
    // land at the wrong offsets.
    writer.PushBlock(sizeof(AvatarMemory), &memory, 16);
    WriteAvatarXform(writer, memory.m_AvatarX);
    WriteAvatarXform(writer, memory.m_LeftFootX);
    WriteAvatarXform(writer, memory.m_RightFootX);
    memory::WriteBlobValue(writer, memory.m_Pivot);
    writer.WriteValue(memory.m_PivotWeight);
    writer.WriteValue(memory.m_FirstEval);
    writer.WriteValue(memory.m_SkeletonPoseOutputReady);
    writer.PopBlock();
}

AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant& constant, memory::Allocator& allocator)
{
    AvatarWorkspace* workspace = NewAvatarRecord<AvatarWorkspace>(allocator, 16);
    if (workspace == nullptr)
        return nullptr;
    // This member has no initializer of its own, so without this line it would start with a zero
    // rotation and zero scale.
    workspace->m_AvatarX = kIdentityXform;
    const HumanConstant* human = constant.m_Human.Get();
    // An avatar that fails this test still gets a workspace, with null poses; the evaluation steps
    // that use the poses check for that.
    if (human != nullptr && HasNodes(human->m_Skeleton.Get()) && !constant.m_AvatarSkeleton.IsNull())
    {
        const Skeleton& skeleton = *human->m_Skeleton;
        workspace->m_BodySkeletonPoseWs = CreateSkeletonPose(skeleton, allocator);
        workspace->m_BodySkeletonPoseWsA = CreateSkeletonPose(skeleton, allocator);
        workspace->m_BodySkeletonPoseWsB = CreateSkeletonPose(skeleton, allocator);
        // The poses exist all together or not at all, which is why the evaluation steps test only
        // the first before using the others.
        if (workspace->m_BodySkeletonPoseWs == nullptr || workspace->m_BodySkeletonPoseWsA == nullptr ||
            workspace->m_BodySkeletonPoseWsB == nullptr)
        {
            DestroyAvatarWorkspace(workspace, allocator);
            return nullptr;
        }
    }
    return workspace;
}

void DestroyAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    DestroySkeletonPose(workspace->m_BodySkeletonPoseWs, allocator);
    DestroySkeletonPose(workspace->m_BodySkeletonPoseWsA, allocator);
    DestroySkeletonPose(workspace->m_BodySkeletonPoseWsB, allocator);
    allocator.Deallocate(workspace);
}

MotionOutput* CreateMotionOutput(memory::Allocator& allocator)
{
    MotionOutput* output = NewAvatarRecord<MotionOutput>(allocator, 16);
    if (output != nullptr)
        InitMotionOutput(*output);
    return output;
}

void DestroyMotionOutput(MotionOutput* output, memory::Allocator& allocator)
{
    allocator.Deallocate(output);
}

AvatarOutput* CreateAvatarOutput(const AvatarConstant& constant, bool transformsWanted, bool motionWanted,
                                 memory::Allocator& allocator)
{
    AvatarOutput* output = NewAvatarRecord<AvatarOutput>(allocator, 8);
    if (output == nullptr)
        return nullptr;
    const Skeleton* skeleton = constant.m_AvatarSkeleton.Get();
    const bool human = !constant.m_Human.IsNull();
    bool served = true;
    // When transforms are wanted but the avatar has no human, no pose is made, and that is not a
    // failure. Matrices are made for any avatar whose skeleton has nodes.
    if (transformsWanted)
    {
        if (human && HasNodes(skeleton))
            served = (output->m_SkeletonPoseOutput = CreateSkeletonPose(*skeleton, allocator)) != nullptr;
    }
    else if (HasNodes(skeleton))
    {
        served = (output->m_SkeletonMatrixPoseOutput = CreateSkeletonMatrixPose(*skeleton, allocator)) != nullptr;
    }
    // Each stage runs only while served still holds, so after one failed allocation nothing more
    // is requested and the cleanup below is reached.
    if (served && (human || constant.m_RootMotionBoneIndex != -1 || motionWanted))
        served = (output->m_MotionOutput = CreateMotionOutput(allocator)) != nullptr;
    if (served && human)
    {
        output->m_HumanPoseOutput = NewAvatarRecord<HumanPose>(allocator, 16);
        output->m_HumanPoseBaseOutput = NewAvatarRecord<HumanPose>(allocator, 16);
        // Both poses are requested before either is tested; if just one succeeded, the cleanup
        // frees it.
        served = output->m_HumanPoseOutput != nullptr && output->m_HumanPoseBaseOutput != nullptr;
        if (served)
        {
            InitHumanPose(*output->m_HumanPoseOutput);
            InitHumanPose(*output->m_HumanPoseBaseOutput);
        }
    }
    if (!served)
    {
        DestroyAvatarOutput(output, allocator);
        return nullptr;
    }
    return output;
}

// Also serves outputs that are only partly built, so it relies on the destroy calls accepting null
// members. The record goes last, since its members are read until then.
void DestroyAvatarOutput(AvatarOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    DestroyValueArray(output->m_Values, allocator);
    DestroyValueArrayMask(output->m_ValueMask, allocator);
    DestroySkeletonPose(output->m_SkeletonPoseOutput, allocator);
    DestroySkeletonMatrixPose(output->m_SkeletonMatrixPoseOutput, allocator);
    DestroyMotionOutput(output->m_MotionOutput, allocator);
    allocator.Deallocate(output->m_HumanPoseOutput);
    allocator.Deallocate(output->m_HumanPoseBaseOutput);
    allocator.Deallocate(output);
}

ValueArrayMask* SetAvatarOutputValues(AvatarOutput& output, bool motionWanted, const ValueArrayConstant& description,
                                      memory::Allocator& allocator)
{
    // Clearing comes first, so the previous arrays and motion output are gone even if the new ones
    // cannot be made. Pointers to them, including a mask returned earlier, must not be used after
    // this call.
    ClearAvatarOutputValues(output, allocator);
    output.m_Values = CreateValueArray(description, allocator);
    output.m_ValueMask = CreateValueArrayMask(description, allocator);
    bool served = output.m_Values != nullptr && output.m_ValueMask != nullptr;
    if (served && motionWanted)
        served = (output.m_MotionOutput = CreateMotionOutput(allocator)) != nullptr;
    if (served)
        return output.m_ValueMask;
    // Frees whichever of the three was created and nulls them all, so the output never keeps
    // values without their mask.
    ClearAvatarOutputValues(output, allocator);
    return nullptr;
}

void ClearAvatarOutputValues(AvatarOutput& output, memory::Allocator& allocator)
{
    DestroyMotionOutput(output.m_MotionOutput, allocator);
    DestroyValueArray(output.m_Values, allocator);
    DestroyValueArrayMask(output.m_ValueMask, allocator);
    // The output outlives this call, and both a later SetAvatarOutputValues and
    // DestroyAvatarOutput free the same members; left in place, the old pointers would be freed
    // twice.
    output.m_MotionOutput = nullptr;
    output.m_Values = nullptr;
    output.m_ValueMask = nullptr;
}
}
