// The road of one tap into the 2D world: a scripted touch reaches the input manager through the
// host's injector, and script code turns it into a world point under an orthographic camera and
// asks the 2D physics for the colliders under it.

#include "Platform/Corvane/Array.h"
#include "Platform/Shell/HeadlessHost.h"
#include "Platform/Shell/InputScript.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "ScriptAPI/Physics/Physics2D.h"
#include "Tests/UISystem/EventSystem/StandaloneInputModuleTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <tuple>
#include <vector>

namespace physics2d_tap_tests
{
using KestrumEngine::BoxCollider2D;
using KestrumEngine::Camera;
using KestrumEngine::GameObject;
using KestrumEngine::Physics2D;
using KestrumEngine::RaycastHit2D;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

// Puts four boxes over one point at different depths, and a fifth away from them, in front of an
// orthographic main camera. Tests inject a touch with Touch and then query, or query the 2D
// physics directly.
class Physics2DTapTest : public input_module_tests::StandaloneModuleTest
{
protected:
    void SetUp() override
    {
        StandaloneModuleTest::SetUp();
        // The real 2D module answers, not the scripted doubles.
        m_Queries.reset();
        Camera* camera = NewCamera("Main Camera");
        camera->set_orthographic(true);
        // The orthographic size is half the view's height in world units, so 5 shows 10 units from
        // bottom to top.
        camera->set_orthographicSize(5.0f);
        // Camera::get_main finds the camera by this tag, and CollidersUnderTheTouch relies on it.
        TagAsMainCamera(camera);
        m_Objects.push_back(camera->get_gameObject());
        // The boxes share x and y and differ in z, so one point query can find them all and only
        // depth tells them apart. They are created with depths 1, 3, -2 and 0.5, so creation order
        // cannot pass for the expected depth order.
        for (const auto& [name, z, trigger] :
             {std::tuple{"one", 1.0f, false}, std::tuple{"three", 3.0f, false}, std::tuple{"minus two", -2.0f, false},
              std::tuple{"trigger", 0.5f, true}})
        {
            GameObject* object = NewHost(name);
            object->get_transform()->set_position(Vector3(0.1f, -0.1f, z));
            object->AddComponent<BoxCollider2D>()->set_isTrigger(trigger);
            m_Objects.push_back(object);
        }
        GameObject* apart = NewHost("apart");
        apart->get_transform()->set_position(Vector3(3, 3, 0));
        apart->AddComponent<BoxCollider2D>();
        m_Objects.push_back(apart);
    }
    void TearDown() override
    {
        // The objects go before the base fixture is torn down, while the setup they were created
        // in still stands.
        for (GameObject* object : m_Objects)
            KestrumEngine::Object::DestroyImmediate(object);
        StandaloneModuleTest::TearDown();
    }

    // Runs the touch lines through the host without a display, then one frame and the 2D step.
    void Touch(const std::string& script)
    {
        std::string error;
        // A failed ASSERT leaves this function but not the test that called it, which is one
        // reason tests check the touch count afterwards.
        ASSERT_TRUE(shell::RunInputScript(m_Host, *m_Injector, script, error)) << error;
        Frame();
        GetPhysics2DWorldManager()->FixedUpdate();
    }

    // What the game's tap handler does: the first touch as a world point, and the colliders there.
    static std::vector<std::string> CollidersUnderTheTouch()
    {
        // Needs a touch in the current frame, so Touch has to run first.
        const Vector2 screen = KestrumEngine::Input::GetTouch(0).position;
        // The z of 10 is a distance from the camera; under an orthographic projection it does not
        // change the resulting x and y.
        const Vector3 world = Camera::get_main()->ScreenToWorldPoint(Vector3(screen.x, screen.y, 10.0f));
        // With a zero direction the ray never leaves its origin, so the query finds the colliders
        // containing that point whatever the distance. The mask -1 has all bits set and admits all
        // layers.
        corvane::Array<RaycastHit2D>* hits =
            Physics2D::RaycastAll(Vector2(world.x, world.y), Vector2(0, 0), std::numeric_limits<float>::infinity(), -1);
        std::vector<std::string> names;
        // A function that returns a value cannot use ASSERT, so the failure is recorded here and
        // the check below avoids walking a null array.
        EXPECT_NE(hits, nullptr) << "an empty array at worst";
        if (hits == nullptr)
            return names;
        for (RaycastHit2D& hit : *hits)
            names.push_back(hit.get_collider()->get_gameObject()->get_name()->ToUtf8());
        return names;
    }

