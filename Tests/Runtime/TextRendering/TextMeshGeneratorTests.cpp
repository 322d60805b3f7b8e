/*
 * Checks text layout and tag parsing by running TextMeshGenerator over a synthetic font with
 * simple metrics, then over a real font with looser bounds. Layout keeps the text, the settings
 * and the output list together: a test edits the settings after construction, calls Run, and then
 * reads cursors, lines, indices and vertices. Each character of the text, tag characters included,
 * has its own cursor and quad, with one more of both for the end, so expected counts follow from
 * the text's length. The tag parser is also tested directly, without a font.
 */
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "Tests/Support/FontTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/TextLayoutTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

using namespace kestrum::test;
using TextRenderingPrivate::Font;

namespace
{
// One layout on the synthetic font, with an output list sized for the whole text.
struct Layout
{
    // The settings hold a raw pointer into the text member, so that vector must not be resized
    // between construction and the end of Run.
    explicit Layout(const std::string& source, Font* font) : text(Utf16(source)), vertices(MemoryLabel::Font)
    {
        settings.text = text.data();
        settings.length = int32_t(text.size());
        settings.font = font;
        // A width of 0 turns wrapping off and FLT_MAX leaves the height unlimited. Tests that need
        // a limit overwrite this before Run.
        settings.extents = Vector2f(0.0f, FLT_MAX);
    }

    // Builds the generator only now, so that it sees the settings the test changed after
    // construction. Setup must come before Generate. Their results are kept apart because they can
    // differ: a text whose second line is dropped passes Setup and still fails Generate.
    bool Run()
    {
        // Four vertices for each character and four for the end: "ab" needs 2 * 4 + 4 = 12.
        vertices.resize_uninitialized(text.size() * 4 + 4);
        // The resize leaves the memory unset, so every vertex gets a defined value before a test
        // can read it.
        std::fill(vertices.begin(), vertices.end(), MakeDefaultUIVertex());
        generator = std::make_unique<TextMeshGenerator>(settings, vertices);
        setupFits = generator->Setup();
        return generator->Generate();
    }

    // Valid only after Run, since the generator is null before it. The index is not checked here;
    // the last valid one is the end of the text, such as 2 for "ab".
    Vector2f Cursor(int32_t i) const { return generator->GetCursorPositions()[i]; }
    const UIVertex& Vertex(size_t i) const { return vertices[i]; }

    std::vector<uint16_t> text;
    TextLayoutSettings settings;
    dynamic_array<UIVertex> vertices;
    std::unique_ptr<TextMeshGenerator> generator;
    bool setupFits = false;
};

class TextMeshGeneratorTest : public ::testing::Test
{
protected:
    void SetUp() override { font = NewSyntheticFont(); }
    void TearDown() override { DestroyFont(font); }

    Font* font = nullptr;
};

// Compares x and y within the few float steps that EXPECT_FLOAT_EQ allows; z is not looked at.
void ExpectPosition(const UIVertex& vertex, float x, float y)
{
    EXPECT_FLOAT_EQ(vertex.position.x, x);
    EXPECT_FLOAT_EQ(vertex.position.y, y);
}
}

TEST(UIVertexTest, DefaultVertexFacesTheViewerInWhite)
{
    const UIVertex vertex = MakeDefaultUIVertex();
    EXPECT_EQ(vertex.normal.z, -1.0f);
    // The bytes are widened to int before adding, so the sum reaches 1020 only when all four
    // channels are 255.
    EXPECT_EQ(vertex.color.r + vertex.color.g + vertex.color.b + vertex.color.a, 4 * 255);
    EXPECT_EQ(vertex.tangent.x, 1.0f);
    EXPECT_EQ(vertex.tangent.w, -1.0f);
}

