/*
 * Checks KitMath's pure calculations with fixed inputs: rounding, wrapping, angles, pivots,
 * rectangles, distances, springs and DPI scaling. Many cases sit on a boundary, such as an exact
 * half, an empty count, a zero texture size or a zero time step, because that is where the rules
 * differ. The spring tests use a fixture that brings up the script runtime; the others run without
 * one.
 */
#include "WidgetKit/Core/KitMath.h"

#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using KestrumEngine::Quaternion;
using KestrumEngine::Rect;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

namespace
{
// The springs reach the script API's math, which needs the runtime.
class KitMathSpringTest : public kestrum::test::ScriptMathTest
{
};
}

TEST(KitMathTest, RoundingHelpersKeepTheirTwoRules)
{
    struct Row
    {
        float value;
        int32_t halfEven;
        int32_t halfUp;
    };
    // The two rules part only at exact halves. Half-even turns 2.5 into 2 and -1.5 into -2, while
    // half-up moves toward positive infinity and gives 3 and -1.
    const Row rows[] = {{0.5f, 0, 1},    {1.5f, 2, 2},  {2.5f, 2, 3},  {-0.5f, 0, 0},    {-1.5f, -2, -1},
                        {-2.5f, -2, -2}, {0.49f, 0, 0}, {2.51f, 3, 3}, {-0.51f, -1, -1}, {7.0f, 7, 7}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(KitMath::RoundHalfEven(row.value), row.halfEven);
        EXPECT_EQ(KitMath::RoundHalfUp(row.value), row.halfUp);
    }
}

TEST(KitMathTest, CountsWrapAndClamp)
{
    struct Row
    {
        int32_t value;
        int32_t count;
        int32_t wrapped;
        int32_t clamped;
    };
    // Wrapping stays non-negative: -5 of 4 gives 3. Clamping ends at count - 1, so a count of 0
    // gives -1 and -2 gives -3, neither a usable index; wrapping answers 0 for both. The smallest
    // integer checks that wrapping does not overflow: its remainder by 3 is -2, which becomes 1.
    const Row rows[] = {{-1, 4, 3, 0}, {9, 4, 1, 3},   {7, 4, 3, 3},
                        {-4, 4, 0, 0}, {-5, 4, 3, 0},  {2, 4, 2, 2},
                        {3, 0, 0, -1}, {5, -2, 0, -3}, {std::numeric_limits<int32_t>::min(), 3, 1, 0}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.value << " of " << row.count);
        EXPECT_EQ(KitMath::WrapToCount(row.value, row.count), row.wrapped);
        EXPECT_EQ(KitMath::ClampToCount(row.value, row.count), row.clamped);
    }
}

