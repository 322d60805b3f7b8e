#include "Runtime/Shaders/ShaderKeywords.h"

#include "Tests/Runtime/Shaders/ShaderTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace kestrum::test;

namespace
{
class ShaderKeywordsTest : public ShaderRegistriesTest
{
};

TEST_F(ShaderKeywordsTest, BuiltInKeywordsHoldTheFirstIndicesAndNewNamesFollow)
{
    EXPECT_EQ(GetShaderKeywordIndex("SPOT"), 0);
    EXPECT_EQ(GetShaderKeywordIndex("SHADOWS_NATIVE"), 11);
    EXPECT_EQ(GetShaderKeywordIndex("FOG_EXP"), 21);
    EXPECT_EQ(GetShaderKeywordIndex("ETC1_EXTERNAL_ALPHA"), 31);
    EXPECT_EQ(GetShaderKeywordIndex("KESTRUM_COLORSPACE_GAMMA"), 32);
    EXPECT_EQ(GetShaderKeywordIndex("KESTRUM_COLORSPACE_GAMMA"), 32);
    EXPECT_EQ(GetShaderKeywordIndex("spot"), 33) << "names are case-sensitive";

    // Without a registry (before start-up) the first lookup creates it with the built-ins.
    CleanupShaderKeywords();
    EXPECT_EQ(GetShaderKeywordIndex("BILLBOARD_FACE_CAMERA_POS"), 32);
}

TEST_F(ShaderKeywordsTest, PastTheLimitNamesAreRefusedWithOneError)
{
    for (int i = 32; i < kMaxShaderKeywords; ++i)
        ASSERT_EQ(GetShaderKeywordIndex(("KEYWORD_" + std::to_string(i)).c_str()), i);
    ConsoleCapture console;
    EXPECT_EQ(GetShaderKeywordIndex("ONE_TOO_MANY"), 127);
    EXPECT_EQ(GetShaderKeywordIndex("ONE_TOO_MANY"), 127);
    EXPECT_EQ(console.Count("Maximum number (128) of shader keywords exceeded, keyword ONE_TOO_MANY will be ignored."),
              1);
    EXPECT_EQ(console.Count("Keywords used in project now: DIRECTIONAL DIRECTIONAL_COOKIE"), 1)
        << "the registered names follow in name order";
    EXPECT_EQ(GetShaderKeywordIndex("KEYWORD_127"), 127) << "the last registered keyword keeps its index";
}

TEST(ShaderKeywordMaskTests, BitsOfBothWords)
{
    ShaderKeywordMask mask;
    EXPECT_EQ(mask.Count(), 0);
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
