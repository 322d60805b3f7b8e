// Normalized time to clip time, transforms from channels, velocities and loop crossings.

#include "Runtime/Animation/Core/FastTrig.h"
#include "Runtime/Animation/Core/MuscleClip.h"
#include "Tests/Support/Animation/AnimationExpect.h"
#include "Tests/Support/Animation/MuscleClipBuilder.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace halvorn;

namespace
{
// Used both as an input time and as an offset. The expected columns hold ordinary numbers, because
// no comparison with NaN would succeed.
constexpr float kClipTimeNaN = std::numeric_limits<float>::quiet_NaN();

// A pose on the ground plane: y stays 0 and yaw is in radians. Turning and moving together do not
// commute, so a composition in the wrong order gives a visibly different result.
xform YawAndMove(float x, float z, float yaw)
{
    return MakeXform({x, 0.0f, z, 0.0f}, AxisAngle(0, 1, 0, yaw));
}
}

TEST(MuscleClipTime, NormalizedTimesMapToClipTimes)
{
    struct Case
    {
        bool loop, negative;
        // The offset is added before wrapping: 0.5 + 0.75 = 1.25 gives n 0.25 and cycles 1 when
        // looping. Without looping n stays 0.5, yet the cycle count still includes the offset and
        // is 1. A NaN offset counts as none.
        float normalized, offset, speed;
        // The expected results. Seconds follow from n as 1 + 2 * n, so 0.25 is 1.5 s. A negative
        // speed mirrors n, 0.25 becoming 0.75, and a speed of -0.0 does the same, so the sign bit
        // decides and not a comparison with 0. Without looping n is held in [0, 1], while cycles
        // keeps the whole part of the unclamped time, 2 for 2.25.
        float n, cycles, seconds;
    };
    // Start 1 s, stop 3 s.
    const Case cases[] = {
        {true, false, 2.25f, 0, 1, 0.25f, 2, 1.5f},
        {false, false, 2.25f, 0, 1, 1.0f, 2, 3.0f},
        {false, true, -3.0f, 0, 1, 0.0f, -3, 1.0f},
        {true, true, -0.25f, 0, 1, 0.75f, -0.0f, 2.5f},
        {false, false, 0.25f, 0, -1, 0.75f, 0, 2.5f},
        {false, false, 0.25f, 0, -0.0f, 0.75f, 0, 2.5f},
        {true, false, 0.25f, 0, -1, 0.75f, 0, 2.5f},
        // The cycle offset only acts when looping.
        {true, false, 0.5f, 0.75f, 1, 0.25f, 1, 1.5f},
        {false, false, 0.5f, 0.75f, 1, 0.5f, 1, 2.0f},
        {true, false, 1.0f, 0, 1, 0.0f, 1, 1.0f},
        // A time that is not a number is the start.
        {true, false, kClipTimeNaN, 0, 1, 0.0f, 0, 1.0f},
        {false, false, kClipTimeNaN, 0, 1, 0.0f, 0, 1.0f},
        {true, false, 0.5f, kClipTimeNaN, 1, 0.5f, 0, 2.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << " negative " << c.negative << " time " << c.normalized
                                        << " offset " << c.offset << " speed " << c.speed);
        const ClipTime time = ComputeClipTime(c.loop, c.negative, c.normalized, 1.0f, 3.0f, c.offset, c.speed);
        EXPECT_FLOAT_EQ(time.normalizedTime, c.n);
        // The comparison treats -0 and +0 as equal, so the -0.0f row does not pin the sign of a
        // zero count.
        EXPECT_FLOAT_EQ(time.cycles, c.cycles);
        EXPECT_FLOAT_EQ(time.time, c.seconds);
        // Stop minus start for every row; neither reversed speed nor looping changes it.
        EXPECT_FLOAT_EQ(time.duration, 2.0f);
    }
}

