/*
 * Checks how a drop is rolled to an entry id, turned into a reward item and paid out to the
 * player's balances. Each test installs its own drop and entry tables, queues the random draws it
 * wants, then rolls or builds items by id and compares the balances or the log with what the
 * tables imply. The draw queue and its counter are shared at namespace level and reset in SetUp.
 * Tables have to be installed before a roll or an item, because entry ids are positions in the
 * installed entry table.
 */
#include "Game/Model/Creatures/Common/DropEntryTable.h"
#include "Game/Model/Creatures/Common/DropTable.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/Creatures/Rewards/RewardItem.h"
#include "Game/Model/Creatures/Rewards/Rewards.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Progress/CurrencyBalances.h"
#include "Game/Model/Scenes/Progress/NamedFlagsModel.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/ScreenEntry.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatEntry.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Game/Views/Screens/RewardScreen.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/CoinTestSupport.h"
#include "Tests/Support/GameDataTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

namespace rewards_tests
{
// Values handed out front first. The random source is a plain function without state of its own,
// so the queue has to live outside the fixture.
std::deque<float> s_Draws;
// Counts requests for a draw, including those made on an empty queue, so a test can show that a
// step with no real choice took no draw.
int s_Drawn = 0;

float NextDraw()
{
    ++s_Drawn;
    // An empty queue gives 0, the lowest draw, instead of failing. A test that runs out of values
    // goes on unnoticed unless it also checks s_Drawn.
    if (s_Draws.empty())
        return 0.0f;
    const float value = s_Draws.front();
    s_Draws.pop_front();
    return value;
}

// One drop entry row as the table holds it.
struct EntryFields
{
    // Ties the entry to the drop with the same group, whatever that drop's position is.
    int32_t group;
    int32_t kind;
    // The meaning depends on the kind: the amount for a currency, the number of days for hero
    // coins, and the drop to roll next for a nested drop.
    int32_t target;
    // For currency entries this is the currency kind, so 2 pays into the currency with id 102.
    int32_t subKind;
    bool flag;
    // Position in the drop's tierWeights. A roll picks the tier first, then an entry among those
    // of that group and tier.
    int32_t tier;
    // Relative, not a probability: an entry of weight 8 beside another of weight 8 gets half of
    // the draws.
    float weight;
};

// One drop: its group and tier weights.
struct DropFields
{
    // Need not equal the row's position. Rolls name a drop by position, so a row with group 7 in
    // third place is rolled as drop 2.
    int32_t group;
    // One weight per tier, the index being the tier number; {0, 1} makes tier 1 certain.
    std::vector<float> tierWeights;
};

class RewardsTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        // The base class comes first because it supplies the four stores from which the progress
        // is built below.
        GameFixture::SetUp();
        m_Data = std::make_unique<kestrum::test::InstalledGameData>();
        m_CoinTypes = std::make_unique<kestrum::test::InstalledCoinTypes>(std::initializer_list<int>{0, 3, 6});
        // Writes into m_Data, so the installed game data must already exist.
        InstallCurrencies();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        // Emptied before NextDraw becomes the source, so a test's first draw is counted as 1.
        s_Draws.clear();
        s_Drawn = 0;
        GameDataLookup::SetRandomValueSource(&NextDraw);
    }
    void TearDown() override
    {
        // The random source, definition lookups, screen lists and event handlers are static and
        // outlive the fixture. Without these resets a later test would see screens or handlers of
        // this one.
        GameDataLookup::SetRandomValueSource(nullptr);
        ForgetCurrencies();
        ScreenLoader::entries = nullptr;
        ScreenLoader::pendingRequests = nullptr;
        ScreenLoader::openScreens = nullptr;
        ScreenLoader::subscribed = false;
        SessionClock::LateTicked = nullptr;
        Currency::AmountSpent = nullptr;
        Currency::TierRaised = nullptr;
        // Released in the reverse order of creation, and before the base class takes down what
        // they were built on.
        m_CoinTypes.reset();
        m_Data.reset();
        GameFixture::TearDown();
    }

    // The reward screen's scene counts as built, so opening it starts a load.
    kestrum::test::NotedSceneLoads m_SceneLoads;
    // Currency rows 100 + kind for kinds 0 to 3 and 6; kinds 4 and 5 have no definition.
    void InstallCurrencies()
    {
        const int32_t kinds[] = {0, 1, 2, 3, 6};
        auto* table = static_cast<CurrencyTable*>(corvane::NewObject(corvane::ClassOf<CurrencyTable>()));
        table->rows = corvane::Array<CurrencyRow*>::New(static_cast<int64_t>(std::size(kinds)));
        for (size_t i = 0; i < std::size(kinds); ++i)
        {
            auto* row = static_cast<CurrencyRow*>(corvane::NewObject(corvane::ClassOf<CurrencyRow>()));
            // The id and not the position identifies a row: kind 6 sits at position 4 with id 106.
            row->id = static_cast<CurrencyId>(100 + kinds[i]);
            (*table->rows)[i] = row;
        }
        m_Data->data->currencyTable = table;
        // Definitions looked up from a previous table would otherwise still be found after the
        // swap.
        ForgetCurrencies();
    }
    static void ForgetCurrencies()
    {
        CurrencyDefinition::byKey = nullptr;
        CurrencyDefinition::byCurrencyId = nullptr;
        CurrencyDefinition::byItemId = nullptr;
        CurrencyDefinition::all = nullptr;
    }
    // Replaces both tables as a whole, so a second call would discard the first call's rows. The
    // order of the entries matters, because it decides their ids.
    void Install(std::initializer_list<DropFields> drops, std::initializer_list<EntryFields> entries)
    {
        auto* dropTable = static_cast<DropTable*>(corvane::NewObject(corvane::ClassOf<DropTable>()));
        dropTable->rows = corvane::Array<DropTableRow*>::New(static_cast<int64_t>(drops.size()));
        size_t i = 0;
        for (const DropFields& wanted : drops)
        {
            auto* row = static_cast<DropTableRow*>(corvane::NewObject(corvane::ClassOf<DropTableRow>()));
            row->groupKey = wanted.group;
            row->tierWeights = corvane::Array<float>::New(static_cast<int64_t>(wanted.tierWeights.size()));
            std::copy(wanted.tierWeights.begin(), wanted.tierWeights.end(), row->tierWeights->begin());
            (*dropTable->rows)[i++] = row;
        }
        auto* entryTable = static_cast<DropEntryTable*>(corvane::NewObject(corvane::ClassOf<DropEntryTable>()));
        entryTable->rows = corvane::Array<DropEntry*>::New(static_cast<int64_t>(entries.size()));
        i = 0;
        for (const EntryFields& wanted : entries)
        {
            auto* entry = static_cast<DropEntry*>(corvane::NewObject(corvane::ClassOf<DropEntry>()));
            // The id is the position across all groups, so the third entry listed is 2 even when
            // it is the first of its group. RollLoot results are compared with this number.
            entry->id = static_cast<int32_t>(i);
            entry->groupKey = wanted.group;
            entry->kind = wanted.kind;
            entry->target = wanted.target;
            entry->subKind = wanted.subKind;
            entry->flag = wanted.flag;
            entry->tier = wanted.tier;
            entry->weight = wanted.weight;
            (*entryTable->rows)[i++] = entry;
        }
        // Both tables are put in place after they are filled, so no half-built table is ever
        // reachable through the game data.
        m_Data->data->dropTable = dropTable;
        m_Data->data->dropEntryTable = entryTable;
    }
    // Gives null for -1, the result of a failed roll, so a roll can be passed straight in.
    RewardItem* Item(int32_t id) { return Rewards::CreateItem(id, m_Progress); }
    // Takes a currency kind and adds the offset of 100 used by InstallCurrencies.
    double Balance(int32_t kind) { return m_Progress->get_CurrencyBalances()->GetBalance(100 + kind); }
    // Reads the stored number of diminishing currency grants, which is what lowers that currency's
    // weight in later rolls.
    int32_t DiminishingGrants()
    {
        return m_Progress->get_NamedFlags()->GetFlag(corvane::String::New(Rewards::kDiminishingCountName));
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Data;
    std::unique_ptr<kestrum::test::InstalledCoinTypes> m_CoinTypes;
    // Created anew in SetUp for each test and not deleted by the fixture.
    PlayerProgress* m_Progress = nullptr;
};

