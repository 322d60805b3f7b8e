/*
 * Checks the levelled-entries model against a small game built afresh for each test. SetUp
 * installs the game data, then the currencies and the entry table on top of it, builds the
 * player's progress on the stores and loads the model; the tests then edit rows, levels, slots and
 * the balance directly and look at what the model does. One static listener is bound to the taken,
 * levelled and reset events alike, so its list shows which ids were announced and in what order,
 * but not by which event. Those events and PlayerProgress::ResetDone are static too, so the
 * fixture clears them to keep tests apart.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Model/Screens/PurchaseStateModel.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Game/Model/TapLoop/LevelledEntry.h"
#include "Game/Model/TapLoop/LevelledEntryTable.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Tests/Game/Views/TapLoop/LevelledEntryTestSupport.h"
#include "Tests/Support/CurrencyTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The player's levelled entries: their prices, slots, levels and resets over the kind-1 currency,
// and what the progress store keeps of them.

namespace levelled_entries_tests
{
// Notes the model's events.
class EntryListener : public corvane::Object
{
    CORVANE_CLASS(EntryListener, corvane::Object)

    static void OnEntry(LevelledEntry* entry) { s_Events.push_back(entry->get_Id()); }

    // Static because the handler has no target object to keep state in. It outlives a test, so
    // SetUp empties it before the model can raise anything.
    static inline std::vector<int32_t> s_Events;
};
}

// Handler() finds OnEntry by its name through the class data, so renaming the method means
// changing the entry here and the string there together.
CORVANE_DEFINE_CLASS(levelled_entries_tests::EntryListener, GameAssembly, "Tests", "EntryListener",
                     corvane::kClassPublic, CORVANE_METHOD(OnEntry))

namespace levelled_entries_tests
{
// Every entry id has a row: base cost 10, exponent 1, addend 5 (10, 15, 20, 25...), reset factor
// 0.5, opened after stage 5, capped at level 10; the gold entry follows store product 7. The kind-1
// account is a currency of its own; the player has reached stage 20.
class LevelledEntriesTest : public kestrum::test::GameFixture
{
protected:
    static constexpr int32_t kGoldProduct = 7;

    void SetUp() override
    {
        GameFixture::SetUp();
        EntryListener::s_Events.clear();
        // A reset is raised here: only this test's models may hear it, not those earlier tests left.
        PlayerProgress::ResetDone = nullptr;
        // The order matters: the currencies and the entry table are both installed into this game
        // data, and the progress built afterwards runs on it.
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>();
        m_Currencies = std::make_unique<kestrum::test::InstalledCurrencies>(
            m_GameData->data, std::initializer_list<kestrum::test::CurrencyRowValues>{{101}});
        kestrum::test::InstallLevelledEntryTable(m_GameData->data);
        // GoldSigil is the one entry here that follows a purchase. The group test depends on this
        // flag, and the zone test has to switch it off.
        Row(LevelledEntryId::GoldSigil)->purchaseBacked = true;
        Row(LevelledEntryId::GoldSigil)->productId = kGoldProduct;
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        // Well past the required stage 5, so the tests start with every row's stage condition met;
        // those about locked entries lower this or raise the required stages.
        m_Progress->get_StageProgress()->highestStage = 20;
        m_Model = m_Progress->get_LevelledEntries();
        m_Model->Load();
        // Assigned after Load, so the list holds just what the test itself causes.
        LevelledEntriesModel::EntryTaken = Handler();
        LevelledEntriesModel::EntryLevelled = Handler();
        LevelledEntriesModel::EntryReset = Handler();
    }
    void TearDown() override
    {
        // The delegates are static and would go on reporting to the listener in whatever test runs
        // next.
        LevelledEntriesModel::EntryTaken = LevelledEntriesModel::EntryLevelled = LevelledEntriesModel::EntryReset =
            nullptr;
        m_Progress->get_TapModel()->Release();
        kestrum::test::InstalledGameData::Run(nullptr);
        // Reverse order of SetUp: the currencies were built on the game data, so they go first,
        // after the progress has stopped being the running one.
        m_Currencies.reset();
        m_GameData.reset();
        GameFixture::TearDown();
    }
    static LevelledEntryEvent* Handler()
    {
        // The null target fits a static method; the 1 matches OnEntry's single parameter.
        return static_cast<LevelledEntryEvent*>(
            System::MulticastDelegate::New(corvane::ClassOf<LevelledEntryEvent>(), nullptr,
                                           *corvane::ClassOf<EntryListener>().FindMethod("OnEntry", 1)));
    }
    // Returns the live row, not a copy. Entries read the same object through their definition, so
    // a test can change a cap, a stage or a text key after Load and the entry follows at once.
    LevelledEntryDefinition* Row(LevelledEntryId id)
    {
        return (*m_GameData->data->levelledEntryTable->definitions)[static_cast<int32_t>(id)];
    }
    LevelledEntry* Entry(LevelledEntryId id) { return m_Model->GetEntry(static_cast<int32_t>(id)); }
    CurrencyAccount* Account() { return m_Progress->get_Wallet()->get_CurrencyKind1(); }
    // Adds to the balance without passing through the model, so it leaves no event in the
    // listener's list.
    void Give(double amount) { Account()->Add(nullptr, amount); }
    // Keeps the list's order, so comparisons check the sorting of the model's lists as well as
    // their contents.
    static std::vector<int32_t> Ids(LevelledEntriesModel::EntryList* list)
    {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < list->get_Count(); ++i)
            ids.push_back(list->get_Item(i)->get_Id());
        return ids;
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    std::unique_ptr<kestrum::test::InstalledCurrencies> m_Currencies;
    PlayerProgress* m_Progress = nullptr;
    LevelledEntriesModel* m_Model = nullptr;
};

// One expected price. Prices are rounded up to whole numbers, which is why the doubles can be
// compared exactly.
struct CostCase
{
    double exponent;
    int32_t level;
    double cost;
};

TEST_F(LevelledEntriesTest, EachLevelCostsThePreviousRaisedToTheExponentPlusTheAddendRoundedUp)
{
    // The exponent 1.1 rows show that rounding happens at each step and is carried on: 10^1.1 + 5
    // = 17.59 gives 18, then 18^1.1 + 5 = 29.03 gives 30, then 30^1.1 + 5 = 47.15 gives 48.
    // Carrying the unrounded 17.59 would give 29 at level 2. Levels 0 and -1 both cost the base
    // 10.
    const CostCase cases[] = {{1.0, -1, 10.0}, {1.0, 0, 10.0}, {1.0, 1, 15.0}, {1.0, 2, 20.0},
                              {1.1, 1, 18.0},  {1.1, 2, 30.0}, {1.1, 3, 48.0}};
    LevelledEntry* entry = Entry(LevelledEntryId::EmberSigil);
    for (const CostCase& c : cases)
    {
        // Changes the shared row in place; the cost has to be worked out from the current exponent
        // on each call for the later cases to hold.
        entry->definition->costExponent = c.exponent;
        EXPECT_EQ(entry->Cost(c.level), c.cost) << "exponent " << c.exponent << ", level " << c.level;
    }
}

TEST_F(LevelledEntriesTest, AResetCostsTheLevelsFromTwoUpTimesTheFactorRoundedHalfToEven)
{
    LevelledEntry* entry = Entry(LevelledEntryId::EmberSigil);
    // Levels 0 and 1 are free to reset because the sum starts at level 2, whose price is 20: 20 x
    // 0.5 = 10.
    const std::pair<int32_t, double> cases[] = {{0, 0.0}, {1, 0.0}, {2, 10.0}, {3, 22.0}, {4, 38.0}};
    for (const auto& [level, price] : cases)
    {
        entry->level = level;
        // Level 3: (20 + 25) x 0.5 = 22.5 rounds to the even 22; level 4: 37.5 to 38.
        EXPECT_EQ(entry->ResetPrice(), price) << "level " << level;
    }
}

TEST_F(LevelledEntriesTest, SlotsCostTenTimesEightToThePowerOfTheSlotBefore)
{
    // Slots are counted from 1, so the first has power 0: 10 x 8^0 = 10, then 10 x 8 = 80, then 10
    // x 64 = 640.
    EXPECT_EQ(LevelledEntriesModel::UnlockCost(1), 10.0);
    EXPECT_EQ(LevelledEntriesModel::UnlockCost(2), 80.0);
    EXPECT_EQ(LevelledEntriesModel::UnlockCost(3), 640.0);
}

TEST_F(LevelledEntriesTest, UnlockingASlotPaysForItAndOneThatCannotBePaidIsNotGiven)
{
    Give(100.0);
    EXPECT_TRUE(m_Model->UnlockSlot());
    EXPECT_TRUE(m_Model->UnlockSlot());
    EXPECT_EQ(m_Model->get_Slots(), 2);
    // 100 - 10 - 80 = 10. The player starts without slots, so these two calls buy the first and
    // the second.
    EXPECT_EQ(Account()->get_Balance(), 10.0);
    EXPECT_FALSE(m_Model->UnlockSlot()) << "the third slot costs 640";
    EXPECT_EQ(m_Model->get_Slots(), 2);
    EXPECT_EQ(Account()->get_Balance(), 10.0);
}

TEST_F(LevelledEntriesTest, TakingNeedsAFreeSlotAndChangesNothingWithoutOne)
{
    // Sets the count without paying, which keeps the balance at zero; taking the entry below still
    // succeeds, so the take itself costs nothing.
    m_Model->set_Slots(1);
    EXPECT_TRUE(m_Model->Take(Entry(LevelledEntryId::EmberSigil)));
    EXPECT_EQ(Entry(LevelledEntryId::EmberSigil)->level, 1);
    EXPECT_EQ(Entry(LevelledEntryId::EmberSigil)->order, 0);
    // Counted after the successful take, which may save; only the refused take is measured, and it
    // must write nothing.
    const auto saves = SavesOf(m_ProgressStore).size();
    EXPECT_FALSE(m_Model->Take(Entry(LevelledEntryId::FrostSigil)));
    EXPECT_EQ(Entry(LevelledEntryId::FrostSigil)->level, 0);
    // Just the first take is heard; the refused one raises no event.
    EXPECT_EQ(EntryListener::s_Events, std::vector<int32_t>{0});
    EXPECT_EQ(SavesOf(m_ProgressStore).size(), saves);
    EXPECT_FALSE(m_Model->HasFreeSlot());
}

TEST_F(LevelledEntriesTest, TakingAnEntryAtItsCapStillPlacesAndAnnouncesIt)
{
    m_Model->set_Slots(2);
    // A cap of 0 leaves no room for the level 1 that a take normally gives.
    Row(LevelledEntryId::FrostSigil)->maximumLevel = 0;
    EXPECT_TRUE(m_Model->Take(Entry(LevelledEntryId::FrostSigil)));
    EXPECT_EQ(Entry(LevelledEntryId::FrostSigil)->level, 0);
    // The level could not rise, so the entry ends with order -1, yet Take returned true and the
    // event was raised. Callers cannot read a true result as proof that the level changed.
    EXPECT_EQ(Entry(LevelledEntryId::FrostSigil)->order, -1);
    EXPECT_EQ(EntryListener::s_Events, std::vector<int32_t>{1});
}

TEST_F(LevelledEntriesTest, ALevelIsBoughtWithTheKindOneCurrencyUpToTheCap)
{
    m_Model->set_Slots(1);
    LevelledEntry* entry = Entry(LevelledEntryId::EmberSigil);
    m_Model->Take(entry);
    EXPECT_FALSE(m_Model->LevelUp(entry)) << "level 2 costs 20 and nothing is held";
    Give(35.0);
    // The price is that of the level being reached: going from 1 to 2 costs 20, so 35 leaves 15.
    EXPECT_TRUE(m_Model->LevelUp(entry));
    EXPECT_EQ(entry->level, 2);
    EXPECT_EQ(Account()->get_Balance(), 15.0);
    // Written straight into the entry to reach the cap without buying eight levels. The 1000 given
    // next makes sure that the refusal comes from the cap and not from the price.
    entry->level = 10;
    Give(1000.0);
    EXPECT_FALSE(m_Model->LevelUp(entry)) << "at the cap";
    // One id for the take and one for the single level bought; neither refused purchase is
    // announced.
    EXPECT_EQ(EntryListener::s_Events, (std::vector<int32_t>{0, 0}));
}

TEST_F(LevelledEntriesTest, AResetIsPaidForEmptiesTheEntryAndRenumbersTheOthers)
{
    m_Model->set_Slots(3);
    m_Model->Take(Entry(LevelledEntryId::EmberSigil));
    m_Model->Take(Entry(LevelledEntryId::FrostSigil));
    m_Model->Take(Entry(LevelledEntryId::StormSigil));
    // Raises the level without payment, so the account is still empty when the first reset is
    // tried.
    Entry(LevelledEntryId::EmberSigil)->level = 3;
    EXPECT_FALSE(m_Model->ResetEntry(Entry(LevelledEntryId::EmberSigil))) << "the reset costs 22";
    EXPECT_EQ(Entry(LevelledEntryId::EmberSigil)->level, 3);
    Give(30.0);
    EXPECT_TRUE(m_Model->ResetEntry(Entry(LevelledEntryId::EmberSigil)));
    EXPECT_EQ(Entry(LevelledEntryId::EmberSigil)->level, 0);
    // The reset at level 3 costs (20 + 25) x 0.5 = 22.5, rounded to 22, and 30 - 22 = 8.
    EXPECT_EQ(Account()->get_Balance(), 8.0);
    // The freed place 0 is closed up: the entries that held places 1 and 2 move to 0 and 1 and
    // keep their order.
    EXPECT_EQ(Ids(m_Model->TakenEntries(false)), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Entry(LevelledEntryId::FrostSigil)->order, 0);
    EXPECT_EQ(Entry(LevelledEntryId::StormSigil)->order, 1);
    EXPECT_FALSE(m_Model->ResetEntry(Entry(LevelledEntryId::EmberSigil))) << "not taken any more";
}

TEST_F(LevelledEntriesTest, PurchaseBackedEntriesFollowTheirProductAndComeFirstAmongTheTaken)
{
    m_Model->set_Slots(1);
    m_Model->Take(Entry(LevelledEntryId::StoneSigil));
    EXPECT_FALSE(Entry(LevelledEntryId::GoldSigil)->IsActive());
    m_Progress->get_PurchaseState()->SetProductActive(kGoldProduct, true);
    // The change of the product has already synced the model, so this is a second pass over an
    // active purchase. The level must stay at 1 and not rise again.
    m_Model->SyncPurchases();
    EXPECT_EQ(Entry(LevelledEntryId::GoldSigil)->level, 1);
    EXPECT_EQ(m_Model->TakenCount(), 1) << "a purchase-backed entry takes no slot";
    // The flag decides whether purchase-backed entries are included. Gold leads although
    // StoneSigil was taken earlier.
    EXPECT_EQ(Ids(m_Model->TakenEntries(true)), (std::vector<int32_t>{4, 3}));
    EXPECT_EQ(Ids(m_Model->TakenEntries(false)), std::vector<int32_t>{3});
    EXPECT_FALSE(m_Model->ResetEntry(Entry(LevelledEntryId::GoldSigil)));
    // Left out are 3, which is taken, and 4, which its purchase has made active.
    EXPECT_EQ(Ids(m_Model->AvailableEntries()), (std::vector<int32_t>{0, 1, 2, 5}));
    // The required stage has to be passed, not just reached: with 5 as the highest stage, entries
    // that require 5 are locked again, the already taken entry 3 among them.
    m_Progress->get_StageProgress()->highestStage = 5;
    EXPECT_EQ(Ids(m_Model->LockedEntries()), (std::vector<int32_t>{0, 1, 2, 3, 5}));
    EXPECT_TRUE(m_Model->UnlockWorthwhile() == false) << "nothing is open before stage 6";
}

TEST_F(LevelledEntriesTest, TheNoticeIsSetWhenALevelIsAffordableAndClearedWhenSeen)
{
    // No slot is open in this test, and the notice is set all the same. The check with 10 held
    // also shows that it follows the level price of 15 and not the first slot's price of 10.
    EXPECT_FALSE(m_Model->CheckNotice());
    Give(10.0);
    EXPECT_FALSE(m_Model->CheckNotice()) << "the first level costs 15";
    Give(5.0);
    EXPECT_TRUE(m_Model->CheckNotice());
    EXPECT_TRUE(m_Model->get_Notice());
    m_Model->ClearNotice();
    EXPECT_FALSE(m_Model->get_Notice());
}

TEST_F(LevelledEntriesTest, TheStoreKeepsLevelsPlacesAndCountersAndSlotsCoverTheTakenEntries)
{
    m_Model->set_Slots(3);
    m_Model->Take(Entry(LevelledEntryId::EmberSigil));
    m_Model->Take(Entry(LevelledEntryId::FrostSigil));
    m_Model->Take(Entry(LevelledEntryId::StormSigil));
    // Above the cap of 10 on purpose, to see that saving and loading pass the number through
    // unchanged.
    Entry(LevelledEntryId::FrostSigil)->level = 14;
    // The live model accepts fewer slots than it has taken entries; the count is raised to fit
    // when the store is read back.
    m_Model->set_Slots(1);
    m_Model->Write();

    LevelledEntriesModel* reloaded = FeatureModel::Create<LevelledEntriesModel>(m_ProgressStore, true);
    // A second model on the same store needs the progress attached before Load, as the first one
    // has its own.
    reloaded->Attach(m_Progress);
    reloaded->Load();
    EXPECT_EQ(reloaded->get_Slots(), 3) << "three entries were taken under one stored slot";
    EXPECT_EQ(reloaded->GetEntry(1)->level, 14) << "a stored level stays until it is clamped";
    EXPECT_EQ(reloaded->GetEntry(2)->order, 2);
    EXPECT_EQ(reloaded->AllEntries()->get_Count(), kLevelledEntryIdCount);
    reloaded->GetEntry(1)->ClampLevel();
    EXPECT_EQ(reloaded->GetEntry(1)->level, 10);

    // Delete removes what the store held, so the next model starts as for a new player, with no
    // slots and nothing taken.
    reloaded->Delete();
    LevelledEntriesModel* empty = FeatureModel::Create<LevelledEntriesModel>(m_ProgressStore, true);
    empty->Attach(m_Progress);
    empty->Load();
    EXPECT_EQ(empty->get_Slots(), 0);
    EXPECT_EQ(empty->TakenCount(), 0);
}
}

namespace levelled_entries_tests
{
TEST_F(LevelledEntriesTest, GameDataWithoutTheTableStillLoadsEntriesWithoutRows)
{
    m_GameData->data->levelledEntryTable = nullptr;
    // Load makes one entry per id and not per row, so the list stays complete and each entry's
    // definition is null. Code that reads a definition has to allow for that.
    m_Model->Load();
    ASSERT_EQ(m_Model->AllEntries()->get_Count(), kLevelledEntryIdCount);
    EXPECT_EQ(m_Model->GetEntry(0)->definition, nullptr);
    EXPECT_EQ(m_Model->TakenCount(), 0);
}

TEST_F(LevelledEntriesTest, PurchaseBackedEntriesFollowAChangeOfPurchasesAndAProgressReset)
{
    PurchaseStateModel* purchases = m_Progress->get_PurchaseState();
    purchases->SetProductActive(kGoldProduct, true);
    EXPECT_EQ(Entry(LevelledEntryId::GoldSigil)->level, 1) << "synced when the purchase began";
    purchases->SetProductActive(kGoldProduct, false);
    EXPECT_EQ(Entry(LevelledEntryId::GoldSigil)->level, 0) << "and when it ended";
    purchases->SetActiveUntil(kGoldProduct, System::DateTime::get_MaxValue()); // unannounced
    // SetUp cleared this delegate, so it can only be set if something built for this test
    // subscribed to it.
    ASSERT_NE(PlayerProgress::ResetDone, nullptr);
    PlayerProgress::ResetDone->Invoke();
    EXPECT_EQ(Entry(LevelledEntryId::GoldSigil)->level, 1) << "synced after a reset";
    m_Model->Release();
    // The same call dropped the level to 0 earlier in this test; after Release it must leave the
    // entry alone.
    purchases->SetProductActive(kGoldProduct, false);
    EXPECT_EQ(Entry(LevelledEntryId::GoldSigil)->level, 1) << "a released model no longer listens";
}

TEST_F(LevelledEntriesTest, TheCandidatesOfAGroupAreThoseWhoseRequiredStageIsOneOfItsStages)
{
    // Group 0 has 12 stages, group 1 three.
    auto* stages = KestrumEngine::ScriptableObject::CreateInstance<StageTable>();
    stages->rows = corvane::Array<StageRow*>::New(15);
    for (int32_t i = 0; i < 15; ++i)
    {
        auto* row = static_cast<StageRow*>(corvane::NewObject(corvane::ClassOf<StageRow>()));
        // The first twelve rows form group 0 and the last three group 1.
        row->group = i < 12 ? 0 : 1;
        (*stages->rows)[i] = row;
    }
    m_GameData->data->stageTable = stages;
    // Required stages by entry id. Entry 4 requires stage 1, which lies in both groups, and is
    // still missing from the results: it is purchase-backed and its product is not active.
    const int32_t required[] = {2, 3, 12, 13, 1, 0};
    for (int32_t id = 0; id < kLevelledEntryIdCount; ++id)
        Row(static_cast<LevelledEntryId>(id))->requiredStage = required[id];
    EXPECT_EQ(Ids(m_Model->AvailableEntriesInGroup(0)), (std::vector<int32_t>{0, 1, 2}))
        << "stage 13 lies past the group, and there is no stage 0";
    // Stages are numbered from 1 within their group. Group 1 therefore covers 1 to 3 and picks the
    // entries that require 2 and 3; by overall numbers it would cover 13 to 15 and pick entry 3.
    EXPECT_EQ(Ids(m_Model->AvailableEntriesInGroup(1)), (std::vector<int32_t>{0, 1}));
    EXPECT_TRUE(m_Model->AvailableEntriesInGroup(2)->get_Count() == 0) << "a group without stages";
    m_Model->set_Slots(1);
    m_Model->Take(Entry(LevelledEntryId::EmberSigil));
    EXPECT_EQ(Ids(m_Model->AvailableEntriesInGroup(1)), std::vector<int32_t>{1}) << "a taken entry is no candidate";
}

TEST_F(LevelledEntriesTest, TheEntriesOfAZoneAreTheCandidatesWhoseRequiredStageLiesInIt)
{
    // Zone 0 holds stages 1 to 10, zone 1 stages 11 to 20; the highest stage reached is 20.
    auto* zones = static_cast<ZoneTable*>(corvane::NewObject(corvane::ClassOf<ZoneTable>()));
    zones->zones = corvane::Array<ZoneDefinition*>::New(2);
    for (int32_t i = 0; i < 2; ++i)
    {
        auto* zone = static_cast<ZoneDefinition*>(corvane::NewObject(corvane::ClassOf<ZoneDefinition>()));
        zone->index = i;
        zone->firstStage = 1 + 10 * i;
        zone->stageCount = 10;
        (*zones->zones)[i] = zone;
    }
    m_GameData->data->zoneTable = zones;
    // Entries 1 and 2 sit on either side of the border, 10 being the last stage of zone 0 and 11
    // the first of zone 1. Entry 3 requires 19 because a required stage has to be passed and the
    // highest is 20.
    const int32_t required[] = {2, 10, 11, 19, 25, 0};
    for (int32_t id = 0; id < kLevelledEntryIdCount; ++id)
        Row(static_cast<LevelledEntryId>(id))->requiredStage = required[id];
    // Otherwise entry 4 would be left out for its purchase, and its required stage of 25 would not
    // be tested.
    Row(LevelledEntryId::GoldSigil)->purchaseBacked = false;
    EXPECT_EQ(Ids(m_Model->GetForZone(0)), (std::vector<int32_t>{0, 1})) << "stage 0 lies before the zone";
    EXPECT_EQ(Ids(m_Model->GetForZone(1)), (std::vector<int32_t>{2, 3})) << "stage 25 is not reached";
    EXPECT_TRUE(m_Model->GetForZone(5)->get_Count() == 0) << "a zone the table does not have";
    m_Model->set_Slots(1);
    m_Model->Take(Entry(LevelledEntryId::EmberSigil));
    EXPECT_EQ(Ids(m_Model->GetForZone(0)), std::vector<int32_t>{1}) << "a taken entry is no candidate";
}

TEST_F(LevelledEntriesTest, AnEntryShowsItsTextsAndItsStatTextsAtTheLevelOrOneWhileNotTaken)
{
    auto* texts = Localization::Texts::New();
    const std::pair<const char*, const char*> pairs[] = {
        {"ember", "Ember sigil"}, {"ember.about", "Burns"}, {"full", "{6}|{5}"}, {"short", "+{6}"}, {"value", "<{0}>"}};
    for (const auto& [key, text] : pairs)
        texts->Add(corvane::String::New(key), corvane::String::New(text));
    kestrum::test::UseLocalizedTexts(texts);
    // Stat row 0: 10, then 5 more a level, shown with count 2; row 1: 1, then 1 more a level.
    const struct
    {
        float base;
        float increment;
    } stats[] = {{10.0f, 5.0f}, {1.0f, 1.0f}};
    for (int32_t i = 0; i < 2; ++i)
    {
        StatBonusRow* stat = (*m_GameData->bonusTable->rows)[i];
        stat->baseValue = stats[i].base;
        stat->increment = stats[i].increment;
        stat->firstTextKey = corvane::String::New("full");
        stat->secondTextKey = corvane::String::New("short");
        stat->valueTemplateKey = corvane::String::New("value");
        stat->count = 2;
    }
    // Changed after Load; the entry reads its keys and stat numbers from this row when a text is
    // asked for.
    LevelledEntryDefinition* row = Row(LevelledEntryId::EmberSigil);
    row->nameKey = corvane::String::New("ember");
    row->descriptionKey = corvane::String::New("ember.about");
    row->firstStat = 0;
    row->secondStat = 1;
    LevelledEntry* entry = Entry(LevelledEntryId::EmberSigil);
    EXPECT_EQ(entry->get_Name()->ToUtf8(), "Ember sigil");
    EXPECT_EQ(entry->get_Description()->ToUtf8(), "Burns");

    // The value is base + increment x (level - 1), with level 0 counted as 1: row 0 gives 10 at
    // level 0 and 10 + 5 x 2 = 20 at level 3, and row 1 gives 1 + 1 x 2 = 3. In the templates {6}
    // is that value and {5} the count; the next-level text puts the plain increment of 5 into the
    // short template.
    const struct
    {
        int32_t level;
        bool second;
        const char* full;
        const char* brief;
        const char* next;
        const char* value;
        const char* secondValue;
    } cases[] = {{0, false, "10|2", "+10", "+5", "<10>", ""},
                 {3, false, "20|2", "+20", "+5", "<20>", ""},
                 {3, true, "20|2", "+20", "+5", "<20>", "<3>"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        entry->level = c.level;
        // Without this flag the second value is an empty text, even though secondStat names a
        // valid row.
        row->hasSecondStat = c.second;
        EXPECT_EQ(entry->GetStatText()->ToUtf8(), c.full);
        EXPECT_EQ(entry->GetStatShortText()->ToUtf8(), c.brief);
        EXPECT_EQ(entry->GetNextStatText()->ToUtf8(), c.next);
        EXPECT_EQ(entry->GetValueText(false)->ToUtf8(), c.value);
        EXPECT_EQ(entry->GetValueText(true)->ToUtf8(), c.secondValue);
    }
    row->firstStat = 99;
    EXPECT_EQ(entry->GetStatText()->ToUtf8(), "") << "a stat row the table does not have";
    // An entry without a row answers with empty texts instead of failing.
    entry->definition = nullptr;
    EXPECT_EQ(entry->get_Name()->ToUtf8(), "");
    EXPECT_EQ(entry->GetValueText(false)->ToUtf8(), "");
    // The texts are installed globally and this fixture's TearDown does not remove them, so the
    // test does it itself.
    kestrum::test::ForgetLocalization();
}
}
