#pragma once

#include "Runtime/Animation/Core/HumanConstant.h"

// The measures of a human body in a skeleton pose (its weighted centre, its facing, the goal hints)
// and the write-out of a human pose's muscles into a skeleton's local rotations. Poses named global
// hold model-space transforms of the human's skeleton; nothing here allocates.
namespace halvorn
{
// Body part 0..23 as the weighted centre uses it: mostly a bone's midpoint with its child.
float4 GetBodyPartPosition(const HumanConstant& human, const SkeletonPose& globalPose, int part);
// The facing of the body, with the human's root rotation taken out.
float4 ComputeBodyRotation(const HumanConstant& human, const SkeletonPose& globalPose);
// The mass-weighted centre of the existing parts and the body rotation. Without any part of
// positive mass the plain mean of the existing parts is used (the origin when none exists).
xform ComputeBodyXform(const HumanConstant& human, const SkeletonPose& globalPose);
// The fixed rotation of goal 0..3 (left foot, right foot, left hand, right hand) relative to its
// end bone's axes frame.
float4 GetGoalAxis(int goal);
// Where the middle joint of a goal's limb should point: the elbow for hands, the knee moved a
// quarter of the human scale against the foot's y axis for feet.
float4 ComputeGoalHintPosition(const HumanConstant& human, const SkeletonPose& globalPose, int goal);

// Moves the muscles of the neck, chest and shoulders onto their neighbours where the avatar lacks
// those bones, so their motion is not lost.
void FoldMissingBoneMuscles(const HumanConstant& human, HumanPose& pose);
// Local rotations of bones 1..23 (never the hips) and of the fingers of the hands the human has.
void WriteMusclesToSkeleton(const HumanConstant& human, const HumanPose& pose, SkeletonPose& localPose);
void WriteBoneMuscles(const HumanConstant& human, const HumanPose& pose, SkeletonPose& localPose, int bone);
void WriteFingerMuscles(const HandConstant& hand, const Skeleton& skeleton, const HandPose& handPose,
                        SkeletonPose& localPose);

// Vector helpers of the body measures, retargeting and IK (x, y, z only; w of results 0).
float4 HumanCross(float4 a, float4 b);
float HumanVectorLength(float4 v);
// The rotation of the 3x3 matrix with columns x, y, z by the trace-based conversion, not normalised.
float4 ColumnsToQuaternion(float4 x, float4 y, float4 z);

// Limb of each goal: top, middle and end bone.
struct GoalLimb
{
    HumanBone top;
    HumanBone middle;
    HumanBone end;
};
const GoalLimb& GetGoalLimb(int goal);
}
