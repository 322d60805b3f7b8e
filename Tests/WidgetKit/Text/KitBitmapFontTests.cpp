/*
 * Tests the glyph store of a bitmap font and the text symbols that are drawn from atlas sprites.
 * Glyphs go into a font by code and come back through a lookup built from the stored list, which
 * has to follow later additions and clearing; trimming cuts the glyphs' cells in place. A symbol
 * gets its metrics only when it is validated against an atlas, and it keeps a successful result
 * until it is marked as changed. When a test alters the atlas's sprites after a validation, it
 * must rebuild the atlas's name index before validating again. The font tests build their glyphs
 * by hand, while the symbol tests share a small atlas with one sprite.
 */
#include "Platform/Corvane/String.h"
#include "Tests/Support/UI/KitSceneTest.h"
#include "Tests/Support/UI/KitTextScene.h"
#include "WidgetKit/Kernel/KitAtlas.h"
#include "WidgetKit/Kernel/KitSpriteFrame.h"
#include "WidgetKit/Text/KitBitmapFont.h"
#include "WidgetKit/Text/KitSymbol.h"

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
    // A second amount for 'A' replaces the first, so -1 is expected and not -2 or their sum.
    glyph->SetKerning('A', -1);
    // 'W' was never listed, and code 0 stands for having no previous glyph; both give 0.
    const std::pair<int32_t, int32_t> cases[] = {{'A', -1}, {'V', -3}, {'W', 0}, {0, 0}};
    for (const auto& [previous, amount] : cases)
        EXPECT_EQ(glyph->GetKerning(previous), amount) << previous;
}

TEST_F(KitBitmapFontTest, GlyphsAreFoundByCodeAndTheLookupFollowsNewGlyphs)
{
    KitBitmapFont* font = KitBitmapFont::New();
    EXPECT_FALSE(font->get_isValid());
    // This miss comes before anything is added, so a lookup built now is empty and must not be
    // kept once 'a' arrives.
    EXPECT_EQ(font->GetGlyph('a'), nullptr);
    KitGlyph* a = KitGlyph::New();
    font->AddGlyph('a', a);
    EXPECT_TRUE(font->get_isValid());
    EXPECT_EQ(font->GetGlyph('a'), a);
    KitGlyph* b = KitGlyph::New();
    // 'b' is added after 'a' has been looked up, so it is missing from the lookup built for that
    // query.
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
    // The arguments are edges, not a position and a size. The cell spans 8 to 18 across and 4 to
    // 14 up. Cutting at 10 takes 2 from the left, which go into offsetX, and cutting at 16 takes 2
    // from the right, so the width is 6. In height only the far edge is cut, from 14 to 12, so y
    // and offsetY stay.
    font->Trim(10, 0, 16, 12);
    EXPECT_EQ(glyph->x, 10);
    EXPECT_EQ(glyph->width, 6);
    EXPECT_EQ(glyph->offsetX, 2);
    EXPECT_EQ(glyph->y, 4);
    EXPECT_EQ(glyph->height, 8);
    EXPECT_EQ(glyph->offsetY, 0);
    // The cell left by the first cut ends at 16, short of the new left edge at 40.
    font->Trim(40, 40, 50, 50);
    EXPECT_EQ(glyph->width, 0) << "a cell outside the rectangle keeps nothing";
}