TEST(MuscleClipTime, CycleCountsSaturate)
{
    // The count is the magnitude with its fraction dropped: -2 gives 2 and 5.5 gives 5. Anything
    // above the 32-bit range must be caught before the conversion, since converting an
    // out-of-range float to an integer is undefined in C++.
    const std::pair<float, uint32_t> cases[] = {{0.0f, 0u},
                                                {0.9f, 0u},
                                                {-2.0f, 2u},
                                                {5.5f, 5u},
                                                {kClipTimeNaN, 0u},
                                                {1e20f, UINT32_MAX},
                                                {-std::numeric_limits<float>::infinity(), UINT32_MAX}};
    for (const auto& [d, count] : cases)
        EXPECT_EQ(CycleCount(d), count) << d;
}

TEST(MuscleClipTime, FastTrigonometryFollowsItsPolynomials)
{
    // The polynomials evaluated in closed form: cos x = r (a + r^2 (b + r^2 c)) with r the triangle
    // wave of x / 2pi, and the arcsine form.
    auto cosForm = [](double turns) {
        // Distance from the nearest whole turn, turned into a wave: 0.25 at whole turns, 0 at
        // quarter turns, -0.25 at half turns. With r = 0.25 the polynomial gives 0.25 * 4.0 = 1,
        // the cosine of 0.
        const double r = 0.25 - std::fabs(turns - std::nearbyint(turns));
        return r * (6.2831855 + r * r * (-41.283184 + r * r * 76.03546));
    };
    // Both signs, and angles past one turn: 10 is about 1.6 turns and 100 about 15.9, so the
    // wrapping is exercised too.
    for (float x : {0.0f, 0.3f, -0.3f, 1.0f, 2.5f, -3.0f, 10.0f, 100.0f})
    {
        SCOPED_TRACE(x);
        // The product is formed in float and only then widened. Near 15.9 turns floats lie about
        // 1e-6 apart and the cosine changes by up to 2 pi per turn, so a product formed in double
        // could by itself exceed the 2e-6 tolerance.
        EXPECT_NEAR(FastCos(x), cosForm(double(x * 0.15915494f)), 2e-6);
        // A sine is the cosine a quarter turn earlier, hence the 0.25 taken off.
        EXPECT_NEAR(FastSin(x), cosForm(double(x * 0.15915494f - 0.25f)), 2e-6);
    }
    EXPECT_FLOAT_EQ(FastCos(0.0f), 1.0f);
    // Close to zero this comparison allows next to no error. It holds because r is 0 at a quarter
    // turn and multiplies the whole polynomial.
    EXPECT_FLOAT_EQ(FastSin(0.0f), 0.0f);
    for (float k : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f})
    {
        // At k = 0 the two constants cancel to 0. At k = 1 the root vanishes and 1.57046 is left,
        // about 3e-4 short of pi / 2, so the test compares with the polynomial and not with the
        // true arcsine.
        const double expected = 1.57046 - std::sqrt(1.0 - k) * (1.57046 - 0.202755 * k + 0.0472596 * k * k);
        EXPECT_NEAR(FastArcSin(k), expected, 2e-6) << k;
    }
    // Outside [0, 1] the argument is clamped rather than giving NaN.
    EXPECT_FLOAT_EQ(FastArcSin(1.0000001f), FastArcSin(1.0f));
}

