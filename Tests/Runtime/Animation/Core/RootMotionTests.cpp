// Root motion of muscle clips, generic and humanoid, against clips whose motion has a closed form.

#include "Runtime/Animation/Core/HumanPoseOperations.h"
#include "Runtime/Animation/Core/MotionOutputMixing.h"
#include "Runtime/Animation/Core/MuscleClipEvaluation.h"
#include "Tests/Support/Animation/AnimationExpect.h"
#include "Tests/Support/Animation/MuscleClipBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace halvorn;

namespace
{
// The clips built here are mostly straight lines at 2 units per second or turns at 0.5 radians per
// second, so an expected position or velocity can be worked out by hand from the clip time.
constexpr float kLineSpeed = 2.0f;
constexpr float kYawRate = 0.5f;
constexpr float kTilt = 0.2f;

// The y lane of the quaternion for a turn of rate * t about y, which is the sine of half the
// angle. The second lambda is the derivative of the first and gives the keys their slopes, so the
// two must change together.
std::vector<HermiteKey> HalfAngleSinKeys(float rate, float t1)
{
    return FunctionKeys([=](float t) { return std::sin(rate * t / 2); },
                        [=](float t) { return rate / 2 * std::cos(rate * t / 2); }, 0.0f, t1, 0.05f);
}
// The w lane that belongs to HalfAngleSinKeys. Both need the same rate and t1 to form a unit
// quaternion: at rate 0.5 and t = 1 they give sin 0.25 = 0.247 and cos 0.25 = 0.969. At rate 0
// they are a constant 0 and 1, no turn.
std::vector<HermiteKey> HalfAngleCosKeys(float rate, float t1)
{
    return FunctionKeys([=](float t) { return std::cos(rate * t / 2); },
                        [=](float t) { return -rate / 2 * std::sin(rate * t / 2); }, 0.0f, t1, 0.05f);
}

// A clip moving along x at speed v while turning about y at rate omega, on the motion channels or
// on the root channels (then the root stands at height 1).
std::unique_ptr<MuscleClipFixture> StraightLineClip(float v, float omega, int firstChannel, float length = 1.0f)
{
    std::vector<std::vector<HermiteKey>> curves = {LineKeys(0, v, 0, length), HalfAngleSinKeys(omega, length),
                                                   HalfAngleCosKeys(omega, length)};
    // channels[i] is the target of curves[i], so both lists must grow in step. From the first
    // channel, offsets 0 to 2 are the position and 3 to 6 the quaternion's x, y, z and w; here x,
    // the y lane and the w lane get curves.
    std::vector<int> channels = {firstChannel, firstChannel + 4, firstChannel + 6};
    if (firstChannel == kRootChannel)
    {
        curves.push_back(LineKeys(1, 0, 0, length));
        channels.push_back(kRootChannel + 1);
    }
    auto clip = std::make_unique<MuscleClipFixture>(curves, channels, 0.0f, length);
    // Looping is on for clips from here; a test that needs a clip that stops must clear the flag
    // itself.
    clip->Constant().m_LoopTime = true;
    return clip;
}

ClipMuscleInput Input(float previous, float current, float speed)
{
    // Value-initialised, so that fields a test does not set, such as the target time, the cycle
    // offset and the mirror flag, hold no garbage.
    ClipMuscleInput input{};
    input.m_PreviousTime = previous;
    // Times count clip lengths, not seconds. On a clip of 2 seconds a time of 0.4 stands at 0.8
    // seconds; on the clips of length 1 the two are the same number.
    input.m_Time = current;
    input.m_Speed = speed;
    return input;
}

struct HumanResult
{
    MotionOutput output;
    HumanPose pose;
};

// One humanoid evaluation as the clip's player runs it: the previous transforms, then the values at
// the current clip time.
HumanResult EvaluateHuman(MuscleClipFixture& clip, const ClipMuscleInput& input)
{
    const ClipMuscleConstant& c = clip.Constant();
    HumanResult result;
    InitMotionOutput(result.output);
    InitHumanPose(result.pose);
    // This pass and the main one below write to the same output, so the initialisation must come
    // before both and must not be repeated between them.
    EvaluatePreviousMuscleClipX(c, input, result.output, clip.Memory());
    const ClipTime now = ComputeClipTime(c.m_LoopTime, input.m_Time < 0.0f, input.m_Time, c.m_StartTime, c.m_StopTime,
                                         c.m_CycleOffset + input.m_CycleOffset, input.m_Speed);
    // The curves are sampled at the wrapped clip time, not at the input time. On a looping clip of
    // length 1 an input time of 1.1 played forwards samples at 0.1.
    const std::vector<float> values = clip.ValuesAt(now.time);
    EvaluateHumanMuscleClip(c, input, values.data(), clip.CurveCount(), result.output, result.pose, clip.Memory());
    return result;
}

MotionOutput EvaluateGeneric(MuscleClipFixture& clip, const ClipMuscleInput& input)
{
    MotionOutput output;
    InitMotionOutput(output);
    // No sampled values are handed over here, unlike in EvaluateHuman: the generic path gets the
    // clip memory and the input times alone.
    EvaluateGenericRootMotion(clip.Constant(), input, output, clip.Memory());
    return output;
}

float4 YawOnly(float angle)
{
    return AxisAngle(0, 1, 0, angle);
}

// A humanoid clip: the root at (v t, 1 + rise t, 0) turning about y at omega with a constant tilt
// about x, its left foot 0.9 below it and its right foot 0.5 below it (relative to the root).
std::unique_ptr<MuscleClipFixture> WalkingHumanClip(float v, float omega, float tilt, float rise = 0.0f)
{
    // Half angles, as a quaternion needs them. With the yaw (0, sin, 0, cos) on the left and the
    // tilt (sx, 0, 0, cx) on the right the product is (cos * sx, sin * cx, -sin * sx, cos * cx).
    const float sx = std::sin(tilt / 2), cx = std::cos(tilt / 2);
    // yaw(omega t) * tilt, lane by lane.
    auto lane = [=](float ky, float kx) {
        // ky picks the yaw factor: 0 gives the sine, a quarter turn gives the cosine, since sin(a
        // + pi/2) = cos a. kx is the constant factor from the tilt, with its sign.
        return FunctionKeys([=](float t) { return std::sin(omega * t / 2 + ky) * kx; },
                            [=](float t) { return omega / 2 * std::cos(omega * t / 2 + ky) * kx; }, 0.0f, 1.0f, 0.05f);
    };
    const float quarter = 1.5707964f;
    std::vector<std::vector<HermiteKey>> curves = {LineKeys(0, v, 0, 1),
                                                   LineKeys(1, rise, 0, 1),
                                                   lane(quarter, sx),
                                                   lane(0, cx),
                                                   lane(0, -sx),
                                                   lane(quarter, cx),
                                                   LineKeys(-0.1f, 0, 0, 1),
                                                   LineKeys(-0.9f, 0, 0, 1),
                                                   LineKeys(-0.5f, 0, 0, 1),
                                                   LineKeys(0.4f, 0.2f, 0, 1)};
    // The order must match the curves above. A goal takes 7 channels, three of position and four
    // of rotation, so adding 7 + 1 reaches the height of the second goal, the right foot. The last
    // curve drives muscle 1 as 0.4 + 0.2 t.
    std::vector<int> channels = {
        kRootChannel,     kRootChannel + 1,  kRootChannel + 3,      kRootChannel + 4,          kRootChannel + 5,
        kRootChannel + 6, kFirstGoalChannel, kFirstGoalChannel + 1, kFirstGoalChannel + 7 + 1, kFirstMuscleChannel + 1};
    auto clip = std::make_unique<MuscleClipFixture>(curves, channels, 0.0f, 1.0f);
    // The humanoid start and delta are derived once the curves are in place. Looping is not
    // switched on here, so tests that cross the end or use the loop pose set m_LoopTime
    // themselves.
    clip->DeriveHumanStartAndDelta();
    return clip;
}

xform RootAt(MuscleClipFixture& clip, float time)
{
    return GetRootX(clip.Constant(), clip.Memory(), time);
}

// Keeps the position with its height and reduces the rotation to its turn about y. For yaw * tilt
// the y and w lanes are sin * cx and cos * cx; normalising them cancels cx and leaves the pure
// yaw. It needs y and w not both zero.
xform Heading(const xform& x)
{
    return {x.t, NormalizeQuaternion({0, x.q.y, 0, x.q.w}), kUnitScale};
}
}