TEST_F(TextMeshGeneratorTest, GlyphQuadsSitBelowTheTopOfTheLineWithTheirUvAndColour)
{
    Layout layout("ab", font);
    layout.settings.color = ColorRGBA32(10, 20, 30, 40);
    ASSERT_TRUE(layout.Run());
    EXPECT_TRUE(layout.setupFits);
    // Two glyph quads and the end's quad, 3 * 4. The end adds vertices but no indices, which is
    // why the index list below holds 12 and not 18.
    EXPECT_EQ(layout.generator->GetVertexCount(), 12);
    EXPECT_EQ(layout.generator->GetCursorCount(), 3);
    // Top 8 above the baseline, moved down by the ascent: the quad spans the line's 0..10.
    ExpectPosition(layout.Vertex(0), 0, 0);
    // Corners run top left, top right, bottom right, bottom left, with y growing downwards.
    ExpectPosition(layout.Vertex(1), 5, 0);
    ExpectPosition(layout.Vertex(2), 5, 10);
    ExpectPosition(layout.Vertex(3), 0, 10);
    ExpectPosition(layout.Vertex(4), 5, 0);
    // The synthetic font gives each character a column 1/128 wide at its own code, so 'b' (98)
    // spans 98/128 to 99/128. Vertex 4 is its top left corner and vertex 6 its bottom right.
    EXPECT_FLOAT_EQ(layout.Vertex(4).uv0.x, 'b' / 128.0f);
    EXPECT_FLOAT_EQ(layout.Vertex(4).uv0.y, 1.0f);
    EXPECT_FLOAT_EQ(layout.Vertex(6).uv0.x, ('b' + 1) / 128.0f);
    EXPECT_EQ(layout.Vertex(5).color.r, 10);
    EXPECT_EQ(layout.Vertex(5).color.a, 40);
    EXPECT_FLOAT_EQ(layout.Cursor(2).x, 10.0f);
    const dynamic_array<uint16_t>& indices = layout.generator->GetIndices(0);
    ASSERT_EQ(indices.size(), 12u);
    EXPECT_EQ(std::vector<uint16_t>(indices.begin(), indices.begin() + 6), (std::vector<uint16_t>{1, 2, 0, 2, 3, 0}));
    ASSERT_EQ(layout.generator->GetLines().size(), 1u);
    // The line is 12 high although the quads cover only 0 to 10 of it; the text rectangle below
    // takes the line height, not the quad height.
    EXPECT_EQ(layout.generator->GetLines()[0].height, 12);
    const Rectf rect = layout.generator->GetTextRect();
    EXPECT_FLOAT_EQ(rect.width, 10.0f);
    EXPECT_FLOAT_EQ(rect.height, 12.0f);
}

