// The text engine and the label over the engine's dynamic font (DejaVu Sans through FreeType):
// the baseline probe and the glyph quads follow the font's own character records.

#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/TextRendering/Font.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Text/Font.h"
#include "Tests/Support/FontTestSupport.h"
#include "Tests/Support/UI/KitTextScene.h"
#include "WidgetKit/Core/KitGameHooks.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/Text/UILabel.h"
#include "WidgetKit/Text/ZindleText.h"

#include <gtest/gtest.h>

namespace zindle_text_dynamic_font_tests
{
using KestrumEngine::CharacterInfo;
using KestrumEngine::Vector2;

// Runs the text engine and UILabel over a real FreeType font and compares them with the font's own
// character records. The setup starts the font system after the scene and wraps a native font, and
// Info fetches the record that a test expects the engine to have used. Some tests drive
// ZindleText's static state directly, others go through a label, its panel and the language hooks.
class ZindleTextDynamicFontTest : public kestrum::test::KitTextScene
{
protected:
    void SetUp() override
    {
        KitTextScene::SetUp();
        kestrum::test::EnsureFontsStarted();
        m_NativeFont = kestrum::test::NewDejaVuFont(m_Textures, 16);
        m_Font = static_cast<KestrumEngine::Font*>(GetScriptingWrapper(m_NativeFont));
    }
    void TearDown() override
    {
        // The hooks are static and would otherwise carry over into later tests, pointing at a font
        // that is destroyed below.
        KitGameHooks::currentLanguage = nullptr;
        KitGameHooks::languageNames = nullptr;
        KitGameHooks::languageFont = nullptr;
        // The scene goes down first, while the native font still exists.
        KitTextScene::TearDown();
        kestrum::test::DestroyFont(m_NativeFont);
    }
    CharacterInfo Info(char16_t ch, int32_t size)
    {
        // A dynamic font holds a record only for characters requested at that size and style, so
        // the request comes before the lookup.
        m_Font->RequestCharactersInTexture(corvane::String::NewUtf16(&ch, 1), size, 0);
        CharacterInfo info{};
        // A failed lookup does not stop the test; the caller then gets a zeroed record.
        EXPECT_TRUE(m_Font->GetCharacterInfo(ch, info, size, 0));
        return info;
    }

