// The enum-addressed table and the collection store over the game's engine and a progress store.

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Screens/CollectionStore.h"
#include "Game/Model/Screens/EnumTable.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

namespace presentation_lookup_tests
{
// Values double as row indexes in the table. Fog, at 3, lies one past the last of the three rows
// that the fixture makes.
enum class Weather : int32_t
{
    Clear = 0,
    Rain = 1,
    Storm = 2,
    Fog = 3,
};
CORVANE_DECLARE_ENUM(Weather)

// A row with its id and a label to tell rows apart.
class WeatherRow : public corvane::Object
{
    CORVANE_CLASS(WeatherRow, corvane::Object)
    int32_t id = 0;
    // Set to 100 plus the row's index, so a check can tell which row came back without relying on
    // the id.
    int32_t label = 0;
};

CORVANE_DEFINE_ENUM(Weather, GameAssembly, "Tests", "Weather", corvane::kClassPublic, CORVANE_ENUM_VALUE(Clear),
                    CORVANE_ENUM_VALUE(Rain), CORVANE_ENUM_VALUE(Storm), CORVANE_ENUM_VALUE(Fog))
}

CORVANE_DEFINE_CLASS(presentation_lookup_tests::WeatherRow, GameAssembly, "Tests", "WeatherRow",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(id, corvane::kFieldPublic),
                     CORVANE_FIELD(label, corvane::kFieldPublic))

