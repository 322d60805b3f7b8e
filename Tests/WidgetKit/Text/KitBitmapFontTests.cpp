#include "Tests/Support/UI/KitSceneTest.h"
#include "WidgetKit/Text/KitBitmapFont.h"

#include <gtest/gtest.h>

namespace
{
class KitBitmapFontTest : public kestrum::test::KitSceneTest
{
};

TEST_F(KitBitmapFontTest, KerningIsZeroForNoPreviousGlyphOrAnUnlistedOne)
{
    KitGlyph* glyph = KitGlyph::New();
    glyph->SetKerning('A', -2);
    glyph->SetKerning('V', -3);
    glyph->SetKerning('A', -1);
    const std::pair<int32_t, int32_t> cases[] = {{'A', -1}, {'V', -3}, {'W', 0}, {0, 0}};
    for (const auto& [previous, amount] : cases)
        EXPECT_EQ(glyph->GetKerning(previous), amount) << previous;
}

TEST_F(KitBitmapFontTest, GlyphsAreFoundByCodeAndTheLookupFollowsNewGlyphs)
{
    KitBitmapFont* font = KitBitmapFont::New();
    EXPECT_FALSE(font->get_isValid());
    EXPECT_EQ(font->GetGlyph('a'), nullptr);
    KitGlyph* a = KitGlyph::New();
    font->AddGlyph('a', a);
    EXPECT_TRUE(font->get_isValid());
    EXPECT_EQ(font->GetGlyph('a'), a);
    KitGlyph* b = KitGlyph::New();
    font->AddGlyph('b', b);
    EXPECT_EQ(font->GetGlyph('b'), b) << "the lookup is built again after a change";
    EXPECT_EQ(font->GetGlyph('c'), nullptr);
}

TEST_F(KitBitmapFontTest, TrimmingCutsCellsAndKeepsWhatIsLeftInPlace)
{
    KitBitmapFont* font = KitBitmapFont::New();
    KitGlyph* glyph = KitGlyph::New();
    glyph->x = 8;
    glyph->y = 4;
    glyph->width = 10;
    glyph->height = 10;
    font->AddGlyph('a', glyph);
    font->Trim(10, 0, 16, 12);
    EXPECT_EQ(glyph->x, 10);
    EXPECT_EQ(glyph->width, 6);
    EXPECT_EQ(glyph->offsetX, 2);
    EXPECT_EQ(glyph->y, 4);
    EXPECT_EQ(glyph->height, 8);
    EXPECT_EQ(glyph->offsetY, 0);
    font->Trim(40, 40, 50, 50);
    EXPECT_EQ(glyph->width, 0) << "a cell outside the rectangle keeps nothing";
}
}
