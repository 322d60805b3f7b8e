// Printed glyph geometry of the synthetic bitmap font as numbers: positions, texture coordinates
// and colours, with markup, styles and line alignment.

#include "Tests/Support/UI/KitTextScene.h"
#include "WidgetKit/Core/KitGameHooks.h"
#include "WidgetKit/Text/KitBitmapFont.h"
#include "WidgetKit/Text/UIFont.h"
#include "WidgetKit/Text/ZindleText.h"

#include <gtest/gtest.h>

namespace zindle_text_print_tests
{
using kestrum::test::SyntheticFont;
using KestrumEngine::Color32;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

// The tests print short texts through BuildTextMesh into three parallel lists and compare the
// numbers, four entries for a quad; one test calls AlignLine directly instead. SetUp points the
// static ZindleText settings at a fresh synthetic font, and a test changes further settings before
// it calls Print. Most expected values follow from the glyph 'a': a cell of 8 x 10, drawn 1 right
// of the pen and 2 below the top of the line, with an advance of 10 at a size of 16.
class ZindleTextPrintTest : public kestrum::test::KitTextScene
{
protected:
    void SetUp() override
    {
        KitTextScene::SetUp();
        m_Font = NewSyntheticFont("Font");
        ZindleText::kitFont = m_Font;
        ZindleText::parseMarkup = true;
        // Comes after the font is assigned, so that the metrics belong to this test's font.
        ZindleText::RefreshMetrics();
        m_Verts = ZindleText::Points::New();
        m_UVs = ZindleText::UVs::New();
        m_Cols = ZindleText::Colours::New();
    }
    void TearDown() override
    {
        // The language hook is static and would otherwise reach the next test, where a listed
        // language makes printing wrap lines by itself.
        KitGameHooks::currentLanguage = nullptr;
        KitTextScene::TearDown();
    }
    // Empties the three lists first, so that counts and indices in a test refer to the latest text
    // alone.
    void Print(const char* text)
    {
        m_Verts->Clear();
        m_UVs->Clear();
        m_Cols->Clear();
        ZindleText::BuildTextMesh(corvane::String::New(text), m_Verts, m_UVs, m_Cols);
    }
    UIFont* m_Font = nullptr;
    ZindleText::Points* m_Verts = nullptr;
    ZindleText::UVs* m_UVs = nullptr;
    ZindleText::Colours* m_Cols = nullptr;
};

// The texture coordinates of a glyph's cell in the 256 x 128 texture, in vertex order.
void ExpectCellUVs(ZindleText::UVs* uvs, int32_t first, int32_t code)
{
    const float x0 = SyntheticFont::CellX(code) / 256.0f;
    const float x1 = (SyntheticFont::CellX(code) + 8) / 256.0f;
    // Cell rows count down from the top of the texture while v counts up from its bottom, hence
    // the 1 minus. A cell that starts at row 0 spans v from 1 down to 1 - 10 / 128 = 0.921875.
    const float yTop = 1.0f - SyntheticFont::CellY(code) / 128.0f;
    const float yBottom = 1.0f - (SyntheticFont::CellY(code) + 10) / 128.0f;
    // The vertex order is bottom left, top left, top right, bottom right, the same as for the
    // positions.
    EXPECT_EQ(uvs->GetAt(first), Vector2(x0, yBottom));
    EXPECT_EQ(uvs->GetAt(first + 1), Vector2(x0, yTop));
    EXPECT_EQ(uvs->GetAt(first + 2), Vector2(x1, yTop));
    EXPECT_EQ(uvs->GetAt(first + 3), Vector2(x1, yBottom));
}

TEST_F(ZindleTextPrintTest, TwoGlyphsGiveTwoQuadsThePenMovedByAdvanceOffsetAndKerning)
{
    Print("ab");
    ASSERT_EQ(m_Verts->count, 8);
    ASSERT_EQ(m_UVs->count, 8);
    ASSERT_EQ(m_Cols->count, 8);
    // The 'a' starts at pen 0 plus its offset of 1. Its advance takes the pen to 10, yet 'b'
    // begins at 9, so the offset of 'b' and the kerning of the pair add up to -1.
    const Vector3 expected[] = {{1, -12, 0}, {1, -2, 0}, {9, -2, 0},  {9, -12, 0},
                                {9, -12, 0}, {9, -2, 0}, {17, -2, 0}, {17, -12, 0}};
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(m_Verts->GetAt(i), expected[i]) << i;
    ExpectCellUVs(m_UVs, 0, 'a');
    ExpectCellUVs(m_UVs, 4, 'b');
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(m_Cols->GetAt(i), Color32(255, 255, 255, 255));
}

TEST_F(ZindleTextPrintTest, LinesGoDownByTheLineHeightAndSpacesOnlyMoveThePen)
{
    Print("a\n a");
    ASSERT_EQ(m_Verts->count, 8);
    // The foot of the first line is at -12, and a line height of 16 gives -28; x is the space of 6
    // plus the glyph's offset of 1.
    EXPECT_EQ(m_Verts->GetAt(4), Vector3(7, -28, 0)) << "one line down, after a space of 6";
    Print("   ");
    EXPECT_EQ(m_Verts->count, 0);
    // Two spaces give 2 x (4 + 4) = 16 vertices. The quad of the space comes first and its dash
    // second, so the first dash has the vertices 4 to 7.
    Print("[u]  ");
    EXPECT_EQ(m_Verts->count, 16) << "underlined spaces are drawn, each with its dash";
    EXPECT_EQ(m_Verts->GetAt(4).x, 0.0f);
    EXPECT_EQ(m_Verts->GetAt(6).x, 6.0f) << "the dash runs from the pen to the next pen";
    const float cx = (SyntheticFont::CellX('_') + 4) / 256.0f;
    EXPECT_EQ(m_UVs->GetAt(4).x, cx) << "the dash takes the middle column of its glyph";
}

TEST_F(ZindleTextPrintTest, BoldDrawsFourCopiesAndItalicSlantsEach)
{
    Print("[b]a");
    ASSERT_EQ(m_Verts->count, 16);
    EXPECT_EQ(m_UVs->count, 16);
    EXPECT_EQ(m_Cols->count, 16);
    // boldOffsets holds x and y in turn, so copy n reads the entries 2n and 2n + 1, while its quad
    // starts at vertex 4n.
    for (int32_t copy = 0; copy < 4; ++copy)
    {
        const Vector3 first = m_Verts->GetAt(copy * 4);
        EXPECT_FLOAT_EQ(first.x, 1.0f + ZindleText::boldOffsets[copy * 2]);
        EXPECT_FLOAT_EQ(first.y, -12.0f + ZindleText::boldOffsets[copy * 2 + 1]);
    }
    Print("[b][i]a");
    ASSERT_EQ(m_Verts->count, 16);
    // A slant of 16 x 0.1 x (10 / 16) = 1 moves the foot left and the head right.
    for (int32_t copy = 0; copy < 4; ++copy)
    {
        // The upright left edge is at 1, so the foot goes to 1 - 1 = 0 and the head to 1 + 1 = 2,
        // before the offset of the bold copy is added.
        EXPECT_FLOAT_EQ(m_Verts->GetAt(copy * 4).x, 0.0f + ZindleText::boldOffsets[copy * 2]);
        EXPECT_FLOAT_EQ(m_Verts->GetAt(copy * 4 + 1).x, 2.0f + ZindleText::boldOffsets[copy * 2]);
    }
}

TEST_F(ZindleTextPrintTest, AColourTagTintsUntilItsPopAndTheStackEndsEmpty)
{
    // Half alpha is 0.5 x 255 = 127.5 and comes out as 127: the fraction is cut off, not rounded.
    // The colour tag replaces red, green and blue, while the alpha still comes from this tint.
    ZindleText::baseTint = KestrumEngine::Color(1.0f, 1.0f, 1.0f, 0.5f);
    Print("a[ff0000]b[-]c");
    ASSERT_EQ(m_Cols->count, 12);
    EXPECT_EQ(m_Cols->GetAt(0), Color32(255, 255, 255, 127));
    EXPECT_EQ(m_Cols->GetAt(4), Color32(255, 0, 0, 127));
    EXPECT_EQ(m_Cols->GetAt(8), Color32(255, 255, 255, 127));
    // The stack is static and outlives the call, so a colour left on it could tint the next text.
    EXPECT_EQ(ZindleText::colorStack->count, 0);
    // Tags are read as hexadecimal, so 80 is an alpha of 128. The base tint is still white at half
    // alpha from above.
    Print("[80][c][00ff00]a");
    const Color32 ignored = m_Cols->GetAt(0);
    EXPECT_EQ(ignored.r, 0) << "ignore-colour keeps the tag colour, without the base tint";
    EXPECT_EQ(ignored.g, 255);
    EXPECT_NEAR(ignored.a, 64, 1) << "the alpha tag and the base alpha multiply: 128 x 0.5";
}

TEST_F(ZindleTextPrintTest, AGlyphInOneChannelOfAPackedTextureGetsItsChannelColour)
{
    m_Font->glyphData->GetGlyph('a')->channel = 2;
    Print("a");
    ASSERT_EQ(m_Cols->count, 4);
    // Green stays at 255 while the other three, alpha included, drop to 124.
    EXPECT_EQ(m_Cols->GetAt(0), Color32(124, 255, 124, 124));
}

TEST_F(ZindleTextPrintTest, AGradientRunsFromTheBottomToTheTopOfTheGlyph)
{
    ZindleText::useGradient = true;
    ZindleText::gradientLower = KestrumEngine::Color(0, 0, 0, 1);
    ZindleText::gradientUpper = KestrumEngine::Color(1, 1, 1, 1);
    Print("a");
    // Corner y -12 and -2 against a size of 16: factors 4/16 and 14/16.
    EXPECT_EQ(m_Cols->GetAt(0), Color32(63, 63, 63, 255));
    // 0.25 x 255 = 63.75 gives 63 and 0.875 x 255 = 223.125 gives 223, so fractions are cut off
    // here too. Vertices 1 and 2 form the top edge and share the lighter shade.
    EXPECT_EQ(m_Cols->GetAt(1), Color32(223, 223, 223, 255));
    EXPECT_EQ(m_Cols->GetAt(2), Color32(223, 223, 223, 255));
    EXPECT_EQ(m_Cols->GetAt(3), Color32(63, 63, 63, 255));
}

// One row of the alignment table; shift is how far the vertices of the line must move to the
// right.
struct AlignCase
{
    TextAlign align;
    int32_t boxWidth;
    float lineWidth;
    float shift;
};

TEST_F(ZindleTextPrintTest, LinesAreShiftedByTheirAlignment)
{
    // A middle line of 51 in 100 leaves 49, whose half of 24.5 becomes 25, while the odd box of
    // 101 keeps 51 / 2 = 25.5. A line wider than its box is not pushed out to the left: 50 in 40
    // and 30 in 20 give 0. Justify leaves the line of 64 where it is, whereas the printed line of
    // 70 in the next test is spread.
    const AlignCase cases[] = {
        {TextAlign::Middle, 100, 51.0f, 25.0f}, {TextAlign::Middle, 101, 50.0f, 25.5f},
        {TextAlign::Middle, 100, 50.0f, 25.0f}, {TextAlign::Middle, 40, 50.0f, 0.0f},
        {TextAlign::Right, 100, 30.0f, 70.0f},  {TextAlign::Right, 20, 30.0f, 0.0f},
        {TextAlign::Left, 100, 30.0f, 0.0f},    {TextAlign::Auto, 100, 30.0f, 0.0f},
        {TextAlign::Justify, 100, 64.0f, 0.0f},
    };
    for (const AlignCase& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.align) * 1000 + c.boxWidth);
        ZindleText::textAlignment = c.align;
        ZindleText::boxWidth = c.boxWidth;
        m_Verts->Clear();
        // Each x equals its index, so the shift can be read off directly. Vertex 0 stands for an
        // earlier line, because AlignLine is told to start at index 1.
        for (int32_t i = 0; i < 4; ++i)
            m_Verts->Add(Vector3(static_cast<float>(i), 0.0f, 0.0f));
        ZindleText::AlignLine(m_Verts, 1, c.lineWidth);
        EXPECT_EQ(m_Verts->GetAt(0).x, 0.0f) << "vertices before the line stay";
        EXPECT_FLOAT_EQ(m_Verts->GetAt(1).x, 1.0f + c.shift);
    }
}

