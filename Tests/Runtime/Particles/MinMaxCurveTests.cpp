// The particle settings' value types: min-max curves over their four states, the particle random
// generator, 8-bit colour arithmetic, gradients and the stored forms.

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/MinMaxGradient.h"
#include "Runtime/Particles/ParticleColor.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace min_max_curve_tests
{
void SetKeys(AnimationCurve& curve, std::initializer_list<std::pair<float, float>> keys)
{
    curve.GetKeys().clear();
    for (const auto& [time, value] : keys)
        curve.GetKeys().push_back(Keyframe(time, value));
    curve.ResetCache();
}

TEST(MinMaxCurve, ADefaultCurveIsOneEverywhere)
{
    MinMaxCurve curve;
    for (float t : {0.0f, 0.3f, 1.0f})
        for (float r : {0.0f, 0.5f, 1.0f})
            EXPECT_EQ(curve.Evaluate(t, r), 1.0f);
    EXPECT_FALSE(curve.HasFastForm()) << "rebuilt by the owner before first use";
}

TEST(MinMaxCurve, EachStateChoosesItsValueWithAndWithoutTheFastForm)
{
    // The max curve rises 2 -> 4, the min curve falls 1 -> 0; scalar 0.5.
    const struct
    {
        int16_t state;
        float t, r, expected;
    } cases[] = {
        {kMinMaxScalar, 0.5f, 0.0f, 0.5f},
        {kMinMaxCurve, 0.5f, 0.0f, 1.5f},
        {kMinMaxCurve, 1.0f, 0.3f, 2.0f},
        {kMinMaxRandomBetweenTwoCurves, 0.5f, 1.0f, 1.5f},
        {kMinMaxRandomBetweenTwoCurves, 0.5f, 0.0f, 0.25f},
        {kMinMaxRandomBetweenTwoCurves, 1.0f, 0.5f, 1.0f},
        {kMinMaxRandomBetweenTwoConstants, 0.7f, 0.0f, 0.5f},
        {kMinMaxRandomBetweenTwoConstants, 0.7f, 0.5f, 0.75f},
        {kMinMaxRandomBetweenTwoConstants, 0.7f, 1.0f, 1.0f},
    };
    for (const bool fast : {false, true})
        for (const auto& row : cases)
        {
            SCOPED_TRACE(testing::Message()
                         << "state " << row.state << " t " << row.t << " r " << row.r << (fast ? " fast" : " keyed"));
            MinMaxCurve curve;
            curve.SetScalar(0.5f);
            curve.SetState(row.state);
            SetKeys(curve.GetMaxCurve(), {{0.0f, 2.0f}, {1.0f, 4.0f}});
            SetKeys(curve.GetMinCurve(), {{0.0f, 1.0f}, {1.0f, 0.0f}});
            // Linear keys: slopes that make the segments straight lines.
            curve.GetMaxCurve().GetKeys()[0].outSlope = curve.GetMaxCurve().GetKeys()[1].inSlope = 2.0f;
            curve.GetMinCurve().GetKeys()[0].outSlope = curve.GetMinCurve().GetKeys()[1].inSlope = -1.0f;
            if (fast)
            {
                ASSERT_TRUE(curve.BuildSplitCubics());
            }
            EXPECT_NEAR(curve.Evaluate(row.t, row.r), row.expected, 1e-6f);
        }
}

TEST(MinMaxCurve, TwoConstantsComeFromTheFirstKeysWhateverTheOtherKeys)
{
    MinMaxCurve curve;
    curve.SetState(kMinMaxRandomBetweenTwoConstants);
    curve.SetScalar(0.5f);
    SetKeys(curve.GetMinCurve(), {{0.0f, 2.0f}, {0.5f, 70.0f}});
    SetKeys(curve.GetMaxCurve(), {{0.2f, 4.0f}, {0.9f, -3.0f}, {1.0f, 8.0f}});
    EXPECT_EQ(curve.Evaluate(0.9f, 0.0f), 1.0f);
    EXPECT_EQ(curve.Evaluate(0.9f, 0.5f), 1.5f);
    EXPECT_EQ(curve.Evaluate(0.9f, 1.0f), 2.0f);
    SetKeys(curve.GetMinCurve(), {});
    EXPECT_EQ(curve.Evaluate(0.0f, 0.0f), 0.0f) << "a curve without keys counts as 0";
}

TEST(MinMaxCurve, ACurveTheFastFormCannotTakeFallsBackToTheKeys)
{
    MinMaxCurve curve;
    curve.SetState(kMinMaxCurve);
    SetKeys(curve.GetMaxCurve(), {{0.0f, 1.0f}, {0.2f, 2.0f}, {0.4f, 3.0f}, {1.0f, 4.0f}});
    EXPECT_FALSE(curve.BuildSplitCubics());
    EXPECT_FALSE(curve.HasFastForm());
    EXPECT_NEAR(curve.Evaluate(0.2f, 0.0f), 2.0f, 1e-6f);
}

TEST(MinMaxCurve, RangesCoverEveryStateAndKeepTheirOrderForANegativeScalar)
{
    MinMaxCurve curve;
    curve.SetState(kMinMaxRandomBetweenTwoCurves);
    SetKeys(curve.GetMaxCurve(), {{0.0f, 1.0f}, {1.0f, 3.0f}});
    SetKeys(curve.GetMinCurve(), {{0.0f, -1.0f}, {1.0f, 0.0f}});
    ValueRange range = curve.FindValueRange();
    EXPECT_EQ(range.first, -1.0f);
    EXPECT_EQ(range.second, 3.0f);
    curve.SetScalar(-2.0f);
    range = curve.FindValueRange();
    EXPECT_EQ(range.first, 2.0f) << "scalar x min first, even when that is the larger";
    EXPECT_EQ(range.second, -6.0f);

    // A flat curve with a bump between keys: the range finds the bump's top.
    AnimationCurve bump;
    SetKeys(bump, {{0.0f, 0.0f}, {1.0f, 0.0f}});
    bump.GetKeys()[0].outSlope = 4.0f;
    bump.GetKeys()[1].inSlope = -4.0f;
    ValueRange bumpRange(std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity());
    FindCurveValueRange(bump, bumpRange);
    EXPECT_NEAR(bumpRange.second, 1.0f, 1e-5f);
    EXPECT_EQ(bumpRange.first, 0.0f);
}

TEST(MinMaxCurve, IntegratedRangesAgreeBetweenTheFastAndThePiecewiseForms)
{
    MinMaxCurve curve;
    curve.SetState(kMinMaxRandomBetweenTwoCurves);
    curve.SetScalar(2.0f);
    SetKeys(curve.GetMaxCurve(), {{0.0f, 1.0f}, {1.0f, 3.0f}});
    SetKeys(curve.GetMinCurve(), {{0.0f, -1.0f}, {0.5f, -2.0f}, {1.0f, 0.0f}});
    const ValueRange keyed = curve.FindIntegratedRange();
    const ValueRange keyedDouble = curve.FindDoubleIntegratedRange();
    ASSERT_TRUE(curve.BuildSplitCubics());
    const ValueRange fast = curve.FindIntegratedRange();
    const ValueRange fastDouble = curve.FindDoubleIntegratedRange();
    EXPECT_NEAR(keyed.first, fast.first, 1e-4f);
    EXPECT_NEAR(keyedDouble.first, fastDouble.first, 1e-4f);
    EXPECT_NEAR(keyedDouble.second, fastDouble.second, 1e-4f);
    EXPECT_NEAR(fast.second, 4.0f, 1e-5f) << "2 x the integral of 1 -> 3 over [0, 1]";
    EXPECT_NEAR(keyed.second, 4.06f, 1e-4f) << "the piecewise form runs on to 1.01 at 3";
    EXPECT_LT(fast.first, 0.0f);
    EXPECT_TRUE(curve.FitsPiecewise());
}

TEST(ParticleRandom, SeedZeroGivesTheKnownStateAndFloatsReachBothEnds)
{
    ParticleRandom random(0);
    EXPECT_EQ(random.x, 0u);
    EXPECT_EQ(random.y, 1u);
    EXPECT_EQ(random.z, 0x6C078966u);
    EXPECT_EQ(random.w, 0x714ACB3Fu);

    ParticleRandom low(0);
    low.x = low.y = low.z = low.w = 0;
    EXPECT_EQ(low.Float01(), 0.0f) << "all-zero bits give exactly 0";
    ParticleRandom high(0);
    // x = 0 and w = 0x7FFFF0 make the next word w ^ (w >> 19) = 0x7FFFFF.
    high.x = 0;
    high.w = 0x7FFFF0;
    EXPECT_EQ(high.Float01(), 1.0f);
}

TEST(ParticleRandom, TheSameSeedGivesTheSameDraws)
{
    ParticleRandom a(1234), b(1234);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(a.Byte(), b.Byte());
    EXPECT_EQ(a.Float01(), b.Float01());
}

TEST(ParticleColor, Lerp8AndModulationInFixedPoint)
{
    const ColorRGBA32 black(0, 0, 0, 0), white(255, 255, 255, 255);
    const ColorRGBA32 almost = Lerp8(black, white, 255);
    EXPECT_EQ(almost.r, 254);
    EXPECT_EQ(almost.a, 254);
    const ColorRGBA32 down = Lerp8(white, black, 128);
    EXPECT_EQ(down.g, 127) << "a falling channel rounds down";
    EXPECT_EQ(Lerp8(black, white, 256).b, 255);

    const ColorRGBA32 particle(200, 100, 50, 255);
    const ColorRGBA32 same = ModulateColor(particle, white);
    EXPECT_EQ(same.r, 200);
    EXPECT_EQ(same.a, 255);
    const ColorRGBA32 half = ModulateColor(particle, ColorRGBA32(128, 128, 128, 128));
    EXPECT_EQ(half.r, 100);
    EXPECT_EQ(half.g, 50);
    EXPECT_EQ(half.b, 25);
    EXPECT_EQ(half.a, 128);
}

Gradient RedToBlue()
{
    Gradient gradient;
    gradient.m_Keys[0] = ColorRGBA32(255, 0, 0, 255);
    gradient.m_Keys[1] = ColorRGBA32(0, 0, 255, 55);
    return gradient;
}

TEST(MinMaxGradient, GradientsHoldTheirEndsAndAgreeBetweenKeysAndMergedForm)
{
    const Gradient gradient = RedToBlue();
    GradientEvaluationTable merged;
    BuildGradientEvaluationTable(gradient, merged);
    for (float t : {-0.5f, 0.0f, 0.25f, 0.5f, 1.0f, 1.5f})
    {
        SCOPED_TRACE(t);
        const ColorRGBA32 keyed = EvaluateGradientKeys(gradient, t);
        const ColorRGBA32 fast = EvaluateMergedGradient(merged, t);
        EXPECT_NEAR(keyed.r, fast.r, 1);
        EXPECT_NEAR(keyed.b, fast.b, 1);
        EXPECT_NEAR(keyed.a, fast.a, 1);
    }
    EXPECT_EQ(EvaluateGradientKeys(gradient, 1.5f).b, EvaluateGradientKeys(gradient, 1.0f).b);
    EXPECT_EQ(EvaluateGradientKeys(gradient, -1.0f).r, 255);
    EXPECT_EQ(EvaluateGradientKeys(gradient, 0.5f).r, 127) << "255 down by half, rounded down";

    GradientEvaluationTable single{};
    single.count = 1;
    single.colors[0] = ColorRGBA32(1, 2, 3, 4);
    const ColorRGBA32 white = EvaluateMergedGradient(single, 0.5f);
    EXPECT_EQ(white.r, 255);
    EXPECT_EQ(white.a, 255);
}

TEST(MinMaxGradient, EachStateChoosesItsColour)
{
    MinMaxGradient value;
    value.maxGradient = RedToBlue();
    value.minColor = ColorRGBA32(0, 0, 0, 255);
    value.maxColor = ColorRGBA32(200, 100, 0, 255);
    const struct
    {
        int16_t state;
        uint8_t r8;
        uint8_t red;
    } cases[] = {{0, 0, 200}, {1, 0, 127}, {2, 128, 100}, {3, 255, 127}, {3, 0, 255}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.state);
        value.minMaxState = row.state;
        EXPECT_EQ(value.Evaluate(0.5f, row.r8).r, row.red);
    }
    GradientEvaluationTable max{}, min{};
    value.minMaxState = 1;
    value.BuildMergedGradients(max, min);
    EXPECT_EQ(min.count, 0u) << "only state 3 needs the min gradient";
    value.minMaxState = 3;
    value.BuildMergedGradients(max, min);
    EXPECT_EQ(min.count, 2u);
    EXPECT_EQ(LerpMergedGradients(min, max, 0, 0.5f).r, 255);
}

