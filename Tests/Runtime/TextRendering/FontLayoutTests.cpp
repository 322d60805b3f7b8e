#include "Runtime/TextRendering/FontLayout.h"

#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"
#include "Tests/Support/RecordingIDFunctor.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace kestrum::test;

namespace
{
// A font as stored: its name, then the layout.
struct FontObject
{
    CoreString name;
    FontLayout layout;

    static const char* GetTypeString() { return "Font"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // An empty name still takes four bytes for its length, so the layout starts at byte 4. A
        // non-empty name would move every offset the tests below patch.
        transfer.Transfer(name, "m_Name", kMetaHideInEditor);
        transfer.Align();
        layout.Transfer(transfer);
    }
};

// The fields an older version stored that its conversions look at.
struct StoredOldFont
{
    int32_t version = 3;
    int32_t asciiStartOffset = 32;
    float lineSpacing = 10.0f;
    bool storesGrid = true;
    uint8_t gridFont = 1;
    int32_t countX = 16;
    int32_t countY = 8;
    std::vector<std::pair<int32_t, float>> perCharacterKerning;

    // Answers the same type string as FontObject, so the old form can be read into the new one
    // under the root name "Font".
    static const char* GetTypeString() { return "Font"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        transfer.Transfer(asciiStartOffset, "m_AsciiStartOffset");
        transfer.Transfer(lineSpacing, "m_LineSpacing");
        // Leaving the grid fields out of the tree altogether is a different case from storing them
        // with the flag at 0, and the conversion has to cope with both.
        if (storesGrid)
        {
            // The flag is a single byte described as "bool" in the tree; the alignment after it
            // puts the next integer back on a four-byte boundary.
            transfer.TransferWithTypeString(gridFont, "m_GridFont", "bool");
            transfer.Align();
            transfer.Transfer(countX, "m_FontCountX");
            transfer.Transfer(countY, "m_FontCountY");
            transfer.Transfer(perCharacterKerning, "m_PerCharacterKerning");
        }
    }
};

// Byte positions in a streamed FontObject with an empty name and empty arrays. The name length
// fills bytes 0 to 3 and five four-byte fields follow, so the case mode lies at 4 + 5 * 4 = 24. A
// new field or a changed order in the layout moves these.
constexpr size_t kConvertCaseOffset = 24;
constexpr size_t kGlyphCountOffset = 40;
constexpr size_t kFontSizeOffset = 68;

CharacterInfo Glyph(uint32_t index)
{
    CharacterInfo glyph;
    glyph.index = index;
    glyph.advance = 2.0f;
    return glyph;
}
}

