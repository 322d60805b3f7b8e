/*
 * Checks the formulas of Progression: level values, enemy and boss health, coin rewards, grants,
 * starting coins, tap strength and time limits. Progression is static and reads the installed game
 * data and the running player, so a test first writes its numbers into m_Values or the player's
 * stats and then compares the result. Most values build on each other: a level value gives an
 * enemy's health, health gives coins, and coins give grants and starting coins.
 */
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Rewards/CoinGrant.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Model/Screens/TapUpgrade.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatEntry.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Tests/Support/CoinTestSupport.h"
#include "Tests/Support/GameDataTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
class ProgressionTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Goes in before the player is created, and covers twelve stages, which is where the level
        // table ends in these tests.
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>(kStages);
        m_Values = m_Installed->values;
        m_Data = m_Installed->data;
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        // Makes m_Progress the running player; formulas that use stats look there and not at a
        // parameter.
        kestrum::test::InstalledGameData::Run(m_Progress);
    }
    void TearDown() override
    {
        // The game data is removed while the base fixture still stands.
        m_Installed.reset();
        GameFixture::TearDown();
    }
    void SetGrowth(double g) { m_Installed->SetGrowth(g); }
    void SetStat(int32_t id, float value) { m_Progress->get_Stats()->SetEntry(StatEntry::New(id, value, 0.0f, true)); }
    static corvane::Array<int32_t>* Ints(std::vector<int32_t> values)
    {
        auto* array = corvane::Array<int32_t>::New(static_cast<int64_t>(values.size()));
        std::copy(values.begin(), values.end(), array->begin());
        return array;
    }

    static constexpr int32_t kStages = 12;
    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    TuningTable* m_Values = nullptr;
    GameData* m_Data = nullptr;
    PlayerProgress* m_Progress = nullptr;
};

// A growth factor of 1.1 gives the same twelve values as 1.25, which shows the floor; 1.5 lies
// above it and grows faster.
TEST_F(ProgressionTest, LevelValuesFollowTheGrowthFactorWithAFloorOfOnePointTwoFive)
{
    const struct
    {
        double g;
        std::vector<double> values;
    } cases[] = {
        {1.25, {10, 23, 36, 50, 65, 81, 99, 118, 140, 165, 194, 227}},
        {1.1, {10, 23, 36, 50, 65, 81, 99, 118, 140, 165, 194, 227}},
        {1.5, {10, 25, 43, 64, 91, 126, 174, 241, 337, 475, 677, 975}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.g);
        // The level table is not rebuilt when a factor is merely overwritten, so each row has to
        // go through SetGrowth to get its own table.
        SetGrowth(c.g);
        for (int32_t level = 1; level <= 12; ++level)
            EXPECT_EQ(Progression::GetLevelValue(level), c.values[static_cast<size_t>(level - 1)]) << level;
    }
}

TEST_F(ProgressionTest, LevelsOutsideTheTableClampAndBossesAreTenOrTwelveLevels)
{
    // Below the table the value is -2, and above it the last entry, 227 for level 12, is used.
    EXPECT_EQ(Progression::GetLevelValue(-5), -2.0);
    EXPECT_EQ(Progression::GetLevelValue(500), 227.0);
    // Level 10 is worth 165 and its boss ten times that, 1650. Level 11 is worth 194 and its boss
    // twelve times that, 2328.
    EXPECT_EQ(Progression::GetBossValue(10), 1650.0);
    EXPECT_EQ(Progression::GetBossValue(11), 2328.0);
    // Built once: a later change of the growth factor does not rebuild the table.
    (*m_Values->growthFactors)[0] = 1.5;
    // With a factor of 1.5 taken up, level 12 would be 975.
    EXPECT_EQ(Progression::GetLevelValue(12), 227.0);
}

TEST_F(ProgressionTest, TheFirstTwoStagesReadTheirFixedHealths)
{
    m_Values->stage1EnemyHealths = Ints({3, 4});
    m_Values->stage1BossHealth = 40;
    m_Values->stage2EnemyHealths = Ints({5, 6, 7, 8, 9});
    m_Values->stage2BossHealth = 90;
    // The enemy index is clamped to the list: -3 reads the first health, 3, and 7 reads the last
    // of five, 9. A boss has its own setting and ignores the index.
    EXPECT_EQ(Progression::GetEnemyHealth(1, -3, false), 3.0);
    EXPECT_EQ(Progression::GetEnemyHealth(1, 1, true), 40.0);
    EXPECT_EQ(Progression::GetEnemyHealth(2, 7, false), 9.0);
    EXPECT_EQ(Progression::GetEnemyHealth(2, 0, true), 90.0);
    // From stage 3 on, health is the level value, 36 here, and the index plays no part. Stage 0
    // falls below the table, so its boss has ten times -2.
    EXPECT_EQ(Progression::GetEnemyHealth(3, 99, false), 36.0);
    EXPECT_EQ(Progression::GetEnemyHealth(0, 0, true), -20.0);
    // Clamping cannot help an empty list, as it has no valid index at all.
    m_Values->stage2EnemyHealths = Ints({});
    EXPECT_EQ(kestrum::test::ScriptExceptionRaisedBy([] { Progression::GetEnemyHealth(2, 0, false); }),
              "IndexOutOfRangeException");
}

