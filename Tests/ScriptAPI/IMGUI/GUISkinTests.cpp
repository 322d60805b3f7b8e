// The script skin: lookups by name ignoring case, custom styles, fresh defaults for empty slots,
// the current skin's font, and the warnings of lookups that find nothing.

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Collections.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "ScriptAPI/IMGUI/Event.h"
#include "ScriptAPI/IMGUI/GUISkin.h"
#include "ScriptAPI/IMGUI/GUIStyle.h"
#include "ScriptAPI/Text/Font.h"
#include "Tests/ScriptAPI/IMGUI/GUIScriptTestSupport.h"
#include "Tests/Support/EngineScriptApiTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"

#include "Platform/Corvane/System/Collections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
using KestrumEngine::GUISkin;
using SkinStyle = KestrumEngine::GUIStyle;
using StyleArray = corvane::Array<SkinStyle*>;

class GUISkinTest : public kestrum::test::EngineScriptApiTest
{
protected:
    void TearDown() override
    {
        kestrum::test::ReleaseGUIScriptObjects();
        DestroyDisplayStates();
        SetGUIStyleDefaultFont(0);
        EngineScriptApiTest::TearDown();
    }
    GUISkin* NewSkin() { return DestroyAfterTest(KestrumEngine::ScriptableObject::CreateInstance<GUISkin>()); }
    static SkinStyle* NamedStyle(const char* name)
    {
        SkinStyle* style = SkinStyle::New();
        style->set_name(name != nullptr ? corvane::String::New(name) : nullptr);
        return style;
    }
    static corvane::String* Text(const char* text) { return corvane::String::New(text); }
};

TEST_F(GUISkinTest, StylesAreFoundByTheirKeysInAnyLetterCase)
{
    GUISkin* skin = NewSkin();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->GetStyle(Text("BUTTON")), skin->get_button());
    EXPECT_EQ(skin->GetStyle(Text("Label")), skin->get_label());
    EXPECT_EQ(skin->FindStyle(Text("horizontalScrollbarThumb")), skin->get_horizontalScrollbarThumb());
    EXPECT_EQ(skin->get_window()->get_name()->ToUtf8(), "window");
    // The scrollbar's parts are named by the scrollbar's key and a suffix.
    const std::string scrollbar = skin->get_verticalScrollbar()->get_name()->ToUtf8();
    EXPECT_EQ(skin->get_verticalScrollbarUpButton()->get_name()->ToUtf8(), scrollbar + "upbutton");
    EXPECT_EQ(skin->get_verticalScrollbarThumb()->get_name()->ToUtf8(), scrollbar + "thumb");
    EXPECT_EQ(skin->FindStyle(Text("nothing")), nullptr);
}

TEST_F(GUISkinTest, ACustomStyleShadowsABuiltInKeyForLookupsOnly)
{
    GUISkin* skin = NewSkin();
    SkinStyle* builtIn = skin->get_button();
    StyleArray* custom = StyleArray::New(3);
    (*custom)[0] = NamedStyle("Button");
    (*custom)[1] = NamedStyle("badge");
    (*custom)[2] = NamedStyle("BADGE");
    skin->set_customStyles(custom);
    EXPECT_EQ(skin->GetStyle(Text("button")), (*custom)[0]);
    EXPECT_EQ(skin->get_button(), builtIn);
    // Of two equal names the later wins.
    EXPECT_EQ(skin->GetStyle(Text("badge")), (*custom)[2]);
}

TEST_F(GUISkinTest, TheEnumeratorWalksEveryLookupStyleOnce)
{
    GUISkin* skin = NewSkin();
    StyleArray* custom = StyleArray::New(2);
    (*custom)[0] = NamedStyle("badge");
    (*custom)[1] = NamedStyle("Button");
    skin->set_customStyles(custom);
    auto* walker = static_cast<System::Collections::ArrayEnumerator*>(skin->GetEnumerator());
    std::vector<SkinStyle*> seen;
    while (walker->MoveNext())
        seen.push_back(static_cast<SkinStyle*>(walker->get_Current()));
    // Twenty keys of the built-in slots, "button" now the custom one, and the one new key.
    EXPECT_EQ(seen.size(), 21u);
    EXPECT_NE(std::find(seen.begin(), seen.end(), (*custom)[0]), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), (*custom)[1]), seen.end());
    EXPECT_EQ(std::find(seen.begin(), seen.end(), skin->get_button()), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), skin->get_label()), seen.end());
}