TEST(MuscleClipRootMotion, LoopCrossingsKeepTheLineVelocityOnEveryPath)
{
    enum Path
    {
        kGenericMotion,
        kGenericRoot,
        kHuman
    };
    for (Path path : {kGenericMotion, kGenericRoot, kHuman})
        for (float speed : {1.0f, -1.0f})
            for (int cycles : {0, 1, 2, 5})
            {
                SCOPED_TRACE(testing::Message() << "path " << path << " speed " << speed << " cycles " << cycles);
                // The humanoid path is driven from the root channels too; only the first path uses
                // the motion channels.
                const int first = path == kGenericMotion ? kMotionChannel : kRootChannel;
                auto moving = StraightLineClip(kLineSpeed, 0.0f, first);
                auto turning = StraightLineClip(0.0f, kYawRate, first);
                // Both times have nearly the same phase, so the step is 0.1 plus whole cycles.
                // With 2 cycles it lasts 2.1 seconds and covers 4.2 units, which must still come
                // out as a velocity of 2. With 0 cycles nothing is crossed.
                const ClipMuscleInput input = Input(0.85f, 0.95f + float(cycles), speed);
                MotionOutput line, turn;
                if (path == kHuman)
                {
                    // StraightLineClip does not derive the humanoid start and delta, so this has
                    // to happen before EvaluateHuman.
                    moving->DeriveHumanStartAndDelta();
                    turning->DeriveHumanStartAndDelta();
                    line = EvaluateHuman(*moving, input).output;
                    turn = EvaluateHuman(*turning, input).output;
                }
                else
                {
                    line = EvaluateGeneric(*moving, input);
                    turn = EvaluateGeneric(*turning, input);
                }
                // The delta time stays positive when the clip plays backwards; the direction shows
                // in the sign of the velocities below.
                EXPECT_NEAR(line.m_DeltaTime, 0.1f + float(cycles), 1e-5f);
                ExpectNear4(line.m_Velocity, {speed * kLineSpeed, 0, 0, 0}, 1e-3f);
                ExpectNear4(line.m_AngularVelocity, {0, 0, 0, 0}, 1e-5f);
                ExpectNear4(turn.m_Velocity, {0, 0, 0, 0}, 1e-4f);
                // The runtime's arcsine polynomial is good to about 1% of small angles.
                EXPECT_NEAR(turn.m_AngularVelocity.y, speed * kYawRate, 0.02f * kYawRate);
                EXPECT_NEAR(turn.m_AngularVelocity.x, 0.0f, 1e-5f);
                // The foot speeds are magnitudes: the left foot is expected to move at +2 for
                // speed -1 as well. The line clip does not turn, so the rotational foot speed is
                // 0.
                if (path == kHuman && cycles == 0)
                {
                    // The feet are carried by the root.
                    EXPECT_NEAR(line.m_LeftFootSpeedT, kLineSpeed, 1e-3f);
                    EXPECT_NEAR(line.m_RightFootSpeedQ, 0.0f, 1e-4f);
                }
            }
}