namespace presentation_lookup_tests
{
using WeatherTable = EnumTable<Weather, WeatherRow>;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

class PresentationLookupTest : public kestrum::test::GameFixture
{
protected:
    // Rows for Clear, Rain and Storm (Fog has none) with ids 7, 0 and 3.
    static WeatherTable* NewTable()
    {
        auto* table = static_cast<WeatherTable*>(corvane::NewObject(corvane::ClassOf<WeatherTable>()));
        table->rows = corvane::Array<WeatherRow*>::New(3);
        // The ids match neither the indexes nor the enum values, so a lookup by id cannot succeed
        // by reading a row at that position. The 0 belongs to a row that the id lookup must leave
        // out.
        const int32_t ids[] = {7, 0, 3};
        for (int32_t i = 0; i < 3; ++i)
        {
            auto* row = static_cast<WeatherRow*>(corvane::NewObject(corvane::ClassOf<WeatherRow>()));
            row->id = ids[i];
            row->label = 100 + i;
            table->rows->UncheckedAt(static_cast<size_t>(i)) = row;
        }
        return table;
    }
    // Turns a missing row into -1, so a failed lookup shows up as a wrong label instead of a null
    // dereference.
    static int32_t LabelOf(WeatherRow* row) { return row != nullptr ? row->label : -1; }
};

TEST_F(PresentationLookupTest, TheTableAnswersByIdsAboveZero)
{
    WeatherTable* table = NewTable();
    EXPECT_EQ(table->GetById(0), nullptr);
    EXPECT_EQ(table->GetById(-3), nullptr);
    EXPECT_EQ(table->byId, nullptr) << "ids of 0 and below build nothing";
    // The first lookup with an id above 0 builds the byId index, which the lookups before it left
    // null.
    EXPECT_EQ(LabelOf(table->GetById(7)), 100);
    EXPECT_EQ(LabelOf(table->GetById(3)), 102);
    EXPECT_EQ(table->GetById(5), nullptr);
    EXPECT_EQ(table->byId->get_Count(), 2) << "the row of id 0 is not listed";
}

TEST_F(PresentationLookupTest, TheTableAnswersByValueAndNameAndWarnsOfWhatItLacks)
{
    WeatherTable* table = NewTable();
    // Rain has the value 1 and so finds the second row, labelled 101.
    EXPECT_EQ(LabelOf(table->GetByIndex(Weather::Rain)), 101);
    EXPECT_EQ(LabelOf(table->GetByName(Str("Storm"))), 102);
    struct Lacking
    {
        const char* name;
        WeatherRow* row;
    };
    // All three lookups run while this list is being built, before the first pass of the loop.
    // Both warnings about Fog are therefore already logged when the first entry is checked.
    for (const Lacking& lacking :
         {Lacking{"Fog", table->GetByIndex(Weather::Fog)}, Lacking{"Fog", table->GetByName(Str("Fog"))},
          Lacking{"Hail", table->GetByName(Str("Hail"))}})
    {
        SCOPED_TRACE(lacking.name);
        EXPECT_EQ(lacking.row, nullptr);
        // Fog is looked up once by value and once by name, which makes two entries; Hail is looked
        // up once. The first letter is enough to tell the two names apart.
        EXPECT_EQ(EntriesContaining(std::string(EnumTableTexts::kNoRowBefore) + lacking.name),
                  lacking.name[0] == 'F' ? 2 : 1);
    }
    // A null name finds no row, just as an unknown one does.
    EXPECT_EQ(table->GetByName(nullptr), nullptr);
}

TEST_F(PresentationLookupTest, CountsAreStoredByKeyAndSavedWithTheStore)
{
    CollectionStore* store = CollectionStore::New(m_ProgressStore, false);
    // An unknown key gives null and not a count of zero, so callers have to check before reading
    // Count.
    EXPECT_EQ(store->Get(Str("shells")), nullptr);
    const size_t savesBefore = SavesOf(m_ProgressStore).size();
    store->Set(Str("shells"), CollectedCount::New(3));
    EXPECT_EQ(SavesOf(m_ProgressStore).size(), savesBefore + 1) << "a set saves the store";

    // A second store over the same data has to call Load before it can see the saved count.
    CollectionStore* reloaded = CollectionStore::New(m_ProgressStore, false);
    reloaded->Load();
    ASSERT_NE(reloaded->Get(Str("shells")), nullptr);
    EXPECT_EQ(reloaded->Get(Str("shells"))->Count, 3);

    reloaded->Delete();
    // Read through a third store, so the check covers what was kept in the progress store and not
    // just what the deleting object holds in memory.
    CollectionStore* afterDelete = CollectionStore::New(m_ProgressStore, false);
    afterDelete->Load();
    EXPECT_EQ(afterDelete->Get(Str("shells")), nullptr);
}

TEST_F(PresentationLookupTest, ANullCountStoresAndWritesNothing)
{
    CollectionStore* store = CollectionStore::New(m_ProgressStore, false);
    store->Set(Str("shells"), CollectedCount::New(2));
    // Taken after the first valid set, so that only the two null sets below can change the keys or
    // the number of saves.
    const auto keysBefore = KeysOf(m_ProgressStore);
    const size_t savesBefore = SavesOf(m_ProgressStore).size();
    // Setting null is not a way to remove a count: the 2 stored before stays.
    store->Set(Str("shells"), nullptr);
    store->Set(Str("pearls"), nullptr);
    EXPECT_EQ(KeysOf(m_ProgressStore), keysBefore);
    EXPECT_EQ(SavesOf(m_ProgressStore).size(), savesBefore);
    EXPECT_EQ(store->Get(Str("shells"))->Count, 2);
}

TEST_F(PresentationLookupTest, OnlyARequirementOfTheCollectionKindCanBeMet)
{
    CollectionStore* store = CollectionStore::New(m_ProgressStore, false);
    store->Set(Str("shells"), CollectedCount::New(5));
    struct Case
    {
        const char* key;
        int32_t kind;
        int32_t target;
        bool met;
    };
    // Only kind 4 can be met, once the count reaches the target: 5 meets 5 but not 6. Kind 3 fails
    // although 5 is above its target of 1. A key with no stored count fails even for a target of
    // 0.
    for (const Case& c : {Case{"shells", 4, 5, true}, Case{"shells", 4, 6, false}, Case{"shells", 3, 1, false},
                          Case{"shells", 0, 0, false}, Case{"pearls", 4, 0, false}})
    {
        SCOPED_TRACE(testing::Message() << c.key << " kind " << c.kind << " target " << c.target);
        auto* requirement =
            static_cast<CollectionRequirement*>(corvane::NewObject(corvane::ClassOf<CollectionRequirement>()));
        requirement->key = Str(c.key);
        requirement->kind = c.kind;
        requirement->target = c.target;
        EXPECT_EQ(store->IsRequirementMet(requirement), c.met);
    }
    // A null requirement counts as not met.
    EXPECT_FALSE(store->IsRequirementMet(nullptr));
}
}
