/*
 * Checks the KitMath functions that go through cameras: screen to local space, and placing one
 * object over another that a different camera sees. The camera is chosen by the object's layer, so
 * each test first decides which layers have one. A fixed 200 by 100 screen replaces the global
 * screen manager for the test, which makes an orthographic view twice as wide as it is high.
 */
#include "Runtime/Settings/ScreenManager.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "Tests/Support/FixedScreen.h"
#include "Tests/Support/UI/KitSceneTest.h"
#include "WidgetKit/Core/KitMath.h"

#include <gtest/gtest.h>

namespace
{
using KestrumEngine::Camera;
using KestrumEngine::GameObject;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

// The expected warning text "layer 5" contains this number, so changing it means changing those
// checks too.
constexpr int32_t kUiLayer = 5;

// A 200 x 100 screen; cameras look along +z from the origin.
class KitMathScreenTest : public kestrum::test::KitSceneTest
{
protected:
    void SetUp() override
    {
        KitSceneTest::SetUp();
        // The global manager will point at a member of this fixture, so the old pointer is kept
        // and put back in TearDown before m_Screen is destroyed.
        m_Previous = GetScreenManager();
        SetScreenManager(&m_Screen);
    }
    void TearDown() override
    {
        SetScreenManager(m_Previous);
        KitSceneTest::TearDown();
    }
    // An orthographic camera of size 1 seeing only the layer.
    Camera* NewUiCamera(int32_t layer)
    {
        auto* camera = NewHost("UICamera")->AddComponent<Camera>();
        camera->set_orthographic(true);
        camera->set_orthographicSize(1);
        // The mask holds one bit per layer: layer 5 gives 1 << 5 = 32, and objects on other layers
        // are not seen by this camera.
        camera->set_cullingMask(1 << layer);
        return camera;
    }
    GameObject* NewOnLayer(const char* name, int32_t layer)
    {
        GameObject* object = NewHost(name);
        object->set_layer(layer);
        return object;
    }

    kestrum::test::FixedScreen m_Screen{200, 100};
    ScreenManager* m_Previous = nullptr;
};

TEST_F(KitMathScreenTest, WithoutACameraTheInputComesBackWithOneWarning)
{
    GameObject* widget = NewOnLayer("Widget", kUiLayer);
    EXPECT_EQ(KitMath::ScreenToLocal(Vector2(12, 34), widget->get_transform()), Vector2(12, 34));
    EXPECT_EQ(EntriesContaining("layer 5"), 1);
    EXPECT_EQ(KitMath::ScreenToParentLocal(Vector2(1, 2), widget->get_transform()), Vector2(1, 2));
    // The count covers the whole test, so 2 means that the second call logged one more entry.
    EXPECT_EQ(EntriesContaining("layer 5"), 2);
}

TEST_F(KitMathScreenTest, ScreenPositionsLandInTheLocalSpaceOfTheTransform)
{
    NewUiCamera(kUiLayer);
    GameObject* parent = NewOnLayer("Parent", kUiLayer);
    parent->get_transform()->set_position(Vector3(1, 0, 0));
    GameObject* child = NewOnLayer("Child", kUiLayer);
    child->get_transform()->set_parent(parent->get_transform());
    child->get_transform()->set_localPosition(Vector3(0, 0.5f, 0));

    // The screen's top-right corner is the camera's world point (2, 1).
    const Vector2 local = KitMath::ScreenToLocal(Vector2(200, 100), child->get_transform());
    // The child stands at world (1, 0.5), so the corner at (2, 1) is (1, 0.5) away from it.
    EXPECT_NEAR(local.x, 1.0f, 1e-5f);
    EXPECT_NEAR(local.y, 0.5f, 1e-5f);
    const Vector2 parentLocal = KitMath::ScreenToParentLocal(Vector2(200, 100), child->get_transform());
    // Measured from the parent at (1, 0), the same corner is (1, 1).
    EXPECT_NEAR(parentLocal.x, 1.0f, 1e-5f);
    EXPECT_NEAR(parentLocal.y, 1.0f, 1e-5f);
    EXPECT_EQ(EntriesContaining("layer"), 0);
}

TEST_F(KitMathScreenTest, PlacingOverAWorldPointUsesBothLayerCameras)
{
    NewUiCamera(kUiLayer);
    Camera* world = NewUiCamera(0);
    // Size 10 shows x from -20 to 20 and y from -10 to 10, so the target at (10, 5) is halfway to
    // the right and top edges. The UI camera of size 1 shows x to 2 and y to 1, where halfway is
    // (1, 0.5).
    world->set_orthographicSize(10);
    GameObject* target = NewOnLayer("Target", 0);
    target->get_transform()->set_position(Vector3(10, 5, 0));
    GameObject* marker = NewOnLayer("Marker", kUiLayer);
    KitMath::PlaceOverWorld(marker->get_transform(), target->get_transform());
    const Vector3 placed = marker->get_transform()->get_localPosition();
    EXPECT_NEAR(placed.x, 1.0f, 1e-5f) << "halfway to the right edge of both views";
    EXPECT_NEAR(placed.y, 0.5f, 1e-5f);

    // Neither camera's mask includes layer 9, so the object has no view to be placed in and keeps
    // its position.
    GameObject* unseen = NewOnLayer("Unseen", 9);
    KitMath::PlaceOverWorld(unseen->get_transform(), target->get_transform());
    EXPECT_EQ(unseen->get_transform()->get_localPosition(), Vector3(0, 0, 0)) << "no camera: nothing happens";
}
}
