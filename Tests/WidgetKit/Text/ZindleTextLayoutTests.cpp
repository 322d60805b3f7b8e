// The text engine's state, glyph access, measuring and wrapping over the synthetic bitmap font.

#include "Tests/Support/UI/KitTextScene.h"
#include "WidgetKit/Text/KitBitmapFont.h"
#include "WidgetKit/Text/KitSymbol.h"
#include "WidgetKit/Text/UIFont.h"
#include "WidgetKit/Text/ZindleText.h"

#include <gtest/gtest.h>

#include <string>

namespace zindle_text_layout_tests
{
using kestrum::test::SyntheticFont;
using KestrumEngine::Vector2;

// Checks how ZindleText turns its static settings into metrics, glyph quads, wrapped text and
// sizes. The setup installs a synthetic font and refreshes once; a test then changes settings and
// calls the engine. Values derived by RefreshMetrics, such as the print size, spacing and line
// height, need another refresh after a change, while the wrap limits, glyph scale and markup
// switch take effect at the next call.
class ZindleTextLayoutTest : public kestrum::test::KitTextScene
{
protected:
    void SetUp() override
    {
        KitTextScene::SetUp();
        m_Font = NewSyntheticFont("Font");
        ZindleText::kitFont = m_Font;
        ZindleText::RefreshMetrics();
    }
    UIFont* m_Font = nullptr;
};

corvane::String* S(const char* text)
{
    return corvane::String::New(text);
}

TEST_F(ZindleTextLayoutTest, TheStateStartsAtItsDefaults)
{
    ZindleText::ResetState();
    EXPECT_EQ(ZindleText::textSize, 16);
    EXPECT_EQ(ZindleText::glyphScale, 1.0f);
    EXPECT_EQ(ZindleText::pixelDensity, 1.0f);
    EXPECT_EQ(ZindleText::textAlignment, TextAlign::Left);
    EXPECT_EQ(ZindleText::boxWidth, 1000000);
    EXPECT_EQ(ZindleText::boxHeight, 1000000);
    EXPECT_EQ(ZindleText::wrapWidth, 1000000);
    EXPECT_EQ(ZindleText::wrapHeight, 1000000);
    EXPECT_EQ(ZindleText::lineLimit, 0);
}

TEST_F(ZindleTextLayoutTest, MetricsRoundThePrintSizeToEvenAndLeaveTheBaselineOfBitmapFonts)
{
    ZindleText::pixelDensity = 2.0f;
    // With density 2, 15 becomes 7.5 and rounds to 8, while 13 becomes 6.5 and rounds to 6;
    // rounding halves up would give 7.
    const std::pair<int32_t, int32_t> cases[] = {{15, 8}, {13, 6}, {16, 8}};
    for (const auto& [size, printed] : cases)
    {
        ZindleText::textSize = size;
        ZindleText::printBaseline = 7.0f;
        ZindleText::RefreshMetrics();
        EXPECT_EQ(ZindleText::printSize, printed) << size;
        EXPECT_EQ(ZindleText::printBaseline, 7.0f) << "only a dynamic font is probed";
    }
    ZindleText::glyphScale = 0.5f;
    ZindleText::charSpacing = 3.0f;
    ZindleText::lineSpacing = 4.0f;
    ZindleText::RefreshMetrics();
    EXPECT_FLOAT_EQ(ZindleText::printCharSpacing, 1.5f);
    // The 16 is the text size left by the last case. The density, still 2, does not enter the line
    // height.
    EXPECT_FLOAT_EQ(ZindleText::printLineHeight, (16.0f + 4.0f) * 0.5f);
}

TEST_F(ZindleTextLayoutTest, SymbolsAreMatchedOnlyWithMarkupAndASymbolMode)
{
    m_Font->symbolList->Add(KitSymbol::New(S(":)")));
    ZindleText::symbolMode = SymbolMode::Tinted;
    ZindleText::parseMarkup = false;
    // The flag is worked out during the refresh, so each change of mode or markup needs one before
    // the check.
    ZindleText::RefreshMetrics();
    EXPECT_FALSE(ZindleText::symbolsActive);
    ZindleText::parseMarkup = true;
    ZindleText::RefreshMetrics();
    EXPECT_TRUE(ZindleText::symbolsActive);
    ZindleText::symbolMode = SymbolMode::Off;
    ZindleText::RefreshMetrics();
    EXPECT_FALSE(ZindleText::symbolsActive);
}

TEST_F(ZindleTextLayoutTest, GlyphsGiveTheirQuadAdvanceAndKerning)
{
    EXPECT_EQ(ZindleText::MeasureGlyph('a', 0), 10.0f);
    EXPECT_EQ(ZindleText::MeasureGlyph('b', 'a'), 8.0f) << "kerned after a";
    EXPECT_EQ(ZindleText::MeasureGlyph(0x263A, 0), 0.0f) << "a code the font lacks";
    EXPECT_EQ(ZindleText::FetchGlyph(0x263A, 0), nullptr);
    KitGlyphQuad* quad = ZindleText::FetchGlyph('b', 'a');
    ASSERT_NE(quad, nullptr);
    // Kerning moves the quad as well as the advance: the left edge is at -1 instead of 1, and the
    // step is 8 instead of 10.
    EXPECT_EQ(quad->cornerA, Vector2(-1.0f, -12.0f));
    EXPECT_EQ(quad->cornerB, Vector2(7.0f, -2.0f));
    const float x = static_cast<float>(SyntheticFont::CellX('b'));
    const float y = static_cast<float>(SyntheticFont::CellY('b'));
    // The coordinates are in texels of an 8 by 10 cell and run bottom left, top left, top right,
    // bottom right. cornerB is the top right corner and so belongs with uvC, not uvB.
    EXPECT_EQ(quad->uvA, Vector2(x, y + 10.0f));
    EXPECT_EQ(quad->uvB, Vector2(x, y));
    EXPECT_EQ(quad->uvC, Vector2(x + 8.0f, y));
    EXPECT_EQ(quad->uvD, Vector2(x + 8.0f, y + 10.0f));
    EXPECT_EQ(quad->stepX, 8.0f);
    ZindleText::glyphScale = 0.5f;
    quad = ZindleText::FetchGlyph('a', 0);
    EXPECT_EQ(quad->cornerA, Vector2(0.5f, -6.0f));
    EXPECT_EQ(quad->stepX, 5.0f);
    EXPECT_EQ(ZindleText::MeasureGlyph('a', 0), 5.0f);
}

TEST_F(ZindleTextLayoutTest, AThinSpaceIsTheSpaceAtHalfItsAdvance)
{
    // The space advances by 6, and a preceding letter does not change the halved result.
    for (int32_t previous : {0, static_cast<int32_t>('a')})
    {
        EXPECT_EQ(ZindleText::MeasureGlyph(0x2009, previous), 3.0f) << previous;
        KitGlyphQuad* quad = ZindleText::FetchGlyph(0x2009, previous);
        ASSERT_NE(quad, nullptr);
        EXPECT_EQ(quad->stepX, 3.0f);
        EXPECT_EQ(quad->uvB, Vector2(0.0f, 0.0f)) << "the space's cell";
    }
    for (int32_t space : {32, 0x2009, 0x200A, 0x200B})
        EXPECT_TRUE(ZindleText::IsSpaceChar(space)) << space;
    EXPECT_FALSE(ZindleText::IsSpaceChar(0x3000));
}

// One call of Wrap: the text, the limits in force, and the text and return value expected from it.
struct WrapCase
{
    const char* text;
    int32_t wrapWidth;
    int32_t wrapHeight;
    // Zero sets no limit. Reaching a limit still counts as fitting, whereas running out of height
    // does not.
    int32_t lineLimit;
    // A break may then replace a space but not be inserted, so a long word stays uncut.
    bool keepCharCount;
    const char* wrapped;
    // False also when all characters were kept but a word had to be cut: "aaaaa" at 35 becomes
    // "aaa" and "aa", although 48 leaves room for three lines.
    bool fits;
};

TEST_F(ZindleTextLayoutTest, WrappingBreaksAtSpacesCutsLongWordsAndStopsAtTheLines)
{
    const WrapCase cases[] = {
        {"aaa bbb", 100, 100, 0, false, "aaa bbb", true},
        {"aaa bbb", 35, 100, 0, false, "aaa\nbbb", true},
        {"aaa bbb", 35, 100, 0, true, "aaa\nbbb", true},
        {"aaaaa", 35, 48, 0, false, "aaa\naa", false},
        {"aaaaa", 35, 48, 0, true, "aaaaa", false},
        {"aaa bbb ccc", 35, 32, 0, false, "aaa\nbbb", false},
        {"a\nb\nc", 100, 100, 2, false, "a\nb", true},
        {"a\nb\nc", 100, 32, 0, false, "a\nb", false},
        {"aaa", 100, 10, 0, false, "", false},
        {"aaa", 0, 100, 0, false, "", false},
        {"", 100, 100, 0, false, " ", true},
    };
    for (const WrapCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.wrapWidth));
        ZindleText::wrapWidth = c.wrapWidth;
        ZindleText::wrapHeight = c.wrapHeight;
        ZindleText::lineLimit = c.lineLimit;
        corvane::String* result = nullptr;
        EXPECT_EQ(ZindleText::Wrap(S(c.text), result, c.keepCharCount), c.fits);
        // Wrap must hand back a string even when it fails; with no room for a line it is empty.
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->ToUtf8(), c.wrapped);
    }
}

