// The time manager driven by a manual clock: frame advances, fixed steps, the time scale and the
// stored settings.

#include "Runtime/CoreServices/Utilities/MonotonicClock.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// Drives a separate manager for each test from ManualClock, whose reading is a static shared by
// the tests and therefore set again in each SetUp. Clock 100 is time zero, so a mix-up of clock
// readings and game time shows at once.
class TimeManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureObjectModelStarted();
        m_Time = ProduceManager<TimeManager>();
        ASSERT_NE(m_Time, nullptr);
        // The manual clock must be installed and set before ResetTime, because the reset takes the
        // current reading as its starting point.
        m_Time->SetClock(&ManualClock::Read);
        ManualClock::now = 100.0;
        m_Time->ResetTime();
    }
    void TearDown() override { DeleteObjectImmediately(m_Time); }

    // One frame whose Update reads the clock at the time given.
    void FrameAt(double clock)
    {
        ManualClock::now = clock;
        m_Time->Update();
    }
    // Runs the fixed loop to its end and returns the number of steps. The limit of 1000 makes a
    // loop that never catches up fail the caller's expected count instead of hanging the test.
    int CountFixedSteps()
    {
        int steps = 0;
        while (m_Time->StepFixedTime() && steps < 1000)
            ++steps;
        return steps;
    }

    TimeManager* m_Time = nullptr;
};

