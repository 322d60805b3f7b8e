/*
 * Checks that Format and FormatTemp follow printf rules and cut long output at the end of a fixed
 * buffer.
 */
#include "Runtime/CoreServices/Logging/Format.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST(FormatTest, FormatsLikePrintf)
{
    EXPECT_EQ(Format("%s %d %.2f %x", "a", -3, 1.5, 255u), "a -3 1.50 ff");
    EXPECT_EQ(Format("%s", ""), "");
    const TempString temp = FormatTemp("%05i|%c", 42, 'z');
    EXPECT_STREQ(temp.c_str(), "00042|z");
}

TEST(FormatTest, OutputIsCutAtTheBufferEnd)
{
    const std::string longText(20000, 'q');
    const std::string formatted = Format("<%s>", longText.c_str());
    // One place of the buffer is not available for text. The closing bracket falls beyond the cut,
    // so the last character is a q.
    ASSERT_EQ(formatted.size(), kFormatBufferSize - 1);
    EXPECT_EQ(formatted.front(), '<');
    EXPECT_EQ(formatted.back(), 'q');
    EXPECT_EQ(FormatTemp("%s", longText.c_str()).size(), kFormatBufferSize - 1);
    // Exactly 10239 characters fit.
    const std::string fits(kFormatBufferSize - 1, 'f');
    EXPECT_EQ(Format("%s", fits.c_str()), fits);
}
}