TEST(MuscleClipTime, VelocitiesAndDeltasConvertBothWays)
{
    MotionOutput output{};
    output.m_DeltaTime = 0.5f;
    const xform delta = MakeXform({1, 2, -3, 0}, AxisAngle(0, 1, 0, 0.4f));
    // Divides by m_DeltaTime, which must be set first: (1, 2, -3) over 0.5 s is (2, 4, -6), and
    // 0.4 rad becomes 0.8 rad/s about y.
    VelocityFromDeltaX(output, delta);
    ExpectNear4(output.m_Velocity, {2, 4, -6, 0});
    // The runtime's arcsine polynomial is good to about 1e-3 of the angle.
    ExpectNear4(output.m_AngularVelocity, {0, 0.8f, 0, 0}, 5e-3f);
    ExpectSameMotion(DeltaXFromVelocity(output), delta, 2e-3f);
    // The velocities hold no scale, so the way back has to supply 1 itself.
    EXPECT_EQ(DeltaXFromVelocity(output).s.x, 1.0f);

    // No time: no velocity, whatever the delta.
    output.m_DeltaTime = 0.0f;
    // The output still holds the velocities of the call above, so the zeros below show that they
    // are overwritten and not merely left alone. A plain division would give infinities here.
    VelocityFromDeltaX(output, delta);
    ExpectNear4(output.m_Velocity, {0, 0, 0, 0}, 0);
    ExpectNear4(output.m_AngularVelocity, {0, 0, 0, 0}, 0);
    // No rotation: the identity.
    output.m_DeltaTime = 1.0f;
    // The angular velocity is still zero from the previous call. With no axis to normalize, the
    // result must be the exact identity and not 0 / 0.
    ExpectNear4(DeltaQFromVelocity(output), kIdentityQuaternion, 0);
}

TEST(MuscleClipTime, CyclesComposeByRepeatedSquaring)
{
    const xform step = YawAndMove(1.0f, 0.5f, 0.3f);
    // Counts 0 and 1 are compared with tolerance 0: no step at all, and the step itself unchanged.
    ExpectNearXform(ComputeCycleX(step, 0), kIdentityXform, 0);
    ExpectNearXform(ComputeCycleX(step, 1), step, 0);
    // 2 and 8 have a single bit set, while 3 and 5 also need products of several powers: 5 is the
    // fourth power times the first.
    for (uint32_t n : {2u, 3u, 5u, 8u})
    {
        xform expected = kIdentityXform;
        for (uint32_t i = 0; i < n; ++i)
            expected = ComposeXform(expected, step);
        ExpectSameMotion(ComputeCycleX(step, n), expected, 1e-4f);
    }
    // A huge count finishes (about 32 squarings) instead of looping billions of times.
    const xform spin = MakeXform({0, 0, 0, 0}, AxisAngle(0, 1, 0, 0.25f));
    // All 32 bits are set, so every power is multiplied in. A length error in the quaternion
    // doubles with each squaring, and 1e-7 would grow past the float range by the end if left
    // alone. Just finiteness is checked, not the angle.
    EXPECT_TRUE(std::isfinite(ComputeCycleX(spin, UINT32_MAX).q.w));
}

TEST(MuscleClipTime, LoopDeltasComposeThroughTheBoundaries)
{
    const xform start = YawAndMove(0.2f, 0.0f, 0.1f);
    const xform stop = YawAndMove(2.0f, 1.0f, 0.9f);
    const xform previous = YawAndMove(1.5f, 0.7f, 0.6f);
    const xform current = YawAndMove(0.6f, 0.3f, 0.2f);
    // RelativeXform(a, b) is b^-1 a, so the identity as first argument leaves the plain inverse.
    auto inverse = [](const xform& x) { return RelativeXform(kIdentityXform, x); };

    ExpectSameMotion(ComputeLoopDeltaX(current, previous, start, stop, 0), RelativeXform(current, previous));
    // One crossing runs from previous to the stop, then from the start to current: P^-1 * stop *
    // start^-1 * C. The factors do not commute.
    const xform one = ComposeXform(ComposeXform(ComposeXform(inverse(previous), stop), inverse(start)), current);
    ExpectSameMotion(ComputeLoopDeltaX(current, previous, start, stop, 1), one);
    // The same start and stop: nothing but P^-1 C.
    ExpectSameMotion(ComputeLoopDeltaX(current, previous, stop, stop, 1), RelativeXform(current, previous));
    // Two boundaries are two single crossings: previous to the stop, a whole cycle, then to current.
    const xform middle = YawAndMove(1.0f, 0.5f, 0.5f);
    // The middle pose cancels out, M * M^-1, so any pose would do here. What remains has stop *
    // start^-1 in it twice.
    const xform twice = ComposeXform(ComputeLoopDeltaX(middle, previous, start, stop, 1),
                                     ComputeLoopDeltaX(current, middle, start, stop, 1));
    ExpectSameMotion(ComputeLoopDeltaX(current, previous, start, stop, 2), twice, 1e-5f);
    EXPECT_EQ(ComputeLoopDeltaX(current, previous, start, stop, 2).s.y, 1.0f);
}

