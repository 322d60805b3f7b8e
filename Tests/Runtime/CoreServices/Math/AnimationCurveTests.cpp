/*
 * Exercises keyframe curves of floats, vectors and quaternions: evaluation with and without a warm
 * cache, wrapping outside the key range, editing and repairing keys, cutting sub-ranges and
 * closing loops. Curves are built directly from key lists, so a test can also set up unsorted,
 * repeated or non-finite keys. Evaluation is compared with an independent double-precision
 * calculation that reads nothing but the keys and wrap modes. Other expected values are small
 * enough to work out by hand from the keys.
 */
#include "Runtime/CoreServices/Math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
const float kInf = std::numeric_limits<float>::infinity();

// The slopes default to 0, so two such keys ease in and out. From (0, 0) to (1, 1) the value at
// 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625, not 0.25.
Keyframe Key(float time, float value, float inSlope = 0.0f, float outSlope = 0.0f)
{
    Keyframe key(time, value);
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}

// Keys are appended exactly as given, without sorting or checks. The wrap modes are internal
// values written straight to the fields, unlike SetPreInfinity and SetPostInfinity, which take
// script modes.
AnimationCurve MakeCurve(const std::vector<Keyframe>& keys, int32_t pre = kInternalClamp, int32_t post = kInternalClamp)
{
    AnimationCurve curve;
    for (const Keyframe& key : keys)
        curve.GetKeys().push_back(key);
    curve.m_PreInfinity = pre;
    curve.m_PostInfinity = post;
    return curve;
}

// The value a curve should have, worked out in double precision from the keys alone: the time
// wrapped by the modes, then the Hermite form of its segment (or the left key's value on a step).
double ReferenceValue(const std::vector<Keyframe>& keys, int32_t pre, int32_t post, double time)
{
    if (keys.empty())
        return 0.0;
    const double first = keys.front().time;
    const double last = keys.back().time;
    // Here -1 marks a time within the key range, ends included, where no wrapping applies.
    const int32_t mode = time < first ? pre : (time > last ? post : -1);
    if (mode == kInternalClamp)
        return time < first ? keys.front().value : keys.back().value;
    if (mode != -1)
    {
        const double length = last - first;
        const double offset = time - first;
        // With keys at 0 and 1, time 1.25 has offset 1.25. Ping-pong gives 1 - |1.25 - 0 - 1| =
        // 0.75, while the other modes repeat and give 1.25 - 1 = 0.25. Because floor rounds down,
        // times before the first key work too: -0.75 repeats to -0.75 + 1 = 0.25.
        if (mode == kInternalPingPong)
            time = first + (length - std::fabs(offset - 2 * length * std::floor(offset / (2 * length)) - length));
        else
            time = first + (offset - length * std::floor(offset / length));
    }
    // Finds the last key that is not later than the time, so a time exactly on a key belongs to
    // the segment that starts there. This relies on the keys being in time order.
    size_t left = 0;
    while (left + 1 < keys.size() && keys[left + 1].time <= time)
        ++left;
    if (left + 1 == keys.size())
        return keys[left].value;
    const Keyframe& l = keys[left];
    const Keyframe& r = keys[left + 1];
    // An infinite slope on either side of the segment makes it a step. It must be caught before
    // the formula, where infinity would turn into NaN or an infinite value.
    if (l.outSlope == kInf || r.inSlope == kInf)
        return l.value;
    const double dx = r.time - l.time;
    const double s = (time - l.time) / dx;
    // The slopes are per unit of time while s runs from 0 to 1, so each is multiplied by the
    // segment length.
    return l.value * (2 * s * s * s - 3 * s * s + 1) + dx * l.outSlope * (s * s * s - 2 * s * s + s) +
           r.value * (3 * s * s - 2 * s * s * s) + dx * r.inSlope * (s * s * s - s * s);
}

