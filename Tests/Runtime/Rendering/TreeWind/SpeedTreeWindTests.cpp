/*
 * Checks how a single wind moves from its present direction and strength to a new target.
 * SetDirectionAndStrength opens a time window for each value that changes, starting at lastTime,
 * and Advance then evaluates both windows at the time it is given. The tests start from a wind at
 * rest at time 10, so the expected end times are 10 plus a share of the response time.
 */
#include "Runtime/Rendering/TreeWind/SpeedTreeWind.h"

#include <gtest/gtest.h>

namespace
{
// A wind at rest at time 10, pointing along +x with the given strength, response times 2 (strength)
// and 4 (direction).
SpeedTreeWind WindAtRest(float strength)
{
    SpeedTreeWind wind;
    wind.strengthResponse = 2.0f;
    wind.directionResponse = 4.0f;
    // With all three equal no strength transition is pending, and a target of the same strength
    // opens none.
    wind.strength = wind.strengthTarget = wind.strengthPrevious = strength;
    wind.lastTime = 10.0;
    return wind;
}
}

// A window lasts response x (0.5 + change / 2). Strength 0 to 0.5 gives 2 x 0.75 = 1.5 and ends at
// 11.5; a right angle counts as half a reversal, so 4 x 0.75 = 3 and it ends at 13.
TEST(SpeedTreeWindTest, TransitionsLastBetweenHalfAndAllOfTheResponseTime)
{
    struct Case
    {
        const char* name;
        float strength;
        Vector4f target;
        double strengthEnd;
        double directionEnd;
    };
    // Without a transition the windows stay at their initial 0.
    const Case cases[] = {
        {"strength 0 to 0.5 takes 0.75 of the response", 0.0f, {1, 0, 0, 0.5f}, 11.5, 0.0},
        {"strength 0 to 1 takes all of it", 0.0f, {1, 0, 0, 1.0f}, 12.0, 0.0},
        {"a reversal takes the whole direction response", 0.25f, {-1, 0, 0, 0.25f}, 0.0, 14.0},
        {"a right angle takes three quarters", 0.25f, {0, 0, 1, 0.25f}, 0.0, 13.0},
        {"the same direction and strength start nothing", 0.25f, {1, 0, 0, 0.25f}, 0.0, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SpeedTreeWind wind = WindAtRest(c.strength);
        wind.SetDirectionAndStrength(c.target);
        EXPECT_DOUBLE_EQ(wind.strengthEnd, c.strengthEnd);
        EXPECT_DOUBLE_EQ(wind.directionEnd, c.directionEnd);
        EXPECT_EQ(wind.strengthTarget, c.target.w);
        EXPECT_EQ(wind.directionKey2.x, c.target.x);
        EXPECT_EQ(wind.directionKey2.z, c.target.z);
    }
}

TEST(SpeedTreeWindTest, SettingTheSameTargetTwiceKeepsTheFirstTransition)
{
    SpeedTreeWind wind = WindAtRest(0.0f);
    wind.SetDirectionAndStrength(Vector4f(0, 0, 1, 0.5f));
    // By now the strength has risen to about 0.37. A restart would show as a start time of 11 and
    // a previous strength other than 0.
    wind.Advance(11.0);
    wind.SetDirectionAndStrength(Vector4f(0, 0, 1, 0.5f));
    EXPECT_DOUBLE_EQ(wind.strengthStart, 10.0);
    EXPECT_DOUBLE_EQ(wind.strengthEnd, 11.5);
    EXPECT_DOUBLE_EQ(wind.directionStart, 10.0);
    EXPECT_DOUBLE_EQ(wind.directionEnd, 13.0);
    EXPECT_FLOAT_EQ(wind.strengthPrevious, 0.0f);
}

TEST(SpeedTreeWindTest, AReversalMeetsNoHalfWayDirection)
{
    SpeedTreeWind wind = WindAtRest(1.0f);
    wind.SetDirectionAndStrength(Vector4f(-1, 0, 0, 1.0f));
    // The middle key lies between +x and -x, whose sum is zero and cannot be normalised, so it
    // must come out as zero rather than as NaN.
    EXPECT_EQ(wind.directionKey1.x, 0.0f);
    EXPECT_EQ(wind.directionKey1.y, 0.0f);
    EXPECT_EQ(wind.directionKey1.z, 0.0f);
    wind.Advance(14.0);
    EXPECT_FLOAT_EQ(wind.direction.x, -1.0f);
}

TEST(SpeedTreeWindTest, AdvanceMovesAlongTheTransitionsAndStopsAtTheTargets)
{
    SpeedTreeWind wind = WindAtRest(0.0f);
    wind.SetDirectionAndStrength(Vector4f(0, 0, 1, 1.0f));

    wind.Advance(11.0);
    // Time 11 is half-way through the strength window 10 to 12, where the smoothstep gives 0.25 x
    // (3 - 1) = 0.5. The direction window runs to 13, so the direction is still between the two
    // axes.
    EXPECT_FLOAT_EQ(wind.strength, 0.5f);
    EXPECT_NEAR(Magnitude(wind.direction), 1.0f, 1e-6f);
    EXPECT_GT(wind.direction.z, 0.0f);
    EXPECT_GT(wind.direction.x, 0.0f);

    wind.Advance(20.0);
    EXPECT_FLOAT_EQ(wind.strength, 1.0f);
    EXPECT_NEAR(wind.direction.x, 0.0f, 1e-6f);
    EXPECT_NEAR(wind.direction.z, 1.0f, 1e-6f);
    // With a unit scale and magnitude the wind vector is the direction, written as unit and length.
    wind.params[3] = wind.params[336] = 1.0f;
    // The outputs are written during a step, so the parameters just changed need another one to
    // show.
    wind.Advance(21.0);
    EXPECT_NEAR(wind.ComputeWindVector().z, 1.0f, 1e-6f);
    EXPECT_NEAR(wind.outputs[22], 1.0f, 1e-6f);
    EXPECT_NEAR(wind.outputs[23], 1.0f, 1e-6f);
}

TEST(SpeedTreeWindTest, SettingTheTimeOnlyMovesTheTime)
{
    SpeedTreeWind wind = WindAtRest(0.0f);
    wind.SetDirectionAndStrength(Vector4f(0, 0, 1, 1.0f));
    // Time 20 is past both windows, which end at 12 and 13, yet strength and direction stay put
    // because only Advance evaluates them.
    wind.SetTime(20.0);
    EXPECT_DOUBLE_EQ(wind.lastTime, 20.0);
    EXPECT_EQ(wind.strength, 0.0f);
    EXPECT_EQ(wind.direction.x, 1.0f);
}
