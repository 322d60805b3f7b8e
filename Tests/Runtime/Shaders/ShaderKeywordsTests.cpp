/*
 * Checks the process-wide keyword registry and the 128-bit masks built from it. A lookup by name
 * registers an unknown name at the next free index, so the indices expected here depend on the
 * order of the calls within a test. Parsing turns a text into a mask through those lookups, and
 * listing or joining turns a mask back into names sorted by text. The last test needs no registry
 * and works on the mask's two 64-bit words alone.
 */
#include "Runtime/Shaders/ShaderKeywords.h"

#include "Tests/Runtime/Shaders/ShaderTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// The tests count on a registry that holds just the built-ins when they begin: an expected index
// such as 32 for the first new name is wrong once an earlier test's names survive.
class ShaderKeywordsTest : public ShaderRegistriesTest
{
};

TEST_F(ShaderKeywordsTest, BuiltInKeywordsHoldTheFirstIndicesAndNewNamesFollow)
{
    EXPECT_EQ(GetShaderKeywordIndex("SPOT"), 0);
    EXPECT_EQ(GetShaderKeywordIndex("SHADOWS_NATIVE"), 11);
    EXPECT_EQ(GetShaderKeywordIndex("FOG_EXP"), 21);
    EXPECT_EQ(GetShaderKeywordIndex("ETC1_EXTERNAL_ALPHA"), 31);
    // The built-ins take 0 to 31, so the first new name gets 32. Asking again must return 32 and
    // not use up 33, which goes to the next new name.
    EXPECT_EQ(GetShaderKeywordIndex("KESTRUM_COLORSPACE_GAMMA"), 32);
    EXPECT_EQ(GetShaderKeywordIndex("KESTRUM_COLORSPACE_GAMMA"), 32);
    EXPECT_EQ(GetShaderKeywordIndex("spot"), 33) << "names are case-sensitive";

    // Without a registry (before start-up) the first lookup creates it with the built-ins.
    CleanupShaderKeywords();
    EXPECT_EQ(GetShaderKeywordIndex("BILLBOARD_FACE_CAMERA_POS"), 32);
}

TEST_F(ShaderKeywordsTest, PastTheLimitNamesAreRefusedWithOneError)
{
    // Fills the 96 free indices, 32 to 127. An assertion stops the test at the first gap, since
    // the checks below mean nothing unless the registry is exactly full.
    for (int i = 32; i < kMaxShaderKeywords; ++i)
        ASSERT_EQ(GetShaderKeywordIndex(("KEYWORD_" + std::to_string(i)).c_str()), i);
    ConsoleCapture console;
    // A refused name is answered with 127, the index of the last registered keyword, so the result
    // alone does not tell a refusal from KEYWORD_127. The second lookup must not log again.
    EXPECT_EQ(GetShaderKeywordIndex("ONE_TOO_MANY"), 127);
    EXPECT_EQ(GetShaderKeywordIndex("ONE_TOO_MANY"), 127);
    EXPECT_EQ(console.Count("Maximum number (128) of shader keywords exceeded, keyword ONE_TOO_MANY will be ignored."),
              1);
    EXPECT_EQ(console.Count("Keywords used in project now: DIRECTIONAL DIRECTIONAL_COOKIE"), 1)
        << "the registered names follow in name order";
    EXPECT_EQ(GetShaderKeywordIndex("KEYWORD_127"), 127) << "the last registered keyword keeps its index";
}

TEST_F(ShaderKeywordsTest, ParsingSplitsAtSpacesOnlyAndSkipsEmptyPieces)
{
    struct Case
    {
        const char* text;
        std::vector<int> bits;
        // The names joined from the mask: sorted by text and without repeats, so it can differ
        // from the input.
        const char* joined;
    };
    const Case cases[] = {
        {"", {}, ""},
        {"   ", {}, ""},
        {"FOG_EXP  SPOT ", {0, 21}, "FOG_EXP SPOT"},
        {" SPOT SPOT", {0}, "SPOT"},
        {"FOG_EXP\tSPOT", {32}, "FOG_EXP\tSPOT"}, // a tab is part of the name
    };
    for (const Case& c : cases)
    {
        const ShaderKeywordMask mask = ParseShaderKeywords(CoreString(c.text));
        ShaderKeywordMask expected;
        for (int bit : c.bits)
            expected.Enable(bit);
        EXPECT_EQ(mask, expected) << c.text;
        EXPECT_STREQ(GetShaderKeywordString(mask).c_str(), c.joined) << c.text;
    }
}

