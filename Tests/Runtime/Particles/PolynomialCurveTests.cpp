// The split and piecewise polynomial forms of particle curves: which curves take them, their values,
// integrals and ranges against the keyed curve itself, and the cubic solver under them.

#include "Runtime/Particles/PolynomialCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

namespace polynomial_curve_tests
{
// One slope serves both sides of the key, so a curve made from these has no kink in its tangents
// at a key. An infinite slope makes a step.
struct Key
{
    float time, value, slope;
};

// Keys are appended in the order given and are not sorted here, so callers list them by rising
// time.
AnimationCurve MakeCurve(std::initializer_list<Key> keys)
{
    AnimationCurve curve;
    for (const Key& key : keys)
    {
        Keyframe frame(key.time, key.value);
        frame.inSlope = frame.outSlope = key.slope;
        curve.GetKeys().push_back(frame);
    }
    return curve;
}

// The keyed curve's value held at its ends, as the forms hold it; at 1 the value just before, so
// that a step at the last key does not count in an integral up to it.
float Reference(const AnimationCurve& curve, float t)
{
    // The step curve holds 1 until its last key jumps to 2. Sampling that 2 at t = 1 would add (2
    // - 1) x h / 3, about 0.0008 with 400 steps, which is more than the 1e-4 the integral checks
    // allow.
    return curve.EvaluateClamp(t == 1.0f ? 0.999999f : t);
}

// Simpson's rule over [0, t] for the integral, and the integral of that for the double integral.
double Integral(const AnimationCurve& curve, float t, double scale = 1.0)
{
    // Simpson's weights 1, 4, 2, ..., 4, 1 cover the intervals in pairs, so this count has to stay
    // even.
    const int steps = 400;
    // At t = 0 the step is 0 and the sum is multiplied by it, so the integral is exactly 0 without
    // a special case.
    const double h = t / steps;
    double sum = 0.0;
    for (int i = 0; i <= steps; ++i)
    {
        const double weight = (i == 0 || i == steps) ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
        sum += weight * Reference(curve, static_cast<float>(i * h));
    }
    return scale * sum * h / 3.0;
}

double DoubleIntegral(const AnimationCurve& curve, float t)
{
    // Each of the 101 samples runs a full Integral of 401 curve evaluations, about 40,000 per
    // call, so raising either step count multiplies the cost of the tests below.
    const int steps = 100;
    const double h = t / steps;
    double sum = 0.0;
    for (int i = 0; i <= steps; ++i)
    {
        const double weight = (i == 0 || i == steps) ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
        sum += weight * Integral(curve, static_cast<float>(i * h));
    }
    return sum * h / 3.0;
}

TEST(SplitCubicCurve, TakesOnlyCurvesOfAtMostThreeKeysFromZeroToOne)
{
    // The ends may miss 0 and 1 by a small tolerance: 0.00005 passes and 0.0002 does not. A single
    // key is a constant, so its time does not matter, and a curve without keys is accepted too.
    const struct
    {
        const char* label;
        AnimationCurve curve;
        bool fits;
    } cases[] = {
        {"no key", MakeCurve({}), true},
        {"one key anywhere", MakeCurve({{0.4f, 2.0f, 0.0f}}), true},
        {"two keys 0 and 1", MakeCurve({{0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f}}), true},
        {"first key at 0.00005", MakeCurve({{0.00005f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}}), true},
        {"first key at 0.0002", MakeCurve({{0.0002f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}}), false},
        {"last key at 0.9", MakeCurve({{0.0f, 0.0f, 0.0f}, {0.9f, 1.0f, 0.0f}}), false},
        {"three keys", MakeCurve({{0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}), true},
        {"four keys", MakeCurve({{0.0f, 0.0f, 0.0f}, {0.3f, 1.0f, 0.0f}, {0.6f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}),
         false},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(SplitCubicCurve::CanBuild(row.curve), row.fits);
        SplitCubicCurve form{};
        // 42 cannot be a split time, which lies within 0 to 1, so finding it again after a refused
        // build proves that nothing was written.
        form.splitTime = 42.0f;
        EXPECT_EQ(form.Build(row.curve, 1.0f), row.fits);
        if (!row.fits)
        {
            EXPECT_EQ(form.splitTime, 42.0f) << "a refused build leaves the form as it was";
        }
    }
}

TEST(SplitCubicCurve, ThreeKeysSplitAtTheMiddleKeyAndTwoKeysRepeatTheirSegment)
{
    // A peak at 0.5: the first segment rises, the second falls.
    const AnimationCurve peak = MakeCurve({{0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}});
    SplitCubicCurve form;
    // The second argument scales the values, so the peak of 1 is expected as 2 below.
    ASSERT_TRUE(form.Build(peak, 2.0f));
    EXPECT_EQ(form.splitTime, 0.5f);
    EXPECT_FLOAT_EQ(form.Evaluate(0.5f), 2.0f) << "0.5 uses the first segment";
    EXPECT_NEAR(form.Evaluate(0.5001f), 2.0f, 1e-3f) << "0.5001 the second";
    // A segment's cubic takes time measured from the segment's own start: 0.5001 on the whole
    // curve is 0.0001 in the second segment.
    EXPECT_NEAR(form.segments[1].Evaluate(0.0001f), form.Evaluate(0.5001f), 1e-6f);
    for (float t : {0.1f, 0.3f, 0.7f, 0.95f})
        EXPECT_NEAR(form.Evaluate(t), 2.0f * Reference(peak, t), 1e-5f) << t;

    const AnimationCurve ramp = MakeCurve({{0.0f, 1.0f, 2.0f}, {1.0f, 3.0f, 2.0f}});
    ASSERT_TRUE(form.Build(ramp, 1.0f));
    // With the split at 1, times from 0 to 1 use the first segment. The second still has to hold
    // valid coefficients, and it gets a copy of the first.
    EXPECT_EQ(form.splitTime, 1.0f);
    EXPECT_EQ(form.segments[1].c, form.segments[0].c);
    EXPECT_EQ(form.segments[1].d, form.segments[0].d);
}

TEST(PiecewiseCubicCurve, CountsLeadingAndTrailingConstantsToSeeWhetherACurveFits)
{
    std::vector<Key> inner, full;
    for (int i = 0; i < 8; ++i)
    {
        // Eight keys span seven segments. From 0.1 to 0.9 the held values before the first key and
        // after the last add one each, making 9, which is too many; from 0 to 1 neither is needed.
        // Values cycle through 0, 1, 2, so neighbouring keys differ.
        inner.push_back({0.1f + 0.8f * static_cast<float>(i) / 7.0f, static_cast<float>(i % 3), 0.0f});
        full.push_back({static_cast<float>(i) / 7.0f, static_cast<float>(i % 3), 0.0f});
    }
    AnimationCurve innerCurve, fullCurve;
    for (const Key& key : inner)
        innerCurve.GetKeys().push_back(Keyframe(key.time, key.value));
    for (const Key& key : full)
        fullCurve.GetKeys().push_back(Keyframe(key.time, key.value));
    EXPECT_FALSE(PiecewiseCubicCurve::Fits(innerCurve)) << "8 keys from 0.1 to 0.9 need 9 segments";
    EXPECT_TRUE(PiecewiseCubicCurve::Fits(fullCurve)) << "from 0 to 1 they need 7";
    EXPECT_TRUE(PiecewiseCubicCurve::Fits(MakeCurve({})));

    PiecewiseCubicCurve form;
    form.Build(fullCurve, 1.0f);
    EXPECT_EQ(form.segmentCount, 7);
    // The last segment ends at kLastEndTime and not at the last key's time of 1, so evaluation at
    // exactly 1 or slightly past it still finds a segment.
    EXPECT_EQ(form.endTimes[6], PiecewiseCubicCurve::kLastEndTime);
}

TEST(PolynomialCurve, IntegralsAndRangesMatchTheKeyedCurve)
{
    // The rows cover the sign patterns that matter to a range: an integral that only rises, one
    // that rises and then falls, and one that only falls, whose highest value is the origin. The
    // step row checks that an infinite slope becomes a constant segment.
    const struct
    {
        const char* label;
        AnimationCurve curve;
    } cases[] = {
        {"constant 3", MakeCurve({{0.0f, 3.0f, 0.0f}, {1.0f, 3.0f, 0.0f}})},
        {"peak at 0.5", MakeCurve({{0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}})},
        {"falling through zero", MakeCurve({{0.0f, 1.0f, -1.0f}, {1.0f, -1.0f, -3.0f}})},
        {"negative everywhere", MakeCurve({{0.0f, -1.0f, 0.0f}, {0.4f, -2.0f, 0.0f}, {1.0f, -0.5f, 1.0f}})},
        {"step", MakeCurve({{0.0f, 1.0f, std::numeric_limits<float>::infinity()}, {1.0f, 2.0f, 0.0f}})},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.label);
        SplitCubicCurve split;
        ASSERT_TRUE(split.Build(row.curve, 1.0f));
        PiecewiseCubicCurve piecewise;
        piecewise.Build(row.curve, 1.0f);
        // Integrate and DoubleIntegrate change a form in place, and the result is then read with
        // the matching EvaluateIntegrated or EvaluateDoubleIntegrated. Copies keep both variants
        // starting from the same plain form.
        SplitCubicCurve splitIntegrated = split, splitDouble = split;
        splitIntegrated.Integrate();
        splitDouble.DoubleIntegrate();
        PiecewiseCubicCurve pieceIntegrated = piecewise, pieceDouble = piecewise;
        pieceIntegrated.Integrate();
        pieceDouble.DoubleIntegrate();

        // 0.5 and 0.5001 fall on either side of the peak curve's split, where a second segment
        // that failed to carry the first one's integral would jump.
        for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.5001f, 0.75f, 1.0f})
        {
            SCOPED_TRACE(t);
            const double integral = Integral(row.curve, t);
            const double twice = DoubleIntegral(row.curve, t);
            EXPECT_NEAR(splitIntegrated.EvaluateIntegrated(t), integral, 1e-4);
            EXPECT_NEAR(pieceIntegrated.EvaluateIntegrated(t), integral, 1e-4);
            EXPECT_NEAR(splitDouble.EvaluateDoubleIntegrated(t), twice, 1e-4);
            EXPECT_NEAR(pieceDouble.EvaluateDoubleIntegrated(t), twice, 1e-4);
        }
        // The split form searches [0, 1]; the piecewise form's last segment runs on to 1.01.
        for (const bool piecewiseForm : {false, true})
        {
            SCOPED_TRACE(piecewiseForm ? "piecewise" : "split");
            // Starting both at 0 puts the origin into the expected range, which is why the
            // sampling can begin at i = 1.
            double lowest = 0.0, highest = 0.0;
            for (int i = 1; i <= 100; ++i)
            {
                const double value = Integral(row.curve, static_cast<float>(i) / 100.0f);
                lowest = std::min(lowest, value);
                highest = std::max(highest, value);
            }
            if (piecewiseForm)
            {
                // Past 1 the last segment's cubic goes on, which the keyed curve does not.
                const double tail = pieceIntegrated.EvaluateIntegrated(PiecewiseCubicCurve::kLastEndTime);
                lowest = std::min(lowest, tail);
                highest = std::max(highest, tail);
            }
            // An extreme of the integral can lie inside a segment, where the curve crosses zero.
            // The falling curve is 1 - t - t^2, with a root near 0.618: its integral peaks there
            // at about 0.348 and is back to about 0.167 at 1, so comparing only segment ends would
            // miss the maximum.
            const ValueRange range =
                piecewiseForm ? pieceIntegrated.FindIntegratedRange() : splitIntegrated.FindIntegratedRange();
            EXPECT_NEAR(range.first, lowest, 2e-3);
            EXPECT_NEAR(range.second, highest, 2e-3);
        }
        double lowestDouble = 0.0, highestDouble = 0.0;
        for (int i = 1; i <= 20; ++i)
        {
            const double value = DoubleIntegral(row.curve, static_cast<float>(i) * 0.05f);
            lowestDouble = std::min(lowestDouble, value);
            highestDouble = std::max(highestDouble, value);
        }
        // Both forms are held to the same range over [0, 1] here, unlike the single integral
        // above. For the constant 3 that means a top of 1.5; running on to 1.01 would give about
        // 1.53 and fail.
        for (const ValueRange& range :
             {splitDouble.FindDoubleIntegratedRange(), pieceDouble.FindDoubleIntegratedRange()})
        {
            EXPECT_NEAR(range.first, lowestDouble, 1e-3);
            EXPECT_NEAR(range.second, highestDouble, 1e-3);
            EXPECT_LE(range.first, 0.0f) << "ranges include the origin";
            EXPECT_GE(range.second, 0.0f);
        }
    }
}

