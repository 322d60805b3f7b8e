#include "ScriptAPI/Math/Mathf.h"

#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kestrum::test;
using KestrumEngine::Mathf;

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class MathfTest : public ScriptMathTest
{
};

TEST_F(MathfTest, RoundingGoesHalfToEven)
{
    struct Case
    {
        float value;
        float rounded;
    };
    const Case cases[] = {{2.5f, 2.0f}, {3.5f, 4.0f}, {-2.5f, -2.0f}, {-3.5f, -4.0f},      {0.5f, 0.0f}, {1.5f, 2.0f},
                          {2.4f, 2.0f}, {2.6f, 3.0f}, {-2.6f, -3.0f}, {0.49999997f, 0.0f}, {7.0f, 7.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Mathf::Round(c.value), c.rounded);
        EXPECT_EQ(Mathf::RoundToInt(c.value), static_cast<int32_t>(c.rounded));
    }
}

TEST_F(MathfTest, ConversionsToIntegerSaturateAndTurnNaNIntoZero)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        float value;
        int32_t round, ceil, floor;
    };
    const Case cases[] = {
        {1.2f, 1, 2, 1},
        {-1.2f, -1, -1, -2},
        {kNaN, 0, 0, 0},
        {3e9f, kMax, kMax, kMax},
        {-3e9f, kMin, kMin, kMin},
        {infinity, kMax, kMax, kMax},
        {-infinity, kMin, kMin, kMin},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.round);
        EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil);
        EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor);
    }
}

TEST_F(MathfTest, AbsOfTheMostNegativeIntegerIsItself)
{
    EXPECT_EQ(Mathf::Abs(std::numeric_limits<int32_t>::min()), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Mathf::Abs(-5), 5);
    EXPECT_EQ(Mathf::Abs(-2.5f), 2.5f);
}

TEST_F(MathfTest, ClampTestsTheMinimumFirst)
{
    struct Case
    {
        float value, min, max, clamped;
    };
    const Case cases[] = {{5, 0, 10, 5}, {-1, 0, 10, 0}, {11, 0, 10, 10}, {5, 10, 0, 10}, {15, 10, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.value << " in [" << c.min << ", " << c.max << "]");
        EXPECT_EQ(Mathf::Clamp(c.value, c.min, c.max), c.clamped);
        EXPECT_EQ(Mathf::Clamp(static_cast<int32_t>(c.value), static_cast<int32_t>(c.min), static_cast<int32_t>(c.max)),
                  static_cast<int32_t>(c.clamped));
    }
}

TEST_F(MathfTest, MinAndMaxOfFloatsGiveTheSecondOperandWithNaN)
{
    EXPECT_EQ(Mathf::Min(1.0f, 2.0f), 1.0f);
    EXPECT_EQ(Mathf::Max(1.0f, 2.0f), 2.0f);
    EXPECT_EQ(Mathf::Min(kNaN, 2.0f), 2.0f);
    EXPECT_EQ(Mathf::Max(kNaN, 2.0f), 2.0f);
    EXPECT_TRUE(std::isnan(Mathf::Min(2.0f, kNaN)));
}

TEST_F(MathfTest, NearlyEqualHasARelativeToleranceWithAnAbsoluteFloor)
{
    struct Case
    {
        float a, b;
        bool nearlyEqual;
    };
    const Case cases[] = {{1000000.0f, 1000001.0f, true},
                          {1000000.0f, 1000002.0f, false},
                          {0.0f, 9e-38f, true},
                          {0.0f, 1e-37f, false},
                          {1.0f, 1.0f, true},
                          {kNaN, kNaN, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.a << " ~ " << c.b);
        EXPECT_EQ(Mathf::NearlyEqual(c.a, c.b), c.nearlyEqual);
    }
}

TEST_F(MathfTest, EpsilonIsTheSmallestNormalFloatOnceInitialised)
{
    Mathf::NearlyEqual(0.0f, 0.0f);
    EXPECT_EQ(Mathf::Epsilon, 1.17549435e-38f);
}

