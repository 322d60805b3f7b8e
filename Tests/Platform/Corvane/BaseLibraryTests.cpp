/*
 * Checks the script runtime's base types from C++: strings, arrays, untyped and generic
 * collections, and dates. The tests look at results and class records and, for arrays and generic
 * lists, at the byte offsets of fields inside the object. Errors that reach scripts as exceptions
 * go through RaisedExceptionClass, which turns a throw into a class name to compare. BoxInt
 * supplies integer keys and items to the untyped collections. The date test changes the time zone
 * of the whole process and puts it back at its end.
 */
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Collections.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <cstdlib>

namespace
{
using namespace corvane;
using kestrum::test::CorvaneTest;
using System::Collections::ArrayList;
using System::Collections::Hashtable;

class BaseLibrary : public CorvaneTest
{
};

// The class name of the exception the body raises, or "" when it raises none.
template<class Body>
std::string RaisedExceptionClass(Body&& body)
{
    // Only ScriptThrow is turned into a name; any other C++ exception leaves this helper and
    // reaches the caller.
    try
    {
        body();
    }
    catch (const ScriptThrow& thrown)
    {
        return thrown.GetException()->GetClass().GetName();
    }
    return "";
}

// Lookups in the tests box their number again instead of keeping the first box, so they succeed
// only if the collections compare boxed integers by value.
Object* BoxInt(int32_t value)
{
    return Box(ClassOf<int32_t>(), &value);
}

TEST_F(BaseLibrary, StringsDecodeUtf8IntoUtf16)
{
    struct Case
    {
        const char* name;
        std::string utf8;
        std::u16string units;
    };
    // Every byte that can't be decoded becomes its own U+FFFD, not one per broken sequence: C0 AF
    // gives two, ED A0 80 gives three, and the cut E2 82 gives two.
    const Case cases[] = {
        {"empty", "", u""},
        {"ascii", "Tap", u"Tap"},
        {"two and three bytes", "\xC3\xA9\xE2\x82\xAC", u"\u00E9\u20AC"},
        {"four bytes become a surrogate pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"stray continuation byte", "a\x80z", u"a\xFFFDz"},
        {"overlong form", "\xC0\xAF", u"\xFFFD\xFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"},
        {"cut sequence at the end", "ab\xE2\x82", u"ab\xFFFD\xFFFD"},
        {"embedded zero with a length", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        String* text = String::New(item.utf8.data(), item.utf8.size());
        // Built with the string's own length, so units after an embedded zero are compared as
        // well.
        EXPECT_EQ(std::u16string(text->GetChars(), static_cast<size_t>(text->GetLength())), item.units);
        EXPECT_EQ(&text->GetClass(), &ClassOf<String>());
    }
    EXPECT_EQ(String::New(nullptr)->GetLength(), 0);
    // Without a length the text ends at its first zero byte, which leaves the 5 units of "stops".
    EXPECT_EQ(String::New("stops\0here")->GetLength(), 5);
}

TEST_F(BaseLibrary, StringsCompareByContentAndConcatenate)
{
    String* first = String::New("Kes");
    String* joined = String::Concat(first, String::New("trum"));
    EXPECT_EQ(joined->ToUtf8(), "Kestrum");
    EXPECT_TRUE(joined->Equals(String::New("Kestrum")));
    // Strings of equal content must hash alike, or a table could not find a key through another
    // string object.
    EXPECT_EQ(joined->GetHashCode(), String::New("Kestrum")->GetHashCode());
    EXPECT_FALSE(joined->Equals(first));
    EXPECT_TRUE(String::op_Equality(nullptr, nullptr));
    EXPECT_FALSE(String::op_Equality(first, nullptr));
    EXPECT_EQ(String::Concat(nullptr, first)->ToUtf8(), "Kes");
    EXPECT_EQ(first->get_Chars(2), u's');
    // The length is 3, so index 2 is the last valid one and 3 the first that raises.
    EXPECT_EQ(RaisedExceptionClass([&] { first->get_Chars(3); }), "IndexOutOfRangeException");
}

TEST_F(BaseLibrary, ArraysLayTheirElementsOutAfterTheirLength)
{
    auto* numbers = Array<int32_t>::New(5);
    ASSERT_EQ(numbers->GetLength(), 5u);
    // The length is a size_t at byte 24; with its 8 bytes on a 64-bit platform, the elements start
    // at byte 32.
    EXPECT_EQ(reinterpret_cast<char*>(numbers->Data()) - reinterpret_cast<char*>(numbers), 32);
    EXPECT_EQ(*reinterpret_cast<size_t*>(reinterpret_cast<char*>(numbers) + 24), 5u);
    (*numbers)[4] = 9;
    EXPECT_EQ(numbers->Data()[4], 9);
    EXPECT_EQ(RaisedExceptionClass([&] { (*numbers)[5] = 1; }), "IndexOutOfRangeException");
    EXPECT_EQ(RaisedExceptionClass([] { NewArray(ClassOf<int32_t>(), -1); }), "OverflowException");
    EXPECT_EQ(&numbers->GetElementClass(), &ClassOf<int32_t>());
    // Class records are compared by address: an array must share the one record that ArrayClassOf
    // gives for its element class.
    EXPECT_EQ(&numbers->GetClass(), &ArrayClassOf(ClassOf<int32_t>()));
    EXPECT_STREQ(numbers->GetClass().GetName(), "Int32[]");

    ArrayBase* strings = NewArray(ClassOf<String>(), 2);
    // A string array holds references, so an element is the size of a pointer whatever the length
    // of the strings.
    EXPECT_EQ(strings->GetElementSize(), sizeof(void*));
    EXPECT_TRUE(strings->GetClass().HasReferences());
    EXPECT_FALSE(numbers->GetClass().HasReferences());
}

TEST_F(BaseLibrary, ArrayListGrowsInsertsRemovesAndEnumerates)
{
    auto* list = static_cast<ArrayList*>(NewObject(ClassOf<ArrayList>()));
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_EQ(list->Add(BoxInt(i)), i);
    // The list becomes first, 0 to 9, which is 11 items. Index 5 then holds 4, and removing it and
    // the 9 leaves first, 0, 1, 2, 3, 5, 6, 7, 8: nine items, with 5 at index 5.
    list->Insert(0, String::New("first"));
    list->RemoveAt(5);
    list->Remove(BoxInt(9)); // equal by value
    EXPECT_EQ(list->get_Count(), 9);
    EXPECT_TRUE(list->Contains(String::New("first")));
    EXPECT_EQ(list->IndexOf(BoxInt(5)), 5);
    EXPECT_EQ(RaisedExceptionClass([&] { list->get_Item(9); }), "ArgumentOutOfRangeException");

    auto* enumerator = static_cast<System::Collections::ArrayListEnumerator*>(list->GetEnumerator());
    int seen = 0;
    while (enumerator->MoveNext())
        ++seen;
    EXPECT_EQ(seen, 9);
    list->Add(nullptr);
    // The enumerator has already reached the end, yet a change to the list must still make its
    // next step raise rather than return false.
    EXPECT_EQ(RaisedExceptionClass([&] { enumerator->MoveNext(); }), "InvalidOperationException");
}

TEST_F(BaseLibrary, HashtableFindsKeysByValueAndEnumeratesEveryEntry)
{
    auto* table = static_cast<Hashtable*>(NewObject(ClassOf<Hashtable>()));
    for (int32_t i = 0; i < 100; ++i)
        table->Add(BoxInt(i), String::New(std::to_string(i).c_str()));
    // Setting a key that is absent adds it, which makes 101 entries, and keys of different classes
    // share the table.
    table->set_Item(String::New("key"), BoxInt(-1));
    EXPECT_EQ(table->get_Count(), 101);
    EXPECT_EQ(static_cast<String*>(table->get_Item(BoxInt(42)))->ToUtf8(), "42");
    EXPECT_EQ(*static_cast<int32_t*>(Unbox(table->get_Item(String::New("key")))), -1);
    // A missing key reads as null without raising, while a null key raises.
    EXPECT_EQ(table->get_Item(BoxInt(1000)), nullptr);
    EXPECT_EQ(RaisedExceptionClass([&] { table->Add(BoxInt(42), nullptr); }), "ArgumentException");
    EXPECT_EQ(RaisedExceptionClass([&] { table->get_Item(nullptr); }), "ArgumentNullException");
    table->Remove(BoxInt(42));
    EXPECT_FALSE(table->ContainsKey(BoxInt(42)));

    auto* enumerator = static_cast<System::Collections::HashtableEnumerator*>(table->GetEnumerator());
    int entries = 0;
    int64_t sum = 0;
    while (enumerator->MoveNext())
    {
        ++entries;
        // The string key "key" has no integer to unbox, so it counts as an entry but stays out of
        // the sum.
        if (&enumerator->get_Key()->GetClass() == &ClassOf<int32_t>())
            sum += *static_cast<int32_t*>(Unbox(enumerator->get_Key()));
        EXPECT_EQ(enumerator->get_Entry()._value, enumerator->get_Value());
    }
    EXPECT_EQ(entries, 100);
    // The keys 0 to 99 add up to 4950; without the removed 42 that is 4908. Together with the
    // count, this shows up a skipped or repeated entry.
    EXPECT_EQ(sum, 99 * 100 / 2 - 42);
}

TEST_F(BaseLibrary, GenericListKeepsItsItemsAndCountRightAfterTheHeader)
{
    using Strings = System::Collections::Generic::List<String*>;
    Strings* list = Strings::New();
    list->Add(String::New("a"));
    list->Add(String::New("b"));
    list->RemoveAt(0);
    EXPECT_EQ(list->get_Count(), 1);
    EXPECT_EQ(list->get_Item(0)->ToUtf8(), "b");
    // The items pointer sits at byte 16 and takes 8 bytes on a 64-bit platform, so the 32-bit
    // count follows at byte 24.
    EXPECT_EQ(*reinterpret_cast<void**>(reinterpret_cast<char*>(list) + 16), list->GetItems());
    EXPECT_EQ(*reinterpret_cast<int32_t*>(reinterpret_cast<char*>(list) + 24), 1);

    const Class& klass = list->GetClass();
    EXPECT_STREQ(klass.GetName(), "List`1");
    EXPECT_TRUE(klass.IsGenericInstance());
    EXPECT_EQ(klass.GetImage(), &CoreLibrary().GetImage());
    // Fatal on failure, because the next check reads the field at index 1.
    ASSERT_GE(klass.GetFields().size(), 2u);
    EXPECT_STREQ(klass.GetFields()[1].name, "_items");
    EXPECT_EQ(RaisedExceptionClass([&] { list->get_Item(1); }), "ArgumentOutOfRangeException");
    // Each element type gives the generic list a class record of its own.
    EXPECT_NE(&klass, &System::Collections::Generic::List<int32_t>::CorvaneStaticClass());
}

TEST_F(BaseLibrary, DateTimeKeepsTicksAndConvertsToUniversalTime)
{
    const char* previous = getenv("TZ");
    // Copied because setenv may invalidate what getenv returned; afterwards the old pointer only
    // tells whether TZ was set at all.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("TZ", "EST5", 1); // five hours west of UTC, no daylight saving
    tzset();
    System::DateTime local{};
    const int64_t noon = System::DateTime::kUnixEpochTicks + 12 * 3600 * System::DateTime::kTicksPerSecond;
    local.Construct(noon);
    EXPECT_EQ(local.get_Ticks(), noon);
    EXPECT_EQ(local.get_Kind(), System::DateTime::kUnspecified);
    System::DateTime utc = local.ToUniversalTime();
    // A time of unspecified kind is taken as local, so 12:00 becomes 17:00 UTC.
    EXPECT_EQ(utc.get_Ticks(), noon + 5 * 3600 * System::DateTime::kTicksPerSecond);
    EXPECT_EQ(utc.get_Kind(), System::DateTime::kUtc);
    // A time already marked as UTC must not be shifted a second time.
    EXPECT_EQ(utc.ToUniversalTime().get_Ticks(), utc.get_Ticks());
    EXPECT_EQ(RaisedExceptionClass([&] { local.Construct(-1); }), "ArgumentOutOfRangeException");
    // The checks above are EXPECTs, which carry on after a failure, so this point is still
    // reached. A failing ASSERT would return early and leave the changed zone to later tests. An
    // unset TZ is removed again rather than set to an empty string.
    if (previous != nullptr)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
}
