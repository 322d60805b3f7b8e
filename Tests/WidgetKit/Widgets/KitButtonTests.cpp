#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Light.h"
#include "ScriptAPI/Physics/Collider.h"
#include "Tests/Support/UI/KitTouchScene.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Tweens/KitTweenColor.h"
#include "WidgetKit/Widgets/KitButton.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace kit_button_tests
{
// Notes which button was current when its click callback ran; it may click another button from
// inside the callback.
class ClickNoter : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ClickNoter, KestrumEngine::CorvaneBehaviour)
    void Clicked()
    {
        const bool named = KitButton::current != nullptr;
        calls.push_back(get_gameObject()->get_name()->ToUtf8() + " current " +
                        (named ? KitButton::current->get_gameObject()->get_name()->ToUtf8() : "none"));
        if (clickFromInside != nullptr)
            clickFromInside->OnPointerClick();
    }
    KitButton* clickFromInside = nullptr;
    static inline std::vector<std::string> calls;
};
}

CORVANE_DEFINE_CLASS(kit_button_tests::ClickNoter, GameAssembly, "Tests.Kit", "ClickNoter", corvane::kClassPublic,
                     CORVANE_METHOD(Clicked))

namespace kit_button_tests
{
using kestrum::test::KitTestQuad;
using KestrumEngine::Color;
using KestrumEngine::GameObject;
using ::testing::ElementsAre;

const Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const Color kGrey(0.5f, 0.5f, 0.5f, 1.0f);
const Color kRed(1.0f, 0.0f, 0.0f, 1.0f);

class KitButtonTest : public kestrum::test::KitTouchScene
{
protected:
    void SetUp() override
    {
        KitTouchScene::SetUp();
        ClickNoter::calls.clear();
        NewEventCamera("Eye", 0.0f);
        m_Panel = NewPanel("Panel");
        m_Quad = NewTarget("Play", m_Panel, 100.0f, 240.0f, 120, 1);
        m_Button = NewButton(m_Quad->get_gameObject());
        Frame();
    }
    KitButton* NewButton(GameObject* object)
    {
        auto* button = object->AddComponent<KitButton>();
        auto* noter = object->AddComponent<ClickNoter>();
        EventDelegate::Add(button->onClick, EventDelegate::New(noter, corvane::String::New("Clicked")));
        return button;
    }
    // The frames of a tween of 0.2 s, a quarter second each.
    void SettleTween() { Run({"frame", "frame"}); }