TEST(AnimationCurveTests, ColdWarmAndUncachedEvaluationAgreeWithTheHermiteForm)
{
    struct Row
    {
        const char* what;
        std::vector<Keyframe> keys;
    };
    const Row rows[] = {
        {"two flat keys", {Key(0, 0), Key(1, 1)}},
        {"four keys with slopes", {Key(0, 0, 0, 2), Key(0.5f, 1, -1, -1), Key(1.5f, -0.5f), Key(2, 2, 3, 3)}},
        {"a step, then a ramp", {Key(0, 1, 0, kInf), Key(1, 5), Key(2, 3)}},
        {"a step on the right key's in-slope", {Key(-1, 2), Key(0.25f, -1, kInf, 0), Key(3, 0.5f)}},
    };
    // Repeat twice: the cached fast path (1) and the uncached path (3) must give the same values.
    const int32_t modes[] = {kInternalPingPong, kInternalRepeat, kInternalClamp, kInternalDefault};
    for (const Row& row : rows)
    {
        for (int32_t pre : modes)
        {
            for (int32_t post : modes)
            {
                SCOPED_TRACE(std::string(row.what) + " pre " + std::to_string(pre) + " post " + std::to_string(post));
                // Three equal curves keep the cache histories apart: one is read forwards and one
                // backwards with the cache left in place, and the third has its cache reset before
                // each read.
                const AnimationCurve warm = MakeCurve(row.keys, pre, post);
                const AnimationCurve backwards = MakeCurve(row.keys, pre, post);
                AnimationCurve cold = MakeCurve(row.keys, pre, post);
                // Times away from the keys themselves, forwards and backwards, so that every probe
                // direction of the segment search runs.
                std::vector<float> times;
                for (float t = -4.01f; t < 6.0f; t += 0.137f)
                    times.push_back(t);
                for (float t : times)
                {
                    const double expected = ReferenceValue(row.keys, pre, post, t);
                    cold.ResetCache();
                    EXPECT_NEAR(cold.Evaluate(t), expected, 2e-4) << "cold at " << t;
                    EXPECT_NEAR(warm.Evaluate(t), expected, 2e-4) << "warm at " << t;
                }
                for (auto t = times.rbegin(); t != times.rend(); ++t)
                    EXPECT_NEAR(backwards.Evaluate(*t), ReferenceValue(row.keys, pre, post, *t), 2e-4)
                        << "backwards at " << *t;
            }
        }
    }
}

TEST(AnimationCurveTests, WrapModesOfTwoFlatKeys)
{
    AnimationCurve curve = MakeCurve({Key(0, 0), Key(1, 1)});
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);
    EXPECT_EQ(curve.Evaluate(5.0f), 1.0f);
    EXPECT_EQ(curve.Evaluate(-5.0f), 0.0f);

    // The setters take script modes, whose numbers are mapped to internal ones. With keys at 0 and
    // 1, time 1.25 loops to 0.25 here and is reflected to 0.75 by the ping-pong mode below.
    curve.SetPostInfinity(2); // loop
    EXPECT_EQ(curve.GetPostInfinityInternal(), kInternalRepeat);
    EXPECT_NEAR(curve.Evaluate(1.25f), curve.Evaluate(0.25f), 1e-6f);

    curve.SetPostInfinity(4); // ping-pong
    EXPECT_EQ(curve.GetPostInfinityInternal(), kInternalPingPong);
    EXPECT_NEAR(curve.Evaluate(1.25f), curve.Evaluate(0.75f), 1e-6f);
}

TEST(AnimationCurveTests, ScriptWrapModesMapToInternalModes)
{
    // Script modes 0, 2 and 4 have their own internal modes, and the other values tried, including
    // the negative one, end up as clamp.
    const int32_t expected[][2] = {{0, kInternalDefault}, {1, kInternalClamp},    {2, kInternalRepeat},
                                   {3, kInternalClamp},   {4, kInternalPingPong}, {5, kInternalClamp},
                                   {8, kInternalClamp},   {-1, kInternalClamp}};
    for (const auto& row : expected)
        EXPECT_EQ(ScriptWrapModeToInternal(row[0]), row[1]) << row[0];

    // Script mode 0 repeats, like loop, through the uncached path.
    AnimationCurve curve = MakeCurve({Key(0, 0), Key(1, 1)});
    curve.SetPreInfinity(0);
    curve.SetPostInfinity(0);
    // Both times wrap to 0.25, where two flat keys give 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    EXPECT_NEAR(curve.Evaluate(2.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(-0.75f), 0.15625f, 1e-6f);
}