TEST(MuscleClipRootMotion, CrossingsComposeTheStartAndStopInTheSpeedsDirection)
{
    // Moving and turning at once, so the order of the compositions matters.
    auto clip = StraightLineClip(kLineSpeed, 1.0f, kMotionChannel);
    const ClipMuscleConstant& c = clip->Constant();
    const xform start = GetMotionStartX(c), stop = GetMotionStopX(c);
    auto at = [&](float time) { return GetMotionX(c, clip->Memory(), time); };
    struct Case
    {
        float previous, current, speed;
        float previousClipTime, currentClipTime;
        // True when the step leaves the clip through its start and enters again at its stop.
        bool startFirst;
    };
    // The first case plays on from 0.9 over the end to 0.1. The second has a positive speed but a
    // time that runs back, so it goes from 0.1 out through the start and in at the stop. In the
    // third the negative speed maps 1.1 to clip time 0.9 and 0.9 to 0.1, so it leaves through the
    // stop.
    const Case cases[] = {
        {0.9f, 1.1f, 1.0f, 0.9f, 0.1f, false},
        {1.1f, 0.9f, 1.0f, 0.1f, 0.9f, true},
        {1.1f, 0.9f, -1.0f, 0.9f, 0.1f, false},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(testing::Message() << k.previous << " -> " << k.current << " speed " << k.speed);
        const xform p = at(k.previousClipTime), cur = at(k.currentClipTime);
        const xform from = k.startFirst ? start : stop, to = k.startFirst ? stop : start;
        // P^-1 * from * to^-1 * C
        const xform expected = ComposeXform(RelativeXform(from, p), RelativeXform(cur, to));
        const MotionOutput output = EvaluateGeneric(*clip, Input(k.previous, k.current, k.speed));
        ExpectNear4(output.m_Velocity * output.m_DeltaTime, {expected.t.x, expected.t.y, expected.t.z, 0}, 1e-4f);
        // The copy carries the evaluated delta time, which the helper needs to turn a rotation
        // into a rate; only its angular velocity is compared.
        MotionOutput reference = output;
        // q and -q are the same rotation. Taking the one with w >= 0 measures the shorter way
        // round, at most half a turn.
        AngularVelocityFromDeltaQ(reference, expected.q.w < 0 ? -expected.q : expected.q);
        ExpectNear4(output.m_AngularVelocity, reference.m_AngularVelocity, 1e-4f);
        // m_MotionX is the motion at the current clip time and does not accumulate over crossings.
        ExpectNearXform(output.m_MotionX, cur, 1e-5f);
        ExpectNearXform(output.m_StartX, start, 0);
    }
}

