/*
 * Checks that SnapshotDictionary survives a trip through a KeyValueStore in its three saved forms:
 * whole records, keys and values as text, and values alone as text. Most tests save or plant data
 * under a key, load it into a dictionary and compare the entries. The number of warnings raised
 * along the way is part of the expected result, so a load that gives the right entries but warns
 * once too often fails.
 */
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/SnapshotDictionary.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Tests/Game/Base/Generics/GenericsTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using GenericsFixtures::Balance;
using GenericsFixtures::Colour;
using GenericsFixtures::Fruit;
using kestrum::test::Text;
using kestrum::test::Utf8;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

namespace
{
using Balances = SnapshotDictionary<corvane::String*, Balance*>;
using Flags = SnapshotDictionary<corvane::String*, bool>;
using FruitColours = SnapshotDictionary<Fruit, Colour>;

class SnapshotDictionaryTest : public kestrum::test::GenericsTest
{
protected:
    KeyValueStore* Store() { return m_ProgressStore; }
    // Writes the records as an array straight to the store, without going through a dictionary.
    // That makes it possible to plant data a dictionary could not hold itself, such as the same
    // key twice.
    template<class Record>
    void StoreRecords(const char* key, std::initializer_list<Record*> records)
    {
        auto* list = System::Collections::Generic::List<Record*>::New();
        for (Record* record : records)
            list->Add(record);
        Store()->SetArray(Text(key), list);
    }
};

TEST_F(SnapshotDictionaryTest, AnEmptyDictionarySavesACountOfZeroAndLoadsBackSilently)
{
    Balances::New()->Save(Store(), Text("balances"));
    // The default of -1 tells a stored count of 0 from a count that was never written.
    EXPECT_EQ(Store()->Get<int32_t>(KeyValueStore::ArrayCountKey(Text("balances")), -1), 0);
    Balances* loaded = Balances::New();
    // The entry put in beforehand shows that Load replaces the contents instead of merging into
    // them.
    loaded->set_Item(Text("stale"), Balance::New(1));
    loaded->Load(Store(), Text("balances"));
    EXPECT_EQ(loaded->get_Count(), 0);
    EXPECT_THAT(WarningsSinceMark(), IsEmpty());
}

TEST_F(SnapshotDictionaryTest, RecordsRoundTripWithTheirFields)
{
    Balances* saved = Balances::New();
    saved->set_Item(Text("gold"), Balance::New(12));
    saved->set_Item(Text("gems"), Balance::New(3));
    saved->SaveAndFlush(Store(), Text("balances"));
    // SaveAndFlush must reach the back end's save exactly once, however many records it writes.
    EXPECT_THAT(SavesOf(Store()), SizeIs(1));
    Balances* loaded = Balances::New();
    loaded->Load(Store(), Text("balances"));
    ASSERT_EQ(loaded->get_Count(), 2);
    EXPECT_EQ(loaded->get_Item(Text("gold"))->m_Amount, 12);
    EXPECT_EQ(loaded->get_Item(Text("gems"))->m_Amount, 3);
}

// Three records hold two distinct keys, so the count is 2 and a single warning covers the load.
// Which of the amounts 1 and 3 ends up under "a" is left open here.
TEST_F(SnapshotDictionaryTest, ARepeatedKeyLoadsOnceWithOneCountWarning)
{
    StoreRecords<Balances::Entry>("balances", {Balances::Entry::New(Text("a"), Balance::New(1)),
                                               Balances::Entry::New(Text("b"), Balance::New(2)),
                                               Balances::Entry::New(Text("a"), Balance::New(3))});
    Balances* loaded = Balances::New();
    loaded->Load(Store(), Text("balances"));
    EXPECT_EQ(loaded->get_Count(), 2);
    EXPECT_THAT(WarningsSinceMark(), SizeIs(1));
}

TEST_F(SnapshotDictionaryTest, ARecordWhoseKeyWasLostIsSkippedAndTheLoadGoesOn)
{
    StoreRecords<Balances::Entry>("balances", {Balances::Entry::New(Text("a"), Balance::New(1)),
                                               Balances::Entry::New(Text("b"), Balance::New(2))});
    // Removes just the Key field of record 0. The stored count still says 2 and the record's value
    // is still there, so the load has to notice the gap by itself and go on to record 1.
    Store()->DeleteKey(KeyValueStore::RecordFieldKey(KeyValueStore::ArrayElementKey(Text("balances"), 0), Text("Key")));
    Balances* loaded = Balances::New();
    loaded->Load(Store(), Text("balances"));
    EXPECT_EQ(loaded->get_Count(), 1);
    EXPECT_EQ(loaded->get_Item(Text("b"))->m_Amount, 2);
    EXPECT_THAT(WarningsSinceMark(), SizeIs(1));
}

TEST_F(SnapshotDictionaryTest, LoadKeysGivesEveryKeyTheValueAndWarnsForEachRepetition)
{
    auto* keys = System::Collections::Generic::List<corvane::String*>::New();
    for (const char* key : {"a", "b", "a"})
        keys->Add(Text(key));
    Store()->SetArray(Text("flags"), keys);
    Flags* flags = Flags::New();
    flags->LoadKeys(Store(), Text("flags"), true);
    EXPECT_EQ(flags->get_Count(), 2);
    EXPECT_TRUE(flags->get_Item(Text("a")));
    EXPECT_TRUE(flags->get_Item(Text("b")));
    const auto warnings = WarningsSinceMark();
    // The list repeats one key, "a", yet two warnings are expected. The first must name both the
    // repeated key and the array it came from.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_THAT(warnings[0], HasSubstr("'a'"));
    EXPECT_THAT(warnings[0], HasSubstr("flags"));
}

TEST_F(SnapshotDictionaryTest, DeleteLeavesNoKeyOfAnyFormAndALoadAfterItIsEmpty)
{
    Balances* saved = Balances::New();
    saved->set_Item(Text("gold"), Balance::New(12));
    saved->Save(Store(), Text("balances"));
    FruitColours* colours = FruitColours::New();
    colours->set_Item(Fruit::Banana, Colour::Green);
    colours->SaveAsText(Store(), Text("colours"));
    colours->SaveWithTextValues(Store(), Text("valueTexts"));
    // Guards the check after the deletes: if the saves had written nothing, an empty store would
    // prove nothing about Delete.
    ASSERT_THAT(KeysOf(Store()), ::testing::Not(IsEmpty()));

    // Delete is static and takes just the store and the key, so one call has to clear the data
    // whichever of the save methods wrote it.
    Balances::Delete(Store(), Text("balances"));
    FruitColours::Delete(Store(), Text("colours"));
    FruitColours::Delete(Store(), Text("valueTexts"));
    EXPECT_THAT(KeysOf(Store()), IsEmpty());
    // Loading a key that has no stored count gives an empty dictionary without a warning, just as
    // a saved count of 0 does.
    Balances* loaded = Balances::New();
    loaded->Load(Store(), Text("balances"));
    EXPECT_EQ(loaded->get_Count(), 0);
    EXPECT_THAT(WarningsSinceMark(), IsEmpty());
}

// The second TryAdd returns false and the first value, true, stays. The refusal is not silent: it
// leaves one warning that names the key.
TEST_F(SnapshotDictionaryTest, TryAddKeepsThePresentValueAndNamesTheKey)
{
    Flags* flags = Flags::New();
    EXPECT_TRUE(flags->TryAdd(Text("seen"), true));
    EXPECT_FALSE(flags->TryAdd(Text("seen"), false));
    EXPECT_TRUE(flags->get_Item(Text("seen")));
    const auto warnings = WarningsSinceMark();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr("seen"));
}

