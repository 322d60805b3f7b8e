/*
 * Compares a generator that is populated twice, with a change of colour in between, against a new
 * generator given just the second request. The results must match byte for byte in vertices,
 * characters and lines. A last test moves the clock on by a frame and checks that the recoloured
 * text still stamps its glyphs as used. The fixture puts a time manager in its slot and fixes the
 * texture size limit, then undoes both.
 */
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/TextRendering/DynamicFont.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/NativeTextGenerator.h"
#include "Tests/Support/FontTestSupport.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/TextLayoutTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace kestrum::test;
using TextRenderingPrivate::Font;

// A generator asked again with another colour must give what a fresh generator gives for that
// request, whether it recolours its last layout or lays the text out again.
namespace
{
// The manager slot that the fixture fills in SetUp and empties in TearDown.
constexpr int32_t kColourTestTimeSlot = 7;

class NativeTextGeneratorColourTest : public ::testing::Test
{
protected:
    // The time manager goes into its slot before any text is laid out, since glyphs are stamped
    // with its frame number. The texture limit is shared by the whole process, so the old value is
    // kept for TearDown.
    void SetUp() override
    {
        EnsureFontsStarted();
        time = ProduceManager<TimeManager>();
        SetManagerInSlot(kColourTestTimeSlot, time);
        savedMaxTextureSize = GetGraphicsCaps().maxTextureSize;
        GetGraphicsCaps().maxTextureSize = 8192;
        font = NewDejaVuFont(textures, 16);
    }
    void TearDown() override
    {
        DestroyFont(font);
        GetGraphicsCaps().maxTextureSize = savedMaxTextureSize;
        // The slot is cleared before the manager is deleted, so the table does not hold a pointer
        // to a dead object.
        SetManagerInSlot(kColourTestTimeSlot, nullptr);
        DeleteObjectImmediately(time);
    }

    // The request keeps a pointer to the text: the text must outlive it.
    TextGenerationRequest Request(const std::vector<uint16_t>& text, ColorRGBAf color)
    {
        // The size of 20 differs from the font's own 16. The centred pivot and anchor make
        // positions depend on the measured text, so a stale layout would show up in the vertices.
        TextGenerationRequest request;
        request.text = text.data();
        request.length = int32_t(text.size());
        request.font = font;
        request.color = color;
        request.fontSize = 20;
        request.extents = Vector2f(200.0f, 100.0f);
        request.pivot = Vector2f(0.5f, 0.5f);
        request.textAnchor = 4;
        request.richText = true;
        return request;
    }

    // Sizes are asserted before the arrays are indexed or compared. A fatal assertion leaves this
    // helper alone, and the calling loop goes on with its next case.
    static void ExpectSameResult(const NativeTextGenerator& got, const NativeTextGenerator& fresh)
    {
        ASSERT_EQ(got.GetVertexCount(), fresh.GetVertexCount());
        ASSERT_EQ(got.GetVertices().size(), fresh.GetVertices().size());
        for (size_t i = 0; i < fresh.GetVertices().size(); ++i)
        {
            SCOPED_TRACE("vertex " + std::to_string(i));
            // Compares raw bytes, which is stricter than comparing fields: 0.0 and -0.0 differ,
            // and so would padding bytes.
            EXPECT_EQ(std::memcmp(&got.GetVertices()[i], &fresh.GetVertices()[i], sizeof(UIVertex)), 0);
        }
        ASSERT_EQ(got.GetCharacterCount(), fresh.GetCharacterCount());
        EXPECT_EQ(std::memcmp(got.GetCharacters().data(), fresh.GetCharacters().data(),
                              fresh.GetCharacters().size() * sizeof(UICharInfo)),
                  0);
        ASSERT_EQ(got.GetLineCount(), fresh.GetLineCount());
        EXPECT_EQ(
            std::memcmp(got.GetLines().data(), fresh.GetLines().data(), fresh.GetLines().size() * sizeof(UILineInfo)),
            0);
        // Exact equality is intended for these floats, as both generators are given the same
        // request.
        EXPECT_EQ(got.GetRectExtents().x, fresh.GetRectExtents().x);
        EXPECT_EQ(got.GetRectExtents().y, fresh.GetRectExtents().y);
        EXPECT_EQ(got.GetFontSizeUsedForBestFit(), fresh.GetFontSizeUsedForBestFit());
    }

    FakeFontTexture textures;
    TimeManager* time = nullptr;
    Font* font = nullptr;
    int32_t savedMaxTextureSize = 0;
};

// The two golds differ in alpha alone, so going from one to the other changes no red, green or
// blue.
const ColorRGBAf kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const ColorRGBAf kGold(1.0f, 0.92f, 0.45f, 1.0f);
const ColorRGBAf kFadedGold(1.0f, 0.92f, 0.45f, 0.4f);
}

