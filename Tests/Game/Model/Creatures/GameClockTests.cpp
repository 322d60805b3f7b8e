/*
 * Drives SessionClock with a clock set by hand and a key-value store registered for each test. The
 * usual path is to save a leaving time, move the clock, save a session start, move the clock again
 * and load, then ask for the away time and the recorded rollback. SessionClock keeps its results
 * in statics, so the fixture resets them before each test. Without the registered store, saving
 * and loading both report failure.
 */
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Clock.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

namespace
{
const System::DateTime kNoon = System::DateTime::Create(2026, 12, 19, 12, 0, 0);

void SetNow(System::DateTime time)
{
    // The clock holds at this instant until the next call, which lets the tests compare times
    // exactly.
    corvane::SetClockForTests(time.get_Ticks());
}

class GameClockTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Store = KeyValueStore::New(kestrum::test::NotingDictionaryBackend::New(4));
        StoreRegistry::Register(StoreRegistry::GameStoreName(), m_Store);
        // These statics outlive a test; a true flag left from the test before would keep the first
        // question from loading the times.
        SessionClock::timesLoaded = false;
        SessionClock::totalRollbackSeconds = SessionClock::lastRollbackSeconds = 0.0f;
    }
    void TearDown() override
    {
        corvane::ClearClockForTests();
        GameFixture::TearDown();
    }
    // The game goes away at noon and a new session starts `seconds` later (earlier when negative).
    void AwayFor(double seconds)
    {
        SetNow(kNoon);
        ASSERT_TRUE(SessionClock::SaveBackgroundTime());
        SetNow(kNoon.AddSeconds(seconds));
        ASSERT_TRUE(SessionClock::SaveSessionStart());
        // Loading happens five seconds after the session start, so an away time measured up to now
        // instead of up to the start would come out as 95 instead of 90.
        SetNow(kNoon.AddSeconds(seconds + 5.0));
    }

    KeyValueStore* m_Store = nullptr;
};

TEST_F(GameClockTest, TheAwayTimeRunsFromLeavingToTheNewSessionAndABackwardJumpCountsAsRollback)
{
    struct Case
    {
        const char* name;
        double awaySeconds;
        double awayTime;
        double lastRollback;
        double totalRollback;
    };
    // A clock turned back is recorded as the rollback; the away time never goes negative.
    const Case cases[] = {
        {"ninety seconds in the background", 90.0, 90.0, 0.0, 0.0},
        {"the clock turned back 30 s", -30.0, 0.0, 30.0, 30.0},
        {"the clock turned back 3 s: noted, not added", -3.0, 0.0, 3.0, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases share one store, and the total is added up there: without this, the 30 s of
        // the second case would still be there in the third, which expects 0.
        m_Store->DeleteKey(corvane::String::New(SessionClock::kRollbackKey));
        AwayFor(c.awaySeconds);
        ASSERT_TRUE(SessionClock::LoadTimes());
        System::DateTime from;
        System::DateTime to;
        EXPECT_EQ(SessionClock::GetAwayTime(from, to).get_TotalSeconds(), c.awayTime);
        EXPECT_EQ(from, kNoon);
        EXPECT_EQ(to, kNoon.AddSeconds(c.awaySeconds));
        EXPECT_EQ(SessionClock::lastRollbackSeconds, c.lastRollback);
        // A jump back of 3 s still counts as rolled back although the stored total stays 0, so
        // this answer follows the last rollback and not the total.
        EXPECT_EQ(SessionClock::HasRolledBack(), c.lastRollback > 1.0);
        EXPECT_EQ(m_Store->GetPrimitive(corvane::String::New(SessionClock::kRollbackKey), 0.0f), c.totalRollback);
    }
}

// The store keeps whole seconds, rounded: times a fraction of a second apart must not read as a
// clock turned back.
TEST_F(GameClockTest, TimesWithinTheStoredSecondAreNoRollback)
{
    struct Case
    {
        const char* name;
        bool wentAway;
        double leftAt; // seconds after noon
        double startedAt;
        double loadedAt;
    };
    // In the first case the start at 0.4 s is stored as 12:00:00, while the missing leaving time
    // falls back to now, 0.9 s. Compared as they are, the session would seem to start 0.9 s before
    // the leaving. In the last case 0.6 and 0.8 both round to 12:00:01.
    const Case cases[] = {
        {"a first session started early in a second", false, 0.0, 0.4, 0.9},
        {"a first session loaded the next second", false, 0.0, 0.2, 1.3},
        {"a new session a moment after leaving late in a second", true, 0.6, 0.8, 0.9},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A case that never went away needs the leaving time absent, whatever case ran before it.
        m_Store->DeleteKey(corvane::String::New(SessionClock::kBackgroundTimeKey));
        if (c.wentAway)
        {
            SetNow(kNoon.AddSeconds(c.leftAt));
            ASSERT_TRUE(SessionClock::SaveBackgroundTime());
        }
        SetNow(kNoon.AddSeconds(c.startedAt));
        ASSERT_TRUE(SessionClock::SaveSessionStart());
        SetNow(kNoon.AddSeconds(c.loadedAt));
        ASSERT_TRUE(SessionClock::LoadTimes());
        System::DateTime from;
        EXPECT_EQ(SessionClock::GetAwayTime(from), System::TimeSpan::get_Zero());
        EXPECT_EQ(SessionClock::lastRollbackSeconds, 0.0f);
        EXPECT_EQ(EntriesContaining(SessionClock::kRollbackMessage), 0);
    }
}

TEST_F(GameClockTest, TheTimesAreLoadedOnTheFirstQuestionAndAFirstRunWasNeverAway)
{
    SetNow(kNoon);
    System::DateTime from;
    // Nothing has called LoadTimes yet, so the question itself must do the loading.
    EXPECT_EQ(SessionClock::GetAwayTime(from), System::TimeSpan::get_Zero()) << "nothing stored: both times are now";
    EXPECT_TRUE(SessionClock::timesLoaded);
    EXPECT_EQ(from, kNoon);
}

TEST_F(GameClockTest, WithoutTheStoreTheTimesAreNowAndNothingCountsAsLoaded)
{
    // Ninety seconds are stored first, so the zero further down shows that the times were not
    // taken from the store once it was unregistered.
    AwayFor(90.0);
    StoreRegistry::Clear();
    EXPECT_FALSE(SessionClock::SaveBackgroundTime());
    EXPECT_FALSE(SessionClock::LoadTimes());
    EXPECT_FALSE(SessionClock::timesLoaded);
    System::DateTime from;
    System::DateTime to;
    EXPECT_EQ(SessionClock::GetAwayTime(from, to), System::TimeSpan::get_Zero()) << "asked again, loaded again";
    EXPECT_EQ(from, to);
    // One warning at least for each of the three calls made without a store: the save, the load
    // and the question, which tries to load again.
    EXPECT_GE(EntriesContaining(SessionClock::kNoStoreWarning), 3);
}
}
