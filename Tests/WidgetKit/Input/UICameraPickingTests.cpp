/*
 * Puts objects under one screen point and checks which of them UICamera::PickTarget leaves in
 * rayTarget. Place builds a widget inside its own panel, and Picked runs a frame and turns the
 * result of the pick into a name. That frame has to come between a change to the scene and the
 * pick, since panels refresh their alpha and clipping in it. The tests cover widget depth, lone
 * hits without a depth, redirection to a rigidbody, 2D colliders and a widget's own hit test.
 */
#include "Game/Base/GameAssembly.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "ScriptAPI/Physics/Rigidbody.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "Tests/Support/UI/KitTouchScene.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Kernel/KitHitTest.h"

#include <gtest/gtest.h>

#include <string>

namespace ui_camera_picking_tests
{
// A widget's hit test that refuses every point left of x = 100.
class RightHalfOnly : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RightHalfOnly, KestrumEngine::CorvaneBehaviour)
    bool Accepts(KestrumEngine::Vector3 point) { return point.x >= 100.0f; }
};
}

// Accepts must be registered here because the last test finds it by name and parameter count to
// build its delegate.
CORVANE_DEFINE_CLASS(ui_camera_picking_tests::RightHalfOnly, GameAssembly, "Tests.Kit", "RightHalfOnly",
                     corvane::kClassPublic, CORVANE_METHOD(Accepts))

namespace ui_camera_picking_tests
{
using kestrum::test::KitTestQuad;
using KestrumEngine::GameObject;
using KestrumEngine::Vector3;

// One widget under the pick point (100, 240), in a panel of its own.
struct Candidate
{
    const char* name;
    // Weighs a thousand widget depths: panel 1 with widget 0 counts 1000 and beats panel 0 with
    // widget 999.
    int32_t panelDepth;
    int32_t depth;
    // At 0.0005 a widget already counts as hidden and lets the pick go through to the one below.
    float alpha;
    // Its panel clips to a region away from the point.
    bool clippedAway;
    // Nearer the camera (which looks along +z from -10) for a lower z.
    float z;
};

class UICameraPickingTest : public kestrum::test::KitTouchScene
{
protected:
    void SetUp() override
    {
        KitTouchScene::SetUp();
        // Depth 0 leaves room above: a test can add cameras with a greater depth that are asked
        // first.
        m_Camera = NewEventCamera("Eye", 0.0f);
    }
    // Returns the widget's object, whose parent is the panel made for it. Callers remove a
    // candidate by destroying that parent, which takes the widget along.
    GameObject* Place(const Candidate& candidate)
    {
        KitPanel* panel = NewPanel((std::string(candidate.name) + " panel").c_str());
        panel->set_panelDepth(candidate.panelDepth);
        if (candidate.clippedAway)
        {
            panel->set_clipMode(KitClipMode::SoftEdges);
            // The region lies around (300, 400), far from the pick point at (100, 240).
            panel->set_baseClipRegion(KestrumEngine::Vector4(300.0f, 400.0f, 20.0f, 20.0f));
        }
        KitTestQuad* quad = NewTarget(candidate.name, panel, 100.0f, 240.0f, 40, candidate.depth);
        quad->get_transform()->set_position(Vector3(100.0f, 240.0f, candidate.z));
        // The colour is read, changed and written back through the setter, so just the alpha
        // differs from what NewTarget gave the quad.
        KestrumEngine::Color colour = quad->get_color();
        colour.a = candidate.alpha;
        quad->set_color(colour);
        return quad->get_gameObject();
    }
    // Runs a frame, picks at (100, 240) and returns the name of the hit object, or "nothing" when
    // the pick fails. rayTarget is read after a successful pick only.
    std::string Picked()
    {
        // The panels work out alphas and clipping in their late update.
        Frame();
        if (!UICamera::PickTarget(Vector3(100.0f, 240.0f, 0.0f)))
            return "nothing";
        return UICamera::rayTarget->get_name()->ToUtf8();
    }

