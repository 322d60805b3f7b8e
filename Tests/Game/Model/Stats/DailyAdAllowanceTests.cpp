/*
 * Checks a quota of eight uses a day against a clock the test controls: how it runs out, when it
 * refills and how it survives a reload. The fixture pins the clock before it creates the model,
 * and the tests spend uses with TryUse. SetNow stores the time it sets, so successive shifts add
 * up.
 */
#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Game/Model/Stats/DailyAdAllowance.h"
#include "Platform/Corvane/System/Clock.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

namespace
{
using System::DateTime;

class DailyAdAllowanceTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Midday in local time, so that an hour either way stays on the same calendar day.
        SetNow(DateTime::Create(2026, 12, 19, 12, 0, 0, 0, DateTime::kLocal).ToUniversalTime());
        m_Allowance = FeatureModel::Create<DailyAdAllowance>(m_LocalStore, false);
    }
    void TearDown() override
    {
        corvane::ClearClockForTests();
        GameFixture::TearDown();
    }
    void SetNow(DateTime now)
    {
        m_Now = now;
        corvane::SetClockForTests(now.get_Ticks());
    }

    DateTime m_Now{};
    DailyAdAllowance* m_Allowance = nullptr;
};

TEST_F(DailyAdAllowanceTest, EightUsesADayThenNone)
{
    for (int32_t use = 0; use < DailyAdAllowance::kDailyLimit; ++use)
    {
        SCOPED_TRACE(use);
        EXPECT_TRUE(m_Allowance->CanUse());
        EXPECT_EQ(m_Allowance->get_Remaining(), 8 - use);
        // The count is shown from three uses left: with use 4 there are 4 left and it stays
        // hidden, with use 5 there are 3 and it appears.
        EXPECT_EQ(m_Allowance->get_ShowRemaining(), 8 - use <= 3);
        EXPECT_TRUE(m_Allowance->TryUse());
    }
    EXPECT_FALSE(m_Allowance->CanUse());
    EXPECT_EQ(m_Allowance->get_Remaining(), 0);
    EXPECT_FALSE(m_Allowance->TryUse());
    EXPECT_EQ(m_Allowance->get_UsesToday(), 8);
}

TEST_F(DailyAdAllowanceTest, TheCountStartsAgainOnTheNextCalendarDay)
{
    for (int32_t use = 0; use < DailyAdAllowance::kDailyLimit; ++use)
        m_Allowance->TryUse();
    SetNow(m_Now.AddHours(11));
    EXPECT_FALSE(m_Allowance->CanUse()) << "still the same day";
    // The clock already stands at 23:00, so two more hours reach 01:00 of the next day.
    SetNow(m_Now.AddHours(2));
    EXPECT_TRUE(m_Allowance->CanUse());
    EXPECT_EQ(m_Allowance->get_Remaining(), 8);
    EXPECT_TRUE(m_Allowance->TryUse());
    EXPECT_EQ(m_Allowance->get_Remaining(), 7);
}

TEST_F(DailyAdAllowanceTest, UsesAreSavedAndReadBack)
{
    m_Allowance->TryUse();
    m_Allowance->TryUse();
    auto* reloaded = FeatureModel::Create<DailyAdAllowance>(m_LocalStore, true);
    reloaded->Load();
    EXPECT_EQ(reloaded->get_Remaining(), 6);
    // With the saved uses deleted, the next load finds a full allowance.
    reloaded->Delete();
    reloaded->Load();
    EXPECT_EQ(reloaded->get_Remaining(), 8);
}
}
