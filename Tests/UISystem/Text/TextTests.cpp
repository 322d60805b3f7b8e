// The text label: its stored settings, what its setters mark, the glyph mesh it builds from the
// engine's text generator, and the font watch that makes texts lay out again when their dynamic
// font's glyph texture is rebuilt.

#include "Platform/Corvane/String.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/TextRendering/Font.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Text/Font.h"
#include "ScriptAPI/Text/TextGenerator.h"
#include "ScriptAPI/UI/Canvas.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/FontTestSupport.h"
#include "Tests/UISystem/Graphics/GraphicTestSupport.h"
#include "UISystem/Graphics/VertexHelper.h"
#include "UISystem/Text/FontSettingsRecord.h"
#include "UISystem/Text/FontWatch.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using graphic_test::GraphicTest;
using KestrumEngine::Font;
using KestrumEngine::Vector2;

namespace
{
// Gives each test a native font of size 16 with its script wrapper, and a way to make labels that
// use it. The font watch keeps its state in statics, so the fixture resets them after each test.
class TextTest : public GraphicTest
{
protected:
    void SetUp() override
    {
        GraphicTest::SetUp();
        kestrum::test::EnsureFontsStarted();
        m_NativeFont = kestrum::test::NewDejaVuFont(m_Textures, 16);
        // Texts take the script wrapper, while teardown destroys the native font behind it.
        m_Font = static_cast<Font*>(GetScriptingWrapper(m_NativeFont));
    }
    void TearDown() override
    {
        // Work still queued runs now, while the texts, their generators and the font are all
        // there.
        RunPass();
        // The generators' engine sides are released now, not by a collection that may never come
        // before the process ends; a text used again makes new ones.
        for (Text* text : *KestrumEngine::Object::FindObjectsOfType<Text>())
        {
            // Goes over the addresses of the two fields, so that the loop can clear the field
            // itself as well as dispose what it points to.
            for (KestrumEngine::TextGenerator** generator : {&text->m_TextCache, &text->m_TextCacheForLayout})
            {
                if (*generator != nullptr)
                    (*generator)->Dispose();
                *generator = nullptr;
            }
        }
        // The base teardown runs before the font is destroyed, so whatever it does with the texts
        // still finds their font.
        GraphicTest::TearDown();
        kestrum::test::DestroyFont(m_NativeFont);
        // Both statics outlive the fixture. Left as they are, they would carry tracked texts and a
        // listener into the next test, and the checks for a null event would fail.
        FontWatch::s_Tracked = nullptr;
        Font::s_TextureRebuilt = nullptr;
    }

    // Makes a label under the canvas with the fixture's font. The label is enabled and has a font,
    // so the font watch tracks it without a call from the test.
    Text* NewText(const char* name, const char* text, Vector2 size = Vector2(200, 40))
    {
        KestrumEngine::GameObject* host = NewRect(name, m_Canvas, size);
        host->AddComponent<KestrumEngine::CanvasRenderer>();
        auto* label = host->AddComponent<Text>();
        label->set_font(m_Font);
        label->set_text(corvane::String::New(text));
        return label;
    }