TEST_F(TextMeshGeneratorTest, LayoutCases)
{
    struct Case
    {
        const char* name;
        std::string text;
        int32_t alignment;
        float wrapWidth;
        float height;
        int32_t tabSize;
        bool pixelCorrect;
        float pixelUnit;
        // Expected result of Run. It is false for text past the height and also when a word had to
        // be cut to fit the width.
        bool fits;
        // Expected cursors: (index, x, y).
        std::vector<std::tuple<int32_t, float, float>> cursors;
        size_t lines;
    };
    const Case cases[] = {
        {"left", "ab", 0, 0, FLT_MAX, 4, false, 1, true, {{0, 0, 0}, {2, 10, 0}}, 1},
        {"centre", "ab", 1, 0, FLT_MAX, 4, false, 1, true, {{0, -5, 0}, {2, 5, 0}}, 1},
        {"right", "ab", 2, 0, FLT_MAX, 4, false, 1, true, {{0, -10, 0}, {2, 0, 0}}, 1},
        {"line feed starts a line", "a\nb", 0, 0, FLT_MAX, 4, false, 1, true, {{2, 0, 12}, {3, 5, 12}}, 2},
        {"space advance", "a b", 0, 0, FLT_MAX, 4, false, 1, true, {{2, 9, 0}}, 1},
        {"tabs at 40 and 80", "\t\tx", 0, 0, FLT_MAX, 10, false, 1, true, {{1, 40, 0}, {2, 80, 0}}, 1},
        {"kerning of a pair", "AV", 0, 0, FLT_MAX, 4, false, 1, true, {{1, 5, 0}, {2, 9, 0}}, 1},
        {"pixel correct snaps 7.3 to 7.5", "Wa", 0, 0, FLT_MAX, 4, true, 2, true, {{1, 7.5f, 0}}, 1},
        {"without pixel correct 7.3 stays", "Wa", 0, 0, FLT_MAX, 4, false, 2, true, {{1, 7.3f, 0}}, 1},
        {"a word wraps whole", "aa aa", 0, 17, FLT_MAX, 4, false, 1, true, {{3, 0, 12}, {4, 5, 12}}, 2},
        {"a word wider than the line is cut", "aaaa", 0, 12, FLT_MAX, 4, false, 1, false, {{2, 0, 12}, {3, 5, 12}}, 2},
        // A line cut at the height limit is still recorded: its glyphs are dropped, not its line.
        {"a line past the height inside the text", "a\nb\nc", 0, 0, 20, 4, false, 1, false, {{0, 0, 0}}, 2},
        {"a last line past the height", "a\nb", 0, 0, 18, 4, false, 1, false, {{1, 5, 0}}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Layout layout(c.text, font);
        layout.settings.alignment = c.alignment;
        layout.settings.extents = Vector2f(c.wrapWidth, c.height);
        layout.settings.tabSize = c.tabSize;
        layout.settings.pixelCorrect = c.pixelCorrect;
        layout.settings.pixelUnit = c.pixelUnit;
        EXPECT_EQ(layout.Run(), c.fits);
        for (const auto& [index, x, y] : c.cursors)
        {
            // Cursor does not check its index, so a short cursor list has to stop the test before
            // the read.
            ASSERT_LT(index, layout.generator->GetCursorCount());
            EXPECT_FLOAT_EQ(layout.Cursor(index).x, x) << index;
            EXPECT_FLOAT_EQ(layout.Cursor(index).y, y) << index;
        }
        EXPECT_EQ(layout.generator->GetLines().size(), c.lines);
    }
}

// Two lines need 24 and only 18 is allowed, so the second is dropped while Setup still succeeds on
// the first.
TEST_F(TextMeshGeneratorTest, ADroppedLineLeavesNoVerticesOrIndices)
{
    Layout layout("a\nb", font);
    layout.settings.extents = Vector2f(0.0f, 18.0f);
    EXPECT_FALSE(layout.Run());
    EXPECT_TRUE(layout.setupFits);
    // The quads of 'a' and of the line feed remain; those of 'b' and the end are gone. Only 'a' is
    // drawn, hence 6 indices.
    EXPECT_EQ(layout.generator->GetVertexCount(), 8);
    EXPECT_EQ(layout.generator->GetIndices(0).size(), 6u);
}

TEST_F(TextMeshGeneratorTest, OutOfBoundsGenerationKeepsEveryLine)
{
    Layout layout("a\nb", font);
    layout.settings.extents = Vector2f(0.0f, 18.0f);
    // With this set, the same height limit neither drops the second line nor makes Generate fail,
    // and the vertex count is the full 3 * 4 + 4.
    layout.settings.generateOutOfBounds = true;
    EXPECT_TRUE(layout.Run());
    EXPECT_EQ(layout.generator->GetVertexCount(), 16);
    EXPECT_EQ(layout.generator->GetLines().size(), 2u);
}

TEST_F(TextMeshGeneratorTest, SetupFailsWhenNotOneLineFits)
{
    Layout layout("a", font);
    // One unit less than the line height of 12.
    layout.settings.extents = Vector2f(0.0f, 11.0f);
    layout.Run();
    EXPECT_FALSE(layout.setupFits);
}

TEST_F(TextMeshGeneratorTest, AListWithoutRoomForTheEndTakesNothing)
{
    const std::vector<uint16_t> text = Utf16("abc");
    // Sizes are in vertices. Each is below the 4 that the end's quad alone needs, so nothing may
    // be written. Layout is not used here because its Run would size the list for the whole text.
    for (size_t size : {0u, 2u, 3u})
    {
        SCOPED_TRACE(size);
        dynamic_array<UIVertex> vertices(MemoryLabel::Font);
        vertices.resize_uninitialized(size);
        TextLayoutSettings settings;
        settings.text = text.data();
        settings.length = 3;
        settings.font = font;
        settings.extents = Vector2f(0.0f, FLT_MAX);
        TextMeshGenerator generator(settings, vertices);
        generator.Setup();
        generator.Generate();
        EXPECT_EQ(generator.GetVertexCount(), 0);
    }
}

TEST_F(TextMeshGeneratorTest, TooLongATextIsCutWithAnError)
{
    Layout layout(std::string(16400, 'a'), font);
    // Made before Run so that the message logged during generation is caught.
    LogEntryRecorder log;
    layout.Run();
    // 16383 quads take 65532 vertices, which 16-bit indices can address. The whole text with its
    // end would take 16401 * 4 = 65604.
    EXPECT_EQ(layout.generator->GetVertexCount(), 4 * 16383);
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "String too long for TextMeshGenerator. Cutting off characters.");
}

