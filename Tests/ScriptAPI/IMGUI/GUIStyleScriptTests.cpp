// The script style wrappers and the shared contents: state and offset wrappers made once per
// slot, copies into slots, line height rounding, padded sizes, and the temporary contents.

#include "Platform/Corvane/String.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "ScriptAPI/IMGUI/Event.h"
#include "ScriptAPI/IMGUI/GUIContent.h"
#include "ScriptAPI/IMGUI/GUISettings.h"
#include "ScriptAPI/IMGUI/GUISkin.h"
#include "ScriptAPI/IMGUI/GUIStyle.h"
#include "ScriptAPI/IMGUI/GUIStyleState.h"
#include "ScriptAPI/IMGUI/RectOffset.h"
#include "Tests/ScriptAPI/IMGUI/GUIScriptTestSupport.h"
#include "Tests/Support/EngineScriptApiTestSupport.h"
#include "Tests/Support/FakeNatives.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using ScriptStyle = KestrumEngine::GUIStyle;
using KestrumEngine::GUIContent;
using KestrumEngine::GUIStyleState;
using KestrumEngine::Vector2;

class GUIStyleScriptTest : public kestrum::test::EngineScriptApiTest
{
protected:
    void TearDown() override
    {
        kestrum::test::ReleaseGUIScriptObjects();
        DestroyDisplayStates();
        EngineScriptApiTest::TearDown();
    }
};

::GUIStyle& RecordOf(ScriptStyle* style)
{
    return *static_cast<::GUIStyle*>(style->m_Ptr);
}

TEST_F(GUIStyleScriptTest, TemporaryContentsAreSharedAndClearedToNull)
{
    GUIContent* first = GUIContent::Temp(corvane::String::New("one"));
    first->m_Tooltip = corvane::String::New("tip");
    GUIContent* second = GUIContent::Temp(corvane::String::New("two"));
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->get_text()->ToUtf8(), "two");
    EXPECT_EQ(first->m_Tooltip->ToUtf8(), "");

    GUIContent::ClearStaticCache();
    EXPECT_EQ(second->get_text(), nullptr);
    ASSERT_NE(second->m_Tooltip, nullptr);
    EXPECT_EQ(second->m_Tooltip->ToUtf8(), "");
    EXPECT_NE(GUIContent::Temp(static_cast<corvane::Object*>(nullptr)), first);

    GUIContent* made = GUIContent::New(corvane::String::New("label"));
    EXPECT_EQ(made->m_Tooltip->ToUtf8(), "");
    EXPECT_EQ(made->m_Image, nullptr);
    GUIContent* copy = GUIContent::New(made);
    EXPECT_EQ(copy->get_text(), made->get_text());
    EXPECT_EQ(GUIContent::get_none()->get_text()->ToUtf8(), "");
    EXPECT_EQ(kestrum::test::RaisedExceptionName([] { GUIContent::New(static_cast<GUIContent*>(nullptr)); }),
              "NullReferenceException");
}