TEST_F(ProgressionTest, CoinRewardsPayATenthOfTheHealthOnTheMainTrackOnly)
{
    (*m_Values->rows)[Progression::kFirstBossCoinsRow]->value = 77.0;
    // The flag tells whether a value is present; without one the health is worked out from the
    // stage.
    const OptionalDouble none{0.0, false};
    const OptionalDouble override{1234.0, true};
    // The order of the cases matters. Another track than 0 pays nothing even with an override, and
    // the first boss takes its coins from its own table row, 77, also ahead of the override.
    EXPECT_EQ(Progression::GetCoinReward(StageRef::New(1, 5), true, override), 0.0);
    EXPECT_EQ(Progression::GetCoinReward(StageRef::New(0, 1), true, override), 77.0);
    // A tenth is rounded up: 36 health gives 3.6 and pays 4, the boss with 360 pays 36, and the
    // override of 1234 gives 123.4 and pays 124.
    EXPECT_EQ(Progression::GetCoinReward(StageRef::New(0, 3), false, none), 4.0);
    EXPECT_EQ(Progression::GetCoinReward(StageRef::New(0, 3), true, none), 36.0);
    EXPECT_EQ(Progression::GetCoinRewardAtStage(3, false, override), 124.0);
}

TEST_F(ProgressionTest, RepeatedGrowthRunsItsSeriesAndScalesByStat39)
{
    SetStat(39, 2.0f);
    // A count below zero pays nothing, while zero already pays the base of 90, doubled to 180 by
    // the stat. One repeat adds a step of 23 before the doubling: 113 times 2 is 226.
    EXPECT_EQ(Progression::GetRepeatedGrowth(-1), 0.0);
    EXPECT_EQ(Progression::GetRepeatedGrowth(0), 180.0);
    EXPECT_EQ(Progression::GetRepeatedGrowth(1), 226.0);
    EXPECT_EQ(Progression::GetRepeatedGrowth(5), 420.0);
    SetStat(39, 1.0f);
    (*m_Values->rows)[Progression::kRepeatedGrowthStartRow]->value = 4.5;
    // With the start row at 4.5, level 4 still gets the base amount of 90, as for a count of zero.
    EXPECT_EQ(Progression::GetRepeatedGrowthForLevel(4), 90.0);
    EXPECT_EQ(Progression::GetRepeatedGrowthStep(4), 23.0);
}

TEST_F(ProgressionTest, StartingCoinsStartPastTheSkippedStages)
{
    // Only whole skipped stages count: 0.9 skips none and pays nothing, while 2.7 skips two, so
    // the coins are priced at stage 3.
    SetStat(35, 0.9f);
    EXPECT_EQ(Progression::GetStartingCoins(), 0.0);
    SetStat(35, 2.7f);
    SetStat(37, 2.0f);
    SetStat(34, 1.0f);
    // Stage 3: normal 4 coins, boss 36 coins.
    EXPECT_DOUBLE_EQ(Progression::GetStartingCoins(), (9.0 * 4.0 + 36.0) * (4.0 * 0.105 + 4.333 + 0.236));
}

TEST_F(ProgressionTest, FindLevelForAmountStopsBelowTheFirstLevelWorthTheAmount)
{
    m_Values->levelSearchFactor = 2.0;
    // Level 3 is worth 36 times 2, exactly the 72 asked for, so the search stops one below it. For
    // 100 it gets past level 3 and stops at level 4, worth 50 times 2, and answers 3.
    EXPECT_EQ(Progression::FindLevelForAmount(3, 72.0), 2);
    EXPECT_EQ(Progression::FindLevelForAmount(3, 100.0), 3);
    // An amount no level reaches, or a start beyond the table, ends at 11, one below the number of
    // stages.
    EXPECT_EQ(Progression::FindLevelForAmount(1, 1e9), kStages - 1);
    EXPECT_EQ(Progression::FindLevelForAmount(20, 0.0), kStages - 1);
}

