// Content sizes of a style measured with the text module's cached text, over a font with round
// metrics (size 10, line spacing 12).

#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/IMGUI/GUIContentData.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIStyleMeasure.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/ITextRendering.h"
#include "Runtime/TextRendering/TextMeshCache.h"
#include "Runtime/TextRendering/TextRenderingModule.h"
#include "Tests/Support/FontTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/TextLayoutTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Measures styles through the real text module, using a synthetic font and the state of display 0.
// SetUp starts the module, creates the display states and points the style at the font; the tests
// then pass content from one shared holder to the GUIStyle functions. Where a size depends on
// glyph widths, the expected value comes from TextBlock, which asks the same module for the text's
// block, and the padding is added by hand. Teardown has to release the cached text before the
// font.
class GUIStyleMeasureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kestrum::test::EnsureObjectModelStarted();
        // Read before the module is initialised, so teardown cleans it up only if it was not there
        // already.
        m_MadeTextModule = GetTextRenderingModule() == nullptr;
        InitializeTextRenderingModule();
        CreateDisplayStates();
        font = kestrum::test::NewSyntheticFont();
        // The style names its font by instance ID, so the font has to live for as long as the
        // style is measured.
        style.m_Font = font->GetInstanceID();
        style.m_Padding = RectOffset{2, 3, 4, 5};
    }
    void TearDown() override
    {
        // The cached entries were generated from this font, so they go before the font does, and
        // the module goes last.
        TextRenderingPrivate::FlushGenerators();
        kestrum::test::DestroyFont(font);
        DestroyDisplayStates();
        if (m_MadeTextModule)
            CleanupTextRenderingModule();
    }
    // The unwrapped block of the text in the style's font.
    Vector2f TextBlock(const char* text)
    {
        const GUIContentData& content = Content(text);
        const TextRenderingPrivate::TextMeshCacheEntry& entry =
            GetTextRenderingModule()->GetGenerator(content.text.data, content.text.length, font, 0, 3, true, true,
                                                   ColorRGBA32(255, 255, 255, 255), 0, 0.0f, 16.0f, 1.0f, 1.0f, 0);
        // Only the size is copied out, since the entry itself belongs to the cache.
        return Vector2f(entry.rect.width, entry.rect.height);
    }
    // Each call overwrites the one shared m_Content, so a reference from an earlier call then
    // shows the new text.
    const GUIContentData& Content(const char* text)
    {
        m_Content.Set(text, "", 0);
        return m_Content;
    }

    TextRenderingPrivate::Font* font = nullptr;
    GUIStyle style;
    GUIContentData m_Content;
    bool m_MadeTextModule = false;
};

TEST_F(GUIStyleMeasureTest, LineHeightFollowsTheStyleSizeUpTo500)
{
    const struct
    {
        int32_t fontSize;
        // The spacing scales by size over 10: 20 gives 12 * 2 = 24 and 500 gives 600. Size 0 uses
        // the font's own size, and 800 is held at 500.
        float lineHeight;
    } rows[] = {{0, 12.0f}, {20, 24.0f}, {500, 600.0f}, {800, 600.0f}};
    for (const auto& row : rows)
    {
        style.m_FontSize = row.fontSize;
        EXPECT_FLOAT_EQ(GUIStyleLineHeight(style), row.lineHeight) << row.fontSize;
    }
}

