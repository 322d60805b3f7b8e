// The class library's encoding lookup by charset name and its Latin-1 form, the least regular
// expression, and the case-insensitive string comparer.

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Encoding.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/Regex.h"
#include "Platform/Corvane/System/StringComparer.h"
#include "Tests/Platform/Corvane/System/RaisedClass.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <algorithm>
#include <string>

namespace charset_regex_comparer_tests
{
using kestrum::test::CorvaneTest;
using kestrum::test::RaisedClass;
using System::StringComparer;
using System::Text::Encoding;
using System::Text::RegularExpressions::Regex;

class CharsetLookup : public CorvaneTest
{
};

// Makes a string from NUL-terminated UTF-8, so characters outside ASCII are written in the tests
// as their byte escapes.
corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

// Copies raw bytes into a byte array. Converting char to uint8_t keeps the bit pattern, so "\xE9"
// arrives as 0xE9 even where char is signed.
corvane::Array<uint8_t>* BytesOf(const std::string& bytes)
{
    auto* array = corvane::Array<uint8_t>::New(static_cast<int64_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), array->Data());
    return array;
}

// The way back from BytesOf, so that encoded output can be compared with a literal.
std::string Bytes(corvane::Array<uint8_t>* array)
{
    return std::string(array->Data(), array->Data() + array->get_Length());
}

TEST_F(CharsetLookup, NamesAndAliasesFindTheirFormWhateverTheirCase)
{
    const struct
    {
        const char* name;
        const char* webName;
    } rows[] = {
        {"utf-8", "utf-8"},       {"UTF-8", "utf-8"},       {"utf8", "utf-8"},        {"ISO-8859-1", "iso-8859-1"},
        {"latin1", "iso-8859-1"}, {"Latin1", "iso-8859-1"}, {"us-ascii", "us-ascii"}, {"ASCII", "us-ascii"},
        {"utf-16", "utf-16"},     {"UTF-16LE", "utf-16"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Comparing the web name shows which form was found: "Latin1" and "ISO-8859-1" both have
        // to give "iso-8859-1".
        EXPECT_EQ(Encoding::GetEncoding(Text(row.name))->get_WebName()->ToUtf8(), row.webName);
    }
}

TEST_F(CharsetLookup, AnUnknownNameRaisesTheArgumentExceptionAndNullTheNullArgumentOne)
{
    EXPECT_EQ(RaisedClass([] { Encoding::GetEncoding(Text("klingon-7")); }), "ArgumentException");
    // A known name followed by a non-ASCII character must not pass as "utf-8"; the whole name has
    // to match.
    EXPECT_EQ(RaisedClass([] { Encoding::GetEncoding(Text("utf-8\xC3\xA9")); }), "ArgumentException");
    EXPECT_EQ(RaisedClass([] { Encoding::GetEncoding(Text("")); }), "ArgumentException");
    EXPECT_EQ(RaisedClass([] { Encoding::GetEncoding(nullptr); }), "ArgumentNullException");
}

TEST_F(CharsetLookup, Latin1KeepsEveryByteAndReplacesWhatItCannotHold)
{
    Encoding* latin1 = Encoding::GetEncoding(Text("iso-8859-1"));
    // Latin-1 maps each byte to the code point of the same number: 0xE9 becomes U+00E9, which is
    // C3 A9 in UTF-8, and 0x80 becomes U+0080, which is C2 80.
    EXPECT_EQ(latin1->GetString(BytesOf("caf\xE9 \xFF\x80"))->ToUtf8(), "caf\xC3\xA9 \xC3\xBF\xC2\x80");
    EXPECT_EQ(Bytes(latin1->GetBytes(Text("caf\xC3\xA9"))), "caf\xE9");
    // The second character takes two UTF-16 units but yields a single "?", so the result is two
    // marks, not three.
    EXPECT_EQ(Bytes(latin1->GetBytes(Text("\xE2\x82\xAC\xF0\x9F\x98\x80"))), "??")
        << "the euro sign and one character outside the basic plane";
}

class RegexMatching : public CorvaneTest
{
};

TEST_F(RegexMatching, IsMatchSearchesTheWholeText)
{
    Regex* host = Regex::New(Text("^(localhost|[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+)(:[0-9]{1,5})?([/?#]|$)"));
    const struct
    {
        const char* text;
        bool matches;
    } rows[] = {
        {"example.com", true},
        {"example.com/a?b", true},
        {"localhost:8080/x", true},
        {"http://example.com", false},
        {"a/b", false},
        {"mailto:x@y.z", false},
        {"", false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(host->IsMatch(Text(row.text)), row.matches);
    }
    EXPECT_TRUE(Regex::New(Text("b+c"))->IsMatch(Text("aabbbcd"))) << "found anywhere, not only at the start";
}

TEST_F(RegexMatching, AVeryLongTextIsMatchedWithoutExhaustingTheStack)
{
    // Just over a million characters, enough to overflow the stack of a matcher that recursed once
    // per repetition.
    const std::string text(1 << 20, 'a');
    // The group repeats over the whole text before the missing c makes the match fail, so this
    // covers the failing path; the next line covers the succeeding one.
    EXPECT_FALSE(Regex::New(Text("^(a|b)*c"))->IsMatch(Text(text.c_str())));
    EXPECT_TRUE(Regex::New(Text("^[a-z]+$"))->IsMatch(Text(text.c_str())));
}

TEST_F(RegexMatching, ABadPatternOrNullTextIsRefused)
{
    // The pattern is checked on construction, so no match call is needed to raise this.
    EXPECT_EQ(RaisedClass([] { Regex::New(Text("(unclosed")); }), "ArgumentException");
    EXPECT_EQ(RaisedClass([] { Regex::New(nullptr); }), "ArgumentNullException");
    EXPECT_EQ(RaisedClass([] { Regex::New(Text("a"))->IsMatch(nullptr); }), "ArgumentNullException");
}

class IgnoreCaseComparer : public CorvaneTest
{
};

TEST_F(IgnoreCaseComparer, ADictionaryFindsAKeyWrittenInAnyCase)
{
    using Dictionary = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>;
    // The comparer given here decides which keys are the same, so its hash codes must ignore case
    // just as its equality does; otherwise the second write could add a new entry.
    auto* headers = Dictionary::New(StringComparer::get_OrdinalIgnoreCase());
    headers->set_Item(Text("CONTENT-TYPE"), Text("text/plain"));
    headers->set_Item(Text("content-type"), Text("text/html"));
    EXPECT_EQ(headers->get_Count(), 1) << "the second write replaces the first";
    corvane::String* found = nullptr;
    // Asserted rather than expected, because the next line dereferences the result.
    ASSERT_TRUE(headers->TryGetValue(Text("Content-Type"), &found));
    EXPECT_EQ(found->ToUtf8(), "text/html");
    // The literals are split because a hex escape takes every hex digit that follows: "\x9F"
    // directly before "e" would be read as one longer escape. The sharp s has to equal itself
    // while the letters around it differ in case.
    EXPECT_TRUE(StringComparer::get_OrdinalIgnoreCase()->Equals(Text("stra\xC3\x9F"
                                                                     "e"),
                                                                Text("STRA\xC3\x9F"
                                                                     "E")));
    EXPECT_FALSE(StringComparer::get_OrdinalIgnoreCase()->Equals(Text("ab"), Text("abc")));
}
}
