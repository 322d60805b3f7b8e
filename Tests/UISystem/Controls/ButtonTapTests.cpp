/*
 * Scripted touches run through the input module and the raycaster to a button's click event, whose
 * listener adds the button's name to a static list that the tests compare. Setup builds a canvas,
 * a panel with a canvas group and two centred square buttons of different size, each with its own
 * listener component. A tap empties the list, plays a press and a release with a frame after each,
 * and returns what was heard. Because the list outlives a fixture, setup empties it too.
 */
#include "Runtime/UICanvas/Canvas.h"
#include "Runtime/UICanvas/CanvasRenderer.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/Canvas.h"
#include "ScriptAPI/UI/CanvasGroup.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/UISystem/EventSystem/StandaloneInputModuleTestSupport.h"
#include "Tests/UISystem/EventSystem/UITestScripts.h"
#include "Tests/UISystem/Graphics/GraphicTestSupport.h"
#include "UISystem/Controls/Button.h"
#include "UISystem/Graphics/GraphicRaycaster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace button_tap_test
{
// Notes the name of each button it hears a click from.
class ClickNotes : public UIComponentBase
{
    CORVANE_CLASS(ClickNotes, UIComponentBase)
    void Clicked() { Heard().push_back(get_gameObject()->get_name()->ToUtf8()); }
    // One list for both buttons' listeners, so a tap heard twice or by the wrong button shows up
    // as an extra or different name.
    static std::vector<std::string>& Heard()
    {
        static std::vector<std::string> heard;
        return heard;
    }
};
}

// Clicked is registered here because NewButton looks it up by name and argument count, and
// dereferences the result.
CORVANE_DEFINE_CLASS(button_tap_test::ClickNotes, ui_test::UITestsAssembly, "ButtonTests", "ClickNotes",
                     corvane::kClassPublic, CORVANE_METHOD(Clicked))

namespace
{
using button_tap_test::ClickNotes;
using KestrumEngine::GameObject;
using KestrumEngine::Vector2;
using Names = std::vector<std::string>;

// Two overlapping buttons in a canvas group on an overlay canvas whose origin is the screen's
// centre, tapped through the standalone module and the canvas's graphic raycaster.
class ButtonTapTest : public input_module_tests::StandaloneModuleTest
{
protected:
    void SetUp() override
    {
        StandaloneModuleTest::SetUp();
        // Turns off the raycaster inherited from the base fixture, so that hits come from the
        // GraphicRaycaster added to the canvas below.
        m_Raycaster->set_enabled(false);
        ClickNotes::Heard().clear();
        m_Canvas = NewRect("Canvas", nullptr, Vector2(640, 960));
        auto* canvas = m_Canvas->AddComponent<KestrumEngine::Canvas>();
        static_cast<UI::Canvas*>(canvas->GetNativePointer())->SetStoredRenderMode(UI::kScreenSpaceOverlay);
        // Half of 640 x 960, which puts the middle of the canvas and of both buttons at the view's
        // point (160, 240), at two pixels to a point.
        m_Canvas->get_transform()->set_position(KestrumEngine::Vector3(320, 480, 0));
        m_Canvas->AddComponent<GraphicRaycaster>();
        m_Panel = NewRect("Panel", m_Canvas, Vector2(640, 960));
        m_Group = m_Panel->AddComponent<KestrumEngine::CanvasGroup>();
        m_Back = NewButton("Back", Vector2(200, 200), 1);
        m_Front = NewButton("Front", Vector2(100, 100), 2);
    }

    static GameObject* NewRect(const char* name, GameObject* parent, Vector2 size)
    {
        GameObject* host = NewChild(name, parent);
        auto* rect = host->AddComponent<KestrumEngine::RectTransform>();
        if (parent != nullptr)
            rect->SetParent(parent->get_transform(), false);
        rect->set_sizeDelta(size);
        return host;
    }
    // A button on a plain graphic the canvas drew at the depth, which notes its clicks.
    Button* NewButton(const char* name, Vector2 size, int32_t depth)
    {
        GameObject* host = NewRect(name, m_Panel, size);
        auto* renderer = host->AddComponent<KestrumEngine::CanvasRenderer>();
        // The depth is written straight into the native renderer, so no drawing pass has to run
        // before a tap. Front gets 2 and Back 1.
        static_cast<UI::CanvasRenderer*>(renderer->GetNativePointer())->GetMainHandle().drawOrder = depth;
        host->AddComponent<graphic_test::PlainGraphic>();
        auto* button = host->AddComponent<Button>();
        auto* notes = host->AddComponent<ClickNotes>();
        // The delegate is bound to this button's own ClickNotes, since Clicked takes the name from
        // the game object it sits on.
        button->get_onClick()->AddListener(static_cast<KestrumEngine::ScriptEventCallback<>*>(
            System::MulticastDelegate::New(corvane::ClassOf<KestrumEngine::ScriptEventCallback<>>(), notes,
                                           *corvane::ClassOf<ClickNotes>().FindMethod("Clicked", 0))));
        return button;
    }
    // A tap at the point (points from the top left of the 320 x 480 view).
    Names Tap(const char* x, const char* y)
    {
        ClickNotes::Heard().clear();
        const std::string at = std::string(x) + " " + y;
        Run({"touch-down 1 " + at, "frame", "touch-up 1 " + at, "frame"});
        // Returned as a copy, so the next tap's clearing leaves an earlier result alone.
        return ClickNotes::Heard();
    }
    // Tells the buttons by hand that the group changed. The test calls it after switching
    // interactable, but not after switching blocksRaycasts, which takes effect at the next tap
    // without it.
    void GroupChanged()
    {
        m_Back->OnCanvasGroupChanged();
        m_Front->OnCanvasGroupChanged();
    }

    GameObject* m_Canvas = nullptr;
    GameObject* m_Panel = nullptr;
    KestrumEngine::CanvasGroup* m_Group = nullptr;
    Button* m_Back = nullptr;
    Button* m_Front = nullptr;
};

TEST_F(ButtonTapTest, ATapClicksTheFrontMostButtonUnderItAndATapBesideThemClicksNone)
{
    EXPECT_EQ(Names{"Front"}, Tap("160", "240"));
    // 197.5 is 37.5 points right of 160, so 75 pixels: beyond Front's half width of 50, within
    // Back's 100. The 220 below is 120 pixels out and misses both.
    EXPECT_EQ(Names{"Back"}, Tap("197.5", "240")) << "75 pixels right of the centre: the back button only";
    EXPECT_EQ(Names{}, Tap("220", "240")) << "beside both";
}

TEST_F(ButtonTapTest, AGroupThatForbidsInteractionOrRaycastsSilencesItsButtons)
{
    m_Group->set_interactable(false);
    GroupChanged();
    EXPECT_EQ(Names{}, Tap("160", "240"));

    // Interaction is allowed again first, so that the raycast flag alone can account for the next
    // silence.
    m_Group->set_interactable(true);
    GroupChanged();
    m_Group->set_blocksRaycasts(false);
    EXPECT_EQ(Names{}, Tap("160", "240")) << "the raycaster finds no button";
    m_Group->set_blocksRaycasts(true);
    EXPECT_EQ(Names{"Front"}, Tap("160", "240"));
}
}
