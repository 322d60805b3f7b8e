/*
 * Builds a small scene with a panel, a scroll view on it, a bar on a second panel and their
 * content, then acts on the panel alone and reads the effect on the other components. Two tests
 * change what the panel shows or holds and expect the bar to take the new ratio of window to
 * content. The third asks the panel to keep a target inside its clip region, first by a spring and
 * then at once. The fixture runs one frame before any test body, because the bar has no say in the
 * view until the view has started.
 */
#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/UI/KitPanelScene.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/Widgets/KitScrollBar.h"
#include "WidgetKit/Widgets/KitScrollView.h"
#include "WidgetKit/Widgets/KitSpringPosition.h"

#include <gtest/gtest.h>

// The panel reaches the scroll view and the spring, which sit above it, through the hooks they
// install; these tests go through the panel, so a hook left out or wired to the wrong call fails.

namespace
{
using kestrum::test::KitTestQuad;
using KestrumEngine::Vector3;
using KestrumEngine::Vector4;

// A vertical scroll view over a 100 x 100 window, its content 100 x 400 and a bar beside it.
class KitPanelHooksTest : public kestrum::test::KitPanelScene
{
protected:
    void SetUp() override
    {
        KitPanelScene::SetUp();
        m_Material = NewMaterial("Hooks");
        m_ViewPanel = NewPanel("View");
        // The region is given as a centre and a size, so this window runs from -50 to 50 on both
        // axes.
        m_ViewPanel->set_baseClipRegion(Vector4(0.0f, 0.0f, 100.0f, 100.0f));
        m_View = m_ViewPanel->get_gameObject()->AddComponent<KitScrollView>();
        m_View->axes = KitScrollView::ScrollAxes::Vertical;
        m_Content = NewQuad("Content", m_ViewPanel, 0, m_Material);
        m_Content->ApplySize(100, 400);
        m_Content->get_transform()->set_localPosition(Vector3::get_zero());
        KitTestQuad* fill = NewQuad("Fill", NewPanel("Bars"), 1, m_Material);
        fill->ApplySize(20, 100);
        m_Bar = fill->get_gameObject()->AddComponent<KitScrollBar>();
        m_Bar->frontWidget = fill;
        m_Bar->direction = KitBarFill::FromTop;
        m_View->verticalBar = m_Bar;
        m_Loop->RunFrame(); // the view wires its bar at start
        // This must come after the frame above, once the view knows its bar. It gives each test
        // the same known scroll position to start from.
        m_View->ScrollToFraction(0.0f, 0.0f, true);
    }

    KitPanel* m_ViewPanel = nullptr;
    KitScrollView* m_View = nullptr;
    KitTestQuad* m_Content = nullptr;
    KitScrollBar* m_Bar = nullptr;
    KestrumEngine::Material* m_Material = nullptr;
};

TEST_F(KitPanelHooksTest, AWidgetJoiningThePanelResizesItsScrollViewsBar)
{
    ASSERT_FLOAT_EQ(m_Bar->barLength, 0.25f) << "a quarter of the content is in view";
    KitTestQuad* more = NewQuad("More", m_ViewPanel, 0, m_Material);
    more->ApplySize(100, 400);
    // The first quad covers -200 to 200 in height. One of the same height centred at -400 covers
    // -600 to -200, so the two meet without a gap or overlap and the content is exactly 800 high:
    // 100 / 800 = 0.125.
    more->get_transform()->set_localPosition(Vector3(0.0f, -400.0f, 0.0f));
    m_Loop->RunFrame();
    EXPECT_FLOAT_EQ(m_Bar->barLength, 0.125f) << "the content doubled";
}

TEST_F(KitPanelHooksTest, ANewClipRegionResizesTheScrollViewsBarAtOnce)
{
    // No frame is run between the change and the check, so the new ratio of 200 / 400 has to reach
    // the bar within the setter itself.
    m_ViewPanel->set_baseClipRegion(Vector4(0.0f, 0.0f, 100.0f, 200.0f));
    EXPECT_FLOAT_EQ(m_Bar->barLength, 0.5f) << "half the content is in view";
}

TEST_F(KitPanelHooksTest, KeepingATargetInsideSpringsItInUnscaledTimeAndPlacingItAtOnceStopsTheSpring)
{
    KitPanel* panel = NewPanel("Window");
    panel->set_clipMode(KitClipMode::SoftEdges);
    panel->set_baseClipRegion(Vector4(0.0f, 0.0f, 200.0f, 100.0f));
    // With padding by softness off, the soft edges take nothing from the region and its right side
    // counts as exactly 100.
    panel->padBySoftness = false;
    KestrumEngine::GameObject* host = NewHost("Target");
    host->get_transform()->set_parent(panel->get_transform());
    KestrumEngine::Transform* target = host->get_transform();
    // 20 pixels out on the right.
    const KestrumEngine::Bounds outside(Vector3(95.0f, 0.0f, 0.0f), Vector3(50.0f, 50.0f, 0.0f));

    // The bounds are 50 wide around 95, so they reach 120 while the window ends at 100. The last
    // argument asks for a gradual move, which is why a spring appears on the target here.
    ASSERT_TRUE(panel->KeepInside(target, outside, false));
    auto* spring = host->GetComponent<KitSpringPosition>();
    ASSERT_NE(spring, nullptr);
    EXPECT_TRUE(spring->get_enabled());
    EXPECT_TRUE(spring->ignoreTimeScale);
    EXPECT_FALSE(spring->worldSpace);

    // No frame has run since the first call, so the target is still at its origin and the same
    // bounds need the same shift of -20. A spring left enabled would go on moving a target that is
    // already in place.
    ASSERT_TRUE(panel->KeepInside(target, outside, true));
    EXPECT_EQ(target->get_localPosition(), Vector3(-20.0f, 0.0f, 0.0f));
    EXPECT_FALSE(spring->get_enabled()) << "the target is where it should be";
}
}