TEST(AnimationCurveTests, SettingAWrapModeResetsBothCaches)
{
    AnimationCurve curve = MakeCurve({Key(0, 0), Key(1, 1)});
    // Both caches are filled first, so the infinite times below, which mark an empty cache, must
    // come from the setter. Changing one side is enough to reset both.
    curve.Evaluate(0.5f);
    curve.EvaluateClamp(0.5f);
    curve.SetPreInfinity(2);
    EXPECT_TRUE(std::isinf(curve.GetEvaluationCache().time));
    EXPECT_TRUE(std::isinf(curve.GetClampCache().time));
}

TEST(AnimationCurveTests, AnInfiniteOutSlopeHoldsTheValueUntilTheNextKey)
{
    AnimationCurve curve = MakeCurve({Key(0, 2, 0, kInf), Key(1, 7)});
    for (float t : {0.0f, 0.3f, 0.6f, 0.99f})
    {
        EXPECT_EQ(curve.Evaluate(t), 2.0f) << t;
        EXPECT_EQ(curve.EvaluateClamp(t), 2.0f) << t;
    }
    EXPECT_EQ(curve.GetEvaluationCache().index, 0) << "the later times came from the cache";
    // The step ends exactly at the next key: 0.99 still gives 2, and 1.0 gives 7.
    EXPECT_EQ(curve.Evaluate(1.0f), 7.0f);
}

TEST(AnimationCurveTests, VectorCurvesStepPerComponentAndQuaternionCurvesAsAWhole)
{
    Vector3Curve vectors;
    KeyframeTpl<Vector3f> v0(0.0f, Vector3f(0, 0, 0));
    // Only y is infinite, so y holds 0 while x and z interpolate with flat slopes to half of 2,
    // which is 1.
    v0.outSlope = Vector3f(0, kInf, 0);
    vectors.GetKeys().push_back(v0);
    vectors.GetKeys().push_back(KeyframeTpl<Vector3f>(1.0f, Vector3f(2, 2, 2)));
    const Vector3f v = vectors.EvaluateClamp(0.5f);
    EXPECT_FLOAT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_FLOAT_EQ(v.z, 1.0f);

    QuaternionCurve rotations;
    KeyframeTpl<Quaternionf> q0(0.0f, Quaternionf(0, 0, 0, 1));
    // One infinite component is enough to hold the whole rotation, because interpolating the other
    // three alone would mix two rotations.
    q0.outSlope = Quaternionf(0, 0, kInf, 0);
    rotations.GetKeys().push_back(q0);
    rotations.GetKeys().push_back(KeyframeTpl<Quaternionf>(1.0f, Quaternionf(1, 1, 1, 0)));
    EXPECT_EQ(rotations.EvaluateClamp(0.5f), Quaternionf(0, 0, 0, 1));
    EXPECT_EQ(rotations.EvaluateClamp(2.0f), Quaternionf(1, 1, 1, 0));
}

TEST(AnimationCurveTests, KeysCloserThanTheMinimumSegmentGetItsCoefficients)
{
    AnimationCurve curve = MakeCurve({Key(0, 0), Key(1e-5f, 1)});
    curve.Evaluate(0.0f);
    const AnimationCurve::Cache& cache = curve.GetEvaluationCache();
    // The keys are only 1e-5 apart, but the coefficients are computed as if the segment were 1e-4
    // long, which limits their size: 3 / dx^2 is 3e8 and -2 / dx^3 is -2e12. The cached end time
    // is still that of the real key.
    const float dx = 1e-4f;
    EXPECT_FLOAT_EQ(cache.coefficients[1], 3.0f * (1.0f / (dx * dx)));
    EXPECT_FLOAT_EQ(cache.coefficients[0], -2.0f * (1.0f / (dx * dx)) / dx);
    EXPECT_EQ(cache.timeEnd, 1e-5f);
}

