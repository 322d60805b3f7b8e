// The kit's small tools: pixel snapping of a tree, labels of types and members, the text engine's
// operations under their older names, and the copy buffer through a text editor.

#include "Platform/Corvane/String.h"
#include "ScriptAPI/IMGUI/TextEditState.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/ScriptAPI/IMGUI/GUIScriptTestSupport.h"
#include "Tests/Support/UI/KitSceneTest.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Kernel/KitRoot.h"
#include "WidgetKit/Kernel/KitWidget.h"
#include "WidgetKit/Text/ZindleText.h"
#include "WidgetKit/Tools/ZindleWidgetTools.h"

#include <gtest/gtest.h>

namespace zindle_tools_value_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Vector3;

// Adds nothing to the scene fixture. It gives these tests a suite name of their own.
class ZindleToolsValueTest : public kestrum::test::KitSceneTest
{
};

TEST_F(ZindleToolsValueTest, SnappingATreeRoundsWidgetsAndObjectsButLeavesRootsInPlace)
{
    GameObject* root = NewHost("Root");
    root->AddComponent<KitRoot>();
    // These fractions would round to 0 and 1, so a root that was snapped by mistake would show.
    root->get_transform()->set_localPosition(Vector3(0.4f, 0.6f, 0.0f));
    GameObject* plain = NewHost("Plain");
    plain->get_transform()->set_parent(root->get_transform());
    // Rounding to even gives 2 for 2.5 and 4 for 3.5, where rounding halves up would give 3 and 4.
    // The depth of 0.2 is rounded as well, to 0.
    plain->get_transform()->set_localPosition(Vector3(2.5f, 3.5f, 0.2f));
    plain->get_transform()->set_localScale(Vector3(1.4f, 0.6f, 1.0f));
    GameObject* drawn = NewHost("Drawn");
    drawn->get_transform()->set_parent(plain->get_transform());
    drawn->AddComponent<KitWidget>();
    drawn->get_transform()->set_localPosition(Vector3(1.5f, -0.5f, 0.0f));
    // The sizes tell two rules apart: plain rounding would leave -3 and 2 as they are, while a
    // widget's scale is reduced to its sign, -1 and 1.
    drawn->get_transform()->set_localScale(Vector3(-3.0f, 2.0f, 1.0f));

    // One call on the root has to reach Drawn, which is two levels down, and go on through the
    // root although the root itself is skipped.
    ZindleWidgetTools::SnapTreeToPixels(root->get_transform());
    EXPECT_EQ(root->get_transform()->get_localPosition(), Vector3(0.4f, 0.6f, 0.0f)) << "a root stays";
    EXPECT_EQ(plain->get_transform()->get_localPosition(), Vector3(2.0f, 4.0f, 0.0f)) << "halves to even";
    EXPECT_EQ(plain->get_transform()->get_localScale(), Vector3(1.0f, 1.0f, 1.0f));
    // Rounding -0.5 gives negative zero, which compares equal to zero, so the sign written here
    // does not decide the result.
    EXPECT_EQ(drawn->get_transform()->get_localPosition(), Vector3(2.0f, -0.0f, 0.0f));
    EXPECT_EQ(drawn->get_transform()->get_localScale(), Vector3(-1.0f, 1.0f, 1.0f)) << "the widget keeps its sign";
}

TEST_F(ZindleToolsValueTest, LabelsNameTheTypeWithoutTheKitsPrefixesAndTheMember)
{
    GameObject* host = NewHost("Labelled");
    UICamera* camera = host->AddComponent<UICamera>();
    KitWidget* widget = host->AddComponent<KitWidget>();
    // The leading "UI" is dropped from the type name, while "KitWidget" is kept whole.
    EXPECT_EQ(ZindleTools::ShortTypeName(camera)->ToUtf8(), "Camera");
    EXPECT_EQ(ZindleTools::ShortTypeName(widget)->ToUtf8(), "KitWidget");
    EXPECT_EQ(ZindleTools::ShortTypeName(nullptr)->ToUtf8(), "(none)");
    EXPECT_EQ(ZindleTools::MemberLabel(widget, corvane::String::New("width"))->ToUtf8(), "KitWidget/width");
    EXPECT_EQ(ZindleTools::MemberLabel(widget, nullptr)->ToUtf8(), "KitWidget");
    // Without a target the member name is left out too, so the label is "(none)" and not
    // "(none)/width".
    EXPECT_EQ(ZindleTools::MemberLabel(nullptr, corvane::String::New("width"))->ToUtf8(), "(none)");
    camera->set_enabled(false);
}

TEST_F(ZindleToolsValueTest, TheOlderTextOperationsAnswerAsTheTextEngine)
{
    const KestrumEngine::Color colour(1.0f, 0.5f, 0.0f, 1.0f);
    // The expected text comes from the text engine itself. The test fails when the two calls
    // differ, and it does not fix the format of the answer.
    EXPECT_EQ(ZindleWidgetTools::EncodeColor(colour)->ToUtf8(), ZindleText::EncodeColor(colour)->ToUtf8());
    corvane::String* marked = corvane::String::New("[ff8000]hot[-]");
    EXPECT_EQ(ZindleWidgetTools::StripSymbols(marked)->ToUtf8(), ZindleText::StripSymbols(marked)->ToUtf8());
    // Index 1 points past the opening bracket to the first digit of ff8000. Red ff becomes 1 and
    // blue 00 becomes 0.
    const KestrumEngine::Color parsed = ZindleWidgetTools::ParseColor(corvane::String::New("[ff8000]"), 1);
    EXPECT_FLOAT_EQ(parsed.r, 1.0f);
    EXPECT_FLOAT_EQ(parsed.b, 0.0f);
}

TEST_F(ZindleToolsValueTest, TheClipboardTextGoesThroughTheEnginesCopyBuffer)
{
    ZindleTools::set_clipboardText(corvane::String::New("copied once"));
    EXPECT_EQ(ZindleTools::get_clipboardText()->ToUtf8(), "copied once");
    // A new editor starts with no text of its own, so after the paste its whole text is what the
    // buffer held.
    KestrumEngine::TextEditState* editor = KestrumEngine::TextEditState::New();
    editor->Paste();
    EXPECT_EQ(editor->get_text()->ToUtf8(), "copied once") << "a text editor pastes the same buffer";
    // An empty text selects nothing, so nothing is copied: the buffer keeps what it had.
    ZindleTools::set_clipboardText(nullptr);
    EXPECT_EQ(ZindleTools::get_clipboardText()->ToUtf8(), "copied once");
    // The editors made the GUI's shared empty style: its record goes with this test.
    kestrum::test::ReleaseGUIScriptObjects();
}
}
