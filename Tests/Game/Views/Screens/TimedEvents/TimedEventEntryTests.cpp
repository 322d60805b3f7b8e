/*
 * Pins down when a player may join a timed event and when a joined event counts as running or
 * over, with the device clock set by hand. The device time flows into the server clock through
 * Sync, from there into each entry's checks, and also into the model that remembers the latest
 * server time. These clocks and that model are static state, so the fixture resets them around
 * each test. A test sets the device time first and syncs afterwards, because Sync copies whatever
 * the device clock says at that moment.
 */
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Backend/ServerClock.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/TimedEvents/LastServerTimeModel.h"
#include "Game/Model/Screens/TimedEvents/TimedEventEntry.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/Clock.h"
#include "Tests/Game/Views/Screens/StageWarp/StageWarpFixture.h"
#include "Tests/Support/EventListeners.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace timed_event_entry_tests
{
const System::DateTime kStart = System::DateTime::FromTicks(638000000000000000);

// Negative hours fall before the window: At(-2) is 7200 seconds earlier than kStart.
System::DateTime At(double hours)
{
    return kStart.AddSeconds(hours * 3600.0);
}

// A window from hour 0 to hour 10, the device clock set by hand and the server clock unsynced.
class TimedEventEntryTest : public kestrum::test::GameFixture
{
protected:
    // The static state is reset before the test body, so that the server clock starts unsynced and
    // the remembered time is the minimum, which stands for no time seen.
    void SetUp() override
    {
        GameFixture::SetUp();
        ServerClock::Reset();
        TimedEventEntry::UseLocalClock = true;
        LastServerTimeModel::set_Value(System::DateTime::get_MinValue());
        SetDeviceNow(0.0);
    }
    // The statics outlive the fixture. The joined event, the clock choice and the clocks go back
    // to their defaults before the base fixture takes down its own parts.
    void TearDown() override
    {
        TimedEventEntry::Joined = nullptr;
        TimedEventEntry::UseLocalClock = true;
        LastServerTimeModel::set_Value(System::DateTime::get_MinValue());
        ServerClock::Reset();
        corvane::ClearClockForTests();
        GameFixture::TearDown();
    }
    static void SetDeviceNow(double hours) { corvane::SetClockForTests(At(hours).get_Ticks()); }
    // The server's time is the device's.
    static void Sync() { ServerClock::SetServerTime(System::DateTime::get_UtcNow()); }
    // Reads the store directly and not through the model, so it proves what was really written. A
    // missing key reads as the minimum value.
    System::DateTime Stored()
    {
        return m_ProgressStore->GetDateTime(corvane::String::New(LastServerTimeModel::kStorageKey),
                                            System::DateTime::get_MinValue());
    }
    static TimedEventWindow Window() { return TimedEventWindow{1, At(0).get_Ticks(), At(10).get_Ticks()}; }
};

// The rows sit on and around both ends of the window. At hour 10 a joined entry is active and over
// at once, and a join at exactly hour 10 is still accepted.
TEST_F(TimedEventEntryTest, BothEndsOfTheWindowBelongToItForJoinsAndForTheRunningChecks)
{
    const struct
    {
        const char* name;
        double joined; // negative: never joined
        double now;
        bool synced;
        bool active;
        bool over;
        double hoursLeft;
        double hoursUntilStart;
        bool canJoin;
    } rows[] = {
        {"before the start, not joined", -1, -2, true, false, false, 0, 2, false},
        {"at the start, not joined", -1, 0, true, false, false, 0, 0, true},
        {"inside, joined at the start", 0, 4, true, true, false, 6, 0, false},
        {"joined at the end, now at the end", 10, 10, true, true, true, 0, 0, false},
        {"after the end, joined", 5, 11, true, false, true, 0, 0, false},
        {"at the end, not joined", -1, 10, true, false, true, 0, 0, true},
        {"unsynced: joined earlier, still running", 3, 4, false, true, false, 6, 0, false},
        {"unsynced: a new join is refused", -1, 4, false, false, false, 0, 0, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Without this reset, the synchronisation of an earlier row would carry over into the
        // unsynced rows.
        ServerClock::Reset();
        SetDeviceNow(row.now);
        if (row.synced)
            Sync();
        // A join time of the minimum value is how an entry says that nobody joined.
        const System::DateTime joined = row.joined < 0 ? System::DateTime::get_MinValue() : At(row.joined);
        TimedEventEntry* entry = TimedEventEntry::New(joined, Window());
        EXPECT_EQ(entry->get_JoinedInWindow(), row.joined >= 0);
        EXPECT_EQ(entry->get_IsActive(), row.active);
        EXPECT_EQ(entry->get_IsOver(), row.over);
        // Inside the window the time left is the end minus now: joined at 0 and now at 4 leaves 10
        // - 4 = 6 hours. Before the start it is zero, and the time until the start counts instead,
        // 2 hours at hour -2.
        EXPECT_EQ(entry->get_TimeLeft().get_Ticks(), System::TimeSpan::FromSeconds(row.hoursLeft * 3600).get_Ticks());
        EXPECT_EQ(entry->get_TimeUntilStart().get_Ticks(),
                  System::TimeSpan::FromSeconds(row.hoursUntilStart * 3600).get_Ticks());
        // The question comes before the attempt, and both come after the state checks, because a
        // successful TryJoin changes the join time that those checks depend on.
        EXPECT_EQ(entry->CanJoin(), row.canJoin);
        EXPECT_EQ(entry->TryJoin(), row.canJoin);
        if (row.canJoin)
        {
            EXPECT_EQ(entry->get_JoinTime(), At(row.now)) << "joined at the server's now";
        }
        else
            EXPECT_EQ(entry->get_JoinTime(), joined) << "a refused join changes nothing";
    }
}

// Two separate reasons for refusal: first no usable time, then no window although the server time
// is known.
TEST_F(TimedEventEntryTest, WithoutTheDeviceClockOrAWindowNothingRunsAndNothingJoins)
{
    TimedEventEntry::UseLocalClock = false;
    SetDeviceNow(4);
    TimedEventEntry* joined = TimedEventEntry::New(At(3), Window());
    EXPECT_FALSE(joined->get_IsActive()) << "no server time, no device clock";
    EXPECT_FALSE(TimedEventEntry::GetNow().has_value());
    // The same entry becomes active once a server time exists: joined at 3, now 4, end at 10.
    Sync();
    EXPECT_TRUE(joined->get_IsActive());

    TimedEventEntry* none = TimedEventEntry::New();
    EXPECT_FALSE(none->get_HasWindow());
    EXPECT_FALSE(none->get_JoinedInWindow());
    // Filled in beforehand, so that the check below can tell that CanJoin clears it when it
    // refuses.
    std::optional<System::DateTime> serverNow = At(1);
    EXPECT_FALSE(none->CanJoin(serverNow));
    EXPECT_FALSE(serverNow.has_value());
    EXPECT_FALSE(none->TryJoin());
}

TEST_F(TimedEventEntryTest, TheLastServerTimeIsStoredAndNeverMovesBackwards)
{
    PlayerProgress* progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
    LastServerTimeModel* model = progress->get_LastServerTime();
    model->Write();
    EXPECT_EQ(Stored(), System::DateTime::get_MinValue()) << "no time seen, nothing stored";

    SetDeviceNow(5);
    Sync();
    EXPECT_EQ(LastServerTimeModel::get_Value(), At(5)) << "the model heard the synchronisation";
    model->Write();
    EXPECT_EQ(Stored(), At(5));

    // Load keeps the later of the two times: 8 in memory beats the stored 5 here, while 1 in
    // memory gives way to 5 below.
    LastServerTimeModel::set_Value(At(8));
    model->Load();
    EXPECT_EQ(LastServerTimeModel::get_Value(), At(8)) << "an older stored time does not lower a later one";
    LastServerTimeModel::set_Value(At(1));
    model->Load();
    EXPECT_EQ(LastServerTimeModel::get_Value(), At(5));

    // Deleting clears both the value in memory and the stored one, so a following Load has no
    // older time to bring back.
    model->Delete();
    EXPECT_EQ(LastServerTimeModel::get_Value(), System::DateTime::get_MinValue());
    EXPECT_EQ(Stored(), System::DateTime::get_MinValue());
    kestrum::test::ReleaseProgressModels(progress);
    EXPECT_FALSE(kestrum::test::HasListener(ServerClock::Synced, model)) << "released, the model no longer listens";
}
}