// Weights 0 and 1 make tier 1 certain, and its one entry has target 1, so the roll starts again in
// drop 1. The result is the id of the entry finally reached, not that of the nested entry.
TEST_F(RewardsTest, ANestedEntryRollsAgainInTheDropItNames)
{
    Install({{0, {0.0f, 1.0f}}, {1, {1.0f}}}, {
                                                  {0, DropEntry::kStageCoins, 1, 0, false, 0, 1.0f},
                                                  {0, DropEntry::kNestedDrop, 1, 0, false, 1, 1.0f},
                                                  {1, DropEntry::kCurrency, 4, 2, false, 0, 1.0f},
                                              });
    s_Draws = {0.5f};
    EXPECT_EQ(Rewards::RollLoot(0), 2) << "tier 1 of drop 0 leads to drop 1's only entry";
    EXPECT_EQ(s_Drawn, 1) << "only the tier of drop 0 had a choice";
}

// Broken tables must end in -1 and one logged warning per roll, so that callers can treat the
// outcome as nothing won.
TEST_F(RewardsTest, BrokenDropDataGivesNoEntryAndAWarningInsteadOfAnEndlessRollOrACrash)
{
    // Drops 0 and 1 point at each other, which would go round forever without a limit on the
    // depth. The third row has group 7, which no entry uses, and drop 9 lies beyond the three
    // rows.
    Install({{0, {1.0f}}, {1, {1.0f}}, {7, {1.0f}}}, {
                                                         {0, DropEntry::kNestedDrop, 1, 0, false, 0, 1.0f},
                                                         {1, DropEntry::kNestedDrop, 0, 0, false, 0, 1.0f},
                                                     });
    const struct
    {
        const char* name;
        int32_t drop;
        const char* warning;
    } cases[] = {
        {"two drops naming each other", 0, Rewards::kDropChainTooDeep},
        {"a tier without entries", 2, Rewards::kNoCandidates},
        {"an unknown drop", 9, "No drop "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The log keeps growing over the cases, so the check compares counts instead of expecting
        // a single entry.
        const int before = EntriesContaining(c.warning);
        EXPECT_EQ(Rewards::RollLoot(c.drop), -1);
        EXPECT_EQ(EntriesContaining(c.warning), before + 1);
        // This rolls a second time and logs another warning, which is why the count is checked
        // before it.
        EXPECT_EQ(Rewards::CreateItem(Rewards::RollLoot(c.drop), m_Progress), nullptr) << "nothing to grant";
    }
    EXPECT_EQ(ErrorsContaining("Exception"), 0);
}

// With a base value of 2, the weight of 8 goes through 8, 4, 2 and 1 as the grants add up. The
// other entry stays at 8 and serves as the yardstick.
TEST_F(RewardsTest, TheDiminishingCurrencyWeighsHalfAsMuchAfterEachGrant)
{
    (*m_Data->values->rows)[Rewards::kDiminishingBaseRow]->value = 2.0;
    Install({{0, {1.0f}}}, {
                               {0, DropEntry::kCurrency, 1, 3, true, 0, 8.0f},
                               {0, DropEntry::kCurrency, 1, 2, false, 0, 8.0f},
                           });
    // Entry 0 of weight w beside entry 1 of weight 8 is picked for draws below w / (w + 8).
    for (float weight : {8.0f, 4.0f, 2.0f, 1.0f})
    {
        SCOPED_TRACE(weight);
        // For weight 8 the threshold is 8 / 16 = 0.5, so the draws are 0.49 and 0.51. For weight 1
        // it is 1 / 9, about 0.111, so they are 0.101 and 0.121.
        const float threshold = weight / (weight + 8.0f);
        // The margin of 0.01 keeps float rounding from deciding the pick and is still narrow
        // enough to tell one weight from the next.
        s_Draws = {threshold - 0.01f, threshold + 0.01f};
        EXPECT_EQ(Rewards::RollLoot(0), 0);
        EXPECT_EQ(Rewards::RollLoot(0), 1);
        // The weight falls with a grant and not with a roll, so both rolls above still see the
        // same weight. Doubling is off, which leaves the draw queue untouched.
        Rewards::GrantOne(Item(0), nullptr, false, m_Progress);
    }
    EXPECT_EQ(DiminishingGrants(), 4);
    // Four grants of amount 1: the halving touches the weight, never the amount.
    EXPECT_EQ(Balance(3), 4.0);
}

TEST_F(RewardsTest, TheGatedCurrencyNeverDropsBeforeItsIdFlag)
{
    // Were the gate open, entry 0 would take draws below 100 / 101, about 0.990. The three draws
    // tried first all lie below that, so landing on entry 1 shows that entry 0 was left out.
    Install({{0, {1.0f}}}, {
                               {0, DropEntry::kCurrency, 1, Rewards::kGatedCurrency, false, 0, 100.0f},
                               {0, DropEntry::kCurrency, 1, 2, false, 0, 1.0f},
                           });
    for (float draw : {0.0f, 0.5f, 0.98f})
    {
        s_Draws = {draw};
        EXPECT_EQ(Rewards::RollLoot(0), 1) << draw;
    }
    // With the flag set, the same draw of 0.5 falls into entry 0's share.
    m_Progress->get_IdFlags()->Add(Rewards::kGatedCurrencyFlag);
    s_Draws = {0.5f};
    EXPECT_EQ(Rewards::RollLoot(0), 0);
}

// Currency amounts of one kind are added up before rounding, while coins are paid per item with
// its own multiplier.
TEST_F(RewardsTest, CurrenciesAreSummedPerKindAndRoundedOnceCoinsArePaidItemByItem)
{
    Install({{0, {1.0f}}}, {
                               {0, DropEntry::kCurrency, 1, 2, false, 0, 1.0f},
                               {0, DropEntry::kStageCoins, 3, 0, false, 0, 1.0f},
                               {0, DropEntry::kCurrency, 2, Rewards::kGatedCurrency, false, 0, 1.0f},
                               {0, DropEntry::kCurrency, 7, 4, false, 0, 1.0f},
                           });
    auto* items = corvane::Array<RewardItem*>::New(5);
    // Two items of 1 x 1.4 add up to 2.8, which rounds to 3. Rounding each of them first would
    // give 1 + 1 = 2.
    for (int32_t i = 0; i < 2; ++i)
    {
        (*items)[i] = Item(0);
        (*items)[i]->set_Multiplier(1.4);
    }
    (*items)[2] = Item(1);
    (*items)[2]->MultiplyBy(2.0);
    (*items)[3] = Item(2);
    (*items)[4] = Item(3);
    // Computed from a separate item, so the one in the array still has to work out and keep its
    // own amount during the grant.
    const double stageCoins = Rewards::ComputeCoinAmount(Item(1), nullptr, m_Progress);
    ASSERT_GT(stageCoins, 0.0);
    // Only the difference is compared, so the test does not depend on the coins a new progress
    // starts with.
    const double coinsBefore = m_Progress->get_Wallet()->get_Coins()->get_Amount();
    const int errorsBefore = ErrorsContaining("");

    Rewards::Grant(items, nullptr, false, m_Progress);
    EXPECT_EQ(Balance(2), 3.0) << "1.4 + 1.4 rounded once";
    EXPECT_EQ(m_Progress->get_Wallet()->get_Coins()->get_Amount() - coinsBefore, 2.0 * stageCoins);
    EXPECT_EQ((*items)[2]->cachedAmount.value, stageCoins) << "the multiplier is applied to the kept amount";
    EXPECT_EQ(ErrorsContaining(""), errorsBefore) << "kinds without a definition are skipped silently";
    // A null array must be accepted as nothing to grant; reaching the end without a crash is the
    // check.
    Rewards::Grant(nullptr, nullptr, false, m_Progress);
}

// Items are built by id here without rolling, so the weights play no part. The entry with the bare
// kind 2 is there for the case in which no amount can be computed.
TEST_F(RewardsTest, AmountsFollowTheirKind)
{
    Install({{0, {1.0f, 0.0f}}}, {
                                     {0, DropEntry::kCurrency, 0, 2, false, 0, 1.0f},
                                     {0, DropEntry::kCurrency, 0, 4, false, 0, 1.0f},
                                     {0, DropEntry::kHeroCoins, 2, 0, false, 0, 0.0f},
                                     {0, 2, 5, 0, false, 1, 1.0f},
                                     {0, DropEntry::kStageCoins, 1, 0, false, 0, 1.0f},
                                 });
    EXPECT_EQ(Item(0)->GetAmount(), 1.0) << "a currency amount is at least 1";
    EXPECT_EQ(Rewards::ComputeCurrencyAmount(Item(1), StageRef::New(1), m_Progress), 1.0)
        << "the growing currency's 0 is raised to 1";
    // A tenth of 25 is 2.5. It is multiplied by the growth for stage 7, then floored, and the
    // result is kept at 1 or more.
    RewardItem* growing = Item(1);
    growing->definition->target = 25;
    EXPECT_EQ(Rewards::ComputeCurrencyAmount(growing, StageRef::New(7), m_Progress),
              std::max(1.0, std::floor(2.5 * Progression::GetRepeatedGrowthForLevel(7))))
        << "a tenth of the amount grows with the stage";

    RewardItem* heroCoins = Item(2);
    // Set so that ignoring it shows: if it counted, the amount would be twice that of the two days
    // in the target.
    heroCoins->set_Multiplier(2.0);
    EXPECT_EQ(heroCoins->GetAmount(), m_Progress->get_Heroes()->GetCoinsForDays(2.0)) << "no multiplier";
    EXPECT_FALSE(heroCoins->cachedAmount.hasValue) << "nor a kept amount";

    EXPECT_EQ(kestrum::test::ScriptExceptionRaisedBy([](void* item) { static_cast<RewardItem*>(item)->GetAmount(); },
                                                     Item(3)),
              "InvalidOperationException");

    // This first read works out the amount for the current stage. SetStage has to drop the kept
    // value, or the next read would still return the old one.
    RewardItem* coins = Item(4);
    const double atCurrent = coins->GetAmount();
    coins->SetStage(StageRef::New(9));
    EXPECT_FALSE(coins->cachedAmount.hasValue);
    EXPECT_EQ(coins->GetAmount(), Progression::GetCoinReward(StageRef::New(9), false, OptionalDouble{}) *
                                      m_Progress->get_Stats()->GetBaseValue(Rewards::kCoinRewardStat));
    // Guards the check above: if both stages paid the same, a stale amount would pass it too.
    EXPECT_NE(coins->GetAmount(), atCurrent);
}

// CreateItems selects by group alone, while CreateAvailableItems also leaves out entries that no
// draw could reach.
TEST_F(RewardsTest, AvailableItemsAreThoseThatCanBeRolled)
{
    // One reason for exclusion per row: entry 1 belongs to another group, entry 2 weighs 0, entry
    // 3 is in a tier of weight 0, and entry 4 is in tier 2, for which the drop has no weight.
    Install({{0, {1.0f, 0.0f}}}, {
                                     {0, DropEntry::kCurrency, 1, 2, false, 0, 1.0f},
                                     {1, DropEntry::kCurrency, 1, 2, false, 0, 1.0f},
                                     {0, DropEntry::kCurrency, 1, 2, false, 0, 0.0f},
                                     {0, DropEntry::kCurrency, 1, 2, false, 1, 1.0f},
                                     {0, DropEntry::kCurrency, 1, 2, false, 2, 1.0f},
                                 });
    auto ids = [](corvane::Array<RewardItem*>* items) {
        std::vector<int32_t> found;
        for (RewardItem* item : *items)
            found.push_back(item->definition->id);
        return found;
    };
    EXPECT_EQ(ids(Rewards::CreateItems(0, m_Progress)), (std::vector<int32_t>{0, 2, 3, 4}));
    EXPECT_EQ(ids(Rewards::CreateAvailableItems(0, m_Progress)), (std::vector<int32_t>{0}));
    // A drop that does not exist gives an empty array and not null, since the helper loops over it
    // unchecked.
    EXPECT_TRUE(ids(Rewards::CreateItems(5, m_Progress)).empty());
}

TEST_F(RewardsTest, TheDiminishingCurrencyIsDoubledOnTheRewardScreenByStatFortyOnesChance)
{
    Install({{0, {1.0f}}}, {{0, DropEntry::kCurrency, 3, Rewards::kDiminishingCurrency, true, 0, 1.0f}});
    m_Progress->get_Stats()->SetEntry(StatEntry::New(Rewards::kDoubleChanceStat, 0.5f, 0.5f, false));
    // The chance is read back through the stats instead of assumed to be 0.5, so the draws below
    // sit exactly around the value the grant will use.
    const float chance = m_Progress->get_Stats()->GetStat(Rewards::kDoubleChanceStat);
    ASSERT_GT(chance, 0.0f);

    // Just above the chance, so the amount stays single and no screen is requested.
    s_Draws = {chance + 0.01f};
    Rewards::GrantOne(Item(0), nullptr, true, m_Progress);
    EXPECT_EQ(Balance(3), 3.0) << "the draw was above the chance";
    EXPECT_EQ(ScreenLoader::GetEntry(RewardScreen::get_StaticSceneName(), false), nullptr);

    // Equal to the chance, which still counts as a hit. The second grant may not double and leaves
    // this value queued, so the third grant is the one that uses it.
    s_Draws = {chance};
    Rewards::GrantOne(Item(0), nullptr, false, m_Progress);
    EXPECT_EQ(Balance(3), 6.0) << "doubling not allowed: no draw";
    EXPECT_EQ(s_Drawn, 1);

    Rewards::GrantOne(Item(0), nullptr, true, m_Progress);
    // The 6 from before plus twice 3.
    EXPECT_EQ(Balance(3), 12.0);
    ScreenEntry* screen = ScreenLoader::GetEntry(RewardScreen::get_StaticSceneName(), false);
    ASSERT_NE(screen, nullptr) << "the reward screen was asked for";
    // The arguments are still pending because the scene load has merely been started. The cast
    // also confirms that they are of the reward screen's own type.
    auto* args = dynamic_cast<RewardScreen::Args*>(screen->pendingArgs);
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(args->amount, 3.0) << "the screen shows the amount before doubling";
}
}
