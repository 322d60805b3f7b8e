#pragma once

#include "Runtime/Animation/Core/HumanConstant.h"

// Inverse kinematics on a humanoid skeleton pose: limb stretch, two-bone limb solving, the middle
// joint's hint, aiming for the look-at, goal rotations, and the whole pass over a human pose.
// Global poses hold model-space transforms that the caller keeps valid along the chains named.
namespace halvorn
{
// Lengthens the limb by up to 1 + stretch when the target lies beyond 1 - stretch of its reach.
void StretchLimb(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, float4 target, float stretch,
                 SkeletonPose& localPose, SkeletonPose& globalPose);
// Bends the middle joint and turns the top so that the end reaches the goal, by weight.
void SolveLimbIK(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, float4 goal,
                 SkeletonPose& localPose, SkeletonPose& globalPose, float weight);
// Turns the limb about its top-to-end axis so that the middle joint points towards the hint; a
// limb straighter than threshold times its length is left alone.
void ApplyLimbHint(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, float4 hint,
                   SkeletonPose& localPose, SkeletonPose& globalPose, float weight, float threshold);
// The rotation, by weight, that turns the look point (reference plus the frame's look axis) of a
// bone at position towards the target.
float4 AimRotation(float4 position, float4 reference, float4 frame, float4 lookAxis, float4 target, float weight);
void SetGoalRotation(const HumanConstant& human, float4 target, int goal, SkeletonPose& localPose,
                     SkeletonPose& globalPose, SkeletonPose& scratchPose);
// Moves the end bone's twist relative to the middle bone onto the middle bone, keeping the end
// bone's orientation.
void TransferTwistToParent(const HumanConstant& human, SkeletonPose& localPose, SkeletonPose& scratchPose,
                           int middleBone, int endBone, int passes, float thresholdDegrees);
// Look-at, then goal positions with their hints, then goal rotations; weights clamp to [0, 1].
void SolveHumanIK(const HumanConstant& human, const HumanPose& pose, SkeletonPose& localPose, SkeletonPose& globalPose,
                  SkeletonPose& scratchPose);
}