TEST_F(TextMeshGeneratorTest, TagCharactersGetEmptyQuadsAtThePen)
{
    Layout layout("x<b>ab</b>", font);
    layout.settings.richText = true;
    LogEntryRecorder log;
    ASSERT_TRUE(layout.Run());
    // Ten characters and the end make 11 quads. Only x, a and b are drawn, which gives 18 indices.
    EXPECT_EQ(layout.generator->GetVertexCount(), 44);
    EXPECT_EQ(layout.generator->GetIndices(0).size(), 18u);
    // Positions of "<b>" and "</b>" in the source text. Cursors and quads are indexed by source
    // character, so tags keep their places.
    for (int32_t tagCharacter : {1, 2, 3, 6, 7, 8, 9})
    {
        SCOPED_TRACE(tagCharacter);
        EXPECT_FLOAT_EQ(layout.generator->GetAdvances()[tagCharacter], 0.0f);
        // All four corners share the pen's x, so the quad has no width, and the zero advance
        // leaves the next glyph where it would be without the tag.
        const float penX = layout.Cursor(tagCharacter).x;
        for (int corner = 0; corner < 4; ++corner)
            EXPECT_FLOAT_EQ(layout.Vertex(size_t(tagCharacter) * 4 + corner).position.x, penX);
    }
    EXPECT_FLOAT_EQ(layout.Cursor(4).x, 5.0f);
    EXPECT_FLOAT_EQ(layout.Cursor(5).x, 10.0f);
    EXPECT_FLOAT_EQ(layout.Cursor(10).x, 15.0f);
}

