/*
 * Checks the String members against literal results: transforming, searching, splitting and
 * composite formatting. Most tests walk a table whose rows hold either a format or a callable, run
 * it inside the loop under a trace naming the row, and compare the UTF-8 text or the class of the
 * exception raised. Small helpers build the character arrays and boxed values that the members
 * take as arguments, and flatten split results into one comparable text. Failure tables sit apart
 * from the success tables, so a limit is often pinned from both sides by two tests.
 */
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Tests/Platform/Corvane/ClassLibraryTestSupport.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <climits>
#include <functional>

namespace
{
using namespace corvane;
using kestrum::test::CorvaneTest;
using kestrum::test::RaisedClass;
using kestrum::test::S;
using kestrum::test::Utf8;

class StringMembers : public CorvaneTest
{
};

// Copies the text into a character array, one element per UTF-16 unit, for the members that take a
// set of characters. The array is sized from the text first, which keeps the unchecked writes in
// range.
Array<char16_t>* Chars(std::u16string_view units)
{
    auto* array = Array<char16_t>::New(static_cast<int64_t>(units.size()));
    for (size_t i = 0; i < units.size(); ++i)
        array->UncheckedAt(i) = units[i];
    return array;
}

// Brackets each piece so that empty entries stay visible: "a", an empty entry and "b" give
// "[a][][b]", which plain joining would show as "ab".
std::string Pieces(Array<String*>* pieces)
{
    std::string joined;
    for (String* piece : *pieces)
        joined += "[" + Utf8(piece) + "]";
    return joined;
}

TEST_F(StringMembers, TransformTextAsTheClassLibraryDoes)
{
    struct Case
    {
        const char* name;
        // A callable rather than a finished string, so that the text is made while its own row is
        // traced.
        std::function<String*()> make;
        const char* expected;
    };
    // Remove(3, 3) takes "pin" out of "tapping" and leaves "tapg". The characters given to Trim
    // are a set, not a sequence: "xxtapxy" loses x and y in whatever order they stand at the ends.
    // Plain Trim also counts the no-break space U+00A0 as white space. A pad width below the
    // text's length cuts nothing.
    const Case cases[] = {
        {"substring from", [] { return S("coins")->Substring(2); }, "ins"},
        {"substring range", [] { return S("coins")->Substring(1, 3); }, "oin"},
        {"substring empty at end", [] { return S("coins")->Substring(5); }, ""},
        {"insert", [] { return S("tap")->Insert(1, S("--")); }, "t--ap"},
        {"remove", [] { return S("tapping")->Remove(3, 3); }, "tapg"},
        {"replace text", [] { return S("a.b.c")->Replace(S("."), S("::")); }, "a::b::c"},
        {"replace with null removes", [] { return S("a.b.c")->Replace(S("."), nullptr); }, "abc"},
        {"replace char", [] { return S("a-b-c")->Replace(u'-', u'+'); }, "a+b+c"},
        {"lower invariant", [] { return S("ÄBC Straße")->ToLowerInvariant(); }, "äbc straße"},
        {"upper invariant", [] { return S("ìstanbul")->ToUpperInvariant(); }, "ÌSTANBUL"},
        {"upper keeps i dotless-free", [] { return S("i")->ToUpperInvariant(); }, "I"},
        {"trim white space", [] { return S(" \t\u00A0tap\r\n ")->Trim(); }, "tap"},
        {"trim chars", [] { return S("xxtapxy")->Trim(Chars(u"xy")); }, "tap"},
        {"trim start", [] { return S("  tap  ")->TrimStart(); }, "tap  "},
        {"trim end", [] { return S("  tap  ")->TrimEnd(); }, "  tap"},
        {"pad left", [] { return S("7")->PadLeft(3, u'0'); }, "007"},
        {"pad right", [] { return S("ab")->PadRight(4); }, "ab  "},
        {"pad narrower than the text", [] { return S("abc")->PadLeft(1); }, "abc"},
        {"join with nulls",
         [] {
             // Slot 1 is left unset and stays null; Join treats it as empty text but still writes
             // both separators around it.
             auto* values = Array<String*>::New(3);
             values->UncheckedAt(0) = S("a");
             values->UncheckedAt(2) = S("c");
             return String::Join(S(", "), values);
         },
         "a, , c"},
        {"concat of three", [] { return String::Concat(S("a"), nullptr, S("c")); }, "ac"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8(c.make()), c.expected);
    }
}

TEST_F(StringMembers, SearchOrdinally)
{
    // Positions used below: "tap" starts at 0 and 4, "TAP" at 8, so T is 8, A is 9 and P is 10.
    String* text = S("tap tap TAP");
    EXPECT_TRUE(text->Contains(S("p t")));
    EXPECT_FALSE(text->Contains(S("tAp")));
    EXPECT_TRUE(text->Contains(S("")));
    EXPECT_TRUE(text->StartsWith(S("tap ")));
    EXPECT_FALSE(text->StartsWith(S("TAP")));
    EXPECT_TRUE(text->EndsWith(S("TAP")));
    EXPECT_EQ(text->IndexOf(S("tap")), 0);
    // The search starts at 1, inside the first "tap", so the next full match is at 4.
    EXPECT_EQ(text->IndexOf(S("tap"), 1), 4);
    EXPECT_EQ(text->IndexOf(S("x")), -1);
    EXPECT_EQ(text->IndexOf(u'T'), 8);
    // Case counts, so the "TAP" at 8 is no match and the last one is at 4.
    EXPECT_EQ(text->LastIndexOf(S("tap")), 4);
    EXPECT_EQ(text->LastIndexOf(u'p'), 6);
    // The earliest position holding either character wins: A at 9 comes before P at 10.
    EXPECT_EQ(text->IndexOfAny(Chars(u"AP")), 9);
    // Order follows the code units, not the alphabet: B is 0x42 and a is 0x61.
    EXPECT_LT(String::CompareOrdinal(S("B"), S("a")), 0);
    EXPECT_GT(String::CompareOrdinal(S("ab"), S("a")), 0);
    // Null sorts before even an empty string.
    EXPECT_LT(String::CompareOrdinal(nullptr, S("")), 0);
    EXPECT_EQ(String::CompareOrdinal(S("x"), S("x")), 0);
    EXPECT_TRUE(String::IsNullOrWhiteSpace(S(" \t")));
    EXPECT_FALSE(String::IsNullOrWhiteSpace(S(" a")));
}

TEST_F(StringMembers, SplitWithAndWithoutEmptyEntries)
{
    const auto none = StringSplitOptions::None;
    const auto remove = StringSplitOptions::RemoveEmptyEntries;
    // Two neighbouring separators enclose an empty entry, and a trailing one is followed by
    // another, so four commas make five entries.
    EXPECT_EQ(Pieces(S("a,b,,c,")->Split(Chars(u","))), "[a][b][][c][]");
    EXPECT_EQ(Pieces(S("a,b,,c,")->Split(Chars(u","), remove)), "[a][b][c]");
    EXPECT_EQ(Pieces(S("a;b,c")->Split(Chars(u",;"))), "[a][b][c]");
    // A null separator array means splitting at white space, here a space and a tab.
    EXPECT_EQ(Pieces(S("a b\tc")->Split(static_cast<Array<char16_t>*>(nullptr))), "[a][b][c]");
    EXPECT_EQ(Pieces(S("")->Split(Chars(u","))), "[]");
    EXPECT_EQ(Pieces(S("")->Split(Chars(u","), remove)), "");

    // Where both separators match, the one listed first wins. In "a::b:c:::d" the first "::" is
    // therefore one cut, and ":::" is cut as "::" and then ":", with an empty entry between them.
    // Listing ":" first would add empty entries.
    auto* separators = Array<String*>::New(2);
    separators->UncheckedAt(0) = S("::");
    separators->UncheckedAt(1) = S(":");
    EXPECT_EQ(Pieces(S("a::b:c:::d")->Split(separators, none)), "[a][b][c][][d]");
    EXPECT_EQ(Pieces(S("a::b:c:::d")->Split(separators, remove)), "[a][b][c][d]");
}

TEST_F(StringMembers, RaiseOnBadArgumentsWithoutAllocatingForHostileSizes)
{
    String* text = S("coins");
    struct Case
    {
        const char* name;
        std::function<void()> body;
        const char* raised;
    };
    // The text has 5 characters, so a start of 6 is the first one refused, and Substring(2, 4)
    // fails because it would end at 6. Start 3 with length INT_MAX has a sum that doesn't fit 32
    // bits; a check that added the two in int could wrap to a negative end and let the range
    // through. Pad widths differ: a negative one is an argument error, a huge one counts as out of
    // memory.
    const Case cases[] = {
        {"substring start past the end", [&] { text->Substring(6); }, "ArgumentOutOfRangeException"},
        {"substring negative start", [&] { text->Substring(-1, 2); }, "ArgumentOutOfRangeException"},
        {"substring length past the end", [&] { text->Substring(2, 4); }, "ArgumentOutOfRangeException"},
        {"substring negative length", [&] { text->Substring(1, -1); }, "ArgumentOutOfRangeException"},
        {"substring overflowing range", [&] { text->Substring(3, INT_MAX); }, "ArgumentOutOfRangeException"},
        {"remove past the end", [&] { text->Remove(4, 2); }, "ArgumentOutOfRangeException"},
        {"insert past the end", [&] { text->Insert(6, S("x")); }, "ArgumentOutOfRangeException"},
        {"index of from past the end", [&] { text->IndexOf(S("c"), 6); }, "ArgumentOutOfRangeException"},
        {"index of null", [&] { text->IndexOf(static_cast<String*>(nullptr)); }, "ArgumentNullException"},
        {"starts with null", [&] { text->StartsWith(nullptr); }, "ArgumentNullException"},
        {"replace empty", [&] { text->Replace(S(""), S("x")); }, "ArgumentException"},
        {"replace null", [&] { text->Replace(nullptr, S("x")); }, "ArgumentNullException"},
        {"join of null", [&] { String::Join(S(","), nullptr); }, "ArgumentNullException"},
        {"pad left negative", [&] { text->PadLeft(-1); }, "ArgumentOutOfRangeException"},
        {"pad left to int max", [&] { text->PadLeft(INT_MAX); }, "OutOfMemoryException"},
        {"pad right to int max", [&] { text->PadRight(INT_MAX, u'x'); }, "OutOfMemoryException"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RaisedClass(c.body), c.raised);
    }
}

// Boxes the number, since format arguments are passed as objects.
Object* Int(int32_t value)
{
    return Box(ClassOf<int32_t>(), &value);
}

Object* Real(double value)
{
    return Box(ClassOf<double>(), &value);
}

TEST_F(StringMembers, FormatFillsCompositeItems)
{
    bool yes = true;
    Object* flag = Box(ClassOf<bool>(), &yes);
    struct Case
    {
        const char* format;
        const char* expected;
    };
    // A positive width aligns right and a negative one left: 42 in 5 columns gets three spaces
    // before or after it. "{{{0}}}" reads as an escaped brace, the item, then another escaped
    // brace. Spaces around the width are accepted. With N2, 1234.567 becomes the 8 characters
    // "1,234.57", which -10 fills up with two spaces.
    const Case cases[] = {
        {"{0} coins", "42 coins"},
        {"[{0,5}]", "[   42]"},
        {"[{0,-5}]", "[42   ]"},
        {"[{1,2}]", "[tap]"},
        {"{{{0}}}", "{42}"},
        {"}}{{", "}{"},
        {"{2}", "0.3"},
        {"{3}", "1E+300"},
        {"{4}|{5}|", "True||"},
        {"{0 , -3 }|", "42 |"},
        {"{1}{1}", "taptap"},
        // Item formats reach the invariant number text.
        {"[{6,-10:N2}]", "[1,234.57  ]"},
        {"{0:X}|{0:D5}", "2A|00042"},
        {"{2:R}", "0.30000000000000004"},
        {"{6:0.#}", "1234.6"},
    };
    // The order fixes the item numbers in the table; item 5 is null and formats as nothing. The
    // count passed below must match this array.
    Object* args[] = {Int(42), S("tap"), Real(0.1 + 0.2), Real(1e300), flag, nullptr, Real(1234.567)};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(Utf8(String::FormatArguments(S(c.format), args, 7)), c.expected);
    }
    EXPECT_EQ(Utf8(String::Format(S("{0}-{1}"), S("a"), Int(1))), "a-1");
}

