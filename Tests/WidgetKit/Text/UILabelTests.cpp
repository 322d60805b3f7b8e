// The label over the synthetic bitmap font: its setters, the overflow modes' layout, the glyph
// geometry it fills with its effects, and its character, word and link queries.

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Object.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/UI/KitTestFont.h"
#include "Tests/Support/UI/KitTextScene.h"
#include "WidgetKit/Core/KitGameHooks.h"
#include "WidgetKit/Kernel/KitAfterFill.h"
#include "WidgetKit/Text/UIFont.h"
#include "WidgetKit/Text/UILabel.h"
#include "WidgetKit/Text/ZindleText.h"
#include "WidgetKit/Widgets/UIPopupList.h"

#include <gtest/gtest.h>

namespace ui_label_tests
{
// An after-fill callback that notes the index and the vertex count it was called with.
class LabelFillWatcher : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(LabelFillWatcher, KestrumEngine::CorvaneBehaviour)
    void Filled(KitWidget* widget, int32_t first, KitGrowableList<KestrumEngine::Vector3>* positions,
                KitGrowableList<KestrumEngine::Vector2>*, KitGrowableList<KestrumEngine::Color32>*)
    {
        // Everything is noted during the call, because the label's buffers are refilled by later
        // fills.
        ++calls;
        filledWidget = widget;
        firstIndex = first;
        countThen = positions->count;
    }
    int32_t calls = 0;
    KitWidget* filledWidget = nullptr;
    // -1 means never called; 0 would not do, since it is a real start index.
    int32_t firstIndex = -1;
    int32_t countThen = -1;
};
}

// Filled has to be declared here, because a test finds it by name and parameter count to build a
// delegate, and uses the result without testing it for null.
CORVANE_DEFINE_CLASS(ui_label_tests::LabelFillWatcher, GameAssembly, "Tests.Kit", "LabelFillWatcher",
                     corvane::kClassPublic, CORVANE_FIELD(filledWidget, corvane::kFieldPublic), CORVANE_METHOD(Filled))

