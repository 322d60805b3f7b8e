/*
 * Checks the path from owned items and levelled entries to the player's stats. The first fixture
 * feeds sources by hand into an entry table through StatBonuses, copies the result into a bare
 * PlayerStats and reads the base values. The second builds a whole PlayerProgress, activates its
 * stats and changes items or entries through their own models, so the stats must follow by events.
 * Both overwrite the first four bonus rows of the installed game data, and a static counter shared
 * by the second fixture's tests records how often the stats announce a change.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/TapUpgrade.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatBonuses.h"
#include "Game/Model/Stats/StatEntry.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Model/TapLoop/ItemDefinition.h"
#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Game/Model/TapLoop/LevelledEntry.h"
#include "Game/Model/TapLoop/LevelledEntryTable.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Platform/Corvane/System/Action.h"
#include "Tests/Game/Views/TapLoop/LevelledEntryTestSupport.h"
#include "Tests/Support/CurrencyTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// What owned items and levelled entries add to the player's stats, and how the stats follow them.

namespace stat_bonuses_tests
{
// Counts the stats' Changed events.
class BonusChangeCounter : public corvane::Object
{
    CORVANE_CLASS(BonusChangeCounter, corvane::Object)
    static void OnChanged() { ++s_Changes; }
    static inline int s_Changes = 0;
};
}

// SetUp finds OnChanged by name when it builds the delegate, so the method has to be registered
// here. The registration stands outside the test namespace and therefore spells the class with its
// full name.
CORVANE_DEFINE_CLASS(stat_bonuses_tests::BonusChangeCounter, GameAssembly, "Tests", "BonusChangeCounter",
                     corvane::kClassPublic, CORVANE_METHOD(OnChanged))

namespace stat_bonuses_tests
{
// The stat rows: two of tap damage (stat 3), a discount (stat 30) and one that grows (stat 8).
constexpr int32_t kTapRow = 0;
constexpr int32_t kSecondTapRow = 1;
constexpr int32_t kDiscountRow = 2;
constexpr int32_t kGrowingRow = 3;
// Row indices and stat ids are different numbers: sources name a row, and the row names the stat.
// Rows 0 and 1 both lead to stat 3, which lets the tests add two shares of one stat.
constexpr int32_t kTapStat = 3;
constexpr int32_t kDiscountStat = 30;
constexpr int32_t kGrowingStat = 8;
// Any value that is not a row index would do; Add compares against it to decide whether an entry
// has a second stat.
constexpr int32_t kNoSecondRow = -1;

void SetBonusRow(RowTable* table, int32_t index, int32_t statId, float base, float increment, float growth)
{
    StatBonusRow* row = (*table->rows)[index];
    row->statId = statId;
    row->baseValue = base;
    row->increment = increment;
    row->growth = growth;
}

// The linear value of a row at a level is base + increment * (level - 1). The first tap row gives
// 0.5 at level 1 and 0.5 + 2 * 0.1 = 0.7 at level 3. The growing row has no increment, so its
// linear value stays 10 at each level and only compounding can change it.
void InstallBonusRows(GameData* data)
{
    SetBonusRow(data->rowTable, kTapRow, kTapStat, 0.5f, 0.1f, 0.0f);
    SetBonusRow(data->rowTable, kSecondTapRow, kTapStat, 0.25f, 0.05f, 0.0f);
    SetBonusRow(data->rowTable, kDiscountRow, kDiscountStat, -0.02f, -0.01f, 0.0f);
    SetBonusRow(data->rowTable, kGrowingRow, kGrowingStat, 10.0f, 0.0f, 0.1234f);
}

// The definition's statId takes the index of a bonus row, not the id of a stat: passing
// kSecondTapRow, which is 1, raises stat 3. The other values only make the definition usable for
// levels up to 5 and have no part in the expected shares.
ItemDefinition* BonusItemDefinition(int32_t row)
{
    auto* definition = static_cast<ItemDefinition*>(corvane::NewObject(corvane::ClassOf<ItemDefinition>()));
    definition->statId = row;
    definition->baseValue = 10.0;
    definition->growth = 2.0;
    definition->maxLevel = 5;
    return definition;
}

// A bonus source: an item or a levelled entry of its rows at a level.
struct BonusSource
{
    bool item;
    int32_t row;
    int32_t level;
    int32_t secondRow = kNoSecondRow;
};

struct BonusCase
{
    const char* name;
    std::vector<BonusSource> sources;
    // (stat, base value) pairs; a stat without shares reads 1.
    std::vector<std::pair<int32_t, float>> expected;
};

class StatBonusesTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>();
        InstallBonusRows(m_GameData->data);
    }
    void TearDown() override
    {
        // The installed data goes before the base fixture is torn down, in the reverse order of
        // SetUp.
        m_GameData.reset();
        GameFixture::TearDown();
    }
    // Builds the smallest object that can carry the source and hands it to the matching
    // StatBonuses call. Level 0 is passed on as it is, so leaving out sources that are not owned
    // is the job of the code under test, not of this helper.
    static void Add(PlayerStats::EntryTable* entries, const BonusSource& source)
    {
        if (source.item)
        {
            StatBonuses::AddItem(entries, UpgradeItem::New(0, BonusItemDefinition(source.row), source.level));
            return;
        }
        auto* definition =
            static_cast<LevelledEntryDefinition*>(corvane::NewObject(corvane::ClassOf<LevelledEntryDefinition>()));
        // As with items, firstStat and secondStat hold row indices. The second one counts only
        // together with hasSecondStat, since it is set to -1 when the entry has a single row.
        definition->firstStat = source.row;
        definition->hasSecondStat = source.secondRow != kNoSecondRow;
        definition->secondStat = source.secondRow;
        auto* entry = static_cast<LevelledEntry*>(corvane::NewObject(corvane::ClassOf<LevelledEntry>()));
        entry->definition = definition;
        entry->level = source.level;
        StatBonuses::AddLevelledEntry(entries, entry);
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
};

// Shares are summed and added to 1, not multiplied. Two items give 1 + 0.5 + (0.25 + 0.05) = 1.8,
// and the discount at level 3 gives 1 - 0.02 - 2 * 0.01 = 0.96. The growing entry at level 2 has
// 10 * 1.1234 = 11.234, rounded to 11.2, so its stat reads 12.2; the item keeps the linear 10 and
// reads 11.
TEST_F(StatBonusesTest, SharesOfAStatAddOnABaseOfOne)
{
    const BonusCase cases[] = {
        {"nothing owned", {}, {{kTapStat, 1.0f}}},
        {"an item not owned", {{true, kTapRow, 0}}, {{kTapStat, 1.0f}}},
        {"one item at level 1", {{true, kTapRow, 1}}, {{kTapStat, 1.5f}}},
        {"one item at level 3", {{true, kTapRow, 3}}, {{kTapStat, 1.7f}}},
        {"two items of one stat", {{true, kTapRow, 1}, {true, kSecondTapRow, 2}}, {{kTapStat, 1.8f}}},
        {"an entry not taken", {{false, kTapRow, 0}}, {{kTapStat, 1.0f}}},
        {"an entry at level 1", {{false, kTapRow, 1}}, {{kTapStat, 1.5f}}},
        {"an entry at level 3", {{false, kTapRow, 3}}, {{kTapStat, 1.7f}}},
        {"an item and an entry of one stat", {{true, kTapRow, 1}, {false, kSecondTapRow, 1}}, {{kTapStat, 1.75f}}},
        {"a negative share", {{false, kDiscountRow, 3}}, {{kDiscountStat, 0.96f}}},
        // An entry gives its row's compound value (10 grown by 12.34 %, rounded), an item the linear one.
        {"a growing row", {{false, kGrowingRow, 2}}, {{kGrowingStat, 12.2f}}},
        {"a growing row of an item", {{true, kGrowingRow, 2}}, {{kGrowingStat, 11.0f}}},
        {"an entry with two rows",
         {{false, kTapRow, 1, kDiscountRow}},
         {{kTapStat, 1.5f}, {kDiscountStat, 0.98f}, {kGrowingStat, 1.0f}}},
    };
    for (const BonusCase& bonusCase : cases)
    {
        SCOPED_TRACE(bonusCase.name);
        auto* entries = PlayerStats::EntryTable::New();
        for (const BonusSource& source : bonusCase.sources)
            Add(entries, source);
        // These stats are created bare and never activated, so the entries copied in below are the
        // only thing that can move a value away from 1.
        auto* stats = static_cast<PlayerStats*>(corvane::NewObject(corvane::ClassOf<PlayerStats>()));
        for (auto pair : *entries)
            stats->SetEntry(pair.value);
        for (const auto& [statId, value] : bonusCase.expected)
            EXPECT_NEAR(stats->GetBaseValue(statId), value, 1e-5f) << "stat " << statId;
    }
}

// A progress whose stats follow it: its Ember entry (entry 0) gives the tap-damage row, its one
// item the second tap-damage row; the kind-1 account pays for levels and resets.
class StatsFollowProgressTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        BonusChangeCounter::s_Changes = 0;
        // Only this test's models may hear the items' events and the reset, not those earlier tests left.
        PlayerProgress::ResetDone = nullptr;
        UpgradeItem::LevelChanged = nullptr;
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>();
        InstallBonusRows(m_GameData->data);
        m_Currencies = std::make_unique<kestrum::test::InstalledCurrencies>(
            m_GameData->data, std::initializer_list<kestrum::test::CurrencyRowValues>{{101}});
        LevelledEntryTable* table = kestrum::test::InstallLevelledEntryTable(m_GameData->data);
        // The other entries are pointed at the discount row so that entry 0 alone can move the
        // tap-damage stat. This has to happen before the progress is made and its entries are
        // loaded.
        for (LevelledEntryDefinition* definition : *table->definitions)
            definition->firstStat = kDiscountRow;
        (*table->definitions)[0]->firstStat = kTapRow;
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Progress->get_StageProgress()->highestStage = 20;
        m_Progress->get_LevelledEntries()->Load();
        m_Progress->get_LevelledEntries()->set_Slots(1);
        auto* definitions = corvane::Array<ItemDefinition*>::New(1);
        (*definitions)[0] = BonusItemDefinition(kSecondTapRow);
        m_Progress->get_OwnedItems()->SetDefinitions(definitions);
        Stats()->Activate();
        // The counter is attached after Activate, so changes announced while the stats start up
        // are not counted and the tests can expect exact numbers. Plain assignment also drops any
        // handler that was there before.
        PlayerStats::Changed = static_cast<System::Action*>(
            System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), nullptr,
                                           *corvane::ClassOf<BonusChangeCounter>().FindMethod("OnChanged", 0)));
    }
    void TearDown() override
    {
        // The stats and the tap model stop listening while the progress is still the running one.
        // The currencies were installed into the game data, so they are taken out before that data
        // is released.
        Stats()->Release();
        PlayerStats::Changed = nullptr;
        m_Progress->get_TapModel()->Release();
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Currencies.reset();
        m_GameData.reset();
        GameFixture::TearDown();
    }
    PlayerStats* Stats() { return m_Progress->get_Stats(); }
    LevelledEntry* Ember() { return m_Progress->get_LevelledEntries()->GetEntry(0); }
    UpgradeItem* Item() { return m_Progress->get_OwnedItems()->GetItem(0); }
    // The null first argument stands where a source of the amount could be named; the tests only
    // need the balance.
    void Give(double amount) { m_Progress->get_Wallet()->get_CurrencyKind1()->Add(nullptr, amount); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    std::unique_ptr<kestrum::test::InstalledCurrencies> m_Currencies;
    PlayerProgress* m_Progress = nullptr;
};

// Taking the entry puts it at level 1, for a share of 0.5, and needs no currency here because the
// account is filled only afterwards. Two level-ups bring 0.7, and the reset removes the whole
// share. The counts 1, 3 and 4 show that one action announces one change, not one for each
// affected entry.
TEST_F(StatsFollowProgressTest, TakingLevellingAndResettingAnEntryMoveItsStatWithOneChangeEach)
{
    LevelledEntriesModel* levelled = m_Progress->get_LevelledEntries();
    ASSERT_TRUE(levelled->Take(Ember()));
    EXPECT_FLOAT_EQ(Stats()->GetBaseValue(kTapStat), 1.5f);
    EXPECT_EQ(BonusChangeCounter::s_Changes, 1);
    Give(1000.0);
    ASSERT_TRUE(levelled->LevelUp(Ember()));
    ASSERT_TRUE(levelled->LevelUp(Ember()));
    EXPECT_FLOAT_EQ(Stats()->GetBaseValue(kTapStat), 1.7f);
    EXPECT_EQ(BonusChangeCounter::s_Changes, 3);
    ASSERT_TRUE(levelled->ResetEntry(Ember()));
    EXPECT_FLOAT_EQ(Stats()->GetBaseValue(kTapStat), 1.0f);
    EXPECT_EQ(BonusChangeCounter::s_Changes, 4);
}

// The first upgrade buys the item, taking it from level 0 to 1 for a share of 0.25; the second
// adds the increment of 0.05. The counter is compared before the reset, so the test does not fix
// how many changes a progress reset announces.
TEST_F(StatsFollowProgressTest, BuyingAndUpgradingAnItemRaiseItsStatAndAProgressResetDropsIt)
{
    ItemCollection* items = m_Progress->get_OwnedItems();
    ASSERT_TRUE(items->Upgrade(Item(), false));
    EXPECT_FLOAT_EQ(Stats()->GetBaseValue(kTapStat), 1.25f);
    ASSERT_TRUE(items->Upgrade(Item(), false));
    EXPECT_FLOAT_EQ(Stats()->GetBaseValue(kTapStat), 1.3f);
    EXPECT_EQ(BonusChangeCounter::s_Changes, 2);
    m_Progress->Reset();
    EXPECT_FLOAT_EQ(Stats()->GetBaseValue(kTapStat), 1.0f);
}

// These stats are amounts to add rather than factors, so without a share GetStat must answer 0.
// The tap-damage stat, a factor, still rests at 1.
TEST_F(StatsFollowProgressTest, StatsOfAddedSecondsAddNothingWithoutAShare)
{
    for (int32_t statId : StatBonuses::kAddedAmountStats)
        EXPECT_FLOAT_EQ(Stats()->GetStat(statId), 0.0f) << "stat " << statId;
    EXPECT_FLOAT_EQ(Stats()->GetBaseValue(kTapStat), 1.0f);
}

// Stage 12 is set first so that the return to stage 1 is a real change. Both the number and the
// StageRef are compared, because they have to move together.
TEST_F(StatsFollowProgressTest, WithoutAStageSkipShareAProgressResetStartsTheNewRunAtTheFirstStage)
{
    StageProgressModel* stages = m_Progress->get_StageProgress();
    stages->SetStage(StageRef::New(0, 12), 1, false);
    m_Progress->Reset();
    EXPECT_FLOAT_EQ(Stats()->GetStat(StageProgressModel::kResetStartStat), 0.0f);
    EXPECT_EQ(stages->currentStage, 1);
    EXPECT_EQ(stages->get_CurrentStage()->number, 1);
    EXPECT_DOUBLE_EQ(Progression::GetStartingCoins(), 0.0) << "no stage is skipped, so none pays";
}

// The upgrade and the return to level 0 make the stats derive their entries twice, once with the
// item's share and once without. The entry set by hand must survive both passes, so a rebuild may
// replace only what it derived itself and must not empty the whole table.
TEST_F(StatsFollowProgressTest, AnEntrySetFromOutsideStaysWhileTheDerivedOnesChange)
{
    Stats()->SetEntry(StatEntry::New(PlayerStats::kAutoTapperEntry, 2.0f, 1.0f, false));
    ASSERT_TRUE(m_Progress->get_OwnedItems()->Upgrade(Item(), false));
    m_Progress->get_OwnedItems()->SetLevel(Item(), 0);
    EXPECT_FLOAT_EQ(Stats()->GetAutoTapDamageFactor(), 2.0f);
    EXPECT_FLOAT_EQ(Stats()->GetBaseValue(kTapStat), 1.0f);
}

// The item is still bought after the release, which shows that the purchase does not depend on the
// stats. They keep their old value and announce nothing.
TEST_F(StatsFollowProgressTest, ReleasedStatsNoLongerFollowTheItems)
{
    Stats()->Release();
    ASSERT_TRUE(m_Progress->get_OwnedItems()->Upgrade(Item(), false));
    EXPECT_FLOAT_EQ(Stats()->GetBaseValue(kTapStat), 1.0f);
    EXPECT_EQ(BonusChangeCounter::s_Changes, 0);
}

TEST_F(StatsFollowProgressTest, TakingEmberRaisesTheDamageOfATapByItsShare)
{
    TapModel* tap = m_Progress->get_TapModel();
    tap->get_TapUpgrade()->baseDamage = 10.0;
    // A tick of zero seconds brings the damage up to date without letting time pass, and it is
    // repeated after the entry is taken.
    tap->Tick(0.0f);
    const double before = tap->get_Damage();
    // With a damage of 0 the comparison at the end would hold whatever the share did. The share
    // itself is 0.5 on a base of 1, which gives the factor 1.5.
    ASSERT_GT(before, 0.0);
    ASSERT_TRUE(m_Progress->get_LevelledEntries()->Take(Ember()));
    tap->Tick(0.0f);
    EXPECT_DOUBLE_EQ(tap->get_Damage(), before * 1.5);
}
}