TEST_F(TextMeshGeneratorTest, RichTextCases)
{
    struct Case
    {
        const char* name;
        std::string text;
        float scale;
        int32_t glyphQuads;
        int32_t materials;
        // Glyph at this character and its colour red byte; -1 skips.
        int32_t probe;
        int red;
        int32_t lineHeight;
        const char* warning;
    };
    // Text that fails to parse as tags is drawn as it stands, so its glyph count is its full
    // length: "<b>ab" gives 5 and "<b><i>a</b></i>" gives 15. One bad tag also turns the valid
    // ones back into text. The probe counts tag characters: "<color=#FF0000>" is 15 long, so its
    // 'a' is at 15. Size 0 at scale 2 doubles the line height to 24.
    const Case cases[] = {
        {"unclosed tag shows as text", "<b>ab", 1, 5, 1, 0, 200, 12, nullptr},
        {"colour by hex", "<color=#FF0000>a</color>", 1, 1, 1, 15, 255, 12, nullptr},
        {"colour by quoted name", "<color=\"blue\">a</color>", 1, 1, 1, 14, 0, 12, nullptr},
        {"unknown colour is white", "<color=nonsense>a</color>", 1, 1, 1, 16, 255, 12, nullptr},
        {"material 9 goes to list 0", "<material=9>a</material>", 1, 1, 1, 12, 200, 12,
         "Only 8 materials are allowed per TextMesh."},
        {"size 0 takes the base size times the scale", "<size=0>a</size>", 2, 1, 1, 8, 200, 24, nullptr},
        {"size with a huge value saturates", "<size=99999999999999999999>a</size>", 1, 1, 1, -1, 0, 600, nullptr},
        {"an x tag turns the text plain", "<b>a<x=1></b>", 1, 13, 1, -1, 0, 12, nullptr},
        {"a closing tag without '>' is text", "<b>a</b", 1, 7, 1, -1, 0, 12, nullptr},
        {"an opening tag without '>' is text", "<i>a</i><size=5", 1, 15, 1, -1, 0, 12, nullptr},
        {"wrong nesting is text", "<b><i>a</b></i>", 1, 15, 1, -1, 0, 12, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Layout layout(c.text, font);
        layout.settings.richText = true;
        layout.settings.scale = c.scale;
        // Red 200 differs from the 0 and 255 that the colour tags give, so a probe of 200 shows
        // that no tag changed the colour.
        layout.settings.color = ColorRGBA32(200, 200, 200, 255);
        LogEntryRecorder log;
        layout.Run();
        // Summed over all material lists, so the glyph count holds whichever list a quad lands in.
        size_t indices = 0;
        for (int32_t m = 0; m < TextMeshGenerator::kMaxMaterials; ++m)
            indices += layout.generator->GetIndices(m).size();
        EXPECT_EQ(indices, size_t(c.glyphQuads) * 6);
        EXPECT_EQ(layout.generator->GetMaterialCount(), c.materials);
        if (c.probe >= 0)
        {
            EXPECT_EQ(layout.Vertex(size_t(c.probe) * 4).color.r, c.red);
        }
        ASSERT_FALSE(layout.generator->GetLines().empty());
        EXPECT_EQ(layout.generator->GetLines()[0].height, c.lineHeight);
        // The message must match exactly; other log entries are passed over.
        bool warned = false;
        for (const LogEntryRecorder::Entry& entry : log.Entries())
            warned = warned || (c.warning != nullptr && entry.message == c.warning);
        EXPECT_EQ(warned, c.warning != nullptr);
    }
}

TEST(TextFormatChangeTest, RecordsCoverTheirTagAndStopAtTheEndOfTheText)
{
    const std::vector<uint16_t> text = Utf16("a<COLOR='#00FF00'>b</color><size=+12>");
    dynamic_array<TextFormatChange> changes(MemoryLabel::Font);
    ParseTextFormatChanges(text.data(), int32_t(text.size()), changes);
    // The size tag is never closed, so all records are dropped.
    EXPECT_TRUE(changes.empty());

    // The closing tag lacks its '>', so it does not close the size tag, and again no record is
    // kept.
    const std::vector<uint16_t> balanced = Utf16("a<COLOR='#00FF00'>b</color><size=+12></size");
    ParseTextFormatChanges(balanced.data(), int32_t(balanced.size()), changes);
    EXPECT_TRUE(changes.empty());

    const std::vector<uint16_t> closed = Utf16("a<COLOR='#00FF00'>b</color><size=+12></size>");
    ParseTextFormatChanges(closed.data(), int32_t(closed.size()), changes);
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[0].position, 1);
    // "<COLOR='#00FF00'>" is 17 characters including both brackets. Upper case and single quotes
    // are accepted.
    EXPECT_EQ(changes[0].length, 17);
    EXPECT_EQ(changes[0].flags, kFormatColor);
    EXPECT_EQ(changes[0].color.g, 255);
    EXPECT_EQ(changes[0].color.r, 0);
    EXPECT_EQ(changes[1].flags, kFormatClosing | kFormatColor);
    // The leading plus sign is read as part of the number.
    EXPECT_EQ(changes[2].size, 12);
    // The last tag starts at 37 and is 7 long, ending exactly at the text's 44 characters.
    EXPECT_EQ(changes[3].position + changes[3].length, int32_t(closed.size()));
}

