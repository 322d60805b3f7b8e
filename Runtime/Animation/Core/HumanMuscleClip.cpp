/*
 * Turns the sampled values of one humanoid clip into a pose relative to the clip's current motion
 * transform, together with velocities, foot speeds and the target transform. The motion frames
 * come first, then the loop correction built from them, then the target, which needs both. The
 * output is also an input: the previous root, motion and foot transforms must be filled in by the
 * caller, and the feet are overwritten on the way. Mirroring of pose and velocities comes last, so
 * the steps before it work on the clip's own sides.
 */
#include "Runtime/Animation/Core/HumanPoseOperations.h"
#include "Runtime/Animation/Core/MuscleClipEvaluation.h"
#include "Runtime/Animation/Core/RootMotionSteps.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace halvorn
{
namespace
{
// Half turns about the y and z axis (w = 0 is the cosine of 90 degrees). MirrorGoal applies them
// on the right, in the goal's own frame.
constexpr float4 kFootHalfTurn = {0.0f, 1.0f, 0.0f, 0.0f};
constexpr float4 kHandHalfTurn = {0.0f, 0.0f, 1.0f, 0.0f};

// The motion transforms at start, stop, previous and current time, and what the root settings add.
struct MotionFrames
{
    xform start, stop, previous, current;
    RootOffset offset;
};

// What one evaluation reads and derives, shared by its steps.
struct HumanEvaluation
{
    const ClipMuscleConstant& constant;
    const ClipMuscleInput& input;
    ClipMemory& memory;
    EvaluationTimes times;
    bool mirror;
    bool motionCurves;
    bool loopPose;
    // The root at the stop time, before root offset and loop blend.
    xform rawStop;
    MotionFrames frames;
    // The change of the root relative to the motion transform from stop to start.
    xform loopCorrection;
};

// Only ever lowers the transform; a height above the present one changes nothing.
xform WithHeight(xform x, float height)
{
    x.t.y = std::fmin(x.t.y, height);
    return x;
}

// The feet are given relative to the root, so they are composed with it before their heights are
// compared.
float FeetHeight(const xform& root, const xform& left, const xform& right, bool higher)
{
    const float l = ComposeXform(root, left).t.y;
    const float r = ComposeXform(root, right).t.y;
    return higher ? std::fmax(l, r) : std::fmin(l, r);
}

xform MirrorGoal(const xform& x, float4 halfTurn)
{
    return {MirrorPosition(x.t), NormalizeQuaternion(QuaternionProduct(MirrorRotation(x.q), halfTurn)), x.s};
}

MotionFrames ComputeMotionFrames(const HumanEvaluation& e, const xform& root, const HumanPose& pose,
                                 const MotionOutput& output)
{
    const ClipMuscleConstant& c = e.constant;
    // With motion curves the clip states its motion directly, so neither a root offset nor a loop
    // blend is applied.
    if (e.motionCurves)
        return {GetMotionStartX(c),
                GetMotionStopX(c),
                output.m_PreviousMotionX,
                GetMotionX(c, e.memory, e.times.current.time),
                {}};
    MotionFrames f{HeadingXform(c.m_StartX),
                   HeadingXform(e.rawStop),
                   HeadingXform(output.m_PreviousRootX),
                   HeadingXform(root),
                   {}};
    if (c.m_HeightFromFeet)
    {
        f.start = WithHeight(f.start, FeetHeight(c.m_StartX, c.m_LeftFootStartX, c.m_RightFootStartX, false));
        // The delta pose holds the step from stop to start, so start composed with its inverse
        // gives the foot at the stop time.
        const xform leftStop = ComposeXform(c.m_LeftFootStartX, InverseXform(c.m_DeltaPose.m_GoalArray[0].m_X));
        const xform rightStop = ComposeXform(c.m_RightFootStartX, InverseXform(c.m_DeltaPose.m_GoalArray[1].m_X));
        f.stop = WithHeight(f.stop, FeetHeight(e.rawStop, leftStop, rightStop, false));
        // At this point the output's feet are still the previous sample's, relative to the
        // previous root.
        f.previous =
            WithHeight(f.previous, FeetHeight(output.m_PreviousRootX, output.m_LeftFootX, output.m_RightFootX, false));
        f.current = WithHeight(f.current, FeetHeight(root, pose.m_GoalArray[0].m_X, pose.m_GoalArray[1].m_X, false));
    }
    // The offset depends on the start after its height was set, and the loop blend of the other
    // three frames refers to the start after its offset. This order has to stay.
    f.offset = ComputeRootOffset(c, f.start);
    f.start = ApplyRootOffset(f.start, f.offset);
    for (xform* x : {&f.stop, &f.previous, &f.current})
        *x = ApplyLoopBlend(c, f.start, ApplyRootOffset(*x, f.offset));
    return f;
}

// A target in the current cycle or an earlier one counts as 0.
uint32_t CyclesAhead(float difference)
{
    return difference >= 1.0f ? CycleCount(difference) : 0;
}

// Where the chosen part of the body is at the target time, relative to the current motion.
xform ComputeTargetX(const HumanEvaluation& e)
{
    const ClipMuscleConstant& c = e.constant;
    // 0 is the motion transform, 1 the body, and 2 to 5 are goals 0 to 3.
    const int index = std::clamp(e.input.m_TargetIndex, 0, 5);
    xform motion, root;
    float goalTime = c.m_StopTime;
    float weight = 1.0f;
    uint32_t cycles = 0;
    // At exactly 1 the known stop frames are used: no root or motion curve is sampled, the loop
    // weight is 1 and no cycles are added.
    if (e.input.m_TargetTime == 1.0f)
    {
        motion = e.frames.stop;
        root = e.rawStop;
    }
    else
    {
        const ClipTime target =
            ComputeClipTime(c.m_LoopTime, e.input.m_TargetTime < 0.0f, e.input.m_TargetTime, c.m_StartTime,
                            c.m_StopTime, c.m_CycleOffset + e.input.m_CycleOffset, e.input.m_Speed);
        goalTime = target.time;
        weight = target.normalizedTime;
        root = GetRootX(c, e.memory, target.time);
        if (e.motionCurves)
            motion = GetMotionX(c, e.memory, target.time);
        else
        {
            motion = HeadingXform(root);
            if (c.m_HeightFromFeet)
                motion = WithHeight(motion, FeetHeight(root, GetGoalX(c, e.memory, 0, target.time),
                                                       GetGoalX(c, e.memory, 1, target.time), true));
            // Gets the same offset and blend as the frames, or the comparison with the current
            // frame would not hold.
            motion = ApplyLoopBlend(c, e.frames.start, ApplyRootOffset(motion, e.frames.offset));
        }
        if (e.loopPose)
            cycles = CyclesAhead(target.cycles - e.times.current.cycles);
    }
    // The motion of a whole cycle, from start to stop, repeated for each cycle the target lies
    // ahead.
    const xform ahead = ComputeCycleX(RelativeXform(e.frames.stop, e.frames.start), cycles);
    xform result = RelativeXform(ComposeXform(motion, ahead), e.frames.current);
    if (index == 0)
        return result;
    xform body = RelativeXform(root, motion);
    if (e.loopPose)
        body = ComposeXform(body, WeightXform(e.loopCorrection, weight));
    result = ComposeXform(result, body);
    if (index >= 2)
    {
        // The clip is sampled unmirrored, so a mirrored target reads the opposite limb: index 2
        // gives goal 1, index 5 gives goal 2. The result is mirrored at the end.
        const int goal = e.mirror ? (index - 2) ^ 1 : index - 2;
        xform g = GetGoalX(c, e.memory, goal, goalTime);
        if (e.loopPose)
            g = ComposeXform(g, WeightXform(c.m_DeltaPose.m_GoalArray[goal].m_X, weight));
        result = ComposeXform(result, g);
    }
    if (!e.mirror)
        return result;
    if (index >= 2)
        return MirrorGoal(result, index < 4 ? kFootHalfTurn : kHandHalfTurn);
    return {MirrorPosition(result.t), MirrorRotation(result.q), result.s};
}

// Linear and angular speed between a foot's previous and current transform.
std::pair<float, float> FootSpeeds(const xform& previous, const xform& current, float deltaTime)
{
    // deltaTime must not be 0; the caller checks it.
    const float4 d = current.t - previous.t;
    const float linear = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) / deltaTime;
    const float4 r = QuaternionProduct(ConjugateQuaternion(previous.q), current.q);
    const float w = r.w != 0.0f ? r.w : 1e-6f;
    const float ax = 2.0f * std::atan(r.x / w);
    const float ay = 2.0f * std::atan(r.y / w);
    const float az = 2.0f * std::atan(r.z / w);
    return {linear, std::sqrt(ax * ax + ay * ay + az * az) / deltaTime};
}

void MirrorMotion(MotionOutput& output, HumanPose& pose)
{
    MirrorHumanPose(pose);
    // A reflection across the plane x = 0 flips the x part of a velocity, but the y and z parts of
    // an angular velocity.
    output.m_Velocity.x = -output.m_Velocity.x;
    output.m_AngularVelocity.y = -output.m_AngularVelocity.y;
    output.m_AngularVelocity.z = -output.m_AngularVelocity.z;
    // Copied first, as the next line overwrites it. The speeds have no direction, so swapping them
    // is enough.
    const xform left = output.m_LeftFootX;
    output.m_LeftFootX = MirrorGoal(output.m_RightFootX, kFootHalfTurn);
    output.m_RightFootX = MirrorGoal(left, kFootHalfTurn);
    std::swap(output.m_LeftFootSpeedT, output.m_RightFootSpeedT);
    std::swap(output.m_LeftFootSpeedQ, output.m_RightFootSpeedQ);
}
}

