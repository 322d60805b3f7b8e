/*
 * Checks how a hero's level turns into a tier, milestones, damage and prices, using figures small
 * enough to redo by hand. The fixture installs game data, fills one hero's row and its bonus rows,
 * then makes a new player progress the running one. The tests either call the static level
 * arithmetic directly or ask the hero definition, whose answers follow from the installed rows,
 * the player's stats and the coin unit. The thresholds and the tier length are cached in static
 * fields, so a test that changes the thresholds has to clear both first.
 */
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroProgression.h"
#include "Game/Model/Creatures/Heroes/HeroStats.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatEntry.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/GameDataTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// One hero over three milestones {10, 25, 50} per tier: base cost 100 growing by 1.25, damage 10
// plus 2 per level; its upgrades are stat-bonus rows 1 (+50 % damage), 2 (+100 % damage) and 3
// (a bonus of another kind). Tier multipliers 4 and 10, a tier-up price of three times.
class HeroProgressionTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        // The last threshold, 50, is the tier length and the two multipliers stand for two tiers,
        // which makes the highest level 2 x 50 = 100.
        m_Installed->SetHeroTiers({10, 25, 50}, {4.0, 10.0}, 3.0);
        m_Row = (*m_Installed->heroTable->rows)[0];
        m_Row->baseCost = 100.0;
        // 1.25 is exact in binary floating point, as are the bonuses 0.5 and 1.0, so widening
        // these floats to double adds no error that the exact comparisons below would notice.
        m_Row->costGrowth = 1.25f;
        m_Row->baseDamage = 10.0;
        m_Row->damagePerLevel = 2.0;
        // The order matters: the first entry applies from level 1, the second from the milestone
        // at 10 and the third from the one at 25.
        m_Row->bonuses = Ints({1, 2, 3});
        SetBonus(1, HeroDefinition::kDamageBonusKind, 0.5f);
        SetBonus(2, HeroDefinition::kDamageBonusKind, 1.0f);
        // The 9.0 must not reach any damage figure, yet this row still takes up a place in the
        // hero's upgrade list.
        SetBonus(3, 4, 9.0f);
        m_Hero = static_cast<HeroDefinition*>(corvane::NewObject(corvane::ClassOf<HeroDefinition>()));
        m_Hero->id = corvane::String::New("Aldric");
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        // The definition's price methods take no progress argument; they find the cost stat and
        // the coin unit through the progress made current here.
        kestrum::test::InstalledGameData::Run(m_Progress);
    }
    void TearDown() override
    {
        m_Installed.reset();
        GameFixture::TearDown();
    }
    // Changes the installed row in place. The index is not checked here, so the row must exist.
    void SetBonus(size_t row, int32_t kind, float value)
    {
        StatBonusRow* bonus = (*m_Installed->bonusTable->rows)[row];
        bonus->statId = kind;
        bonus->baseValue = value;
    }
    // An empty list gives an array of length zero, which the test of missing tier lengths uses as
    // one of its cases.
    static corvane::Array<int32_t>* Ints(std::vector<int32_t> values)
    {
        auto* array = corvane::Array<int32_t>::New(static_cast<int64_t>(values.size()));
        std::copy(values.begin(), values.end(), array->begin());
        return array;
    }
    Currency* Coins() { return m_Progress->get_Wallet()->get_Coins(); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    HeroRow* m_Row = nullptr;
    HeroDefinition* m_Hero = nullptr;
    PlayerProgress* m_Progress = nullptr;
};