TEST_F(ProgressionTest, CoinGrantsPayTheirStageShareOrTheirFixedAmountAtLeastOneCoinOfTheUnit)
{
    auto* record = static_cast<CoinGrantRecord*>(corvane::NewObject(corvane::ClassOf<CoinGrantRecord>()));
    auto* grant = static_cast<CoinGrant*>(corvane::NewObject(corvane::ClassOf<CoinGrant>()));
    // A missing grant and a grant without a record both pay zero instead of raising an exception.
    EXPECT_EQ(Progression::GetGrantCoinAmount(nullptr, m_Progress), 0.0);
    EXPECT_EQ(Progression::GetGrantCoinAmount(grant, m_Progress), 0.0);
    grant->record = record;
    record->fixedAmount = 40.0;
    EXPECT_EQ(Progression::GetGrantCoinAmount(grant, nullptr), 40.0);
    m_Progress->get_Wallet()->get_Coins()->set_Unit(1000.0);
    // With a player given, the wallet's unit is the least that is paid, so 40 rises to 1000.
    // Without a player, as above, the 40 stands.
    EXPECT_EQ(Progression::GetGrantCoinAmount(grant, m_Progress), 1000.0);
    // Stage 25 over a divisor of 10 is 2.5, to even stage 2: its first enemy's 3 health pays 1 coin.
    record->stageDivisor = 10;
    grant->stageNumber = 25;
    grant->multiplier = 0.5f;
    m_Values->stage2EnemyHealths = Ints({3});
    // Half of that one coin would be 0.5, but the grant still pays a full coin.
    EXPECT_EQ(Progression::GetGrantCoinAmount(grant, nullptr), 1.0);
    // Stage 70 / 10 is stage 7 (99 health, 10 coins), times 3.
    grant->stageNumber = 70;
    grant->multiplier = 3.0f;
    EXPECT_EQ(Progression::GetGrantCoinAmount(grant, nullptr), 30.0);
    record->fixedAmount = -5.0;
    record->stageDivisor = 0;
    // A divisor of 0 chooses the fixed amount. A negative amount is passed on as it is and not
    // lifted to the unit of 1000.
    EXPECT_EQ(Progression::GetGrantCoinAmount(grant, m_Progress), -5.0);
}

// A lower class means a stronger tap. A ratio lying exactly on a bound drops to the weaker class:
// 0.1 is class 1 and 0.01 is class 2, while 0.02 is still class 1 in the next test.
TEST_F(ProgressionTest, TapStrengthClassesUseStrictBounds)
{
    const struct
    {
        double ratio;
        int expected;
    } cases[] = {{0.5, 0}, {0.1, 1}, {0.01, 2}, {0.003, 3}, {0.00001, 4}, {0.0, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(Progression::TapStrengthClassOf(c.ratio), c.expected) << c.ratio;
}

TEST_F(ProgressionTest, TheTapStrengthClassComparesTheTapDamageWithTheCurrentStagesLevelValue)
{
    m_Progress->get_StageProgress()->currentStage = 3;
    // Read from Progression so that the shares hold for whatever table is installed; damage is
    // then a share of this value, and half of it gives class 0.
    const double levelValue = Progression::GetLevelValue(3);
    const struct
    {
        double share;
        int expected;
    } cases[] = {{0.5, 0}, {0.1, 1}, {0.02, 1}, {0.0, 4}};
    for (const auto& c : cases)
    {
        m_Progress->get_TapModel()->get_TapUpgrade()->damage = c.share * levelValue;
        EXPECT_EQ(Progression::GetTapStrengthClass(), c.expected) << c.share;
    }
}

TEST_F(ProgressionTest, BossTimeElapsedCapAndCurveReadTheirSettings)
{
    kestrum::test::InstalledCoinTypes config{0};
    config.config->gameplaySettings->bossTime = 30;
    m_Values->stage1BossTime = 45;
    // Stage 1 has a boss time of its own, and stage 7 takes the general one from the gameplay
    // settings.
    EXPECT_EQ(Progression::GetBaseBossTime(1), 45.0);
    EXPECT_EQ(Progression::GetBaseBossTime(7), 30.0);
    (*m_Values->rows)[Progression::kElapsedTimeCapRow]->value = 3600.0;
    SetStat(44, 600.0f);
    // The stat is added in seconds to the table's cap, 3600 and 600 making 4200, and a null
    // argument is accepted.
    EXPECT_EQ(Progression::GetElapsedTimeCap(nullptr), 4200.0);
    m_Values->curveStartValue = 1.0f;
    m_Values->curveEndValue = 3.0f;
    m_Values->curveStartLevel = 20;
    m_Values->curveExponent = 2.0f;
    // Below the start level the curve gives 0, not its start value of 1.
    EXPECT_EQ(Progression::GetCurveValue(10), 0.0f);
    // Forty levels past the start the progress is 0.5, squared by the exponent to 0.25, and a
    // quarter of the way from 1 to 3 is 1.5. At level 250 progress is held at its end, so the
    // value stays at 3.
    EXPECT_FLOAT_EQ(Progression::GetCurveValue(60), 1.5f);
    EXPECT_FLOAT_EQ(Progression::GetCurveValue(250), 3.0f);
}

TEST_F(ProgressionTest, MissingGameDataOrRunningGameIsANullReference)
{
    // Takes the running player away while the game data stays, so the first exception comes from
    // the player's stats alone.
    kestrum::test::InstalledGameData::Run(nullptr);
    EXPECT_EQ(kestrum::test::ScriptExceptionRaisedBy([] { Progression::GetRepeatedGrowth(0); }),
              "NullReferenceException");
    m_Data->tuningTable = nullptr;
    // An empty name means that nothing was raised: turning health into coins needs no tuning
    // table, while the level values below are built from it.
    EXPECT_EQ(kestrum::test::ScriptExceptionRaisedBy([] { Progression::CoinsForHealth(5.0); }), "");
    EXPECT_EQ(kestrum::test::ScriptExceptionRaisedBy([] { Progression::GetLevelValue(1); }), "NullReferenceException");
}
}
