/*
 * Puts the small components that ride on a button through their handlers and checks what each does
 * to its target. Every test starts from one host at a known rest pose, adds a component and calls
 * its pointer handlers directly instead of scripting touches; a frame is run where a tween has to
 * finish. Messages are observed through a behaviour whose log is static, so it is shared by all
 * receivers and has to be emptied before each use.
 */
#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/UI/KitTouchScene.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Interaction/KitButtonMessage.h"
#include "WidgetKit/Interaction/KitButtonMotion.h"
#include "WidgetKit/Tweens/KitTweenPosition.h"
#include "WidgetKit/Tweens/KitTweenRotation.h"
#include "WidgetKit/Tweens/KitTweenScale.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace kit_button_companion_tests
{
// Notes the button messages it receives, with the sender's name.
class ButtonMessageNoter : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ButtonMessageNoter, KestrumEngine::CorvaneBehaviour)
    void OnButtonMessage(KestrumEngine::GameObject* sender)
    {
        // The receiver comes first, so a message from the button to the child reads
        // "Child<-Button".
        heard.push_back(get_gameObject()->get_name()->ToUtf8() + "<-" + sender->get_name()->ToUtf8());
    }
    // One list for all instances keeps the order of delivery across objects, which the child
    // broadcast check relies on.
    static inline std::vector<std::string> heard;
};
}

// The macro stands at global scope, so the namespace is closed before it and reopened after it.
// The method listed here is the one the message test names by string.
CORVANE_DEFINE_CLASS(kit_button_companion_tests::ButtonMessageNoter, GameAssembly, "Tests.Kit", "ButtonMessageNoter",
                     corvane::kClassPublic, CORVANE_METHOD(OnButtonMessage))

namespace kit_button_companion_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Vector3;
using ::testing::ElementsAre;

class KitButtonCompanionTest : public kestrum::test::KitTouchScene
{
protected:
    void SetUp() override
    {
        KitTouchScene::SetUp();
        ButtonMessageNoter::heard.clear();
        m_Button = NewHost("Button");
        // A rest pose away from zero and one shows whether a motion works relative to it: an
        // offset has to give 10 + 2 and 20 - 2, a ten percent growth 2 x 1.1 = 2.2.
        m_Button->get_transform()->set_localPosition(Vector3(10.0f, 20.0f, 0.0f));
        m_Button->get_transform()->set_localScale(Vector3(2.0f, 2.0f, 1.0f));
    }
    // Tweens of 0.2 s end within one frame of a quarter second.
    void Settle() { Frame(); }
    Vector3 Place() { return m_Button->get_transform()->get_localPosition(); }
    Vector3 Size() { return m_Button->get_transform()->get_localScale(); }

    GameObject* m_Button = nullptr;
};

TEST_F(KitButtonCompanionTest, TheOffsetPressesTwoRightAndTwoDownEasingInAndOutAndReturnsOnRelease)
{
    auto* offset = m_Button->AddComponent<KitButtonOffset>();
    Frame();
    offset->OnPointerPress(true);
    // Looked up only after the press, because the handler is what puts the tween on the button.
    auto* tween = m_Button->GetComponent<KitTweenPosition>();
    ASSERT_TRUE(KestrumEngine::Object::op_Implicit(tween));
    EXPECT_EQ(tween->easing, 3);
    EXPECT_FLOAT_EQ(tween->length, 0.2f);
    Settle();
    EXPECT_EQ(Place(), Vector3(12.0f, 18.0f, 0.0f));
    offset->OnPointerPress(false);
    Settle();
    EXPECT_EQ(Place(), Vector3(10.0f, 20.0f, 0.0f)) << "not under the pointer: back at rest";
}

// The rows run in order on one component and build on each other: the press comes while the button
// is still hovered. Its size is taken from rest, 2 x 1.05 = 2.1, and not from the hovered size,
// which would give 2.2 x 1.05 = 2.31.
TEST_F(KitButtonCompanionTest, TheScaleGrowsTenPercentOnHoverAndFiveOnPress)
{
    auto* scale = m_Button->AddComponent<KitButtonScale>();
    Frame();
    const struct
    {
        const char* name;
        void (*act)(KitButtonScale*);
        Vector3 expected;
    } cases[] = {
        {"hovered", [](KitButtonScale* s) { s->OnPointerHover(true); }, {2.2f, 2.2f, 1.1f}},
        {"pressed", [](KitButtonScale* s) { s->OnPointerPress(true); }, {2.1f, 2.1f, 1.05f}},
        {"left", [](KitButtonScale* s) { s->OnPointerHover(false); }, {2.0f, 2.0f, 1.0f}},
        {"a touch selection does not hover", [](KitButtonScale* s) { s->OnSelectionChange(true); }, {2.0f, 2.0f, 1.0f}},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        // Set again for each row, before the handler runs; the last row depends on it, since it
        // expects a selection under touch to leave the size alone.
        UICamera::activeScheme = InputScheme::TouchScheme;
        row.act(scale);
        Settle();
        const Vector3 size = Size();
        EXPECT_NEAR(size.x, row.expected.x, 1e-5f);
        EXPECT_NEAR(size.y, row.expected.y, 1e-5f);
        EXPECT_NEAR(size.z, row.expected.z, 1e-5f);
    }
}

