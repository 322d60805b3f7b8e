/*
 * Drives TimedMode through starting, ending, saving and reloading under a clock that moves only
 * when a test calls At, so elapsed seconds can be compared exactly. ModeListener is bound to the
 * static Started and Ended delegates and notes what it hears, along with the state of the mode at
 * the moment of an end. A restart is played by creating a second mode over the same progress store
 * and loading it.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Creatures/Progress/TimedMode.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Clock.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace TimedModeProbe
{
// Records what the mode told, and what the mode itself held while it told it.
class ModeListener : public corvane::Object
{
    CORVANE_CLASS(ModeListener, corvane::Object)
    static void OnStarted(bool flag) { s_Heard.push_back(std::string("started ") + (flag ? "true" : "false")); }
    // Reads the mode while End is still at work, which shows the order inside End: listeners are
    // told first, then the period's seconds are added. s_Mode has to be set before a period ends,
    // because it is used here without a check.
    static void OnEnded(bool flag)
    {
        s_Heard.push_back(std::string("ended ") + (flag ? "true" : "false"));
        s_StoredWhenEnded = s_Mode->get_StoredSeconds();
        s_ElapsedWhenEnded = s_Mode->GetElapsedSeconds();
    }
    static inline std::vector<std::string> s_Heard;
    static inline TimedMode* s_Mode = nullptr;
    // Starts at -1.0, which no test expects, so an end that was never heard cannot pass for a
    // stored 0.0.
    static inline double s_StoredWhenEnded = -1.0;
    static inline double s_ElapsedWhenEnded = -1.0;
};
}

// Registers the class and both handlers with the runtime; SetUp finds the handlers by name and
// parameter count, so renaming one means changing it there too.
CORVANE_DEFINE_CLASS(TimedModeProbe::ModeListener, GameAssembly, "Tests", "TimedModeListener", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(s_Mode, corvane::kFieldPrivate), CORVANE_METHOD(OnStarted),
                     CORVANE_METHOD(OnEnded))

namespace
{
using TimedModeProbe::ModeListener;

constexpr int64_t kTimedModeStart = 638100000000000000;
// Ticks in one second, a tick being 100 nanoseconds.
constexpr int64_t kTimedModeSecond = 10000000;

class TimedModeTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The clock is fixed before the mode exists, so the first period of a test starts at
        // second 0 unless At has moved it.
        corvane::SetClockForTests(kTimedModeStart);
        ModeListener::s_Heard.clear();
        m_Mode = FeatureModel::Create<TimedMode>(m_ProgressStore, false);
        ModeListener::s_Mode = m_Mode;
        // The delegate target is null because the handlers are static methods.
        TimedMode::Started = static_cast<TimedModeChanged*>(
            System::MulticastDelegate::New(corvane::ClassOf<TimedModeChanged>(), nullptr,
                                           *corvane::ClassOf<ModeListener>().FindMethod("OnStarted", 1)));
        TimedMode::Ended = static_cast<TimedModeChanged*>(System::MulticastDelegate::New(
            corvane::ClassOf<TimedModeChanged>(), nullptr, *corvane::ClassOf<ModeListener>().FindMethod("OnEnded", 1)));
    }
    void TearDown() override
    {
        // Both delegates are static and would otherwise reach into later tests with a listener
        // whose s_Mode is gone.
        TimedMode::Started = nullptr;
        TimedMode::Ended = nullptr;
        ModeListener::s_Mode = nullptr;
        corvane::ClearClockForTests();
        GameFixture::TearDown();
    }
    static void At(double seconds)
    {
        // Seconds count from kTimedModeStart, not from the last call: At(42.5) followed by
        // At(100.0) is 57.5 seconds later. 42.5 seconds are 425000000 ticks.
        corvane::SetClockForTests(kTimedModeStart + static_cast<int64_t>(seconds * kTimedModeSecond));
    }
    TimedMode* Reloaded()
    {
        // Shares the store with m_Mode but none of its memory, so it can find only what was saved.
        TimedMode* again = FeatureModel::Create<TimedMode>(m_ProgressStore, false);
        again->Load();
        return again;
    }

    TimedMode* m_Mode = nullptr;
};

TEST_F(TimedModeTest, PeriodsAddTheirSecondsWhenTheyEndAndTheEndIsHeardBeforeTheyAreTakenIn)
{
    ASSERT_TRUE(m_Mode->Start(true));
    EXPECT_FALSE(m_Mode->Start(false)) << "a period runs already";
    At(42.5);
    EXPECT_DOUBLE_EQ(m_Mode->GetElapsedSeconds(), 42.5);
    ASSERT_TRUE(m_Mode->End(false));
    // During the first end the total is still 0.0 while the period already measures 42.5; only
    // after the listeners return does the total become 42.5.
    EXPECT_DOUBLE_EQ(ModeListener::s_StoredWhenEnded, 0.0);
    EXPECT_DOUBLE_EQ(ModeListener::s_ElapsedWhenEnded, 42.5);
    EXPECT_FALSE(m_Mode->End(true)) << "nothing runs";
    EXPECT_DOUBLE_EQ(m_Mode->get_StoredSeconds(), 42.5);
    EXPECT_FALSE(m_Mode->get_IsRunning());
    // Elapsed time belongs to the running period and is zero without one; the total is kept apart.
    EXPECT_EQ(m_Mode->GetElapsedSeconds(), 0.0);

    // The 57.5 seconds between the periods are not counted. The second period adds 10, which makes
    // 52.5.
    At(100.0);
    ASSERT_TRUE(m_Mode->Start(false));
    At(110.0);
    ASSERT_TRUE(m_Mode->End(true));
    EXPECT_DOUBLE_EQ(ModeListener::s_StoredWhenEnded, 42.5);
    EXPECT_DOUBLE_EQ(m_Mode->get_StoredSeconds(), 52.5);
    // Four entries, none from the refused Start and End calls above.
    EXPECT_EQ(ModeListener::s_Heard,
              (std::vector<std::string>{"started true", "ended false", "started false", "ended true"}));
}

// Started at second 50 with the clock then set to 20, the period would measure -30. It is held at
// zero, so ending it cannot shrink the total.
TEST_F(TimedModeTest, AClockMovedBackDuringAPeriodCountsAsNoTime)
{
    At(50.0);
    ASSERT_TRUE(m_Mode->Start(true));
    At(20.0);
    EXPECT_EQ(m_Mode->GetElapsedSeconds(), 0.0);
    ASSERT_TRUE(m_Mode->End(true));
    EXPECT_EQ(m_Mode->get_StoredSeconds(), 0.0);
}

// A period still running when the process ends is found running after the restart, and its seconds
// count from its first start.
TEST_F(TimedModeTest, TheModeAndARunningPeriodAreFoundAgainAfterARestart)
{
    // The first span is negative on purpose: unlike the stored seconds, a span may lie below zero
    // and has to come back unchanged.
    m_Mode->Configure(4, 1.25f, System::TimeSpan::FromTicks(-30 * kTimedModeSecond),
                      System::TimeSpan::FromTicks(90 * kTimedModeSecond));
    ASSERT_TRUE(m_Mode->Start(true));
    At(10.0);
    ASSERT_TRUE(m_Mode->End(true));
    At(20.0);
    ASSERT_TRUE(m_Mode->Start(true));

    At(35.0);
    // No test code calls Write before this, so whatever is found here was saved by the mode's own
    // methods.
    TimedMode* again = Reloaded();
    EXPECT_EQ(again->get_Level(), 4);
    EXPECT_EQ(again->get_Factor(), 1.25f);
    EXPECT_EQ(again->get_FirstSpan().get_Ticks(), -30 * kTimedModeSecond);
    EXPECT_EQ(again->get_SecondSpan().get_Ticks(), 90 * kTimedModeSecond);
    EXPECT_DOUBLE_EQ(again->get_StoredSeconds(), 10.0);
    EXPECT_TRUE(again->get_IsRunning());
    // The total holds the first period, 0 to 10. The second began at 20, and at 35 it measures 15;
    // ending it gives 25.
    EXPECT_DOUBLE_EQ(again->GetElapsedSeconds(), 15.0);
    ASSERT_TRUE(again->End(false));
    EXPECT_DOUBLE_EQ(Reloaded()->get_StoredSeconds(), 25.0);

    again->Delete();
    TimedMode* wiped = Reloaded();
    EXPECT_EQ(wiped->get_Level(), 0);
    // The factor falls back to 1.0, not to zero like the level and the total.
    EXPECT_EQ(wiped->get_Factor(), 1.0f);
    EXPECT_EQ(wiped->get_StoredSeconds(), 0.0);
    EXPECT_FALSE(wiped->get_IsRunning());
}

// Loading has to mend bad stored numbers: negative, NaN and infinite seconds become 0.0. A running
// mark counts only together with a real start time; without one the period is dropped but its
// stored 7.0 seconds stay.
TEST_F(TimedModeTest, StoredValuesThatAreNoNumberOrBelowZeroReadAsNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row
    {
        const char* what;
        double stored;
        double span;
        bool running;
        System::DateTime start;
        double expectedStored;
        bool expectedRunning;
    };
    const Row rows[] = {
        {"seconds below zero", -5.0, 12.0, false, System::DateTime::get_MinValue(), 0.0, false},
        {"seconds no number", nan, nan, false, System::DateTime::get_MinValue(), 0.0, false},
        {"infinite seconds", std::numeric_limits<double>::infinity(), 3.0, false, System::DateTime::get_MinValue(), 0.0,
         false},
        {"running without a start", 7.0, 3.0, true, System::DateTime::get_MinValue(), 7.0, false},
        {"running with a start", 7.0, 3.0, true, System::DateTime::get_UtcNow(), 7.0, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        m_Mode->Reset();
        // The fields are set directly, past the checks of the methods, so that Write stores values
        // the mode would not produce in normal use.
        m_Mode->storedSeconds = row.stored;
        m_Mode->firstSpanSeconds = row.span;
        m_Mode->running = row.running;
        m_Mode->startTime = row.start;
        m_Mode->Write();
        TimedMode* again = Reloaded();
        EXPECT_EQ(again->get_StoredSeconds(), row.expectedStored);
        EXPECT_EQ(again->get_IsRunning(), row.expectedRunning);
        // Only finiteness is asked of the span, since the NaN row has no number to come back to.
        EXPECT_TRUE(std::isfinite(again->get_FirstSpan().get_TotalSeconds()));
    }
}
}