// Each row starts from a reset and replays its clock readings. The first Update holds time at 0,
// the second advances by a first step of 0.02 times the scale, and later ones use the real
// difference, clamped to the maximum timestep before scaling.
TEST_F(TimeManagerTest, FramesAdvanceByTheRulesOfTheFirstStepTheClampAndTheScale)
{
    const float maxStep = TimeManager::kDefaultMaximumAllowedTimestep;
    // With scale 2 and readings 100.0, 100.1 and 101.1, the first frame holds, the second adds
    // 0.02 * 2 = 0.04, and the third clamps 1 s to a third and adds 0.6666667. A clock that stands
    // still or runs backwards still adds 0.00001 times the scale. The inverse is 1 for a delta of
    // 0 or 0.00001, while 0.00002 gives 50000.
    const struct
    {
        const char* name;
        float timeScale;
        // Clock readings of the Updates after the reset at 100.
        std::vector<double> clock;
        double time;
        float delta;
        float inverseDelta;
    } rows[] = {
        {"the first frame holds", 1.0f, {105.0}, 0.0, 0.02f, 50.0f},
        {"the second frame is one first step whatever the stall", 1.0f, {105.0, 109.0}, 0.02, 0.02f, 50.0f},
        {"the first step is scaled", 3.0f, {105.0, 109.0}, 0.02f * 3.0f, 0.06f, 1.0f / 0.06f},
        {"a 1 s frame is clamped", 1.0f, {100.0, 100.1, 101.1}, 0.02 + maxStep, maxStep, 1.0f / maxStep},
        {"a 1 s frame at scale 2", 2.0f, {100.0, 100.1, 101.1}, 0.04 + maxStep * 2.0f, 0.6666667f, 1.0f / 0.6666667f},
        {"scale 1 takes the clock exactly", 1.0f, {100.0, 100.1, 100.13}, 0.05, 0.03f, 1.0f / 0.03f},
        {"other scales multiply in single precision", 0.5f, {100.0, 100.1, 100.2}, 0.01 + 0.5f * 0.1f, 0.05f, 20.0f},
        {"a clock standing still still advances", 1.0f, {100.0, 100.1, 100.1}, 0.02 + 0.00001, 0.00001f, 1.0f},
        {"a clock running backwards still advances", 2.0f, {100.0, 100.1, 99.0}, 0.04 + 0.00002, 0.00002f, 50000.0f},
        {"scale 0 stands still", 0.0f, {100.0, 100.1, 100.2}, 0.0, 0.0f, 1.0f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ManualClock::now = 100.0;
        m_Time->ResetTime();
        m_Time->SetTimeScale(row.timeScale);
        for (double reading : row.clock)
            FrameAt(reading);
        EXPECT_NEAR(m_Time->GetCurTime(), row.time, 1e-6);
        EXPECT_NEAR(m_Time->GetDeltaTime(), row.delta, 1e-6f);
        // The inverse ranges from 1 to 50000, so its tolerance is relative; one fixed tolerance
        // couldn't suit both ends.
        EXPECT_NEAR(m_Time->GetInvDeltaTime(), row.inverseDelta, row.inverseDelta * 1e-4f);
        // The holding first frame counts as a frame too, although time doesn't move.
        EXPECT_EQ(m_Time->GetFrameCount(), static_cast<int32_t>(row.clock.size()));
        EXPECT_EQ(m_Time->GetRenderFrameCount(), static_cast<int32_t>(row.clock.size()));
    }
}

// Uses exact comparisons to pin the precision: the first step is multiplied in float and only then
// widened to double.
TEST_F(TimeManagerTest, TheSecondFrameAdvancesExactlyTheFirstStep)
{
    m_Time->SetTimeScale(2.0f);
    FrameAt(100.5);
    EXPECT_EQ(m_Time->GetCurTime(), 0.0);
    EXPECT_EQ(m_Time->GetDeltaTime(), 0.02f);
    FrameAt(107.0);
    // The clock jumped by 6.5 s, yet the time moves by 0.02 * 2 = 0.04 only.
    EXPECT_EQ(m_Time->GetCurTime(), static_cast<double>(0.02f * 2.0f));
    // The first advancing frame reports its own delta as the smoothed one.
    EXPECT_FLOAT_EQ(m_Time->GetSmoothDeltaTime(), 0.04f);
    // Unscaled time is real time since the reset.
    EXPECT_DOUBLE_EQ(m_Time->GetRealtimeAtFrame(), 7.0);
    EXPECT_DOUBLE_EQ(m_Time->GetRealDeltaTime(), 6.5);
    ManualClock::now = 108.0;
    // Read without an Update in between: this value follows the clock itself, whereas
    // GetRealtimeAtFrame stays at the last frame.
    EXPECT_DOUBLE_EQ(m_Time->GetRealtimeSinceStartup(), 8.0);
}

// After a scene load the sequence of a reset runs again, but from the time already reached. The
// frame at 110.0 holds, 110.01 adds the first step of 0.02 and not the 0.01 that passed, and
// 110.03 adds the real 0.02.
TEST_F(TimeManagerTest, ASceneLoadStallIsNeverCounted)
{
    FrameAt(100.0);
    FrameAt(100.1);
    FrameAt(100.2);
    const double before = m_Time->GetCurTime();
    m_Time->NotifySceneLoaded();
    EXPECT_DOUBLE_EQ(m_Time->GetTimeSinceSceneLoad(), 0.0);
    FrameAt(110.0);
    EXPECT_EQ(m_Time->GetCurTime(), before);
    FrameAt(110.01);
    EXPECT_DOUBLE_EQ(m_Time->GetCurTime(), before + 0.02f);
    FrameAt(110.03);
    EXPECT_NEAR(m_Time->GetCurTime(), before + 0.02 + 0.02, 1e-9);
    EXPECT_NEAR(m_Time->GetTimeSinceSceneLoad(), 0.04, 1e-9);
}

// Unlike a scene load, a pause change has no holding frame. The frame at 130.0 adds 0.02 at once
// in place of the 29.9 s pause, giving 0.04, and the next adds the real 0.05.
TEST_F(TimeManagerTest, APauseChangeRestartsWithOneFirstStep)
{
    FrameAt(100.0);
    FrameAt(100.1);
    m_Time->NotifyPauseChanged();
    FrameAt(130.0);
    EXPECT_NEAR(m_Time->GetCurTime(), 0.04, 1e-7);
    FrameAt(130.05);
    EXPECT_NEAR(m_Time->GetCurTime(), 0.09, 1e-7);
}

// The frame clock stands at 0.105. Fixed steps run at 0 and then at 0.02 to 0.10, because the next
// one, at 0.12, would pass the frame clock.
TEST_F(TimeManagerTest, FixedStepsCatchUpWithTheFrameClock)
{
    FrameAt(100.0);
    FrameAt(100.1);   // 0.02; the zero time is now 100.08
    FrameAt(100.185); // 0.105
    ASSERT_NEAR(m_Time->GetFrameTime(), 0.105, 1e-9);

    // The first step after a reset runs at once at time 0.
    ASSERT_TRUE(m_Time->StepFixedTime());
    EXPECT_EQ(m_Time->GetCurTime(), 0.0);
    EXPECT_TRUE(m_Time->IsUsingFixedTimeStep());
    EXPECT_EQ(m_Time->GetDeltaTime(), 0.02f);
    for (int step = 1; step <= 5; ++step)
    {
        SCOPED_TRACE(step);
        ASSERT_TRUE(m_Time->StepFixedTime());
        EXPECT_NEAR(m_Time->GetCurTime(), 0.02 * step, 1e-6);
    }
    // The refusing call also switches the current time and delta back from the fixed clock to the
    // frame clock, so a fixed loop has to run until it gets false.
    EXPECT_FALSE(m_Time->StepFixedTime());
    EXPECT_FALSE(m_Time->IsUsingFixedTimeStep());
    EXPECT_DOUBLE_EQ(m_Time->GetCurTime(), m_Time->GetFrameTime());
}

// The frame time reaches 0.02 + 0.1 = 0.12, which takes the step at 0 plus six of 0.02. At scale 0
// the frame time stands still, so no further step falls due.
TEST_F(TimeManagerTest, AtScaleZeroTheFixedLoopStopsOnceCaughtUp)
{
    FrameAt(100.0);
    FrameAt(100.1);
    FrameAt(100.2);
    EXPECT_EQ(CountFixedSteps(), 1 + 6);
    m_Time->SetTimeScale(0.0f);
    FrameAt(100.3);
    FrameAt(100.4);
    EXPECT_EQ(m_Time->GetDeltaTime(), 0.0f);
    EXPECT_EQ(m_Time->GetInvDeltaTime(), 1.0f);
    EXPECT_EQ(CountFixedSteps(), 0);
}

// Both ends of the range are accepted. Each row first sets 7, so that a refused value can be seen
// to leave the previous scale in place.
TEST_F(TimeManagerTest, TheTimeScaleAcceptsZeroToOneHundredOnly)
{
    const struct
    {
        float value;
        bool accepted;
    } rows[] = {
        {0.0f, true},
        {100.0f, true},
        {0.5f, true},
        {100.5f, false},
        {-0.1f, false},
        {std::numeric_limits<float>::quiet_NaN(), false},
        {std::numeric_limits<float>::infinity(), false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.value);
        m_Time->SetTimeScale(7.0f);
        ConsoleCapture console;
        m_Time->SetTimeScale(row.value);
        EXPECT_EQ(console.Count("Time.timeScale is out of range. Needs to be between 0 and 100."),
                  row.accepted ? 0 : 1);
        EXPECT_EQ(m_Time->GetTimeScale(), row.accepted ? row.value : 7.0f);
    }
}

// The stored image: fixed timestep, maximum allowed timestep, time scale.
Bytes StoredSettings(float fixedTimestep, float maximumTimestep, float timeScale)
{
    // Three floats of 4 bytes at offsets 0, 4 and 8, with no padding, in the host's byte order.
    Bytes bytes(12);
    memcpy(bytes.data(), &fixedTimestep, 4);
    memcpy(bytes.data() + 4, &maximumTimestep, 4);
    memcpy(bytes.data() + 8, &timeScale, 4);
    return bytes;
}

// Stored values are repaired, not refused as in SetTimeScale. Out-of-range numbers are clamped, so
// a scale of 500 becomes 100, and a NaN becomes the default. An infinite fixed timestep is clamped
// to 10, but an infinite maximum falls back to its default. The maximum is never left below the
// fixed timestep: 0.01 is raised to 0.02.
TEST_F(TimeManagerTest, StoredSettingsAreKeptInRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float third = TimeManager::kDefaultMaximumAllowedTimestep;
    const struct
    {
        const char* name;
        float stored[3];
        float loaded[3];
    } rows[] = {
        {"in range", {0.05f, 0.5f, 2.0f}, {0.05f, 0.5f, 2.0f}},
        {"fixed timestep 0", {0.0f, third, 1.0f}, {0.0001f, third, 1.0f}},
        {"fixed timestep too long", {20.0f, 30.0f, 1.0f}, {10.0f, 30.0f, 1.0f}},
        {"maximum below the fixed timestep", {0.02f, 0.01f, 1.0f}, {0.02f, 0.02f, 1.0f}},
        {"time scale NaN", {0.02f, third, nan}, {0.02f, third, 1.0f}},
        {"time scale negative", {0.02f, third, -3.0f}, {0.02f, third, 0.0f}},
        {"time scale too large", {0.02f, third, 500.0f}, {0.02f, third, 100.0f}},
        {"fixed timestep NaN", {nan, third, 1.0f}, {0.02f, third, 1.0f}},
        {"maximum NaN", {0.02f, nan, 1.0f}, {0.02f, third, 1.0f}},
        {"maximum infinite", {0.02f, std::numeric_limits<float>::infinity(), 1.0f}, {0.02f, third, 1.0f}},
        {"fixed timestep hugely negative", {-9.4447e19f, third, 1.0f}, {0.0001f, third, 1.0f}},
        {"fixed timestep infinite", {std::numeric_limits<float>::infinity(), 30.0f, 1.0f}, {10.0f, 30.0f, 1.0f}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ReadObject(*m_Time, StoredSettings(row.stored[0], row.stored[1], row.stored[2]));
        m_Time->AwakeFromLoad(3);
        EXPECT_EQ(m_Time->GetFixedTimestep(), row.loaded[0]);
        EXPECT_EQ(m_Time->GetMaximumAllowedTimestep(), row.loaded[1]);
        EXPECT_EQ(m_Time->GetTimeScale(), row.loaded[2]);
        // The fixed clock's derived values must follow the repaired timestep, not the stored one;
        // a stored 0 would otherwise give an infinite inverse.
        EXPECT_EQ(m_Time->GetFixedClock().inverseDeltaTime, 1.0f / row.loaded[0]);
        EXPECT_EQ(m_Time->GetFixedClock().smoothDeltaTime, row.loaded[0]);
    }
}

// The long frame is clamped to 10 s and scaled by 100 to 1000 s, which at 0.0001 s a step makes
// the ten million.
TEST_F(TimeManagerTest, AFrameRunsABoundedNumberOfFixedStepsWhateverTheSettings)
{
    // The smallest step, the largest scale and a ten-second clamp: one long frame would need ten
    // million fixed steps.
    m_Time->SetFixedTimestep(TimeManager::kMinimumFixedTimestep);
    m_Time->SetMaximumAllowedTimestep(10.0f);
    m_Time->SetTimeScale(TimeManager::kMaximumTimeScale);
    m_Time->ResetTime();
    FrameAt(100.0);
    FrameAt(100.1);
    // Drains the steps owed by the first advance, so that the count below belongs to the long
    // frame alone.
    while (m_Time->StepFixedTime())
    {
    }
    FrameAt(130.0);
    int steps = 0;
    while (m_Time->StepFixedTime())
        ++steps;
    EXPECT_EQ(steps, TimeManager::kMaximumFixedStepsPerFrame);
    // The rest of the catch-up is dropped: the next frame starts level with the frame clock.
    EXPECT_EQ(m_Time->GetFixedTime(), m_Time->GetFrameTime());
    EXPECT_FALSE(m_Time->IsUsingFixedTimeStep());
}

// AwakeFromLoad isn't called here, so the read and the reset alone have to get rid of the NaN. The
// time is then 0.02 + 0.05 = 0.07, and fixed steps run at 0, 0.02, 0.04 and 0.06.
TEST_F(TimeManagerTest, AStoredNaNTimeScaleLeavesTheClocksFinite)
{
    ReadObject(*m_Time, StoredSettings(0.02f, 0.33333334f, std::numeric_limits<float>::quiet_NaN()));
    m_Time->ResetTime();
    FrameAt(100.0);
    FrameAt(100.1);
    FrameAt(100.15);
    EXPECT_TRUE(std::isfinite(m_Time->GetCurTime()));
    EXPECT_NEAR(m_Time->GetCurTime(), 0.07, 1e-9);
    EXPECT_EQ(CountFixedSteps(), 1 + 3);
}

// The byte comparison fixes the field order and the total of 12 bytes, and the type tree fixes the
// stored field names, which differ in style from one another. Renaming or reordering a field would
// break stored data.
TEST_F(TimeManagerTest, TheStoredFormIsThreeFloatsAndResetRestoresTheDefaults)
{
    m_Time->SetTimeScale(4.0f);
    m_Time->SetFixedTimestep(0.25f);
    m_Time->SetMaximumAllowedTimestep(0.5f);
    EXPECT_EQ(WriteObject(*m_Time), StoredSettings(0.25f, 0.5f, 4.0f));
    ExpectTypeTree(ObjectTypeTree(*m_Time), {
                                                {"Base", "TimeManager", 0, 0, 0, 12},
                                                {"Fixed Timestep", "float", 1, 1, 0x800, 4},
                                                {"Maximum Allowed Timestep", "float", 1, 2, 0x800, 4},
                                                {"m_TimeScale", "float", 1, 3, 0x800, 4},
                                            });
    m_Time->Reset();
    EXPECT_EQ(WriteObject(*m_Time), StoredSettings(0.02f, 0.33333334f, 1.0f));
}

TEST(MonotonicClockTest, TicksAreNanosecondsAndTheClockNeverRunsBackwards)
{
    EXPECT_EQ(TimeTicksToNanoseconds(1234567), 1234567u);
    const double first = GetMonotonicSeconds();
    const double second = GetMonotonicSeconds();
    // Equal readings are allowed, since two calls may fall within one tick of the clock.
    EXPECT_LE(first, second);
}
}
