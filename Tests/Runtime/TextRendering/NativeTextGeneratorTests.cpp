/*
 * Checks what a text generator produces from a request: counts, positions, anchoring, best-fit
 * size, colour conversion and the length limit. The fixture supplies a synthetic font with simple
 * metrics, 5 wide and 12 high per character at size 10, so expected positions can be worked out by
 * hand. The size search is also tested alone, with a callback in place of a layout.
 */
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/NativeTextGenerator.h"
#include "Tests/Support/FontTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/TextLayoutTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;
using TextRenderingPrivate::Font;

namespace
{
class NativeTextGeneratorTest : public ::testing::Test
{
protected:
    void SetUp() override { font = NewSyntheticFont(); }
    void TearDown() override { DestroyFont(font); }

    // The request points into the member text, so the member keeps it alive after return. A second
    // call replaces that text, and an earlier request must not be used after it.
    TextGenerationRequest Request(const std::string& source)
    {
        text = Utf16(source);
        TextGenerationRequest request;
        request.text = text.data();
        request.length = int32_t(text.size());
        request.font = font;
        request.fontSize = 10;
        request.extents = Vector2f(100.0f, 50.0f);
        request.pivot = Vector2f(0.0f, 1.0f);
        return request;
    }

    Font* font = nullptr;
    std::vector<uint16_t> text;
    // Populated several times in some tests, so each result must replace the one before it.
    NativeTextGenerator generator;
};
}