TEST(PolynomialCurve, AConstantIntegratesToCTimesTAndCTimesTSquaredOverTwoAcrossTheSplit)
{
    const float c = 2.5f;
    // The middle key changes nothing in the value but forces a split at 0.3, so the exact formulas
    // test what is carried across it. At 0.31 the double integral is 0.1125 from the first
    // segment, plus the carried integral 0.75 x 0.01, plus 2.5 x 0.01^2 / 2, which is 0.120125 =
    // 2.5 x 0.31^2 / 2.
    const AnimationCurve constant = MakeCurve({{0.0f, c, 0.0f}, {0.3f, c, 0.0f}, {1.0f, c, 0.0f}});
    SplitCubicCurve split;
    ASSERT_TRUE(split.Build(constant, 1.0f));
    SplitCubicCurve once = split, twice = split;
    once.Integrate();
    twice.DoubleIntegrate();
    PiecewiseCubicCurve piece;
    piece.Build(constant, 1.0f);
    PiecewiseCubicCurve pieceOnce = piece, pieceTwice = piece;
    pieceOnce.Integrate();
    pieceTwice.DoubleIntegrate();
    for (float t : {0.1f, 0.3f, 0.31f, 0.8f, 1.0f})
    {
        SCOPED_TRACE(t);
        EXPECT_NEAR(once.EvaluateIntegrated(t), c * t, 1e-5f);
        EXPECT_NEAR(twice.EvaluateDoubleIntegrated(t), c * t * t / 2.0f, 1e-5f);
        EXPECT_NEAR(pieceOnce.EvaluateIntegrated(t), c * t, 1e-5f);
        EXPECT_NEAR(pieceTwice.EvaluateDoubleIntegrated(t), c * t * t / 2.0f, 1e-5f);
    }
}