TEST(MuscleClipRootMotion, TimesAndSpeedsGiveTheDeltaTime)
{
    auto clip = StraightLineClip(kLineSpeed, 0.0f, kMotionChannel, 2.0f);
    // A quarter of a 2 second clip is 0.5 seconds of clip, and at twice the speed that passes in
    // 0.25 seconds. The sign of the speed does not reach the delta time.
    EXPECT_FLOAT_EQ(EvaluateGeneric(*clip, Input(0.25f, 0.5f, -2.0f)).m_DeltaTime, 0.25f);
    const MotionOutput stopped = EvaluateGeneric(*clip, Input(0.25f, 0.5f, 0.0f));
    EXPECT_EQ(stopped.m_DeltaTime, 0.0f);
    // The comparison is exact: at speed 0 the velocity has to be set to zero, since dividing by
    // the zero delta time would give infinity or NaN.
    ExpectNear4(stopped.m_Velocity, {0, 0, 0, 0}, 0);

    // Equal times without looping: no delta at all.
    clip->Constant().m_LoopTime = false;
    const MotionOutput still = EvaluateGeneric(*clip, Input(0.4f, 0.4f, 1.0f));
    EXPECT_EQ(still.m_DeltaTime, 0.0f);
    ExpectNear4(still.m_Velocity, {0, 0, 0, 0}, 0);
    ExpectNear4(still.m_AngularVelocity, {0, 0, 0, 0}, 0);
    // The motion transform is filled in even when no time passes: 0.4 of 2 seconds is 0.8, and at
    // 2 units per second that is x = 1.6.
    EXPECT_NEAR(still.m_MotionX.t.x, 0.4f * 2.0f * kLineSpeed, 1e-5f);
}

TEST(MuscleClipRootMotion, AClipWithoutMotionOrRootCurvesOnlyClears)
{
    MuscleClipFixture clip({LineKeys(0.5f, 0, 0, 1)}, {kFirstMuscleChannel}, 0.0f, 1.0f);
    MotionOutput output;
    InitMotionOutput(output);
    // The output is filled with stale values first, so the checks can tell what is overwritten.
    // The velocities and the motion transform are reset, while the delta time keeps its 0.7.
    output.m_DeltaTime = 0.7f;
    output.m_Velocity = {1, 2, 3, 0};
    output.m_AngularVelocity = {1, 0, 0, 0};
    output.m_MotionX.t = {4, 4, 4, 0};
    EvaluateGenericRootMotion(clip.Constant(), Input(0.1f, 0.3f, 1.0f), output, clip.Memory());
    EXPECT_EQ(output.m_DeltaTime, 0.7f);
    ExpectNear4(output.m_Velocity, {0, 0, 0, 0}, 0);
    ExpectNear4(output.m_AngularVelocity, {0, 0, 0, 0}, 0);
    ExpectNearXform(output.m_MotionX, kIdentityXform, 0);
}

