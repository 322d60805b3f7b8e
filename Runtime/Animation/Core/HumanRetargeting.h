#pragma once

#include "Runtime/Animation/Core/HumanBody.h"

// Turning a human pose into a local skeleton pose of an avatar, and spreading the twist of the
// forearms, hands, shins and feet onto their parents. Everything works in place on the caller's
// poses; global poses are model-space scratch of the human's skeleton.
namespace halvorn
{
// The node's three muscle values: the inverse of AxesToRotation (Euler axes included, read with
// their limits).
float4 RotationToAxes(const Skeleton& skeleton, const SkeletonPose& localPose, int32_t node);
// The rotation of three muscle values with the limits applied to every axes type.
float4 AxesToLimitedRotation(const Skeleton& skeleton, float4 values, int32_t node);
// Removes the swing a changed rotation picked up: its twist axis is turned back onto the
// reference's.
void AlignTwistAxis(const Skeleton& skeleton, float4 reference, float4& rotation, int32_t node);
// The parent keeps factor of its twist; the rest goes to the child, which keeps its orientation.
void DistributeTwist(const HumanConstant& human, SkeletonPose& localPose, SkeletonPose& globalPose, int parentBone,
                     int childBone, float factor);
void ApplyHumanTwist(const HumanConstant& human, SkeletonPose& localPose, SkeletonPose& globalPose);
// Moves the bones with translation degrees of freedom by the pose's values.
void ApplyHumanTDoF(const HumanConstant& human, const HumanPose& pose, SkeletonPose& localPose,
                    SkeletonPose& globalPose);
// The working pose gets the pose in world space (root and goals through the avatar transform),
// the local pose the skeleton that meets it; the global pose is left as computed on the way.
// secondPose, when given, supplies the goals and the muscles written last.
void HumanPoseToSkeletonPose(const HumanConstant& human, const HumanPose& pose, const HumanPose* secondPose,
                             const xform& avatarX, HumanPose& workingPose, SkeletonPose& localPose,
                             SkeletonPose& globalPose);

// Shared by the retargeting and IK steps.
inline int32_t HumanBoneNode(const HumanConstant& human, int bone)
{
    return human.m_HumanBoneIndex[bone];
}
// The axes of a node, null when it has none.
const SkeletonAxes* NodeAxes(const Skeleton& skeleton, int32_t node);
// The post-rotation of a node's axes, identity without axes.
float4 NodePostRotation(const Skeleton& skeleton, int32_t node);
float4 HumanShortestArc(float4 from, float4 to);
}