TEST(PiecewiseCubicCurve, EvaluationsBeyondTheLastSegmentGiveOne)
{
    PiecewiseCubicCurve form;
    form.Build(MakeCurve({{0.0f, 5.0f, 0.0f}, {1.0f, 5.0f, 0.0f}}), 1.0f);
    PiecewiseCubicCurve once = form, twice = form;
    once.Integrate();
    twice.DoubleIntegrate();
    // Past 1.01 no segment matches and the result is a plain 1, unrelated to the curve, whose
    // integral at 1 is 5. Callers have to keep their times within the last segment to get a
    // meaningful value.
    EXPECT_EQ(once.EvaluateIntegrated(1.02f), 1.0f);
    EXPECT_EQ(twice.EvaluateDoubleIntegrated(1.5f), 1.0f);
    EXPECT_NEAR(once.EvaluateIntegrated(1.01f), 5.05f, 1e-5f);
}

TEST(PiecewiseCubicCurve, LeadingAndTrailingConstantsHoldTheEndKeys)
{
    const AnimationCurve inner = MakeCurve({{0.2f, 1.0f, 0.0f}, {0.6f, 3.0f, 0.0f}});
    PiecewiseCubicCurve form;
    form.Build(inner, 2.0f);
    // The three segments are the held 1 up to 0.2, the rise to 0.6 and the held 3 after it.
    EXPECT_EQ(form.segmentCount, 3);
    PiecewiseCubicCurve once = form;
    once.Integrate();
    EXPECT_NEAR(once.EvaluateIntegrated(0.2f), 0.4f, 1e-5f) << "2 x 1 over [0, 0.2]";
    // By hand this is 2 x (0.2 x 1 + 0.4 x 2 + 0.4 x 3) = 4.4, the rise averaging 2 because both
    // of its slopes are flat.
    EXPECT_NEAR(once.EvaluateIntegrated(1.0f), 2.0 * Integral(inner, 1.0f), 1e-4);
}

