/*
 * Tests the parser that turns a hexadecimal form or a colour name into four bytes. A table covers
 * accepted and refused texts; a refusal still writes the output, setting it to opaque white.
 */
#include "Runtime/CoreServices/Math/ParseColor.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST(ParseColorTests, HexadecimalFormsAndNames)
{
    struct Row
    {
        const char* text;
        bool parsed;
        ColorRGBA32 color;
    };
    const ColorRGBA32 white(255, 255, 255, 255);
    // A short form repeats its digit: 8 becomes 0x88 = 136, whereas 80 in the long form is 128.
    // "#ff00 0" has a valid length of six, so only the check of each digit refuses it.
    const Row rows[] = {
        {"#f00", true, ColorRGBA32(255, 0, 0, 255)},
        {"#F008", true, ColorRGBA32(255, 0, 0, 136)},
        {"#ff000080", true, ColorRGBA32(255, 0, 0, 128)},
        {"#12aB9c", true, ColorRGBA32(0x12, 0xAB, 0x9C, 255)},
        {"Red", true, ColorRGBA32(255, 0, 0, 255)},
        {"LIGHTBLUE", true, ColorRGBA32(173, 216, 230, 255)},
        {"grey", true, ColorRGBA32(128, 128, 128, 255)},
        {"magenta", true, ColorRGBA32(255, 0, 255, 255)},
        {"#12345", false, white},      // five digits
        {"#123456789a", false, white}, // ten characters
        {"#12", false, white},
        {"#", false, white},
        {"#G00", false, white},
        {"#ff00 0", false, white},
        {"", false, white},
        {"gray", false, white}, // only the spelling of the table
        {"redd", false, white},
        {"re", false, white},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string("'") + row.text + "'");
        // A colour that no row expects, so each row proves that the output was written.
        ColorRGBA32 color(1, 2, 3, 4);
        EXPECT_EQ(ParseColor(row.text, color), row.parsed);
        EXPECT_EQ(color, row.color);
    }
}

TEST(ParseColorTests, TextIsTakenByLengthNotByTerminator)
{
    ColorRGBA32 color;
    // The first four characters spell a name. With all eight, the zero byte and "ish" belong to
    // the text, so a parser that stopped at the zero would wrongly accept it.
    const char text[] = "blue\0ish";
    EXPECT_TRUE(ParseColor(std::string_view(text, 4), color));
    EXPECT_EQ(color, ColorRGBA32(0, 0, 255, 255));
    EXPECT_FALSE(ParseColor(std::string_view(text, 8), color));
}
}
