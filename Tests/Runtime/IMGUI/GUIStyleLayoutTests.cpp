// Style geometry: the state a control draws with, where image and text sit, and the sizes the
// layout asks for.

#include "Runtime/IMGUI/GUIStyleLayout.h"

#include <gtest/gtest.h>

namespace
{
// Checks style geometry from plain numbers, with no font or display state involved. Tables of rows
// feed sizes and flags to the state selection, the content placement and the size calculation, and
// each expected value can be worked out by hand from its row. MeasuredContent builds the
// measurements that the size functions take, and this helper compares rects field by field so that
// a failure names the edge that is off.
void ExpectLayoutRect(const Rectf& actual, const Rectf& expected)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

// A width of zero means the part is absent, so Vector2f(0, 0) for both gives empty content.
GUIContentMeasure MeasuredContent(Vector2f text, Vector2f image)
{
    GUIContentMeasure content;
    content.hasText = text.x > 0.0f;
    content.textSize = text;
    content.hasImage = image.x > 0.0f;
    content.imageSize = image;
    return content;
}
}

TEST(GUIStyleLayoutTest, StatesWithoutABackgroundAreNeverChosen)
{
    GUIStyle style;
    // Only whether a background is nonzero matters here. Hover and the on forms of active and
    // focused stay unset, so the rows can show what is chosen in their place.
    style.m_Normal.m_Background = 1;
    style.m_Active.m_Background = 3;
    style.m_Focused.m_Background = 4;
    style.m_OnNormal.m_Background = 5;
    style.m_OnHover.m_Background = 6;
    struct Row
    {
        bool enabled, hover, active, on, focus;
        int32_t expected;
    };
    // Active wins over focus when the pointer is over the control, as the fifth row shows. A
    // disabled control ignores hover, active and focus, and chooses only between normal and on
    // normal.
    const Row rows[] = {
        {true, true, false, false, false, kGUIStateNormal}, // hover has no background
        {true, true, true, false, false, kGUIStateActive},
        {true, false, true, false, false, kGUIStateNormal}, // active needs the pointer over it
        {true, false, false, false, true, kGUIStateFocused},
        {true, true, true, false, true, kGUIStateActive},
        {false, true, true, false, true, kGUIStateNormal},
        {true, true, false, true, false, kGUIStateOnHover},
        {true, false, false, true, true, kGUIStateOnHover}, // focus falls back to hover's background
        {false, true, false, true, false, kGUIStateOnNormal},
    };
    for (const Row& row : rows)
        EXPECT_EQ(SelectStyleStateSlot(style, row.enabled, row.hover, row.active, row.on, row.focus), row.expected)
            << "enabled " << row.enabled << " hover " << row.hover << " active " << row.active << " on " << row.on
            << " focus " << row.focus;

    // Without its own background, on normal gives way to plain normal, even though on hover still
    // has one.
    style.m_OnNormal.m_Background = 0;
    EXPECT_EQ(SelectStyleStateSlot(style, false, false, false, true, false), kGUIStateNormal);
}