    KitPanel* m_Panel = nullptr;
    KitTestQuad* m_Quad = nullptr;
    KitButton* m_Button = nullptr;
};

TEST_F(KitButtonTest, AnInjectedTapRunsTheClickCallbacksOnceInTheFrameOfTheRelease)
{
    Run({"touch-down 1 100 240", "frame", "frame"});
    EXPECT_TRUE(ClickNoter::calls.empty());
    EXPECT_EQ(m_Button->get_state(), KitButtonState::Held);
    Run({"touch-up 1 100 240", "frame"});
    EXPECT_THAT(ClickNoter::calls, ElementsAre("Play current Play"));
    EXPECT_EQ(KitButton::current, nullptr) << "current names the button only while its callbacks run";
    EXPECT_EQ(m_Button->get_state(), KitButtonState::Idle) << "a touch released over it rests again";
    Run({"frame", "frame"});
    EXPECT_EQ(ClickNoter::calls.size(), 1u);
}

TEST_F(KitButtonTest, TheHeldColourFollowsThePressAndTheRestingColourTheRelease)
{
    m_Button->pressTint = kRed;
    Run({"touch-down 1 100 240", "frame"});
    SettleTween();
    EXPECT_EQ(m_Quad->get_color(), kRed);
    Run({"touch-up 1 100 240", "frame"});
    SettleTween();
    EXPECT_EQ(m_Quad->get_color(), kWhite);
    EXPECT_EQ(m_Button->get_restColor(), kWhite);
}

TEST_F(KitButtonTest, WithTheDefaultColoursOnlyTheBlockedStateChangesAWhiteWidget)
{
    const std::pair<KitButtonState, Color> rows[] = {{KitButtonState::Hovered, kWhite},
                                                     {KitButtonState::Held, kWhite},
                                                     {KitButtonState::Blocked, kGrey},
                                                     {KitButtonState::Idle, kWhite}};
    for (const auto& [state, colour] : rows)
    {
        SCOPED_TRACE(static_cast<int>(state));
        m_Button->EnterState(state, true);
        EXPECT_EQ(m_Quad->get_color(), colour);
    }
}

TEST_F(KitButtonTest, ARestingColourWrittenWhileBlockedWaitsForTheNextChange)
{
    m_Button->EnterState(KitButtonState::Blocked, true);
    m_Button->set_restColor(kRed);
    SettleTween();
    EXPECT_EQ(m_Quad->get_color(), kGrey);
    m_Button->EnterState(KitButtonState::Idle, true);
    EXPECT_EQ(m_Quad->get_color(), kRed);
    m_Button->RestoreStartingTint();
    SettleTween();
    EXPECT_EQ(m_Quad->get_color(), kWhite) << "not blocked: applied at once";
}

TEST_F(KitButtonTest, LosingTheSelectionWhileTwoPointersPressKeepsTheState)
{
    UICamera::activeScheme = InputScheme::TouchScheme;
    m_Button->EnterState(KitButtonState::Hovered, true);
    UICamera::TouchPointer(3)->pressTarget = m_Quad->get_gameObject();
    UICamera::TouchPointer(4)->pressTarget = m_Quad->get_gameObject();
    m_Button->OnSelectionChange(false);
    EXPECT_EQ(m_Button->get_state(), KitButtonState::Hovered);
    UICamera::ForgetTouch(4);
    m_Button->OnSelectionChange(false);
    EXPECT_EQ(m_Button->get_state(), KitButtonState::Idle);
    UICamera::ForgetTouch(3);
}

TEST_F(KitButtonTest, DisablingMidTweenLeavesTheRestingColourAndStopsTheTween)
{
    m_Button->pressTint = kRed;
    m_Button->EnterState(KitButtonState::Held, false);
    Frame();
    ASSERT_NE(m_Quad->get_color(), kWhite) << "under way";
    m_Button->set_enabled(false);
    EXPECT_EQ(m_Quad->get_color(), kWhite);
    EXPECT_FALSE(m_Quad->get_gameObject()->GetComponent<KitTweenColor>()->get_enabled());
    EXPECT_EQ(m_Button->get_state(), KitButtonState::Idle);
}

TEST_F(KitButtonTest, ALightOnlyTargetFollowsTheStates)
{
    GameObject* lamp = NewHost("Lamp");
    auto* light = lamp->AddComponent<KestrumEngine::Light>();
    light->set_color(kWhite);
    m_Button->tintTarget = lamp;
    m_Button->tintReady = false;
    m_Button->EnterState(KitButtonState::Blocked, true);
    EXPECT_EQ(light->get_color(), kGrey);
    m_Button->disabledTint = Color(0.0f, 0.0f, 0.0f, 1.0f);
    m_Button->EnterState(KitButtonState::Idle, true);
    m_Button->EnterState(KitButtonState::Blocked, true);
    EXPECT_FALSE(light->get_enabled()) << "a black light is off";
}

TEST_F(KitButtonTest, AButtonWithoutAColliderIsNeverInteractive)
{
    KestrumEngine::Object::DestroyImmediate(m_Quad->get_gameObject()->GetComponent<KestrumEngine::BoxCollider>());
    EXPECT_FALSE(m_Button->get_interactive());
    const KitButtonState before = m_Button->get_state();
    m_Button->set_interactive(true);
    EXPECT_TRUE(m_Button->get_enabled());
    EXPECT_EQ(m_Button->get_state(), before) << "only the component's flag";
    m_Button->OnPointerClick();
    EXPECT_TRUE(ClickNoter::calls.empty()) << "not interactive: clicks are ignored";
}

TEST_F(KitButtonTest, SwitchingTheColliderOffBlocksTheButton)
{
    m_Button->set_interactive(false);
    EXPECT_FALSE(m_Quad->get_gameObject()->GetComponent<KestrumEngine::BoxCollider>()->get_enabled());
    EXPECT_EQ(m_Button->get_state(), KitButtonState::Blocked);
    m_Button->set_interactive(true);
    EXPECT_EQ(m_Button->get_state(), KitButtonState::Idle);
}

TEST_F(KitButtonTest, AClickFromInsideAClickCallbackRunsNothing)
{
    KitTestQuad* other = NewTarget("Other", m_Panel, 220.0f, 240.0f, 120, 1);
    KitButton* second = NewButton(other->get_gameObject());
    m_Quad->get_gameObject()->GetComponent<ClickNoter>()->clickFromInside = second;
    m_Button->OnPointerClick();
    EXPECT_THAT(ClickNoter::calls, ElementsAre("Play current Play"));
    second->OnPointerClick();
    EXPECT_THAT(ClickNoter::calls, ElementsAre("Play current Play", "Other current Other"));
}
}
