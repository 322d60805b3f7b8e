// The header map: case-insensitive names, validated and unchecked puts, parsing the transport's
// header text, flattening, and the unfolding a field gets before it is sent.

#include "Runtime/Networking/WebRequest/HeaderHelper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// Names are compared without case, but the entry keeps the spelling of its first put. A put under
// x-score therefore overwrites the value stored under X-Score: Size stays 1 and the flattened line
// reads "X-Score: 2".
TEST(HeaderHelperTest, NamesIgnoreLetterCaseAndKeepTheirFirstSpelling)
{
    HeaderHelper headers;
    EXPECT_EQ(headers.SetUnchecked("X-Score", "1"), 0);
    EXPECT_EQ(headers.SetUnchecked("x-score", "2"), 0);
    ASSERT_NE(headers.Get("X-SCORE"), nullptr);
    EXPECT_EQ(*headers.Get("X-SCORE"), "2");
    EXPECT_EQ(headers.Size(), 1u);
    EXPECT_EQ(headers.ToString(), "X-Score: 2\r\n");
    EXPECT_TRUE(headers.Remove("X-SCORE"));
    // The first Remove already took the entry, so the second answers false even though it uses the
    // stored spelling.
    EXPECT_FALSE(headers.Remove("X-Score"));
    EXPECT_EQ(headers.Get("x-score"), nullptr);
}

TEST(HeaderHelperTest, ValidatedPutsRefuseBadNamesValuesAndSystemFields)
{
    // In the code column 0 means stored, 32 a refused name, 33 a refused value and 34 a name that
    // callers may not set. User-Agent gives 34 while user-agent is stored, so that name is matched
    // with its case. A CR LF passes only when a space or tab follows it, and parentheses pass only
    // inside quotes.
    const struct
    {
        const char* name;
        std::string value;
        int32_t code;
    } rows[] = {
        {"X-Good", "plain words", 0},
        {"", "v", 32},
        {"X Bad", "v", 32},
        {"X:Bad", "v", 32},
        {"X-\x7f", "v", 32},
        {"X-B\xc3\xa4", "v", 32},
        {"User-Agent", "v", 34},
        {"user-agent", "v", 0},
        {"X-Kestrum-Version", "9", 34},
        {"DNT", "1", 34},
        {"X-Tab", "a\tb", 33},
        {"X-Quoted", "\"a \\\" b\"", 0},
        {"X-Comment", "word (comment)", 33},
        {"X-Quoted-Paren", "\"(not a comment)\"", 0},
        {"X-Close", "a)", 33},
        {"X-Folded", "first\r\n second", 0},
        {"X-Folded-Tab", "first\r\n\tsecond", 0},
        {"X-Broken-Fold", "first\r\nsecond", 33},
        {"X-Bare-LF", "first\nsecond", 33},
        {"X-CR-At-End", "first\r\n", 33},
        {"X-Open-Quote", "\"unclosed", 33},
        {"X-Backslash", "a\\b", 33},
        {"X-UTF8", "gr\xc3\xbc\xc3\x9f", 33},
        {"X-NUL", std::string("a\0b", 3), 33},
        {"X-Empty", "", 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Each row gets an empty map, so the Get below can only find what this row's put stored.
        HeaderHelper headers;
        EXPECT_EQ(headers.SetHeader(row.name, row.value), row.code);
        EXPECT_EQ(headers.Get(row.name) != nullptr, row.code == 0);
    }
}

TEST(HeaderHelperTest, ValuesMayHoldCommentsWhereTheyAreAllowed)
{
    // The second argument allows comments. Parentheses may nest but must balance, and a closing
    // one may not come before its opening one.
    EXPECT_TRUE(IsValidHeaderValue("word (comment (nested)) end", true));
    EXPECT_FALSE(IsValidHeaderValue("word (unclosed", true));
    EXPECT_FALSE(IsValidHeaderValue("closed) first", true));
    EXPECT_FALSE(IsValidHeaderValue("word (comment)", false));
}

TEST(HeaderHelperTest, ParsingKeepsStatusTrailingBlanksAndTheLastOfARepeatedName)
{
    // The eight lines leave five entries: the blank line and the one without a colon add none, and
    // x-spaced replaces X-Spaced. The last line has no line end and still counts.
    const char text[] = "Status: HTTP/1.1 200 OK\n"
                        "X-Spaced:   three  \n"
                        "\r\n"
                        "Empty:\n"
                        "Blank:    \n"
                        "no colon here\n"
                        "x-spaced: again\r\n"
                        "Url: http://host:1/path";
    HeaderHelper headers;
    headers.ParseHeaders(text, strlen(text));
    ASSERT_EQ(headers.Size(), 5u);
    EXPECT_EQ(*headers.Get("status"), "HTTP/1.1 200 OK");
    EXPECT_EQ(*headers.Get("X-SPACED"), "again");
    EXPECT_EQ(*headers.Get("empty"), "");
    EXPECT_EQ(*headers.Get("blank"), "");
    EXPECT_EQ(*headers.Get("url"), "http://host:1/path") << "the name ends at the first colon";

    HeaderHelper spaced;
    // Blanks before the value are dropped and the two after it are kept.
    spaced.ParseHeaders("Name:   value with trailing  \n");
    EXPECT_EQ(*spaced.Get("name"), "value with trailing  ");

    HeaderHelper blank;
    blank.ParseHeaders(" \t\r\n \n");
    blank.ParseHeaders(nullptr);
    EXPECT_EQ(blank.Size(), 0u);
}

TEST(HeaderHelperTest, FlatteningListsEntriesInCaseInsensitiveOrder)
{
    HeaderHelper headers;
    headers.SetUnchecked("b-second", "2");
    headers.SetUnchecked("Z-Last", "3");
    headers.SetUnchecked("A-First", "1");
    // "a" is a prefix of "A-First" when case is ignored, so it sorts first although it was put
    // last.
    headers.SetUnchecked("a", "0");
    EXPECT_EQ(headers.ToString(), "a: 0\r\nA-First: 1\r\nb-second: 2\r\nZ-Last: 3\r\n");
}

TEST(HeaderHelperTest, FieldsAreUnfoldedAndLineBreaksRefusedBeforeSending)
{
    // A CR LF followed by a space or tab is a fold and becomes one space. Any other CR, LF or NUL
    // refuses the field.
    const struct
    {
        std::string name;
        std::string value;
        bool sent;
        std::string sentValue;
    } rows[] = {
        {"X-Plain", "value", true, "value"},
        {"X-Folded", "first\r\n second\r\n\tthird", true, "first second third"},
        {"X-Injected", "1\r\nX-Other: 2", false, ""},
        {"X-Bare-LF", "1\nX-Other: 2", false, ""},
        {"X-Bare-CR", "1\rX-Other: 2", false, ""},
        {"X-NUL", std::string("a\0b", 3), false, ""},
        {"X-Bad\r\nName", "v", false, ""},
        {"", "v", false, ""},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The unfolding rewrites the value in place, so it works on copies of the const row. A
        // refused field must keep its value unchanged.
        std::string name = row.name;
        std::string value = row.value;
        EXPECT_EQ(UnfoldHeaderField(name, value), row.sent);
        EXPECT_EQ(value, row.sent ? row.sentValue : row.value);
    }
}
}
