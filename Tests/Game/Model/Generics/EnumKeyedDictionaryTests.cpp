/*
 * Exercises dictionaries keyed by an enumeration, or by its member names, over the progress store,
 * together with the comparer they can be given. Keys come from the enumeration itself, so a
 * dictionary knows them before anything is stored. Loading fills memory with defaults without
 * writing, while Set reaches the store under a path made of the dictionary's name and the member's
 * name.
 */
#include "Game/Base/SaveData/EnumStoredDictionary.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Creatures/Common/EnumComparers.h"
#include "Platform/Corvane/String.h"
#include "Tests/Game/Base/Generics/GenericsTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using GenericsFixtures::Colour;
using GenericsFixtures::Fruit;
using kestrum::test::Text;
using kestrum::test::Utf8;
using ::testing::IsEmpty;

namespace
{
class EnumKeyedDictionaryTest : public kestrum::test::GenericsTest
{
};

TEST_F(EnumKeyedDictionaryTest, AllKeysIsOneArrayOfEveryMemberAscendingByValue)
{
    auto* colours = EnumStoredDictionary<Colour, int32_t>::New(m_ProgressStore, Text("colours"));
    auto* keys = colours->AllKeys();
    // The same array object is returned again, so callers share it and a change made by one would
    // be seen by the others.
    EXPECT_EQ(colours->AllKeys(), keys);
    ASSERT_EQ(keys->get_Length(), 3);
    EXPECT_EQ(keys->UncheckedAt(0), Colour::Red);
    EXPECT_EQ(keys->UncheckedAt(1), Colour::Green);
    EXPECT_EQ(keys->UncheckedAt(2), Colour::Blue);
    // No key list was given to this dictionary, so GetKeys falls back to the full member array.
    EXPECT_EQ(colours->GetKeys(), keys);
    EXPECT_FALSE(colours->get_HasKeyList());
}

TEST_F(EnumKeyedDictionaryTest, TryParseKeyOfTheEnumerationForm)
{
    auto* fruits = EnumStoredDictionary<Fruit, int32_t>::New(m_ProgressStore, Text("fruits"));
    // Starts at a member that neither parse yields, so each write to key can be seen.
    Fruit key = Fruit::Cherry;
    EXPECT_TRUE(fruits->TryParseKey(Text("Banana"), key));
    EXPECT_EQ(key, Fruit::Banana);
    EXPECT_FALSE(fruits->TryParseKey(Text(""), key));
    // A failed parse still overwrites key, here with Apple, so callers must go by the returned
    // bool.
    EXPECT_EQ(key, Fruit::Apple);
    EXPECT_THAT(WarningsSinceMark(), IsEmpty());
    // Empty text fails silently, while a name that is no member logs one warning.
    EXPECT_FALSE(fruits->TryParseKey(Text("Plum"), key));
    EXPECT_EQ(WarningsSinceMark().size(), 1u);
}

TEST_F(EnumKeyedDictionaryTest, TheNameFormTakesExactNamesOnlyAndSilently)
{
    auto* named = EnumNameStoredDictionary<Fruit, int32_t>::New(m_ProgressStore, Text("named"));
    corvane::String* key = nullptr;
    EXPECT_TRUE(named->TryParseKey(Text("Cherry"), key));
    EXPECT_EQ(Utf8(key), "Cherry");
    EXPECT_FALSE(named->TryParseKey(Text("cherry"), key));
    // Unlike the enumeration form, a refused name is handed back as it was given, and null comes
    // back as empty text.
    EXPECT_EQ(Utf8(key), "cherry");
    EXPECT_FALSE(named->TryParseKey(nullptr, key));
    EXPECT_EQ(Utf8(key), "");
    EXPECT_THAT(WarningsSinceMark(), IsEmpty());
    EXPECT_EQ(named->NameSet(), named->NameSet());
    auto* names = named->Names();
    ASSERT_EQ(names->get_Length(), 3);
    EXPECT_EQ(Utf8(names->UncheckedAt(0)), "Apple");
    EXPECT_EQ(Utf8(names->UncheckedAt(2)), "Cherry");
}

TEST_F(EnumKeyedDictionaryTest, LoadOverAnEmptyStoreCachesEveryMemberWithTheDefault)
{
    auto* fruits = EnumStoredDictionary<Fruit, int32_t>::New(m_ProgressStore, Text("fruits"));
    fruits->Load(2);
    EXPECT_EQ(fruits->get_Count(), 3);
    EXPECT_EQ(fruits->get_Item(Fruit::Cherry), 2);
    // The default of 2 is held for the three members in memory alone; loading writes no key.
    EXPECT_THAT(StoredKeys(m_ProgressStore), IsEmpty());
}

TEST_F(EnumKeyedDictionaryTest, TheComparerComparesAndHashesByValue)
{
    auto* comparer = EnumComparers::For<Colour>();
    EXPECT_EQ(EnumComparers::For<Colour>(), comparer);
    EXPECT_TRUE(comparer->Equals(Colour::Green, Colour::Green));
    EXPECT_FALSE(comparer->Equals(Colour::Green, Colour::Blue));
    // The hash is the member's numeric value, 9 for Blue, and not its position among the members,
    // which would be 2.
    EXPECT_EQ(comparer->GetHashCode(Colour::Blue), 9);
    auto* colours = EnumStoredDictionary<Colour, int32_t>::New(m_ProgressStore, Text("colours"), comparer);
    EXPECT_EQ(colours->get_Comparer(), comparer);
    colours->Set(Colour::Blue, 4);
    // Reads past the dictionary to the store itself, which pins the key format: name, slash,
    // member name.
    EXPECT_EQ(m_ProgressStore->Get<int32_t>(Text("colours/Blue")), 4);
}
}