    shell::HeadlessHost m_Host;
    std::vector<GameObject*> m_Objects;
};

TEST_F(Physics2DTapTest, ATapInTheMiddleFindsEveryColliderUnderItNearestDepthFirst)
{
    Touch("touch-down 1 160 240\n");
    ASSERT_EQ(KestrumEngine::Input::get_touchCount(), 1);
    EXPECT_EQ(CollidersUnderTheTouch(), (std::vector<std::string>{"minus two", "trigger", "one", "three"}));

    // The same point asked directly, without a touch. It finds the same number of colliders, and
    // the ends of the array are the boxes at z -2 and z 3.
    corvane::Array<KestrumEngine::Collider2D*>* under = Physics2D::OverlapPointAll(Vector2(0, 0), -1);
    ASSERT_EQ(under->GetLength(), 4u);
    EXPECT_EQ((*under)[0]->get_gameObject()->get_name()->ToUtf8(), "minus two");
    EXPECT_EQ((*under)[3]->get_gameObject()->get_name()->ToUtf8(), "three");
}

TEST_F(Physics2DTapTest, ATapBesideTheBoxesFindsAnEmptyArray)
{
    Touch("touch-down 1 40 40\n");
    // Without this check an injected touch that never arrived could look like a tap that hit
    // nothing.
    ASSERT_EQ(KestrumEngine::Input::get_touchCount(), 1);
    EXPECT_EQ(CollidersUnderTheTouch(), std::vector<std::string>{});
}

TEST_F(Physics2DTapTest, TheTapFollowsTheQuerySettingsAndFindsAnEmptyArrayWhenQueriesMayNotStartInColliders)
{
    kestrum::test::EngineManagerScope<Physics2DSettings> settings(kPhysics2DSettingsSlot);
    Touch("touch-down 1 160 240\n");
    // The flags change between queries with no new touch or physics step, so each query goes by
    // the settings as they stand when it is made.
    settings->SetQueriesHitTriggers(false);
    EXPECT_EQ(CollidersUnderTheTouch(), (std::vector<std::string>{"minus two", "one", "three"}));
    settings->SetQueriesHitTriggers(true);
    // The zero-length ray starts inside each collider it could find, so excluding those leaves
    // nothing.
    settings->SetQueriesStartInColliders(false);
    EXPECT_EQ(CollidersUnderTheTouch(), std::vector<std::string>{});
}

TEST_F(Physics2DTapTest, AHitWhoseColliderWasDestroyedComparesItsColliderEqualToNull)
{
    corvane::Array<RaycastHit2D>* hits =
        Physics2D::RaycastAll(Vector2(0, 0), Vector2(0, 0), std::numeric_limits<float>::infinity(), -1);
    ASSERT_EQ(hits->GetLength(), 4u);
    KestrumEngine::Collider2D* nearest = (*hits)[0].get_collider();
    // The implicit conversion tells whether the engine object is alive, which is not the same as
    // the pointer being non-null: after the destruction it gives false although the pointer is
    // unchanged.
    ASSERT_TRUE(KestrumEngine::Object::op_Implicit(nearest));
    KestrumEngine::Object::DestroyImmediate(nearest);
    EXPECT_FALSE(KestrumEngine::Object::op_Implicit((*hits)[0].get_collider()));
    EXPECT_EQ((*hits)[0].get_collider(), nearest) << "the record still holds the script object";
}
}