// Load empties the dictionary before it touches the store, so a caller that catches the exception
// is left with no entries, not the old ones. Save raises without changing the dictionary, which is
// why it is tried first, while the entry is still there.
TEST_F(SnapshotDictionaryTest, AMissingStoreEmptiesALoadBeforeRaisingAndLeavesASaveUnchanged)
{
    Flags* flags = Flags::New();
    flags->set_Item(Text("x"), true);
    EXPECT_THROW(flags->Save(nullptr, Text("flags")), corvane::ScriptThrow);
    EXPECT_EQ(flags->get_Count(), 1);
    EXPECT_THROW(flags->Load(nullptr, Text("flags")), corvane::ScriptThrow);
    EXPECT_EQ(flags->get_Count(), 0);
    EXPECT_THROW(Flags::Delete(nullptr, Text("flags")), corvane::ScriptThrow);
}

TEST_F(SnapshotDictionaryTest, EnumerationMembersRoundTripAsTheirNames)
{
    FruitColours* saved = FruitColours::New();
    saved->set_Item(Fruit::Cherry, Colour::Blue);
    saved->set_Item(Fruit::Apple, Colour::Red);
    saved->SaveAsText(Store(), Text("colours"));
    // Spells out the stored key in full, so a change to the key layout, which would orphan
    // existing save data, fails here. Cherry was set first and is therefore record 0.
    EXPECT_EQ(Utf8(Store()->Get<corvane::String*>(Text("{}[]colours#0.Key"))), "Cherry");
    FruitColours* loaded = FruitColours::New();
    loaded->LoadFromText(Store(), Text("colours"));
    ASSERT_EQ(loaded->get_Count(), 2);
    EXPECT_EQ(loaded->get_Item(Fruit::Cherry), Colour::Blue);
    saved->SaveWithTextValues(Store(), Text("values"));
    loaded->LoadWithTextValues(Store(), Text("values"));
    EXPECT_EQ(loaded->get_Item(Fruit::Apple), Colour::Red);
    EXPECT_THAT(WarningsSinceMark(), IsEmpty());
}

TEST_F(SnapshotDictionaryTest, AnUnreadableKeyTextSkipsItsRecordWithoutReadingTheValue)
{
    // Both texts of the first record are unreadable on purpose. Had the value been tried as well,
    // a warning would name "Nope"; the first warning names "Plum" and the second must not mention
    // the value.
    StoreRecords<FruitColours::TextEntry>("colours", {FruitColours::TextEntry::New(Text("Plum"), Text("Nope")),
                                                      FruitColours::TextEntry::New(Text("Apple"), Text("Green"))});
    FruitColours* loaded = FruitColours::New();
    loaded->LoadFromText(Store(), Text("colours"));
    EXPECT_EQ(loaded->get_Count(), 1);
    EXPECT_EQ(loaded->get_Item(Fruit::Apple), Colour::Green);
    const auto warnings = WarningsSinceMark();
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_THAT(warnings[0], HasSubstr("Plum"));
    EXPECT_THAT(warnings[1], ::testing::Not(HasSubstr("Nope")));
}
}
