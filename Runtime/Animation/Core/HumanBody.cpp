/*
 * Measures a humanoid skeleton pose and writes muscle values back onto one. Measuring goes from
 * bone positions to part centers, and from those to a body position and rotation; goal limbs
 * supply the frames and hint positions for feet and hands. Writing turns muscle values into joint
 * rotations bone by bone, then finger by finger. Missing optional bones are handled on both sides,
 * by substitute measuring points and by folding their muscles into a neighbor.
 */
#include "Runtime/Animation/Core/HumanBody.h"

#include <bit>
#include <cmath>

namespace halvorn
{
namespace
{
constexpr float kBodyThird = 0.33333334f;

// Indexed by goal: 0 and 1 are the legs, 2 and 3 the arms. ComputeGoalHintPosition and GetGoalAxis
// rely on this order.
constexpr GoalLimb kGoalLimbs[kGoalCount] = {{kLeftUpperLeg, kLeftLowerLeg, kLeftFoot},
                                             {kRightUpperLeg, kRightLowerLeg, kRightFoot},
                                             {kLeftUpperArm, kLeftLowerArm, kLeftHand},
                                             {kRightUpperArm, kRightLowerArm, kRightHand}};

// The bone must be mapped to a node; a negative index would become a huge one in the cast.
float4 BodyBonePosition(const HumanConstant& human, const SkeletonPose& pose, int bone)
{
    return pose.m_X[static_cast<uint32_t>(human.m_HumanBoneIndex[bone])].t;
}

float4 BodyMid(const HumanConstant& human, const SkeletonPose& pose, int a, int b)
{
    return (BodyBonePosition(human, pose, a) + BodyBonePosition(human, pose, b)) * 0.5f;
}

// A zero vector stays zero instead of dividing by zero, and w is dropped.
float4 BodyNormalize3(float4 v)
{
    const float length = HumanVectorLength(v);
    return length > 0.0f ? float4{v.x / length, v.y / length, v.z / length, 0.0f} : float4{0, 0, 0, 0};
}

// Clears the source in full even when share is below 1, so the remainder is lost: 0.8 at share
// 0.28125 adds 0.225 and leaves 0.
void FoldMuscleInto(float* muscles, int to, int from, float share)
{
    muscles[to] += share * muscles[from];
    muscles[from] = 0.0f;
}
}

float4 HumanCross(float4 a, float4 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

float HumanVectorLength(float4 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// Expects perpendicular unit columns. Each branch derives one component from a square root and
// divides by four times that component, so the tests pick one that is not near zero. A half turn
// about y has diagonal (-1, 1, -1) and trace -1; the y branch gets s = 4 and returns (0, 1, 0, 0).
float4 ColumnsToQuaternion(float4 x, float4 y, float4 z)
{
    const float trace = x.x + y.y + z.z;
    if (trace > 0.0f)
    {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        return {(y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, 0.25f * s};
    }
    if (x.x > y.y && x.x > z.z)
    {
        const float s = std::sqrt(1.0f + x.x - y.y - z.z) * 2.0f;
        return {0.25f * s, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s};
    }
    if (y.y > z.z)
    {
        const float s = std::sqrt(1.0f + y.y - x.x - z.z) * 2.0f;
        return {(y.x + x.y) / s, 0.25f * s, (z.y + y.z) / s, (z.x - x.z) / s};
    }
    const float s = std::sqrt(1.0f + z.z - x.x - y.y) * 2.0f;
    return {(z.x + x.z) / s, (z.y + y.z) / s, 0.25f * s, (x.y - y.x) / s};
}

const GoalLimb& GetGoalLimb(int goal)
{
    return kGoalLimbs[goal];
}

// Estimates the center of a part, mostly as the midpoint between its joint and the next one along
// the limb.
float4 GetBodyPartPosition(const HumanConstant& human, const SkeletonPose& pose, int part)
{
    auto P = [&](int bone) { return BodyBonePosition(human, pose, bone); };
    auto mid = [&](int a, int b) { return BodyMid(human, pose, a, b); };
    switch (part)
    {
    case kHips: return (P(kLeftUpperLeg) + P(kRightUpperLeg) + P(kSpine)) * kBodyThird;
    case kLeftUpperLeg: return mid(kLeftUpperLeg, kLeftLowerLeg);
    case kRightUpperLeg: return mid(kRightUpperLeg, kRightLowerLeg);
    case kLeftLowerLeg: return mid(kLeftLowerLeg, kLeftFoot);
    case kRightLowerLeg: return mid(kRightLowerLeg, kRightFoot);
    case kSpine:
        if (HasHumanBone(human, kChest))
            return mid(kSpine, kChest);
        // Without a chest the spine part reaches up to the arms; the weights 0.1 + 0.45 + 0.45
        // still sum to 1.
        return P(kSpine) * 0.1f + (P(kLeftUpperArm) + P(kRightUpperArm)) * 0.45f;
    case kChest:
        // All three optional bones are needed for the four-point mean; if one is missing, the
        // upper arms stand in.
        if (HasHumanBone(human, kNeck) && HasHumanBone(human, kLeftShoulder) && HasHumanBone(human, kRightShoulder))
            return (P(kChest) + P(kNeck) + P(kLeftShoulder) + P(kRightShoulder)) * 0.25f;
        return (P(kChest) + P(kLeftUpperArm) + P(kRightUpperArm)) * kBodyThird;
    case kNeck: return mid(kNeck, kHead);
    case kLeftShoulder: return mid(kLeftShoulder, kLeftUpperArm);
    case kRightShoulder: return mid(kRightShoulder, kRightUpperArm);
    case kLeftUpperArm: return mid(kLeftUpperArm, kLeftLowerArm);
    case kRightUpperArm: return mid(kRightUpperArm, kRightLowerArm);
    case kLeftLowerArm:
        // The upper arm, not the lower arm, as the left forearm's measure has always been taken.
        return mid(kLeftUpperArm, kLeftHand);
    case kRightLowerArm: return mid(kRightLowerArm, kRightHand);
    // Feet, hands and head have no case, so the joint's own position is used.
    default: return P(part);
    }
}

float4 ComputeBodyRotation(const HumanConstant& human, const SkeletonPose& pose)
{
    auto P = [&](int bone) { return BodyBonePosition(human, pose, bone); };
    // Up runs from the middle of the hips to the middle of the upper arms; right adds the
    // left-to-right spans of legs and arms.
    const float4 up =
        BodyNormalize3((P(kLeftUpperArm) + P(kRightUpperArm)) * 0.5f - (P(kLeftUpperLeg) + P(kRightUpperLeg)) * 0.5f);
    const float4 right =
        BodyNormalize3((P(kRightUpperLeg) - P(kLeftUpperLeg)) + (P(kRightUpperArm) - P(kLeftUpperArm)));
    const float4 k = HumanCross(right, up);
    // Right need not be perpendicular to up, so the x column is rebuilt from up and k. A slant
    // leaves x and k shorter than 1, hence the normalization.
    const float4 r = NormalizeQuaternion(ColumnsToQuaternion(HumanCross(up, k), up, k));
    // Taken relative to the root rotation: a pose whose measured frame equals m_RootX.q gives
    // identity.
    return QuaternionProduct(r, ConjugateQuaternion(human.m_RootX.q));
}

// The position is the mass-weighted mean of the parts present: masses 2 and 1 at heights 1 and 4
// give 6 / 3 = 2. With no mass at all the plain mean is used, and with no parts the position stays
// at identity.
xform ComputeBodyXform(const HumanConstant& human, const SkeletonPose& pose)
{
    float4 weighted = {0, 0, 0, 0};
    float4 plain = {0, 0, 0, 0};
    float massSum = 0.0f;
    int parts = 0;
    for (int part = 0; part < kHumanBoneCount; ++part)
    {
        if (!HasHumanBone(human, part))
            continue;
        const float4 position = GetBodyPartPosition(human, pose, part);
        weighted = weighted + position * human.m_HumanBoneMass[part];
        massSum += human.m_HumanBoneMass[part];
        plain = plain + position;
        ++parts;
    }
    xform body = kIdentityXform;
    if (massSum > 0.0f)
        body.t = weighted * (1.0f / massSum);
    else if (parts > 0)
        body.t = plain * (1.0f / static_cast<float>(parts));
    body.t.w = 0.0f;
    body.q = ComputeBodyRotation(human, pose);
    return body;
}

float4 GetGoalAxis(int goal)
{
    // The bit pattern the goal frames were authored with, a little above the float nearest sqrt(1/2).
    const float c = std::bit_cast<float>(0x3F3504F7u);
    // Unit quaternions in x, y, z, w order. Both feet share one; the two hands differ, and any
    // goal other than 0 to 2 gets the right hand's.
    switch (goal)
    {
    case 0:
    case 1: return {0.5f, -0.5f, 0.5f, 0.5f};
    case 2: return {c, 0.0f, c, 0.0f};
    default: return {0.0f, c, 0.0f, c};
    }
}

float4 ComputeGoalHintPosition(const HumanConstant& human, const SkeletonPose& pose, int goal)
{
    const GoalLimb& limb = kGoalLimbs[goal];
    const float4 knee = BodyBonePosition(human, pose, limb.middle);
    // For an arm the elbow itself is the hint.
    if (goal >= 2)
        return knee;
    const int32_t node = human.m_HumanBoneIndex[limb.end];
    const Skeleton& skeleton = *human.m_Skeleton;
    const int32_t axesId = skeleton.m_Node[static_cast<uint32_t>(node)].m_AxesId;
    // A foot node without axes uses its pose rotation unchanged.
    const float4 post = axesId >= 0 ? skeleton.m_AxesArray[static_cast<uint32_t>(axesId)].m_PostQ : kIdentityQuaternion;
    const float4 frame = NormalizeQuaternion(QuaternionProduct(pose.m_X[static_cast<uint32_t>(node)].q, post));
    const float4 y = RotateVector(frame, float4{0.0f, 1.0f, 0.0f, 0.0f});
    // Moves the knee against the foot frame's y axis by a quarter of the human scale, so scale 2
    // shifts it 0.5.
    return knee - y * (0.25f * human.m_Scale);
}

// Changes the pose in place and belongs before WriteMusclesToSkeleton, which skips unmapped bones
// and would drop their values. A second run changes nothing, since the sources are already 0.
void FoldMissingBoneMuscles(const HumanConstant& human, HumanPose& pose)
{
    float* m = pose.m_DoFArray;
    if (!HasHumanBone(human, kNeck))
        for (int i = 0; i < 3; ++i)
            FoldMuscleInto(m, 9 + i, 6 + i, 1.0f);
    if (!HasHumanBone(human, kChest))
        for (int i = 0; i < 3; ++i)
            FoldMuscleInto(m, 0 + i, 3 + i, 1.0f);
    // 0.15 exactly as its bit pattern, so folded poses match the ones authored against it.
    const float shoulderShare = std::bit_cast<float>(0x3E19999Au);
    if (!HasHumanBone(human, kLeftShoulder))
    {
        FoldMuscleInto(m, 36, 34, shoulderShare);
        FoldMuscleInto(m, 37, 35, 0.28125f);
    }
    if (!HasHumanBone(human, kRightShoulder))
    {
        FoldMuscleInto(m, 45, 43, shoulderShare);
        FoldMuscleInto(m, 46, 44, 0.28125f);
    }
}

void WriteBoneMuscles(const HumanConstant& human, const HumanPose& pose, SkeletonPose& localPose, int bone)
{
    const int32_t node = human.m_HumanBoneIndex[bone];
    if (node < 0)
        return;
    const int32_t* muscles = GetBoneMuscles(bone);
    auto value = [&](int32_t muscle) { return muscle >= 0 ? pose.m_DoFArray[muscle] : 0.0f; };
    // The bone's muscle list runs z, y, x, so it is reversed here; an axis without a muscle turns
    // by 0.
    AxesToRotation(*human.m_Skeleton, localPose, float4{value(muscles[2]), value(muscles[1]), value(muscles[0]), 0.0f},
                   node);
}

void WriteFingerMuscles(const HandConstant& hand, const Skeleton& skeleton, const HandPose& handPose,
                        SkeletonPose& localPose)
{
    for (int finger = 0; finger < kFingerCount; ++finger)
        for (int phalange = 0; phalange < kPhalangeCount; ++phalange)
        {
            // Nodes are stored phalange by phalange within each finger, while muscle values have
            // their own stride, kFingerDoFCount.
            const int32_t node = hand.m_HandBoneIndex[finger * kPhalangeCount + phalange];
            if (node < 0)
                continue;
            const float* dof = handPose.m_DoFArray + finger * kFingerDoFCount;
            const float z = dof[GetPhalangeFingerDoF(phalange, 0)];
            // A phalange without a spread value has a negative index here and gets only its z
            // rotation.
            const int spread = GetPhalangeFingerDoF(phalange, 1);
            const float y = spread >= 0 ? dof[spread] : 0.0f;
            AxesToRotation(skeleton, localPose, float4{0.0f, y, z, 0.0f}, node);
        }
}

void WriteMusclesToSkeleton(const HumanConstant& human, const HumanPose& pose, SkeletonPose& localPose)
{
    // Starts at 1, so bone 0 receives no muscle rotation.
    for (int bone = 1; bone < kHumanBoneCount; ++bone)
        WriteBoneMuscles(human, pose, localPose, bone);
    // Fingers need both the flag and the hand data; otherwise their part of the pose is left as it
    // was.
    if (human.m_HasLeftHand && !human.m_LeftHand.IsNull())
        WriteFingerMuscles(*human.m_LeftHand, *human.m_Skeleton, pose.m_LeftHandPose, localPose);
    if (human.m_HasRightHand && !human.m_RightHand.IsNull())
        WriteFingerMuscles(*human.m_RightHand, *human.m_Skeleton, pose.m_RightHandPose, localPose);
}
}