TEST(AnimationCurveTests, FewKeysAndRepeatedTimes)
{
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(1.0f), 0.0f);
    EXPECT_EQ(empty.EvaluateClamp(1.0f), 0.0f);
    // The range of an empty curve is inverted, from plus to minus infinity, so no time lies inside
    // it.
    EXPECT_TRUE(std::isinf(empty.GetRange().first) && empty.GetRange().first > 0);
    EXPECT_TRUE(std::isinf(empty.GetRange().second) && empty.GetRange().second < 0);
    Vector3Curve emptyVectors;
    EXPECT_EQ(emptyVectors.EvaluateClamp(3.0f), Vector3f(0, 0, 0));

    // A single key has no length to wrap over, so both wrap modes must give its value at any time.
    AnimationCurve one = MakeCurve({Key(2, 4)}, kInternalRepeat, kInternalPingPong);
    for (float t : {-10.0f, 2.0f, 9.0f})
    {
        EXPECT_EQ(one.Evaluate(t), 4.0f);
        EXPECT_EQ(one.EvaluateClamp(t), 4.0f);
    }

    // Keys sharing one time (only code can make these; files are repaired) have no period to wrap
    // over: the first key's value, never a division by zero.
    for (int32_t mode : {kInternalPingPong, kInternalRepeat, kInternalDefault})
    {
        AnimationCurve flat = MakeCurve({Key(1, 3), Key(1, 8)}, mode, mode);
        EXPECT_EQ(flat.Evaluate(5.0f), 3.0f) << mode;
        EXPECT_EQ(flat.Evaluate(-5.0f), 3.0f) << mode;
    }
}

TEST(AnimationCurveTests, AddKeyKeepsTimeOrderAndRefusesARepeatedTime)
{
    AnimationCurve curve = MakeCurve({Key(0, 0), Key(1, 1)});
    EXPECT_EQ(curve.AddKey(Key(0.5f, 9)), 1);
    EXPECT_EQ(curve.AddKey(Key(-1, 9)), 0);
    EXPECT_EQ(curve.AddKey(Key(0.5f, 3)), -1);
    ASSERT_EQ(curve.GetKeyCount(), 4u);
    // The times are now -1, 0, 0.5 and 1. Index 2 still has value 9, so the refused key did not
    // overwrite the one already there.
    EXPECT_EQ(curve.GetKeys()[2].value, 9.0f);
    // A key of the curve itself as the argument.
    EXPECT_EQ(curve.AddKey(curve.GetKeys()[3]), -1);

    curve.RemoveKeys(0, 2);
    ASSERT_EQ(curve.GetKeyCount(), 2u);
    EXPECT_EQ(curve.GetKeys()[0].time, 0.5f);
}

TEST(AnimationCurveTests, NonFiniteKeysAreRemovedAndScalingMovesTimesAndSlopes)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Three keys are bad: one has a NaN time, one an infinite value and one an infinite time. The
    // keys at 0 and 2 remain.
    AnimationCurve curve = MakeCurve({Key(0, 1, 0, kInf), Key(nan, 1), Key(1, kInf), Key(2, 4, 2, 2), Key(kInf, 0)});
    curve.RemoveNonFiniteKeys();
    ASSERT_EQ(curve.GetKeyCount(), 2u) << "an infinite slope is a step, not a bad key";
    EXPECT_EQ(curve.GetKeys()[1].time, 2.0f);

    // Halving the times doubles the slopes, since the same rise takes half as long: time 2 becomes
    // 1 and slope 2 becomes 4. An infinite slope stays infinite, so the step survives.
    curve.ScaleTime(0.5f);
    EXPECT_EQ(curve.GetKeys()[1].time, 1.0f);
    EXPECT_EQ(curve.GetKeys()[1].inSlope, 4.0f);
    EXPECT_EQ(curve.GetKeys()[0].outSlope, kInf);
}