TEST_F(TextMeshGeneratorTest, AQuadTagAddsASquareInItsMaterialList)
{
    Layout layout("<quad material=1 size=20 x=0 y=0 width=1 height=1>a", font);
    layout.settings.richText = true;
    ASSERT_TRUE(layout.Run());
    EXPECT_EQ(layout.generator->GetMaterialCount(), 2);
    ASSERT_EQ(layout.generator->GetIndices(1).size(), 6u);
    // The third index of a quad is its first corner, as in 1, 2, 0. The value 0 shows that the
    // square uses the vertices of the tag's opening '<'.
    EXPECT_EQ(layout.generator->GetIndices(1)[2], 0);
    const UIVertex* quad = &layout.Vertex(0);
    EXPECT_FLOAT_EQ(quad[1].position.x - quad[0].position.x, 20.0f);
    EXPECT_FLOAT_EQ(quad[2].position.y - quad[1].position.y, 20.0f);
    EXPECT_FLOAT_EQ(quad[0].uv0.y, 1.0f);
    EXPECT_FLOAT_EQ(quad[2].uv0.x, 1.0f);
    // The glyph after the quad follows its 20-wide advance, in list 0.
    EXPECT_EQ(layout.generator->GetIndices(0).size(), 6u);
    // The tag fills every position before the last, so the glyph's index is the text's length less
    // one.
    const int32_t glyph = int32_t(layout.text.size()) - 1;
    EXPECT_FLOAT_EQ(layout.Cursor(glyph).x, 20.0f);
}

TEST_F(TextMeshGeneratorTest, QuadAttributesScanOnlyTheirOwnValue)
{
    Layout layout("<quad width=2 height=1 size=10 x=0.25 "
                  "y=00000000000000000000000000000000000000000000000000000000000000000000000.5>",
                  font);
    layout.settings.richText = true;
    ASSERT_TRUE(layout.Run());
    const UIVertex* quad = &layout.Vertex(0);
    // Size 10 with width 2 and height 1 gives a quad 20 wide.
    EXPECT_FLOAT_EQ(quad[1].position.x - quad[0].position.x, 20.0f);
    // Corner 3 is the bottom left, which carries the tag's x and y as they were read.
    EXPECT_FLOAT_EQ(quad[3].uv0.x, 0.25f);
    // The bounded copy of the overlong y value keeps only leading zeros.
    EXPECT_FLOAT_EQ(quad[3].uv0.y, 0.0f);
}

TEST_F(TextMeshGeneratorTest, DejaVuLaysOutRealGlyphs)
{
    FakeFontTexture textures;
    Font* dejaVu = NewDejaVuFont(textures, 16);
    struct Case
    {
        const char* text;
        int32_t size;
    };
    // Size 0 falls back to the size the font was made with, 16, so the second case is twice as
    // large.
    for (const Case& c : {Case{"Hi", 0}, Case{"Hi", 32}})
    {
        SCOPED_TRACE(c.size);
        Layout layout(c.text, dejaVu);
        layout.settings.size = c.size;
        ASSERT_TRUE(layout.Run());
        const UIVertex* h = &layout.Vertex(0);
        const float width = h[1].position.x - h[0].position.x;
        const float height = h[3].position.y - h[0].position.y;
        EXPECT_GT(width, 0.0f);
        EXPECT_GT(height, 0.0f);
        // Exact metrics depend on the font, so this only asks that the advance roughly covers the
        // glyph's width.
        EXPECT_GT(layout.Cursor(1).x, width * 0.9f);
        EXPECT_GT(h[1].uv0.x, h[3].uv0.x);
        // A width of 30 separates the two sizes: "Hi" ends before it at 16 and beyond it at 32,
        // which shows that the requested size is used.
        if (c.size == 32)
        {
            EXPECT_GT(layout.Cursor(2).x, 30.0f);
        }
        else
            EXPECT_LT(layout.Cursor(2).x, 30.0f);
    }
    DestroyFont(dejaVu);
}