TEST_F(ZindleTextPrintTest, AJustifiedLineSpreadsItsGlyphsOverTheBox)
{
    ZindleText::textAlignment = TextAlign::Justify;
    ZindleText::boxWidth = 100;
    Print("aaaaaaa");
    ASSERT_EQ(m_Verts->count, 28);
    EXPECT_EQ(m_Verts->GetAt(0).x, 1.0f) << "the first glyph stays";
    // Line width 70: the last glyph's right edge 69 goes to 69 x 100 / 70 = 98.57, rounded 99.
    EXPECT_EQ(m_Verts->GetAt(26).x, 99.0f);
    // The glyph is moved without being widened: 99 - 8 = 91. Scaling its left edge separately
    // would give 61 x 100 / 70 = 87.
    EXPECT_EQ(m_Verts->GetAt(24).x, 91.0f);
}

TEST_F(ZindleTextPrintTest, SubscriptShrinksAndLowersTheGlyph)
{
    Print("[sub]a[/sub]a");
    ASSERT_EQ(m_Verts->count, 8);
    // At a scale of 0.75 the offset becomes 0.75 and the foot -12 x 0.75 = -9. The glyph is then
    // lowered by 0.4 x 16 = 6.4.
    EXPECT_FLOAT_EQ(m_Verts->GetAt(0).x, 0.75f);
    EXPECT_FLOAT_EQ(m_Verts->GetAt(0).y, -9.0f - 6.4f);
    EXPECT_FLOAT_EQ(m_Verts->GetAt(4).x, 7.5f + 1.0f) << "the pen moved by three quarters of the advance";
}

TEST_F(ZindleTextPrintTest, PrintingBreaksLinesItselfOnlyForTheListedLanguages)
{
    // Three advances need 30, so the third glyph is the first one that does not fit into 25.
    ZindleText::wrapWidth = 25;
    Print("aaa");
    ASSERT_EQ(m_Verts->count, 12);
    EXPECT_EQ(m_Verts->GetAt(8), Vector3(21, -12, 0)) << "printed past the width: the caller wraps";
    KitGameHooks::currentLanguage = []() { return corvane::String::New("Japanese"); };
    Print("aaa");
    ASSERT_EQ(m_Verts->count, 12);
    EXPECT_EQ(m_Verts->GetAt(8), Vector3(1, -28, 0)) << "the third glyph starts the next line";
    // An advance of 10 exceeds 5 even at the start of a line, so a further line break could not
    // help.
    ZindleText::wrapWidth = 5;
    KitGameHooks::currentLanguage = []() { return corvane::String::New("Korean"); };
    Print("aa");
    EXPECT_EQ(m_Verts->count, 0) << "a first glyph that cannot fit ends printing";
    EXPECT_EQ(ZindleText::colorStack->count, 0);
}
}
