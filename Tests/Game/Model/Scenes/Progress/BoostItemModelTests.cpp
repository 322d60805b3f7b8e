/*
 * Runs boost items through a complete PlayerProgress built on a small installed table, and checks
 * their units, saving, stat factors and survival of a progress reset. SetUp installs the game data
 * first, takes the boost model out of the new progress and adds a probe to the class-level
 * BoostItem::Changed. The tests change items and then compare the item, the probe's count and the
 * saves of m_ProgressStore. What was really written is checked by loading a second model from the
 * same store. Because the events and the clock are shared by the whole process, TearDown has to
 * put them back.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Game/Model/Scenes/Progress/BoostItemModel.h"
#include "Game/Model/Scenes/Progress/BoostItemTable.h"
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatEntry.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Platform/Corvane/System/Clock.h"
#include "Tests/Support/GameDataTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Counts the Changed announcements of every boost item.
class BoostItemProbe : public corvane::Object
{
    CORVANE_CLASS(BoostItemProbe, corvane::Object)
    static void OnChanged(BoostItem*) { ++s_Changes; }
    // Static because the handler is bound without a target object. It outlives a single test, so
    // SetUp sets it back to zero.
    static inline int s_Changes = 0;
};

// Plain values for one table row, copied field by field into a BoostItemDefinition in SetUp. For
// example, {2, 5, false} is an item that uses effect row 2, holds at most 5 units and is lost at a
// reset.
struct BoostItemRowValues
{
    int32_t effectIndex;
    int32_t maxCount;
    bool keptOnReset;
};

class BoostItemModelTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // A reset is raised here: only this test's models may hear it.
        PlayerProgress::ResetDone = nullptr;
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>();
        // Effect row and stat share a number here: row 1 gives stat 1 a base value of 0.5 per
        // unit, row 2 gives stat 2 0.25 per unit. The expected values below are built from these
        // two numbers.
        m_GameData->SetBonus(1, 1, 0.5f);
        m_GameData->SetBonus(2, 2, 0.25f);
        // Items 0 and 1 are lost at a reset, item 2 is kept; item 3 names an effect row that is missing.
        const BoostItemRowValues rows[] = {{1, 3, false}, {2, 5, false}, {2, 2, true}, {9, 4, true}};
        // The position in the array is the item id, so GetOrCreate(1) works with rows[1]. With
        // four rows, ids 0 to 3 have a definition, and the tests use 7 as an id without one.
        auto* table = static_cast<BoostItemTable*>(corvane::NewObject(corvane::ClassOf<BoostItemTable>()));
        table->rows = corvane::Array<BoostItemDefinition*>::New(static_cast<int64_t>(std::size(rows)));
        for (size_t i = 0; i < std::size(rows); ++i)
        {
            auto* row = static_cast<BoostItemDefinition*>(corvane::NewObject(corvane::ClassOf<BoostItemDefinition>()));
            row->effectIndex = rows[i].effectIndex;
            row->maxCount = rows[i].maxCount;
            row->keptOnReset = rows[i].keptOnReset;
            (*table->rows)[i] = row;
        }
        m_GameData->data->boostItemTable = table;
        BoostItemProbe::s_Changes = 0;
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Model = m_Progress->get_BoostItems();
        m_Probe = System::MulticastDelegate::New(corvane::ClassOf<BoostItemChanged>(), nullptr,
                                                 *corvane::ClassOf<BoostItemProbe>().FindMethod("OnChanged", 1));
        // Combine keeps the handlers already on the event and adds the probe to them. A plain
        // assignment at this point, after the progress was built, would drop whatever had been
        // registered by then.
        BoostItem::Changed =
            static_cast<BoostItemChanged*>(System::MulticastDelegate::Combine(BoostItem::Changed, m_Probe));
    }
    void TearDown() override
    {
        // One test fixes the clock. Clearing it here, before anything else, keeps that time out of
        // the tests that follow, even when an assertion ended the test early.
        corvane::ClearClockForTests();
        // The progress is still null if SetUp stopped before creating it, and then there is
        // nothing to release.
        if (m_Progress != nullptr)
        {
            m_Progress->get_TapModel()->Release();
            m_Progress->get_Heroes()->Release();
            m_Model->Release();
        }
        // Clearing the event removes the probe and any other handler still on it, so the next test
        // starts with an empty one.
        BoostItem::Changed = nullptr;
        PlayerProgress::ResetDone = nullptr;
        m_GameData.reset();
        GameFixture::TearDown();
    }
    // Loads a second model from the store the progress uses. It shows what was written, not what
    // m_Model merely holds in memory, so a null from its Find means that the item did not reach
    // the store.
    BoostItemModel* Reloaded()
    {
        BoostItemModel* other = BoostItemModel::New(m_ProgressStore, true);
        other->Load();
        return other;
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    System::MulticastDelegate* m_Probe = nullptr;
    PlayerProgress* m_Progress = nullptr;
    BoostItemModel* m_Model = nullptr;
};

// GetValue takes the units as an argument, so no item has to own any. The result is units times
// base value with no 1 added: one unit of item 0 gives 0.5, which is a factor below one, and three
// give 1.5. Zero units are the exception and give 1, since a 0 would wipe out the stat it
// multiplies.
TEST_F(BoostItemModelTest, TheValueIsOneForNoUnitsAndTheBaseValuePerUnitOtherwise)
{
    struct Case
    {
        int32_t id;
        int32_t units;
        float value;
    };
    const Case cases[] = {
        {0, 0, 1.0f},
        {0, 1, 0.5f},
        {0, 3, 1.5f},
        {1, 2, 0.5f},
        // No effect row, and no definition at all: the item changes nothing.
        {3, 2, 1.0f},
        {7, 2, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "item " << c.id << ", units " << c.units);
        EXPECT_FLOAT_EQ(m_Model->GetOrCreate(c.id)->GetValue(c.units), c.value);
    }
}

TEST_F(BoostItemModelTest, UnitsStopAtTheMaximumAndOnlyTheFirstStampsTheTime)
{
    const System::DateTime first = System::DateTime::Create(2026, 3, 1, 10, 0, 0);
    // A fixed clock lets the times be compared tick by tick.
    corvane::SetClockForTests(first.get_Ticks());
    BoostItem* item = m_Model->GetOrCreate(0);
    EXPECT_EQ(m_Model->GetOrCreate(0), item) << "one item per id";
    // The minimum date marks an item that has not gained a unit yet.
    EXPECT_EQ(item->acquiredAt.get_Ticks(), System::DateTime::get_MinValue().get_Ticks());
    EXPECT_FALSE(m_Model->Has(0));
    // Saves are compared as a difference, so those made while the progress and the item were set
    // up do not matter.
    const size_t savesBefore = SavesOf(m_ProgressStore).size();
    item->AddUnit();
    // The clock moves on by an hour before the second unit. If later units stamped the time too,
    // acquiredAt would read 11:00 instead of 10:00.
    corvane::SetClockForTests(first.AddHours(1).get_Ticks());
    item->AddUnit();
    item->AddUnit();
    EXPECT_EQ(item->count, 3);
    EXPECT_TRUE(m_Model->Has(0));
    EXPECT_EQ(item->acquiredAt.get_Ticks(), first.get_Ticks());
    EXPECT_EQ(BoostItemProbe::s_Changes, 3);
    EXPECT_EQ(SavesOf(m_ProgressStore).size(), savesBefore + 3) << "every unit is saved at once";
    EXPECT_FALSE(item->get_CanAdd());
    // Item 0 has a maximum of 3, so this fourth unit is dropped without an error: the count stays
    // at 3 and no event is raised.
    item->AddUnit();
    EXPECT_EQ(item->count, 3);
    EXPECT_EQ(BoostItemProbe::s_Changes, 3) << "a unit past the maximum raises nothing";

    BoostItem* back = Reloaded()->Find(0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->count, 3);
    EXPECT_EQ(back->get_Id(), 0);
    EXPECT_EQ(back->acquiredAt.get_Ticks(), first.get_Ticks());
}

TEST_F(BoostItemModelTest, AnItemTheGameDataDoesNotKnowCannotGainUnits)
{
    // The recorder has to exist before the first lookup of item 7, because the test expects that
    // lookup's warning as the first entry. Further entries are allowed, as more than one call
    // below may look the definition up.
    kestrum::test::LogEntryRecorder log;
    BoostItem* unknown = m_Model->GetOrCreate(7);
    EXPECT_EQ(unknown->get_Definition(), nullptr);
    EXPECT_FALSE(unknown->get_CanAdd());
    unknown->AddUnit();
    EXPECT_EQ(unknown->count, 0);
    EXPECT_EQ(BoostItemProbe::s_Changes, 0);
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_EQ(log.Entries()[0].message, std::string("No boost item 7") + GameDataLookup::kIndexWarningClosing);
}

TEST_F(BoostItemModelTest, AChangeOfAnItemThisModelDoesNotHoldIsNotSaved)
{
    // The model holds its own item 1 while a different object with the same id changes. The event
    // is raised for both kinds of item, so the model has to compare the object and not just the id
    // before it saves.
    m_Model->GetOrCreate(1);
    BoostItem* foreign = BoostItem::New(1);
    const size_t savesBefore = SavesOf(m_ProgressStore).size();
    foreign->AddUnit();
    EXPECT_EQ(BoostItemProbe::s_Changes, 1);
    EXPECT_EQ(SavesOf(m_ProgressStore).size(), savesBefore);
    EXPECT_EQ(Reloaded()->Find(1), nullptr);
    // Put replaces the item held under the id. The foreign item already has its one unit, which is
    // why the reloaded count is 1.
    m_Model->Put(1, foreign);
    EXPECT_EQ(m_Model->Find(1), foreign);
    EXPECT_EQ(Reloaded()->Find(1)->count, 1) << "Put writes the model";
    m_Model->Put(1, nullptr);
    EXPECT_EQ(m_Model->Find(1), foreign) << "a null item is not put";
}

TEST_F(BoostItemModelTest, ThePlayerStatsMultiplyAStatByTheOwnedItemsOfIt)
{
    // Items 1 and 2 both raise stat 2 (effect row 2, 0.25 a unit); item 0 raises stat 1.
    PlayerStats* stats = m_Progress->get_Stats();
    stats->SetEntry(StatEntry::New(2, 8.0f, 0.0f, true));
    stats->SetEntry(StatEntry::New(1, 8.0f, 0.0f, true));
    // The stat is read once before any unit is owned, so the later checks depend on the factor
    // alone and not on how the stat itself is worked out.
    const float before = stats->GetStat(2);
    m_Model->GetOrCreate(2);
    EXPECT_FLOAT_EQ(stats->GetStat(2), before) << "an item without units changes nothing";
    // Four units of item 1 give 4 * 0.25 = 1.0 and one unit of item 2 gives 0.25. The factors of
    // items for the same stat are multiplied, so the result is 0.25; a sum would give 1.25.
    for (int i = 0; i < 4; ++i)
        m_Model->GetOrCreate(1)->AddUnit();
    m_Model->GetOrCreate(2)->AddUnit();
    EXPECT_FLOAT_EQ(m_Model->GetStatFactor(2), 1.0f * 0.25f);
    EXPECT_FLOAT_EQ(stats->GetStat(2), before * 0.25f);
    EXPECT_FLOAT_EQ(m_Model->GetStatFactor(1), 1.0f);
    // Two units of item 0 make 2 * 0.5 = 1.0, the same factor as owning none. The third unit
    // brings it to 1.5 and shows that the item does count.
    m_Model->GetOrCreate(0)->AddUnit();
    m_Model->GetOrCreate(0)->AddUnit();
    EXPECT_FLOAT_EQ(m_Model->GetStatFactor(1), 1.0f);
    m_Model->GetOrCreate(0)->AddUnit();
    EXPECT_FLOAT_EQ(m_Model->GetStatFactor(1), 1.5f);
}

TEST_F(BoostItemModelTest, AProgressResetKeepsOnlyTheItemsKeptThroughResets)
{
    m_Model->GetOrCreate(0)->AddUnit();
    m_Model->GetOrCreate(1)->AddUnit();
    m_Model->GetOrCreate(2)->AddUnit();
    m_Model->GetOrCreate(2)->AddUnit();
    // Item 7 has no definition that could mark it as kept, so the reset has to drop it as well.
    m_Model->GetOrCreate(7);
    // The reset is started on the progress and not on the boost model, so this also covers the
    // path from one to the other.
    m_Progress->Reset();
    EXPECT_EQ(m_Model->Find(0), nullptr);
    EXPECT_EQ(m_Model->Find(1), nullptr);
    EXPECT_EQ(m_Model->Find(7), nullptr);
    ASSERT_NE(m_Model->Find(2), nullptr);
    EXPECT_EQ(m_Model->Find(2)->count, 2);
    BoostItemModel* reloaded = Reloaded();
    EXPECT_EQ(reloaded->Find(0), nullptr) << "the store lost them too";
    ASSERT_NE(reloaded->Find(2), nullptr);
    EXPECT_EQ(reloaded->Find(2)->count, 2);
}
}

// SetUp looks the handler up by name and parameter count and dereferences the result at once, so
// OnChanged has to be listed here under that name and with one parameter.
CORVANE_DEFINE_CLASS(BoostItemProbe, GameAssembly, "Tests", "BoostItemProbe", corvane::kClassPublic,
                     CORVANE_METHOD(OnChanged))