TEST(AnimationCurveTests, RepairAfterReadSortsDropsAndDeduplicates)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The three dropped keys are the NaN one and the later duplicates at times 1 and 0. The sort
    // must keep the stored order of equal times, or value 5 could win over 0 at time 0.
    AnimationCurve curve = MakeCurve({Key(2, 20), Key(nan, 0), Key(0, 0), Key(1, 10), Key(1, 11), Key(0, 5)});
    curve.m_RotationOrder = 9;
    const AnimationCurve::RepairReport report = curve.RepairAfterRead();
    EXPECT_EQ(report.droppedKeys, 3);
    EXPECT_TRUE(report.reordered);
    EXPECT_TRUE(report.rotationOrderReplaced);
    ASSERT_EQ(curve.GetKeyCount(), 3u);
    EXPECT_EQ(curve.GetKeys()[0].value, 0.0f) << "of equal times the first stored key stays";
    EXPECT_EQ(curve.GetKeys()[1].value, 10.0f);
    EXPECT_EQ(curve.GetKeys()[2].value, 20.0f);
    EXPECT_EQ(curve.GetRotationOrder(), kDefaultRotationOrder);

    AnimationCurve sound = MakeCurve({Key(0, 0), Key(1, 1)});
    sound.m_RotationOrder = 5;
    EXPECT_FALSE(sound.RepairAfterRead().Changed());
    EXPECT_EQ(sound.GetRotationOrder(), 5);
}

TEST(AnimationCurveTests, SubRangesTakeInterpolatedEndsAndTheKeysBetween)
{
    const AnimationCurve source = MakeCurve({Key(0, 0, 0, 1), Key(0.5f, 1, 1, 1), Key(1, 0, -1, 0)});
    AnimationCurve part;
    // The result has an interpolated key at 0.2, the source key at 0.5 and an interpolated key at
    // 0.8, each moved back by 0.2.
    ASSERT_TRUE(GetCurveSubRange(source, part, 0.2f, 0.8f));
    ASSERT_EQ(part.GetKeyCount(), 3u);
    const float times[] = {0.0f, 0.3f, 0.6f};
    const float sourceTimes[] = {0.2f, 0.5f, 0.8f};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(part.GetKeys()[i].time, times[i], 1e-6f) << i;
        EXPECT_NEAR(part.GetKeys()[i].value, source.EvaluateClamp(sourceTimes[i]), 1e-5f) << i;
    }
    // The interpolated key's slope is the segment's derivative there.
    const float h = 1e-3f;
    // A central difference estimates the slope independently. Both samples, 0.199 and 0.201, lie
    // in the first segment, so no key disturbs the estimate.
    const float derivative = (source.EvaluateClamp(0.2f + h) - source.EvaluateClamp(0.2f - h)) / (2 * h);
    EXPECT_NEAR(part.GetKeys()[0].outSlope, derivative, 1e-2f);
    EXPECT_EQ(part.GetKeys()[0].inSlope, part.GetKeys()[0].outSlope);
    EXPECT_TRUE(std::isinf(part.GetEvaluationCache().time));

    struct Row
    {
        float start, end;
        bool result;
        size_t keys;
    };
    const Row rows[] = {
        {0.5f, 0.5004f, false, 0},  // shorter than the snap distance
        {0.8f, 0.2f, false, 0},     // reversed
        {-3.0f, -2.0f, false, 0},   // both ends clamp to the first key
        {0.0005f, 1.0f, true, 3},   // the start snaps to key 0
        {-1.0f, 0.7f, true, 3},     // the start clamps to key 0, the end is interpolated
        {0.4996f, 0.5008f, true, 1} // both ends snap to one key: it is taken once
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.start) + " " + std::to_string(row.end));
        AnimationCurve out;
        EXPECT_EQ(GetCurveSubRange(source, out, row.start, row.end), row.result);
        if (row.result)
        {
            ASSERT_EQ(out.GetKeyCount(), row.keys);
            // A start clamped from -1 leaves the first key at time 0 - (-1) = 1. A snapped start
            // is off by the snap amount, as with key 0 at -0.0005 for a start of 0.0005, which the
            // tolerance of 1e-3 allows.
            EXPECT_NEAR(out.GetKeys()[0].time, std::max(row.start, 0.0f) - row.start, 1e-3f)
                << "times are moved back by the requested start";
        }
    }
    AnimationCurve none;
    EXPECT_FALSE(GetCurveSubRange(AnimationCurve(), none, 0.0f, 1.0f));
}