TEST_F(MathfTest, AngleDifferenceLiesInTheHalfOpenRangeAroundZero)
{
    struct Case
    {
        float current, target, difference;
    };
    const Case cases[] = {{0, 180, 180}, {0, 190, -170}, {10, -350, 0}, {350, 10, 20}, {0, -90, -90}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
        EXPECT_EQ(Mathf::AngleDifference(c.current, c.target), c.difference);
    }
}

TEST_F(MathfTest, MinAndMaxOfArrays)
{
    auto* values = corvane::Array<float>::New(3);
    (*values)[0] = 3.0f;
    (*values)[1] = 1.0f;
    (*values)[2] = 5.0f;
    EXPECT_EQ(Mathf::Min(values), 1.0f);
    EXPECT_EQ(Mathf::Max(values), 5.0f);
    EXPECT_EQ(Mathf::Min(corvane::Array<float>::New(0)), 0.0f);
    EXPECT_EQ(RaisedExceptionName([] { Mathf::Max(static_cast<corvane::Array<float>*>(nullptr)); }),
              "NullReferenceException");
}

TEST_F(MathfTest, LerpClampsAndInverseLerpOfAnEmptyRangeIsZero)
{
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 0.5f), 15.0f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 2.0f), 20.0f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, -1.0f), 10.0f);
    EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 7.0f), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(0.0f, 10.0f, 2.5f), 0.25f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(kNaN), -1.0f);
    EXPECT_EQ(Mathf::Repeat(370.0f, 360.0f), 10.0f);
}

TEST_F(MathfTest, SpringDampStopsExactlyAtTheTargetWhenItWouldOvershoot)
{
    // Moving fast towards the target, a long step overshoots: the output is the target and the
    // velocity zero.
    float velocity = 1000.0f;
    EXPECT_EQ(Mathf::SpringDamp(0.0f, 10.0f, velocity, 0.1f, 1000.0f, 10.0f), 10.0f);
    EXPECT_EQ(velocity, 0.0f);

    // No time passing leaves the value where it is.
    velocity = 0.0f;
    EXPECT_EQ(Mathf::SpringDamp(3.0f, 10.0f, velocity, 0.5f, 1000.0f, 0.0f), 3.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST_F(MathfTest, SpringDampStepsTowardsTheTargetWithinTheSpeedLimit)
{
    float velocity = 0.0f;
    float value = 0.0f;
    float previous = value;
    for (int step = 0; step < 30; ++step)
    {
        value = Mathf::SpringDamp(value, 10.0f, velocity, 0.3f, 1000.0f, 1.0f / 30.0f);
        ASSERT_GE(value, previous) << "step " << step;
        ASSERT_LE(value, 10.0f) << "step " << step;
        previous = value;
    }
    EXPECT_GT(value, 5.0f);
    EXPECT_GT(velocity, 0.0f);

    // A speed limit of 1 per second caps the first step's change at maxSpeed * smoothTime.
    velocity = 0.0f;
    const float limited = Mathf::SpringDamp(0.0f, 100.0f, velocity, 1.0f, 1.0f, 0.1f);
    EXPECT_GT(limited, 0.0f);
    EXPECT_LT(limited, 1.0f);
}

TEST_F(MathfTest, TranscendentalFunctionsRoundTheDoubleResult)
{
    EXPECT_EQ(Mathf::Sin(1.0f), static_cast<float>(std::sin(1.0)));
    EXPECT_EQ(Mathf::Pow(2.0f, 10.0f), 1024.0f);
    EXPECT_EQ(Mathf::Log(8.0f, 2.0f), 3.0f);
    EXPECT_EQ(Mathf::Atan2(1.0f, 1.0f), static_cast<float>(std::atan2(1.0, 1.0)));
}

TEST_F(MathfTest, ColourSpaceConversionsGoThroughTheEngine)
{
    EXPECT_EQ(Mathf::GammaToLinearSpace(1.0f), 1.0f);
    EXPECT_NEAR(Mathf::GammaToLinearSpace(0.5f), 0.214f, 0.001f);
    EXPECT_NEAR(Mathf::LinearToGammaSpace(0.214f), 0.5f, 0.001f);
}
}
