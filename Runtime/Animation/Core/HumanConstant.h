#pragma once

#include "Runtime/Animation/Core/HumanPose.h"
#include "Runtime/Animation/Core/Skeleton.h"

#include <cstdint>

// The humanoid description inside an avatar blob: which skeleton nodes are the human bones and the
// fingers, and the body's measures and limits.
namespace halvorn
{
constexpr int kHandBoneCount = kFingerCount * kPhalangeCount;

// The skeleton node of each finger phalange, finger-major (finger f, phalange p at 3f + p); -1 when
// the avatar lacks it.
struct HandConstant
{
    int32_t m_HandBoneIndex[kHandBoneCount];
};

struct HumanConstant
{
    // Its rotation is taken out of the body rotation.
    xform m_RootX;
    OffsetPtr<Skeleton> m_Skeleton;
    // The local pose retargeting starts from.
    OffsetPtr<SkeletonPose> m_SkeletonPose;
    OffsetPtr<HandConstant> m_LeftHand;
    OffsetPtr<HandConstant> m_RightHand;
    // The skeleton node of each human bone, -1 when the avatar lacks it.
    int32_t m_HumanBoneIndex[kHumanBoneCount];
    // The mass share of each body part.
    float m_HumanBoneMass[kHumanBoneCount];
    float m_Scale;
    // Shares of their own twist the upper arm, forearm, upper leg and lower leg keep.
    float m_ArmTwist;
    float m_ForeArmTwist;
    float m_UpperLegTwist;
    float m_LegTwist;
    // How far the arms and legs may lengthen to reach a goal.
    float m_ArmStretch;
    float m_LegStretch;
    // The sideways distance of each foot goal from the body line, in human scales.
    float m_FeetSpacing;
    bool m_HasLeftHand;
    bool m_HasRightHand;
    bool m_HasTDoF;
};

// The bones a pose cannot be computed without.
constexpr HumanBone kRequiredHumanBones[] = {
    kHips, kLeftUpperLeg, kRightUpperLeg, kLeftLowerLeg, kRightLowerLeg, kLeftFoot, kRightFoot, kSpine,
    kHead, kLeftUpperArm, kRightUpperArm, kLeftLowerArm, kRightLowerArm, kLeftHand, kRightHand};

inline bool HasHumanBone(const HumanConstant& human, int bone)
{
    return human.m_HumanBoneIndex[bone] >= 0;
}

// True when a human of that description can be evaluated: it has a skeleton with at least one node.
inline bool HasUsableHuman(const HumanConstant* human)
{
    return human != nullptr && !human->m_Skeleton.IsNull() && human->m_Skeleton->m_Count > 0;
}

// True when every bone and finger index is -1 or a node of the human's skeleton, every required
// bone is present and the skeleton itself can be walked. A failure is logged with its reason.
bool ValidateHumanConstant(const HumanConstant& human);
}
