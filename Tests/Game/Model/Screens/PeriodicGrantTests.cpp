/*
 * Tests a grant that pays a fixed amount for each elapsed period, working over a timer record that
 * holds a start time and a banked total. The fixture holds the clock and empties the coins, so
 * amounts can be compared directly and elapsed time is set by moving the record's start or the
 * clock. Accrued reads what the elapsed periods are worth, Bank moves that into the total, and
 * Collect pays both and clears the total. The last test follows the record through the store into
 * a second session.
 */
#include "Game/Model/Creatures/Progress/GrantTimer.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Screens/DateTimersModel.h"
#include "Game/Model/Screens/PeriodicGrant.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Clock.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace periodic_grant_tests
{
using System::DateTime;
using System::TimeSpan;

// A running game with an empty wallet, the clock held at a fixed instant.
class PeriodicGrantTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Now = DateTime::Create(2026, 3, 1, 12, 0, 0, 0, DateTime::kUtc);
        corvane::SetClockForTests(m_Now.get_Ticks());
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Coins = m_Progress->get_Wallet()->get_Coins();
        m_Coins->ResetAmount();
        m_Timer = GrantTimer::New();
    }
    void TearDown() override
    {
        // The tap model listens to class-level events that outlive the test.
        m_Progress->get_TapModel()->Release();
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        corvane::ClearClockForTests();
        GameFixture::TearDown();
    }

    // Grants made here share m_Timer, so the start and total one leaves behind are what the next
    // one sees.
    PeriodicGrant* Grant(const char* key, int32_t period, int32_t amount, bool cumulative)
    {
        PeriodicGrant* grant = PeriodicGrant::New(key != nullptr ? corvane::String::New(key) : nullptr, m_Timer);
        grant->Configure(period, amount);
        grant->cumulative = cumulative;
        return grant;
    }
    // A negative value puts the start in the future, as if the clock had been moved back.
    void StartMinutesAgo(double minutes) { m_Timer->startTime = m_Now - TimeSpan::FromMinutes(minutes); }
    // Measured from the fixed m_Now, not from the clock, so moving the clock in a test does not
    // change it.
    double MinutesSinceStart() { return m_Now.Subtract(m_Timer->get_StartTime()).get_TotalMinutes(); }

    DateTime m_Now;
    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    Currency* m_Coins = nullptr;
    GrantTimer* m_Timer = nullptr;
};

// Reading Accrued starts an unstarted record one period and one minute in the past, so 31 minutes
// against a period of 30 are worth one grant of 5.
TEST_F(PeriodicGrantTest, ARecordThatNeverStartedAccruesOnePeriodAtOnce)
{
    ASSERT_FALSE(m_Timer->get_HasStarted());
    PeriodicGrant* grant = Grant(nullptr, 30, 5, true);
    EXPECT_EQ(grant->Accrued(), 5);
    EXPECT_TRUE(m_Timer->get_HasStarted());
    EXPECT_DOUBLE_EQ(MinutesSinceStart(), 31.0);
}

// With 95 minutes and a period of 30, a cumulative grant pays three periods, 15, and keeps 5
// minutes; a single one pays 5 and restarts from now, however long it waited. Only whole minutes
// are carried, so 29.5 becomes 29. A start in the future pays nothing and is pulled back to now,
// and a period of 0 pays nothing and leaves the start alone.
TEST_F(PeriodicGrantTest, CollectingPaysTheAccruedAmountAndKeepsThePartOfTheCurrentPeriod)
{
    const struct
    {
        bool cumulative;
        int32_t period;
        int32_t amount;
        double minutesAgo; // negative: the clock was moved back before the start
        int32_t accrued;
        double carriedMinutes;
    } cases[] = {
        {true, 30, 5, 95.0, 15, 5.0}, {false, 30, 5, 95.0, 5, 0.0}, {false, 30, 5, 10000.0, 5, 0.0},
        {true, 30, 5, 29.5, 0, 29.0}, {true, 30, 5, -60.0, 0, 0.0}, {false, 30, 5, -60.0, 0, 0.0},
        {true, 0, 5, 95.0, 0, 95.0},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(::testing::Message() << (row.cumulative ? "cumulative" : "single") << ", period " << row.period
                                          << ", " << row.minutesAgo << " minutes");
        m_Coins->ResetAmount();
        StartMinutesAgo(row.minutesAgo);
        PeriodicGrant* grant = Grant("no such currency", row.period, row.amount, row.cumulative);
        EXPECT_EQ(grant->Accrued(), row.accrued);
        EXPECT_EQ(grant->Available(), row.accrued);
        grant->Collect(1.0);
        EXPECT_EQ(m_Coins->get_Amount(), row.accrued) << "a key that names no currency pays coins";
        EXPECT_DOUBLE_EQ(MinutesSinceStart(), row.carriedMinutes);
        EXPECT_EQ(m_Timer->get_Total(), 0);
    }
}