    UICamera* m_Camera = nullptr;
};

// Two candidates that share the pick point, and the name of the one that must win.
struct PickRow
{
    const char* name;
    Candidate first;
    Candidate second;
    const char* picked;
};

TEST_F(UICameraPickingTest, TheDeepestShownWidgetWins)
{
    // The first two rows swap the z positions and keep the winner, so depth decides and not the
    // distance to the camera. In the rows for the clipped and the faint widget the deeper
    // candidate is hidden, and the pick falls to depth 3.
    const PickRow rows[] = {
        {"depth 7 over depth 3, 3 nearer",
         {"three", 0, 3, 1.0f, false, -1.0f},
         {"seven", 0, 7, 1.0f, false, 1.0f},
         "seven"},
        {"depth 7 over depth 3, 7 nearer",
         {"three", 0, 3, 1.0f, false, 1.0f},
         {"seven", 0, 7, 1.0f, false, -1.0f},
         "seven"},
        {"depth 7 clipped away", {"three", 0, 3, 1.0f, false, -1.0f}, {"seven", 0, 7, 1.0f, true, 1.0f}, "three"},
        {"an almost transparent widget is skipped",
         {"under", 0, 3, 1.0f, false, 1.0f},
         {"faint", 0, 7, 0.0005f, false, -1.0f},
         "under"},
        {"panel depth counts a thousand",
         {"deep widget", 0, 999, 1.0f, false, -1.0f},
         {"deep panel", 1, 0, 1.0f, false, 1.0f},
         "deep panel"},
    };
    for (const PickRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        GameObject* first = Place(row.first);
        GameObject* second = Place(row.second);
        EXPECT_EQ(Picked(), row.picked);
        EXPECT_EQ(UICamera::get_hitBuffer()->count, 0) << "the candidates are cleared after each pick";
        // Both panels go at once, not at the end of a frame, because the next row places its
        // candidates at the same point.
        for (GameObject* placed : {first, second})
            KestrumEngine::Object::DestroyImmediate(placed->get_transform()->get_parent()->get_gameObject());
    }
}

TEST_F(UICameraPickingTest, ASingleHitNeedsNoDepthButCompetingHitsDo)
{
    // With a single hit there is nothing to compare by depth, yet the clipping is still checked.
    GameObject* clipped = Place({"clipped", 0, 3, 1.0f, true, 0.0f});
    EXPECT_EQ(Picked(), "nothing") << "a lone hit must still be shown by its panels";
    KestrumEngine::Object::DestroyImmediate(clipped->get_transform()->get_parent()->get_gameObject());

    // An object whose only widget is switched off: no depth to compete with.
    GameObject* holder = NewHost("Holder");
    holder->get_transform()->set_position(Vector3(100.0f, 240.0f, 0.0f));
    // The collider sits on the holder itself, so the ray hits an object that has no widget of its
    // own.
    holder->AddComponent<KestrumEngine::BoxCollider>()->set_size(Vector3(40.0f, 40.0f, 1.0f));
    KitPanel* panel = NewPanel("Panel");
    KitTestQuad* child = NewQuad("Child", panel, 0, m_Material);
    child->get_transform()->set_parent(holder->get_transform());
    // Leaves the holder without an enabled widget from which a depth could be taken.
    child->set_enabled(false);
    EXPECT_EQ(Picked(), "Holder");
    // The rival stands at z = 1, behind the holder at z = 0 as seen from the camera at -10, and
    // still wins: once two hits compete, the one without a depth drops out.
    Place({"rival", 0, 500, 1.0f, false, 1.0f});
    EXPECT_EQ(Picked(), "rival");
}

TEST_F(UICameraPickingTest, InTheSceneModeTheFirstCamerasFlagDecidesWhetherTheBodyIsReported)
{
    // Takes the fixture's camera out, so that "Top" and "Trying" are the two that take part.
    m_Camera->set_enabled(false);
    UICamera* top = NewEventCamera("Top", 5.0f);
    top->raycastMode = UICamera::RaycastMode::Scene3D;
    top->hitsReachColliders = true;
    UICamera* trying = NewEventCamera("Trying", 1.0f);
    trying->raycastMode = UICamera::RaycastMode::Scene3D;
    // The top camera sees nothing of the layer the body is on; the lower one picks it.
    top->OwnCamera()->set_cullingMask(1 << 5);
    GameObject* body = NewHost("Body");
    body->get_transform()->set_position(Vector3(100.0f, 240.0f, 0.0f));
    // A kinematic body is not moved by gravity, so it stays under the pick point through the
    // frames that Picked runs.
    body->AddComponent<KestrumEngine::Rigidbody>()->set_isKinematic(true);
    GameObject* part = NewHost("Part");
    part->get_transform()->set_parent(body->get_transform());
    // Puts the part exactly on its body, at (100, 240, 0).
    part->get_transform()->set_localPosition(Vector3(0.0f, 0.0f, 0.0f));
    part->AddComponent<KestrumEngine::BoxCollider>()->set_size(Vector3(40.0f, 40.0f, 1.0f));
    EXPECT_EQ(Picked(), "Part");
    // Just the top camera's flag changes. The hit still comes from the lower camera, and the
    // reported object switches from the part to its body.
    top->hitsReachColliders = false;
    EXPECT_EQ(Picked(), "Body") << "redirected to the body above the hit";
}
}

