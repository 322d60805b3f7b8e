// The collection model's items, entries, pending list and ready lookups over the game data's
// collection table, a progress store and the settable UTC clock.

#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/SceneFlow/CollectionItems.h"
#include "Game/Model/Screens/CollectionStore.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Clock.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

namespace collection_entries_tests
{
using System::DateTime;

corvane::String* EntryText(const char* text)
{
    return corvane::String::New(text);
}

DateTime Utc(int32_t hour, int32_t minute)
{
    return DateTime::Create(2026, 5, 4, hour, minute, 0, 0, DateTime::kUtc);
}

// A missing item becomes readable text, so a lookup that finds nothing fails an expectation with a
// clear message instead of dereferencing null.
std::string IdOf(CollectionItem* item)
{
    return item != nullptr ? item->id->ToUtf8() : "(none)";
}

struct ItemValues
{
    const char* id;
    int32_t kind;
    int32_t order;
};

// A table of five items (two of kind 11) on a clock at 10:00 UTC, and a collection model over the
// progress store.
class CollectionEntriesTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Holding the clock makes readiness exact: a running entry due at 10:00 is ready now and
        // one due a second later is not.
        corvane::SetClockForTests(Utc(10, 0).get_Ticks());
        m_Data = std::make_unique<kestrum::test::InstalledGameData>();
        // Egg and shell share order 2, which leaves the id as the tie-break between them; feather
        // stands first in the table but has a higher order than egg.
        const ItemValues rows[] = {
            {"feather", 11, 3}, {"scale", 12, 1}, {"egg", 11, 2}, {"shell", 12, 2}, {"pearl", 12, 5}};
        m_Table = KestrumEngine::ScriptableObject::CreateInstance<CollectionTable>();
        m_Table->items = corvane::Array<CollectionItem*>::New(static_cast<int64_t>(std::size(rows)));
        for (size_t i = 0; i < std::size(rows); ++i)
        {
            auto* item = static_cast<CollectionItem*>(corvane::NewObject(corvane::ClassOf<CollectionItem>()));
            item->id = EntryText(rows[i].id);
            item->kind = rows[i].kind;
            item->order = rows[i].order;
            item->nameKey = EntryText((std::string("item_") + rows[i].id).c_str());
            item->duration = 3600.0;
            (*m_Table->items)[i] = item;
        }
        m_Data->data->collectionTable = m_Table;
        m_Model = CollectionStore::New(m_ProgressStore, false);
    }
    void TearDown() override
    {
        corvane::ClearClockForTests();
        m_Data.reset();
        GameFixture::TearDown();
    }
    CollectionItem* Item(const char* id) { return m_Table->FindItem(EntryText(id)); }
    // The item started `minutesAgo` before now, running for `minutes`.
    void Start(const char* id, int32_t minutesAgo, double minutes)
    {
        // The entry takes seconds, hence the factor of 60. Feather started 10 minutes ago for 120
        // minutes gets a start of 9:50 and 7200 seconds, so it is ready at 11:50.
        m_Model->SetEntry(Item(id),
                          CollectionEntry::New(CollectionEntryState::Running,
                                               DateTime::get_UtcNow().AddMinutes(-minutesAgo), minutes * 60.0));
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Data;
    CollectionTable* m_Table = nullptr;
    CollectionStore* m_Model = nullptr;
};

// An unknown id gives null and one log entry naming it, and a null id gives null too. Without a
// table even a known id finds nothing, and that is logged as an error.
TEST_F(CollectionEntriesTest, ItemsAreFoundByIdAndAnUnknownOrMissingTableIsLogged)
{
    EXPECT_EQ(IdOf(CollectionStore::GetItem(EntryText("egg"))), "egg");
    EXPECT_EQ(CollectionStore::GetItem(EntryText("comet")), nullptr);
    EXPECT_EQ(EntriesContaining(std::string(CollectionTable::kUnknownItemMessage) + "comet"), 1);
    EXPECT_EQ(CollectionStore::GetItem(nullptr), nullptr);

    m_Data->data->collectionTable = nullptr;
    EXPECT_EQ(CollectionStore::GetItem(EntryText("egg")), nullptr);
    EXPECT_EQ(ErrorsContaining(CollectionStore::kNoTableMessage), 1);
}

// A negative or NaN span counts as zero, so the ready time is the start itself, and a span too
// long for the calendar stops at the largest tick value. Ready includes the exact moment: 9:00
// plus 3600 s is 10:00, which equals the clock and passes, while 3601 s ends 10,000,000 ticks, or
// one second, later and does not.
TEST_F(CollectionEntriesTest, AnEntrysReadyTimeIsItsStartPlusItsSecondsAndItIsReadyOnlyWhileRunning)
{
    struct Case
    {
        const char* name;
        CollectionEntryState state;
        double seconds;
        int64_t readyTicks;
        bool ready;
    };
    const int64_t start = Utc(9, 0).get_Ticks();
    const Case cases[] = {
        {"running, an hour", CollectionEntryState::Running, 3600.0, Utc(10, 0).get_Ticks(), true},
        {"running, a second more", CollectionEntryState::Running, 3601.0, Utc(10, 0).get_Ticks() + 10000000, false},
        {"collected", CollectionEntryState::Collected, 60.0, Utc(9, 1).get_Ticks(), false},
        {"queued", CollectionEntryState::Queued, 0.0, start, false},
        {"negative span", CollectionEntryState::Running, -50.0, start, true},
        {"NaN span", CollectionEntryState::Running, std::numeric_limits<double>::quiet_NaN(), start, true},
        {"past the calendar", CollectionEntryState::Running, 1e300, DateTime::kMaxTicks, false},
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.name);
        CollectionEntry* entry = CollectionEntry::New(row.state, Utc(9, 0), row.seconds);
        EXPECT_EQ(entry->GetReadyTime().get_Ticks(), row.readyTicks);
        EXPECT_EQ(entry->get_IsReady(), row.ready);
    }
}