// Banking at 95 minutes stores 15 and leaves 5 minutes running. Another 25 minutes complete one
// more period, so 15 banked plus 5 accrued makes 20, and the multiplier of 2 applies to both parts
// and pays 40.
TEST_F(PeriodicGrantTest, TheBankedTotalIsPaidWithTheAccruedAmountTimesTheMultiplier)
{
    StartMinutesAgo(95.0);
    PeriodicGrant* grant = Grant("", 30, 5, true);
    grant->Bank();
    EXPECT_EQ(m_Timer->get_Total(), 15);
    EXPECT_DOUBLE_EQ(MinutesSinceStart(), 5.0) << "the time spent in the current period is kept";
    EXPECT_EQ(grant->Available(), 15);
    corvane::SetClockForTests((m_Now + TimeSpan::FromMinutes(25.0)).get_Ticks());
    EXPECT_EQ(grant->Available(), 20);
    grant->Collect(2.0);
    EXPECT_EQ(m_Coins->get_Amount(), 40.0);
    EXPECT_EQ(m_Timer->get_Total(), 0);
}

// The time to the next grant is the period minus all the time since the start, so it turns
// negative once a grant is overdue: 30 - 45 = -15. At exactly 60 minutes the time in the period
// reads as a full 30, not 0, and a start in the future counts as no time passed.
TEST_F(PeriodicGrantTest, TheTimeInThePeriodAndToTheNextFollowTheStart)
{
    PeriodicGrant* grant = Grant(nullptr, 30, 5, true);
    const struct
    {
        double minutesAgo;
        double inPeriod;
        double toNext;
    } cases[] = {{10.0, 10.0, 20.0}, {45.0, 15.0, -15.0}, {60.0, 30.0, -30.0}, {-5.0, 0.0, 30.0}};
    for (const auto& row : cases)
    {
        StartMinutesAgo(row.minutesAgo);
        EXPECT_DOUBLE_EQ(grant->TimeInPeriod().get_TotalMinutes(), row.inPeriod) << row.minutesAgo;
        EXPECT_DOUBLE_EQ(grant->TimeToNext().get_TotalMinutes(), row.toNext) << row.minutesAgo;
    }
}

TEST_F(PeriodicGrantTest, TheProgressKeepsTheGrantsRecordAcrossARestart)
{
    GrantTimer* record = m_Progress->get_DateTimers()->get_GrantTimer();
    ASSERT_FALSE(record->get_HasStarted()) << "a new player's record";
    PeriodicGrant* grant = PeriodicGrant::New(nullptr, record);
    grant->Configure(30, 5);
    corvane::SetClockForTests((m_Now + TimeSpan::FromMinutes(40.0)).get_Ticks());
    EXPECT_EQ(grant->Available(), 5) << "started one period back, 40 minutes ago";
    grant->Bank();
    // Running a frame completes work put off to its end before the second session reads the store.
    m_Loop->RunFrame();
    // A new session over the same stores reads the record back, changed only where it was.
    PlayerProgress* next = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, true);
    next->get_DateTimers()->Load();
    GrantTimer* loaded = next->get_DateTimers()->get_GrantTimer();
    EXPECT_EQ(loaded->get_Total(), 5);
    EXPECT_EQ(loaded->get_StartTime().get_Ticks(), record->get_StartTime().get_Ticks());
    grant->Collect(1.0);
    // Load refreshes the same record object in place, so the pointer taken earlier shows the new
    // total.
    next->get_DateTimers()->Load();
    EXPECT_EQ(loaded->get_Total(), 0) << "the collected total is gone from the store too";
    next->get_DateTimers()->Delete();
    EXPECT_FALSE(loaded->get_HasStarted()) << "a deleted record starts anew";
    // The first session still holds a started record in memory; loading from the emptied store has
    // to reset it as well.
    m_Progress->get_DateTimers()->Load();
    EXPECT_FALSE(record->get_HasStarted());
}
}