    kestrum::test::FakeFontTexture m_Textures;
    TextRenderingPrivate::Font* m_NativeFont = nullptr;
    KestrumEngine::Font* m_Font = nullptr;
};

// Drops the fraction toward zero, so -3.7 gives -3, where a floor would give -4.
int32_t Trunc(float value)
{
    return static_cast<int32_t>(value);
}

TEST_F(ZindleTextDynamicFontTest, TheBaselineIsMeasuredOnTheRoundBracket)
{
    ZindleText::engineFont = m_Font;
    ZindleText::textSize = 16;
    ZindleText::RefreshMetrics();
    EXPECT_EQ(ZindleText::printSize, 16);
    const CharacterInfo bracket = Info(u')', 16);
    ASSERT_NE(Trunc(bracket.vert.y), 0);
    const int32_t top = Trunc(bracket.vert.y);
    const int32_t bottom = Trunc(bracket.vert.y + bracket.vert.height);
    // Top and bottom are truncated before they are added. With a top of -2 and a bottom of -17 the
    // sum is -3, and -1.5 rounds to the even -2.
    EXPECT_EQ(ZindleText::printBaseline, static_cast<float>(KitMath::RoundHalfEven((top + bottom + 16) * 0.5f)));
    ZindleText::printBaseline = 3.0f;
    ZindleText::RefreshMetrics(false);
    EXPECT_EQ(ZindleText::printBaseline, 3.0f) << "without glyph requests the baseline stays";
}

TEST_F(ZindleTextDynamicFontTest, GlyphQuadsComeFromTheCharacterRecordScaledByTheDensity)
{
    ZindleText::engineFont = m_Font;
    ZindleText::textSize = 32;
    // Size 32 at density 2 requests glyphs at 16, and the results are multiplied by 2 again.
    ZindleText::pixelDensity = 2.0f;
    ZindleText::RefreshMetrics();
    ASSERT_EQ(ZindleText::printSize, 16);
    const CharacterInfo info = Info(u'A', 16);
    // The width is truncated before scaling: 10.9 gives 20, not 21.8.
    EXPECT_EQ(ZindleText::MeasureGlyph('A', 'V'), Trunc(info.width) * 2.0f) << "no kerning for dynamic fonts";
    KitGlyphQuad* quad = ZindleText::FetchGlyph('A', 0);
    ASSERT_NE(quad, nullptr);
    const float baseline = ZindleText::printBaseline;
    EXPECT_EQ(quad->cornerA, Vector2(static_cast<float>(Trunc(info.vert.x)),
                                     static_cast<float>(KitMath::RoundHalfEven(Trunc(info.vert.y) - baseline))) *
                                 2.0f);
    // The sum is truncated, not its parts: 0.6 + 10.6 gives 11, where separate truncation would
    // give 10.
    EXPECT_EQ(quad->cornerB.x, static_cast<float>(Trunc(info.vert.x + info.vert.width)) * 2.0f);
    EXPECT_EQ(quad->uvB, Vector2(info.uv.x, info.uv.y));
    EXPECT_EQ(quad->stepX, Trunc(info.width) * 2.0f);
    EXPECT_EQ(quad->channelMask, 0);
    EXPECT_EQ(ZindleText::FetchGlyph(0xE000, 0), nullptr) << "a character the font cannot render";
}

TEST_F(ZindleTextDynamicFontTest, ALabelOfTheDynamicFontPrintsAQuadPerGlyph)
{
    UILabel* label = NewLabel("Label", "Hello");
    label->set_engineFont(m_Font);
    EXPECT_EQ(label->get_bitmapFont(), nullptr) << "one font source at a time";
    label->set_textSize(20);
    auto* positions = UILabel::Positions::New();
    auto* uvs = UILabel::UVs::New();
    auto* colours = UILabel::Colours::New();
    // Five glyphs with four vertices each give the 20 positions.
    label->FillGeometry(positions, uvs, colours);
    EXPECT_EQ(positions->count, 20);
    EXPECT_EQ(label->get_material(), m_Font->get_material());
    EXPECT_GT(label->textExtent.x, 20.0f);
    EXPECT_FLOAT_EQ(label->textExtent.y, 20.0f);
}

TEST_F(ZindleTextDynamicFontTest, ARebuiltGlyphTextureRefillsTheLabelsOfThatFont)
{
    UILabel* label = NewLabel("Label", "Hello");
    label->set_engineFont(m_Font);
    m_Loop->RunFrame();
    ASSERT_TRUE(UILabel::get_enabledLabels()->Contains(label));
    KitPanel* panel = label->panel;
    ASSERT_NE(panel, nullptr);
    // Cleared by hand, so that only a new joining of the panel can set it again. No frame runs
    // after the rebuild call, so the label must react within it.
    panel->scrollViewPending = false;
    KestrumEngine::Font::InvokeTextureRebuilt_Internal(m_Font);
    EXPECT_TRUE(panel->scrollViewPending) << "the label left its panel and joined it again";
    EXPECT_EQ(label->panel, panel);
}

TEST_F(ZindleTextDynamicFontTest, AListedLanguageGivesLabelsTheLanguageFontAndTakesItBack)
{
    // A lambda without captures can read a static local but not the member. It is assigned anew
    // because each test creates its own font.
    static KestrumEngine::Font* s_LanguageFont = nullptr;
    s_LanguageFont = m_Font;
    KitGameHooks::languageFont = []() { return s_LanguageFont; };
    KitGameHooks::languageNames = []() {
        auto* names = corvane::Array<corvane::String*>::New(1);
        (*names)[0] = corvane::String::New("Tagalog");
        return names;
    };
    KitGameHooks::currentLanguage = []() { return corvane::String::New("Tagalog"); };
    UILabel* label = NewLabel("Label", "a");
    // Read before Awake, which swaps the font; the same pointer must return later.
    UIFont* own = label->get_bitmapFont();
    label->Awake();
    EXPECT_EQ(label->get_engineFont(), m_Font);
    EXPECT_EQ(label->get_bitmapFont(), nullptr);
    // This name is not in the list, so the label has to drop the language font.
    KitGameHooks::currentLanguage = []() { return corvane::String::New("Other"); };
    label->OnLanguageChanged();
    EXPECT_EQ(label->get_bitmapFont(), own) << "the label's own font comes back, not no font at all";
    EXPECT_EQ(label->get_engineFont(), nullptr);
}
}
