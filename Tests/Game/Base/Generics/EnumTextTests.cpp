/*
 * Checks how enum members and strings turn into text and back: StringUtil::TryParse reads one
 * value, and StringListCodec joins a list into semicolon-closed text and splits it again. The
 * parse tests count the warnings logged since a mark, taken by the fixture's SetUp or afresh for
 * each case, so the mark has to come before the calls under test. The list tests build script
 * lists with ListOf and turn results into std::string values with Utf8 and Items for comparison.
 * Fixed cases pin down the escaping, and generated lists then check that Split undoes Join.
 */
#include "Game/Base/Generics/StringListCodec.h"
#include "Game/Base/Generics/StringUtil.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Tests/Game/Base/Generics/GenericsTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using GenericsFixtures::Colour;
using GenericsFixtures::Fruit;
using GenericsFixtures::Labelled;
using kestrum::test::Text;
using kestrum::test::Utf8;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace
{
class EnumTextTest : public kestrum::test::GenericsTest
{
};

// The value starts at 7, a number no Fruit member has, so an after of 7 means that the failed
// parse left the target alone.
struct ParseCase
{
    const char* text; // null: a null text
    bool parsed;
    int32_t after;
    int warnings;
};

// Keeps a null text apart from an empty one. TryParse fails on both, but only the null text logs a
// warning.
corvane::String* Maybe(const char* text)
{
    return text != nullptr ? Text(text) : nullptr;
}

TEST_F(EnumTextTest, TryParseOfAnEnumerationStoresOnlyWhatParses)
{
    // Names match by case once outer spaces are dropped, and digits are read as the underlying
    // number, so "2" stores Cherry's value. Blanks alone do not count as empty: they warn.
    const ParseCase cases[] = {
        {"", false, 7, 0},         {nullptr, false, 7, 1}, {"Banana", true, 1, 0},  {"banana", false, 7, 1},
        {"  Cherry ", true, 2, 0}, {"   ", false, 7, 1},   {"Durian", false, 7, 1}, {"2", true, 2, 0},
    };
    for (const ParseCase& c : cases)
    {
        SCOPED_TRACE(c.text != nullptr ? c.text : "<null>");
        // Starts a new count for this case. Without it the warnings would add up, and "banana"
        // would see 2 instead of 1, the null text having warned before it.
        Mark();
        auto value = static_cast<Fruit>(7);
        EXPECT_EQ(StringUtil::TryParse(Maybe(c.text), value), c.parsed);
        EXPECT_EQ(static_cast<int32_t>(value), c.after);
        EXPECT_EQ(WarningsSinceMark().size(), static_cast<size_t>(c.warnings));
    }
}

TEST_F(EnumTextTest, TheWarningNamesTheTypeAndTheTextAndANullTextAddsNothing)
{
    Fruit value = Fruit::Apple;
    StringUtil::TryParse(Text("Kiwi"), value);
    StringUtil::TryParse(static_cast<corvane::String*>(nullptr), value);
    const auto warnings = WarningsSinceMark();
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_THAT(warnings[0], HasSubstr("Tests.Fruit"));
    EXPECT_THAT(warnings[0], HasSubstr("Kiwi"));
    // With a null text the middle and end pieces meet directly: no placeholder such as "<null>"
    // stands between them.
    EXPECT_EQ(warnings[1], std::string(StringUtil::kParseWarningStart) + "Tests.Fruit" +
                               StringUtil::kParseWarningMiddle + StringUtil::kParseWarningEnd);
}

// Even a text that looks right for the type, "True" for the flag or "1" for the number, is
// refused. Each of the three calls logs its own warning, hence 3 per round.
TEST_F(EnumTextTest, TryParseOfAFlagANumberOrAReferenceFailsForEveryNonEmptyText)
{
    for (const char* text : {"True", "1", "Apple", " "})
    {
        SCOPED_TRACE(text);
        Mark();
        // None of the starting values is the type's zero value, so a failure that reset its target
        // to false, 0 or null would show.
        bool flag = true;
        int32_t number = 3;
        corvane::String* reference = Text("kept");
        corvane::String* const before = reference;
        EXPECT_FALSE(StringUtil::TryParse(Text(text), flag));
        EXPECT_FALSE(StringUtil::TryParse(Text(text), number));
        EXPECT_FALSE(StringUtil::TryParse(Text(text), reference));
        EXPECT_TRUE(flag);
        EXPECT_EQ(number, 3);
        EXPECT_EQ(reference, before);
        EXPECT_EQ(WarningsSinceMark().size(), 3u);
    }
    // The new mark drops the last round's three warnings. The empty text fails silently here too,
    // as it does for an enumeration.
    Mark();
    bool flag = false;
    EXPECT_FALSE(StringUtil::TryParse(Text(""), flag));
    EXPECT_THAT(WarningsSinceMark(), IsEmpty());
}

// Braces that are empty or hold only nulls give no T to deduce, so such calls spell it out, as
// ListOf<Fruit>({}) does. Order and duplicates are kept.
template<class T>
System::Collections::Generic::List<T>* ListOf(std::initializer_list<T> items)
{
    auto* list = System::Collections::Generic::List<T>::New();
    for (T item : items)
        list->Add(item);
    return list;
}

// The list itself must not be null, so passing Split(nullptr) here also checks that it gives an
// empty list. A null item would come out as "<null>" and not as an empty text.
std::vector<std::string> Items(System::Collections::Generic::List<corvane::String*>* list)
{
    std::vector<std::string> items;
    for (int32_t i = 0; i < list->get_Count(); ++i)
        items.push_back(Utf8(list->get_Item(i)));
    return items;
}

TEST_F(EnumTextTest, JoinClosesEveryEscapedElementWithASemicolon)
{
    EXPECT_EQ(Utf8(StringListCodec::Join(ListOf<Fruit>({}))), "");
    EXPECT_EQ(Utf8(StringListCodec::Join(ListOf({Fruit::Apple}))), "Apple;");
    // The semicolon closes an element and does not merely separate two. That is how an empty list,
    // "", stays different from a list of one empty text, ";".
    EXPECT_EQ(Utf8(StringListCodec::Join(ListOf({Fruit::Apple, Fruit::Banana, Fruit::Apple}))), "Apple;Banana;Apple;");
    EXPECT_EQ(Utf8(StringListCodec::Join(static_cast<System::Collections::Generic::List<Fruit>*>(nullptr))), "");
    EXPECT_EQ(Utf8(StringListCodec::Join(ListOf<corvane::String*>({Text("a;b"), Text("c")}))), "a\\;b;c;");
    // Backslashes need escaping as well as semicolons. Left single, the one ending the first text
    // would escape the closing semicolon, and both texts would come back as one item.
    EXPECT_EQ(Utf8(StringListCodec::Join(ListOf<corvane::String*>({Text("end\\"), Text("x")}))), "end\\\\;x;");
    EXPECT_THAT(Items(StringListCodec::Split(Text("end\\\\;x;"))), ElementsAre("end\\", "x"));
}

TEST_F(EnumTextTest, NullElementsAndNullTextsAddNothing)
{
    auto* nulls = ListOf<Labelled*>({nullptr, nullptr});
    EXPECT_EQ(Utf8(StringListCodec::JoinList(nulls)), "");
    EXPECT_EQ(Utf8(StringListCodec::Join(nulls)), "");
    // Both a null element and an element whose ToString gives null are left out, without even a
    // bare semicolon. Four elements therefore give two items, and positions do not survive the
    // trip.
    auto* mixed =
        ListOf<Labelled*>({Labelled::New(Text("one")), Labelled::New(nullptr), nullptr, Labelled::New(Text("t;o"))});
    EXPECT_EQ(Utf8(StringListCodec::JoinList(mixed)), "one;t\\;o;");
    EXPECT_EQ(Utf8(StringListCodec::Join(mixed)), "one;t\\;o;");
    EXPECT_EQ(Utf8(StringListCodec::JoinList(static_cast<System::Collections::Generic::List<Labelled*>*>(nullptr))),
              "");
}

TEST_F(EnumTextTest, SplitEndsItemsOnlyAtSemicolonsAfterAnEvenRunOfBackslashes)
{
    struct SplitCase
    {
        const char* text;
        std::vector<std::string> items;
    };
    // In the text a\\;b; the two backslashes stand for one and the semicolon ends the item; with
    // one or three backslashes the last escapes the semicolon. A last item without a closing
    // semicolon still counts, but nothing is added after a closing one.
    const SplitCase cases[] = {
        {"", {}},
        {";", {""}},
        {";;", {"", ""}},
        {";a;", {"", "a"}},
        {"a;b", {"a", "b"}},
        {"a\\;b;", {"a;b"}},
        {"a\\\\;b;", {"a\\", "b"}},
        {"a\\\\\\;b;", {"a\\;b"}},
    };
    for (const SplitCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Items(StringListCodec::Split(Text(c.text))), c.items);
    }
    EXPECT_THAT(Items(StringListCodec::Split(nullptr)), IsEmpty());
}

