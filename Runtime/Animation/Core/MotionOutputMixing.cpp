/*
 * Resets, copies, sums and blends motion records, touching just the parts that the two flags and
 * the mask select. A weighted mix runs in three steps on one record: clear it to zero sums,
 * accumulate the sources with their weights, then finish with the total weight. Pass the same
 * flags and mask to the last two steps, because finishing is what turns the summed rotations into
 * unit quaternions. The two-way blend starts from a record that already holds a result and needs
 * no such steps. Copying, summing and blending leave delta time and the previous motion transform
 * alone.
 */
#include "Runtime/Animation/Core/MotionOutputMixing.h"

#include <algorithm>
#include <cmath>

namespace halvorn
{
namespace
{
// Which parts of the record an operation touches.
struct MotionParts
{
    bool root;
    bool motion;
    bool humanRoot;
    bool leftFoot;
    bool rightFoot;
    bool human;
};

// Velocities and gravity weight serve both kinds of root, so root is set by either route, while
// motion follows rootMotion alone. With rootMotion false, human true and just the mask's root bit
// set, root, humanRoot and human are true and the rest false.
MotionParts SelectParts(bool rootMotion, bool human, const HumanPoseMask& mask)
{
    const bool rootBit = TestMaskBit(mask, kMaskRootBit);
    return {rootMotion || (human && rootBit),
            rootMotion,
            human && rootBit,
            human && TestMaskBit(mask, kMaskFirstGoalBit),
            human && TestMaskBit(mask, kMaskFirstGoalBit + 1),
            human};
}

// Calls op(dstX, srcX) for every transform the parts select.
template<class Op>
void ForEachSelectedXform(MotionOutput& dst, const MotionOutput& src, const MotionParts& parts, Op op)
{
    if (parts.motion)
    {
        op(dst.m_MotionX, src.m_MotionX);
        op(dst.m_StartX, src.m_StartX);
        op(dst.m_StopX, src.m_StopX);
    }
    if (parts.humanRoot)
    {
        op(dst.m_PreviousRootX, src.m_PreviousRootX);
        op(dst.m_TargetX, src.m_TargetX);
    }
    if (parts.leftFoot)
        op(dst.m_LeftFootX, src.m_LeftFootX);
    if (parts.rightFoot)
        op(dst.m_RightFootX, src.m_RightFootX);
}

// Foot speeds combine by maximum, not by weight, so a source with a small weight counts in full
// and the order of the sources does not matter.
void RaiseFootSpeeds(MotionOutput& dst, const MotionOutput& src)
{
    dst.m_LeftFootSpeedT = std::max(dst.m_LeftFootSpeedT, src.m_LeftFootSpeedT);
    dst.m_LeftFootSpeedQ = std::max(dst.m_LeftFootSpeedQ, src.m_LeftFootSpeedQ);
    dst.m_RightFootSpeedT = std::max(dst.m_RightFootSpeedT, src.m_RightFootSpeedT);
    dst.m_RightFootSpeedQ = std::max(dst.m_RightFootSpeedQ, src.m_RightFootSpeedQ);
}

float Lerp(float a, float b, float w)
{
    return a + w * (b - a);
}

void SetTransforms(MotionOutput& output, const xform& x)
{
    for (xform* each : {&output.m_MotionX, &output.m_StartX, &output.m_StopX, &output.m_PreviousRootX,
                        &output.m_LeftFootX, &output.m_RightFootX, &output.m_TargetX})
        *each = x;
}
}

void InitMotionOutput(MotionOutput& output)
{
    output = {};
    output.m_PreviousMotionX = kIdentityXform;
    SetTransforms(output, kIdentityXform);
}

void ResetMotionOutput(MotionOutput& output)
{
    output.m_DeltaTime = 0.0f;
    output.m_Velocity = {};
    output.m_AngularVelocity = {};
    SetTransforms(output, kIdentityXform);
    output.m_GravityWeight = 0.0f;
    output.m_HorizontalMotion = 0.0f;
}

void ClearMotionOutputForAccumulation(MotionOutput& output)
{
    output.m_Velocity = {};
    output.m_AngularVelocity = {};
    // Zero rotations keep the identity from weighing in on the sum, so these are not valid
    // rotations until the sum is finished.
    SetTransforms(output, xform{{}, {}, kUnitScale});
    output.m_GravityWeight = 0.0f;
    output.m_HorizontalMotion = 0.0f;
    output.m_LeftFootSpeedT = output.m_LeftFootSpeedQ = 0.0f;
    output.m_RightFootSpeedT = output.m_RightFootSpeedQ = 0.0f;
}

void CopyMotionOutput(MotionOutput& dst, const MotionOutput& src, bool rootMotion, bool human,
                      const HumanPoseMask& mask)
{
    const MotionParts parts = SelectParts(rootMotion, human, mask);
    if (parts.root)
    {
        dst.m_Velocity = src.m_Velocity;
        dst.m_AngularVelocity = src.m_AngularVelocity;
        dst.m_GravityWeight = src.m_GravityWeight;
    }
    ForEachSelectedXform(dst, src, parts, [](xform& d, const xform& s) { d = s; });
    if (parts.human)
    {
        dst.m_HorizontalMotion = src.m_HorizontalMotion;
        dst.m_LeftFootSpeedT = src.m_LeftFootSpeedT;
        dst.m_LeftFootSpeedQ = src.m_LeftFootSpeedQ;
        dst.m_RightFootSpeedT = src.m_RightFootSpeedT;
        dst.m_RightFootSpeedQ = src.m_RightFootSpeedQ;
    }
}

void AccumulateMotionOutput(MotionOutput& sum, const MotionOutput& src, bool rootMotion, bool human,
                            const HumanPoseMask& mask, float w)
{
    const MotionParts parts = SelectParts(rootMotion, human, mask);
    if (parts.root)
    {
        sum.m_Velocity = sum.m_Velocity + src.m_Velocity * w;
        sum.m_AngularVelocity = sum.m_AngularVelocity + src.m_AngularVelocity * w;
        sum.m_GravityWeight += w * src.m_GravityWeight;
    }
    ForEachSelectedXform(sum, src, parts, [w](xform& d, const xform& s) { AccumulateXform(d, s, w); });
    if (parts.human)
    {
        sum.m_HorizontalMotion += w * src.m_HorizontalMotion;
        RaiseFootSpeeds(sum, src);
    }
}

void FinishMotionOutputAccumulation(MotionOutput& sum, bool rootMotion, bool human, const HumanPoseMask& mask,
                                    float weightSum)
{
    const MotionParts parts = SelectParts(rootMotion, human, mask);
    // Gravity weight becomes a weighted average: a value of 1 at weight 0.5 sums to 0.5 and
    // divides back to 1. Velocities and translations stay plain sums, so they fade when the total
    // weight is below 1.
    if (parts.root && weightSum > 0.0f)
        sum.m_GravityWeight /= weightSum;
    // Weight short of 1 goes to the identity rotation: a total of 0.6 adds 0.4 to q.w before
    // normalising. With nothing accumulated, the zero rotation becomes (0, 0, 0, 1). Totals above
    // 1 add nothing.
    const float missing = std::fmin(std::fmax(1.0f - weightSum, 0.0f), 1.0f);
    ForEachSelectedXform(sum, sum, parts, [missing](xform& d, const xform&) {
        d.q = NormalizeQuaternion(d.q + float4{0.0f, 0.0f, 0.0f, missing});
    });
    if (parts.human && weightSum > 0.0f)
        sum.m_HorizontalMotion /= weightSum;
}

void BlendMotionOutput(MotionOutput& dst, const MotionOutput& src, bool rootMotion, bool human,
                       const HumanPoseMask& mask, float w)
{
    // The copy also replaces the foot speeds, whereas the blend below can only raise them, even at
    // w = 0.
    if (!(w < 1.0f))
    {
        CopyMotionOutput(dst, src, rootMotion, human, mask);
        return;
    }
    const MotionParts parts = SelectParts(rootMotion, human, mask);
    if (parts.root)
    {
        dst.m_Velocity = Lerp(dst.m_Velocity, src.m_Velocity, w);
        dst.m_AngularVelocity = Lerp(dst.m_AngularVelocity, src.m_AngularVelocity, w);
        dst.m_GravityWeight = Lerp(dst.m_GravityWeight, src.m_GravityWeight, w);
    }
    ForEachSelectedXform(dst, src, parts, [w](xform& d, const xform& s) { d = BlendXform(d, s, w); });
    if (parts.human)
    {
        dst.m_HorizontalMotion = Lerp(dst.m_HorizontalMotion, src.m_HorizontalMotion, w);
        RaiseFootSpeeds(dst, src);
    }
}
}
