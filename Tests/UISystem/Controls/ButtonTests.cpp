/*
 * Buttons are driven here by calling their click, submit and group handlers directly, without an
 * input module or raycaster. Clicks are counted in a static counter that a delegate on each
 * button's click event raises. Tints are read back from the canvas renderer of the button's target
 * graphic while a fake player loop advances time in fixed steps. The counter and the time scale
 * are both global, so the fixture resets the one before each test and the other after it.
 */
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Time.h"
#include "ScriptAPI/UI/CanvasGroup.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "Tests/Support/FakePlayerLoop.h"
#include "Tests/UISystem/EventSystem/UITestScripts.h"
#include "Tests/UISystem/Graphics/GraphicTestSupport.h"
#include "UISystem/Controls/Button.h"
#include "UISystem/EventSystem/PointerEventRecord.h"

#include <gtest/gtest.h>

#include <cmath>

namespace button_test
{
// Counts the clicks of the buttons it listens to.
class ClickCounter : public corvane::Object
{
    CORVANE_CLASS(ClickCounter, corvane::Object)
    static void OnClick() { ++s_Clicks; }
    // Shared by all buttons of a test, so it gives the total and not which button fired.
    static inline int s_Clicks = 0;
};
}

CORVANE_DEFINE_CLASS(button_test::ClickCounter, ui_test::UITestsAssembly, "ButtonTests", "ClickCounter",
                     corvane::kClassPublic, CORVANE_METHOD(OnClick))

namespace
{
using button_test::ClickCounter;
using KestrumEngine::Color;
using KestrumEngine::Vector2;

class ButtonTest : public graphic_test::GraphicTest
{
protected:
    // Frames of 1/64 s, so that a 0.1 s fade ends on its seventh step with no rounding tie.
    static constexpr float kFrameSeconds = 1.0f / 64.0f;

    void SetUp() override
    {
        GraphicTest::SetUp();
        // The old loop is destroyed before the new one is built; assigning alone would construct
        // the second while the first still lived.
        m_Loop.reset();
        m_Loop = std::make_unique<kestrum::test::FakePlayerLoop>(kFrameSeconds, kFrameSeconds);
        ClickCounter::s_Clicks = 0;
    }
    void TearDown() override
    {
        // The submit test ends at time scale 0, and a failed assertion can leave it early, so the
        // scale is restored here, where it runs in either case.
        KestrumEngine::Time::set_timeScale(1.0f);
        GraphicTest::TearDown();
    }