TEST_F(KitBitmapFontTest, TrimmingMovesTheCellAndItsOffsetsAndNeverLeavesANegativeSize)
{
    const struct
    {
        const char* name;
        int32_t x, y, width, height;
        // Left, lower, right and upper edge, in the order Trim takes them. In the first row a cell
        // from 10 to 30 meets the edges 15 and 25: 5 is cut on the left and moves into offsetX, 5
        // is cut on the right, and a width of 10 remains.
        int32_t bounds[4];
        int32_t trimmedX, trimmedY, trimmedWidth, trimmedHeight, offsetX, offsetY;
    } cases[] = {
        {"left edge cut", 10, 10, 20, 20, {15, 0, 25, 100}, 15, 10, 10, 20, 5, 0},
        {"bottom edge cut", 0, 0, 10, 10, {0, 4, 100, 100}, 0, 4, 10, 6, 0, 4},
        {"right and top cut", 0, 0, 10, 10, {0, 0, 6, 7}, 0, 0, 6, 7, 0, 0},
        {"wholly left of the bounds", 0, 0, 10, 10, {50, 0, 60, 100}, 50, 0, 0, 10, 50, 0},
        {"wholly below the bounds", 0, 0, 10, 10, {0, 50, 100, 60}, 0, 50, 10, 0, 0, 50},
        {"inside", 5, 5, 4, 4, {0, 0, 100, 100}, 5, 5, 4, 4, 0, 0},
    };
    // In the row wholly left of the bounds, x moves from 0 to 50 and the width would become 10 -
    // 50 = -40; it is held at 0. The height keeps its 10, because each axis is cut on its own.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new glyph for each row, so the offsets start at 0 and show this cut alone.
        KitGlyph* glyph = KitGlyph::New();
        glyph->x = c.x;
        glyph->y = c.y;
        glyph->width = c.width;
        glyph->height = c.height;
        glyph->Trim(c.bounds[0], c.bounds[1], c.bounds[2], c.bounds[3]);
        EXPECT_EQ(glyph->x, c.trimmedX);
        EXPECT_EQ(glyph->y, c.trimmedY);
        EXPECT_EQ(glyph->width, c.trimmedWidth);
        EXPECT_EQ(glyph->height, c.trimmedHeight);
        EXPECT_EQ(glyph->offsetX, c.offsetX);
        EXPECT_EQ(glyph->offsetY, c.offsetY);
    }
}

TEST_F(KitBitmapFontTest, ANewFontIsEmptyAndMissingGlyphsAreMadeOnlyWhenAskedFor)
{
    KitBitmapFont* font = KitBitmapFont::New();
    EXPECT_EQ(font->charSize, 16);
    EXPECT_FALSE(font->get_IsValid());
    EXPECT_EQ(font->get_GlyphCount(), 0);
    // With no glyphs there is nothing to cut, and the call must not add any.
    font->Trim(0, 0, 1, 1);
    EXPECT_EQ(font->GetGlyph('x'), nullptr);
    EXPECT_EQ(font->get_GlyphCount(), 0) << "a lookup without creation adds nothing";
    // Only the second argument makes a missing glyph. The new one is stored as well as returned,
    // so the plain lookup finds it afterwards.
    KitGlyph* made = font->GetGlyph('x', true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(font->get_GlyphCount(), 1);
    EXPECT_EQ(font->GetGlyph('x', true), made) << "the same glyph next time";
    EXPECT_EQ(font->GetGlyph('x'), made);
    EXPECT_EQ(font->get_GlyphCount(), 1);
    // Clearing must drop the lookup too, or 'x' would still be found in a font with no glyphs.
    font->Clear();
    EXPECT_FALSE(font->get_IsValid());
    EXPECT_EQ(font->GetGlyph('x'), nullptr);
}

TEST_F(KitBitmapFontTest, OfTwoStoredGlyphsWithOneCodeTheFirstIsKeptAndLoggedOnce)
{
    KitBitmapFont* font = KitBitmapFont::New();
    KitGlyph* first = KitGlyph::New();
    KitGlyph* second = KitGlyph::New();
    font->AddGlyph('q', first);
    // AddGlyph takes a code that is already stored, so the list now holds two entries for 'q'. The
    // choice between them falls when the lookup is built, in list order.
    font->AddGlyph('q', second);
    font->AddGlyph('r', KitGlyph::New());
    font->AddGlyph('r', KitGlyph::New());
    EXPECT_EQ(font->GetGlyph('q'), first);
    ASSERT_NE(font->GetGlyph('r'), nullptr) << "codes after the repeat are still indexed";
    // This addition makes the lookup be built again, which meets both repeated codes a second
    // time.
    font->AddGlyph('s', KitGlyph::New());
    EXPECT_NE(font->GetGlyph('s'), nullptr);
    // Two codes are repeated and the lookup was built more than once, yet the font logs a single
    // warning.
    EXPECT_EQ(EntriesContaining(KitBitmapFont::kDuplicateCodeWarning), 1);
}
}

