/*
 * Checks the Font object from its defaults and stored form to glyph lookup and loading. Lookups
 * turn a character into an index by case conversion and start offset, then search the records by
 * index, size and style. Tests that add records with AddGlyphRecord can query at once, while those
 * that fill the stored glyph array directly first refresh the lookup state or wake the font. The
 * fixture supplies one fresh font per test, and tests that need several make and destroy their
 * own.
 */
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/Serialization/TypeTrees/FieldRenameRegistry.h"
#include "Runtime/TextRendering/Font.h"
#include "Tests/Support/AssetBundleTestSupport.h"
#include "Tests/Support/FontTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace kestrum::test;
using TextRenderingPrivate::Font;

namespace
{
constexpr const char* kOverrideError = "Font size and style overrides are only supported for dynamic fonts.";

// The two rectangles are set to values other than zero so that a found record can be told from the
// empty answer. Size 0 and style 0 mean the font's own size and plain style.
CharacterInfo Glyph(uint32_t index, float advance, int32_t size = 0, int32_t style = 0)
{
    CharacterInfo glyph;
    glyph.index = index;
    glyph.advance = advance;
    glyph.uv = Rectf(0.25f, 0.5f, 0.125f, 0.0625f);
    glyph.vert = Rectf(1.0f, 2.0f, 3.0f, -4.0f);
    glyph.size = size;
    glyph.style = style;
    return glyph;
}

class FontTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureFontsStarted();
        font = NewFont();
    }
    void TearDown() override { DestroyFont(font); }

    Font* font = nullptr;
};
}

TEST_F(FontTest, IsClass128UnderNamedObjectWithItsDefaultsAndReset)
{
    EXPECT_EQ(font->GetDynamicClassID(), 128);
    EXPECT_STREQ(ClassRegistry::ClassIDToName(128), "Font");
    // Class 130 is the named object base, which gives the font its stored name.
    EXPECT_TRUE(ClassRegistry::IsDerivedFrom(128, 130));

    EXPECT_EQ(font->m_CharacterSpacing, 1);
    EXPECT_EQ(font->m_CharacterPadding, 0);
    EXPECT_EQ(font->m_FontSize, 0);
    EXPECT_EQ(font->m_Ascent, 0.0f);
    EXPECT_EQ(font->m_DefaultStyle, 0u);
    EXPECT_EQ(font->m_FontRenderingMode, 0);
    EXPECT_FLOAT_EQ(font->m_PixelScale, 0.1f);
    EXPECT_EQ(font->GetTexture(), nullptr);
    EXPECT_EQ(font->GetDefaultMaterial(), nullptr);
    EXPECT_EQ(font->GetPacker().GetTextureWidth(), 256u);
    EXPECT_EQ(font->GetPacker().GetTextureHeight(), 256u);
    EXPECT_EQ(font->GetPacker().GetAreaSize(), 1u);
    // Reset gives these.
    EXPECT_EQ(font->m_Tracking, 1.0f);
    EXPECT_FLOAT_EQ(font->m_LineSpacing, 0.1f);
    EXPECT_EQ(font->m_AsciiStartOffset, 0);
    EXPECT_EQ(font->m_ConvertCase, 0);
    // No record is present in the new direct table.
    for (uint32_t c : {0u, 65u, 255u})
        EXPECT_FALSE(font->IsCharacterInTexture(c, 0, 0));
}

