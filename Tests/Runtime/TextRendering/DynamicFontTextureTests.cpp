/*
 * Loads dynamic fonts against a fake texture store and checks where glyphs are drawn, when a full
 * texture is rebuilt or enlarged, and when users are told to refresh. Requests go through
 * RequestCharacters or AddCharacterToTexture; tests then compare the font's glyph records with the
 * texels the fake received. TimeManager marks the frames, which decides which glyphs a rebuild
 * must keep. The fixture replaces global state (the texture size limit, the manager slot and the
 * refresh callback), so its TearDown has to undo all of it.
 */
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/TextRendering/DynamicFont.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/FontFaceTable.h"
#include "Runtime/TextRendering/FreeTypeLibrary.h"
#include "Tests/Support/AssetBundleTestSupport.h"
#include "Tests/Support/FontTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace kestrum::test;
using namespace TextRenderingPrivate;

namespace
{
constexpr int32_t kTimeManagerSlot = 7;

// A static, because the callback is a plain function and cannot reach the fixture. SetUp resets it
// for each test.
int s_Refreshes = 0;
void CountRefresh()
{
    ++s_Refreshes;
}

class DynamicFontTextureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureFontsStarted();
        time = ProduceManager<TimeManager>();
        SetManagerInSlot(kTimeManagerSlot, time);
        // The limit is global. It is saved here and replaced by a fixed one, so texture growth
        // does not depend on the machine running the tests.
        savedMaxTextureSize = GetGraphicsCaps().maxTextureSize;
        GetGraphicsCaps().maxTextureSize = 8192;
        s_Refreshes = 0;
        AddFontUserRefreshFunction(&CountRefresh);
    }
    void TearDown() override
    {
        // The callback goes first, so nothing that happens while the fonts are destroyed is
        // counted.
        RemoveFontUserRefreshFunction(&CountRefresh);
        for (Font* font : fonts)
            DestroyFont(font);
        GetGraphicsCaps().maxTextureSize = savedMaxTextureSize;
        // The slot is emptied before the manager is deleted, so it does not keep a pointer to a
        // dead object.
        SetManagerInSlot(kTimeManagerSlot, nullptr);
        DeleteObjectImmediately(time);
    }

    // The fixture owns the font and destroys it in TearDown, so tests must not delete it.
    Font* NewDejaVu(int32_t fontSize)
    {
        fonts.push_back(NewDejaVuFont(textures, fontSize));
        return fonts.back();
    }

    // Gives consecutive character codes: first 0x100 and count 200 cover 0x100 to 0x1C7.
    static std::vector<uint16_t> Characters(uint16_t first, int count)
    {
        std::vector<uint16_t> text;
        for (int i = 0; i < count; ++i)
            text.push_back(static_cast<uint16_t>(first + i));
        return text;
    }

    // Size 0 stands for the font's own size.
    static bool Request(Font& font, const std::vector<uint16_t>& text, int32_t size = 0, int32_t style = 0)
    {
        return RequestCharacters(font, text.data(), static_cast<int32_t>(text.size()), size, style, 1.0f);
    }

    FakeFontTexture textures;
    TimeManager* time = nullptr;
    std::vector<Font*> fonts;
    int32_t savedMaxTextureSize = 0;
};

}

TEST_F(DynamicFontTextureTest, LoadingClearsTheTextureAndSetsTheAreaSizeFromTheFontSize)
{
    Font* font = NewDejaVu(40);
    const FakeFontTexture::Image& image = textures.ImageOf(*font->GetTexture());
    EXPECT_EQ(image.width, 256);
    EXPECT_EQ(image.height, 256);
    EXPECT_EQ(image.initializations, 1);
    EXPECT_EQ(textures.CountLit(*font->GetTexture(), 0, 0, 256, 256), 0);
    // 8 x 40 = 320: the next power of two, 512, is capped by the texture width.
    EXPECT_EQ(font->GetPacker().GetAreaSize(), 256u);
    EXPECT_EQ(font->GetGlyphRecordCount(), 0u);
}