TEST(MinMaxGradient, RangeToScaleOffsetMapsTheEndsToZeroAndOne)
{
    const ScaleOffset map = RangeToScaleOffset(2.0f, 6.0f);
    EXPECT_EQ(2.0f * map.scale + map.offset, 0.0f);
    EXPECT_EQ(6.0f * map.scale + map.offset, 1.0f);
}

struct StoredPair
{
    MinMaxCurve curve;
    MinMaxGradient gradient;
    static const char* GetTypeString() { return "StoredPair"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(gradient, "gradient");
    }
};

TEST(MinMaxCurve, TheStoredFormRoundTripsAndEveryReaderRebuildsTheFastForm)
{
    using namespace kestrum::test;
    StoredPair written;
    written.curve.SetScalar(3.0f);
    written.curve.SetState(kMinMaxRandomBetweenTwoConstants);
    SetKeys(written.curve.GetMinCurve(), {{0.0f, 1.0f}, {1.0f, 1.0f}});
    written.gradient.minMaxState = 2;
    written.gradient.minColor = ColorRGBA32(1, 2, 3, 4);
    const Bytes bytes = WriteStreamed(written);
    EXPECT_EQ(bytes.size() % 4, 0u) << "aligned after each 16-bit state";
    const TypeTree tree = BuildTypeTree(written, "StoredPair");

    for (const bool byTree : {false, true})
    {
        SCOPED_TRACE(byTree ? "type-tree reader" : "streamed reader");
        StoredPair read;
        if (byTree)
            ReadConverting(read, tree, bytes, "StoredPair");
        else
            ReadStreamed<StreamedReader>(read, bytes);
        EXPECT_EQ(read.curve.GetScalar(), 3.0f);
        EXPECT_EQ(read.curve.GetState(), kMinMaxRandomBetweenTwoConstants);
        EXPECT_TRUE(read.curve.HasFastForm());
        EXPECT_EQ(read.curve.Evaluate(0.5f, 0.0f), 3.0f);
        EXPECT_EQ(read.gradient.minMaxState, 2);
        EXPECT_EQ(read.gradient.minColor.b, 3);
    }
}
}