    // The native font is made over this object, so it must live longer than the font; teardown
    // destroys the font before the fixture's members go.
    kestrum::test::FakeFontTexture m_Textures;
    TextRenderingPrivate::Font* m_NativeFont = nullptr;
    Font* m_Font = nullptr;
};

TEST_F(TextTest, ANewSettingsRecordHoldsTheDefaults)
{
    FontSettingsRecord* record = FontSettingsRecord::get_defaultFontData();
    EXPECT_EQ(record->get_font(), nullptr);
    EXPECT_EQ(record->get_fontSize(), 14);
    EXPECT_EQ(record->get_fontStyle(), 0);
    EXPECT_FALSE(record->get_bestFit());
    EXPECT_EQ(record->get_minSize(), 10);
    EXPECT_EQ(record->get_maxSize(), 40);
    EXPECT_EQ(record->get_alignment(), 0);
    EXPECT_FALSE(record->get_alignByGeometry());
    EXPECT_TRUE(record->get_richText());
    EXPECT_EQ(record->get_horizontalOverflow(), 0);
    EXPECT_EQ(record->get_verticalOverflow(), 0);
    EXPECT_EQ(record->get_lineSpacing(), 1.0f);
    // A second call returns another object, so a test may change the record it got without
    // altering the defaults of the next one.
    EXPECT_NE(FontSettingsRecord::get_defaultFontData(), record);
}

// Script code reaches every setting through the class tables (a stored callback names its method),
// on the settings record and on the text that forwards to it.
TEST_F(TextTest, EverySettingOfTheRecordAndTheTextHasItsScriptProperty)
{
    for (const char* name : {"font", "fontSize", "fontStyle", "bestFit", "minSize", "maxSize", "alignment",
                             "alignByGeometry", "richText", "horizontalOverflow", "verticalOverflow", "lineSpacing"})
        for (const char* accessor : {"get_", "set_"})
            EXPECT_NE(corvane::ClassOf<FontSettingsRecord>().FindMethod((std::string(accessor) + name).c_str(), -1),
                      nullptr)
                << accessor << name;
    // The text has its own names for some settings, for example widthOverflow for the record's
    // horizontalOverflow, so the list above cannot serve both classes.
    for (const char* name : {"text", "font", "fontSize", "fontStyle", "alignment", "supportRichText", "lineSpacing",
                             "resizeTextForBestFit", "bestFitMinSize", "bestFitMaxSize", "widthOverflow",
                             "heightOverflow", "alignToGlyphBounds"})
        for (const char* accessor : {"get_", "set_"})
            EXPECT_NE(corvane::ClassOf<Text>().FindMethod((std::string(accessor) + name).c_str(), -1), nullptr)
                << accessor << name;
}

// The size is limited to 0..300 first, then the minimum to 0..size and the maximum to size..300.
// For 500, 400, 20 the size becomes 300, the minimum comes down to 300 and the maximum goes up to
// 300. For 20, 30, 10 the size stays, and both limits move to 20.
TEST_F(TextTest, ALoadBringsTheStoredSizesIntoOneRange)
{
    const struct
    {
        int32_t size, minimum, maximum;
        int32_t expectedSize, expectedMinimum, expectedMaximum;
    } rows[] = {
        {500, 400, 20, 300, 300, 300}, {-5, 3, 400, 0, 0, 300},  {-5, -3, -1, 0, 0, 0},
        {14, 10, 40, 14, 10, 40},      {20, 30, 10, 20, 20, 20},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.size << " " << row.minimum << " " << row.maximum);
        FontSettingsRecord* record = FontSettingsRecord::get_defaultFontData();
        // Written to the fields directly, as a load would leave them, so that OnAfterDeserialize
        // alone brings them into range.
        record->m_FontSize = row.size;
        record->m_MinSize = row.minimum;
        record->m_MaxSize = row.maximum;
        record->OnAfterDeserialize();
        EXPECT_EQ(record->get_fontSize(), row.expectedSize);
        EXPECT_EQ(record->get_minSize(), row.expectedMinimum);
        EXPECT_EQ(record->get_maxSize(), row.expectedMaximum);
    }
}

TEST_F(TextTest, SettingTheTextMarksVerticesAndOnlyANonEmptyOneTheLayout)
{
    using graphic_test::DirtyNotes;
    Text* label = NewText("Label", "");
    // Clears the queue of the work that making the label caused. The listeners are added after it,
    // so they note only what the steps do.
    RunPass();
    label->RegisterDirtyLayoutCallback(DirtyNotes::Listener("OnLayout"));
    label->RegisterDirtyVerticesCallback(DirtyNotes::Listener("OnVertices"));
    // The steps build on each other: each starts from the text the one before it left. The second
    // "Score" changes nothing and marks nothing; the null after it empties the label, which marks
    // the vertices but not the layout. Null and "" are both stored as "", so the last step is no
    // change either.
    const struct
    {
        const char* value;
        std::vector<std::string> marked;
        const char* stored;
    } steps[] = {
        {nullptr, {}, ""},      {"Score", {"vertices", "layout"}, "Score"},
        {"Score", {}, "Score"}, {nullptr, {"vertices"}, ""},
        {"", {}, ""},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.value != nullptr ? step.value : "null");
        DirtyNotes::Calls().clear();
        label->set_text(step.value != nullptr ? corvane::String::New(step.value) : nullptr);
        EXPECT_EQ(DirtyNotes::Calls(), step.marked);
        // The label is queued for a graphic rebuild exactly when the step marked something.
        EXPECT_EQ(InGraphicQueue(label), !step.marked.empty());
        EXPECT_EQ(label->get_text()->ToUtf8(), step.stored);
        // Empties the queue, or the next step would find the label still waiting from this one.
        RunPass();
    }
}