TEST(AnimationCurveTests, SubRangeOfAQuaternionCurveStepsItsValueAsAWhole)
{
    QuaternionCurve source;
    KeyframeTpl<Quaternionf> q0(0.0f, Quaternionf(0, 0, 0, 1));
    q0.outSlope = Quaternionf(0, kInf, 0, 0);
    source.GetKeys().push_back(q0);
    source.GetKeys().push_back(KeyframeTpl<Quaternionf>(1.0f, Quaternionf(0, 1, 0, 0)));
    QuaternionCurve part;
    ASSERT_TRUE(GetCurveSubRange(source, part, 0.25f, 0.75f));
    ASSERT_EQ(part.GetKeyCount(), 2u);
    // The infinite y slope holds the whole value at the first key, yet only the y slope is
    // infinite in the cut keys.
    EXPECT_EQ(part.GetKeys()[0].value, Quaternionf(0, 0, 0, 1));
    EXPECT_EQ(part.GetKeys()[0].outSlope.y, kInf);
    EXPECT_EQ(part.GetKeys()[0].outSlope.x, 0.0f) << "the slopes step per component";
}

TEST(AnimationCurveTests, LoopEndKeysRepeatTheFirstValueAndSmoothBothEnds)
{
    AnimationCurve curve = MakeCurve({Key(0, 0, 5, 5), Key(1, 1)});
    // The new key copies the value of key 0, and the slopes of both end keys are recalculated,
    // which replaces the original slope of 5. Key 0 gets (1 - 0) / (1 - 0) = 1, and the last key
    // gets (0 - 1) / (2 - 1) = -1.
    curve.AddLoopEndKey(2.0f);
    ASSERT_EQ(curve.GetKeyCount(), 3u);
    const Keyframe& first = curve.GetKeys()[0];
    const Keyframe& last = curve.GetKeys()[2];
    EXPECT_EQ(last.time, 2.0f);
    EXPECT_EQ(last.value, 0.0f);
    // Key 0 sees key 1 on both sides (the neighbour before it wraps to the one before the last).
    EXPECT_FLOAT_EQ(first.inSlope, 1.0f);
    EXPECT_FLOAT_EQ(first.outSlope, 1.0f);
    EXPECT_FLOAT_EQ(last.inSlope, -1.0f);
    EXPECT_FLOAT_EQ(last.outSlope, -1.0f);

    AnimationCurve empty;
    // An empty curve has no first value to repeat, so nothing is added.
    empty.AddLoopEndKey(1.0f);
    EXPECT_EQ(empty.GetKeyCount(), 0u);

    // Tension 1 takes only the incoming slope.
    AnimationCurve ramp = MakeCurve({Key(0, 0), Key(1, 2), Key(2, 3)});
    // The incoming slope is (2 - 0) / 1 = 2 and the outgoing one (3 - 2) / 1 = 1. Tension 0 weighs
    // them equally, which gives 1.5.
    ramp.CalculateSmoothTangent(1, 1.0f);
    EXPECT_FLOAT_EQ(ramp.GetKeys()[1].outSlope, 2.0f);
    ramp.CalculateSmoothTangent(1, 0.0f);
    EXPECT_FLOAT_EQ(ramp.GetKeys()[1].outSlope, 1.5f);
}

TEST(AnimationCurveTests, QuaternionLoopEndStaysInTheHemisphereOfTheKeyBeforeIt)
{
    QuaternionCurve curve;
    curve.GetKeys().push_back(KeyframeTpl<Quaternionf>(0.0f, Quaternionf(0, 0, 0, 1)));
    curve.GetKeys().push_back(KeyframeTpl<Quaternionf>(1.0f, Quaternionf(0, 0, 0.8f, -0.6f)));
    // A quaternion and its negation are the same rotation. The first value has a dot product of
    // -0.6 with the key before the end, so the copy is negated to avoid the long way round. Its w
    // slope is then (-1 - (-0.6)) / 1 = -0.4.
    curve.AddLoopEndKey(2.0f);
    ASSERT_EQ(curve.GetKeyCount(), 3u);
    EXPECT_EQ(curve.GetKeys()[2].value, Quaternionf(0, 0, 0, -1)) << "negated to face the key before it";
    EXPECT_FLOAT_EQ(curve.GetKeys()[2].outSlope.w, -0.4f);
}
}