TEST_F(DynamicFontTextureTest, AGlyphIsWrittenWhereItsRecordSays)
{
    Font* font = NewDejaVu(32);
    ASSERT_TRUE(AddCharacterToTexture(*font, 'H', 0, 0, 1.0f));
    ASSERT_EQ(font->GetGlyphRecordCount(), 1u);
    const CharacterInfo& glyph = font->GetGlyphRecord(0);
    EXPECT_EQ(glyph.index, uint32_t('H'));
    EXPECT_FALSE(glyph.flipped);
    EXPECT_EQ(glyph.size, 0);
    EXPECT_EQ(glyph.advance, 24.0f);
    // The first glyph lands at (0, 0); uv holds its bottom edge and a negative height.
    const int32_t width = static_cast<int32_t>(std::lround(glyph.uv.width * 256));
    const int32_t rows = static_cast<int32_t>(std::lround(-glyph.uv.height * 256));
    EXPECT_EQ(glyph.uv.x, 0.0f);
    // The top of the glyph is at 0, so the bottom edge in texels equals the number of rows.
    EXPECT_EQ(glyph.uv.y * 256, rows);
    // Texture and quad match one to one. Both heights are negative, hence the sign on the rows
    // below.
    EXPECT_EQ(width, glyph.vert.width);
    EXPECT_EQ(rows, -glyph.vert.height);
    Object& texture = *font->GetTexture();
    // 'H' fills its two stems from top to bottom along the sides of its box...
    EXPECT_GE(textures.CountLit(texture, 0, 0, 3, rows), rows);
    EXPECT_GE(textures.CountLit(texture, width - 3, 0, 3, rows), rows);
    // ...its middle above the bar is not, and nothing lies outside the box.
    EXPECT_EQ(textures.Texel(texture, width / 2, 2), 0);
    // Equal counts for the whole texture and for the box mean that no texel outside the box is
    // lit.
    const int lit = textures.CountLit(texture, 0, 0, 256, 256);
    EXPECT_EQ(lit, textures.CountLit(texture, 0, 0, width, rows));
    EXPECT_TRUE(font->IsCharacterInTexture('H', 0, 0));
    // The font was made with size 32, so asking for 32 finds the record stored under size 0.
    EXPECT_TRUE(font->IsCharacterInTexture('H', 32, 0));
}

TEST_F(DynamicFontTextureTest, WideGlyphsAreStoredTurnedAndTheSpaceWritesNoTexels)
{
    Font* font = NewDejaVu(32);
    ASSERT_TRUE(AddCharacterToTexture(*font, 0x2014, 0, 0, 1.0f)); // em dash: wide and flat
    // Copied, since adding the space below could move the stored records.
    const CharacterInfo dash = font->GetGlyphRecord(0);
    EXPECT_TRUE(dash.flipped);
    // The texture rectangle is as tall as the quad is wide.
    EXPECT_EQ(std::lround(-dash.uv.height * 256), std::lround(dash.vert.width));
    // Turning swaps the sides, so the texture width matches the height of the quad.
    EXPECT_EQ(std::lround(dash.uv.width * 256), std::lround(-dash.vert.height));
    const int litBefore = textures.CountLit(*font->GetTexture(), 0, 0, 256, 256);
    EXPECT_GT(litBefore, 0);

    ASSERT_TRUE(AddCharacterToTexture(*font, ' ', 0, 0, 1.0f));
    const CharacterInfo& space = font->GetGlyphRecord(1);
    // The space still needs a record, because its advance of 10 moves the text on although it has
    // no texels.
    EXPECT_EQ(space.advance, 10.0f);
    EXPECT_EQ(space.uv.width, 0.0f);
    EXPECT_FALSE(space.flipped);
    EXPECT_EQ(textures.CountLit(*font->GetTexture(), 0, 0, 256, 256), litBefore);
}