// In the first case 14 fits, 17 does not, 15 fits and 16 does not, so 15 is tried once more and
// chosen. The last size tried is the answer in every case, even when nothing fits: 12, 11 and 10
// all fail and 10 is returned.
TEST(BestFitSearchTest, HalvesTheRangeTowardsTheSizesThatFit)
{
    struct Case
    {
        const char* name;
        int32_t smallest;
        int32_t largest;
        int32_t start;
        int32_t largestFitting;
        std::vector<int32_t> attempts;
    };
    const Case cases[] = {
        {"sizes up to 15 fit", 10, 20, 14, 15, {14, 17, 15, 16, 15}},
        {"equal bounds try once", 12, 12, 12, 15, {12}},
        {"nothing fits", 10, 12, 12, 0, {12, 11, 10}},
        {"everything fits, the top size twice", 10, 12, 10, 99, {10, 11, 12, 12}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<int32_t> attempts;
        // The callback records the size before judging it, so the order and the repeats of the
        // attempts are tested, not just the outcome.
        const int32_t chosen = SearchBestFitSize(c.smallest, c.largest, c.start, [&](int32_t size) {
            attempts.push_back(size);
            return size <= c.largestFitting;
        });
        EXPECT_EQ(attempts, c.attempts);
        EXPECT_EQ(chosen, c.attempts.back());
    }
}

TEST_F(NativeTextGeneratorTest, WithoutAFontNothingIsPopulated)
{
    // The text is valid, so the missing font alone causes the refusal, and all three counts must
    // be zero.
    TextGenerationRequest request = Request("abc");
    request.font = nullptr;
    EXPECT_FALSE(generator.Populate(request));
    EXPECT_EQ(generator.GetVertexCount(), 0);
    EXPECT_EQ(generator.GetCharacterCount(), 0);
    EXPECT_EQ(generator.GetLineCount(), 0);
}

TEST_F(NativeTextGeneratorTest, ThreeCharactersGiveSixteenVerticesAndFourCharacters)
{
    ASSERT_TRUE(generator.Populate(Request("abc")));
    // Four vertices per character, with one more character for the end of the text: (3 + 1) x 4 =
    // 16.
    EXPECT_EQ(generator.GetVertexCount(), 16);
    EXPECT_EQ(generator.GetVertices().size(), 16u);
    EXPECT_EQ(generator.GetCharacterCount(), 4);
    EXPECT_EQ(generator.GetLineCount(), 1);
    // Upper left with pivot (0, 1): y grows upwards from the top of the extents.
    EXPECT_FLOAT_EQ(generator.GetCharacters()[1].cursorPos.x, 5.0f);
    EXPECT_FLOAT_EQ(generator.GetCharacters()[1].charWidth, 5.0f);
    // Vertex 3 belongs to the first character's quad. The position is negative because the origin
    // is at the top and y grows upwards.
    EXPECT_FLOAT_EQ(generator.GetVertices()[3].position.y, -10.0f);
    EXPECT_FLOAT_EQ(generator.GetRectExtents().x, 100.0001f);
}

TEST_F(NativeTextGeneratorTest, MiddleCentreWithACentredPivotCentresTheText)
{
    TextGenerationRequest request = Request("ab");
    request.textAnchor = 4;
    request.pivot = Vector2f(0.5f, 0.5f);
    ASSERT_TRUE(generator.Populate(request));
    // The extents carry a slack of 0.0001.
    EXPECT_NEAR(generator.GetCharacters()[0].cursorPos.x, -5.0f, 1e-3f);
    // Character 2 is the end of the text. Two characters of width 5 span 10, from -5 to 5 around
    // the centre.
    EXPECT_NEAR(generator.GetCharacters()[2].cursorPos.x, 5.0f, 1e-3f);
    // The 12-high line spans 6 above and below the centre.
    EXPECT_NEAR(generator.GetLines()[0].topY, 6.0f, 1e-3f);
}

TEST_F(NativeTextGeneratorTest, ALineTallerThanTheExtentsMovesTheAnchorToTheTopRow)
{
    // The second line, 24 high, is cut from the 20-high extents: its glyphs go, its line record stays.
    TextGenerationRequest request = Request("a\n<size=20>b</size>");
    // Without rich text the size tag would be laid out as literal characters, and the second line
    // would not be taller.
    request.richText = true;
    request.extents = Vector2f(100.0f, 20.0f);
    request.textAnchor = 7;
    ASSERT_TRUE(generator.Populate(request));
    ASSERT_EQ(generator.GetLineCount(), 2);
    // Upper centre: the top of the extents, not 8 lower.
    EXPECT_FLOAT_EQ(generator.GetLines()[0].topY, 0.0f);
    EXPECT_FLOAT_EQ(generator.GetCharacters()[0].cursorPos.x, 47.0f);
}

TEST_F(NativeTextGeneratorTest, BestFitCases)
{
    // At size 12 a line takes floor(14.9) = 14, so two need 28 and fit in 30; at 13 a line takes
    // 16 and two need 32. With vertical overflow the height no longer limits the search, so it
    // ends at the upper bound of 20.
    struct Case
    {
        const char* name;
        bool bestFit;
        int32_t horizontalOverflow;
        int32_t verticalOverflow;
        int32_t usedSize;
        int32_t lines;
    };
    // Two lines of size s need 2 x floor(1.2 s + 0.5): size 12 is the largest within 30.
    const Case cases[] = {
        {"best fit keeps both lines", true, 0, 0, 12, 2},
        {"without best fit the last line is cut but counted", false, 0, 0, 20, 2},
        {"both overflows skip the search", true, 1, 1, 20, 2},
        {"vertical overflow alone still searches", true, 0, 1, 20, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TextGenerationRequest request = Request("a\nb");
        // Equal to the upper bound of the search, so a result of 12 can only come from the search,
        // and 20 in the second and third cases is the requested size unchanged.
        request.fontSize = 20;
        request.resizeTextForBestFit = c.bestFit;
        request.resizeTextMinSize = 10;
        request.resizeTextMaxSize = 20;
        request.horizontalOverflow = c.horizontalOverflow;
        request.verticalOverflow = c.verticalOverflow;
        request.extents = Vector2f(100.0f, 30.0f);
        ASSERT_TRUE(generator.Populate(request));
        EXPECT_EQ(generator.GetFontSizeUsedForBestFit(), c.usedSize);
        EXPECT_EQ(generator.GetLineCount(), c.lines);
    }
}

TEST_F(NativeTextGeneratorTest, SizesAndColoursAreConvertedWithoutOverflow)
{
    // Channels are clamped to 0 to 1 before scaling: 2 gives 255, -1 gives 0, and 0.5 gives 127.5,
    // rounded to 128. NaN becomes 0.
    TextGenerationRequest request = Request("a");
    request.color = ColorRGBAf(2.0f, -1.0f, 0.5f, std::nanf(""));
    // 2^30 x 1e30 is about 1e39, more than a float can hold. The size must end at the cap of 500
    // instead of being converted to an integer out of range.
    request.fontSize = 1 << 30;
    request.scaleFactor = 1e30f;
    ASSERT_TRUE(generator.Populate(request));
    const ColorRGBA32 color = generator.GetVertices()[0].color;
    EXPECT_EQ(color.r, 255);
    EXPECT_EQ(color.g, 0);
    EXPECT_EQ(color.b, 128);
    EXPECT_EQ(color.a, 0);
    EXPECT_EQ(generator.GetFontSizeUsedForBestFit(), 500);

    // NaN compares false with every bound, so a plain clamp could let it through. The expected
    // size is 0, and the call still succeeds.
    request.scaleFactor = std::nanf("");
    ASSERT_TRUE(generator.Populate(request));
    EXPECT_EQ(generator.GetFontSizeUsedForBestFit(), 0);
}

TEST_F(NativeTextGeneratorTest, AHugeTextIsCutLikeAnyTooLongText)
{
    TextGenerationRequest request = Request(std::string(100000, 'a'));
    // With both overflows on, the 100 x 50 extents cut nothing, which leaves the length limit as
    // the sole reason for the cut.
    request.horizontalOverflow = 1;
    request.verticalOverflow = 1;
    LogEntryRecorder log;
    ASSERT_TRUE(generator.Populate(request));
    // 16383 characters of four vertices make 65532, and the rest of the 100000 is dropped while
    // the call still returns true.
    EXPECT_EQ(generator.GetVertexCount(), 4 * 16383);
    EXPECT_EQ(generator.GetVertices().size(), size_t(4 * 16383));
    EXPECT_EQ(generator.GetCharacterCount(), 16383);
    // One message for the whole text, not one per dropped character. The assertion is fatal
    // because the next line reads entry 0.
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "String too long for TextMeshGenerator. Cutting off characters.");
}
