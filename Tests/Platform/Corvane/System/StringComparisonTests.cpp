/*
 * Checks the order and equality of strings under the comparison types, and that sorting and
 * searching follow the same order. Table rows go through String::Compare in both directions and
 * through String::Equals, so the three answers must agree. The last test sorts the same names in a
 * List and in an Array without passing a comparer, then searches the sorted list.
 */
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/ArrayMethods.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Tests/Platform/Corvane/ClassLibraryTestSupport.h"
#include "Tests/Support/CorvaneTestSupport.h"

namespace
{
using namespace corvane;
using kestrum::test::CorvaneTest;
using kestrum::test::RaisedClass;
using kestrum::test::S;
using kestrum::test::Utf8;

class StringComparisons : public CorvaneTest
{
};

// Reduces a comparison result to -1, 0 or 1, so the table relies on its sign and not on its size.
int32_t Sign(int32_t value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Each row is compared both ways: the reverse must give the opposite sign.
TEST_F(StringComparisons, EachComparisonTypeOrdersAsTheClassLibraryDoes)
{
    constexpr auto kCulture = StringComparison::CurrentCulture;
    constexpr auto kCultureNoCase = StringComparison::InvariantCultureIgnoreCase;
    constexpr auto kOrdinal = StringComparison::Ordinal;
    constexpr auto kOrdinalNoCase = StringComparison::OrdinalIgnoreCase;
    struct Case
    {
        const char* first;
        const char* second;
        StringComparison type;
        int32_t expected;
    };
    // In the culture rows case is a late tie-breaker: "apple" comes before "Apple", yet "Apple"
    // comes before "apples" because the extra letter outweighs case. Digits are compared one at a
    // time, so "item10" precedes "item9". Ignoring case does not ignore accents, as the "Émile"
    // row shows. Ordinal rows follow code values: 'B' is 66 and 'a' is 97, so "B" comes first.
    const Case cases[] = {
        {"a", "A", kCulture, -1},
        {"A", "b", kCulture, -1},
        {"b", "B", kCulture, -1},
        {"B", "a", kOrdinal, -1},
        {"apple", "Apple", kCulture, -1},
        {"Apple", "apples", kCulture, -1},
        {"a", "A", kCultureNoCase, 0},
        {"resume", "résumé", kCulture, -1},
        {"résumé", "rose", kCulture, -1},
        {"Émile", "emile", kCultureNoCase, 1},
        {"item10", "item9", kCulture, -1},
        {"a b", "ab", kCulture, -1},
        {"a-b", "ab", kCulture, -1},
        {"9", "a", kCulture, -1},
        {"_", "0", kCulture, -1},
        {"", "a", kCulture, -1},
        {"same", "same", kCulture, 0},
        {"hello", "HELLO", kOrdinalNoCase, 0},
        {"a", "B", kOrdinalNoCase, -1},
        {"a", "B", kOrdinal, 1},
        {"[", "a", kOrdinalNoCase, 1}, // '[' sorts after 'A' once letters are upper case
        {"abc", "ab", kOrdinalNoCase, 1},
        // A soft hyphen or a zero-width character counts for nothing; a combining mark is an accent
        // on the letter before it, the same as the accented letter.
        {"ani\u00ADmal", "animal", kCulture, 0},
        {"ani\u00ADmal", "ANIMAL", kCultureNoCase, 0},
        {"an\u200Bt", "ant", kCulture, 0},
        {"a\u0308", "\u00E4", kCulture, 0},
        {"A\u0308", "\u00C4", kCulture, 0},
        {"A\u0308", "\u00E4", kCultureNoCase, 0},
        {"a\u0308", "a", kCulture, 1},
        {"a\u0308", "b", kCulture, -1},
        {"e\u0301", "\u00E8", kCulture, 1}, // acute (U+0301) weighs after grave (U+0300)
        {"\u00F8", "o\u0308", kCulture, 1}, // a letter of its own accent after every mark
        {"\u0142", "\u0140", kCulture, 1},
    };
    for (const Case& c : cases)
    {
        // The type is part of the trace because the same pair, such as "a" and "A", appears under
        // more than one comparison type.
        SCOPED_TRACE(std::string(c.first) + " vs " + c.second + " as " + std::to_string(static_cast<int>(c.type)));
        EXPECT_EQ(Sign(String::Compare(S(c.first), S(c.second), c.type)), c.expected);
        EXPECT_EQ(Sign(String::Compare(S(c.second), S(c.first), c.type)), -c.expected);
        // Equality must hold in exactly the rows whose order is 0, including those where the two
        // texts have different characters, such as the soft hyphen rows.
        EXPECT_EQ(String::Equals(S(c.first), S(c.second), c.type), c.expected == 0);
    }
}

TEST_F(StringComparisons, NullsComeFirstAndABadComparisonTypeIsRefused)
{
    EXPECT_EQ(String::Compare(nullptr, nullptr), 0);
    // Null sorts before even the empty string, so null and "" are not equal here.
    EXPECT_EQ(String::Compare(nullptr, S("")), -1);
    EXPECT_EQ(String::Compare(S(""), nullptr, StringComparison::OrdinalIgnoreCase), 1);
    EXPECT_EQ(S("a")->CompareTo(nullptr), 1);
    // The bool overload takes true to mean that case is ignored.
    EXPECT_EQ(String::Compare(S("a"), S("A"), true), 0);
    EXPECT_EQ(String::Compare(S("a"), S("A"), false), -1);
    EXPECT_TRUE(String::Equals(nullptr, nullptr, StringComparison::Ordinal));
    EXPECT_EQ(RaisedClass([] { String::Compare(S("a"), S("b"), static_cast<StringComparison>(6)); }),
              "ArgumentException");
    // Two nulls would otherwise compare as equal, so raising here shows that the type is checked
    // before the null shortcut.
    EXPECT_EQ(RaisedClass([] { String::Compare(nullptr, nullptr, static_cast<StringComparison>(-1)); }),
              "ArgumentException");
}

// Names shown to a player are sorted by the default comparer: the culture's order, with case
// and accents deciding only between otherwise equal names.
TEST_F(StringComparisons, SortingWithoutAComparerUsesTheCulturesOrder)
{
    const char* const names[] = {"Zoe", "b", "émile", "B", "10", "a", "Eve", "_x", "A", " y", "9"};
    // Brackets mark where each name starts and ends, which keeps the leading space of " y"
    // visible.
    const std::string expected = "[ y][_x][10][9][a][A][b][B][émile][Eve][Zoe]";
    auto* list = System::Collections::Generic::List<String*>::New();
    auto* array = Array<String*>::New(static_cast<int64_t>(std::size(names)));
    for (size_t i = 0; i < std::size(names); ++i)
    {
        list->Add(S(names[i]));
        // Nothing checks this index; it stays in range because the array was created with the size
        // of names.
        array->UncheckedAt(i) = S(names[i]);
    }
    list->Sort();
    System::Arrays::Sort(array);
    std::string fromList;
    std::string fromArray;
    for (int32_t i = 0; i < list->get_Count(); ++i)
    {
        fromList += "[" + Utf8(list->get_Item(i)) + "]";
        fromArray += "[" + Utf8(array->UncheckedAt(static_cast<size_t>(i))) + "]";
    }
    EXPECT_EQ(fromList, expected);
    EXPECT_EQ(fromArray, expected);
    // The search needs the list already sorted by the same order. Counting from 0 in the expected
    // text, "B" is at 7.
    EXPECT_EQ(list->BinarySearch(S("B")), 7);
    // A miss returns the complement of the insertion index: "Bob" belongs after "B" and before
    // "émile" at 8, so the result is ~8, which is -9.
    EXPECT_EQ(list->BinarySearch(S("Bob")), ~8);
}
}
