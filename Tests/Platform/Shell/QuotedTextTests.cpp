// Tokens quoted in error messages stay short and printable, whatever they held.

#include "Platform/Shell/QuotedText.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Runs one table of inputs through QuoteForMessage and compares the whole result, outer quotes,
// hex escapes and trailing dots included.
TEST(QuotedText, QuotesAtMostEightyBytesAndEscapesWhatIsNotPrintable)
{
    // The length limit itself: 80 bytes come back whole, while 84 lose the last four and gain dots
    // after the closing quote.
    const std::string eighty(80, 'a');
    const struct
    {
        const char* name;
        // A std::string carries its own length, so the row with a zero byte keeps all three bytes.
        std::string text;
        std::string quoted;
    } rows[] = {
        {"plain", "refresh", "\"refresh\""},
        {"empty", "", "\"\""},
        {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
        {"control and high bytes", std::string("\x01\t\xff", 3), "\"\\x01\\x09\\xFF\""},
        {"a zero byte", std::string("a\0b", 3), "\"a\\x00b\""},
        {"exactly eighty bytes", eighty, "\"" + eighty + "\""},
        {"longer, cut with an ellipsis", eighty + "tail", "\"" + eighty + "\"..."},
        {"ten megabytes", std::string(10 << 20, 'z'), "\"" + std::string(80, 'z') + "\"..."},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(shell::QuoteForMessage(row.text), row.quoted);
    }
}
}