namespace ui_label_tests
{
using KestrumEngine::Color32;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

// Holds the three buffers a label fills: positions, texture coordinates and colours, which run in
// parallel with one entry for each vertex.
class UILabelTest : public kestrum::test::KitTextScene
{
protected:
    void SetUp() override
    {
        KitTextScene::SetUp();
        m_Positions = UILabel::Positions::New();
        m_UVs = UILabel::UVs::New();
        m_Colours = UILabel::Colours::New();
    }
    void TearDown() override
    {
        // The hooks are static and would otherwise carry one test's language into the next.
        KitGameHooks::currentLanguage = nullptr;
        KitGameHooks::languageNames = nullptr;
        KitTextScene::TearDown();
    }
    // Empties the buffers first, so that indices start at 0 and the counts belong to this fill
    // alone.
    void Fill(UILabel* label)
    {
        m_Positions->Clear();
        m_UVs->Clear();
        m_Colours->Clear();
        label->FillGeometry(m_Positions, m_UVs, m_Colours);
    }
    UILabel::Positions* m_Positions = nullptr;
    UILabel::UVs* m_UVs = nullptr;
    UILabel::Colours* m_Colours = nullptr;
};

corvane::String* S(const char* text)
{
    return corvane::String::New(text);
}

TEST_F(UILabelTest, SettersClampSizesAndLineLimits)
{
    UILabel* label = NewLabel("Label", "text");
    // Text sizes are held between 0 and 256, so 300 becomes 256 and -5 becomes 0.
    label->set_textSize(300);
    EXPECT_EQ(label->get_textSize(), 256);
    label->set_textSize(-5);
    EXPECT_EQ(label->get_textSize(), 0);
    label->set_lineLimit(-3);
    EXPECT_EQ(label->get_lineLimit(), 0);
    // Single-line is stored as a line limit of 1; there is no separate flag to read back here.
    label->set_multiLine(false);
    EXPECT_EQ(label->get_lineLimit(), 1);
}

TEST_F(UILabelTest, AnEmptyTextSetToNoneChangesNothing)
{
    UILabel* label = NewLabel("Label", "");
    // Asking for the extent carries out the pending layout, so the flag starts out false.
    label->get_textExtent();
    ASSERT_FALSE(label->get_needsLayout());
    // None counts as the empty text, which the label already has, so the setter must leave without
    // marking anything.
    label->set_text(nullptr);
    EXPECT_FALSE(label->get_needsLayout()) << "no mark, no layout";
    label->set_text(S("x"));
    // From a real text, none is stored as the empty string, so the getter does not return null.
    label->set_text(nullptr);
    EXPECT_EQ(label->get_text()->ToUtf8(), "");
}

TEST_F(UILabelTest, ShrinkingATextThatNeverFitsEndsAtTheSmallestScale)
{
    // Ten glyphs of 10 units can never fit a width of 2. The size steps down from the font's 16 to
    // the last one, 1, and the scale ends at 1 / 16.
    UILabel* label = NewLabel("Label", "aaaaaaaaaa", 2, 100);
    label->GetProcessedText();
    EXPECT_FLOAT_EQ(label->fitScale, 1.0f / 16.0f);
    label->set_text(S("aa"));
    // The box is widened before the next layout, and the scale must return to 1 instead of staying
    // at the last small value.
    label->ApplySize(100, 100);
    label->GetProcessedText();
    EXPECT_FLOAT_EQ(label->fitScale, 1.0f) << "a text that fits keeps its size";
}

TEST_F(UILabelTest, SizeToTextTakesTheMeasuredSizeMadeEven)
{
    UILabel* label = NewLabel("Label", "aaaaaaaaaa\na");
    label->set_overflowMethod(LabelOverflow::SizeToText);
    label->set_fractionalGaps(true);
    label->set_charGapF(0.1f);
    label->set_lineGapF(0.5f);
    label->GetProcessedText();
    // Ten glyphs of 10 units, each with a gap of 0.1, make 101. The height is two lines of 16 +
    // 0.5, which makes 33.
    EXPECT_NEAR(label->textExtent.x, 101.0f, 0.01f);
    EXPECT_NEAR(label->textExtent.y, 33.0f, 0.01f);
    // Odd sizes are raised to the next even number: 101 to 102 and 33 to 34.
    EXPECT_EQ(label->get_width(), 102);
    EXPECT_EQ(label->get_height(), 34);
    // Only the left half of the widget now shows text, so the width must be 101 / 0.5 = 202 to
    // hold it.
    label->set_visibleRegion(KestrumEngine::Vector4(0.0f, 0.0f, 0.5f, 1.0f));
    label->RunLayout();
    EXPECT_EQ(label->get_width(), 202) << "the visible half holds the text";
}

TEST_F(UILabelTest, HeightToTextKeepsTheWidthAndWrapsInIt)
{
    // The starting height of 10 is less than one line, so the label must grow. A word of three
    // letters fits in 35 but two words do not, which gives three lines of 16, or 48.
    UILabel* label = NewLabel("Label", "aaa bbb ccc", 35, 10);
    label->set_overflowMethod(LabelOverflow::HeightToText);
    EXPECT_EQ(label->GetProcessedText()->ToUtf8(), "aaa\nbbb\nccc");
    EXPECT_EQ(label->get_width(), 35);
    EXPECT_EQ(label->get_height(), 48);
}

TEST_F(UILabelTest, TheFilledGlyphsHangFromTheTopLeftCorner)
{
    UILabel* label = NewLabel("Label", "ab");
    Fill(label);
    // Two glyphs with four vertices each.
    ASSERT_EQ(m_Positions->count, 8);
    // Pivot top-left: the text starts at the widget's origin, its top edge.
    EXPECT_EQ(m_Positions->GetAt(0), Vector3(1, -12, 0));
    // Index 6 is the third vertex of 'b', its upper right corner. The glyph starts after the
    // advance of 'a', 10, and y is negative because the text hangs down from the origin.
    EXPECT_EQ(m_Positions->GetAt(6), Vector3(17, -2, 0));
    label->pivot = 4;
    // For the first vertex x is 1 + 91 - 100 = -8 and y is -12 + 8 = -4.
    Fill(label);
    // Centred: the line of 18 is centred in 200 (+91), the rectangle moved left by 100, and the
    // printed height of 16 centred in 100 (+8).
    EXPECT_EQ(m_Positions->GetAt(0), Vector3(-8, -4, 0));
}

TEST_F(UILabelTest, ADropShadowIsDrawnFirstMovedRightAndDown)
{
    UILabel* label = NewLabel("Label", "abcd");
    label->set_effectMode(LabelEffect::DropShadow);
    label->set_effectOffset(Vector2(2.0f, 3.0f));
    Fill(label);
    // Four glyphs make 16 vertices, and the shadow doubles them.
    ASSERT_EQ(m_Positions->count, 32);
    // The shadow fills the first half and the glyphs the second, so the glyphs are drawn over it.
    // Entry i of the shadow pairs with entry i + 16.
    for (int32_t i = 0; i < 16; ++i)
    {
        const Vector3 shadow = m_Positions->GetAt(i);
        const Vector3 glyph = m_Positions->GetAt(i + 16);
        // A positive vertical effect offset moves the shadow down, so it is subtracted from y.
        EXPECT_EQ(shadow, Vector3(glyph.x + 2.0f, glyph.y - 3.0f, 0.0f)) << i;
        EXPECT_EQ(m_Colours->GetAt(i), Color32(0, 0, 0, 255));
        EXPECT_EQ(m_Colours->GetAt(i + 16), Color32(255, 255, 255, 255));
        // Both sample the same part of the font texture; only place and colour differ.
        EXPECT_EQ(m_UVs->GetAt(i), m_UVs->GetAt(i + 16));
    }
    label->set_effectMode(LabelEffect::EightWayOutline);
    Fill(label);
    // Eight copies around the glyphs and the glyphs themselves make nine sets of 16.
    EXPECT_EQ(m_Positions->count, 16 * 9);
}

TEST_F(UILabelTest, TheAfterFillCallbackGetsTheStartOfTheLastMovedRange)
{
    // "abcd" prints 16 vertices; each effect step moves the range the step before appended.
    const struct
    {
        LabelEffect mode;
        // Each step adds 16 vertices, so the steps start at 0, 16, 32 and so on. Four steps end
        // with the range at 48 and 80 vertices in all, eight with the one at 112 and 144. A shadow
        // has a single step, which starts at 0, the same index as with no effect.
        int32_t first, count;
    } cases[] = {
        {LabelEffect::None, 0, 16},
        {LabelEffect::DropShadow, 0, 32},
        {LabelEffect::FourWayOutline, 48, 80},
        {LabelEffect::EightWayOutline, 112, 144},
    };
    UILabel* label = NewLabel("Label", "abcd");
    auto* watcher = label->get_gameObject()->AddComponent<LabelFillWatcher>();
    // The delegate is put together by hand from the watcher and its method; the 5 is the parameter
    // count that picks out Filled.
    label->afterFill = static_cast<KitAfterFill*>(System::MulticastDelegate::New(
        corvane::ClassOf<KitAfterFill>(), watcher, *corvane::ClassOf<LabelFillWatcher>().FindMethod("Filled", 5)));
    label->set_effectOffset(Vector2(1.0f, 1.0f));
    int32_t calls = 0;
    for (const auto& row : cases)
    {
        SCOPED_TRACE(static_cast<int32_t>(row.mode));
        label->set_effectMode(row.mode);
        Fill(label);
        // Exactly one call for each fill, whatever the number of effect steps.
        EXPECT_EQ(watcher->calls, ++calls);
        EXPECT_EQ(watcher->filledWidget, label);
        EXPECT_EQ(watcher->firstIndex, row.first);
        // The count seen inside the callback equals the final one, so the call must come after the
        // effect copies are in place.
        EXPECT_EQ(watcher->countThen, row.count);
        EXPECT_EQ(m_Positions->count, row.count);
    }
}

TEST_F(UILabelTest, AnEffectCopyScalesTheEffectAlphaByTheGlyphsAlpha)
{
    UILabel* label = NewLabel("Label", "a");
    // A single vertex stands in for a printed glyph; its half alpha is what the copy has to take
    // over.
    m_Positions->Add(Vector3(0, 0, 0));
    m_UVs->Add(Vector2(0, 0));
    m_Colours->Add(Color32(255, 255, 255, 128));
    // The range runs from 0 up to but not including 1, and the last two arguments are the shift in
    // x and y.
    label->AddEffectCopy(m_Positions, m_UVs, m_Colours, 0, 1, 1.0f, -1.0f);
    ASSERT_EQ(m_Colours->count, 2);
    // The copy takes the place of the original vertex, and its alpha is 255 * 128 / 255 = 128. A
    // fading glyph thus fades its effect along with it.
    EXPECT_EQ(m_Colours->GetAt(0).a, 128) << "128 / 255 of the effect's alpha";
    EXPECT_EQ(m_Colours->GetAt(1), Color32(255, 255, 255, 128)) << "the glyph itself follows, unchanged";
    label->AddEffectCopy(m_Positions, m_UVs, m_Colours, 1, 1, 1.0f, -1.0f);
    EXPECT_EQ(m_Colours->count, 2) << "an empty range copies nothing";
}

TEST_F(UILabelTest, TheCaretMovesToTheEndsWhenThereIsNoLineAboveOrBelow)
{
    // Indices: a 0, b 1, the line break 2, c 3, d 4, and 5 is the end of the text.
    UILabel* label = NewLabel("Label", "ab\ncd");
    // There is no line above the first one, so the caret goes to the start of the text rather than
    // staying at 1.
    EXPECT_EQ(label->MoveCharacterIndex(1, UILabel::kKeyUp), 0);
    EXPECT_EQ(label->MoveCharacterIndex(4, UILabel::kKeyDown), 5);
    EXPECT_EQ(label->MoveCharacterIndex(1, UILabel::kKeyDown), 4) << "straight down to the next line";
    // Home goes to the start of the caret's own line, 3, and not to the start of the text.
    EXPECT_EQ(label->MoveCharacterIndex(4, UILabel::kKeyHome), 3);
    EXPECT_EQ(label->MoveCharacterIndex(1, 0), 1) << "any other key keeps the index";
}

TEST_F(UILabelTest, LinksAndWordsAreFoundByCharacterIndex)
{
    // Indices count the markup too: the opening tag fills 4 to 12, the link's text 13 to 21 and
    // the end tag 22 to 27.
    UILabel* label = NewLabel("Label", "see [url=abc]this link[/url] now, ok");
    EXPECT_EQ(label->LinkAt(15)->ToUtf8(), "abc") << "inside the link's text";
    EXPECT_EQ(label->LinkAt(4)->ToUtf8(), "abc") << "at the opening";
    EXPECT_EQ(label->LinkAt(28), nullptr) << "after the end tag";
    EXPECT_EQ(label->LinkAt(30), nullptr) << "too close to the end to hold a link";
    EXPECT_EQ(label->LinkAt(1), nullptr);
    EXPECT_EQ(label->LinkAt(-1), nullptr);
    // The word spans 29 to 31; the comma at 32 is not part of it.
    EXPECT_EQ(label->WordAt(30)->ToUtf8(), "now");
    // Index 9 lies inside the opening tag. The run between spaces is "[url=abc]this", which leaves
    // "this" without its markup.
    EXPECT_EQ(label->WordAt(9)->ToUtf8(), "this") << "markup inside a word is stripped";
    EXPECT_EQ(label->WordAt(3), nullptr) << "on a space";
    // An index past the end gives null, as a space does.
    EXPECT_EQ(label->WordAt(999), nullptr);
}

TEST_F(UILabelTest, CharactersAreFoundUnderAPoint)
{
    UILabel* empty = NewLabel("Empty", "");
    // An empty text has no character to hit, so even a precise query answers 0.
    EXPECT_EQ(empty->GetCharacterAtPosition(Vector2(1, -1), true), 0);
    UILabel* label = NewLabel("Label", "ab\ncd");
    // Lines are 16 high and hang downwards, so y = -20 falls in the second line.
    EXPECT_EQ(label->GetCharacterAtPosition(Vector2(12, -20), true), 4) << "the box of d";
    // The point is far below the text. With false the query settles for the closest character
    // position instead of requiring a box under the point.
    EXPECT_EQ(label->GetCharacterAtPosition(Vector2(12, -500), false), 4) << "the nearest stop";
    // The text state is static and shared by labels, so a font left in it would reach the next
    // user.
    EXPECT_EQ(ZindleText::kitFont, nullptr) << "the state's fonts are cleared after a query";
}

TEST_F(UILabelTest, ListedLanguagesAreLeftAligned)
{
    UILabel* label = NewLabel("Label", "a");
    label->set_textAlignment(static_cast<int32_t>(TextAlign::Right));
    label->leftAlignListedLanguages = true;
    KitGameHooks::currentLanguage = []() { return corvane::String::New("Tagalog"); };
    // The label's flag and a current language are not enough: with no list of languages the stored
    // alignment stands.
    EXPECT_EQ(label->get_textAlignment(), static_cast<int32_t>(TextAlign::Right));
    KitGameHooks::languageNames = []() {
        auto* names = corvane::Array<corvane::String*>::New(1);
        (*names)[0] = corvane::String::New("Tagalog");
        return names;
    };
    // The list now contains the current language, so the getter answers Left although Right is
    // what was set.
    EXPECT_EQ(label->get_textAlignment(), static_cast<int32_t>(TextAlign::Left));
}

TEST_F(UILabelTest, AChangedFontLaysOutTheLabelsThatUseItOnly)
{
    UILabel* label = NewLabel("Label", "a");
    UILabel* other = NewLabel("Other", "b");
    // The frame carries out the first layouts, so that a mark seen later can come only from the
    // font.
    m_Loop->RunFrame();
    ASSERT_FALSE(label->get_needsLayout());
    UIFont* font = label->get_bitmapFont();
    font->glyphData->charSize = 32;
    // Writing the size into the glyph data tells nobody; this call is what reaches the labels.
    font->NotifyChanged();
    EXPECT_EQ(label->get_bitmapFont(), font) << "set to none and back";
    EXPECT_TRUE(label->get_needsLayout());
    EXPECT_FALSE(other->get_needsLayout()) << "another font's label";
    EXPECT_EQ(label->get_defaultSize(), 32);
}

TEST_F(UILabelTest, ALabelShowsTheSelectionOfThePopupListBeingReported)
{
    // The prefix shows in the result whether the text went through the localizer.
    KitGameHooks::localize = [](corvane::String* key) { return S(("fr:" + key->ToUtf8()).c_str()); };
    UILabel* label = NewLabel("Label", "before");
    auto* list = NewHost("List")->AddComponent<UIPopupList>();
    list->selectedEntry = S("menu.one");
    // The order matters, because one label serves all rows: "before" can be seen only as long as
    // no list has been reported.
    const struct
    {
        UIPopupList* current;
        bool localized;
        const char* shown;
    } cases[] = {{nullptr, true, "before"}, {list, false, "menu.one"}, {list, true, "fr:menu.one"}};
    for (const auto& c : cases)
    {
        UIPopupList::current = c.current;
        list->localizeEntries = c.localized;
        label->ShowCurrentSelection();
        EXPECT_EQ(label->get_text()->ToUtf8(), c.shown) << (c.current != nullptr) << c.localized;
    }
    // The fixture's teardown resets neither this pointer nor the localizer, so the test puts both
    // back itself.
    UIPopupList::current = nullptr;
    KitGameHooks::localize = nullptr;
}

TEST_F(UILabelTest, TheObsoleteFormsReachTheCurrentOnes)
{
    UILabel* label = NewLabel("Label", "ab\ncd");
    label->set_overflowMethod(LabelOverflow::CropContent);
    EXPECT_FALSE(label->get_shrinkToFit());
    // Switching shrinking off does not pick another mode, so the crop mode set above stays.
    label->set_shrinkToFit(false);
    EXPECT_EQ(label->overflowMethod, static_cast<int32_t>(LabelOverflow::CropContent)) << "false does nothing";
    label->set_shrinkToFit(true);
    EXPECT_TRUE(label->get_shrinkToFit());
    label->set_lineWidth(150);
    EXPECT_EQ(label->get_width(), 150);
    // Gives the same 4 as the query by position with its precise flag off.
    EXPECT_EQ(label->GetCharacterIndex(Vector2(12, -500)), 4) << "the approximate character query";
}

TEST_F(UILabelTest, ALabelStoredWithScaleBasedSizesIsUpgradedWhenItIsLoaded)
{
    constexpr int32_t kFontSize = kestrum::test::SyntheticFont::kCharSize;
    struct Case
    {
        const char* name;
        float scale;
        int32_t maxWidth;
        int32_t maxHeight;
        int32_t lines;
        bool shrink;
        // From here on the row lists what is expected after loading. In the first row the text
        // fits one line of 16 within 150. The second keeps the 48 of the old two-line layout as
        // its height. In the third the stored height of 8 is raised to the font's 16. The
        // unbounded row takes the text's own size and loses its line limit.
        int32_t width;
        int32_t height;
        LabelOverflow overflow;
        int32_t linesAfter;
    };
    // The legacy pass lays "Tap to play" out at the old size of 24 in the stored 100 x 100 box:
    // two lines, "Tap to" 56 wide and 48 high. The modes then size the label at the font's 16.
    const Case cases[] = {
        {"bounded width, wrapped", 24.0f, 150, 0, 2, false, 150, 16, LabelOverflow::HeightToText, 2},
        {"bounded width, one line", 24.0f, 150, 0, 0, false, 150, 48, LabelOverflow::ShrinkContent, 0},
        {"bounded width and a low height", 24.0f, 150, 8, 0, false, 150, kFontSize, LabelOverflow::ShrinkContent, 0},
        {"unbounded, shrinking", 24.0f, 0, 40, 3, true, 102, 16, LabelOverflow::SizeToText, 0},
        // A scale no longer than 8 is taken for a size of its own: nothing is upgraded.
        {"small scale", 4.0f, 150, 0, 2, false, 100, 100, LabelOverflow::ShrinkContent, 2},
    };
    for (const Case& stored : cases)
    {
        // The stored label: still the default 100 x 100, its text size in the transform's scale.
        KestrumEngine::GameObject* host = NewHost("Stored");
        // Inactive while it is filled in, so the label does not start with half of its stored
        // values.
        host->SetActive(false);
        host->get_transform()->set_localScale(Vector3(stored.scale, stored.scale, 1.0f));
        auto* label = host->AddComponent<UILabel>();
        label->set_bitmapFont(NewSyntheticFont("Font"));
        // The stored values are written straight to the fields, past the setters, which stands for
        // data read from a saved label.
        label->text = S("Tap to play");
        label->legacyMaxWidth = stored.maxWidth;
        label->legacyMaxHeight = stored.maxHeight;
        label->lineLimit = stored.lines;
        label->legacyShrink = stored.shrink;

        // Copying the object plays the part of loading. The host stays inactive with its old
        // values, and the copy does its upgrade once it is active and a frame has run.
        KestrumEngine::GameObject* loaded = KestrumEngine::Object::Instantiate(host);
        loaded->SetActive(true);
        m_Loop->RunFrame();
        auto* upgraded = loaded->GetComponent<UILabel>();
        ASSERT_NE(upgraded, nullptr) << stored.name;
        EXPECT_EQ(upgraded->width, stored.width) << stored.name;
        EXPECT_EQ(upgraded->height, stored.height) << stored.name;
        EXPECT_EQ(upgraded->overflowMethod, static_cast<int32_t>(stored.overflow)) << stored.name;
        EXPECT_EQ(upgraded->lineLimit, stored.linesAfter) << stored.name;
        const bool upgrades = stored.scale > 8.0f;
        // The scale goes back to 1, since the size it carried now lives in the label itself;
        // keeping both would enlarge the text twice.
        EXPECT_EQ(upgraded->get_transform()->get_localScale().x, upgrades ? 1.0f : stored.scale) << stored.name;
        // An upgrade uses up the old limits and sets them to 0. The label that is not upgraded
        // keeps its 150.
        EXPECT_EQ(upgraded->legacyMaxWidth, upgrades ? 0 : stored.maxWidth) << stored.name;
        // Holds for the label that is not upgraded as well, because its row stores a height of 0
        // and no shrinking to begin with.
        EXPECT_EQ(upgraded->legacyMaxHeight, 0) << stored.name;
        EXPECT_FALSE(upgraded->legacyShrink) << stored.name;
        if (upgrades)
            EXPECT_EQ(upgraded->get_textSize(), kFontSize) << stored.name << ": the bitmap font's own size";
        // Removed at the end of each pass, so the next row's frame does not run with this copy
        // still in the scene.
        KestrumEngine::Object::DestroyImmediate(loaded);
    }
}
}