TEST_F(KitButtonCompanionTest, DisablingAMotionInTheMiddleOfItsTweenPutsTheTargetAtRest)
{
    auto* offset = m_Button->AddComponent<KitButtonOffset>();
    auto* rotation = m_Button->AddComponent<KitButtonRotation>();
    rotation->pressAngles = Vector3(0.0f, 0.0f, 30.0f);
    Frame();
    offset->OnPointerPress(true);
    rotation->OnPointerPress(true);
    // Sampling by hand stops both tweens half way. A frame could not do this, as a quarter second
    // outlasts the tween.
    m_Button->GetComponent<KitTweenPosition>()->Sample(0.5f, false);
    m_Button->GetComponent<KitTweenRotation>()->Sample(0.5f, false);
    // Without this check the test would also pass if the press had moved nothing.
    ASSERT_NE(Place(), Vector3(10.0f, 20.0f, 0.0f));
    offset->set_enabled(false);
    rotation->set_enabled(false);
    EXPECT_EQ(Place(), Vector3(10.0f, 20.0f, 0.0f));
    EXPECT_FALSE(m_Button->GetComponent<KitTweenPosition>()->get_enabled());
    EXPECT_NEAR(m_Button->get_transform()->get_localRotation().get_eulerDegrees().z, 0.0f, 1e-3f);
    // Gives a tween that was still running the chance to move the button again.
    Frame();
    EXPECT_EQ(Place(), Vector3(10.0f, 20.0f, 0.0f)) << "the tween stays off";
}

TEST_F(KitButtonCompanionTest, AMessageGoesOnItsTriggerOnlyAndNeverWithoutAName)
{
    GameObject* receiver = NewHost("Receiver");
    receiver->AddComponent<ButtonMessageNoter>();
    GameObject* child = NewHost("Child");
    child->get_transform()->set_parent(receiver->get_transform());
    child->AddComponent<ButtonMessageNoter>();
    auto* message = m_Button->AddComponent<KitButtonMessage>();
    message->messageTarget = receiver;
    message->messageName = corvane::String::New("OnButtonMessage");
    // With this trigger the hover and the click below must stay silent, so the three calls leave a
    // single entry.
    message->messageTrigger = KitMessageTrigger::HoverExit;
    Frame();
    message->OnPointerHover(true);
    message->OnPointerClick();
    message->OnPointerHover(false);
    EXPECT_THAT(ButtonMessageNoter::heard, ElementsAre("Receiver<-Button"));
    UICamera::activeScheme = InputScheme::TouchScheme;
    message->OnSelectionChange(false);
    // The log was not cleared after the hover exit, so two entries mean one new message.
    EXPECT_EQ(ButtonMessageNoter::heard.size(), 2u) << "losing the selection leaves too";
    ButtonMessageNoter::heard.clear();
    message->toChildren = true;
    message->OnPointerHover(false);
    // The order matters here: the target itself hears the message before its child.
    EXPECT_THAT(ButtonMessageNoter::heard, ElementsAre("Receiver<-Button", "Child<-Button"));
    ButtonMessageNoter::heard.clear();
    message->messageName = corvane::String::New("");
    message->OnPointerHover(false);
    EXPECT_TRUE(ButtonMessageNoter::heard.empty());
}

TEST_F(KitButtonCompanionTest, ActivateSetsItsTargetOnEveryClick)
{
    GameObject* panel = NewHost("Hidden Panel");
    auto* activate = m_Button->AddComponent<KitButtonActivate>();
    activate->activationTarget = panel;
    activate->activateTo = false;
    // No frame is needed, the click acts at once. The same component first hides the panel and
    // then shows it, so activateTo is read at each click.
    activate->OnPointerClick();
    EXPECT_FALSE(panel->get_activeSelf());
    activate->activateTo = true;
    activate->OnPointerClick();
    EXPECT_TRUE(panel->get_activeSelf());
}

TEST_F(KitButtonCompanionTest, LegacyKeysFillOnlyTheLinksThatAreNotSet)
{
    GameObject* clickHost = NewHost("Old Click");
    GameObject* upHost = NewHost("Old Up");
    GameObject* kept = NewHost("Kept Click");
    auto* oldClick = clickHost->AddComponent<KitButtonKeys>();
    auto* oldUp = upHost->AddComponent<KitButtonKeys>();
    GameObject* host = NewHost("Keys");
    // The links are converted when the component is enabled. Filling them on an active host would
    // come too late, so the host stays inactive until all are in place.
    host->SetActive(false);
    auto* keys = host->AddComponent<KitButtonKeys>();
    // The click link has both a new and a legacy value, the up link only a legacy one. Enabling
    // leaves the first pair untouched, but turns oldUp into its host object and clears the legacy
    // reference.
    keys->clickTarget = kept;
    keys->legacyClickKeys = oldClick;
    keys->legacyUpKeys = oldUp;
    host->SetActive(true);
    EXPECT_EQ(keys->clickTarget, kept);
    EXPECT_EQ(keys->legacyClickKeys, oldClick) << "a set link keeps its legacy reference";
    EXPECT_EQ(keys->upTarget, upHost);
    EXPECT_EQ(keys->legacyUpKeys, nullptr);
    EXPECT_TRUE(KitKeyNavigation::get_navigators()->Contains(keys)) << "the base's enabling still runs";
}
}