TEST(FontLayoutTests, StreamedSizesAndFontSizeAsFloat)
{
    FontObject font;
    font.layout.m_FontSize = 12;
    font.layout.m_FontRenderingMode = 3;
    Bytes bytes = WriteStreamed(font);
    // The font size at 68 is followed by five more four-byte values, the last at 88, which makes
    // 92 bytes.
    ASSERT_EQ(bytes.size(), 92u);
    float storedSize;
    memcpy(&storedSize, bytes.data() + kFontSizeOffset, 4);
    EXPECT_EQ(storedSize, 12.0f);

    const char data[] = "abcde";
    font.layout.m_FontData.assign(data, data + 5);
    bytes = WriteStreamed(font);
    // Five data bytes are padded to eight, so the total grows from 92 to 100. The data begins at
    // 68 and ends at 73, which leaves 73 to 75 as zero padding.
    ASSERT_EQ(bytes.size(), 100u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 73, bytes.begin() + 76), std::vector<uint8_t>(3, 0));

    const TypeTree tree = BuildTypeTree(font, "Font");
    const struct
    {
        float stored;
        // The stored float is cut towards zero and held within the int32 range: 12.9 gives 12,
        // -12.9 gives -12, and 3.0e10 gives the largest value. The smallest value is written as a
        // subtraction because 2147483648 does not fit an int.
        int32_t size;
    } sizes[] = {{12.9f, 12}, {-12.9f, -12}, {3.0e10f, 2147483647}, {-3.0e10f, -2147483647 - 1}};
    for (const auto& c : sizes)
    {
        SCOPED_TRACE(c.stored);
        // The padded font data pushed the size field eight bytes on, from 68 to 76.
        memcpy(bytes.data() + kFontSizeOffset + 8, &c.stored, 4);
        FontObject read;
        ReadStreamed<StreamedReader>(read, bytes);
        EXPECT_EQ(read.layout.m_FontSize, c.size);
        FontObject converted;
        ReadConverting(converted, tree, bytes, "Font");
        EXPECT_EQ(converted.layout.m_FontSize, c.size);
        // The rendering mode and the font data lie on either side of the size, so they show that
        // the patched value did not disturb its neighbours.
        EXPECT_EQ(converted.layout.m_FontRenderingMode, 3);
        EXPECT_EQ(std::vector<char>(converted.layout.m_FontData.begin(), converted.layout.m_FontData.end()),
                  std::vector<char>(data, data + 5));
    }
    EXPECT_EQ(FontSizeFromStored(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(FontLayoutTests, DynamicCaseFontsNeitherWriteNorKeepGlyphs)
{
    FontObject font;
    font.layout.m_ConvertCase = FontLayout::kDynamicConvertCase;
    for (uint32_t i = 0; i < 10; ++i)
        font.layout.m_CharacterRects.push_back(Glyph(i));
    const Bytes empty = WriteStreamed(font);
    int32_t count;
    memcpy(&count, empty.data() + kGlyphCountOffset, 4);
    EXPECT_EQ(count, 0);

    // Stored glyphs of a dynamic-case font are read past and dropped.
    FontObject stored;
    for (uint32_t i = 0; i < 3; ++i)
        stored.layout.m_CharacterRects.push_back(Glyph(i));
    // This field is stored after the glyphs. Reading 5 back proves that the dropped glyphs were
    // stepped over by exactly their stored length.
    stored.layout.m_FontRenderingMode = 5;
    const TypeTree tree = BuildTypeTree(stored, "Font");
    Bytes bytes = WriteStreamed(stored);
    const int32_t dynamicCase = FontLayout::kDynamicConvertCase;
    // The mode is patched in the bytes because a font that was dynamic when written would have
    // stored no glyphs to skip.
    memcpy(bytes.data() + kConvertCaseOffset, &dynamicCase, 4);
    for (int kind = 0; kind < 2; ++kind)
    {
        SCOPED_TRACE(kind);
        FontObject read;
        // A glyph already in the target must survive the read, so stored glyphs neither replace
        // the array nor add to it.
        read.layout.m_CharacterRects.push_back(Glyph(42));
        if (kind == 0)
        {
            EXPECT_EQ(ReadStreamed<StreamedReader>(read, bytes), bytes.size());
        }
        else
            ReadConverting(read, tree, bytes, "Font");
        ASSERT_EQ(read.layout.m_CharacterRects.size(), 1u);
        EXPECT_EQ(read.layout.m_CharacterRects[0].index, 42u);
        EXPECT_EQ(read.layout.m_FontRenderingMode, 5);
    }
}

TEST(FontLayoutTests, OlderVersionsConvertLineSpacingAndGridFonts)
{
    struct Case
    {
        const char* name;
        int32_t version;
        bool storesGrid;
        uint8_t gridFont;
        float lineSpacing;
        size_t glyphs;
        float pixelScale;
    };
    const Case cases[] = {
        {"version 1 adds one to the line spacing", 1, false, 0, 11.0f, 0, 0.5f},
        {"version 3 grid font", 3, true, 1, 10.0f, 128, -16.0f},
        {"version 3 without a grid", 3, true, 0, 10.0f, 0, 0.5f},
        {"version 3 lacking the grid fields", 3, false, 0, 10.0f, 0, 0.5f},
        {"version 4 keeps the grid fields unread", 4, true, 1, 10.0f, 0, 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StoredOldFont stored;
        stored.version = c.version;
        stored.storesGrid = c.storesGrid;
        stored.gridFont = c.gridFont;
        // The keys are characters, so the start offset of 32 is taken off to find the cell: 37
        // sets cell 5. Character 49 appears twice, and cell 17 must not end with the first value,
        // 0.25.
        stored.perCharacterKerning = {{32 + 5, 0.5f}, {32 + 17, 0.25f}, {32 + 17, 1.0f}};
        FontObject read;
        // The old form has no pixel scale, so 0.5 stays unless the grid conversion overwrites it
        // with the negated column count, -16.
        read.layout.m_PixelScale = 0.5f;
        ReadConverting(read, BuildTypeTree(stored, "Font"), WriteStreamed(stored), "Font");
        EXPECT_EQ(read.layout.m_LineSpacing, c.lineSpacing);
        EXPECT_EQ(read.layout.m_PixelScale, c.pixelScale);
        ASSERT_EQ(read.layout.m_CharacterRects.size(), c.glyphs);
        if (c.glyphs == 0)
            continue;
        const CharacterInfo& glyph = read.layout.m_CharacterRects[17];
        EXPECT_EQ(glyph.index, 17u);
        // Cell 17 of a 16 by 8 grid is column 1, row 1 from the top. That gives x = 1/16 = 0.0625
        // and, with v counted from the bottom, y = 1 - 2/8 = 0.75.
        EXPECT_EQ(glyph.uv, Rectf(0.0625f, 0.75f, 0.0625f, 0.125f));
        EXPECT_EQ(glyph.vert, Rectf(0.0f, 0.0f, 1.0f, -1.0f));
        EXPECT_EQ(glyph.advance, 1.0f);
        EXPECT_EQ(read.layout.m_CharacterRects[5].advance, 0.5f);
        // A cell without a kerning entry keeps an advance of one whole cell.
        EXPECT_EQ(read.layout.m_CharacterRects[0].advance, 1.0f);
    }
}

TEST(FontLayoutTests, TheRemapperVisitsMaterialTextureAndFallbacks)
{
    FontLayout font;
    font.m_DefaultMaterial.SetInstanceID(3);
    font.m_Texture.SetInstanceID(5);
    font.m_FallbackFonts.push_back(PPtr<TextRenderingPrivate::Font>(7));
    font.m_FallbackFonts.push_back(PPtr<TextRenderingPrivate::Font>(9));
    font.m_FontSize = 14;
    RecordingIDFunctor functor;
    PPtrRemapper remap(&functor, ReferenceWriteBack::kWriteBack);
    font.Transfer(remap);
    // The recording functor answers ten times each ID, and write-back stores the answer: 5 becomes
    // 50 and 9 becomes 90. The font size is no reference and stays as it was.
    EXPECT_EQ(functor.visited, (std::vector<int32_t>{3, 5, 7, 9}));
    EXPECT_EQ(font.m_Texture.GetInstanceID(), 50);
    EXPECT_EQ(font.m_FallbackFonts[1].GetInstanceID(), 90);
    EXPECT_EQ(font.m_FontSize, 14);
}