TEST_F(DynamicFontTextureTest, PaddingWidensTheQuadAndTheTextureRectangle)
{
    Font* plain = NewDejaVu(32);
    Font* padded = NewDejaVu(32);
    // Set before any glyph is added, so the record made below already includes it.
    padded->m_CharacterPadding = 2;
    ASSERT_TRUE(AddCharacterToTexture(*plain, 'H', 0, 0, 1.0f));
    ASSERT_TRUE(AddCharacterToTexture(*padded, 'H', 0, 0, 1.0f));
    const CharacterInfo& a = plain->GetGlyphRecord(0);
    const CharacterInfo& b = padded->GetGlyphRecord(0);
    // The height is negative, so the quad grows by subtracting: with padding 2, a height of -23
    // would become -27. The origin moves out by 2 on both axes.
    EXPECT_EQ(b.vert, Rectf(a.vert.x - 2, a.vert.y + 2, a.vert.width + 4, a.vert.height - 4));
    EXPECT_FLOAT_EQ(b.uv.width * 256, a.uv.width * 256 + 4);
    // The coverage sits two texels in: the padding border stays clear.
    EXPECT_EQ(textures.CountLit(*padded->GetTexture(), 0, 0, 256, 2), 0);
    EXPECT_EQ(textures.CountLit(*padded->GetTexture(), 0, 0, 2, 256), 0);
    const int32_t rows = static_cast<int32_t>(std::lround(-a.vert.height));
    EXPECT_GE(textures.CountLit(*padded->GetTexture(), 2, 2, 3, rows), rows);
}

TEST_F(DynamicFontTextureTest, AFailedRequestGrowsOnlyWhenItHoldsMostOfTheFontsGlyphs)
{
    struct Case
    {
        const char* name;
        int newCharacters;
        uint32_t height;
    };
    const Case cases[] = {
        {"300 characters against 200 records grow the texture", 300, 512},
        {"100 characters against 200 records rebuild it at its size", 100, 256},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Font* font = NewDejaVu(12);
        // Starts the frame in which the first 200 glyphs are used.
        time->Update();
        ASSERT_TRUE(Request(*font, Characters(0x100, 200)));
        ASSERT_EQ(font->GetGlyphRecordCount(), 200u);
        // Loading and the first request may have told the users already; only the second request
        // is to be counted.
        s_Refreshes = 0;
        // A new frame uses none of them; every area is taken.
        time->Update();
        // With no area left, the next request cannot simply be placed beside the old glyphs and
        // has to take the rebuild path.
        FillEveryGlyphArea(*font);
        // The ranges do not overlap: the old glyphs end at 0x1C7 and the new ones start at 0x400,
        // so the two checks below can tell them apart.
        ASSERT_TRUE(Request(*font, Characters(0x400, c.newCharacters)));
        // Growth doubles the height only, from 256 to 512, and the width stays.
        EXPECT_EQ(font->GetPacker().GetTextureWidth(), 256u);
        EXPECT_EQ(font->GetPacker().GetTextureHeight(), c.height);
        EXPECT_EQ(textures.ImageOf(*font->GetTexture()).height, int32_t(c.height));
        // Only this request's glyphs are back, and the users were told once.
        EXPECT_EQ(font->GetGlyphRecordCount(), size_t(c.newCharacters));
        EXPECT_TRUE(font->IsCharacterInTexture(0x400, 0, 0));
        EXPECT_FALSE(font->IsCharacterInTexture(0x100, 0, 0));
        EXPECT_EQ(s_Refreshes, 1);
    }
}

