/*
 * Compares UnscaledClock with the game's Time at several time scales and checks that its static
 * readings also hold with the component in the scene. The time scale is global, so the fixture
 * sets it back to 1 after each test.
 */
#include "ScriptAPI/Services/Time.h"
#include "Tests/Support/UI/KitSceneTest.h"
#include "WidgetKit/Core/UnscaledClock.h"

#include <gtest/gtest.h>

namespace unscaled_clock_tests
{
class UnscaledClockTest : public kestrum::test::KitSceneTest
{
protected:
    void TearDown() override
    {
        KestrumEngine::Time::set_timeScale(1.0f);
        KitSceneTest::TearDown();
    }
};

// On the virtual clock every frame lasts a quarter second, whatever the game's time scale.
TEST_F(UnscaledClockTest, TimeAndDeltaAreRealFramesUnderEveryTimeScaleAndAgreeWithinAFrame)
{
    // The second value is the time scale times the quarter-second frame: a scale of 2 gives 0.5.
    const struct
    {
        float timeScale;
        float gameSecondsPerFrame;
    } cases[] = {{0.0f, 0.0f}, {2.0f, 0.5f}, {1.0f, 0.25f}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.timeScale);
        KestrumEngine::Time::set_timeScale(row.timeScale);
        // One frame runs at the new scale before the starting times are read, so the differences
        // below cover exactly two frames at that scale.
        m_Loop->RunFrame();
        const float gameTime = KestrumEngine::Time::get_time();
        const float uiTime = UnscaledClock::get_Time();
        m_Loop->RunFrames(2);
        EXPECT_FLOAT_EQ(KestrumEngine::Time::get_time() - gameTime, 2 * row.gameSecondsPerFrame);
        EXPECT_FLOAT_EQ(UnscaledClock::get_Time() - uiTime, 0.5f);
        EXPECT_FLOAT_EQ(UnscaledClock::get_DeltaTime(), 0.25f);
        // Repeated reads within one frame must be exactly equal, so this uses EXPECT_EQ and no
        // tolerance.
        EXPECT_EQ(UnscaledClock::get_Time(), UnscaledClock::get_Time());
        EXPECT_EQ(UnscaledClock::get_DeltaTime(), KestrumEngine::Time::get_unscaledDeltaTime());
    }
}

TEST_F(UnscaledClockTest, TheClockIsAComponentThatNeedNotExist)
{
    auto* clock = NewHost("Clock")->AddComponent<UnscaledClock>();
    ASSERT_TRUE(KestrumEngine::Object::op_Implicit(clock));
    m_Loop->RunFrame();
    // The reading is static and takes no instance, and it stays at 0.25 with a clock component in
    // the scene.
    EXPECT_FLOAT_EQ(UnscaledClock::get_DeltaTime(), 0.25f);
}
}