// The coefficients run from the cubic term down to the constant. Zero leading ones have to fall
// back to the quadratic or linear solution instead of dividing by zero, and a lone constant has no
// root.
TEST(SolveCubic, FindsTheRealRootsIncludingATripleRootAtZero)
{
    const struct
    {
        float a, b, c, d;
        std::vector<float> roots;
    } cases[] = {
        {1.0f, 0.0f, 0.0f, 0.0f, {0.0f}},
        {1.0f, -3.0f, 3.0f, -1.0f, {1.0f}},
        {0.0f, 1.0f, 0.0f, -1.0f, {1.0f, -1.0f}},
        {0.0f, 0.0f, 2.0f, -1.0f, {0.5f}},
        {1.0f, -6.0f, 11.0f, -6.0f, {1.0f, 2.0f, 3.0f}},
        {0.0f, 0.0f, 0.0f, 1.0f, {}},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(testing::Message() << row.a << " " << row.b << " " << row.c << " " << row.d);
        float roots[3];
        const int count = SolveCubic(row.a, row.b, row.c, row.d, roots);
        // The two loops check opposite directions: here that no returned value is a stranger,
        // below that no expected root is missing. The count itself is not compared, so a repeated
        // root may be reported more than once. In the row without roots nearest stays infinite, so
        // any returned value fails.
        for (int i = 0; i < count; ++i)
        {
            EXPECT_FALSE(std::isnan(roots[i]));
            float nearest = std::numeric_limits<float>::infinity();
            for (float expected : row.roots)
                nearest = std::min(nearest, std::fabs(roots[i] - expected));
            // The tolerance is wide because a triple root reacts strongly to rounding: an error of
            // 1e-9 in d moves it by the cube root, 1e-3.
            EXPECT_LT(nearest, 2e-3f) << roots[i];
        }
        for (float expected : row.roots)
        {
            bool found = false;
            for (int i = 0; i < count; ++i)
                found = found || std::fabs(roots[i] - expected) < 2e-3f;
            EXPECT_TRUE(found) << expected;
        }
    }
}

TEST(PolynomialCurve, SetConstantCurveMakesTwoFlatKeysAndItsSplitForm)
{
    // The curve starts with three keys, none at 0 or 1, and a slope of 1 on the first, so the call
    // has to replace the keys rather than overwrite their values. A leftover outgoing slope of 1
    // at time 0 would lift the value at 0.5 to 4.125.
    AnimationCurve curve = MakeCurve({{0.2f, 9.0f, 1.0f}, {0.5f, 1.0f, 0.0f}, {0.7f, 2.0f, 0.0f}});
    SplitCubicCurve form;
    SetConstantCurve(curve, form, 4.0f);
    ASSERT_EQ(curve.GetKeyCount(), 2u);
    EXPECT_EQ(curve.GetKeys()[1].time, 1.0f);
    EXPECT_EQ(curve.Evaluate(0.5f), 4.0f);
    // The form was never built by the test, so this value can only come from SetConstantCurve,
    // which keeps the curve and its split form in step.
    EXPECT_EQ(form.Evaluate(0.9f), 4.0f);
}
}