    // A button on a plain graphic that it tints, under the parent (the canvas by default).
    Button* NewButton(KestrumEngine::GameObject* parent = nullptr)
    {
        graphic_test::PlainGraphic* face = NewGraphic("Button", parent != nullptr ? parent : m_Canvas);
        auto* button = face->get_gameObject()->AddComponent<Button>();
        button->set_targetGraphic(face);
        // OnClick is static, so the delegate gets no target object.
        button->get_onClick()->AddListener(static_cast<KestrumEngine::ScriptEventCallback<>*>(
            System::MulticastDelegate::New(corvane::ClassOf<KestrumEngine::ScriptEventCallback<>>(), nullptr,
                                           *corvane::ClassOf<ClickCounter>().FindMethod("OnClick", 0))));
        return button;
    }
    static PointerEventRecord* Click(PointerButton pressed)
    {
        auto* record = static_cast<PointerEventRecord*>(corvane::NewObject(corvane::ClassOf<PointerEventRecord>()));
        record->set_button(pressed);
        return record;
    }
    // The tolerance is far below one 8-bit step (1/255, about 0.004), so a fade that is still a
    // step short doesn't pass as finished.
    static bool Near(Color a, Color b)
    {
        return std::fabs(a.r - b.r) < 1e-5f && std::fabs(a.g - b.g) < 1e-5f && std::fabs(a.b - b.b) < 1e-5f &&
               std::fabs(a.a - b.a) < 1e-5f;
    }
};

TEST_F(ButtonTest, OnlyALeftClickOrATapOnAnInteractableButtonFires)
{
    Button* button = NewButton();
    button->ReceivePointerClick(Click(PointerButton::Right));
    button->ReceivePointerClick(Click(PointerButton::Middle));
    EXPECT_EQ(0, ClickCounter::s_Clicks);
    button->ReceivePointerClick(Click(PointerButton::Left));
    EXPECT_EQ(1, ClickCounter::s_Clicks);

    button->set_interactable(false);
    button->ReceivePointerClick(Click(PointerButton::Left));
    EXPECT_EQ(1, ClickCounter::s_Clicks);
}

TEST_F(ButtonTest, AButtonUnderAGroupThatForbidsInteractionDoesNotFireUnlessAGroupBetweenIgnoresItsParents)
{
    KestrumEngine::GameObject* panel = NewRect("Panel", m_Canvas, Vector2(200, 200));
    panel->AddComponent<KestrumEngine::CanvasGroup>()->set_interactable(false);
    Button* button = NewButton(panel);
    // The group was already forbidding when the button was made; this call has the button look at
    // its parent groups.
    button->OnCanvasGroupChanged();
    button->ReceivePointerClick(Click(PointerButton::Left));
    EXPECT_EQ(0, ClickCounter::s_Clicks);
    // The state stays what the pointer made it; the group makes the look disabled.
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(SelectionState::Normal, button->get_currentSelectionState());

    // The same button must work again once the group allows it, so the group's ban must not have
    // stuck to the button.
    panel->GetComponent<KestrumEngine::CanvasGroup>()->set_interactable(true);
    button->OnCanvasGroupChanged();
    EXPECT_TRUE(button->IsInteractable());
    button->ReceivePointerClick(Click(PointerButton::Left));
    EXPECT_EQ(1, ClickCounter::s_Clicks);
}

TEST_F(ButtonTest, ASubmitFiresOnceShowsThePressedLookAndFadesBackInUnscaledTimeAlsoAtTimeScale0)
{
    for (float timeScale : {1.0f, 0.0f})
    {
        SCOPED_TRACE(testing::Message() << "time scale " << timeScale);
        KestrumEngine::Time::set_timeScale(timeScale);
        ClickCounter::s_Clicks = 0;
        Button* button = NewButton();
        KestrumEngine::CanvasRenderer* renderer = button->get_targetGraphic()->get_canvasRenderer();
        // Lets the button settle at its white normal tint. The frame counts below mean something
        // only from that start, hence the assertion.
        m_Loop->RunFrame();
        ASSERT_TRUE(Near(Color(1, 1, 1, 1), renderer->GetColor()));

        button->ReceiveSubmit(nullptr);
        // The click is counted before any frame has run, so it doesn't wait for the fade.
        EXPECT_EQ(1, ClickCounter::s_Clicks);
        const Color pressed = StateColorSet::get_defaultColorBlock().get_pressedColor();
        int pressedFrame = -1, backFrame = -1;
        // Twenty frames leave room beyond the expected 13; a fade that never finishes leaves -1
        // and fails the checks instead of looping forever.
        for (int frame = 1; frame <= 20 && backFrame < 0; ++frame)
        {
            m_Loop->RunFrame();
            // White counts as faded back only once the pressed tint has been seen, as the button
            // also starts out white.
            if (pressedFrame < 0 && Near(pressed, renderer->GetColor()))
                pressedFrame = frame;
            else if (pressedFrame > 0 && Near(Color(1, 1, 1, 1), renderer->GetColor()))
                backFrame = frame;
        }
        // A fade takes its first step when it starts, with the frame time then: 7 steps of 1/64 s
        // pass 0.1 s, the first of them before the first frame.
        EXPECT_EQ(6, pressedFrame) << "the pressed tint is reached after 0.1 s";
        // Six steps make 0.09375 s and the seventh 0.109375 s. The fade back takes its seven in
        // frames 7 to 13. The numbers are the same at time scale 0, where a fade on scaled time
        // would never advance.
        EXPECT_EQ(13, backFrame) << "and faded back over the next 0.1 s";
        // Removes this pass's button at once, so the pass at the other time scale starts without
        // it.
        KestrumEngine::Object::DestroyImmediate(button->get_gameObject());
    }
}

TEST_F(ButtonTest, TheDefaultColoursAreEightBitValuesAndEqualityHasTheColourTolerance)
{
    const StateColorSet colors = StateColorSet::get_defaultColorBlock();
    // 128 / 255, the 8-bit value nearest to one half.
    EXPECT_FLOAT_EQ(0.5019608f, colors.get_disabledColor().a);
    EXPECT_FLOAT_EQ(200.0f / 255.0f, colors.get_pressedColor().r);
    EXPECT_FLOAT_EQ(245.0f / 255.0f, colors.get_highlightedColor().g);
    EXPECT_FLOAT_EQ(0.1f, colors.get_fadeDuration());
    EXPECT_FLOAT_EQ(1.0f, colors.get_colorMultiplier());

    StateColorSet close = colors;
    // 5e-6 squared is 2.5e-11, under the limit. The further 1e-4 below brings the distance to
    // about 1.1e-8, well over it.
    close.m_NormalColor.r -= 5e-6f;
    EXPECT_TRUE(close == colors) << "a squared distance below 9.99999944e-11";
    close.m_NormalColor.r -= 1e-4f;
    EXPECT_TRUE(close != colors);
    StateColorSet slower = colors;
    // The next float above 0.1: the fade duration is compared exactly, without the colours'
    // tolerance.
    slower.m_FadeDuration = std::nextafter(0.1f, 1.0f);
    EXPECT_FALSE(slower == colors);
}
}