TEST_F(ShaderKeywordsTest, LongTextsParseLikeShortOnes)
{
    // Past the stack buffer the names are copied through a temporary heap block.
    std::string text(3000, ' ');
    // SPOT stands amid the spaces and the last name ends at the end of the text with no space
    // after it, so both ways of ending a name are covered.
    text.replace(1500, 4, "SPOT");
    text += "KESTRUM_LONG_TEXT";
    ShaderKeywordMask expected;
    expected.Enable(0);
    expected.Enable(32);
    EXPECT_EQ(ParseShaderKeywords(text.c_str(), text.size()), expected);
}

TEST_F(ShaderKeywordsTest, NamesAreListedInByteOrder)
{
    // Registered in this order, ZETA gets 32 and FOG gets 33, so sorting by index would put both
    // after SPOT at 0.
    const int zeta = GetShaderKeywordIndex("ZETA");
    const int prefix = GetShaderKeywordIndex("FOG");
    ShaderKeywordMask mask;
    for (int index : {zeta, 21, prefix, 0, 22})
        mask.Enable(index);
    std::vector<CoreString> names;
    GetShaderKeywordNames(mask, names);
    ASSERT_EQ(names.size(), 5u);
    EXPECT_STREQ(JoinShaderKeywordNames(names).c_str(), "FOG FOG_EXP FOG_EXP2 SPOT ZETA")
        << "a prefix sorts first; order is by text, not index";
    EXPECT_EQ(CountShaderKeywords(mask), 5);
    EXPECT_STREQ(GetShaderKeywordString(ShaderKeywordMask()).c_str(), "");
}

TEST_F(ShaderKeywordsTest, NameOfAnIndex)
{
    EXPECT_STREQ(GetShaderKeywordName(0), "SPOT");
    EXPECT_STREQ(GetShaderKeywordName(31), "ETC1_EXTERNAL_ALPHA");
    // Index 40 is in range but unregistered and 200 is beyond the limit; both give an empty
    // string, not null.
    EXPECT_STREQ(GetShaderKeywordName(40), "");
    EXPECT_STREQ(GetShaderKeywordName(200), "");

    // An unnamed bit lists as an empty name.
    ShaderKeywordMask mask;
    mask.Enable(100);
    mask.Enable(3);
    std::vector<CoreString> names;
    GetShaderKeywordNames(mask, names);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_STREQ(names[0].c_str(), "");
    EXPECT_STREQ(names[1].c_str(), "POINT");

    // Asking for a name creates the registry with the built-ins.
    CleanupShaderKeywords();
    EXPECT_STREQ(GetShaderKeywordName(21), "FOG_EXP");
}

TEST(ShaderKeywordMaskTests, BitsOfBothWords)
{
    ShaderKeywordMask mask;
    EXPECT_EQ(mask.Count(), 0);
    // 63 is the last bit of the first word and 64 the first bit of the second; 127 lands on bit
    // 127 - 64 = 63 of the second word.
    for (int index : {0, 21, 63, 64, 127})
        mask.Enable(index);
    EXPECT_EQ(mask.Count(), 5);
    EXPECT_EQ(mask.words[0], (1ull << 0) | (1ull << 21) | (1ull << 63));
    EXPECT_EQ(mask.words[1], (1ull << 0) | (1ull << 63));
    mask.Disable(63);
    EXPECT_FALSE(mask.IsEnabled(63));
    EXPECT_TRUE(mask.IsEnabled(64));
}
}
