#pragma once

#include "Runtime/Animation/Core/AvatarConstant.h"
#include "Runtime/Animation/Core/MuscleClip.h"

class BlobWriter;

// The per-instance records an animator evaluates an avatar with: the frame's settings, what carries
// over between frames, scratch poses, and what is handed back. Create functions take the allocator
// last and return null when it cannot serve them; Destroy functions ignore null.
namespace halvorn
{
struct ValueArray;
struct ValueArrayMask;
struct ValueArrayConstant;

// The members hold their values at creation, so a record made in place (by the Create function or
// as a member of its animator) starts the same way: no target, the full pivot correction.
struct AvatarInput
{
    float m_DeltaTime = 0.0f;
    // -1 none, 0 the root, 1 the body, 2..5 the goals: the part target matching brings to its target.
    int32_t m_TargetIndex = -1;
    // The normalized time of layer 0's state at which target matching is complete.
    float m_TargetTime = 1.0f;
    float m_FeetPivotFactor = 1.0f;
    bool m_StabilizeFeet = false;
    bool m_LeaveOutSecondPose = false;
    bool m_NoVelocityFromDeltas = false;
    bool m_FeetIK = false;
};

// Starts as at creation: identity transforms, the pivot between the feet, not yet evaluated.
struct AvatarMemory
{
    // The body transform in the world.
    xform m_AvatarX = kIdentityXform;
    xform m_LeftFootX = kIdentityXform;
    xform m_RightFootX = kIdentityXform;
    float4 m_Pivot = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_PivotWeight = 0.5f;
    bool m_FirstEval = true;
    bool m_SkeletonPoseOutputReady = false;
};

struct AvatarWorkspace
{
    // Poses of the human's skeleton: 0 the local result, 1 and 2 global scratch.
    SkeletonPose* m_BodySkeletonPoseWs;
    SkeletonPose* m_BodySkeletonPoseWsA;
    SkeletonPose* m_BodySkeletonPoseWsB;
    // This frame's body transform.
    xform m_AvatarX;
    // The IK step recomputes the goal hints.
    bool m_IKHints;
    // The IK and skeleton write steps run.
    bool m_WriteBack;
    // This frame's output pose is still to be written to the scene.
    bool m_OutputPending;
};

struct AvatarOutput
{
    ValueArray* m_Values;
    ValueArrayMask* m_ValueMask;
    // Local transforms of the avatar skeleton, or its matrices; at most one of the two exists.
    SkeletonPose* m_SkeletonPoseOutput;
    SkeletonMatrixPose* m_SkeletonMatrixPoseOutput;
    MotionOutput* m_MotionOutput;
    // The retarget step's source.
    HumanPose* m_HumanPoseBaseOutput;
    // The pose the graph writes and the feet and IK steps work on.
    HumanPose* m_HumanPoseOutput;
};

AvatarInput* CreateAvatarInput(memory::Allocator& allocator);
void DestroyAvatarInput(AvatarInput* input, memory::Allocator& allocator);
AvatarMemory* CreateAvatarMemory(const AvatarConstant& constant, memory::Allocator& allocator);
void DestroyAvatarMemory(AvatarMemory* memory, memory::Allocator& allocator);
// Writes the memory as one record of plain fields (no offset pointers), so that its flattened copy
// can be placed at any address as it is.
void FlattenAvatarMemory(BlobWriter& writer, const AvatarMemory& memory);
// The three poses only when the avatar has a skeleton and a human whose skeleton has nodes.
AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant& constant, memory::Allocator& allocator);
void DestroyAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& allocator);
// The values and their mask stay null: they are shaped by a bound controller's value description.
AvatarOutput* CreateAvatarOutput(const AvatarConstant& constant, bool transformsWanted, bool motionWanted,
                                 memory::Allocator& allocator);
void DestroyAvatarOutput(AvatarOutput* output, memory::Allocator& allocator);
// Shapes the output for a newly bound controller or clip set: values and their mask from the
// description and, when motion is wanted, a new motion output; what these replace is freed first.
// Returns the mask; null, with the three left null, when the allocator cannot serve them.
ValueArrayMask* SetAvatarOutputValues(AvatarOutput& output, bool motionWanted, const ValueArrayConstant& description,
                                      memory::Allocator& allocator);
// Frees the motion output, the values and the mask and leaves the three null.
void ClearAvatarOutputValues(AvatarOutput& output, memory::Allocator& allocator);

// Identity transforms, zero speeds and weights.
MotionOutput* CreateMotionOutput(memory::Allocator& allocator);
void DestroyMotionOutput(MotionOutput* output, memory::Allocator& allocator);
}