TEST_F(ZindleTextLayoutTest, ALineHeightJustBelowAThirdOfTheHeightStillGivesThreeLines)
{
    // The line height is 20.05, and 60 / 20.05 is about 2.99. Plain truncation would allow two
    // lines, but three are expected; the result is false because "d" is left over.
    ZindleText::textSize = 20;
    ZindleText::lineSpacing = 0.05f;
    ZindleText::RefreshMetrics();
    ZindleText::wrapHeight = 60;
    corvane::String* result = nullptr;
    EXPECT_FALSE(ZindleText::Wrap(S("a\nb\nc\nd"), result));
    EXPECT_EQ(result->ToUtf8(), "a\nb\nc");
}

TEST_F(ZindleTextLayoutTest, EastAsianTextIsCutAnywhereAndStillFits)
{
    KitGlyph* glyph = KitGlyph::New();
    glyph->width = 8;
    glyph->height = 10;
    glyph->advance = 10;
    // Without this glyph the character would measure 0 and the text would never wrap. At 10 each,
    // three fit into 35, and the added break raises the length from 5 to 6.
    m_Font->glyphData->AddGlyph(0x3042, glyph);
    ZindleText::wrapWidth = 35;
    const char16_t units[] = {0x3042, 0x3042, 0x3042, 0x3042, 0x3042};
    corvane::String* result = nullptr;
    EXPECT_TRUE(ZindleText::Wrap(corvane::String::NewUtf16(units, 5), result));
    const char16_t expected[] = {0x3042, 0x3042, 0x3042, u'\n', 0x3042, 0x3042};
    EXPECT_EQ(result->GetLength(), 6);
    EXPECT_TRUE(corvane::String::op_Equality(result, corvane::String::NewUtf16(expected, 6)));
}

