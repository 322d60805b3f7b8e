#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/UI/KitTouchScene.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Widgets/KitDragCamera.h"
#include "WidgetKit/Widgets/KitDraggableCamera.h"
#include "WidgetKit/Widgets/KitSpringPosition.h"

#include <gtest/gtest.h>

namespace kit_draggable_camera_tests
{
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

// The scene's camera (showing x 0-320, y 0-480 around (160, 240)) over content twice as large in
// each direction, centred on it.
class KitDraggableCameraTest : public kestrum::test::KitTouchScene
{
protected:
    KitDraggableCamera* NewDraggable(KitDragMotion motion)
    {
        UICamera* eye = NewEventCamera("Eye", 0.0f);
        KitPanel* panel = NewPanel("Map");
        kestrum::test::KitTestQuad* ground = NewQuad("Ground", panel, 0, m_Material);
        ground->ApplySize(640, 960);
        ground->get_transform()->set_position(Vector3(160.0f, 240.0f, 0.0f));
        auto* draggable = eye->get_gameObject()->AddComponent<KitDraggableCamera>();
        draggable->boundsRoot = panel->get_transform();
        draggable->dragMotion = motion;
        m_Eye = eye->get_transform();
        return draggable;
    }
    float EyeX() { return m_Eye->get_position().x; }

    KestrumEngine::Transform* m_Eye = nullptr;
};

TEST_F(KitDraggableCameraTest, TheFirstDragIsSwallowedAndLaterOnesMoveAgainstTheFinger)
{
    KitDraggableCamera* draggable = NewDraggable(KitDragMotion::InertiaAndSpring);
    draggable->dragScale = Vector2(2.0f, 1.0f);
    Frame();
    draggable->SetPressed(true);
    draggable->DragBy(Vector2(10.0f, 5.0f));
    EXPECT_EQ(m_Eye->get_position(), Vector3(160.0f, 240.0f, -10.0f)) << "the drag the event camera needed";
    draggable->DragBy(Vector2(10.0f, 5.0f));
    EXPECT_EQ(m_Eye->get_position(), Vector3(140.0f, 235.0f, -10.0f));
    EXPECT_GT(draggable->inertia.get_magnitude(), 0.0f);
    draggable->SetPressed(true);
    EXPECT_EQ(draggable->inertia, Vector2(0.0f, 0.0f)) << "a new press forgets the inertia";
}

TEST_F(KitDraggableCameraTest, WithoutInertiaSpringsAPastTheBoundsDragSnapsBackAtOnce)
{
    for (const KitDragMotion motion : {KitDragMotion::NoInertia, KitDragMotion::Inertia})
    {
        SCOPED_TRACE(static_cast<int>(motion));
        KitDraggableCamera* draggable = NewDraggable(motion);
        draggable->skipFirstDrag = false;
        Frame();
        draggable->SetPressed(true);
        draggable->DragBy(Vector2(200.0f, 0.0f));
        EXPECT_NEAR(EyeX(), 0.0f, 0.01f) << "the view's left edge stops at the content's";
        EXPECT_EQ(draggable->inertia, Vector2(0.0f, 0.0f));
    }
}

TEST_F(KitDraggableCameraTest, WithSpringsTheViewGoesPastAndSpringsBackOnRelease)
{
    KitDraggableCamera* draggable = NewDraggable(KitDragMotion::InertiaAndSpring);
    draggable->skipFirstDrag = false;
    Frame();
    draggable->SetPressed(true);
    draggable->DragBy(Vector2(200.0f, 0.0f));
    EXPECT_NEAR(EyeX(), -40.0f, 0.01f);
    draggable->SetPressed(false);
    auto* spring = m_Eye->get_gameObject()->GetComponent<KitSpringPosition>();
    ASSERT_NE(spring, nullptr);
    EXPECT_FLOAT_EQ(spring->strength, 13.0f);
    EXPECT_TRUE(spring->worldSpace);
    EXPECT_TRUE(spring->ignoreTimeScale);
    EXPECT_NEAR(spring->target.x, 0.0f, 0.01f);
}

TEST_F(KitDraggableCameraTest, AWheelTurnTheOtherWayCancelsThePendingMovement)
{
    KitDraggableCamera* draggable = NewDraggable(KitDragMotion::InertiaAndSpring);
    draggable->wheelFactor = 2.0f;
    Frame();
    const struct
    {
        float delta;
        float pending;
    } steps[] = {{1.0f, 2.0f}, {1.0f, 4.0f}, {-1.0f, -2.0f}, {0.0f, 0.0f}};
    for (const auto& step : steps)
    {
        draggable->ScrollBy(step.delta);
        EXPECT_FLOAT_EQ(draggable->wheelScroll, step.pending) << step.delta;
    }
}

TEST_F(KitDraggableCameraTest, WithoutABoundsRootItLogsAndSwitchesOff)
{
    KitDraggableCamera* draggable = NewDraggable(KitDragMotion::InertiaAndSpring);
    draggable->boundsRoot = nullptr;
    const int before = ErrorsContaining("needs a bounds root");
    Frame();
    EXPECT_EQ(ErrorsContaining("needs a bounds root") - before, 1);
    EXPECT_FALSE(draggable->get_enabled());
}

TEST_F(KitDraggableCameraTest, TheForwarderFindsTheCameraAboveAndHandsItsEventsOn)
{
    KitDraggableCamera* draggable = NewDraggable(KitDragMotion::InertiaAndSpring);
    draggable->skipFirstDrag = false;
    KestrumEngine::GameObject* handle = NewHost("Handle");
    handle->get_transform()->set_parent(m_Eye);
    auto* forwarder = handle->AddComponent<KitDragCamera>();
    EXPECT_EQ(forwarder->targetCamera, draggable);
    Frame();
    forwarder->OnPointerPress(true);
    EXPECT_TRUE(draggable->isPressed);
    forwarder->OnDragMove(Vector2(0.0f, 10.0f));
    EXPECT_NEAR(m_Eye->get_position().y, 230.0f, 0.01f);
    forwarder->set_enabled(false);
    forwarder->OnPointerPress(false);
    EXPECT_TRUE(draggable->isPressed) << "a disabled forwarder hands nothing on";
}
}