TEST_F(GUIStyleScriptTest, StateWrappersAreMadeOnceUntilTheStyleIsReadAgain)
{
    ScriptStyle* style = ScriptStyle::New();
    GUIStyleState* normal = style->get_normal();
    EXPECT_EQ(style->get_normal(), normal);
    EXPECT_EQ(normal->m_Native, &RecordOf(style).m_Normal);
    EXPECT_EQ(normal->m_SourceStyle, style);
    EXPECT_EQ(style->get_padding(), style->get_padding());
    EXPECT_EQ(style->get_padding()->m_Ptr, &RecordOf(style).m_Padding);
    EXPECT_EQ(style->get_margin()->m_Ptr, &RecordOf(style).m_Margin);

    // Collecting a wrapper read from the style leaves the style's slot alone.
    normal->Finalize();
    style->get_normal()->set_textColor(KestrumEngine::Color(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(RecordOf(style).m_Normal.m_TextColor.g, 1.0f);

    style->InternalOnAfterDeserialize();
    EXPECT_NE(style->get_normal(), normal);
    EXPECT_EQ(style->get_normal()->m_Native, &RecordOf(style).m_Normal);
    EXPECT_EQ(style->get_onFocused()->m_Native, &RecordOf(style).m_OnFocused);
}

TEST_F(GUIStyleScriptTest, AssigningAStateCopiesItsValuesIntoTheSlot)
{
    ScriptStyle* source = ScriptStyle::New();
    ScriptStyle* target = ScriptStyle::New();
    source->get_normal()->set_textColor(KestrumEngine::Color(1.0f, 0.5f, 0.0f, 1.0f));
    GUIStyleState* targetHover = target->get_hover();
    target->set_hover(source->get_normal());
    EXPECT_EQ(RecordOf(target).m_Hover.m_TextColor.g, 0.5f);
    // The cached wrapper still points into the slot; later changes to the source stay there.
    EXPECT_EQ(target->get_hover(), targetHover);
    source->get_normal()->set_textColor(KestrumEngine::Color(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(RecordOf(target).m_Hover.m_TextColor.g, 0.5f);

    GUIStyleState* own = GUIStyleState::New();
    own->set_textColor(KestrumEngine::Color(0.25f, 0.25f, 0.25f, 1.0f));
    target->set_active(own);
    EXPECT_EQ(RecordOf(target).m_Active.m_TextColor.r, 0.25f);
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { target->set_active(nullptr); }), "NullReferenceException");
}

TEST_F(GUIStyleScriptTest, LineHeightRoundsHalvesToTheEvenNeighbour)
{
    ScriptStyle* style = ScriptStyle::New();
    const float heights[][2] = {{12.5f, 12.0f}, {13.5f, 14.0f}, {2.5f, 2.0f}, {-2.5f, -2.0f}, {12.4f, 12.0f}};
    for (const auto& row : heights)
    {
        SCOPED_TRACE(row[0]);
        kestrum::test::FakeNatives fakes;
        const float native = row[0];
        fakes.Add<float(void*)>("KestrumEngine.GUIStyle::Internal_GetLineHeight", [native](void*) { return native; });
        EXPECT_EQ(style->get_lineHeight(), row[1]);
    }
}

TEST_F(GUIStyleScriptTest, PaddedSizeAddsThePaddingRoundedUpUnlessSizesAreFixed)
{
    ScriptStyle* style = ScriptStyle::New();
    RecordOf(style).m_Padding = ::RectOffset{2, 3, 1, 1};
    Vector2 padded = style->CalcPaddedSize({10.2f, 5.0f});
    EXPECT_EQ(padded.x, 16.0f);
    EXPECT_EQ(padded.y, 7.0f);
    style->set_fixedHeight(30.0f);
    padded = style->CalcPaddedSize({10.2f, 5.0f});
    EXPECT_EQ(padded.x, 16.0f);
    EXPECT_EQ(padded.y, 30.0f);
}

// The padding's Remove shrinks a rectangle by its four borders; both names of the clip offset read
// and write one value. Script code reaches both through the class tables.
TEST_F(GUIStyleScriptTest, ThePaddingRemovesItsBordersAndTheClipOffsetHasTwoNames)
{
    ScriptStyle* style = ScriptStyle::New();
    RecordOf(style).m_Padding = ::RectOffset{2, 3, 1, 4};
    const KestrumEngine::Rect inner = style->get_padding()->Remove(KestrumEngine::Rect(10.0f, 20.0f, 100.0f, 50.0f));
    EXPECT_EQ((std::vector<float>{inner.x, inner.y, inner.width, inner.height}),
              (std::vector<float>{12.0f, 21.0f, 95.0f, 45.0f}));
    EXPECT_NE(corvane::ClassOf<KestrumEngine::RectOffset>().FindMethod("Remove", 1), nullptr);

    style->set_Internal_clipOffset(Vector2{3.0f, -2.0f});
    EXPECT_EQ(style->get_clipOffset().x, 3.0f);
    style->set_clipOffset(Vector2{1.5f, 4.0f});
    EXPECT_EQ(style->get_Internal_clipOffset().y, 4.0f);
    for (const char* name : {"get_Internal_clipOffset", "set_Internal_clipOffset"})
        EXPECT_NE(corvane::ClassOf<ScriptStyle>().FindMethod(name, -1), nullptr) << name;
}

TEST_F(GUIStyleScriptTest, HeightDependsOnWidthOnlyForWrappedTextWithoutFixedHeight)
{
    ScriptStyle* style = ScriptStyle::New();
    style->set_wordWrap(true);
    EXPECT_TRUE(style->get_heightDependsOnWidth());
    style->set_fixedHeight(20.0f);
    EXPECT_FALSE(style->get_heightDependsOnWidth());
    style->set_fixedHeight(0.0f);
    style->set_imagePosition(ScriptStyle::kImageOnly);
    EXPECT_FALSE(style->get_heightDependsOnWidth());
}

TEST_F(GUIStyleScriptTest, TheCursorDrawsOnRepaintInTheSettingsColourWhenItDoesNotBlink)
{
    KestrumEngine::GUISkin* skin =
        DestroyAfterTest(KestrumEngine::ScriptableObject::CreateInstance<KestrumEngine::GUISkin>());
    KestrumEngine::Event* event = KestrumEngine::Event::New(0);
    static_cast<InputEvent*>(event->m_Native)->type = 7;
    KestrumEngine::GUISkin::current = skin;
    KestrumEngine::Event::s_Current = event;
    skin->get_settings()->cursorFlashSpeed = 0.0f;
    skin->get_settings()->cursorColor = KestrumEngine::Color(0.2f, 0.4f, 0.6f, 1.0f);

    std::vector<KestrumEngine::Color> drawn;
    {
        kestrum::test::FakeNatives fakes;
        // Any time: a cursor that does not blink is always drawn.
        fakes.Add<float()>("KestrumEngine.Time::get_realtimeSinceStartup", [] { return 1.7f; });
        fakes.Add<void(void*, KestrumEngine::Rect*, GUIContent*, int32_t, KestrumEngine::Color*)>(
            "KestrumEngine.GUIStyle::INTERNAL_CALL_Internal_DrawCursor",
            [&drawn](void*, KestrumEngine::Rect*, GUIContent*, int32_t, KestrumEngine::Color* colour) {
                drawn.push_back(*colour);
            });
        ScriptStyle* style = ScriptStyle::New();
        style->DrawCursor({0, 0, 100, 20}, GUIContent::get_none(), 3, 0);
        static_cast<InputEvent*>(event->m_Native)->type = 8;
        style->DrawCursor({0, 0, 100, 20}, GUIContent::get_none(), 3, 0);
    }
    KestrumEngine::GUISkin::current = nullptr;
    KestrumEngine::Event::s_Current = nullptr;
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].g, 0.4f);
    EXPECT_EQ(drawn[0].a, 1.0f);
}

TEST_F(GUIStyleScriptTest, ACopiedStyleHasItsOwnRecordWithTheSameSettings)
{
    ScriptStyle* style = ScriptStyle::New();
    style->set_name(corvane::String::New("panel"));
    style->set_fontSize(17);
    ScriptStyle* copy = ScriptStyle::New(style);
    EXPECT_NE(copy->m_Ptr, style->m_Ptr);
    EXPECT_EQ(copy->get_name()->ToUtf8(), "panel");
    EXPECT_EQ(copy->get_fontSize(), 17);
    EXPECT_EQ(style->ToString()->ToUtf8(), "GUIStyle 'panel'");
    EXPECT_EQ(ScriptStyle::get_none(), ScriptStyle::get_none());
}
}