namespace ui_camera_picking_tests
{
TEST_F(UICameraPickingTest, TheTwoDimensionalWidgetModeOrdersTheCollidersAtThePointByDepth)
{
    // Kept in a local for the whole test, so the 2D settings are in place while the colliders are
    // added and picked.
    kestrum::test::EngineManagerScope<Physics2DSettings> settings(kPhysics2DSettingsSlot);
    settings->AwakeFromLoad(0);
    m_Camera->raycastMode = UICamera::RaycastMode::Widgets2D;
    // Both quads share this panel, so their own depths, 9 against 2, decide.
    KitPanel* panel = NewPanel("Flat panel");
    GameObject* low = NewQuad("low", panel, 2, m_Material)->get_gameObject();
    GameObject* high = NewQuad("high", panel, 9, m_Material)->get_gameObject();
    for (GameObject* object : {high, low})
    {
        object->get_transform()->set_position(Vector3(100.0f, 240.0f, 0.0f));
        object->AddComponent<KestrumEngine::BoxCollider2D>()->set_size(KestrumEngine::Vector2(40.0f, 40.0f));
    }
    EXPECT_EQ(Picked(), "high");
    EXPECT_NEAR(UICamera::lastHitPoint.x, 100.0f, 0.001f);
    EXPECT_NEAR(UICamera::lastHitPoint.y, 240.0f, 0.001f);
    EXPECT_EQ(UICamera::lastHitPoint.z, 0.0f) << "on the z = 0 plane";
    // Switching the object off removes its collider from the point, which leaves "low" without a
    // competitor.
    high->SetActive(false);
    EXPECT_EQ(Picked(), "low") << "a lone collider at the point";
}
}

namespace ui_camera_picking_tests
{
TEST_F(UICameraPickingTest, AWidgetsHitTestCanRefuseThePoint)
{
    // "picky" is both deeper and nearer than "under", so it would win at either point if its hit
    // test did not refuse one of them.
    GameObject* under = Place({"under", 0, 3, 1.0f, false, 1.0f});
    GameObject* picky = Place({"picky", 0, 7, 1.0f, false, -1.0f});
    auto* judge = picky->AddComponent<RightHalfOnly>();
    picky->GetComponent<KitWidget>()->hitTest = static_cast<KitHitTest*>(System::MulticastDelegate::New(
        corvane::ClassOf<KitHitTest>(), judge, *corvane::ClassOf<RightHalfOnly>().FindMethod("Accepts", 1)));
    // Picked always uses x = 100, so this test runs the frame itself and then picks at two other
    // points.
    Frame();
    // x = 90 is less than 100, so Accepts returns false and the pick goes on to depth 3. At x =
    // 110 it returns true and "picky" wins.
    ASSERT_TRUE(UICamera::PickTarget(Vector3(90.0f, 240.0f, 0.0f)));
    EXPECT_EQ(UICamera::rayTarget, under);
    ASSERT_TRUE(UICamera::PickTarget(Vector3(110.0f, 240.0f, 0.0f)));
    EXPECT_EQ(UICamera::rayTarget, picky);
}
}
