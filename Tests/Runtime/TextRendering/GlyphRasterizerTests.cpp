/*
 * Exercises the path from a font's file data to the coverage bytes of one glyph: loading faces,
 * finding the face for a character, rendering with a mode, style and size, and copying the bitmap.
 * Most tests share a fixture font of size 32 and change its public fields between calls, so later
 * calls see the earlier settings. Fonts with unknown names or damaged data cover the fallbacks and
 * the failure paths.
 */
#include "Runtime/TextRendering/DynamicFont.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/FontFaceTable.h"
#include "Runtime/TextRendering/FreeTypeLibrary.h"

#include FT_BITMAP_H
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Tests/Support/AssetBundleTestSupport.h"
#include "Tests/Support/FakePersistentManager.h"
#include "Tests/Support/FontTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

using namespace kestrum::test;
using namespace TextRenderingPrivate;

namespace
{
constexpr float kScale = 1.0f;

class GlyphRasterizerTest : public ::testing::Test
{
protected:
    // The fatal assertion stops here when FreeType is missing, leaving font null, so no face is
    // loaded without the library.
    void SetUp() override
    {
        EnsureFontsStarted();
        ASSERT_NE(GetFreeTypeLibrary(), nullptr);
        font = NewDejaVuFont(textures, 32);
    }
    void TearDown() override { DestroyFont(font); }

    // A size of 0 falls back to the font's own size, here 32. The expectation is not fatal, so a
    // failed call still returns the glyph as it was left, and the character is printed with the
    // failure.
    RasterizedGlyph Rasterize(uint32_t character, int32_t style = 0, int32_t size = 0)
    {
        RasterizedGlyph glyph;
        EXPECT_TRUE(RasterizeGlyph(*font, character, size, style, kScale, glyph)) << character;
        return glyph;
    }

    // Handed to the font in SetUp. TearDown destroys the font while this member still exists.
    FakeFontTexture textures;
    Font* font = nullptr;
};

}

TEST_F(GlyphRasterizerTest, LoadingNamesTheFontAndTakesAscentAndLineSpacingFromItsFace)
{
    EXPECT_STREQ(font->m_FontNames.front().c_str(), "DejaVu Sans");
    EXPECT_EQ(font->m_FontNames.size(), 1u);
    // DejaVu Sans: ascender 1901, height 2384 of 2048 units per em, at 32 pixels.
    EXPECT_NEAR(font->m_Ascent, 1901.0f * 32 / 2048, 0.01f);
    // 2384 x 32 / 2048 is 37.25 pixels and the ascent above is about 29.70, so the tolerance of
    // 0.01 shows that neither is rounded to a whole pixel.
    EXPECT_NEAR(font->m_LineSpacing, 2384.0f * 32 / 2048, 0.01f);
}

TEST_F(GlyphRasterizerTest, EveryRenderingModeGivesCoverageAndTheOneBitModeOnlyTwoLevels)
{
    for (int32_t mode = 0; mode <= 3; ++mode)
    {
        SCOPED_TRACE(mode);
        font->m_FontRenderingMode = mode;
        const RasterizedGlyph glyph = Rasterize('A');
        ASSERT_GT(glyph.width, 10);
        ASSERT_GT(glyph.rows, 15);
        // One byte per texel with no padding between rows. The cast makes the product a size_t,
        // the type it is compared with.
        EXPECT_EQ(glyph.coverage.size(), size_t(glyph.width) * glyph.rows);
        // 'A' stands on the baseline: its quad's top is its height above it.
        EXPECT_EQ(glyph.vert.y, glyph.rows);
        // The height is negative because the quad runs down from its top: y + height is 0, the
        // baseline.
        EXPECT_EQ(glyph.vert.height, -glyph.rows);
        EXPECT_EQ(glyph.advance, 22);
        std::set<uint8_t> levels(glyph.coverage.begin(), glyph.coverage.end());
        EXPECT_TRUE(levels.count(255) == 1 && levels.count(0) == 1);
        // Mode 2 may hold nothing but 0 and 255, both already found above. The other modes must
        // have at least one value between them from smoothed edges.
        if (mode == 2)
        {
            EXPECT_EQ(levels.size(), 2u);
        }
        else
            EXPECT_GT(levels.size(), 2u);
    }
    LogEntryRecorder log;
    // 7 lies outside the modes 0 to 3 of the loop. The glyph must still be drawn, with one message
    // logged, and the recorder starts after the loop so that it counts this call alone.
    font->m_FontRenderingMode = 7;
    EXPECT_GT(Rasterize('A').width, 10);
    EXPECT_EQ(CountLogged(log, "Unknown font rendering mode."), 1);
}

