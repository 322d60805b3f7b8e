// Trigger colliders that follow a widget: which collider is sized or added, and to what.

#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "Tests/Support/UI/KitTouchScene.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Kernel/KitWidget.h"

#include <gtest/gtest.h>

namespace zindle_tools_collider_tests
{
using KestrumEngine::BoxCollider;
using KestrumEngine::BoxCollider2D;
using KestrumEngine::GameObject;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;
using KestrumEngine::Vector4;

// Checks which collider EnsureWidgetCollider leaves on an object and how the box then tracks its
// widget. The event camera decides between a 3D and a 2D box, and an existing sphere is kept. Once
// fitCollider is set, ApplySize and SetPivotRaw update the box without another call from the test,
// while FitWidgetCollider sizes a box that is already there. Box centres are measured from the
// object's origin, so they depend on the pivot.
class ZindleToolsColliderTest : public kestrum::test::KitTouchScene
{
protected:
    KitWidget* NewWidget(int32_t width, int32_t height)
    {
        auto* widget = NewHost("Widget")->AddComponent<KitWidget>();
        widget->ApplySize(width, height);
        return widget;
    }
    // Takes the expected value first and compares component by component with gtest's small float
    // tolerance.
    static void ExpectVector(Vector3 expected, Vector3 actual)
    {
        EXPECT_FLOAT_EQ(expected.x, actual.x);
        EXPECT_FLOAT_EQ(expected.y, actual.y);
        EXPECT_FLOAT_EQ(expected.z, actual.z);
    }
};

TEST_F(ZindleToolsColliderTest, AWidgetWithoutColliderGetsATriggerBoxThatFollowsItsSize)
{
    KitWidget* widget = NewWidget(40, 20);
    // Pivot 0 is the top left corner, so the centre of the box lies half the width to the right
    // and half the height down: 40 / 2 = 20 and -20 / 2 = -10.
    widget->SetPivotRaw(0);
    ZindleTools::EnsureWidgetCollider(widget->get_gameObject());
    auto* box = widget->GetComponent<BoxCollider>();
    ASSERT_TRUE(KitAlive(box)) << "no event camera picks in 2D: a 3D box";
    EXPECT_TRUE(box->get_isTrigger());
    EXPECT_TRUE(widget->fitCollider);
    {
        SCOPED_TRACE("top-left pivot");
        ExpectVector(Vector3(20.0f, -10.0f, 0.0f), box->get_center());
    }
    ExpectVector(Vector3(40.0f, 20.0f, 0.0f), box->get_size());

    widget->ApplySize(60, 30);
    {
        SCOPED_TRACE("a new size moves the box with it");
        ExpectVector(Vector3(60.0f, 30.0f, 0.0f), box->get_size());
    }
    // Pivot 4 is the middle, which puts the centre of the box on the origin whatever the size is.
    widget->SetPivotRaw(4);
    {
        SCOPED_TRACE("so does a new pivot");
        ExpectVector(Vector3(0.0f, 0.0f, 0.0f), box->get_center());
    }
}

TEST_F(ZindleToolsColliderTest, OnlyTheDrawnPartOfAPartlyDrawnWidgetIsPicked)
{
    KitWidget* widget = NewWidget(40, 20);
    auto* box = widget->get_gameObject()->AddComponent<BoxCollider>();
    // These fractions keep the left half. The widget spans -20 to 20 and its drawn part -20 to 0,
    // hence a centre of -10 and a width of 20, with the height unchanged.
    widget->set_drawFraction(Vector4(0.0f, 0.0f, 0.5f, 1.0f));
    ZindleTools::FitWidgetCollider(widget->get_gameObject());
    ExpectVector(Vector3(-10.0f, 0.0f, 0.0f), box->get_center());
    ExpectVector(Vector3(20.0f, 20.0f, 0.0f), box->get_size());
}

TEST_F(ZindleToolsColliderTest, ASphereIsLeftAloneAndAnObjectWithoutWidgetTakesTheBoundsBelow)
{
    KitWidget* round = NewWidget(40, 20);
    auto* sphere = round->get_gameObject()->AddComponent<KestrumEngine::SphereCollider>();
    // The sphere is accepted as the object's collider, so no box is added beside it, and
    // fitCollider stays false.
    ZindleTools::EnsureWidgetCollider(round->get_gameObject());
    EXPECT_TRUE(KitAlive(sphere));
    EXPECT_FALSE(KitAlive(round->GetComponent<BoxCollider>()));
    EXPECT_FALSE(round->fitCollider);

    GameObject* group = NewHost("Group");
    // The child covers 0 to 30 by 0 to 10 in the group's space, so the box is centred on (15, 5)
    // and not on the group's origin.
    KitWidget* child = NewWidget(30, 10);
    child->get_transform()->set_parent(group->get_transform());
    child->get_transform()->set_localPosition(Vector3(15.0f, 5.0f, 0.0f));
    ZindleTools::EnsureWidgetCollider(group);
    auto* box = group->GetComponent<BoxCollider>();
    ASSERT_TRUE(KitAlive(box));
    ExpectVector(Vector3(15.0f, 5.0f, 0.0f), box->get_center());
    ExpectVector(Vector3(30.0f, 10.0f, 0.0f), box->get_size());
}

TEST_F(ZindleToolsColliderTest, UnderAnEventCameraThatPicksIn2DTheBoxIs2D)
{
    UICamera* camera = NewEventCamera("Eye", 0.0f);
    // The camera's mode and the widget's layer are both set before EnsureWidgetCollider runs,
    // because that call settles which kind of box is made.
    camera->raycastMode = UICamera::RaycastMode::Widgets2D;
    KitWidget* widget = NewWidget(40, 20);
    widget->get_gameObject()->set_layer(camera->get_gameObject()->get_layer());
    ZindleTools::EnsureWidgetCollider(widget->get_gameObject());
    EXPECT_FALSE(KitAlive(widget->GetComponent<BoxCollider>()));
    auto* box = widget->GetComponent<BoxCollider2D>();
    ASSERT_TRUE(KitAlive(box));
    EXPECT_EQ(box->get_size(), Vector2(40.0f, 20.0f));
    // The same fraction halves a 3D box in the test above.
    widget->set_drawFraction(Vector4(0.0f, 0.0f, 0.5f, 1.0f));
    EXPECT_EQ(box->get_size(), Vector2(40.0f, 20.0f)) << "a 2D box takes the whole rectangle";
}

TEST_F(ZindleToolsColliderTest, AnOldScaleSizedWidgetTakesItsColliderAlong)
{
    GameObject* host = NewHost("Old");
    // The scale carries the size here, since ApplySize is never called: the box takes 20 x 30 from
    // it, with a depth of 0 and not the scale's 1.
    host->get_transform()->set_localScale(Vector3(20.0f, 30.0f, 1.0f));
    auto* box = host->AddComponent<BoxCollider>();
    host->AddComponent<KitWidget>();
    // The box is checked only after a whole frame, when the new widget has been through its start.
    m_Loop->RunFrame();
    ExpectVector(Vector3(20.0f, 30.0f, 0.0f), box->get_size());
}
}
