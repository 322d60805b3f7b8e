/*
 * Checks ComputeSHA1Hex against the known digests of three texts, the empty one among them.
 */
#include "Runtime/CoreServices/Hashing/ComputeSHA1Hex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
TEST(ComputeSHA1HexTest, GivesFortyLowercaseHexCharacters)
{
    struct Case
    {
        const char* input;
        const char* expected;
    };
    const Case cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"The quick brown fox jumps over the lazy dog", "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12"},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.input);
        const std::string hex = ComputeSHA1Hex(item.input, strlen(item.input)).c_str();
        // Length and alphabet are checked before the value, so a failure tells a wrong format from
        // a wrong digest.
        ASSERT_EQ(hex.size(), 40u);
        EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_EQ(hex, item.expected);
    }
}
}