TEST_F(StringMembers, FormatRaisesOnMalformedItemsAndHostileSizes)
{
    struct Case
    {
        const char* format;
        const char* raised;
    };
    // "{1}" is well formed but names an argument that isn't there, as only one is passed.
    // "{99999999999}" has an index too large for 32 bits. A space before the index is refused,
    // although spaces after it are accepted.
    const Case cases[] = {
        {"{", "FormatException"},
        {"}", "FormatException"},
        {"{0", "FormatException"},
        {"{x}", "FormatException"},
        {"{-1}", "FormatException"},
        {"{1}", "FormatException"},
        {"{0,}", "FormatException"},
        {"{0,1000000000}", "FormatException"},
        {"{0,-1000000000}", "FormatException"},
        {"{99999999999}", "FormatException"},
        {"{0:N2", "FormatException"},
        {"{0:{}", "FormatException"},
        {"{ 0}", "FormatException"},
        {"{0,999999}", ""},
    };
    Object* args[] = {Int(1)};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(RaisedClass([&] { String::FormatArguments(S(c.format), args, 1); }), c.raised);
    }
    EXPECT_EQ(RaisedClass([] { String::Format(nullptr, Array<Object*>::New(0)); }), "ArgumentNullException");
    // The cast makes the argument array itself null, unlike a null element inside an array, which
    // formats as nothing.
    EXPECT_EQ(RaisedClass([] { String::Format(S("x"), static_cast<Array<Object*>*>(nullptr)); }),
              "ArgumentNullException");
}
}