TEST(MuscleClipRootMotion, RootSettingsShapeTheMotion)
{
    // Root rising along y while moving along x.
    MuscleClipFixture clip({LineKeys(0, kLineSpeed, 0, 1), LineKeys(1, 0.5f, 0, 1)}, {kRootChannel, kRootChannel + 1},
                           0.0f, 1.0f);
    ClipMuscleConstant& c = clip.Constant();
    const ClipMuscleInput input = Input(0.2f, 0.6f, 1.0f);

    const MotionOutput plain = EvaluateGeneric(clip, input);
    EXPECT_NEAR(plain.m_Velocity.y, 0.5f, 1e-4f);

    // The height is now held at the start's. The motion stays at 1 rather than 1.3 at time 0.6,
    // and the stop at 1 rather than 1.5, so no vertical velocity is left while x runs on.
    c.m_LoopBlendPositionY = true;
    const MotionOutput flat = EvaluateGeneric(clip, input);
    EXPECT_EQ(flat.m_Velocity.y, 0.0f);
    EXPECT_NEAR(flat.m_Velocity.x, kLineSpeed, 1e-4f);
    EXPECT_FLOAT_EQ(flat.m_MotionX.t.y, 1.0f);
    EXPECT_FLOAT_EQ(flat.m_StopX.t.y, 1.0f);
    // c is shared by the steps of this test, so each setting is put back before the next one is
    // tried.
    c.m_LoopBlendPositionY = false;

    c.m_Level = 0.3f;
    EXPECT_NEAR(EvaluateGeneric(clip, input).m_MotionX.t.y, 1.0f + 0.5f * 0.6f + 0.3f, 1e-5f);
    // The level is added after the start's position is removed: the start at height 1 comes to 0
    // and then to 0.3. The start's x is 0 already, so the motion's x stays 1.2.
    c.m_KeepOriginalPositionY = true;
    c.m_KeepOriginalPositionXZ = true;
    const MotionOutput kept = EvaluateGeneric(clip, input);
    // The start's position is taken off: the start lies at (0, level, 0).
    ExpectNear4(kept.m_StartX.t, {0, 0.3f, 0, 0}, 1e-6f);
    EXPECT_NEAR(kept.m_MotionX.t.x, 0.6f * kLineSpeed, 1e-5f);
    c.m_Level = 0.0f;
    c.m_KeepOriginalPositionY = c.m_KeepOriginalPositionXZ = false;

    // Orientation settings on a root turned by a constant 0.7 rad about y.
    MuscleClipFixture turned(
        {LineKeys(0, kLineSpeed, 0, 1), LineKeys(std::sin(0.35f), 0, 0, 1), LineKeys(std::cos(0.35f), 0, 0, 1)},
        {kRootChannel, kRootChannel + 4, kRootChannel + 6}, 0.0f, 1.0f);
    ExpectSameRotation(EvaluateGeneric(turned, input).m_MotionX.q, YawOnly(0.7f), 1e-5f);
    // This setting takes the start's rotation off. The root keeps that same rotation throughout,
    // so nothing remains.
    turned.Constant().m_KeepOriginalOrientation = true;
    ExpectSameRotation(EvaluateGeneric(turned, input).m_MotionX.q, kIdentityQuaternion, 1e-5f);
    turned.Constant().m_KeepOriginalOrientation = false;
    // A turning root whose orientation the loop blend holds: no rotation is extracted.
    auto spinning = StraightLineClip(0.0f, kYawRate, kRootChannel);
    spinning->Constant().m_LoopBlendOrientation = true;
    const MotionOutput held = EvaluateGeneric(*spinning, input);
    ExpectNear4(held.m_AngularVelocity, {0, 0, 0, 0}, 0);
    ExpectNear4(held.m_MotionX.q, held.m_StartX.q, 0);

    // Degrees wrap: -200 turns like 160.
    struct Offset
    {
        float degrees, radians;
    };
    for (const Offset& o : {Offset{-200, 160}, Offset{160, 160}, Offset{90, 90}, Offset{-90, -90}, Offset{540, 180}})
    {
        SCOPED_TRACE(o.degrees);
        // The root of this clip has no rotation curves, so the offset is the whole rotation. 540
        // loses one full turn and becomes 180; 90 and -90 are already in range.
        c.m_OrientationOffsetY = o.degrees;
        ExpectSameRotation(EvaluateGeneric(clip, input).m_MotionX.q, YawOnly(o.radians * 0.017453292f), 1e-3f);
    }
}