TEST_F(TextTest, EachAlignmentHasItsPivotAndOthersTheLowerLeft)
{
    // Pairs of x and y, with x 0 at the left and y 1 at the top. Anchors 0 to 8 run left to right,
    // then down a row: 5 is the last of the middle row, so (1, 0.5). The last two pairs belong to
    // 9 and -1, which lie outside the range and get the same pivot as 6.
    const float expected[][2] = {{0, 1}, {0.5f, 1}, {1, 1}, {0, 0.5f}, {0.5f, 0.5f}, {1, 0.5f},
                                 {0, 0}, {0.5f, 0}, {1, 0}, {0, 0},    {0, 0}};
    const int32_t anchors[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1};
    for (size_t i = 0; i < std::size(anchors); ++i)
    {
        SCOPED_TRACE(anchors[i]);
        const Vector2 pivot = Text::GetTextAnchorPivot(anchors[i]);
        EXPECT_EQ(pivot.x, expected[i][0]);
        EXPECT_EQ(pivot.y, expected[i][1]);
    }
}

TEST_F(TextTest, GlyphQuadsAreBuiltForTheVisibleCharactersAroundTheAlignmentPoint)
{
    Text* label = NewText("Label", "Hi");
    // Alignment 4 has the pivot (0.5, 0.5), the middle centre.
    label->set_alignment(4);
    VertexHelper* vertices = VertexHelper::New();
    label->OnPopulateMesh(vertices);
    // Two glyphs; the generator's end-of-text quad is dropped.
    ASSERT_EQ(vertices->get_currentVertCount(), 8);
    // Each glyph is a quad of 4 vertices and 2 triangles, so two glyphs give 8 vertices and 2 * 2
    // * 3 = 12 indices.
    EXPECT_EQ(vertices->get_currentIndexCount(), 12);
    // The bounds start inside out, so the first vertex replaces all four of them.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int32_t i = 0; i < 8; ++i)
    {
        const KestrumEngine::Vector3 position = vertices->GetVertex(i).position;
        minX = std::min(minX, position.x);
        maxX = std::max(maxX, position.x);
        minY = std::min(minY, position.y);
        maxY = std::max(maxY, position.y);
    }
    // Middle centre of a 200 x 40 rect centred on its pivot: the glyphs straddle the origin.
    EXPECT_LT(minX, 0.0f);
    EXPECT_GT(maxX, 0.0f);
    EXPECT_LT(minY, 0.0f);
    EXPECT_GT(maxY, 0.0f);
    // The mesh is as wide as the two glyphs, not as the 200 wide rect.
    EXPECT_LT(maxX - minX, 40.0f);

    // The helper still holds the 8 vertices from above, so a count of 0 shows that populating
    // empties it first.
    label->set_text(nullptr);
    label->OnPopulateMesh(vertices);
    EXPECT_EQ(vertices->get_currentVertCount(), 0);
    // The text is put back before the font is taken away, so the missing font is the only reason
    // left for an empty mesh.
    label->set_text(corvane::String::New("Hi"));
    label->set_font(nullptr);
    label->OnPopulateMesh(vertices);
    EXPECT_EQ(vertices->get_currentVertCount(), 0);
    vertices->Dispose();
}

TEST_F(TextTest, ADynamicFontDrawsAtTheCanvasScaleAndATextOutsideACanvasAtOne)
{
    Text* label = NewText("Label", "Hi");
    m_Canvas->GetComponent<KestrumEngine::Canvas>()->set_scaleFactor(2.0f);
    EXPECT_EQ(label->get_pixelsPerUnit(), 2.0f);
    // This object is put under no canvas, so there is no scale factor to take.
    auto* loose = KestrumEngine::GameObject::New(corvane::String::New("Loose"));
    loose->AddComponent<KestrumEngine::RectTransform>();
    EXPECT_EQ(loose->AddComponent<Text>()->get_pixelsPerUnit(), 1.0f);
}

