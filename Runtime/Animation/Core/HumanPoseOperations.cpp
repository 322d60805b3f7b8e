/*
 * Does arithmetic on whole poses by splitting each into two groups: five transforms (the root and
 * four goals), reached through PoseXform, and plain values (muscles, fingers, TDoFs), walked by
 * ForEachPoseValue or, under a mask, by ForEachMaskedValue. The operations pass a lambda for the
 * values and use an xform function for the transforms. Goals take part only through m_X; their
 * weights and hints, the look-at and the grab values are never touched. A weighted sum runs
 * ClearHumanPoseForAccumulation, AccumulateHumanPose once per pose, then
 * FinishHumanPoseAccumulation with the total weight.
 */
#include "Runtime/Animation/Core/HumanPoseOperations.h"

#include "Runtime/Animation/Core/MuscleClip.h"

#include <cmath>
#include <utility>

namespace halvorn
{
namespace
{
constexpr float4 kZero4 = {0.0f, 0.0f, 0.0f, 0.0f};

bool SameMask(const HumanPoseMask& a, const HumanPoseMask& b)
{
    return a.word0 == b.word0 && a.word1 == b.word1 && a.word2 == b.word2;
}

// The root and the four goal transforms of a pose, in one order for every operation.
template<class Pose>
auto PoseXform(Pose& pose, int k) -> decltype(&pose.m_RootX)
{
    // The return type follows the constness of the pose, so one helper serves both written and
    // read-only poses.
    return k == 0 ? &pose.m_RootX : &pose.m_GoalArray[k - 1].m_X;
}
constexpr int kPoseXformCount = 1 + kGoalCount;
int XformMaskBit(int k)
{
    // k = 3 is goal 2, the left hand's, and gives 53 + 3 - 1 = 55. Bits 57 and 58 are separate and
    // cover the finger values.
    return k == 0 ? kMaskRootBit : kMaskFirstGoalBit + k - 1;
}

// Applies op(dst, a, b) to every muscle, finger and TDoF value (TDoFs as whole float4s).
template<class Op>
void ForEachPoseValue(HumanPose& dst, const HumanPose& a, const HumanPose& b, Op op)
{
    // Each entry is read and written at the same index before the next one is touched, which is
    // what lets dst be a or b.
    for (int j = 0; j < kMuscleCount; ++j)
        op(dst.m_DoFArray[j], a.m_DoFArray[j], b.m_DoFArray[j]);
    for (int i = 0; i < kHandDoFCount; ++i)
    {
        op(dst.m_LeftHandPose.m_DoFArray[i], a.m_LeftHandPose.m_DoFArray[i], b.m_LeftHandPose.m_DoFArray[i]);
        op(dst.m_RightHandPose.m_DoFArray[i], a.m_RightHandPose.m_DoFArray[i], b.m_RightHandPose.m_DoFArray[i]);
    }
    for (int k = 0; k < kTDoFCount; ++k)
        op(dst.m_TDoFArray[k], a.m_TDoFArray[k], b.m_TDoFArray[k]);
}

// Visits the masked values: each muscle, finger value and TDoF whose bit is set.
template<class Op>
void ForEachMaskedValue(HumanPose& dst, const HumanPose& src, const HumanPoseMask& mask, Op op)
{
    for (int j = 0; j < kMuscleCount; ++j)
        if (TestMaskBit(mask, kMaskFirstMuscleBit + j))
            op(dst.m_DoFArray[j], src.m_DoFArray[j]);
    if (TestMaskBit(mask, kMaskLeftHandBit))
        for (int i = 0; i < kHandDoFCount; ++i)
            op(dst.m_LeftHandPose.m_DoFArray[i], src.m_LeftHandPose.m_DoFArray[i]);
    if (TestMaskBit(mask, kMaskRightHandBit))
        for (int i = 0; i < kHandDoFCount; ++i)
            op(dst.m_RightHandPose.m_DoFArray[i], src.m_RightHandPose.m_DoFArray[i]);
    for (int k = 0; k < kTDoFCount; ++k)
        if (TestMaskBit(mask, kMaskFirstTDoFBit + k))
            op(dst.m_TDoFArray[k], src.m_TDoFArray[k]);
}

void AddXformWeighted(xform& dst, const xform& src, float w)
{
    // The translation has to come first, because it is turned by dst.q as it stands before the
    // next line changes it. dst.s scales the step and stays as it is; src.s is not used.
    dst.t = dst.t + RotateVector(dst.q, dst.s * (src.t * w));
    dst.q = NormalizeQuaternion(QuaternionProduct(dst.q, WeightQuaternion(src.q, w)));
}

void MirrorGoalX(xform& x, float4 halfTurn)
{
    x.t = MirrorPosition(x.t);
    x.q = NormalizeQuaternion(QuaternionProduct(MirrorRotation(x.q), halfTurn));
}

// Reads the pose channels through value(curveIndex); absent channels give fallback.
template<class ValueOf>
void ReadPoseChannels(const ClipMuscleConstant& clip, HumanPose& pose, ValueOf value)
{
    auto channel = [&](int slot, float fallback) {
        // The sign is tested before the cast, since a negative index would otherwise turn into a
        // huge curve number. An index past the caller's values is handled inside value, which then
        // returns the same fallback.
        const int32_t index = clip.m_IndexArray[slot];
        return index < 0 ? fallback : value(uint32_t(index), fallback);
    };
    auto readXform = [&](int first, xform& x) {
        x.t = {channel(first, 0.0f), channel(first + 1, 0.0f), channel(first + 2, 0.0f), 0.0f};
        // With all four channels absent this is (0, 0, 0, 1), the identity. The components come
        // from separate curves and need not have unit length together, hence the normalising.
        x.q = NormalizeQuaternion(float4{channel(first + 3, 0.0f), channel(first + 4, 0.0f), channel(first + 5, 0.0f),
                                         channel(first + 6, 1.0f)});
    };
    readXform(kRootChannel, pose.m_RootX);
    pose.m_RootX.s = kUnitScale;
    for (int k = 0; k < kGoalCount; ++k)
        readXform(kFirstGoalChannel + kChannelsPerXform * k, pose.m_GoalArray[k].m_X);
    for (int j = 0; j < kMuscleCount; ++j)
        pose.m_DoFArray[j] = channel(kFirstMuscleChannel + j, 0.0f);
    for (int i = 0; i < kHandDoFCount; ++i)
    {
        pose.m_LeftHandPose.m_DoFArray[i] = channel(kFirstLeftHandChannel + i, 0.0f);
        pose.m_RightHandPose.m_DoFArray[i] = channel(kFirstRightHandChannel + i, 0.0f);
    }
    for (int k = 0; k < kTDoFCount; ++k)
    {
        const int first = kFirstTDoFChannel + 3 * k;
        pose.m_TDoFArray[k] = {channel(first, 0.0f), channel(first + 1, 0.0f), channel(first + 2, 0.0f), 0.0f};
    }
}
}

void CopyHumanPose(HumanPose& dst, const HumanPose& src, bool keepXforms)
{
    if (!keepXforms)
        for (int k = 0; k < kPoseXformCount; ++k)
            *PoseXform(dst, k) = *PoseXform(src, k);
    // src is passed twice only because op takes two sources; the second is ignored.
    ForEachPoseValue(dst, src, src, [](auto& d, const auto& s, const auto&) { d = s; });
}

void CopyHumanPoseMasked(HumanPose& dst, const HumanPose& src, const HumanPoseMask& mask)
{
    // Compares whole words, so a mask with bits above 65 set misses this shortcut; the loops below
    // then give the same result part by part.
    if (SameMask(mask, FullHumanPoseMask()))
    {
        CopyHumanPose(dst, src, false);
        return;
    }
    for (int k = 0; k < kPoseXformCount; ++k)
        *PoseXform(dst, k) = TestMaskBit(mask, XformMaskBit(k)) ? *PoseXform(src, k) : kIdentityXform;
    for (int j = 0; j < kMuscleCount; ++j)
        dst.m_DoFArray[j] = TestMaskBit(mask, kMaskFirstMuscleBit + j) ? src.m_DoFArray[j] : 0.0f;
    const bool left = TestMaskBit(mask, kMaskLeftHandBit);
    const bool right = TestMaskBit(mask, kMaskRightHandBit);
    for (int i = 0; i < kHandDoFCount; ++i)
    {
        dst.m_LeftHandPose.m_DoFArray[i] = left ? src.m_LeftHandPose.m_DoFArray[i] : 0.0f;
        dst.m_RightHandPose.m_DoFArray[i] = right ? src.m_RightHandPose.m_DoFArray[i] : 0.0f;
    }
    for (int k = 0; k < kTDoFCount; ++k)
        dst.m_TDoFArray[k] = TestMaskBit(mask, kMaskFirstTDoFBit + k) ? src.m_TDoFArray[k] : kZero4;
}

void AddHumanPose(HumanPose& dst, const HumanPose& a, const HumanPose& b)
{
    for (int k = 0; k < kPoseXformCount; ++k)
        *PoseXform(dst, k) = ComposeXform(*PoseXform(a, k), *PoseXform(b, k));
    ForEachPoseValue(dst, a, b, [](auto& d, const auto& x, const auto& y) { d = x + y; });
}

void SubHumanPose(HumanPose& dst, const HumanPose& a, const HumanPose& b)
{
    for (int k = 0; k < kPoseXformCount; ++k)
        *PoseXform(dst, k) = RelativeXform(*PoseXform(a, k), *PoseXform(b, k));
    ForEachPoseValue(dst, a, b, [](auto& d, const auto& x, const auto& y) { d = x - y; });
}

void WeightHumanPose(HumanPose& dst, const HumanPose& a, float w)
{
    for (int k = 0; k < kPoseXformCount; ++k)
        *PoseXform(dst, k) = WeightXform(*PoseXform(a, k), w);
    ForEachPoseValue(dst, a, a, [w](auto& d, const auto& x, const auto&) { d = x * w; });
}

void MirrorHumanPose(HumanPose& pose)
{
    // For spine, chest, neck and head the front-back or nod value keeps its sign, while the
    // sideways and twist or turn values flip: 0.4 of Spine Left-Right becomes -0.4.
    constexpr float kBodySigns[18] = {1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, 1, -1, 1, -1};
    for (int j = 0; j < 18; ++j)
        pose.m_DoFArray[j] *= kBodySigns[j];
    // Left leg 18..25 with right leg 26..33, left arm 34..42 with right arm 43..51.
    for (int j = 0; j < 8; ++j)
        std::swap(pose.m_DoFArray[18 + j], pose.m_DoFArray[26 + j]);
    // Limb muscles change sides without a change of sign, since directions such as In-Out are
    // named relative to the limb's own side.
    for (int j = 0; j < 9; ++j)
        std::swap(pose.m_DoFArray[34 + j], pose.m_DoFArray[43 + j]);

    std::swap(pose.m_GoalArray[0].m_X, pose.m_GoalArray[1].m_X);
    std::swap(pose.m_GoalArray[2].m_X, pose.m_GoalArray[3].m_X);
    // A half turn about the goal's own y axis for feet, its z axis for hands.
    for (int k = 0; k < kGoalCount; ++k)
        MirrorGoalX(pose.m_GoalArray[k].m_X, k < 2 ? float4{0, 1, 0, 0} : float4{0, 0, 1, 0});

    for (int i = 0; i < kHandDoFCount; ++i)
        std::swap(pose.m_LeftHandPose.m_DoFArray[i], pose.m_RightHandPose.m_DoFArray[i]);

    pose.m_RootX.t = MirrorPosition(pose.m_RootX.t);
    pose.m_RootX.q = MirrorRotation(pose.m_RootX.q);

    for (float4& tdof : pose.m_TDoFArray)
        tdof.x = -tdof.x;
    // Entries 3 and 4 are the upper legs, 5 and 6 the shoulders. Spine, chest and neck (0 to 2)
    // have no partner and only get x negated.
    std::swap(pose.m_TDoFArray[3], pose.m_TDoFArray[4]);
    std::swap(pose.m_TDoFArray[5], pose.m_TDoFArray[6]);
}

void AccumulateHumanPose(HumanPose& sum, const HumanPose& pose, float w)
{
    // sum is both destination and first source. Nothing divides by the total weight, here or in
    // FinishHumanPoseAccumulation, so weights adding up to 0.5 leave muscles at half size.
    ForEachPoseValue(sum, sum, pose, [w](auto& d, const auto& s, const auto& p) { d = s + p * w; });
    for (int k = 0; k < kPoseXformCount; ++k)
    {
        AccumulateXform(*PoseXform(sum, k), *PoseXform(pose, k), w);
    }
}

void FinishHumanPoseAccumulation(HumanPose& sum, float weightSum)
{
    // Weights adding up to 0.7 put 0.3 into each rotation's w. With no pose added, the zero
    // quaternion becomes (0, 0, 0, 1), and a total above 1 adds nothing.
    const float missing = std::fmin(std::fmax(1.0f - weightSum, 0.0f), 1.0f);
    for (int k = 0; k < kPoseXformCount; ++k)
    {
        xform& x = *PoseXform(sum, k);
        x.q = NormalizeQuaternion(x.q + float4{0.0f, 0.0f, 0.0f, missing});
    }
}

void ApplyHumanPoseMask(HumanPose& pose, const HumanPoseMask& mask)
{
    // Works in place: kept entries are assigned to themselves and the rest are overwritten without
    // being read.
    CopyHumanPoseMasked(pose, pose, mask);
}

void BlendHumanPose(HumanPose& dst, const HumanPose& src, const HumanPoseMask& mask, float w)
{
    // The negated form matters: a NaN weight fails w > 0 and returns, whereas a test for w <= 0
    // would let it through.
    if (!(w > 0.0f))
        return;
    const bool full = w >= 1.0f;
    // Full weight copies instead of computing, so an infinity or NaN in dst cannot survive through
    // d * 0. At w = 0.25, a value of 2 moves towards 4 as 1.5 + 1 = 2.5.
    ForEachMaskedValue(dst, src, mask, [full, w](auto& d, const auto& s) { d = full ? s : d * (1.0f - w) + s * w; });
    for (int k = 0; k < kPoseXformCount; ++k)
    {
        if (!TestMaskBit(mask, XformMaskBit(k)))
            continue;
        if (full)
            *PoseXform(dst, k) = *PoseXform(src, k);
        else
            *PoseXform(dst, k) = BlendXform(*PoseXform(dst, k), *PoseXform(src, k), w);
    }
}

void AddHumanPoseWeighted(HumanPose& dst, const HumanPose& src, const HumanPoseMask& mask, float w)
{
    if (!(w > 0.0f))
        return;
    // Unlike BlendHumanPose this has no special case at 1: a w of 2 adds the source twice over.
    ForEachMaskedValue(dst, src, mask, [w](auto& d, const auto& s) { d = d + s * w; });
    for (int k = 0; k < kPoseXformCount; ++k)
        if (TestMaskBit(mask, XformMaskBit(k)))
            AddXformWeighted(*PoseXform(dst, k), *PoseXform(src, k), w);
}

void ReadHumanPoseFromValues(const ClipMuscleConstant& clip, const float* values, uint32_t valueCount, HumanPose& pose)
{
    ReadPoseChannels(clip, pose,
                     [&](uint32_t index, float fallback) { return index < valueCount ? values[index] : fallback; });
}

void ReadHumanPoseFromValueDeltas(const ClipMuscleConstant& clip, const ValueDelta* deltas, uint32_t deltaCount,
                                  HumanPose& pose)
{
    ReadPoseChannels(clip, pose, [&](uint32_t index, float fallback) {
        return index < deltaCount ? deltas[index].m_Start : fallback;
    });
}
}