TEST(MuscleClipRootMotion, HumanPoseIsRelativeToTheMotionTransform)
{
    auto clip = WalkingHumanClip(kLineSpeed, kYawRate, kTilt);
    const ClipMuscleInput input = Input(0.3f, 0.5f, 1.0f);
    const xform root = RootAt(*clip, 0.5f);
    const HumanResult plain = EvaluateHuman(*clip, input);
    ExpectNearXform(plain.output.m_MotionX, Heading(root), 1e-5f);
    EXPECT_EQ(plain.output.m_HorizontalMotion, 1.0f);
    // Position 0 and only the tilt left in the pose root.
    ExpectNear4(plain.pose.m_RootX.t, {0, 0, 0, 0}, 1e-5f);
    // The motion takes the yaw and the pose keeps the rest: yaw^-1 * yaw * tilt = tilt.
    ExpectSameRotation(plain.pose.m_RootX.q, AxisAngle(1, 0, 0, kTilt), 1e-4f);
    const xform leftFoot = GetGoalX(clip->Constant(), clip->Memory(), 0, 0.5f);
    // Goals in the clip are relative to the root, so the foot is first carried by the root and
    // then expressed in the motion's frame.
    ExpectSameMotion(plain.pose.m_GoalArray[0].m_X, RelativeXform(ComposeXform(root, leftFoot), Heading(root)), 1e-5f);
    EXPECT_NEAR(plain.pose.m_DoFArray[1], 0.5f, 1e-6f);

    // The level raises the motion; the body sits that much lower in it.
    clip->Constant().m_Level = 0.3f;
    const HumanResult raised = EvaluateHuman(*clip, input);
    EXPECT_NEAR(raised.output.m_MotionX.t.y, root.t.y + 0.3f, 1e-5f);
    // The motion stands at 1.3 and the body still at 1, which leaves -0.3.
    EXPECT_NEAR(raised.pose.m_RootX.t.y, -0.3f, 1e-5f);
    clip->Constant().m_Level = 0.0f;

    // Speed 0: no time passes, nothing moves.
    const HumanResult stopped = EvaluateHuman(*clip, Input(0.3f, 0.5f, 0.0f));
    EXPECT_EQ(stopped.output.m_DeltaTime, 0.0f);
    ExpectNear4(stopped.output.m_Velocity, {0, 0, 0, 0}, 0);
    ExpectNear4(stopped.output.m_AngularVelocity, {0, 0, 0, 0}, 0);
    for (float speed : {stopped.output.m_LeftFootSpeedT, stopped.output.m_LeftFootSpeedQ,
                        stopped.output.m_RightFootSpeedT, stopped.output.m_RightFootSpeedQ})
        EXPECT_EQ(speed, 0.0f);
}

TEST(MuscleClipRootMotion, HumanHeightComesFromTheFeet)
{
    auto clip = WalkingHumanClip(kLineSpeed, 0.0f, 0.0f);
    clip->Constant().m_HeightFromFeet = true;
    ClipMuscleInput input = Input(0.3f, 0.5f, 1.0f);
    // The target time equals the current time, so the target differs from the motion in height
    // alone.
    input.m_TargetTime = 0.5f;
    const HumanResult result = EvaluateHuman(*clip, input);
    // The root at 1, the lower foot at 0.1 and the higher at 0.5.
    EXPECT_NEAR(result.output.m_MotionX.t.y, 0.1f, 1e-5f);
    EXPECT_NEAR(result.pose.m_RootX.t.y, 0.9f, 1e-5f);
    // The target's height is limited by the higher foot.
    EXPECT_NEAR(result.output.m_TargetX.t.y, 0.5f - 0.1f, 1e-5f);
}