TEST_F(ZindleTextLayoutTest, MeasuringGivesWidthAndLineHeights)
{
    // A lone break counts two lines of 16, while an empty text has no height at all.
    EXPECT_EQ(ZindleText::MeasureText(S("\n")), Vector2(0.0f, 32.0f));
    EXPECT_EQ(ZindleText::MeasureText(S("")), Vector2(0.0f, 0.0f));
    EXPECT_EQ(ZindleText::MeasureText(S("ab")), Vector2(18.0f, 16.0f));
    ZindleText::charSpacing = 1.0f;
    ZindleText::RefreshMetrics();
    // The first line is 10 + 1 + 10 + 1 = 22 and is the wider one; the last line drops its final
    // spacing, as the next check shows with 10.
    EXPECT_EQ(ZindleText::MeasureText(S("aa\na")), Vector2(22.0f, 32.0f))
        << "a line ended by a break keeps its trailing spacing";
    ZindleText::parseMarkup = true;
    EXPECT_EQ(ZindleText::MeasureText(S("[ff0000]a[-]")), Vector2(10.0f, 16.0f)) << "tags take no width";
}

TEST_F(ZindleTextLayoutTest, TheFittingTailStartsWhereTheEndStillFits)
{
    ZindleText::wrapWidth = 100;
    EXPECT_EQ(ZindleText::FitTailOffset(S("aaaa")), 0);
    ZindleText::wrapWidth = 25;
    // Counted from the end, two characters take 20 and a third would need 30, so the tail starts
    // at 2.
    EXPECT_EQ(ZindleText::FitTailOffset(S("aaaa")), 2) << "the character cut by the edge is left out";
    EXPECT_EQ(ZindleText::FittingTail(S("abcd"))->ToUtf8(), "cd");
    ZindleText::wrapWidth = 30;
    EXPECT_EQ(ZindleText::FitTailOffset(S("aaaa")), 1) << "three characters fill the width exactly";
    // The scratch list is shared static state and must be left empty after use.
    EXPECT_EQ(ZindleText::advanceScratch->count, 0);
}
}