TEST_F(FontTest, StoredFormIsVersionFourWithGlyphsOfVersionTwoAndTheAdvanceRename)
{
    font->SetName("Numbers");
    font->m_AsciiStartOffset = 32;
    font->m_FontSize = 18;
    font->AddGlyphRecord(Glyph(16, 9.0f));
    font->m_KerningValues[{'A', 'V'}] = -1.5f;
    const TypeTree tree = TreeOf(*font);
    std::vector<std::string> fields;
    for (const std::string& line : DescribeTree(tree))
    {
        // Lines that start with "1 " are direct children of the root. The name runs from position
        // 2 to the next space, so a line starting "1 m_Name " gives "m_Name".
        if (line.rfind("1 ", 0) == 0)
            fields.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
    // The order matters as much as the names: it is the order of the values in the streamed bytes.
    const std::vector<std::string> expected = {"m_Name",
                                               "m_AsciiStartOffset",
                                               "m_Tracking",
                                               "m_LineSpacing",
                                               "m_CharacterSpacing",
                                               "m_CharacterPadding",
                                               "m_ConvertCase",
                                               "m_DefaultMaterial",
                                               "m_CharacterRects",
                                               "m_Texture",
                                               "m_KerningValues",
                                               "m_PixelScale",
                                               "m_FontData",
                                               "m_FontSize",
                                               "m_Ascent",
                                               "m_DefaultStyle",
                                               "m_FontNames",
                                               "m_FallbackFonts",
                                               "m_FontRenderingMode"};
    EXPECT_EQ(fields, expected);
    const std::vector<std::string> lines = DescribeTree(tree);
    EXPECT_NE(lines[0].find("version=4"), std::string::npos) << lines[0];
    bool glyphVersionTwo = false;
    for (const std::string& line : lines)
        glyphVersionTwo |=
            line.find("CharacterInfo") != std::string::npos && line.find("version=2") != std::string::npos;
    EXPECT_TRUE(glyphVersionTwo);
    // The rename lets glyph data that stored the advance under another field name still reach this
    // field.
    EXPECT_NE(GetFieldRenameRegistry().Find("CharacterInfo", "advance"), nullptr);

    // Written and read back through the object's slots: the stored part survives.
    const Bytes bytes = WriteObject(*font);
    Font* read = NewFont();
    ReadObjectConverting(*read, tree, bytes);
    EXPECT_STREQ(read->GetName(), "Numbers");
    EXPECT_EQ(read->m_AsciiStartOffset, 32);
    EXPECT_EQ(read->m_FontSize, 18);
    ASSERT_EQ(read->GetGlyphRecordCount(), 1u);
    EXPECT_EQ(read->GetGlyphRecord(0).advance, 9.0f);
    EXPECT_EQ(read->GetGlyphRecord(0).vert, Rectf(1.0f, 2.0f, 3.0f, -4.0f));
    float kerning = 0.0f;
    EXPECT_TRUE(read->GetKerning('A', 'V', kerning));
    EXPECT_EQ(kerning, -1.5f);
    // Kerning pairs are ordered, so a value for A before V says nothing about V before A.
    EXPECT_FALSE(read->GetKerning('V', 'A', kerning));
    read->AwakeFromLoad(0);
    // '0' is 48, and the offset of 32 leads to record 16. Its advance of 9 comes back unchanged
    // because the tracking is 1.
    EXPECT_EQ(read->GetCharacterAdvance('0', 0, 0), 9.0f);
    DestroyFont(read);
}

TEST_F(FontTest, LookupFollowsCaseOffsetSizeAndStyle)
{
    struct Case
    {
        const char* name;
        int32_t convertCase;
        int32_t offset;
        bool dynamic;
        uint32_t character;
        int32_t size;
        int32_t style;
        // Expected result of GetCharacterIndex, which may be negative and does not depend on size
        // or style.
        int32_t index;
        // Also stands for presence: 0 means that the character must be reported as not in the
        // texture.
        float advance;
        bool overrideError;
    };
    // Records: index 81 ('q' - 32) advance 5; 33 ('A' - 32) advance 6; 'Q' - 32 = 49 advance 7;
    // size 500 of 49 advance 8; style 1 of 49 advance 9; index 7 with advance 0.
    const Case cases[] = {
        {"to lower case: 'Q' is 'q' minus the offset", 2, 32, false, 'Q', 0, 0, 81, 5.0f, false},
        {"to upper case: 'a' is 'A' minus the offset", 1, 32, false, 'a', 0, 0, 33, 6.0f, false},
        {"no conversion", 0, 32, false, 'Q', 0, 0, 49, 7.0f, false},
        {"the conversion keeps the low byte only", 0 + 2, 32, false, 0x151, 0, 0, 81, 5.0f, false},
        {"a static font answers size 24 for size 0", 0, 32, false, 'Q', 24, 0, 49, 7.0f, true},
        {"a static font answers a style for plain", 0, 32, false, 'Q', 0, 1, 49, 7.0f, true},
        {"the font's own size is size 0", 0, 32, false, 'Q', 20, 0, 49, 7.0f, false},
        {"a dynamic font's size 900 is size 500", -2, 32, true, 'Q', 900, 0, 49, 8.0f, false},
        {"a dynamic font's size 500", -2, 32, true, 'Q', 500, 0, 49, 8.0f, false},
        {"a dynamic font's bold record", -2, 32, true, 'Q', 20, 1, 49, 9.0f, false},
        {"a dynamic font without the size", -2, 32, true, 'Q', 30, 0, 49, 0.0f, false},
        {"a direct record without advance is absent", 0, 32, false, 32 + 7, 0, 0, 7, 0.0f, false},
        {"a negative index reads as absent", 2, 100, false, 'A', 0, 0, 'a' - 100, 0.0f, false},
        {"a high byte read as signed is negative", 2, 0, false, 0xE9, 0, 0, int8_t(0xE9), 0.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Font* tested = NewFont();
        tested->m_ConvertCase = c.convertCase;
        tested->m_AsciiStartOffset = c.offset;
        // Makes 20 the font's own size, so asking for 20 finds the records stored under size 0 and
        // logs no error, even in a static font.
        tested->m_FontSize = 20;
        tested->m_Tracking = 1.0f;
        tested->AddGlyphRecord(Glyph(81, 5.0f));
        tested->AddGlyphRecord(Glyph(33, 6.0f));
        tested->AddGlyphRecord(Glyph(49, 7.0f));
        // Size 500 is the largest one looked up, so a request for 900 finds this record too. Size
        // 30 has no record and is not replaced by a near one.
        tested->AddGlyphRecord(Glyph(49, 8.0f, 500));
        tested->AddGlyphRecord(Glyph(49, 9.0f, 0, 1));
        tested->AddGlyphRecord(Glyph(7, 0.0f));
        EXPECT_EQ(tested->IsDynamic(), c.dynamic);
        EXPECT_EQ(tested->GetCharacterIndex(c.character), c.index);
        // Starts after the index query, so only the three lookups below are recorded.
        LogEntryRecorder log;
        EXPECT_EQ(tested->GetCharacterAdvance(c.character, c.size, c.style), c.advance);
        EXPECT_EQ(tested->IsCharacterInTexture(c.character, c.size, c.style), c.advance != 0.0f);
        Rectf uv, vert;
        // Starts as true to prove that the call writes it, even when no record is found.
        bool flipped = true;
        tested->GetCharacterRenderInfo(c.character, c.size, c.style, uv, vert, flipped);
        EXPECT_FALSE(flipped);
        // Record 7 has no advance and counts as absent, yet its rectangles are still handed out.
        // The other absent characters get an empty rectangle.
        if (c.advance != 0.0f || c.index == 7)
        {
            EXPECT_EQ(vert, Rectf(1.0f, 2.0f, 3.0f, -4.0f));
        }
        else
            EXPECT_EQ(vert, Rectf(0.0f, 0.0f, 0.0f, 0.0f));
        // The advance, presence and render info lookups each log the error once, which makes three
        // per case.
        EXPECT_EQ(CountLogged(log, kOverrideError), c.overrideError ? 3 : 0);
        DestroyFont(tested);
    }
}

TEST_F(FontTest, TrackingScalesTheAdvanceAndHasCharacterDependsOnTheKind)
{
    font->m_Tracking = 1.5f;
    font->AddGlyphRecord(Glyph('x', 4.0f));
    // 4 * 1.5 = 6. The start offset is 0 here, so the character code is itself the index.
    EXPECT_EQ(font->GetCharacterAdvance('x', 0, 0), 6.0f);
    EXPECT_TRUE(font->HasCharacter('x'));
    EXPECT_FALSE(font->HasCharacter('y'));

    font->m_ConvertCase = FontLayout::kDynamicConvertCase;
    // A dynamic font answers by character code and needs no record: 32 and above are accepted,
    // while 31 and the tab are refused.
    EXPECT_TRUE(font->HasCharacter(' '));
    EXPECT_TRUE(font->HasCharacter(0x4E2D));
    EXPECT_FALSE(font->HasCharacter('\t'));
    EXPECT_FALSE(font->HasCharacter(31));
}

TEST_F(FontTest, RefreshingFilesUnsetIndicesByPositionAndKeepsTheFirstOfEqualKeys)
{
    for (uint32_t i = 0; i < 7; ++i)
        font->m_CharacterRects.push_back(Glyph(100 + i, 1.0f));
    // This is the eighth entry, at position 7, so refreshing gives it index 7.
    font->m_CharacterRects.push_back(Glyph(CharacterInfo::kUnsetIndex, 3.0f));
    font->m_CharacterRects.push_back(Glyph(300, 4.0f));
    // Has the same index, size and style as the entry before it, so the lookup must keep answering
    // 4 and not 5. Index 300 also lies beyond the byte range, which shows that such records are
    // found as well.
    font->m_CharacterRects.push_back(Glyph(300, 5.0f));
    font->m_ConvertCase = 0;
    font->RefreshLookupState();
    EXPECT_EQ(font->GetGlyphRecord(7).index, 7u);
    EXPECT_EQ(font->GetCharacterAdvance(7, 0, 0), 3.0f);
    EXPECT_EQ(font->GetCharacterAdvance(300, 0, 0), 4.0f);
    EXPECT_EQ(font->GetCharacterAdvance(106, 0, 0), 1.0f);
}

TEST_F(FontTest, AwakeTurnsConvertedGridCellsIntoPixels)
{
    struct Case
    {
        const char* name;
        int32_t textureWidth;
        float pixelScale;
        float quad;
    };
    // The texture width over the column count gives the cell size: 128 / 16 = 8 pixels. The pixel
    // scale becomes 1 / 8 = 0.125, and the line spacing of 2 cells becomes 2 / 0.125 = 16.
    const Case cases[] = {
        {"a 128-texel texture of 16 columns: cells of 8 pixels", 128, 0.125f, 8.0f},
        {"without a texture the scale is 1", 0, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FakeFontTexture textures;
        Font* grid = NewFont();
        grid->m_LineSpacing = 2.0f;
        grid->AppendGridGlyphs(16, 2, {});
        // A negative pixel scale marks glyphs still measured in cells and carries the column
        // count, as the conversion of old grid fonts leaves it. Waking the font replaces it with a
        // positive scale.
        grid->m_PixelScale = -16.0f;
        if (c.textureWidth > 0)
            grid->m_Texture.SetInstanceID(textures.NewTexture(c.textureWidth, 16)->GetInstanceID());
        grid->AwakeFromLoad(0);
        EXPECT_EQ(grid->m_PixelScale, c.pixelScale);
        EXPECT_EQ(grid->m_LineSpacing, 2.0f / c.pixelScale);
        Rectf uv, vert;
        bool flipped;
        grid->GetCharacterRenderInfo(17, 0, 0, uv, vert, flipped);
        // The glyph started as a quad of 1 by -1, so both sides grow by the cell size and the
        // height stays negative.
        EXPECT_EQ(vert, Rectf(0.0f, 0.0f, c.quad, -c.quad));
        EXPECT_EQ(grid->GetCharacterAdvance(17, 0, 0), c.quad);
        DestroyFont(grid);
    }
}

TEST_F(FontTest, ADynamicFontWithoutNamesOrReadableDataLogsAndGoesOn)
{
    FakeFontTexture textures;
    font->SetName("Broken");
    font->m_ConvertCase = FontLayout::kDynamicConvertCase;
    const char garbage[] = "not a font file at all";
    // sizeof counts the closing zero byte as well, so the data is not empty and loading is really
    // tried.
    font->m_FontData.assign(garbage, garbage + sizeof(garbage));
    font->m_Texture.SetInstanceID(textures.NewTexture()->GetInstanceID());
    LogEntryRecorder log;
    font->AwakeFromLoad(0);
    EXPECT_EQ(CountLogged(log, "Font does not contain font names!"), 1);
    EXPECT_EQ(CountLogged(log, "Failed to load font from memory"), 1);
    ASSERT_FALSE(font->m_FontNames.empty());
    // A font without names is given this one to fall back on.
    EXPECT_STREQ(font->m_FontNames.back().c_str(), "Arial");
    // The glyph texture was still made and cleared.
    EXPECT_EQ(textures.ImageOf(*font->GetTexture()).width, 256);
    // Neither failure stops the wake-up: the texture has the packer's starting size of 256 by 256
    // and no lit pixel.
    EXPECT_EQ(textures.CountLit(*font->GetTexture(), 0, 0, 256, 256), 0);
}
