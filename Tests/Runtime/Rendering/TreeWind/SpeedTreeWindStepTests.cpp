// The tree wind step: the first step, curve sampling by strength plus gust, the transitions'
// shapes, the oscillators and offsets, the outputs it leaves alone and the gust's timing.

#include "Runtime/Rendering/TreeWind/SpeedTreeWind.h"

#include <gtest/gtest.h>

#include <cmath>

namespace speed_tree_wind_step_tests
{
// Every curve rises 0.1 per sample from its own base k / 1000, so each read is recognisable.
SpeedTreeWind WindWithRampedCurves()
{
    SpeedTreeWind wind;
    for (int k = 0; k < SpeedTreeWind::kParameterCount; ++k)
        wind.params[k] = float(k) / 1000.0f;
    for (int k = 4; k + 9 < 320; k += 10)
        for (int sample = 0; sample < 10; ++sample)
            wind.params[k + sample] = float(k) / 1000.0f + 0.1f * float(sample);
    wind.params[320] = 2.0f;
    wind.direction = wind.directionKey0 = wind.directionKey1 = wind.directionKey2 = Vector3f(0.6f, 0.8f, 0.0f);
    return wind;
}

TEST(SpeedTreeWindStep, TheFirstStepMovesNothingAndStartsNoGust)
{
    SpeedTreeWind wind = WindWithRampedCurves();
    wind.gustEnabled = 1;
    wind.params[326] = 100.0f; // a gust on every step that can have one
    wind.strengthPrevious = wind.strengthTarget = 0.5f;
    wind.Advance(5.0);
    for (int i = 0; i < SpeedTreeWind::kOscillatorCount; ++i)
        EXPECT_EQ(wind.oscillatorPhase[i], 0.0f) << i;
    EXPECT_EQ(wind.globalOffset[0], 0.0f);
    EXPECT_EQ(wind.gust, 0.0f);
    EXPECT_EQ(wind.gustStart, 0.0);
    EXPECT_EQ(wind.lastTime, 5.0);

    // The next step moves each oscillator by dt x its frequency curve at w = 0.5.
    wind.Advance(5.5);
    const float f = 9.0f * 0.5f - 4.0f;
    for (int i = 0; i < SpeedTreeWind::kOscillatorCount; ++i)
    {
        const int k = 4 + 10 * i;
        const float frequency = (1.0f - f) * wind.params[k + 4] + f * wind.params[k + 5];
        EXPECT_FLOAT_EQ(wind.oscillatorStep[i], 0.5f * frequency) << i;
        EXPECT_FLOAT_EQ(wind.oscillatorPhase[i], 0.5f * frequency) << i;
    }
    EXPECT_EQ(wind.gustStart, 5.5) << "with a chance of 100 % a gust starts at the second step";
}

TEST(SpeedTreeWindStep, CurvesAreReadAtTheStrengthPlusGustHeldWithinZeroAndOne)
{
    const struct
    {
        float strength, gust;
        int lower, upper;
        float fraction;
    } cases[] = {{1.0f, 0.0f, 9, 9, 0.0f},
                 {0.0f, 0.0f, 0, 1, 0.0f},
                 {0.5f, 0.3f, 7, 8, 0.2f},
                 {0.9f, 0.4f, 9, 9, 0.0f},
                 {-0.5f, 0.0f, 0, 1, 0.0f}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(testing::Message() << row.strength << " + " << row.gust);
        SpeedTreeWind wind = WindWithRampedCurves();
        wind.strengthPrevious = wind.strengthTarget = row.strength;
        wind.gust = row.gust;
        wind.Advance(1.0);
        const float w = std::max(std::min(row.strength + row.gust, 1.0f), 0.0f);
        EXPECT_FLOAT_EQ(wind.outputs[3], w);
        const auto expected = [&](int k) {
            return (1.0f - row.fraction) * wind.params[k + row.lower] + row.fraction * wind.params[k + row.upper];
        };
        EXPECT_NEAR(wind.outputs[5], expected(106), 1e-5f);
        EXPECT_NEAR(wind.outputs[17], expected(179), 1e-5f);
        EXPECT_NEAR(wind.outputs[57], expected(304), 1e-5f);
    }
}

TEST(SpeedTreeWindStep, EqualTransitionTimesSelectTheFinalDirectionAndThePreviousStrength)
{
    SpeedTreeWind wind = WindWithRampedCurves();
    wind.directionKey0 = Vector3f(1, 0, 0), wind.directionKey1 = Vector3f(0.7071f, 0, 0.7071f);
    wind.directionKey2 = Vector3f(0, 0, 2);
    wind.directionStart = wind.directionEnd = 3.0;
    wind.strengthPrevious = 0.25f, wind.strengthTarget = 0.75f;
    wind.strengthStart = wind.strengthEnd = 3.0;
    wind.Advance(2.0);
    EXPECT_FLOAT_EQ(wind.direction.z, 1.0f) << "key 2, normalised";
    EXPECT_FLOAT_EQ(wind.strength, 0.25f);

    // Half-way through a reversal the direction passes through zero and is written as zero.
    wind.directionKey0 = Vector3f(1, 0, 0), wind.directionKey1 = Vector3f(0, 0, 0);
    wind.directionKey2 = Vector3f(-1, 0, 0);
    wind.directionStart = 0.0, wind.directionEnd = 2.0;
    wind.Advance(1.0);
    EXPECT_EQ(wind.outputs[0], 0.0f);
    EXPECT_EQ(wind.outputs[2], 0.0f);

    // A smoothstep of the strength: a quarter of the way, 0.25^2 (3 - 0.5) of the change.
    wind.strengthStart = 0.0, wind.strengthEnd = 4.0;
    wind.Advance(1.0);
    EXPECT_FLOAT_EQ(wind.strength, 0.25f + 0.5f * 0.0625f * 2.5f);
}

TEST(SpeedTreeWindStep, GlobalOffsetsDriftWithTheDirectionAndTheRatiosGuardTheirDivisors)
{
    SpeedTreeWind wind = WindWithRampedCurves();
    wind.strengthPrevious = wind.strengthTarget = 1.0f;
    wind.Advance(0.0);
    wind.Advance(0.25);
    EXPECT_FLOAT_EQ(wind.globalOffset[0], 0.25f * 2.0f * 1.0f * 0.6f);
    EXPECT_FLOAT_EQ(wind.globalOffset[1], 0.25f * 2.0f * 1.0f * 0.8f);
    EXPECT_FLOAT_EQ(wind.outputs[41], 10.0f * wind.params[242] / wind.params[54 + 9]);

    // A curve at 54 or 84 below 2^-23 gives 0, never a quotient.
    for (int sample = 0; sample < 10; ++sample)
        wind.params[54 + sample] = 1e-8f, wind.params[84 + sample] = 0.0f;
    wind.params[104] = 0.0f;
    wind.Advance(0.5);
    EXPECT_EQ(wind.outputs[41], 0.0f);
    EXPECT_EQ(wind.outputs[53], 0.0f);
    EXPECT_EQ(wind.outputs[6], 1.0f) << "1 / params[104], 1 when it is 0";
}

TEST(SpeedTreeWindStep, TheStepLeavesTheNineUnwrittenOutputsAndScalesTwoOnRequest)
{
    SpeedTreeWind wind = WindWithRampedCurves();
    const int untouched[] = {18, 19, 27, 30, 31, 35, 43, 47, 55};
    for (const int n : untouched)
        wind.outputs[n] = -7.0f - float(n);
    wind.params[336] = 3.0f;
    wind.strengthPrevious = wind.strengthTarget = 1.0f;
    wind.Advance(1.0);
    for (const int n : untouched)
        EXPECT_EQ(wind.outputs[n], -7.0f - float(n)) << n;
    const float plain25 = wind.outputs[25], plain26 = wind.outputs[26];
    EXPECT_FLOAT_EQ(plain25, wind.params[136 + 9]);
    wind.scaleOutput25 = wind.scaleOutput26 = 1;
    wind.Advance(1.0);
    EXPECT_FLOAT_EQ(wind.outputs[25], plain25 * 3.0f);
    EXPECT_FLOAT_EQ(wind.outputs[26], plain26 * 3.0f);
}

TEST(SpeedTreeWindStep, AGustRisesHoldsAndFallsWithinItsDrawnTimesAndNeverPassesOneMinusTheStrength)
{
    SpeedTreeWind wind = WindWithRampedCurves();
    wind.gustEnabled = 1;
    wind.params[0] = 1.0f;                      // gust duration unit
    wind.params[326] = 100.0f;                  // a gust as soon as one may start
    wind.params[327] = wind.params[328] = 0.9f; // target 0.9, cut to 1 - 0.6
    wind.params[329] = wind.params[330] = 0.5f; // hold half a second
    wind.params[331] = wind.params[332] = 1.0f;
    wind.strengthPrevious = wind.strengthTarget = 0.6f;
    wind.Advance(0.0);
    wind.Advance(0.01);
    ASSERT_EQ(wind.gustStart, 0.01);
    EXPECT_NEAR(wind.gustTarget, 0.4, 1e-6);
    // D = 1 x 0.2 + 0.5 x 0.8 = 0.6: the rise takes between D and 2D, the fall between 2D and 3D.
    const double rise = wind.gustRiseEnd - wind.gustStart;
    EXPECT_GE(rise, 0.6 - 1e-6);
    EXPECT_LE(rise, 1.2 + 1e-6);
    EXPECT_NEAR(wind.gustHoldEnd - wind.gustRiseEnd, 0.5, 1e-6);
    const double fall = wind.gustFallEnd - wind.gustHoldEnd;
    EXPECT_GE(fall, 1.2 - 1e-6);
    EXPECT_LE(fall, 1.8 + 1e-6);

    // Risen by the rise's end (only a new gust in the hold could move it), at most 1 - strength.
    const double riseEnd = wind.gustRiseEnd;
    wind.params[326] = 0.0f;
    for (double t = 0.02; t < riseEnd + 0.1; t += 0.02)
    {
        wind.Advance(t);
        EXPECT_LE(wind.gust + wind.strength, 1.0f + 1e-6f);
    }
    EXPECT_NEAR(wind.gust, 0.4f, 1e-3f);
    // Past the fall's end the gust is gone.
    wind.Advance(wind.gustFallEnd + 0.5);
    EXPECT_EQ(wind.gust, 0.0f);
}
}