// All three requests fall in one frame, so the rebuild forced by the last one has to draw the
// earlier glyphs again: 26 + 26 + 10 = 62 records.
TEST_F(DynamicFontTextureTest, GlyphsUsedThisFrameSurviveARebuild)
{
    Font* font = NewDejaVu(12);
    time->Update();
    ASSERT_TRUE(Request(*font, Characters('a', 26)));
    ASSERT_TRUE(Request(*font, Characters('A', 26), 24, Font::kStyleBold));
    FillEveryGlyphArea(*font);
    ASSERT_TRUE(Request(*font, Characters('0', 10)));
    EXPECT_EQ(font->GetGlyphRecordCount(), 62u);
    EXPECT_TRUE(font->IsCharacterInTexture('q', 0, 0));
    EXPECT_TRUE(font->IsCharacterInTexture('Q', 24, Font::kStyleBold));
    // Size and style are part of a glyph's identity. Q was requested only in bold at 24, so the
    // plain one is absent.
    EXPECT_FALSE(font->IsCharacterInTexture('Q', 0, 0));
    // Characters below 32 are never added; requests of static fonts do nothing.
    const uint16_t control[] = {'\t', '\n'};
    // The request succeeds although it adds nothing, so the count stays at 62.
    ASSERT_TRUE(RequestCharacters(*font, control, 2, 0, 0, 1.0f));
    EXPECT_EQ(font->GetGlyphRecordCount(), 62u);
}

TEST_F(DynamicFontTextureTest, BeyondTheLargestTextureTheRequestFailsWithTheFontAndSize)
{
    // Lowered before the font is made, because loading already lays out the texture. TearDown
    // restores the limit.
    GetGraphicsCaps().maxTextureSize = 64;
    // Must exist before the font, as the first message is logged while the font loads.
    LogEntryRecorder log;
    Font* font = NewDejaVu(200);
    const std::string message = "Failed to update dynamic font (DejaVu test font) texture; all the needed characters "
                                "do not fit onto a single texture (max size 64). Try using less text or a smaller "
                                "font size.";
    EXPECT_EQ(CountLogged(log, message), 1);
    EXPECT_FALSE(Request(*font, Characters('W', 1)));
    // One message came from loading and one from the failed request.
    EXPECT_EQ(CountLogged(log, message), 2);
    EXPECT_FALSE(Request(*font, Characters('W', 1)));
    EXPECT_EQ(font->GetPacker().GetTextureWidth(), 64u);
}

TEST_F(DynamicFontTextureTest, RebuildingEveryFontEmptiesTheirTexturesAndRefreshesOnce)
{
    Font* first = NewDejaVu(16);
    Font* second = NewDejaVu(16);
    ASSERT_TRUE(Request(*first, Characters('a', 5)));
    ASSERT_TRUE(Request(*second, Characters('a', 5)));
    s_Refreshes = 0;
    // Unlike a rebuild caused by a request, this one puts no glyphs back, although no new frame
    // has begun since they were requested.
    RebuildAllDynamicFonts();
    EXPECT_EQ(s_Refreshes, 1);
    for (Font* font : {first, second})
    {
        EXPECT_EQ(font->GetGlyphRecordCount(), 0u);
        EXPECT_EQ(textures.CountLit(*font->GetTexture(), 0, 0, 256, 256), 0);
    }
}

TEST_F(DynamicFontTextureTest, ALoadThatReplacesTheFontDataReopensTheFaces)
{
    Font* font = NewDejaVu(16);
    ASSERT_TRUE(AddCharacterToTexture(*font, 'a', 0, 0, 1.0f));
    // A second read gives the font a new copy of its data; the old block is gone.
    const dynamic_array<char> copy(font->m_FontData);
    font->m_FontData.clear();
    // Clearing alone would keep the old block, and the assignment could reuse it. Giving the
    // memory up forces a new allocation, as a real second read would.
    font->m_FontData.shrink_to_fit();
    font->m_FontData = copy;
    font->AwakeFromLoad(0);
    FT_Face face = font->GetFaces().Find(FontKey{FontName("DejaVu Sans"), 0});
    ASSERT_NE(face, nullptr);
    // A FreeType face opened from memory reads the caller's block in place, so its stream must
    // start at the new data. A face kept from before would read freed memory.
    EXPECT_EQ(face->stream->base, reinterpret_cast<const FT_Byte*>(font->m_FontData.data()));
    // A new character is used because a is already stored and might not need the face at all.
    ASSERT_TRUE(AddCharacterToTexture(*font, 'b', 0, 0, 1.0f));
    EXPECT_GT(textures.CountLit(*font->GetTexture(), 0, 0, 256, 256), 0);
}