TEST_F(NativeTextGeneratorColourTest, AnotherColourGivesWhatAFreshLayoutGives)
{
    using Change = std::function<void(TextGenerationRequest&)>;
    // Each case gives two texts, two colours and two changes. When the texts are equal and between
    // does nothing, colour is the sole difference; the other cases add a second difference that
    // makes the old layout unusable as it stands.
    struct Case
    {
        const char* name;
        std::string first;
        std::string second;
        ColorRGBAf from;
        ColorRGBAf to;
        // Applied to both requests.
        Change settings;
        // Applied to the second request after the first layout: another field, or the font.
        Change between;
    };
    const Change nothing = [](TextGenerationRequest&) {};
    const Change plain = [](TextGenerationRequest& request) { request.richText = false; };
    const Case cases[] = {
        // White is also the colour of the vertices no glyph writes (spaces, tabs, line ends).
        {"from white, spaces, tab and line end keep the default", "12 345\t6\n78", "12 345\t6\n78", kWhite, kGold,
         nothing, nothing},
        {"a fading alpha", "1 234", "1 234", kGold, kFadedGold, nothing, nothing},
        {"to white", "99", "99", kFadedGold, kWhite, nothing, nothing},
        {"a colour tag keeps its run's colour", "a<color=#ff0000>b</color>c", "a<color=#ff0000>b</color>c", kGold,
         kWhite, nothing, nothing},
        {"a size tag", "a<size=30>b</size>", "a<size=30>b</size>", kGold, kWhite, nothing, nothing},
        {"tags taken literally without rich text", "<b>x</b>", "<b>x</b>", kGold, kWhite, plain, nothing},
        {"a text cut at the height limit", "one two three four five six", "one two three four five six", kGold,
         kFadedGold,
         [](TextGenerationRequest& request) {
             // 60 x 50 is too small for six words at size 20, so the layout wraps and is cut. The
             // recoloured result must stop at the same character as a fresh one.
             request.extents = Vector2f(60.0f, 50.0f);
             request.richText = false;
         },
         nothing},
        {"best fit", "12 34", "12 34", kGold, kFadedGold,
         [](TextGenerationRequest& request) {
             // The size comes from a search between 10 and 60 instead of from fontSize, so the
             // size found must also agree, which ExpectSameResult checks last.
             request.resizeTextForBestFit = true;
             request.resizeTextMinSize = 10;
             request.resizeTextMaxSize = 60;
         },
         nothing},
        {"other digits of the same length", "123", "456", kGold, kFadedGold, nothing, nothing},
        {"a longer text", "12", "123", kGold, kFadedGold, nothing, nothing},
        {"another pivot too", "12", "12", kGold, kFadedGold, nothing,
         [](TextGenerationRequest& request) { request.pivot = Vector2f(0.0f, 1.0f); }},
        {"another size too", "12", "12", kGold, kFadedGold, nothing,
         [](TextGenerationRequest& request) { request.fontSize = 24; }},
        // The emptied texture takes other glyphs first, so the text's glyphs come back elsewhere,
        // all present before the second request.
        {"the glyph texture emptied in between", "12", "12", kGold, kFadedGold, nothing,
         [this](TextGenerationRequest&) {
             // After the reset, W, X, Y and Z are requested ahead of 1 and 2 and take the first
             // places. Vertices kept from the first layout would then have texture coordinates
             // that point at the wrong glyphs, even though no glyph is missing.
             ASSERT_TRUE(TextRenderingPrivate::ResetCachedTexture(*font));
             const std::vector<uint16_t> others = Utf16("WXYZ 12");
             ASSERT_TRUE(
                 TextRenderingPrivate::RequestCharacters(*font, others.data(), int32_t(others.size()), 20, 0, 1.0f));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // These vectors live until the end of the loop body, as both requests point into them.
        const std::vector<uint16_t> first = Utf16(c.first);
        const std::vector<uint16_t> second = Utf16(c.second);
        TextGenerationRequest firstRequest = Request(first, c.from);
        TextGenerationRequest secondRequest = Request(second, c.to);
        // Applied to both requests, so that these settings are not themselves a difference between
        // the two.
        c.settings(firstRequest);
        c.settings(secondRequest);

        NativeTextGenerator generator;
        ASSERT_TRUE(generator.Populate(firstRequest));
        // Must run between the two layouts: earlier, the first layout would already see the
        // change; later, the second would miss it.
        c.between(secondRequest);
        ASSERT_TRUE(generator.Populate(secondRequest));
        // Populated after the generator under test, so both work with the same state of the font
        // texture. The font is shared by all cases, and its glyphs carry over from one to the
        // next.
        NativeTextGenerator fresh;
        ASSERT_TRUE(fresh.Populate(secondRequest));
        ExpectSameResult(generator, fresh);
    }
}

TEST_F(NativeTextGeneratorColourTest, ARecolouredTextsGlyphsCountAsUsedThisFrame)
{
    // As a layout would, so that a rebuild of the texture later in the frame keeps them.
    const std::vector<uint16_t> text = Utf16("207");
    NativeTextGenerator generator;
    ASSERT_TRUE(generator.Populate(Request(text, kGold)));
    // Moves on to a new frame, so that stamps from the first layout can be told apart from those
    // of the second.
    time->Update();
    const int32_t frame = time->GetFrameCount();
    std::vector<int32_t> stamps;
    font->ForEachPresentGlyph([&](const CharacterInfo& glyph) { stamps.push_back(glyph.lastUsedFrame); });
    // The three digits leave four present glyphs in the font, the number used again in the final
    // comparison.
    ASSERT_EQ(stamps.size(), 4u);
    // Proves that the stamps are old before the second request. Without it the last check could
    // pass with nothing restamped.
    ASSERT_NE(stamps[0], frame);

    // Same text and settings with another alpha, so the previous layout can be reused; skipping
    // the layout must not skip the stamping.
    ASSERT_TRUE(generator.Populate(Request(text, kFadedGold)));
    stamps.clear();
    font->ForEachPresentGlyph([&](const CharacterInfo& glyph) { stamps.push_back(glyph.lastUsedFrame); });
    EXPECT_EQ(stamps, std::vector<int32_t>(4, frame));
}