TEST(MuscleClipRootMotion, LoopPoseMirrorAndMotionCurveRotation)
{
    // Rising over the clip while the loop blend holds the height: the loop correction lowers the
    // body back to the start's by the end.
    auto clip = WalkingHumanClip(kLineSpeed, kYawRate, kTilt, 0.2f);
    ClipMuscleConstant& c = clip->Constant();
    c.m_LoopTime = true;
    c.m_LoopBlendPositionY = true;
    const HumanResult plain = EvaluateHuman(*clip, Input(0.0f, 0.0f, 1.0f));
    c.m_LoopBlend = true;
    const HumanResult blended = EvaluateHuman(*clip, Input(0.0f, 0.0f, 1.0f));
    // At the start the loop pose changes nothing.
    ExpectNearXform(blended.pose.m_RootX, plain.pose.m_RootX, 1e-5f);
    ExpectNearXform(blended.pose.m_GoalArray[1].m_X, plain.pose.m_GoalArray[1].m_X, 1e-5f);
    EXPECT_FLOAT_EQ(blended.pose.m_DoFArray[1], plain.pose.m_DoFArray[1]);
    // Near the end the loop pose has closed the loop: the pose is the start's again.
    const HumanResult end = EvaluateHuman(*clip, Input(0.99f, 0.9999f, 1.0f));
    ExpectSameMotion(end.pose.m_RootX, blended.pose.m_RootX, 1e-3f);
    ExpectSameMotion(end.pose.m_GoalArray[0].m_X, blended.pose.m_GoalArray[0].m_X, 1e-3f);
    // Without the loop pose muscle 1 would end near 0.6; the correction takes off the 0.2 gained
    // since the start at 0.4.
    EXPECT_NEAR(end.pose.m_DoFArray[1], blended.pose.m_DoFArray[1], 1e-3f);
    c.m_LoopBlend = false;
    c.m_LoopBlendPositionY = false;

    // Mirrored by the clip and by the caller: not mirrored.
    ClipMuscleInput input = Input(0.3f, 0.5f, 1.0f);
    const HumanResult reference = EvaluateHuman(*clip, input);
    // The two mirror flags cancel each other, so one alone mirrors and both together do not.
    c.m_Mirror = true;
    const HumanResult once = EvaluateHuman(*clip, input);
    input.m_Mirror = true;
    const HumanResult twice = EvaluateHuman(*clip, input);
    c.m_Mirror = false;
    ExpectNearXform(twice.pose.m_GoalArray[0].m_X, reference.pose.m_GoalArray[0].m_X, 1e-6f);
    ExpectNear4(twice.output.m_Velocity, reference.output.m_Velocity, 0);
    ExpectNearXform(twice.output.m_LeftFootX, reference.output.m_LeftFootX, 1e-6f);
    // Mirrored on a copy, because the reference is still compared below.
    HumanPose mirrored = reference.pose;
    MirrorHumanPose(mirrored);
    ExpectNearXform(once.pose.m_GoalArray[0].m_X, mirrored.m_GoalArray[0].m_X, 1e-6f);
    // Mirroring negates x and the turn about y and swaps the feet, so the left foot's speed is the
    // right foot's of the reference. The motion transform itself is not mirrored.
    EXPECT_EQ(once.output.m_Velocity.x, -reference.output.m_Velocity.x);
    EXPECT_EQ(once.output.m_AngularVelocity.y, -reference.output.m_AngularVelocity.y);
    EXPECT_EQ(once.output.m_LeftFootSpeedT, reference.output.m_RightFootSpeedT);
    ExpectNearXform(once.output.m_MotionX, reference.output.m_MotionX, 0);

    // Motion curves turning about y beside root curves, the root orientation held by the loop
    // blend: the humanoid path keeps the whole motion rotation, the generic path drops it.
    MuscleClipFixture withRoot({HalfAngleSinKeys(kYawRate, 1), HalfAngleCosKeys(kYawRate, 1), LineKeys(1, 0, 0, 1)},
                               {kMotionChannel + 4, kMotionChannel + 6, kRootChannel + 1}, 0.0f, 1.0f);
    withRoot.Constant().m_LoopTime = true;
    withRoot.Constant().m_LoopBlendOrientation = true;
    const ClipMuscleInput turning = Input(0.2f, 0.4f, 1.0f);
    EXPECT_NEAR(EvaluateHuman(withRoot, turning).output.m_AngularVelocity.y, kYawRate, 0.02f * kYawRate);
    EXPECT_EQ(EvaluateGeneric(withRoot, turning).m_AngularVelocity.y, 0.0f);
}