TEST_F(TextTest, TheWatchHoldsATextOnceAndTellsTheTextsOfTheRebuiltFontOnly)
{
    Text* first = NewText("First", "a");
    Text* second = NewText("Second", "b");
    // Made over the same textures object, so the texts can be told apart only by their font.
    TextRenderingPrivate::Font* otherNative = kestrum::test::NewDejaVuFont(m_Textures, 20);
    Text* other = NewText("Other", "c");
    other->set_font(static_cast<Font*>(GetScriptingWrapper(otherNative)));
    // The label is tracked since it was made, so this is a second request for the same text.
    FontWatch::TrackText(first);
    ASSERT_NE(Font::s_TextureRebuilt, nullptr);
    // New labels are queued already; without this pass the checks below could not tell the
    // rebuild's work from theirs.
    RunPass();

    Font::InvokeTextureRebuilt_Internal(m_Font);
    EXPECT_TRUE(InGraphicQueue(first));
    EXPECT_TRUE(InGraphicQueue(second));
    EXPECT_FALSE(InGraphicQueue(other));
    RunPass();

    // One untrack removes a text tracked twice.
    FontWatch::UntrackText(first);
    Font::InvokeTextureRebuilt_Internal(m_Font);
    EXPECT_FALSE(InGraphicQueue(first));
    EXPECT_TRUE(InGraphicQueue(second));
    RunPass();

    // The last text gone, the watch leaves the engine's event.
    FontWatch::UntrackText(second);
    // The other font's text counts too: the watch keeps its listener until no text of any font is
    // left.
    FontWatch::UntrackText(other);
    EXPECT_EQ(Font::s_TextureRebuilt, nullptr);
    // The list itself stays, only empty.
    EXPECT_EQ(FontWatch::s_Tracked->get_Count(), 0);
    kestrum::test::DestroyFont(otherNative);
}

TEST_F(TextTest, ARebuildDuringTheTextsOwnGenerationIsIgnoredAndADisabledTextIsNotTracked)
{
    Text* label = NewText("Label", "Hi");
    RunPass();
    // The flag is set by hand in place of a real generation, and the watch is called directly, not
    // through the engine's event.
    label->m_DisableFontTextureRebuiltCallback = true;
    FontWatch::RebuildForFont(m_Font);
    EXPECT_FALSE(InGraphicQueue(label));
    label->m_DisableFontTextureRebuiltCallback = false;

    // This label is the only text here, so disabling it empties the watch, which drops its
    // listener. Enabling it again adds the listener anew.
    label->set_enabled(false);
    EXPECT_EQ(Font::s_TextureRebuilt, nullptr);
    label->set_enabled(true);
    EXPECT_NE(Font::s_TextureRebuilt, nullptr);
}
}

namespace
{
TEST_F(TextTest, TheLayoutAsksForTheStringsPreferredSizeAndTheGlyphAlignmentMovesOnlyTheVertices)
{
    Text* label = NewText("Label", "Hi", Vector2(200, 40));
    Text* longer = NewText("Longer", "Hi Hi Hi", Vector2(200, 40));
    EXPECT_GT(label->get_preferredWidth(), 0.0f);
    // Three words and two spaces must be wider than two words alone, so the width has to come from
    // the string and not from the rect, which is the same for both labels.
    EXPECT_GT(longer->get_preferredWidth(), 2.0f * label->get_preferredWidth());
    EXPECT_GT(label->get_preferredHeight(), 0.0f);
    EXPECT_EQ(label->get_minWidth(), 0.0f);
    EXPECT_EQ(label->get_flexibleHeight(), -1.0f);
    EXPECT_EQ(label->get_layoutPriority(), 0);

    using graphic_test::DirtyNotes;
    // Clears earlier work before the listeners are added, so only the setters below are noted.
    RunPass();
    label->RegisterDirtyLayoutCallback(DirtyNotes::Listener("OnLayout"));
    label->RegisterDirtyVerticesCallback(DirtyNotes::Listener("OnVertices"));
    DirtyNotes::Calls().clear();
    // Shifts where the glyphs are drawn but not the size the label asks for, so no layout is
    // marked.
    label->set_alignToGlyphBounds(true);
    EXPECT_EQ(DirtyNotes::Calls(), (std::vector<std::string>{"vertices"}));
    DirtyNotes::Calls().clear();
    // The second call sets the value already stored and must add nothing: the list below holds one
    // pair of marks, not two.
    label->set_widthOverflow(1);
    label->set_widthOverflow(1);
    EXPECT_EQ(DirtyNotes::Calls(), (std::vector<std::string>{"vertices", "layout"}));
    // The text keeps no copy of its own; the setter writes to its settings record.
    EXPECT_EQ(label->get_fontData()->m_HorizontalOverflow, 1);
}
}