TEST(MuscleClipChannels, TransformsComeFromTheirChannels)
{
    // Motion T.x a line, motion Q.y 0 (its Q.w absent), root T.y constant.
    MuscleClipFixture clip({LineKeys(0, 2, 0, 2), LineKeys(0, 0, 0, 2), LineKeys(1.5f, 0, 0, 2)},
                           {kMotionChannel + 0, kMotionChannel + 4, kRootChannel + 1}, 0.0f, 2.0f);
    // A single bound channel is enough: the root has just T.y here.
    EXPECT_TRUE(HasMotionCurves(clip.Constant()));
    EXPECT_TRUE(HasRootCurves(clip.Constant()));
    const xform motion = GetMotionX(clip.Constant(), clip.Memory(), 1.0f);
    // The absent Q.w channel reads 1; Q.y is 0 here, so the rotation is the identity.
    ExpectNearXform(motion, MakeXform({2, 0, 0, 0}, kIdentityQuaternion));
    ExpectNearXform(GetRootX(clip.Constant(), clip.Memory(), 1.0f), MakeXform({0, 1.5f, 0, 0}, kIdentityQuaternion));
    // Start and stop take no memory because they come from values stored with the clip, not from
    // sampling. The line of slope 2 over 2 s ends at 4.
    ExpectNearXform(GetMotionStartX(clip.Constant()), kIdentityXform);
    ExpectNearXform(GetMotionStopX(clip.Constant()), MakeXform({4, 0, 0, 0}, kIdentityQuaternion));
    ExpectNearXform(GetRootStopX(clip.Constant()), MakeXform({0, 1.5f, 0, 0}, kIdentityQuaternion));
    // Channels without curves: the identity.
    ExpectNearXform(GetGoalX(clip.Constant(), clip.Memory(), 2, 1.0f), kIdentityXform, 0);
    // This clip has a curve, but it drives a muscle. Whether motion or root exists depends on the
    // channels bound, not on the curve count.
    MuscleClipFixture empty({LineKeys(3, 0, 0, 1)}, {kFirstMuscleChannel}, 0.0f, 1.0f);
    EXPECT_FALSE(HasMotionCurves(empty.Constant()));
    EXPECT_FALSE(HasRootCurves(empty.Constant()));
    ExpectNearXform(GetMotionX(empty.Constant(), empty.Memory(), 0.5f), kIdentityXform, 0);
    ExpectNearXform(GetRootStartX(empty.Constant()), kIdentityXform, 0);
}

TEST(MuscleClipChannels, PreviousTimeSamplingFillsTheOutput)
{
    // Over 4 s: motion x with slope 1, root z with slope 2, first goal x with slope -1, second
    // goal y constant 5. Goals lie seven channels apart, three for T and four for Q, so + 7 + 1 is
    // T.y of the second goal.
    MuscleClipFixture clip({LineKeys(0, 1, 0, 4), LineKeys(0, 2, 0, 4), LineKeys(0, -1, 0, 4), LineKeys(5, 0, 0, 4)},
                           {kMotionChannel, kRootChannel + 2, kFirstGoalChannel, kFirstGoalChannel + 7 + 1}, 0.0f,
                           4.0f);
    clip.Constant().m_LoopTime = true;
    ClipMuscleInput input{};
    // Kept different from the previous time: sampling here by mistake would read 2.4 s and give
    // 2.4 for motion x instead of 2.
    input.m_Time = 0.6f;
    input.m_PreviousTime = 1.5f; // wraps to 0.5: 2 s
    input.m_Speed = 1.0f;
    MotionOutput output{};
    EvaluatePreviousMuscleClipX(clip.Constant(), input, output, clip.Memory());
    EXPECT_NEAR(output.m_PreviousMotionX.t.x, 2.0f, 1e-5f);
    EXPECT_NEAR(output.m_PreviousRootX.t.z, 4.0f, 1e-5f);
    EXPECT_NEAR(output.m_LeftFootX.t.x, -2.0f, 1e-5f);
    EXPECT_NEAR(output.m_RightFootX.t.y, 5.0f, 1e-5f);
}

