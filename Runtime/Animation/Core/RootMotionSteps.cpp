/*
 * Turns the movement of a clip's root between two evaluation times into a delta time and
 * velocities. ComputeEvaluationTimes gives the clip times and cycle counts that ComputeMotionDelta
 * needs to carry the movement over loop boundaries. The heading, offset and loop-blend helpers
 * reshape root transforms against one start transform, so the transforms being compared must share
 * that start. The steps keep no state and hand results on by value; StoreMotionVelocities alone
 * writes to the output.
 */
#include "Runtime/Animation/Core/RootMotionSteps.h"

#include "Runtime/Animation/Core/FastTrig.h"

#include <cmath>
#include <numbers>

namespace halvorn
{
EvaluationTimes ComputeEvaluationTimes(const ClipMuscleConstant& constant, const ClipMuscleInput& input)
{
    const bool negative = input.m_Time < 0.0f;
    const float offset = constant.m_CycleOffset + input.m_CycleOffset;
    return {ComputeClipTime(constant.m_LoopTime, negative, input.m_PreviousTime, constant.m_StartTime,
                            constant.m_StopTime, offset, input.m_Speed),
            ComputeClipTime(constant.m_LoopTime, negative, input.m_Time, constant.m_StartTime, constant.m_StopTime,
                            offset, input.m_Speed)};
}

xform HeadingXform(const xform& x)
{
    return {x.t, NormalizeQuaternion(float4{0.0f, x.q.y, 0.0f, x.q.w}), x.s};
}

// The angle is shifted by pi, reduced modulo two pi and shifted back, with the sign of degrees put
// on afterwards: 270 becomes -90, and -270 becomes 90.
float4 OrientationOffsetRotation(float degrees)
{
    constexpr float kPi = std::numbers::pi_v<float>;
    constexpr float kTwoPi = 2.0f * kPi;
    const float a = std::fabs(degrees * 0.017453292f) + kPi;
    const float wrapped = (a - std::trunc(a / kTwoPi) * kTwoPi) - kPi;
    const float angle = degrees < 0.0f ? -wrapped : wrapped;
    // Half the angle stays just inside pi/2, where the cosine would reach zero and the tangent
    // below would have no finite value. A half turn of 180 degrees lands on this clamp.
    const float half = std::fmin(std::fmax(angle * 0.5f, -1.5707954f), 1.5707954f);
    return NormalizeQuaternion(float4{0.0f, FastSin(half) / FastCos(half), 0.0f, 1.0f});
}

RootOffset ComputeRootOffset(const ClipMuscleConstant& constant, const xform& start)
{
    RootOffset offset{{0.0f, constant.m_Level, 0.0f, 0.0f}, OrientationOffsetRotation(constant.m_OrientationOffsetY)};
    if (constant.m_KeepOriginalPositionY)
        offset.translation.y = constant.m_Level - start.t.y;
    if (constant.m_KeepOriginalPositionXZ)
    {
        offset.translation.x = -start.t.x;
        offset.translation.z = -start.t.z;
    }
    // The offset is multiplied on the left of a rotation, so the start's own heading cancels and
    // the start ends up at exactly the orientation offset. Heights work alike: level 0.5 and start
    // height 2 give -1.5, which moves the start to 0.5.
    if (constant.m_KeepOriginalOrientation)
        offset.rotation = QuaternionProduct(offset.rotation, ConjugateQuaternion(start.q));
    return offset;
}

xform ApplyRootOffset(const xform& x, const RootOffset& offset)
{
    // Translations are shifted, not rotated.
    return {x.t + offset.translation, NormalizeQuaternion(QuaternionProduct(offset.rotation, x.q)), x.s};
}

// Transforms pinned to the same start agree in each pinned component, so a delta between them has
// no motion there.
xform ApplyLoopBlend(const ClipMuscleConstant& constant, const xform& start, const xform& x)
{
    xform result = x;
    if (constant.m_LoopBlendOrientation)
        result.q = start.q;
    if (constant.m_LoopBlendPositionY)
        result.t.y = start.t.y;
    if (constant.m_LoopBlendPositionXZ)
    {
        result.t.x = start.t.x;
        result.t.z = start.t.z;
    }
    return result;
}

xform ComputeMotionDelta(const ClipMuscleConstant& constant, const ClipMuscleInput& input, const EvaluationTimes& times,
                         const xform& start, const xform& stop, const xform& previous, const xform& current)
{
    // Equal times return the exact identity, without the rounding that a relative transform could
    // bring in.
    if (!constant.m_LoopTime)
        return input.m_Time == input.m_PreviousTime ? kIdentityXform : RelativeXform(current, previous);
    const float crossed = times.current.cycles - times.previous.cycles;
    // Cycles going down against the speed's direction cross the loop from the start to the stop.
    const bool exchange = (crossed < 0.0f) != (input.m_Speed < 0.0f);
    return ComputeLoopDeltaX(current, previous, exchange ? stop : start, exchange ? start : stop, CycleCount(crossed));
}

void StoreMotionVelocities(const ClipMuscleConstant& constant, const ClipMuscleInput& input, xform delta,
                           bool rootSettings, MotionOutput& output)
{
    // Dividing by w leaves the tangent of the half angle in x, y and z. The small substitute keeps
    // a half turn, where w is 0, from dividing by zero.
    const float w = delta.q.w != 0.0f ? delta.q.w : 1e-6f;
    float4 v = {delta.q.x / w, delta.q.y / w, delta.q.z / w, 1.0f};
    if (rootSettings)
    {
        v.x = v.z = 0.0f;
        if (constant.m_LoopBlendPositionY)
            delta.t.y = 0.0f;
        if (constant.m_LoopBlendPositionXZ)
            delta.t.x = delta.t.z = 0.0f;
        if (constant.m_LoopBlendOrientation)
            v.y = 0.0f;
    }
    const float speed = std::fabs(input.m_Speed);
    // Times count in clip lengths: going from 0.25 to 0.5 in a 2 second clip at speed 0.5 takes
    // 0.25 * 2 / 0.5 = 1 second. Time running backwards gives a negative result.
    const float deltaTime =
        speed != 0.0f ? (input.m_Time - input.m_PreviousTime) * (constant.m_StopTime - constant.m_StartTime) / speed
                      : 0.0f;
    // Times or a speed that are not numbers, or overflow, give no motion rather than NaN velocities.
    output.m_DeltaTime = std::isfinite(deltaTime) ? deltaTime : 0.0f;
    // The velocity calls get no time of their own, so the delta time must already be in the
    // output.
    VelocityFromDeltaT(output, delta.t);
    AngularVelocityFromDeltaQ(output, NormalizeQuaternion(v));
}
}
