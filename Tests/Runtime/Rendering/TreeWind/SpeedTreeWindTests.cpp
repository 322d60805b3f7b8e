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
    wind.currentStrength = wind.targetStrength = wind.startStrength = strength;
    wind.time = 10.0;
    return wind;
}
}

TEST(SpeedTreeWindTest, TransitionsLastBetweenHalfAndAllOfTheResponseTime)
{
    struct Case
    {
        const char* name;
        float currentStrength;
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
        SpeedTreeWind wind = WindAtRest(c.currentStrength);
        wind.SetDirectionAndStrength(c.target);
        EXPECT_DOUBLE_EQ(wind.strengthEndTime, c.strengthEnd);
        EXPECT_DOUBLE_EQ(wind.directionEndTime, c.directionEnd);
        EXPECT_EQ(wind.targetStrength, c.target.w);
        EXPECT_EQ(wind.targetDirection.x, c.target.x);
        EXPECT_EQ(wind.targetDirection.z, c.target.z);
    }
}

TEST(SpeedTreeWindTest, SettingTheSameTargetTwiceKeepsTheFirstTransition)
{
    SpeedTreeWind wind = WindAtRest(0.0f);
    wind.SetDirectionAndStrength(Vector4f(0, 0, 1, 0.5f));
    wind.Advance(true, 11.0);
    wind.SetDirectionAndStrength(Vector4f(0, 0, 1, 0.5f));
    EXPECT_DOUBLE_EQ(wind.strengthStartTime, 10.0);
    EXPECT_DOUBLE_EQ(wind.strengthEndTime, 11.5);
    EXPECT_DOUBLE_EQ(wind.directionStartTime, 10.0);
    EXPECT_DOUBLE_EQ(wind.directionEndTime, 13.0);
    EXPECT_FLOAT_EQ(wind.startStrength, 0.0f);
}

TEST(SpeedTreeWindTest, AReversalMeetsNoHalfWayDirection)
{
    SpeedTreeWind wind = WindAtRest(1.0f);
    wind.SetDirectionAndStrength(Vector4f(-1, 0, 0, 1.0f));
    EXPECT_EQ(wind.midDirection.x, 0.0f);
    EXPECT_EQ(wind.midDirection.y, 0.0f);
    EXPECT_EQ(wind.midDirection.z, 0.0f);
    wind.Advance(true, 14.0);
    EXPECT_FLOAT_EQ(wind.currentDirection.x, -1.0f);
}

TEST(SpeedTreeWindTest, AdvanceMovesAlongTheTransitionsAndStopsAtTheTargets)
{
    SpeedTreeWind wind = WindAtRest(0.0f);
    wind.SetDirectionAndStrength(Vector4f(0, 0, 1, 1.0f));

    wind.Advance(true, 11.0);
    EXPECT_FLOAT_EQ(wind.currentStrength, 0.5f);
    EXPECT_NEAR(Magnitude(wind.currentDirection), 1.0f, 1e-6f);
    EXPECT_GT(wind.currentDirection.z, 0.0f);
    EXPECT_GT(wind.currentDirection.x, 0.0f);

    wind.Advance(true, 20.0);
    EXPECT_FLOAT_EQ(wind.currentStrength, 1.0f);
    EXPECT_NEAR(wind.currentDirection.x, 0.0f, 1e-6f);
    EXPECT_NEAR(wind.currentDirection.z, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(wind.GetWindVector().z, 1.0f);
}

TEST(SpeedTreeWindTest, AdvanceWithoutSimulatingOnlyMovesTheTime)
{
    SpeedTreeWind wind = WindAtRest(0.0f);
    wind.SetDirectionAndStrength(Vector4f(0, 0, 1, 1.0f));
    wind.Advance(false, 20.0);
    EXPECT_DOUBLE_EQ(wind.time, 20.0);
    EXPECT_EQ(wind.currentStrength, 0.0f);
    EXPECT_EQ(wind.currentDirection.x, 1.0f);
}