TEST_F(GUISkinTest, AnEmptySlotGetsAFreshDefaultStyleNamedByItsKey)
{
    GUISkin* skin = NewSkin();
    SkinStyle* before = skin->get_button();
    skin->set_button(nullptr);
    SkinStyle* fresh = skin->get_button();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, before);
    EXPECT_EQ(fresh->get_name()->ToUtf8(), "button");
    EXPECT_EQ(skin->GetStyle(Text("button")), fresh);
}

TEST_F(GUISkinTest, TheCurrentSkinsFontBecomesTheEngineDefaultAtOnce)
{
    auto* font = static_cast<KestrumEngine::Font*>(corvane::NewObject(corvane::ClassOf<KestrumEngine::Font>()));
    font->m_InstanceID = 7;
    GUISkin* other = NewSkin();
    other->set_font(font);
    EXPECT_EQ(GetGUIStyleDefaultFont(), 0);

    GUISkin* skin = NewSkin();
    skin->MakeCurrent();
    EXPECT_EQ(GUISkin::current, skin);
    skin->set_font(font);
    EXPECT_EQ(GetGUIStyleDefaultFont(), 7);
    skin->set_font(nullptr);
    EXPECT_EQ(GetGUIStyleDefaultFont(), 0);
    other->MakeCurrent();
    EXPECT_EQ(GetGUIStyleDefaultFont(), 7);
}

TEST_F(GUISkinTest, BadCustomStylesAreToldAboutAndTheRestStillLoads)
{
    GUISkin* skin = NewSkin();
    {
        kestrum::test::LogEntryRecorder log;
        skin->set_customStyles(nullptr);
        ASSERT_EQ(log.Count(), 1);
        EXPECT_EQ(log.Entries()[0].message, "customStyles is null");
    }
    EXPECT_EQ(skin->GetStyle(Text("box")), skin->get_box());

    StyleArray* custom = StyleArray::New(3);
    (*custom)[0] = NamedStyle(nullptr);
    (*custom)[2] = NamedStyle("after");
    kestrum::test::LogEntryRecorder log;
    skin->set_customStyles(custom);
    ASSERT_EQ(log.Count(), 1);
    EXPECT_NE(log.Entries()[0].message.find("Custom style 0"), std::string::npos);
    EXPECT_EQ(skin->GetStyle(Text("after")), (*custom)[2]);
    EXPECT_EQ(skin->GetStyle(Text("label")), skin->get_label());
}

TEST_F(GUISkinTest, AMissingNameWarnsAndGivesTheRedMarkerEvenWithoutAnEvent)
{
    GUISkin* skin = NewSkin();
    skin->set_name(Text("Plain"));
    kestrum::test::LogEntryRecorder log;
    SkinStyle* marker = skin->GetStyle(Text("nothing"));
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "Unable to find style 'nothing' in skin 'Plain' <no current event>");
    EXPECT_EQ(marker, GUISkin::GetMissingStyle());
    EXPECT_TRUE(marker->get_stretchHeight());
    EXPECT_EQ(static_cast<::GUIStyle*>(marker->m_Ptr)->m_Normal.m_TextColor.r, 1.0f);
    EXPECT_EQ(static_cast<::GUIStyle*>(marker->m_Ptr)->m_Normal.m_TextColor.g, 0.0f);

    // In a pass the warning names the event's type.
    KestrumEngine::Event* repaint = KestrumEngine::Event::New(0);
    static_cast<InputEvent*>(repaint->m_Native)->type = 7;
    KestrumEngine::Event::s_Current = repaint;
    skin->GetStyle(Text("nothing"));
    KestrumEngine::Event::s_Current = nullptr;
    ASSERT_EQ(log.Count(), 2);
    EXPECT_EQ(log.Entries()[1].message, "Unable to find style 'nothing' in skin 'Plain' Repaint");
}

TEST_F(GUISkinTest, ADestroyedSkinFindsNothing)
{
    GUISkin* skin = NewSkin();
    KestrumEngine::Object::DestroyImmediate(skin);
    kestrum::test::LogEntryRecorder log;
    EXPECT_EQ(skin->FindStyle(Text("button")), nullptr);
    EXPECT_EQ(skin->GetStyle(Text("button")), GUISkin::GetMissingStyle());
    EXPECT_EQ(log.Count(), 3);
}
}