TEST_F(GlyphRasterizerTest, SyntheticBoldWidensAndSyntheticItalicLeans)
{
    const RasterizedGlyph plain = Rasterize('I');
    const RasterizedGlyph bold = Rasterize('I', Font::kStyleBold);
    const RasterizedGlyph italic = Rasterize('I', Font::kStyleItalic);
    EXPECT_EQ(bold.rows, plain.rows);
    // The width grows by about a quarter, in integer arithmetic: a plain width of 4 gives 5, so 4
    // to 7 is accepted. The margin leaves room for rounding to whole texels.
    EXPECT_GE(bold.width, plain.width * 5 / 4 - 1);
    EXPECT_LE(bold.width, plain.width * 5 / 4 + 2);
    // The shear moves the top right by a quarter of the height.
    EXPECT_EQ(italic.rows, plain.rows);
    // With 24 rows the slant would add 6 texels. The margin of 2 covers rounding at both edges.
    EXPECT_NEAR(italic.width, plain.width + plain.rows / 4.0f, 2.0f);
    // The font's default style applies to every request.
    font->m_DefaultStyle = Font::kStyleBold;
    // No style is passed here, so the bold width can come only from the default style. It is set
    // back to 0 below, or the size check would measure a bold glyph.
    EXPECT_EQ(Rasterize('I').width, bold.width);
    // A size of its own, and the scale, give larger glyphs.
    font->m_DefaultStyle = 0;
    // 64 is twice the font's 32, so the rows double, give or take one for rounding.
    EXPECT_NEAR(Rasterize('I', 0, 64).rows, 2 * plain.rows, 1);
}

TEST_F(GlyphRasterizerTest, TheSpaceHasAnAdvanceAndNoBitmap)
{
    const RasterizedGlyph space = Rasterize(' ');
    EXPECT_EQ(space.width * space.rows, 0);
    EXPECT_TRUE(space.coverage.empty());
    EXPECT_EQ(space.advance, 10);
}

TEST_F(GlyphRasterizerTest, StyleWordsInANameAreTriedAsStylesOfTheFamily)
{
    Font* named = NewFontNaming("DejaVu Sans Bold");
    // The name as a whole is not the family name: the lookup has to split off "Bold" and ask for
    // "DejaVu Sans" in the bold style, as the next two checks show.
    FT_Face face = FindFaceForCharacter(*named, 0, 'A');
    ASSERT_NE(face, nullptr);
    EXPECT_STREQ(face->family_name, "DejaVu Sans");
    EXPECT_EQ(FaceStyle(face), Font::kStyleBold);
    // The face of the installed file is kept by the font under the key asked.
    EXPECT_EQ(FindFaceForKey(*named, FontKey{FontName("DejaVu Sans"), Font::kStyleBold}), face);
    DestroyFont(named);
}

TEST_F(GlyphRasterizerTest, WhenNoNamedOrInstalledFaceHasTheGlyphTheBuiltinFontAnswers)
{
    FakePersistentManager persistent;
    // The stored object is registered before the defaults are initialised and the resource is
    // asked for. The font's data and faces are filled in afterwards by hand.
    persistent.AddStoredObjectAtPath(BuiltinResourceManager::kResourceFilePath, 10102, Font::kClassID);
    GetBuiltinResourceManager().InitializeDefaultResources();
    Font* builtin = static_cast<Font*>(GetBuiltinResourceManager().GetResource(Font::kClassID, "Arial.ttf"));
    ASSERT_NE(builtin, nullptr);
    FillBuiltinFont(*builtin);
    LoadFontFaces(*builtin);

    Font* unnamed = NewFontNaming("No Such Family Anywhere");
    FT_Face face = FindFaceForCharacter(*unnamed, 0, 'A');
    EXPECT_NE(face, nullptr);
    // Comparing pointers proves that the face is the one held by the built-in font, not a second
    // copy loaded for the unnamed font.
    EXPECT_EQ(face, builtin->GetFaces().Find(FontKey{FontName("DejaVu Sans"), 0}));
    // A character the built-in font lacks has no face at all.
    EXPECT_EQ(FindFaceForCharacter(*unnamed, 0, 0xE000), nullptr);
    DestroyFont(unnamed);
    // Comes last because the face found above belongs to the built-in font.
    GetBuiltinResourceManager().UnloadBuiltinResources();
}

TEST_F(GlyphRasterizerTest, TheFallbackListStartsWithTheCommonFamiliesAndEndsWithLastResort)
{
    const char* const* names = GetFallbackFontNameList();
    ASSERT_NE(names[0], nullptr);
    EXPECT_STREQ(names[0], "Arial");
    EXPECT_STREQ(names[1], "Arial Unicode MS");
    EXPECT_STREQ(names[7], "Nirmala UI");
    size_t count = 0;
    // The list has no stored length and ends at a null pointer. The assertion on names[0]
    // guarantees a count of at least 1, so names[count - 1] below is valid.
    while (names[count] != nullptr)
        ++count;
    EXPECT_STREQ(names[count - 1], "LastResort");
}