void EvaluateHumanMuscleClip(const ClipMuscleConstant& constant, const ClipMuscleInput& input, const float* values,
                             uint32_t valueCount, MotionOutput& output, HumanPose& pose, ClipMemory& memory)
{
    // The initialisers follow the order of the fields. Clip and input mirroring cancel each other
    // when both are set. The last two fields stay empty until the pose has been read.
    HumanEvaluation e{constant,
                      input,
                      memory,
                      ComputeEvaluationTimes(constant, input),
                      constant.m_Mirror != input.m_Mirror,
                      HasMotionCurves(constant),
                      constant.m_LoopTime && constant.m_LoopBlend,
                      ComposeXform(constant.m_StartX, InverseXform(constant.m_DeltaPose.m_RootX)),
                      {},
                      {}};

    ReadHumanPoseFromValues(constant, values, valueCount, pose);
    // Kept apart from the pose's root, because it gets its own loop correction below and the
    // pose's root is replaced at the end.
    xform root = pose.m_RootX;
    e.frames = ComputeMotionFrames(e, root, pose, output);
    if (!e.motionCurves)
        output.m_HorizontalMotion = constant.m_LoopBlendPositionXZ ? 0.0f : 1.0f;
    // Composed with the raw stop root, this places the root on the stop frame exactly as the
    // clip's first root sits on the start frame, so the loop closes without a jump.
    e.loopCorrection =
        ComposeXform(RelativeXform(e.frames.stop, e.rawStop), RelativeXform(constant.m_StartX, e.frames.start));
    output.m_TargetX = ComputeTargetX(e);
    output.m_MotionX = e.frames.current;

    xform previousRoot = output.m_PreviousRootX;
    xform previousLeft = output.m_LeftFootX;
    xform previousRight = output.m_RightFootX;
    if (e.loopPose)
    {
        // The correction grows with the time in the clip: nothing at the start, a quarter at 0.25,
        // all of it at the stop.
        const float n = e.times.current.normalizedTime;
        HumanPose delta;
        InitHumanPose(delta);
        WeightHumanPose(delta, constant.m_DeltaPose, n);
        AddHumanPose(pose, pose, delta);
        root = ComposeXform(root, WeightXform(e.loopCorrection, n));
        // The previous transforms are corrected by the share of their own time, so they must come
        // in uncorrected.
        const float p = e.times.previous.normalizedTime;
        previousRoot = ComposeXform(previousRoot, WeightXform(e.loopCorrection, p));
        previousLeft = ComposeXform(previousLeft, WeightXform(constant.m_DeltaPose.m_GoalArray[0].m_X, p));
        previousRight = ComposeXform(previousRight, WeightXform(constant.m_DeltaPose.m_GoalArray[1].m_X, p));
    }

    const MotionFrames& f = e.frames;
    const xform delta = ComputeMotionDelta(constant, input, e.times, f.start, f.stop, f.previous, f.current);
    StoreMotionVelocities(constant, input, delta, !e.motionCurves, output);

    // Takes the goals from root space into the space of the current motion frame.
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_X = RelativeXform(ComposeXform(root, goal.m_X), f.current);
    pose.m_RootX = RelativeXform(root, f.current);
    // The previous feet go into the previous motion frame. Composing the current goals with delta
    // below brings them into that same frame, so the speeds include the body's travel.
    output.m_LeftFootX = RelativeXform(ComposeXform(previousRoot, previousLeft), f.previous);
    output.m_RightFootX = RelativeXform(ComposeXform(previousRoot, previousRight), f.previous);

    // Without elapsed time the speeds are 0 instead of a division by 0.
    if (output.m_DeltaTime != 0.0f)
    {
        const auto left =
            FootSpeeds(output.m_LeftFootX, ComposeXform(delta, pose.m_GoalArray[0].m_X), output.m_DeltaTime);
        const auto right =
            FootSpeeds(output.m_RightFootX, ComposeXform(delta, pose.m_GoalArray[1].m_X), output.m_DeltaTime);
        output.m_LeftFootSpeedT = left.first;
        output.m_LeftFootSpeedQ = left.second;
        output.m_RightFootSpeedT = right.first;
        output.m_RightFootSpeedQ = right.second;
    }
    else
        output.m_LeftFootSpeedT = output.m_LeftFootSpeedQ = output.m_RightFootSpeedT = output.m_RightFootSpeedQ = 0.0f;

    if (e.mirror)
        MirrorMotion(output, pose);
}
}