namespace
{
class KitSymbolTest : public kestrum::test::KitTextScene
{
protected:
    // Makes an atlas with one sprite, "smile". Without a texture it gets no material at all, which
    // is how a test reaches the case where the sprite can be found but not drawn.
    KitAtlas* NewSymbolAtlas(bool withTexture)
    {
        KitAtlas* atlas =
            kestrum::test::AddAtlas(NewHost("Symbols"), withTexture ? NewTexturedMaterial("Symbols", 64, 32) : nullptr);
        KitSpriteFrame* smile = KitSpriteFrame::New();
        smile->name = corvane::String::New("smile");
        smile->SetArea(16, 8, 30, 12);
        // Four different values, so a mixed-up side would show in the metrics: the first and third
        // are the left and right padding.
        smile->SetTrim(2, 1, 3, 4);
        atlas->spriteRecords->Add(smile);
        return atlas;
    }
};

TEST_F(KitSymbolTest, AValidSymbolTakesItsMetricsFromThePaddingAndTheSprite)
{
    KitAtlas* atlas = NewSymbolAtlas(true);
    KitSymbol* symbol = KitSymbol::New(corvane::String::New(":)"));
    symbol->spriteName = corvane::String::New("smile");
    ASSERT_TRUE(symbol->Validate(atlas));
    EXPECT_EQ(symbol->advance, 35) << "padding 2 + width 30 + padding 3";
    EXPECT_EQ(symbol->offsetX, 2);
    // The vertical offset is the fourth trim value, 4, and not the second, 1.
    EXPECT_EQ(symbol->offsetY, 4);
    EXPECT_EQ(symbol->width, 30);
    EXPECT_EQ(symbol->height, 12);
    // The sprite is 30 wide on a texture 64 wide, so its share of the texture is 30 / 64.
    EXPECT_FLOAT_EQ(symbol->uvRect.get_width(), 30.0f / 64.0f);
    EXPECT_EQ(symbol->get_Length(), 2);

    atlas->spriteRecords->Clear();
    // Emptying the list is not enough: the index by name must be rebuilt too, so that the sprite
    // is really gone when the symbol looks again.
    atlas->RebuildNameIndex();
    EXPECT_TRUE(symbol->Validate(atlas)) << "a valid symbol does not ask the atlas again";
    symbol->MarkAsChanged();
    EXPECT_FALSE(symbol->Validate(atlas)) << "marked changed, it looks again";
}

TEST_F(KitSymbolTest, AFailedValidationIsTriedAgainAtTheNextCall)
{
    KitAtlas* atlas = NewSymbolAtlas(true);
    KitSymbol* symbol = KitSymbol::New(corvane::String::New(":("));
    symbol->spriteName = corvane::String::New("frown");
    EXPECT_FALSE(symbol->Validate(atlas));
    // A null atlas counts as a failed validation and is answered with false.
    EXPECT_FALSE(symbol->Validate(nullptr));
    KitSpriteFrame* frown = KitSpriteFrame::New();
    frown->name = corvane::String::New("frown");
    // No trim is set, so the advance below is the bare width of 10.
    frown->SetArea(0, 0, 10, 10);
    atlas->spriteRecords->Add(frown);
    atlas->RebuildNameIndex();
    EXPECT_TRUE(symbol->Validate(atlas)) << "the sprite added since is found";
    EXPECT_EQ(symbol->advance, 10);

    KitSymbol* untextured = KitSymbol::New(corvane::String::New(":)"));
    untextured->spriteName = corvane::String::New("smile");
    EXPECT_FALSE(untextured->Validate(NewSymbolAtlas(false))) << "an atlas without a texture";
    // A failed validation leaves no sprite behind, although the atlas does list one of that name.
    EXPECT_EQ(untextured->sprite, nullptr);
}
}