TEST_F(GlyphRasterizerTest, MalformedFontFilesGiveMissingGlyphsOnly)
{
    const std::vector<char> good = ReadDejaVuSans();
    std::vector<char> random(4096);
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 generator(7);
    for (char& byte : random)
        byte = static_cast<char>(generator());
    // A TrueType collection header claiming a million faces, each at offset 12.
    std::vector<char> collection = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0x0F, 0x42, 0x40};
    // Just 64 offsets follow the 12-byte header, 268 bytes in all, while a million would need
    // 4,000,000. A loader that believed the count would read far past the end.
    for (int i = 0; i < 64; ++i)
        collection.insert(collection.end(), {0, 0, 0, 12});
    struct Case
    {
        const char* name;
        std::vector<char> data;
    };
    const Case cases[] = {
        {"empty", {}},
        {"truncated", std::vector<char>(good.begin(), good.begin() + 600)},
        {"random", random},
        {"a collection of a million faces", collection},
        {"a damaged table directory",
         [&] {
             std::vector<char> damaged(good.begin(), good.begin() + 20000);
             // Table records start at byte 12 and take 16 bytes each, with the big-endian offset
             // at byte 8 of the record. Setting its top byte to 0x7F in twelve records moves those
             // tables to about 2 GB, far beyond the 20000 bytes kept.
             for (size_t i = 12; i < 200; i += 16)
                 damaged[i + 8] = '\x7F';
             return damaged;
         }()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Font* broken = NewFontNaming("No Such Family Anywhere");
        broken->m_FontData.assign(c.data.data(), c.data.data() + c.data.size());
        broken->m_Texture.SetInstanceID(textures.NewTexture()->GetInstanceID());
        // Runs after the data and the texture are set, since loading works from both fields.
        broken->AwakeFromLoad(0);
        RasterizedGlyph glyph;
        // The result is ignored because the cases need not agree on it. What must hold is that the
        // coverage matches the reported width and rows, so that a caller can copy it without
        // overrunning.
        RasterizeGlyph(*broken, 'A', 0, 0, kScale, glyph);
        EXPECT_EQ(glyph.coverage.size(), size_t(glyph.width) * glyph.rows);
        // Packing a missing glyph still gives a record, without texels.
        ASSERT_TRUE(AddCharacterToTexture(*broken, 0x2603, 0, 0, kScale));
        // One record, although 'A' was rasterized before: rasterizing alone adds none, packing
        // does.
        ASSERT_EQ(broken->GetGlyphRecordCount(), 1u);
        EXPECT_EQ(broken->GetGlyphRecord(0).advance, 0.0f);
        EXPECT_EQ(textures.CountLit(*broken->GetTexture(), 0, 0, 256, 256), 0);
        DestroyFont(broken);
    }
}

TEST(GlyphCoverageTest, BitmapsAreCopiedTopRowFirstAndRescaledToFullCoverage)
{
    EnsureFontsStarted();
    // Two rows of three texels with a pitch of 4; the rows differ so their order shows.
    uint8_t texels[8] = {0, 1, 2, 9, 3, 0, 1, 9};
    struct Case
    {
        const char* name;
        int pitch;
        int levels;
        bool readable;
        std::vector<uint8_t> coverage;
    };
    // Values are scaled by 255 / (levels - 1). With 4 levels the factor is 85, so 1, 2, 3 become
    // 85, 170, 255; with 2 levels it is 255, and a 2 would give 510, so it is held at 255. The
    // padding value 9 must not appear in any result.
    const Case cases[] = {
        {"256 levels as they are", 4, 256, true, {0, 1, 2, 3, 0, 1}},
        {"4 levels rescaled to 255", 4, 4, true, {0, 85, 170, 255, 0, 85}},
        {"2 levels: on is 255, larger values saturate", 4, 2, true, {0, 255, 255, 255, 0, 255}},
        {"a negative pitch stores the rows bottom up", -4, 256, true, {3, 0, 1, 0, 1, 2}},
        {"one level would divide by zero", 4, 1, false, {}},
        {"no levels", 4, 0, false, {}},
        {"rows shorter than their width", 2, 256, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FT_Bitmap bitmap;
        FT_Bitmap_Init(&bitmap);
        bitmap.width = 3;
        bitmap.rows = 2;
        bitmap.pitch = c.pitch;
        bitmap.num_grays = static_cast<unsigned short>(c.levels);
        bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
        bitmap.buffer = texels;
        RasterizedGlyph glyph;
        EXPECT_EQ(CopyGlyphCoverage(bitmap, glyph), c.readable);
        // For a refused bitmap the return value is the whole contract tested; the coverage is left
        // unchecked.
        if (c.readable)
        {
            EXPECT_EQ(std::vector<uint8_t>(glyph.coverage.begin(), glyph.coverage.end()), c.coverage);
        }
    }
    // An empty bitmap is readable and has no coverage.
    FT_Bitmap empty;
    // Initialising zeroes the bitmap, so it has no rows, no buffer and no grey levels. It must be
    // accepted even so, unlike the case above with no levels but with texels.
    FT_Bitmap_Init(&empty);
    RasterizedGlyph glyph;
    EXPECT_TRUE(CopyGlyphCoverage(empty, glyph));
    EXPECT_TRUE(glyph.coverage.empty());
}