TEST_F(CollectionEntriesTest, EntriesAreSavedAndLoadedBackWithThePendingListRebuilt)
{
    Start("feather", 10, 120.0);
    // An available entry is saved but is not pending, so the count below stays at 1 for feather
    // alone.
    m_Model->SetEntry(Item("scale"), CollectionEntry::New(CollectionEntryState::Available, Utc(8, 0), 30.0));
    EXPECT_EQ(m_Model->get_Pending()->get_Count(), 1);

    // A second model shares only the store with the first, so what it returns after Load must have
    // come from the saved data.
    CollectionStore* reloaded = CollectionStore::New(m_ProgressStore, false);
    reloaded->Load();
    CollectionEntry* feather = reloaded->GetEntry(Item("feather"));
    ASSERT_NE(feather, nullptr);
    EXPECT_EQ(feather->get_State(), CollectionEntryState::Running);
    EXPECT_EQ(feather->GetReadyTime().get_Ticks(), Utc(11, 50).get_Ticks());
    ASSERT_NE(reloaded->GetEntry(Item("scale")), nullptr);
    EXPECT_EQ(reloaded->GetEntry(Item("scale"))->get_State(), CollectionEntryState::Available);
    EXPECT_EQ(reloaded->GetEntry(Item("egg")), nullptr);
    EXPECT_EQ(IdOf(reloaded->GetNextPending()), "feather");

    // Delete has to reach the store and not just this model's memory, which is why a third model
    // checks it.
    reloaded->Delete();
    CollectionStore* afterDelete = CollectionStore::New(m_ProgressStore, false);
    afterDelete->Load();
    EXPECT_EQ(afterDelete->GetEntry(Item("feather")), nullptr);
    EXPECT_EQ(afterDelete->GetNextPending(), nullptr);
}

// Ties are broken in steps: the ready time first, then the order, then the id. Scale, egg and
// shell all fall due at 10:30; scale leads with order 1, egg precedes shell by id at order 2, and
// pearl comes last at 11:30.
TEST_F(CollectionEntriesTest, TheNextPendingIsTheSoonestReadyThenTheLowestOrderAndReadyItemsLeaveTheList)
{
    EXPECT_EQ(m_Model->GetNextPending(), nullptr);
    Start("pearl", 0, 90.0);    // ready 11:30
    Start("shell", 0, 30.0);    // ready 10:30, order 2
    Start("egg", 0, 30.0);      // ready 10:30, order 2, id sorts first
    Start("scale", 0, 30.0);    // ready 10:30, order 1
    Start("feather", 60, 30.0); // ready already
    EXPECT_EQ(m_Model->get_Pending()->get_Count(), 4) << "a ready item is not pending";

    EXPECT_EQ(IdOf(m_Model->GetNextPending()), "scale");
    ASSERT_EQ(m_Model->get_Pending()->get_Count(), 4);
    EXPECT_EQ(IdOf(m_Model->get_Pending()->get_Item(1)), "egg");
    EXPECT_EQ(IdOf(m_Model->get_Pending()->get_Item(2)), "shell");
    EXPECT_EQ(IdOf(m_Model->get_Pending()->get_Item(3)), "pearl");

    // At 10:45 the three items due at 10:30 are ready and have left the list after the next
    // lookup, leaving pearl.
    corvane::SetClockForTests(Utc(10, 45).get_Ticks());
    EXPECT_EQ(IdOf(m_Model->GetNextPending()), "pearl");
    EXPECT_EQ(m_Model->get_Pending()->get_Count(), 1);

    // Pearl's ready time is still 11:30 here, 10:00 plus 5400 s, so it is the collected state that
    // takes it off the list.
    m_Model->SetEntry(Item("pearl"), CollectionEntry::New(CollectionEntryState::Collected, Utc(10, 0), 5400.0));
    EXPECT_EQ(m_Model->GetNextPending(), nullptr);
}

TEST_F(CollectionEntriesTest, TheFirstReadyOfAKindFollowsTheEntriesOrderAndSkipsOtherKindsAndStates)
{
    EXPECT_EQ(m_Model->GetFirstReadyOfKind(CollectionItem::kReminderKind), nullptr);
    Start("scale", 60, 10.0); // ready, kind 12
    Start("egg", 0, 10.0);    // kind 11, not ready
    // Feather is of the wanted kind and long past its time, so only its state keeps it from being
    // returned.
    m_Model->SetEntry(Item("feather"), CollectionEntry::New(CollectionEntryState::Collected, Utc(8, 0), 10.0));
    EXPECT_EQ(m_Model->GetFirstReadyOfKind(CollectionItem::kReminderKind), nullptr);
    EXPECT_EQ(IdOf(m_Model->GetFirstReadyOfKind(12)), "scale");

    corvane::SetClockForTests(Utc(10, 30).get_Ticks());
    EXPECT_EQ(IdOf(m_Model->GetFirstReadyOfKind(CollectionItem::kReminderKind)), "egg");
    // Feather now runs from 9:30 and was due at 9:40, before egg at 10:10, yet egg is still
    // returned: neither the ready time nor the place in the table decides, but the order in which
    // the entries were first stored.
    Start("feather", 60, 10.0);
    EXPECT_EQ(IdOf(m_Model->GetFirstReadyOfKind(CollectionItem::kReminderKind)), "egg")
        << "the entry stored first comes first";
}
}
