/*
 * Checks what a panel's clipping does on the script side: which modes count as layers, how the
 * clip rectangle is rounded, widened, shifted and handed to draw calls, and how visibility tests
 * and KeepInside use it. The tests build panels in the scene fixture and read the results straight
 * from them; frames are run only where the loop has work to do, such as moving a spring. A clip
 * region is centre x, centre y, width and height, so its limits lie half a size to either side of
 * the centre.
 */
#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Rigidbody.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "Tests/Support/UI/KitPanelScene.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Kernel/UIDrawCall.h"
#include "WidgetKit/Widgets/KitSpringPosition.h"

#include <gtest/gtest.h>

namespace
{
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;
using KestrumEngine::Vector4;

class KitPanelClippingTest : public kestrum::test::KitPanelScene
{
protected:
    // Resolves the enclosing panel at once, after the mode is set, so that a test can read layer
    // counts without running a frame. Nesting goes through the parent's game object; a null parent
    // gives a top-level panel.
    KitPanel* NewClipPanel(const char* name, KitClipMode mode, KitPanel* parent = nullptr)
    {
        KitPanel* panel = NewPanel(name, parent != nullptr ? parent->get_gameObject() : nullptr);
        panel->set_clipMode(mode);
        panel->FindEnclosingPanel();
        return panel;
    }
};

TEST_F(KitPanelClippingTest, OnlyTextureAndSoftEdgePanelsCountAsClipLayers)
{
    KitPanel* outer = NewClipPanel("Outer", KitClipMode::ConstrainOnly);
    KitPanel* middle = NewClipPanel("Middle", KitClipMode::ByTexture, outer);
    KitPanel* inner = NewClipPanel("Inner", KitClipMode::SoftEdges, middle);
    // SoftEdges adds one layer and ByTexture another, 1 + 1 = 2; the ConstrainOnly panel at the
    // root adds none.
    EXPECT_EQ(inner->get_clipLayerCount(), 2);
    EXPECT_EQ(middle->get_clipLayerCount(), 1);
    EXPECT_EQ(outer->get_clipLayerCount(), 0);
    EXPECT_TRUE(inner->get_hasCumulativeClipping());
    // ConstrainOnly keeps a region but cuts nothing, so these two answers have to differ.
    EXPECT_TRUE(outer->get_usesClipRegion());
    EXPECT_FALSE(outer->get_hasClipping());
}

TEST_F(KitPanelClippingTest, PlacedRectanglesGetWholeEvenSizes)
{
    // Sizes become whole, odd ones go down to the next even number, and 2 is the least: 7.6 gives
    // 8, 9 gives 8, 0 and 1 give 2.
    const std::pair<float, float> widths[] = {{1.0f, 2.0f}, {7.6f, 8.0f}, {9.0f, 8.0f}, {0.0f, 2.0f}, {10.0f, 10.0f}};
    KitPanel* panel = NewClipPanel("Panel", KitClipMode::SoftEdges);
    for (const auto& [width, expected] : widths)
    {
        // The centre must land on 3 and -3; cutting off the fraction of -2.6 would give -2. The
        // height 41 is odd and goes down to 40.
        panel->PlaceRect(3.4f, -2.6f, width, 41.0f);
        EXPECT_EQ(panel->get_baseClipRegion(), Vector4(3.0f, -3.0f, expected, 40.0f)) << width;
    }
}

TEST_F(KitPanelClippingTest, AnAnchoredClipRegionIsNeverNarrowerThanItsSoftness)
{
    KestrumEngine::GameObject* target = NewHost("Target");
    KitPanel* panel = NewClipPanel("Panel", KitClipMode::SoftEdges);
    // The softness of 20 exceeds the 10 pixels between the side edges and so decides the width.
    // The height, 30 + 30 = 60, is well over 4 and stays.
    panel->clipEdgeSoftness = Vector2(20.0f, 4.0f);
    // Edges 10 pixels apart around the target's position.
    panel->SetAnchorTarget(target, -5, -30, 5, 30);
    EXPECT_EQ(panel->get_baseClipRegion(), Vector4(0.0f, 0.0f, 20.0f, 60.0f));
}

TEST_F(KitPanelClippingTest, ASmallClipShiftIsIgnoredAndARealOneMovesEnclosedPanels)
{
    KitPanel* outer = NewClipPanel("Outer", KitClipMode::SoftEdges);
    KitPanel* middle = NewClipPanel("Middle", KitClipMode::Unclipped, outer);
    KitPanel* inner = NewClipPanel("Inner", KitClipMode::Unclipped, middle);
    KitPanel* beside = NewClipPanel("Beside", KitClipMode::Unclipped);
    // The first frame runs before the flags are cleared, so that what is seen below comes from
    // set_clipShift alone.
    m_Loop->RunFrame();
    outer->clipChanged = false;
    for (KitPanel* panel : {middle, inner, beside})
    {
        panel->clipChanged = false;
        // A marker that differs from the -1 expected after the real shift.
        panel->transformFrame = 7;
    }
    // The shift is dropped, not stored: the old zero still reads back.
    outer->set_clipShift(Vector2(0.0005f, 0.0f));
    EXPECT_FALSE(outer->clipChanged) << "within 0.001 nothing happens";
    EXPECT_EQ(outer->get_clipShift(), Vector2(0.0f, 0.0f));

    outer->set_clipShift(Vector2(0.0f, 12.0f));
    EXPECT_EQ(outer->GetClipOffset(), Vector2(0.0f, 12.0f));
    // The middle and inner panels clip nothing themselves, yet the change has to reach both, two
    // levels down.
    for (KitPanel* panel : {outer, middle, inner})
    {
        EXPECT_TRUE(panel->clipChanged) << panel->get_gameObject()->get_name()->ToUtf8();
        EXPECT_EQ(panel->transformFrame, -1);
        EXPECT_GT(panel->cullDelayUntil, 0.0f);
    }
    EXPECT_FALSE(beside->clipChanged) << "not enclosed";
}

TEST_F(KitPanelClippingTest, VisibilityFollowsAlphaModeAndTheClipRectangle)
{
    KitPanel* panel = NewClipPanel("Panel", KitClipMode::Unclipped);
    EXPECT_TRUE(panel->IsInView(Vector3(5000.0f, 0.0f, 0.0f))) << "an unclipped panel sees everything";
    // Not quite zero, but low enough to hide even a point that an unclipped panel would otherwise
    // see.
    panel->set_panelAlpha(0.0005f);
    EXPECT_FALSE(panel->IsInView(Vector3(0.0f, 0.0f, 0.0f))) << "a transparent panel sees nothing";

    panel->set_panelAlpha(1.0f);
    panel->set_clipMode(KitClipMode::SoftEdges);
    // x runs from 10 - 50 = -40 to 10 + 50 = 60 and y from -25 to 25, so (60, 25) is the very
    // corner and 60.5 is half a pixel out.
    panel->set_baseClipRegion(Vector4(10.0f, 0.0f, 100.0f, 50.0f));
    EXPECT_TRUE(panel->IsInView(Vector3(60.0f, 25.0f, 0.0f))) << "the edge is inside";
    EXPECT_FALSE(panel->IsInView(Vector3(60.5f, 0.0f, 0.0f)));

    kestrum::test::KitTestQuad* quad = NewQuad("Quad", panel, 0, NewMaterial("Plain"));
    // The quad's centre is already past the edge at 60, so a true answer has to come from its
    // extent.
    quad->get_transform()->set_localPosition(Vector3(65.0f, 0.0f, 0.0f));
    EXPECT_TRUE(panel->IsInView(quad)) << "half of it is inside";
    quad->get_transform()->set_localPosition(Vector3(75.0f, 0.0f, 0.0f));
    EXPECT_FALSE(panel->IsInView(quad));
}

TEST_F(KitPanelClippingTest, KeepInsideMovesOnlyATargetThatSticksOut)
{
    KitPanel* panel = NewClipPanel("Panel", KitClipMode::SoftEdges);
    panel->set_baseClipRegion(Vector4(0.0f, 0.0f, 200.0f, 100.0f));
    // Leaves the soft edge out of the limits, which are then the full -100..100 across and -50..50
    // up.
    panel->padBySoftness = false;
    KestrumEngine::GameObject* content = NewHost("Content");
    // Under the panel, the target's local position is measured in the panel's space.
    content->get_transform()->set_parent(panel->get_transform());
    KestrumEngine::Transform* target = content->get_transform();

    EXPECT_FALSE(panel->KeepInside(target, KestrumEngine::Bounds(Vector3(0, 0, 0), Vector3(50, 50, 0)), true));
    EXPECT_EQ(target->get_localPosition(), Vector3(0, 0, 0));

    // 20 pixels out on the right.
    EXPECT_TRUE(panel->KeepInside(target, KestrumEngine::Bounds(Vector3(95, 0, 0), Vector3(50, 50, 0)), true));
    // The bounds reach 95 + 25 = 120 where the limit is 100, hence 20 to the left.
    EXPECT_EQ(target->get_localPosition(), Vector3(-20, 0, 0));

    // Bounds measured before the move: the spring aims 20 further.
    EXPECT_TRUE(panel->KeepInside(target, KestrumEngine::Bounds(Vector3(95, 0, 0), Vector3(50, 50, 0)), false));
    auto* spring = content->GetComponent<KitSpringPosition>();
    ASSERT_NE(spring, nullptr) << "the slow form springs there";
    // The target already stands at -20 and the unchanged bounds ask for 20 more, hence -40.
    EXPECT_EQ(spring->target, Vector3(-40, 0, 0));
    EXPECT_FLOAT_EQ(spring->strength, 13.0f);
    m_Loop->RunFrames(40);
    EXPECT_EQ(target->get_localPosition(), Vector3(-40, 0, 0));
    EXPECT_FALSE(spring->get_enabled()) << "arrived, the spring switches itself off";
}

TEST_F(KitPanelClippingTest, DrawCallsGetTheClipRegionAsHalfSizes)
{
    KitPanel* panel = NewClipPanel("Panel", KitClipMode::SoftEdges);
    panel->set_baseClipRegion(Vector4(10.0f, 20.0f, 100.0f, 60.0f));
    panel->set_clipShift(Vector2(5.0f, 0.0f));
    panel->PlaceBatches();
    // The shift goes into the centre, 10 + 5 = 15, and the sizes 100 and 60 are halved.
    EXPECT_EQ(panel->drawCallClipRegion, Vector4(15.0f, 20.0f, 50.0f, 30.0f));
    panel->set_clipMode(KitClipMode::Unclipped);
    panel->PlaceBatches();
    // The region falls back to a 1024 x 768 screen around the origin, the old rectangle and shift
    // playing no part.
    EXPECT_EQ(panel->drawCallClipRegion, Vector4(0.0f, 0.0f, 512.0f, 384.0f)) << "half the screen";
}
}

