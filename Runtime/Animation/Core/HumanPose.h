#pragma once

#include "Runtime/Animation/Core/Xform.h"

#include <cstdint>

// The humanoid pose record and the fixed numbering of the human body.
namespace halvorn
{
constexpr int kHumanBoneCount = 24;
constexpr int kMuscleCount = 52;
constexpr int kTDoFCount = 7;
constexpr int kGoalCount = 4;
constexpr int kFingerCount = 5;
constexpr int kPhalangeCount = 3;
constexpr int kFingerDoFCount = 4;
constexpr int kHandDoFCount = kFingerCount * kFingerDoFCount;

enum HumanBone : int32_t
{
    kHips = 0,
    kLeftUpperLeg,
    kRightUpperLeg,
    kLeftLowerLeg,
    kRightLowerLeg,
    kLeftFoot,
    kRightFoot,
    kSpine,
    kChest,
    kNeck,
    kHead,
    kLeftShoulder,
    kRightShoulder,
    kLeftUpperArm,
    kRightUpperArm,
    kLeftLowerArm,
    kRightLowerArm,
    kLeftHand,
    kRightHand,
    kLeftToes,
    kRightToes,
    kLeftEye,
    kRightEye,
    kJaw
};

// One inverse-kinematics goal.
struct HumanGoal
{
    xform m_X;
    float m_WeightT;
    float m_WeightR;
    float4 m_HintT;
    float m_HintWeightT;
};

struct HandPose
{
    xform m_GrabX;
    // Finger f owns entries 4f..4f+3: "1 Stretched", "Spread", "2 Stretched", "3 Stretched".
    float m_DoFArray[kHandDoFCount];
    float m_Override;
    float m_CloseOpen;
    float m_InOut;
    float m_Grab;
};

struct HumanPose
{
    xform m_RootX;
    float4 m_LookAtPosition;
    float4 m_LookAtWeight;
    // LeftFoot, RightFoot, LeftHand, RightHand.
    HumanGoal m_GoalArray[kGoalCount];
    HandPose m_LeftHandPose;
    HandPose m_RightHandPose;
    float m_DoFArray[kMuscleCount];
    float4 m_TDoFArray[kTDoFCount];
};

// 66 bits: 0 the root, 1-52 the muscles, 53-56 the goals, 57 and 58 the hands, 59-65 the TDoFs;
// bit k is bit (k mod 32) of word k / 32.
struct HumanPoseMask
{
    uint32_t word0;
    uint32_t word1;
    uint32_t word2;
};

constexpr int kMaskRootBit = 0;
constexpr int kMaskFirstMuscleBit = 1;
constexpr int kMaskFirstGoalBit = 53;
constexpr int kMaskLeftHandBit = 57;
constexpr int kMaskRightHandBit = 58;
constexpr int kMaskFirstTDoFBit = 59;
constexpr int kHumanPoseMaskBitCount = 66;

inline bool TestMaskBit(const HumanPoseMask& mask, int bit)
{
    const uint32_t word = bit < 32 ? mask.word0 : bit < 64 ? mask.word1 : mask.word2;
    return ((word >> (bit % 32)) & 1u) != 0;
}
HumanPoseMask FullHumanPoseMask();
inline uint32_t HasLeftFootGoal(const HumanPoseMask& mask)
{
    return TestMaskBit(mask, kMaskFirstGoalBit) ? 1u : 0u;
}
inline uint32_t HasRightFootGoal(const HumanPoseMask& mask)
{
    return TestMaskBit(mask, kMaskFirstGoalBit + 1) ? 1u : 0u;
}

void InitHandPose(HandPose& pose);
// Every newly made pose: identity transforms, everything else zero.
void InitHumanPose(HumanPose& pose);
// Identity transforms and zero muscles; look-at, goal weights, hints and grab values are kept.
void ResetHumanPose(HumanPose& pose);
// The start of a weighted sum of poses: zero muscles, transforms with t 0, q (0, 0, 0, 0), s 1.
void ClearHumanPoseForAccumulation(HumanPose& pose);

// Table lookups by valid numbers (no range check).
const char* GetBoneName(int bone);
const char* GetMuscleName(int muscle);
const char* GetFingerName(int finger);
const char* GetPhalangeName(int phalange);
const char* GetFingerDoFName(int degree);
// The human bone of translation degree of freedom k, -1 outside 0..6 (negative k included).
int GetTDoFBone(int k);
// The muscles giving bone's rotation values, in the order z, y, x; -1 where the bone has none.
const int32_t* GetBoneMuscles(int bone);
// The finger degree of freedom giving a phalange's z (axis 0) or y (axis 1) value, -1 for none.
int GetPhalangeFingerDoF(int phalange, int axis);
}