TEST(MuscleClipChannels, ChannelsAndPerCurveArraysFromFilesAreValidated)
{
    MuscleClipFixture clip({LineKeys(0, 1, 0, 1), LineKeys(0, 1, 0, 1)}, {kMotionChannel, kFirstTDoFChannel + 20}, 0.0f,
                           1.0f);
    ClipMuscleConstant& c = clip.Constant();
    EXPECT_TRUE(ValidateClipMuscleConstant(c));
    // One value for each of the two curves. It also prepares the table below, where the row
    // without reference pose data relies on this count of 2.
    clip.SetReferencePose({0.5f, 0.25f});
    EXPECT_TRUE(ValidateClipMuscleConstant(c));

    struct Corruption
    {
        // Text that the logged message must contain, so a refusal for another reason does not
        // pass.
        const char* reason;
        void (*apply)(ClipMuscleConstant&);
    };
    // With two curves the valid indices are 0 and 1, so 2 is the first one out of range. Counts
    // must equal the curve count, and a count above zero needs data behind it.
    const Corruption corruptions[] = {
        {"channel 154 names curve 2 of 2", [](ClipMuscleConstant& m) { m.m_IndexArray[154] = 2; }},
        {"channel 3 names curve -7 of 2", [](ClipMuscleConstant& m) { m.m_IndexArray[3] = -7; }},
        {"3 start and stop values for 2 curves", [](ClipMuscleConstant& m) { m.m_ValueArrayDeltaCount = 3; }},
        {"1 reference pose values for 2 curves", [](ClipMuscleConstant& m) { m.m_ValueArrayReferencePoseCount = 1; }},
        {"2 reference pose values but no data",
         [](ClipMuscleConstant& m) { m.m_ValueArrayReferencePose = static_cast<float*>(nullptr); }},
        {"no curves", [](ClipMuscleConstant& m) { m.m_Clip = static_cast<Clip*>(nullptr); }},
    };
    for (const Corruption& corruption : corruptions)
    {
        SCOPED_TRACE(corruption.reason);
        // Each row spoils its own copy. A bad index left over from one row would be reported in
        // place of the next row's reason.
        ClipMuscleConstant copy = c;
        corruption.apply(copy);
        kestrum::test::LogEntryRecorder log;
        EXPECT_FALSE(ValidateClipMuscleConstant(copy));
        // Exactly one message per refusal; the assertion also guards the access to the first
        // entry.
        ASSERT_EQ(log.Count(), 1);
        EXPECT_NE(log.Entries()[0].message.find(corruption.reason), std::string::npos) << log.Entries()[0].message;
    }
    // Empty per-curve arrays are allowed: the reads fall back to the absent values.
    ClipMuscleConstant noArrays = c;
    // Count and pointer are cleared together. A count without data is what the table above refuses
    // for the reference pose.
    noArrays.m_ValueArrayDeltaCount = 0;
    noArrays.m_ValueArrayDelta = static_cast<ValueDelta*>(nullptr);
    EXPECT_TRUE(ValidateClipMuscleConstant(noArrays));
    // With the arrays in place the stop would be x = 1, the end of the line of slope 1.
    ExpectNearXform(GetMotionStopX(noArrays), kIdentityXform, 0);
}
