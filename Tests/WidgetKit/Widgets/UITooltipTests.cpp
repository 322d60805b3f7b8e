// The tooltip: showing and hiding, the fade on the unscaled clock with its squared alpha, the
// scale-in, keeping inside the screen and following the hovered object.

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "Tests/Support/FakePlayerLoop.h"
#include "Tests/Support/UI/KitTextScene.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Text/UILabel.h"
#include "WidgetKit/Widgets/UITooltip.h"

#include <gtest/gtest.h>

namespace ui_tooltip_tests
{
using KestrumEngine::Vector3;

// Fixture with one hovered object and one tooltip whose label is its child. The raw pointers are
// filled by SetUp and are meant for use only until the base TearDown runs.
class UITooltipTest : public kestrum::test::KitTextScene
{
protected:
    void SetUp() override
    {
        KitTextScene::SetUp();
        // This pointer is static and outlives a test, so it is cleared both here and in TearDown;
        // otherwise a test could start with a target left by an earlier one.
        UICamera::hoverTarget = nullptr;
        m_Hovered = NewHost("Hovered");
        KestrumEngine::GameObject* host = NewHost("Tooltip");
        m_Tooltip = host->AddComponent<UITooltip>();
        m_Label = NewLabel("TipText", "", 200, 40);
        m_Label->get_transform()->set_parent(host->get_transform());
        m_Tooltip->textLabel = m_Label;
        // One frame runs before the test body, so the first test can expect the label to be at
        // zero alpha before anything is shown.
        m_Loop->RunFrame();
    }
    void TearDown() override
    {
        UICamera::hoverTarget = nullptr;
        KitTextScene::TearDown();
        // Checked after the base TearDown, because the static instance can only be seen to be
        // cleared once the scene's objects are gone.
        EXPECT_EQ(UITooltip::instance, nullptr) << "the destroyed tooltip is no longer reachable";
    }
    void ShowOverHovered(const char* text)
    {
        // The target is set before Show because the tip belongs to the object hovered at that
        // moment and hides when the pointer leaves it.
        UICamera::hoverTarget = m_Hovered;
        UITooltip::Show(corvane::String::New(text));
    }