TEST(MuscleClipTarget, TargetsAreSampledAtTheirOwnTime)
{
    auto clip = WalkingHumanClip(kLineSpeed, kYawRate, kTilt);
    ClipMuscleConstant& c = clip->Constant();
    c.m_LoopTime = true;
    ClipMuscleInput input = Input(0.3f, 0.5f, 1.0f);
    const xform current = Heading(RootAt(*clip, 0.5f));

    // Exactly 1: the processed stop relative to the current motion.
    input.m_TargetTime = 1.0f;
    // The delta pose holds stop^-1 * start, so the start times its inverse is the stop.
    // RelativeXform(identity, d) is d^-1.
    const xform stop = Heading(ComposeXform(c.m_StartX, RelativeXform(kIdentityXform, c.m_DeltaPose.m_RootX)));
    ExpectSameMotion(EvaluateHuman(*clip, input).output.m_TargetX, RelativeXform(stop, current), 1e-4f);

    // A negative target time wraps by its own sign.
    input.m_TargetTime = -0.2f;
    const xform wrapped = EvaluateHuman(*clip, input).output.m_TargetX;
    ExpectSameMotion(wrapped, RelativeXform(Heading(RootAt(*clip, 0.8f)), current), 1e-4f);
    input.m_TargetTime = 0.8f;
    ExpectNearXform(EvaluateHuman(*clip, input).output.m_TargetX, wrapped, 1e-6f);

    // The body and a foot follow the motion at the target time.
    input.m_TargetIndex = 1;
    const xform body = RelativeXform(RootAt(*clip, 0.8f), current);
    ExpectSameMotion(EvaluateHuman(*clip, input).output.m_TargetX, body, 1e-4f);
    input.m_TargetIndex = 3;
    const xform rightFoot = EvaluateHuman(*clip, input).output.m_TargetX;
    ExpectSameMotion(rightFoot, ComposeXform(body, GetGoalX(c, clip->Memory(), 1, 0.8f)), 1e-4f);

    // Mirrored, the left foot target is the right foot's, mirrored with the foot half turn.
    input.m_TargetIndex = 2;
    input.m_Mirror = true;
    const xform mirrored = EvaluateHuman(*clip, input).output.m_TargetX;
    ExpectNear4(mirrored.t, MirrorPosition(rightFoot.t), 1e-5f);
    // The half turn about y, (0, 1, 0, 0), is multiplied on the right and so applies in the foot's
    // own frame.
    ExpectSameRotation(mirrored.q, NormalizeQuaternion(QuaternionProduct(MirrorRotation(rightFoot.q), {0, 1, 0, 0})),
                       1e-5f);
}

TEST(MuscleClipRootMotion, HugeAndMissingTimesFinishWithoutMotionFromNothing)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto generic = StraightLineClip(kLineSpeed, kYawRate, kRootChannel);
    auto human = WalkingHumanClip(kLineSpeed, kYawRate, kTilt);
    human->Constant().m_LoopTime = true;
    human->Constant().m_LoopBlend = true;
    struct Times
    {
        float previous, current, speed;
    };
    // At 1e30 a float has no fractional part left, and 4e9 is beyond a signed 32-bit integer.
    // Coming back at all is part of the test: a walk over single cycles would not end for such
    // times.
    for (const Times& t : {Times{0, 1e30f, 1}, Times{0, 4e9f, -1}, Times{0, inf, 1}, Times{nan, 0.5f, 1},
                           Times{0.2f, nan, 1}, Times{0.2f, 0.4f, nan}, Times{-inf, 0.5f, 1}})
    {
        SCOPED_TRACE(testing::Message() << t.previous << " -> " << t.current << " speed " << t.speed);
        ClipMuscleInput input = Input(t.previous, t.current, t.speed);
        // The target takes the same odd time, so its sampling goes through these values too.
        input.m_TargetTime = t.current;
        const MotionOutput g = EvaluateGeneric(*generic, input);
        const HumanResult h = EvaluateHuman(*human, input);
        for (const MotionOutput* output : {&g, &h.output})
        {
            EXPECT_TRUE(std::isfinite(output->m_DeltaTime));
            // A delta time of zero is a valid answer here, but then the velocities must be exactly
            // zero and not the result of a division.
            if (output->m_DeltaTime == 0.0f)
            {
                ExpectNear4(output->m_Velocity, {0, 0, 0, 0}, 0);
                ExpectNear4(output->m_AngularVelocity, {0, 0, 0, 0}, 0);
            }
        }
    }
}