TEST(KitMathTest, AnglesComeIntoTheHalfTurnRange)
{
    // One full turn off 540 leaves 180, which is kept, just as -180 is below. Both ends belong to
    // the range, so a half turn has two valid forms.
    EXPECT_FLOAT_EQ(KitMath::NormalizeAngle(540.0f), 180.0f);
    EXPECT_FLOAT_EQ(KitMath::NormalizeAngle(-190.0f), 170.0f);
    EXPECT_FLOAT_EQ(KitMath::NormalizeAngle(-180.0f), -180.0f);
    EXPECT_FLOAT_EQ(KitMath::NormalizeAngle(725.0f), 5.0f);
    // An infinite angle would never come into range: it passes through instead of hanging.
    EXPECT_TRUE(std::isinf(KitMath::NormalizeAngle(std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(KitMath::NormalizeAngle(std::numeric_limits<float>::quiet_NaN())));

    // The short way from 170 to -170 is 20 degrees forward across the half turn, of which 5 are
    // allowed. The next case has 10 degrees to go and 50 allowed, and stops at the target.
    EXPECT_FLOAT_EQ(KitMath::TurnToward(170.0f, -170.0f, 5.0f), 175.0f);
    EXPECT_FLOAT_EQ(KitMath::TurnToward(10.0f, 0.0f, 50.0f), 0.0f);
    // The fraction is taken from the floor, -2, so a negative input still gives a value from 0 up
    // to 1.
    EXPECT_FLOAT_EQ(KitMath::FractionalPart(-1.25f), 0.75f);
    EXPECT_FLOAT_EQ(KitMath::MixUnclamped(0.0f, 10.0f, 1.5f), 15.0f);
}

TEST(KitMathTest, PivotTableRoundTrips)
{
    // Pivots run left to right in rows from the top, and y = 1 is the top edge, so pivot 0 is the
    // top left and 8 the bottom right.
    const Vector2 fractions[9] = {{0, 1},    {0.5f, 1}, {1, 1},    {0, 0.5f}, {0.5f, 0.5f},
                                  {1, 0.5f}, {0, 0},    {0.5f, 0}, {1, 0}};
    for (int32_t pivot = 0; pivot < 9; ++pivot)
    {
        SCOPED_TRACE(pivot);
        EXPECT_EQ(KitMath::PivotToFraction(pivot), fractions[pivot]);
        EXPECT_EQ(KitMath::FractionToPivot(fractions[pivot]), pivot);
    }
    // An index outside 0 to 8 gives the same fraction as pivot 6, so the result alone does not
    // reveal a bad index.
    EXPECT_EQ(KitMath::PivotToFraction(9), Vector2(0, 0));
    EXPECT_EQ(KitMath::PivotToFraction(-1), Vector2(0, 0));
    EXPECT_EQ(KitMath::FractionToPivot(Vector2(0.3f, 0.7f)), 4);
}

TEST(KitMathTest, PixelAndUvRectanglesConvertWithTheTopFlipped)
{
    // In x, 32 and 96 of 256 give 0.125 and 0.375. Pixel y counts down from the top and UV y
    // counts up, so rows 16 to 48 of 128 become 0.625 to 0.875, with the top row as the maximum.
    const Rect uv = KitMath::PixelRectToUv(Rect(32, 16, 64, 32), 256, 128);
    EXPECT_FLOAT_EQ(uv.get_xMin(), 0.125f);
    EXPECT_FLOAT_EQ(uv.get_xMax(), 0.375f);
    EXPECT_FLOAT_EQ(uv.get_yMin(), 1.0f - 48.0f / 128.0f);
    EXPECT_FLOAT_EQ(uv.get_yMax(), 1.0f - 16.0f / 128.0f);
    // A zero texture width returns the input rectangle as it is, with no division by zero.
    EXPECT_EQ(KitMath::PixelRectToUv(Rect(1, 2, 3, 4), 0, 128), Rect(1, 2, 3, 4));
    EXPECT_EQ(KitMath::ConvertToTexCoords(Rect(32, 16, 64, 32), 256, 128), uv);

    const Rect pixels = KitMath::UvRectToPixels(uv, 256, 128, true);
    EXPECT_EQ(pixels, Rect(32, 16, 64, 32));

    // Half-pixel edges snap to even, the minima first: x 2.5..12.5 -> 2..12, y 3.5..4.5 -> 4..4.
    const Rect snapped = KitMath::SnapRect(Rect(2.5f, 3.5f, 10.0f, 1.0f));
    EXPECT_EQ(snapped, Rect(2, 4, 10, 0));
    // On a 10 by 10 texture the x edges 0.1 and 0.6 already fall on pixels 1 and 6, so snapping
    // must leave them in place.
    const Rect uvSnapped = KitMath::SnapUvRect(Rect(0.1f, 0.1f, 0.5f, 0.5f), 10, 10);
    EXPECT_FLOAT_EQ(uvSnapped.get_xMin(), 0.1f);
    EXPECT_FLOAT_EQ(uvSnapped.get_xMax(), 0.6f);
}

// The arguments are the content's minimum and maximum corners, then the area's. The result is the
// offset to add to the content, not its new position.
TEST(KitMathTest, RectOffsetKeepsContentInsideTheArea)
{
    // Content hangs 5 past the area's right edge: move it back by 5.
    EXPECT_EQ(KitMath::ClampRectOffset({10, 0}, {105, 10}, {0, 0}, {100, 10}), Vector2(-5, 0));
    // Content starts 3 below the area: move it up by 3.
    EXPECT_EQ(KitMath::ClampRectOffset({0, -3}, {10, 7}, {0, 0}, {10, 20}), Vector2(0, 3));
    // Inside: no offset.
    EXPECT_EQ(KitMath::ClampRectOffset({1, 1}, {2, 2}, {0, 0}, {10, 10}), Vector2(0, 0));
}

TEST(KitMathTest, DistancesToQuadsAndSegments)
{
    const Vector2 square[4] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    EXPECT_FLOAT_EQ(KitMath::DistanceToQuad(square, {5, 5}), 0.0f);
    EXPECT_FLOAT_EQ(KitMath::DistanceToQuad(square, {15, 5}), 5.0f);
    // The nearest point is the corner (10, 10), 3 and 4 away, which makes 5.
    EXPECT_FLOAT_EQ(KitMath::DistanceToQuad(square, {13, 14}), 5.0f);
    EXPECT_FLOAT_EQ(KitMath::DistanceToQuad(square, {5, -2}), 2.0f);

    // Both ends coincide, so the segment has no direction to project on and the distance is to
    // that point.
    EXPECT_FLOAT_EQ(KitMath::DistanceToSegment({3, 4}, {0, 0}, {0, 0}), 5.0f);
    // The projection falls before the start, so the distance is to the end point (0, 0): 5, not
    // the 4 to the endless line.
    EXPECT_FLOAT_EQ(KitMath::DistanceToSegment({-3, 4}, {0, 0}, {10, 0}), 5.0f);
    EXPECT_FLOAT_EQ(KitMath::DistanceToSegment({5, 4}, {0, 0}, {10, 0}), 4.0f);
}

TEST_F(KitMathSpringTest, SpringsStepOncePerMillisecondUpToOneSecond)
{
    // Time is rounded to whole milliseconds: 0.4 gives no step and 1.6 gives two. Five seconds
    // stop at 1000 steps, which bounds the work after a long frame.
    EXPECT_EQ(KitMath::SpringSteps(0.0004f), 0);
    EXPECT_EQ(KitMath::SpringSteps(0.0016f), 2);
    EXPECT_EQ(KitMath::SpringSteps(5.0f), 1000);
    EXPECT_FLOAT_EQ(KitMath::SpringFactor(8.0f, 0.0004f), 0.0f);

    // One step at strength 100 covers a tenth; the factor after n steps is 1 - 0.9^n.
    EXPECT_NEAR(KitMath::SpringFactor(100.0f, 0.003f), 1.0f - 0.9f * 0.9f * 0.9f, 1e-6f);
    // Strength 1 covers a thousandth per step, and the exponent is 1000, not 5000, because of the
    // one-second limit.
    EXPECT_NEAR(KitMath::SpringFactor(1.0f, 5.0f), 1.0f - std::pow(0.999f, 1000.0f), 1e-4f);
    EXPECT_NEAR(KitMath::SpringLerp(10.0f, 20.0f, 100.0f, 0.001f), 11.0f, 1e-5f);
    EXPECT_EQ(KitMath::SpringApproach(Vector3(1, 2, 3), Vector3(5, 5, 5), 8.0f, 0.0f), Vector3(1, 2, 3));
    EXPECT_NEAR(KitMath::SpringApproach(Vector2(0, 0), Vector2(10, 0), 100.0f, 0.001f).x, 1.0f, 1e-5f);
    const Quaternion turned = KitMath::SpringApproach(Quaternion::get_identity(), Quaternion::get_identity(), 8, 1);
    EXPECT_FLOAT_EQ(turned.w, 1.0f);
}

TEST_F(KitMathSpringTest, SpringDecayShrinksTheVelocityAndReportsTheDistance)
{
    Vector3 velocity(100, 0, -50);
    // The velocity is passed by reference and shrunk in place, while the return value is the
    // distance. Here 0.01 seconds make ten steps, each of which keeps 1 - 0.009 of the velocity.
    const Vector3 travelled = KitMath::SpringDecay(velocity, 9.0f, 0.01f);
    const float remaining = std::pow(1.0f - 0.009f, 10.0f);
    EXPECT_NEAR(velocity.x, 100.0f * remaining, 1e-3f);
    EXPECT_NEAR(velocity.z, -50.0f * remaining, 1e-3f);
    // Dividing by the logarithm gives the integral of 0.991^t over the ten steps, so the distance
    // follows the shrinking velocity and not the starting one.
    const float factor = (remaining - 1.0f) / std::log(1.0f - 0.009f) * 0.06f;
    EXPECT_NEAR(travelled.x, 100.0f * factor, 1e-3f);

    Vector2 flat(10, 0);
    KitMath::SpringDecay(flat, 9.0f, 0.0f);
    EXPECT_EQ(flat, Vector2(10, 0));
}

TEST(KitMathTest, DpiScalingAnswersEvenPixelHeights)
{
    struct Row
    {
        int32_t height;
        float dpi;
        int32_t platform;
        int32_t scaled;
    };
    // Heights scale by 96 / dpi, so 64 at 192 gives 32, and an odd result goes up to the next even
    // number, 45 to 46. With a dpi of 0 the platform value decides: 8 and 11 take 80 to 48, while
    // 2 leaves it at 80.
    const Row rows[] = {{45, 96, 0, 46}, {44, 96, 0, 44}, {64, 192, 0, 32}, {80, 0, 8, 48},
                        {80, 0, 11, 48}, {80, 0, 2, 80},  {30, 48, 0, 60}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.height << " at " << row.dpi);
        EXPECT_EQ(KitMath::ScaleForDpi(row.height, row.dpi, row.platform), row.scaled);
    }
}