TEST_F(EnumTextTest, EscapeAndUnescapeRaiseOnANullText)
{
    EXPECT_THROW(StringListCodec::Escape(nullptr), corvane::ScriptThrow);
    EXPECT_THROW(StringListCodec::Unescape(nullptr), corvane::ScriptThrow);
    // Join takes a null array as an empty one, unlike the two calls above. The cast gives the null
    // the array type that Join needs to choose its form.
    EXPECT_EQ(Utf8(StringListCodec::Join(static_cast<corvane::Array<corvane::String*>*>(nullptr))), "");
}

TEST_F(EnumTextTest, SplitOfJoinGivesEveryTextBack)
{
    // The fixed seed makes each run use the same texts, so a failing round can be repeated.
    std::mt19937 random(90);
    // Half of the alphabet needs escaping, so runs of backslashes before a semicolon come up
    // often. Lengths run from 0 to 5 and counts from 0 to 4, which brings in empty texts and empty
    // lists.
    const char alphabet[] = {'a', ';', '\\', 'b'};
    for (int round = 0; round < 200; ++round)
    {
        auto* texts = System::Collections::Generic::List<corvane::String*>::New();
        std::vector<std::string> expected;
        const int count = static_cast<int>(random() % 5);
        for (int i = 0; i < count; ++i)
        {
            std::string text;
            const int length = static_cast<int>(random() % 6);
            for (int j = 0; j < length; ++j)
                text += alphabet[random() % 4];
            expected.push_back(text);
            texts->Add(Text(text.c_str()));
        }
        const std::string joined = Utf8(StringListCodec::Join(texts));
        SCOPED_TRACE(joined);
        auto items = Items(StringListCodec::Split(Text(joined.c_str())));
        EXPECT_EQ(items, expected);
    }
}

TEST_F(EnumTextTest, AThousandItemListRoundTripsUnderTheCodecsOtherName)
{
    auto* texts = System::Collections::Generic::List<corvane::String*>::New();
    std::vector<std::string> expected;
    for (int i = 0; i < 1000; ++i)
    {
        // Every fourth item empty, the others with a semicolon or a trailing backslash.
        const std::string text = i % 4 == 0 ? "" : std::to_string(i) + (i % 2 == 0 ? ";x" : "\\");
        expected.push_back(text);
        texts->Add(Text(text.c_str()));
    }
    // A quarter of the items, 250, are empty; if one were dropped, every later item would move and
    // the comparison would fail.
    corvane::String* joined = TextListCodec::Join(texts);
    EXPECT_EQ(Items(TextListCodec::Split(joined)), expected);
}

TEST_F(EnumTextTest, ColourMembersJoinByName)
{
    // The names follow the order of the list and not the values, Blue being 9 and Red 0. Colour's
    // values have gaps, so a value cannot serve as a position among the names.
    EXPECT_EQ(Utf8(StringListCodec::Join(ListOf({Colour::Blue, Colour::Red}))), "Blue;Red;");
}
}