    KestrumEngine::GameObject* m_Hovered = nullptr;
    UITooltip* m_Tooltip = nullptr;
    UILabel* m_Label = nullptr;
};

TEST_F(UITooltipTest, ItFadesHalfWayEachTwentiethOfASecondWithTheSquareOnItsWidgets)
{
    kestrum::test::FakePlayerLoop loop(0.05f, 0.05f);
    EXPECT_FLOAT_EQ(m_Label->get_color().a, 0.0f) << "hidden from the start";
    ShowOverHovered("Coins");
    EXPECT_TRUE(UITooltip::get_IsShown());
    EXPECT_EQ(m_Label->get_text()->ToUtf8(), "Coins");
    EXPECT_FLOAT_EQ(m_Tooltip->get_transform()->get_localScale().x, 1.5f) << "it starts larger";
    struct Step
    {
        float current, shown;
    };
    // Each 0.05 s frame covers half of the remaining distance to 1: 0, 0.5, 0.75, 0.875. The label
    // gets the square, so 0.75 shows as 0.5625. These values are exact in binary.
    const Step steps[] = {{0.5f, 0.25f}, {0.75f, 0.5625f}, {0.875f, 0.765625f}};
    for (const Step& step : steps)
    {
        loop.RunFrame();
        EXPECT_FLOAT_EQ(m_Tooltip->currentAlpha, step.current);
        EXPECT_FLOAT_EQ(m_Label->get_color().a, step.shown);
        // The scale falls from 1.5 to 1 with the unsquared alpha: at 0.5 it is 1.25, at 0.875 it
        // is 1.0625.
        EXPECT_FLOAT_EQ(m_Tooltip->get_transform()->get_localScale().x, 1.5f - step.current * 0.5f);
    }
    loop.RunFrames(20);
    EXPECT_FLOAT_EQ(m_Tooltip->currentAlpha, 1.0f) << "snapped onto the target";
    EXPECT_FLOAT_EQ(m_Tooltip->get_transform()->get_localScale().x, 1.0f);
    EXPECT_EQ(m_Tooltip->get_transform()->get_localPosition(), m_Tooltip->anchorPoint);
}

TEST_F(UITooltipTest, ItHidesOnAnEmptyTextOnHideAndWhenThePointerLeaves)
{
    kestrum::test::FakePlayerLoop loop(0.05f, 0.05f);
    ShowOverHovered("Coins");
    loop.RunFrames(2);
    UITooltip::HideNow();
    EXPECT_FALSE(UITooltip::get_IsShown()) << "fading out already counts as hidden";
    loop.RunFrame();
    // Two frames had brought the alpha to 0.75, so a single frame of fading out must leave
    // something visible although the tip already reports itself hidden.
    EXPECT_GT(m_Tooltip->currentAlpha, 0.0f);

    // The tip is shown again first, so that the empty text is what hides it and not the earlier
    // HideNow.
    ShowOverHovered("Coins");
    UITooltip::Show(corvane::String::Empty());
    EXPECT_FALSE(UITooltip::get_IsShown());

    ShowOverHovered("Gems");
    UICamera::hoverTarget = nullptr;
    // Clearing the target hides nothing by itself; the tooltip notices the change during its next
    // frame.
    loop.RunFrame();
    EXPECT_FALSE(UITooltip::get_IsShown()) << "the pointer left the object it was shown for";
    EXPECT_EQ(m_Tooltip->hoverTarget, nullptr);
}

TEST_F(UITooltipTest, WithoutACameraATipAtTheRightEdgeIsShiftedToTouchIt)
{
    // 1024 x 768; the synthetic font advances 10 per character and prints 16 high.
    m_Tooltip->eventCamera = nullptr;
    (*m_Input)->mousePosition = Vector2f(1000.0f, 700.0f);
    ShowOverHovered("Gold12345678");
    EXPECT_FLOAT_EQ(m_Tooltip->tipSize.x, 120.0f);
    // Twelve characters make the tip 120 wide. From 1000 it would end at 1120, so its left edge
    // moves back to 904, which is 392 once the half width of 512 is taken off to measure from the
    // centre.
    EXPECT_FLOAT_EQ(m_Tooltip->anchorPoint.x, 1024.0f - 120.0f - 512.0f);
    EXPECT_FLOAT_EQ(m_Tooltip->anchorPoint.y, 700.0f - 384.0f);
    (*m_Input)->mousePosition = Vector2f(10.0f, 5.0f);
    ShowOverHovered("Gold12345678");
    EXPECT_FLOAT_EQ(m_Tooltip->anchorPoint.x, 10.0f - 512.0f);
    // The anchor is the top left corner, so a pointer at height 5 is raised to the tip's own
    // height, putting the bottom edge at 0.
    EXPECT_FLOAT_EQ(m_Tooltip->anchorPoint.y, m_Tooltip->tipSize.y - 384.0f) << "kept above the bottom";
}

TEST_F(UITooltipTest, WithACameraTheTipIsPlacedAtThePointerInWholeUnitsKeepingItsDepthAndTheScreen)
{
    KestrumEngine::GameObject* eye = NewHost("Eye");
    eye->get_transform()->set_position(Vector3(0.0f, 0.0f, -10.0f));
    auto* camera = eye->AddComponent<KestrumEngine::Camera>();
    camera->set_orthographic(true);
    // Half of the 768 pixel height, so one world unit equals one pixel and the expected positions
    // can be read as pixels from the centre.
    camera->set_orthographicSize(384.0f);
    m_Tooltip->eventCamera = camera;
    m_Tooltip->get_transform()->set_localPosition(Vector3(0.0f, 0.0f, 5.0f));
    (*m_Input)->mousePosition = Vector2f(1000.0f, 700.3f);
    ShowOverHovered("Gold12345678");
    // 120 wide: the tip's left edge goes to 1024 - 120 = 904 pixels, 392 right of the centre.
    EXPECT_EQ(m_Tooltip->get_transform()->get_localPosition(), Vector3(392.0f, 316.0f, 5.0f));
    // The height 700.3 - 384 = 316.3 is rounded to 316, and the depth of 5 set above survives the
    // placement.
    EXPECT_EQ(m_Tooltip->anchorPoint, Vector3(392.0f, 316.0f, 5.0f));
    KestrumEngine::Object::DestroyImmediate(camera);
}
}