TEST_F(HeroProgressionTest, ATierIsTheLastThresholdAndLevelsWrapInsideIt)
{
    EXPECT_EQ(HeroProgression::get_LevelsPerTier(), 50);
    EXPECT_EQ(HeroProgression::get_MaxLevel(), 100);
    const struct
    {
        int32_t level;
        // Positive levels run from 1 to 50 inside a tier, as (level - 1) % 50 + 1 does: 50 stays
        // 50 and 51 becomes 1. Level 0 stays 0.
        int32_t inTier;
        // True one level early: at 49 and 99 the next level completes the tier, while at 50 and
        // 100 it is already complete.
        bool tierUp;
        // Also looks one level ahead, within the tier: 24 counts because 25 is a threshold, and 59
        // because it is level 9 of its tier and 10 comes next.
        bool milestone;
    } cases[] = {
        {0, 0, false, false},   {9, 9, false, true},  {10, 10, false, false},  {24, 24, false, true},
        {48, 48, false, false}, {49, 49, true, true}, {50, 50, false, false},  {51, 1, false, false},
        {59, 9, false, true},   {99, 49, true, true}, {100, 50, false, false}, {120, 20, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(HeroProgression::GetLevelInTier(c.level), c.inTier);
        EXPECT_EQ(HeroProgression::IsTierUpLevel(c.level), c.tierUp);
        EXPECT_EQ(HeroProgression::IsMilestoneLevel(c.level), c.milestone);
    }
    // Tier 0 has no multiplier of its own and gets 1, so tier 2 reads the second entry of the
    // list.
    EXPECT_EQ(HeroProgression::GetTierMultiplier(0), 1.0);
    EXPECT_EQ(HeroProgression::GetTierMultiplier(2), 10.0);
    EXPECT_EQ(HeroProgression::ApplyTierUpCost(7.0), 21.0);
}

TEST_F(HeroProgressionTest, StatsCountMilestonesUpgradesAndTierMultipliers)
{
    const struct
    {
        int32_t level;
        int32_t tier;
        // Counted inside the current tier, so it falls back to 0 at level 50 although all three
        // thresholds have been passed.
        int32_t milestones;
        // (10 + 2 x (level - 1)) times the upgrades and tier multipliers. Level 50: 108 x (1.5 x
        // 1.5 x 2) x 4 = 1944. Level 100: 208 x (1.5^3 x 2^2) x 40 = 112320.
        double damage;
        // The row's 2 per level times the same factor as the damage: 2 x 18 = 36 at level 50.
        double damagePerLevel;
    } cases[] = {
        // Level 0 deals nothing and keeps the unmultiplied damage per level.
        {0, 0, 0, 0.0, 2.0},
        // Tier 0 applies one upgrade more than the milestones reached: 1.5, then 1.5 x 2.
        {1, 0, 0, 15.0, 3.0},
        {9, 0, 0, 39.0, 3.0},
        {10, 0, 1, 84.0, 6.0},
        {49, 0, 2, 318.0, 6.0},
        // A completed tier counts every upgrade once and the first once more, times 4.
        {50, 1, 0, 1944.0, 36.0},
        {51, 1, 0, 1980.0, 36.0},
        {99, 1, 2, 7416.0, 72.0},
        // The highest level: the first upgrade three times, the others twice, times 4 and 10.
        {100, 2, 0, 112320.0, 1080.0},
        // Above it the tier stays 2 and milestones count from level - 100.
        {120, 2, 1, 267840.0, 2160.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        HeroStats* stats = m_Hero->GetStats(c.level);
        EXPECT_EQ(stats->get_Level(), c.level);
        EXPECT_EQ(stats->get_Tier(), c.tier);
        EXPECT_EQ(stats->get_MilestonesReached(), c.milestones);
        EXPECT_DOUBLE_EQ(stats->get_Damage(), c.damage);
        EXPECT_DOUBLE_EQ(stats->get_DamagePerLevel(), c.damagePerLevel);
    }
    // With no milestone reached in tier 1, the first upgrade counts twice and the second once.
    // Sums add the bonus values where multipliers multiply 1 + value.
    EXPECT_DOUBLE_EQ(m_Hero->GetUpgradeSum(0, 1, HeroDefinition::kDamageBonusKind), 2 * 0.5 + 1 * 1.0);
}

TEST_F(HeroProgressionTest, LevelPricesGrowAndTheTierUpLevelCostsThreeTimes)
{
    const struct
    {
        int32_t level;
        // 100 x 1.25^(level - 1), cut down for display and not rounded up: level 48 comes to about
        // 3,587,324 and shows as 3,580,000.
        double cost;
        double nextCost;
    } cases[] = {
        {1, 100.0, 125.0},
        {2, 125.0, 156.0},
        {10, 745.0, 931.0},
        {48, 3580000.0, 4480000.0},
        // The next level completes the tier: both prices carry the multiplier.
        {49, 13450000.0, 16810000.0},
        {50, 5600000.0, 7000000.0},
        {99, 942540000000.0, 1170000000000.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        double cost = 0.0;
        double nextCost = 0.0;
        // At 49 the multiplier comes before the cut: 3 x 5,605,194 is about 16,815,582, which
        // gives 16,810,000 as the next price.
        m_Hero->GetLevelCost(c.level, cost, nextCost);
        EXPECT_EQ(cost, c.cost);
        EXPECT_EQ(nextCost, c.nextCost);
        HeroStats* stats = m_Hero->GetStats(c.level);
        EXPECT_EQ(stats->get_Cost(), c.cost);
        EXPECT_EQ(stats->get_NextCost(), c.nextCost);
    }
}

TEST_F(HeroProgressionTest, TheCostOfLevelsSumsDisplayPricesAndRoundsToCoins)
{
    const struct
    {
        int32_t from;
        int32_t to;
        // Adds the displayed prices of the levels after from, up to and including to. From 0 to 10
        // the cut prices 100, 125, 156 and so on up to 745 make 3323, where uncut ones would make
        // about 3325. An empty or backward range costs 0.
        double cost;
    } cases[] = {
        {5, 5, 0.0},
        {6, 2, 0.0},
        {0, 1, 100.0},
        {1, 3, 281.0},
        {0, 10, 3323.0},
        // The multiplier applies after the display rounding: 3 x 5.60 million.
        {49, 50, 16800000.0},
        {48, 50, 21280000.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        EXPECT_EQ(m_Hero->GetCostOfLevels(c.from, c.to), c.cost);
    }
    // Milestone 2 of tier 0 is level 50, so this equals the last case above: 4,480,000 +
    // 16,800,000.
    EXPECT_EQ(m_Hero->GetCostToMilestone(48, 2, 0), 21280000.0);
}

TEST_F(HeroProgressionTest, PricesFollowTheCostStatAndTheCoinUnit)
{
    // The factor of 2 doubles each price before it is rounded to the nearest whole coin of the
    // unit set next.
    m_Progress->get_Stats()->SetEntry(StatEntry::New(HeroDefinition::kCostStat, 2.0f, 0.0f, true));
    Coins()->set_Unit(1000.0);
    HeroCostPair* pair = m_Hero->GetCostPair(10);
    EXPECT_EQ(pair->get_Cost(), 1000.0) << "1490 in whole coins of a thousand";
    EXPECT_EQ(pair->get_NextCost(), 2000.0) << "1862";
    EXPECT_EQ(m_Hero->GetCostPair(1)->get_Cost(), 0.0) << "below one coin";
}

TEST_F(HeroProgressionTest, FreeLevelsStopAtTheCoinUnitAndNeverCrossTheTierEnd)
{
    const struct
    {
        double unit;
        int32_t level;
        // Each price is compared with the unit. However large the unit, counting ends at 49 or 99,
        // so 1 gives 48 and 51 gives 48; level 50 ends its tier and gives 0.
        int32_t free;
    } cases[] = {
        {1.0, 1, 0},
        // 125, 156.25 and 195.3 cost at most 200; 244.1 does not.
        {200.0, 1, 3},
        {1e300, 1, 48},
        {1e300, 48, 1},
        {1e300, 49, 0},
        {1e300, 50, 0},
        {1e300, 51, 48},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.level << " at unit " << c.unit);
        Coins()->set_Unit(c.unit);
        EXPECT_EQ(m_Hero->CountFreeLevels(c.level), c.free);
    }
}

TEST_F(HeroProgressionTest, MilestoneLevelsRollOverToTheNextTierAndEndAfterTheLast)
{
    const struct
    {
        int32_t index;
        int32_t tier;
        // Index -1 means the start of the tier. Any index past the last gives the first milestone
        // of the next tier, so 5 gives 60 just as 3 does; with no further tier the result is 0.
        int32_t level;
    } cases[] = {
        {-1, 0, 0}, {-1, 1, 50}, {0, 0, 10}, {1, 0, 25}, {2, 0, 50}, {3, 0, 60},
        {0, 1, 60}, {2, 1, 100}, {3, 1, 0},  {0, 2, 0},  {5, 0, 60},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "milestone " << c.index << " of tier " << c.tier);
        EXPECT_EQ(m_Hero->GetMilestoneLevel(c.index, c.tier), c.level);
    }
    EXPECT_EQ(m_Hero->GetPreviousMilestoneLevel(0, 1), 50);
}

TEST_F(HeroProgressionTest, UpgradeRowsAreTakenOneMilestoneAhead)
{
    RowTable* bonuses = m_Installed->bonusTable;
    EXPECT_EQ(m_Hero->GetUpgradeRow(-2), nullptr);
    // Index i reads entry i + 1 of the hero's list, so -1 is the upgrade held before any
    // milestone. Indexes outside the list give null.
    EXPECT_EQ(m_Hero->GetUpgradeRow(-1), (*bonuses->rows)[1]);
    EXPECT_EQ(m_Hero->GetUpgradeRow(1), (*bonuses->rows)[3]);
    EXPECT_EQ(m_Hero->GetUpgradeRow(2), nullptr);
    EXPECT_EQ(m_Hero->GetUpgradeRowAt(1), (*bonuses->rows)[2]);
    EXPECT_EQ(m_Hero->GetAppliedUpgradeCount(0), 1);
    // The count is milestones + 1, capped at the list's length of three.
    EXPECT_EQ(m_Hero->GetAppliedUpgradeCount(7), 3);
}

TEST_F(HeroProgressionTest, AnUpgradeRowTheTableLacksWarnsAndCountsAsNothing)
{
    m_Row->bonuses = Ints({1, 99});
    // The first upgrade applies twice in tier 1, and the missing row 99 multiplies by 1. The log
    // is checked before the next call, which looks up the same rows.
    EXPECT_DOUBLE_EQ(m_Hero->GetUpgradeMultiplier(0, 1, HeroDefinition::kDamageBonusKind), 1.5 * 1.5);
    EXPECT_EQ(EntriesContaining("99"), 1);
    EXPECT_DOUBLE_EQ(m_Hero->GetUpgradeSum(0, 1, HeroDefinition::kDamageBonusKind), 1.0);
}

TEST_F(HeroProgressionTest, ThresholdsWithoutATierLengthLogOneErrorAndGiveOneLevelPerTier)
{
    const std::vector<std::vector<int32_t>> cases = {{}, {0}, {5, -3}};
    for (const auto& thresholds : cases)
    {
        SCOPED_TRACE(thresholds.size());
        m_Installed->values->levelMilestones = Ints(thresholds);
        // Both static caches must be cleared, or the values from the earlier thresholds would be
        // returned again.
        HeroProgression::milestoneThresholds = nullptr;
        HeroProgression::levelsPerTier = 0;
        const int before = ErrorsContaining(HeroProgression::kNoTierLengthError);
        EXPECT_EQ(HeroProgression::get_LevelsPerTier(), 1);
        EXPECT_EQ(HeroProgression::GetLevelInTier(7), 1);
        EXPECT_EQ(HeroProgression::get_MaxLevel(), 2);
        // One error for three calls: the fallback length of 1 is kept after the first. The highest
        // level is then 1 x 2 tiers = 2.
        EXPECT_EQ(ErrorsContaining(HeroProgression::kNoTierLengthError), before + 1);
    }
}

TEST_F(HeroProgressionTest, TheTableRowIsKeptOnceFoundAndAskedAgainWhileMissing)
{
    auto* unknown = static_cast<HeroDefinition*>(corvane::NewObject(corvane::ClassOf<HeroDefinition>()));
    unknown->id = corvane::String::New("Tobin");
    EXPECT_EQ(unknown->get_TableRow(), nullptr) << "row 19 lies outside the two rows";
    EXPECT_EQ(unknown->get_TableRow(), nullptr);
    // A miss is not remembered, so each of the two calls logs it.
    EXPECT_EQ(EntriesContaining("No hero Tobin"), 2);
    EXPECT_EQ(m_Hero->get_TableRow(), m_Row);
    // With the table's rows gone, only a row kept by the definition can still be returned.
    m_Installed->heroTable->rows = nullptr;
    EXPECT_EQ(m_Hero->get_TableRow(), m_Row);
}
}
