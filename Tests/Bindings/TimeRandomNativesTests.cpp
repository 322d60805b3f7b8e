/*
 * Calls the time and random natives as plain function pointers found by their registered names,
 * and checks them against the engine state behind them. The time test moves a hand-set clock and
 * calls Update for each frame, so the expected numbers follow from the clock readings. The random
 * test works on the one generator that GetScriptRandom returns, which it also copies, compares and
 * overwrites directly, so its steps depend on the seed or state left by the step before.
 */
#include "NativeCallTestSupport.h"

#include "Runtime/CoreServices/Math/ScriptRandom.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

namespace
{
using kestrum::test::ManagerInSlot;
using kestrum::test::ManualClock;
using kestrum::test::RegisteredNative;

typedef float (*FloatGetter)();

class TimeRandomNativesTest : public kestrum::test::CorvaneTest
{
protected:
    void SetUp() override
    {
        CorvaneTest::SetUp();
        kestrum::test::EnsureObjectModelStarted();
    }
};

TEST_F(TimeRandomNativesTest, TimeNativesReadTheFrameAndRealClocksAndRefuseBadScales)
{
    ManagerInSlot<TimeManager> time(kTimeManagerSlot);
    time->SetClock(&ManualClock::Read);
    // The clock has to be set before ResetTime, because this reading becomes the zero point:
    // 100.35 later reads as 0.35 unscaled.
    ManualClock::now = 100.0;
    time->ResetTime();
    time->Update();
    ManualClock::now = 100.25;
    time->Update();
    // Kept as a baseline, so the later check covers just the scaled step added by the third
    // update.
    const float timeAfterFirstStep = RegisteredNative<FloatGetter>("KestrumEngine.Time::get_time()")();

    RegisteredNative<void (*)(float)>("KestrumEngine.Time::set_timeScale(System.Single)")(0.5f);
    {
        // The recorder lives in its own scope so that it counts entries from the refused call
        // alone.
        kestrum::test::LogRecorder log;
        RegisteredNative<void (*)(float)>("KestrumEngine.Time::set_timeScale")(200.0f);
        EXPECT_EQ(log.Entries().size(), 1u) << "the refusal is logged";
    }
    EXPECT_EQ(time->GetTimeScale(), 0.5f);
    ManualClock::now = 100.35;
    // The step is 100.35 - 100.25 = 0.1 unscaled, and 0.05 at the scale of 0.5 that survived the
    // refusal.
    time->Update();

    EXPECT_NEAR(RegisteredNative<FloatGetter>("KestrumEngine.Time::get_deltaTime")(), 0.05f, 1e-5f);
    EXPECT_NEAR(RegisteredNative<FloatGetter>("KestrumEngine.Time::get_smoothDeltaTime")(), 0.05f, 1e-5f);
    EXPECT_NEAR(RegisteredNative<FloatGetter>("KestrumEngine.Time::get_time")(), timeAfterFirstStep + 0.05f, 1e-5f);
    EXPECT_NEAR(RegisteredNative<FloatGetter>("KestrumEngine.Time::get_unscaledDeltaTime")(), 0.1f, 1e-5f);
    EXPECT_NEAR(RegisteredNative<FloatGetter>("KestrumEngine.Time::get_unscaledTime")(), 0.35f, 1e-5f);
    EXPECT_EQ(RegisteredNative<int32_t (*)()>("KestrumEngine.Time::get_frameCount")(), 3);
    ManualClock::now = 101.0;
    // No Update follows the clock change, so this getter must read the clock itself: 101 - 100 =
    // 1.
    EXPECT_NEAR(RegisteredNative<FloatGetter>("KestrumEngine.Time::get_realtimeSinceStartup")(), 1.0f, 1e-5f);
}

TEST_F(TimeRandomNativesTest, RandomNativesDriveTheProcessGenerator)
{
    const auto seed = RegisteredNative<void (*)(int32_t)>("KestrumEngine.Random::set_seed(System.Int32)");
    const auto value = RegisteredNative<FloatGetter>("KestrumEngine.Random::get_value()");
    const auto rangeInt = RegisteredNative<int32_t (*)(int32_t, int32_t)>("KestrumEngine.Random::RandomRangeInt");
    const auto range =
        RegisteredNative<float (*)(float, float)>("KestrumEngine.Random::Range(System.Single,System.Single)");

    // A seed replays its sequence.
    seed(42);
    const float first[] = {value(), value()};
    seed(42);
    EXPECT_EQ(value(), first[0]);
    EXPECT_EQ(value(), first[1]);

    // Equal bounds answer the bound without drawing.
    ScriptRandom& generator = GetScriptRandom();
    const ScriptRandom before = generator;
    EXPECT_EQ(rangeInt(5, 5), 5);
    EXPECT_EQ(std::memcmp(&before, &generator, sizeof(ScriptRandom)), 0);

    // Reversed bounds give min - (word % span): 1 to 10.
    std::set<int32_t> seen;
    // The state still follows from seed 42, so the draws repeat from run to run. The span is 10,
    // so remainders 0 to 9 give 10 down to 1.
    for (int i = 0; i < 1000; ++i)
    {
        const int32_t drawn = rangeInt(10, 0);
        ASSERT_GE(drawn, 1);
        ASSERT_LE(drawn, 10);
        seen.insert(drawn);
    }
    EXPECT_EQ(seen.size(), 10u);

    // The next word is w ^ (w >> 19) when x is 0: a word whose low 23 bits are 0 gives 1.0 (the
    // maximum's weight is 1 - u), one whose low 23 bits are all set gives 0.0.
    struct Case
    {
        uint32_t w;
        float expected;
    };
    // For the second word, 0x7FFFF0 >> 19 is 0xF, and the xor fills the low four bits to give
    // 0x7FFFFF.
    const Case ends[] = {{0u, 1.0f}, {0x7FFFF0u, 0.0f}};
    for (const Case& item : ends)
    {
        // Both fields are written on each pass because a draw moves the state on.
        generator.x = 0;
        generator.w = item.w;
        EXPECT_EQ(range(0.0f, 1.0f), item.expected);
    }

    // Reseeding replaces the hand-written state and gives the comparison below a known start.
    seed(7);
    Vector3f onSphere;
    RegisteredNative<void (*)(Vector3f*)>("KestrumEngine.Random::INTERNAL_get_onUnitSphere")(&onSphere);
    EXPECT_NEAR(std::sqrt(onSphere.x * onSphere.x + onSphere.y * onSphere.y + onSphere.z * onSphere.z), 1.0f, 1e-5f);
    ScriptRandom twoWords;
    twoWords.SetSeed(7);
    twoWords.NextUInt32();
    twoWords.NextUInt32();
    EXPECT_EQ(std::memcmp(&twoWords, &generator, sizeof(ScriptRandom)), 0) << "two words drawn";
}
}