namespace
{
TEST_F(KitPanelClippingTest, ATopLevelPanelUnderA3DPickingCameraGetsAKinematicBody)
{
    struct Case
    {
        UICamera::RaycastMode mode;
        bool body;
    };
    const Case cases[] = {{UICamera::RaycastMode::Widgets3D, true},
                          {UICamera::RaycastMode::Scene3D, true},
                          {UICamera::RaycastMode::Scene2D, false}};
    for (const Case& c : cases)
    {
        KestrumEngine::GameObject* cameraHost = NewHost("Camera");
        auto* camera = cameraHost->AddComponent<KestrumEngine::Camera>();
        // Bit 5 is the layer given to both panels below, so this camera sees them.
        camera->set_cullingMask(1 << 5);
        auto* eventCamera = cameraHost->AddComponent<UICamera>();
        eventCamera->raycastMode = c.mode;
        KitPanel* top = NewPanel("Top");
        top->get_gameObject()->set_layer(5);
        KitPanel* nested = NewPanel("Nested", top->get_gameObject());
        nested->get_gameObject()->set_layer(5);
        // Picking mode, mask and layers are all set before this frame, so the panels find them
        // when it runs.
        m_Loop->RunFrame();
        EXPECT_EQ(KitAlive(top->get_gameObject()->GetComponent<KestrumEngine::Rigidbody>()), c.body)
            << static_cast<int>(c.mode);
        EXPECT_FALSE(KitAlive(nested->get_gameObject()->GetComponent<KestrumEngine::Rigidbody>()))
            << "only a top-level panel";
        // An event camera goes before its object (see the kit's other tests).
        KestrumEngine::Object::DestroyImmediate(eventCamera);
        KestrumEngine::Object::DestroyImmediate(cameraHost);
        // The nested panel goes with its parent. Each case clears up after itself, so the next one
        // meets only its own camera.
        KestrumEngine::Object::DestroyImmediate(top->get_gameObject());
    }
}
}
