/*
 * Starts a spring on a soft-edged panel and checks that its content and clip offset move in
 * opposite directions until the spring switches itself off.
 */
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/UI/KitPanelScene.h"
#include "WidgetKit/Widgets/KitSpringPanel.h"

#include <gtest/gtest.h>

namespace
{
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

class KitSpringPanelTest : public kestrum::test::KitPanelScene
{
};

TEST_F(KitSpringPanelTest, TheContentSpringsToItsTargetWhileTheClipRegionStaysOnScreen)
{
    KitPanel* panel = NewPanel("Scroll");
    panel->set_clipMode(KitClipMode::SoftEdges);
    KitSpringPanel* spring = KitSpringPanel::Begin(panel->get_gameObject(), Vector3(0.0f, 120.0f, 0.0f), 8.0f);
    EXPECT_EQ(KitSpringPanel::Begin(panel->get_gameObject(), Vector3(0.0f, 120.0f, 0.0f), 8.0f), spring)
        << "one spring per object";
    // After one frame the panel must be strictly between start and target, which rules out a jump.
    m_Loop->RunFrame();
    const float partWay = panel->get_transform()->get_localPosition().y;
    EXPECT_GT(partWay, 0.0f);
    EXPECT_LT(partWay, 120.0f);
    // Long enough to arrive. The final position is compared exactly, because the spring snaps to
    // its target instead of stopping just short.
    m_Loop->RunFrames(40);
    EXPECT_EQ(panel->get_transform()->get_localPosition(), Vector3(0.0f, 120.0f, 0.0f));
    EXPECT_NEAR(panel->get_clipShift().y, -120.0f, 0.01f) << "the clip offset moved the other way";
    EXPECT_FALSE(spring->get_enabled());
}
}