TEST(GUIStyleLayoutTest, ContentIsFittedAndAnchoredInsideTheContentRect)
{
    struct Row
    {
        const char* name;
        Rectf content;
        Vector2f image, text;
        // Position 0 sets the image left of the text, 1 above it, 2 shows only the image and 3
        // only the text. The alignments used are 0 upper left, 1 upper centre, 4 middle centre and
        // 8 lower right.
        int32_t position, alignment;
        Rectf expectedImage, expectedText;
    };
    // Centred text starts at (100 - 20) / 2 = 40 and (30 - 10) / 2 = 10. The 64 by 64 image
    // shrinks to the height of 40, the text follows one unit later at 41 and is centred vertically
    // at (40 - 12) / 2 = 14 despite alignment 0. In the stacked row there is no gap: the image
    // ends at 10 + 20 = 30, where the text begins. The image-only row keeps its 2 to 1 shape, 50
    // by 25, and rests on the bottom edge.
    const Row rows[] = {
        {"centred text", Rectf(0, 0, 100, 30), Vector2f(0, 0), Vector2f(20, 10), 3, 4, Rectf(0, 0, 0, 0),
         Rectf(40, 10, 20, 10)},
        {"image left, scaled to the height", Rectf(0, 0, 200, 40), Vector2f(64, 64), Vector2f(30, 12), 0, 0,
         Rectf(0, 0, 40, 40), Rectf(41, 14, 30, 12)},
        {"image above, centred", Rectf(10, 10, 100, 100), Vector2f(20, 20), Vector2f(40, 10), 1, 1,
         Rectf(50, 10, 20, 20), Rectf(40, 30, 40, 10)},
        {"image only, lower right", Rectf(0, 0, 50, 50), Vector2f(100, 50), Vector2f(0, 0), 2, 8, Rectf(0, 25, 50, 25),
         Rectf(0, 0, 0, 0)},
        {"unknown position places nothing", Rectf(0, 0, 50, 50), Vector2f(10, 10), Vector2f(10, 10), 7, 0,
         Rectf(0, 0, 0, 0), Rectf(0, 0, 0, 0)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const GUIContentPlacement placement =
            LayoutStyleContent(row.content, row.image, row.text, row.position, row.alignment, Vector2f(0, 0));
        ExpectLayoutRect(placement.imageRect, row.expectedImage);
        ExpectLayoutRect(placement.textRect, row.expectedText);
    }
}

TEST(GUIStyleLayoutTest, SizesFollowTheImagePositionPaddingAndFixedSizes)
{
    struct Row
    {
        const char* name;
        int32_t position;
        float fixedWidth, fixedHeight;
        // A constraint of 0 leaves that axis free. Constraints limit the content before padding: a
        // height of 20 turns the 40 by 40 image into 20 by 20, giving 30 + 20 + 5 = 55 wide and 20
        // + 9 = 29 high. Stacked under a height of 30, the text keeps 10 and the image gets 20,
        // giving 30 + 9 = 39.
        Vector2f text, image, constraints;
        // Side by side, widths add and the taller part sets the height; stacked, it is the
        // reverse. A fixed size replaces the whole result, padding included, so 120 stays 120.
        Vector2f expected;
    };
    // Padding is 2 left, 3 right, 4 top, 5 bottom; one line is 16 high.
    const Row rows[] = {
        {"text only", 3, 0, 0, Vector2f(30, 12), Vector2f(0, 0), Vector2f(0, 0), Vector2f(35, 21)},
        {"empty content is one line", 0, 0, 0, Vector2f(0, 0), Vector2f(0, 0), Vector2f(0, 0), Vector2f(5, 25)},
        {"image left", 0, 0, 0, Vector2f(30, 12), Vector2f(20, 20), Vector2f(0, 0), Vector2f(55, 29)},
        {"image above", 1, 0, 0, Vector2f(30, 12), Vector2f(20, 20), Vector2f(0, 0), Vector2f(35, 41)},
        {"fixed width", 3, 120, 0, Vector2f(30, 12), Vector2f(0, 0), Vector2f(0, 0), Vector2f(120, 21)},
        {"fixed both", 3, 120, 50, Vector2f(30, 12), Vector2f(0, 0), Vector2f(0, 0), Vector2f(120, 50)},
        {"height constraint shrinks the image", 0, 0, 0, Vector2f(30, 12), Vector2f(40, 40), Vector2f(0, 20),
         Vector2f(55, 29)},
        {"width constraint equal to the text leaves no image", 0, 0, 0, Vector2f(30, 12), Vector2f(40, 40),
         Vector2f(30, 0), Vector2f(35, 21)},
        {"above, height constraint", 1, 0, 0, Vector2f(30, 10), Vector2f(40, 40), Vector2f(0, 30), Vector2f(35, 39)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A new style for each row keeps one row's fixed sizes out of the next.
        GUIStyle style;
        style.m_Padding = RectOffset{2, 3, 4, 5};
        style.m_ImagePosition = row.position;
        style.m_FixedWidth = row.fixedWidth;
        style.m_FixedHeight = row.fixedHeight;
        // The line height of 16 shows up only in the empty row, as 16 + 9 = 25.
        const Vector2f size = CalcStyleSize(style, MeasuredContent(row.text, row.image), row.constraints, 16.0f);
        EXPECT_FLOAT_EQ(size.x, row.expected.x);
        EXPECT_FLOAT_EQ(size.y, row.expected.y);
    }
}

TEST(GUIStyleLayoutTest, LineHeightsHeightsAndWidthRanges)
{
    // The line height scales with the requested size over the font's own: 16 * 32 / 16 = 32. Sizes
    // above 500 count as 500, and 0 means the font's own size.
    EXPECT_FLOAT_EQ(StyleLineHeight(16.0f, 800, 16), StyleLineHeight(16.0f, 500, 16));
    EXPECT_FLOAT_EQ(StyleLineHeight(16.0f, 32, 16), 32.0f);
    EXPECT_FLOAT_EQ(StyleLineHeight(16.0f, 0, 16), 16.0f);

    GUIStyle style;
    style.m_Padding = RectOffset{2, 3, 4, 5};
    style.m_ImagePosition = 1;
    // With the image above, both heights stack with the padding: 20 + 30 + 4 + 5 = 59.
    EXPECT_FLOAT_EQ(CalcStyleHeight(style, 20.0f, 30.0f), 59.0f);
    style.m_FixedHeight = 7.0f;
    EXPECT_FLOAT_EQ(CalcStyleHeight(style, 20.0f, 30.0f), 7.0f);

    GUIStyle label;
    label.m_WordWrap = true;
    float minWidth = 0.0f;
    float maxWidth = 0.0f;
    // A wrapping style may shrink to 32, while its maximum stays at the full text width of 300.
    CalcStyleMinMaxWidth(label, 300.0f, GUIContentMeasure(), minWidth, maxWidth);
    EXPECT_FLOAT_EQ(minWidth, 32.0f);
    EXPECT_FLOAT_EQ(maxWidth, 300.0f);

    label.m_WordWrap = false;
    label.m_Padding = RectOffset{2, 3, 0, 0};
    // Without wrapping there is no room to shrink, so both ends are 50 + 20 + 5 = 75.
    CalcStyleMinMaxWidth(label, 50.0f, MeasuredContent(Vector2f(50, 10), Vector2f(20, 20)), minWidth, maxWidth);
    EXPECT_FLOAT_EQ(minWidth, 75.0f);
    EXPECT_FLOAT_EQ(maxWidth, 75.0f);
}
