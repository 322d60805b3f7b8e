/*
 * Reads transforms and poses out of a muscle clip through its channel table, and converts between
 * transforms, velocities and whole loop cycles. The samplers take seconds, which ComputeClipTime
 * derives from normalized time; the stored start and stop values need no sampling. Validate a clip
 * loaded from a file first, since the samplers pass table indices on to the curve evaluation
 * unchecked. The velocity conversions read m_DeltaTime from the record they work on, so it must be
 * set before them. For a looping clip, the cycle count decides how often the movement from start
 * to stop is composed into a delta.
 */
#include "Runtime/Animation/Core/MuscleClip.h"

#include "Runtime/Animation/Core/FastTrig.h"
#include "Runtime/Animation/Core/HumanPoseOperations.h"
#include "Runtime/CoreServices/Logging/LogSink.h"

#include <cmath>

namespace halvorn
{
namespace
{
float Length3(float4 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// One curve among the seven is enough, so a transform with nothing but T.y counts as present.
bool AnyChannel(const ClipMuscleConstant& constant, int first)
{
    for (int i = first; i < first + kChannelsPerXform; ++i)
        if (constant.m_IndexArray[i] >= 0)
            return true;
    return false;
}

// Seven channels as a transform; value(curveIndex, fallback) reads one present channel.
template<class ValueOf>
xform ChannelsToXform(const ClipMuscleConstant& constant, int first, ValueOf value)
{
    auto channel = [&](int slot, float fallback) {
        const int32_t index = constant.m_IndexArray[first + slot];
        return index < 0 ? fallback : value(uint32_t(index), fallback);
    };
    // Q.w falls back to 1, so a table without rotation channels gives the identity instead of a
    // zero quaternion. The components are read one by one and need not form a unit quaternion,
    // hence the normalising.
    const float4 q = {channel(3, 0.0f), channel(4, 0.0f), channel(5, 0.0f), channel(6, 1.0f)};
    return {{channel(0, 0.0f), channel(1, 0.0f), channel(2, 0.0f), 0.0f}, NormalizeQuaternion(q), kUnitScale};
}

xform SampledChannels(const ClipMuscleConstant& constant, ClipMemory& memory, int first, float time)
{
    const Clip* clip = constant.m_Clip.Get();
    if (clip == nullptr)
        return kIdentityXform;
    return ChannelsToXform(constant, first,
                           [&](uint32_t index, float) { return EvaluateClipCurve(*clip, time, memory, index); });
}

xform StoredChannels(const ClipMuscleConstant& constant, int first, bool stop)
{
    const ValueDelta* deltas = constant.m_ValueArrayDelta.Get();
    // A missing array counts as empty, so each channel takes its fallback and the result is the
    // identity.
    const uint32_t count = deltas != nullptr ? constant.m_ValueArrayDeltaCount : 0;
    return ChannelsToXform(constant, first, [&](uint32_t index, float fallback) {
        return index < count ? (stop ? deltas[index].m_Stop : deltas[index].m_Start) : fallback;
    });
}

// An empty array passes with or without a pointer. A filled one needs exactly one value per curve,
// because the channel table's curve indices are used on it directly.
bool ValidatePerCurveArray(uint32_t count, bool present, uint32_t curveCount, const char* what)
{
    KS_ERROR_RETURN_IF(count != 0 && !present, false, "Muscle clip has %u %s values but no data", count, what);
    KS_ERROR_RETURN_IF(count != 0 && count != curveCount, false, "Muscle clip has %u %s values for %u curves", count,
                       what, curveCount);
    return true;
}
}

bool ValidateClipMuscleConstant(const ClipMuscleConstant& constant)
{
    const Clip* clip = constant.m_Clip.Get();
    KS_ERROR_RETURN_IF(clip == nullptr, false, "Muscle clip has no curves");
    // The clip is checked before its curve count is asked for, since the channel limits below rest
    // on that count.
    if (!ValidateClip(*clip))
        return false;
    const uint32_t curveCount = GetClipCurveCount(*clip);
    for (int i = 0; i < kMuscleClipChannelCount; ++i)
    {
        const int32_t index = constant.m_IndexArray[i];
        // The sign is tested before the cast, as -1 cast to unsigned would be a huge index. With
        // 10 curves the accepted values are -1 to 9.
        KS_ERROR_RETURN_IF(index < -1 || (index >= 0 && uint32_t(index) >= curveCount), false,
                           "Muscle clip channel %d names curve %d of %u", i, index, curveCount);
    }
    return ValidatePerCurveArray(constant.m_ValueArrayDeltaCount, !constant.m_ValueArrayDelta.IsNull(), curveCount,
                                 "start and stop") &&
           ValidatePerCurveArray(constant.m_ValueArrayReferencePoseCount, !constant.m_ValueArrayReferencePose.IsNull(),
                                 curveCount, "reference pose");
}

// For a looping clip from 1 s to 3 s, time 2.25 with offset 0.5 shifts to 2.75: 2 cycles and n =
// 0.75, so 2.5 s. With a negative speed n becomes 0.25, so 1.5 s. Without looping the clamped time
// is used, and the offset affects cycles alone.
ClipTime ComputeClipTime(bool loop, bool negative, float normalizedTime, float startTime, float stopTime,
                         float cycleOffset, float speed)
{
    if (std::isnan(normalizedTime))
        normalizedTime = 0.0f;
    const float clamped = std::fmin(std::fmax(normalizedTime, 0.0f), 1.0f);
    float shifted = normalizedTime + cycleOffset;
    // A NaN offset, or infinities of opposite sign, would spoil the sum, so the offset is dropped.
    if (std::isnan(shifted))
        shifted = normalizedTime;
    ClipTime result;
    // modf truncates toward zero and keeps the sign: -0.25 gives the fraction -0.25 and no whole
    // cycle.
    const float fraction = std::modf(shifted, &result.cycles);
    float n = loop ? fraction : clamped;
    // A negative fraction is moved into its cycle.
    if (loop && negative)
        n += 1.0f;
    // signbit also takes -0.0 as reverse playback, which a test for speed < 0 would not.
    if (std::signbit(speed))
        n = 1.0f - n;
    result.normalizedTime = n;
    result.duration = stopTime - startTime;
    result.time = startTime + result.duration * n;
    return result;
}

bool HasMotionCurves(const ClipMuscleConstant& constant)
{
    return AnyChannel(constant, kMotionChannel);
}

bool HasRootCurves(const ClipMuscleConstant& constant)
{
    return AnyChannel(constant, kRootChannel);
}

xform GetMotionX(const ClipMuscleConstant& constant, ClipMemory& memory, float time)
{
    return SampledChannels(constant, memory, kMotionChannel, time);
}

xform GetRootX(const ClipMuscleConstant& constant, ClipMemory& memory, float time)
{
    return SampledChannels(constant, memory, kRootChannel, time);
}

// goal must be 0 to 3: goal 1 starts at channel 21, while 4 would land on the first muscle
// channel, 42.
xform GetGoalX(const ClipMuscleConstant& constant, ClipMemory& memory, int goal, float time)
{
    return SampledChannels(constant, memory, kFirstGoalChannel + kChannelsPerXform * goal, time);
}

xform GetMotionStartX(const ClipMuscleConstant& constant)
{
    return StoredChannels(constant, kMotionChannel, false);
}

xform GetMotionStopX(const ClipMuscleConstant& constant)
{
    return StoredChannels(constant, kMotionChannel, true);
}

xform GetRootStartX(const ClipMuscleConstant& constant)
{
    return StoredChannels(constant, kRootChannel, false);
}

xform GetRootStopX(const ClipMuscleConstant& constant)
{
    return StoredChannels(constant, kRootChannel, true);
}

void GetClipReferencePose(const ClipMuscleConstant& constant, HumanPose& pose)
{
    const float* values = constant.m_ValueArrayReferencePose.Get();
    ReadHumanPoseFromValues(constant, values, values != nullptr ? constant.m_ValueArrayReferencePoseCount : 0, pose);
}

void GetClipStartPose(const ClipMuscleConstant& constant, HumanPose& pose)
{
    const ValueDelta* deltas = constant.m_ValueArrayDelta.Get();
    ReadHumanPoseFromValueDeltas(constant, deltas, deltas != nullptr ? constant.m_ValueArrayDeltaCount : 0, pose);
}

float4 DeltaTFromVelocity(const MotionOutput& output)
{
    return output.m_Velocity * output.m_DeltaTime;
}

float4 DeltaQFromVelocity(const MotionOutput& output)
{
    const float4 v = output.m_AngularVelocity * output.m_DeltaTime;
    const float angle = Length3(v);
    // Without a turn there is no axis and the division below would be by zero; the negated test
    // catches NaN as well.
    if (!(angle > 0.0f))
        return kIdentityQuaternion;
    const float half = angle * 0.5f;
    const float s = FastSin(half) / angle;
    return {v.x * s, v.y * s, v.z * s, FastCos(half)};
}

xform DeltaXFromVelocity(const MotionOutput& output)
{
    return {DeltaTFromVelocity(output), DeltaQFromVelocity(output), kUnitScale};
}

void VelocityFromDeltaT(MotionOutput& output, float4 deltaT)
{
    const float dt = output.m_DeltaTime;
    // A zero delta time gives zero velocity instead of a division by zero.
    output.m_Velocity = dt != 0.0f ? float4{deltaT.x / dt, deltaT.y / dt, deltaT.z / dt, 0.0f} : float4{};
}

void AngularVelocityFromDeltaQ(MotionOutput& output, float4 deltaQ)
{
    const float4 q = NormalizeQuaternion(deltaQ);
    // For a unit quaternion this is the sine of half the angle; the normalising above keeps it in
    // the arcsine's range.
    const float k = Length3(q);
    const float dt = output.m_DeltaTime;
    if (k == 0.0f || dt == 0.0f)
    {
        output.m_AngularVelocity = {};
        return;
    }
    // A quarter turn about Y in 0.5 s has k = 0.7071, so a = 1.5708 and the result is about 3.14
    // radians per second. Dividing by k below makes the vector part a unit axis.
    const float a = 2.0f * FastArcSin(k);
    output.m_AngularVelocity = {q.x * a / k / dt, q.y * a / k / dt, q.z * a / k / dt, 0.0f};
}

void VelocityFromDeltaX(MotionOutput& output, const xform& deltaX)
{
    VelocityFromDeltaT(output, deltaX.t);
    AngularVelocityFromDeltaQ(output, deltaX.q);
}

uint32_t CycleCount(float d)
{
    const float magnitude = std::fabs(d);
    if (!(magnitude >= 1.0f))
        return 0;
    // Converting a float of 2^32 or more to uint32_t is undefined, so it is caught before the
    // cast. Below that the cast truncates: -2.7 gives 2.
    if (magnitude >= 4294967296.0f)
        return UINT32_MAX;
    return static_cast<uint32_t>(magnitude);
}

xform ComputeCycleX(const xform& x, uint32_t count)
{
    xform base = {x.t, x.q, kUnitScale};
    if (count <= 1)
        return count == 1 ? base : kIdentityXform;
    // Powers of one transform commute, so squaring composes count copies in log2(count) steps.
    xform result = kIdentityXform;
    bool first = true;
    for (;;)
    {
        // For count 5, binary 101, the first bit takes x, the middle bit is skipped while base
        // grows to x^4, and the last bit composes x with x^4.
        if (count & 1u)
        {
            result = first ? base : ComposeXform(result, base);
            first = false;
        }
        count >>= 1;
        if (count == 0)
            return result;
        base = ComposeXform(base, base);
    }
}

xform ComputeLoopDeltaX(const xform& current, const xform& previous, const xform& start, const xform& stop,
                        uint32_t count)
{
    if (count == 0)
        return RelativeXform(current, previous);
    // With translations alone, start 0, stop 10, previous 9, current 1 and count 2 give 1 to the
    // stop, one full cycle of 10 and 1 from the start, 12 in all. A count of 1 leaves the identity
    // in the middle.
    const xform toStop = RelativeXform(stop, previous);
    const xform fromStart = RelativeXform(current, start);
    const xform cycles = ComputeCycleX(RelativeXform(stop, start), count - 1);
    const xform delta = ComposeXform(ComposeXform(toStop, cycles), fromStart);
    return {delta.t, delta.q, kUnitScale};
}

void EvaluatePreviousMuscleClipX(const ClipMuscleConstant& constant, const ClipMuscleInput& input, MotionOutput& output,
                                 ClipMemory& memory)
{
    const ClipTime previous =
        ComputeClipTime(constant.m_LoopTime, input.m_Time < 0.0f, input.m_PreviousTime, constant.m_StartTime,
                        constant.m_StopTime, constant.m_CycleOffset + input.m_CycleOffset, input.m_Speed);
    // All four are sampled at the same previous time, so motion, root and feet belong to one
    // instant. Goals 0 and 1 are the left and right foot.
    output.m_PreviousMotionX = GetMotionX(constant, memory, previous.time);
    output.m_PreviousRootX = GetRootX(constant, memory, previous.time);
    output.m_LeftFootX = GetGoalX(constant, memory, 0, previous.time);
    output.m_RightFootX = GetGoalX(constant, memory, 1, previous.time);
}
}