TEST_F(GUIStyleMeasureTest, SizesAddThePaddingAndAnEmptyContentIsOneLineHigh)
{
    const DisplayGUIState& state = *GetDisplayGUIState(0);
    const Vector2f none(0.0f, 0.0f);
    const Vector2f empty = GUIStyleCalcSize(style, state, Content(""), none);
    // Only padding remains across, 2 + 3 = 5, while the height is one line of 12 plus 4 + 5 = 9.
    EXPECT_FLOAT_EQ(empty.x, 5.0f);
    EXPECT_FLOAT_EQ(empty.y, 12.0f + 9.0f);

    const Vector2f block = TextBlock("Hello");
    // A block of zero width would let the padding checks below pass without measuring any text.
    ASSERT_GT(block.x, 0.0f);
    const Vector2f sized = GUIStyleCalcSize(style, state, Content("Hello"), none);
    EXPECT_FLOAT_EQ(sized.x, block.x + 5.0f);
    EXPECT_FLOAT_EQ(sized.y, block.y + 9.0f);

    style.m_FixedWidth = 120.0f;
    const Vector2f fixedWidth = GUIStyleCalcSize(style, state, Content("Hello"), none);
    // The fixed width is the outer width, so no padding is added, and the height stays that of the
    // unwrapped text.
    EXPECT_FLOAT_EQ(fixedWidth.x, 120.0f);
    EXPECT_FLOAT_EQ(fixedWidth.y, sized.y);
    style.m_FixedHeight = 30.0f;
    // The fixed height wins even at a width of 10.
    EXPECT_FLOAT_EQ(GUIStyleCalcHeight(style, state, Content("Hello"), 10.0f), 30.0f);
}

TEST_F(GUIStyleMeasureTest, AWrappingLabelMayShrinkTo32WideAndAWrappedTextGrowsTaller)
{
    const char* text = "several words that wrap";
    const float unwrapped = TextBlock(text).x;
    // The text must be wider than 32, or the wrapped minimum could not be told from the full
    // width.
    ASSERT_GT(unwrapped, 32.0f);
    float minWidth = -1.0f, maxWidth = -1.0f;
    ASSERT_TRUE(GUIStyleCalcMinMaxWidth(style, Content(text), minWidth, maxWidth));
    // Without word wrap the minimum equals the maximum.
    EXPECT_FLOAT_EQ(minWidth, unwrapped + 5.0f);
    EXPECT_FLOAT_EQ(maxWidth, unwrapped + 5.0f);
    style.m_WordWrap = true;
    ASSERT_TRUE(GUIStyleCalcMinMaxWidth(style, Content(text), minWidth, maxWidth));
    // The floor of 32 applies to the text alone, so the padding brings it to 37.
    EXPECT_FLOAT_EQ(minWidth, 32.0f + 5.0f);
    EXPECT_FLOAT_EQ(maxWidth, unwrapped + 5.0f);

    const DisplayGUIState& state = *GetDisplayGUIState(0);
    // The width passed in includes the padding, so unwrapped + 5 leaves exactly enough for one
    // line, and 40 leaves 35 for the text.
    const float oneLine = GUIStyleCalcHeight(style, state, Content(text), unwrapped + 5.0f);
    const float narrow = GUIStyleCalcHeight(style, state, Content(text), 40.0f);
    EXPECT_FLOAT_EQ(oneLine, 12.0f + 9.0f);
    EXPECT_GT(narrow, oneLine);
}

TEST_F(GUIStyleMeasureTest, CursorPositionsAndIndicesMeetAtTheSameCharacter)
{
    const DisplayGUIState& state = *GetDisplayGUIState(0);
    // Padding puts the content corner at 100 + 2 = 102 and 50 + 4 = 54.
    const Rectf rect(100.0f, 50.0f, 200.0f, 40.0f);
    const GUIContentData& content = Content("abcd");
    const Vector2f start = GUIStyleCursorPixelPosition(style, state, rect, content, 0);
    // The cursor before the first character sits at the content rect's corner.
    EXPECT_FLOAT_EQ(start.x, 102.0f);
    EXPECT_FLOAT_EQ(start.y, 54.0f);
    const Vector2f third = GUIStyleCursorPixelPosition(style, state, rect, content, 2);
    EXPECT_GT(third.x, start.x);
    // The small step right and down lands inside the line just past the boundary, so the lookup
    // has to return the index the position came from.
    EXPECT_EQ(GUIStyleCursorStringIndex(style, state, rect, content, third + Vector2f(0.5f, 2.0f)), 2);
    // A content offset moves the cursor with the text.
    style.m_ContentOffset = Vector2f(7.0f, 0.0f);
    // The offset adds to the padded corner: 100 + 2 + 7 = 109.
    EXPECT_FLOAT_EQ(GUIStyleCursorPixelPosition(style, state, rect, content, 0).x, 109.0f);
}
}
