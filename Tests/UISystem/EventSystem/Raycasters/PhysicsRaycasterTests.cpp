/*
 * Runs the 3D and 2D raycasters against faked physics queries. A test loads hits into m_Queries,
 * calls Raycast with a pointer event, then checks both the appended results and what the fake
 * recorded about the query. The hits carry the native pointers of real collider components, which
 * is how a result can be traced back to a game object. The tests also pin down which camera is
 * used, and how that camera limits the layer mask and supplies the depth.
 */
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "ScriptAPI/Physics/Rigidbody.h"
#include "ScriptAPI/Rendering/SpriteRenderer.h"
#include "Tests/UISystem/EventSystem/Raycasters/RaycasterTestSupport.h"
#include "UISystem/EventSystem/Raycasters/Physics2DRaycaster.h"
#include "UISystem/EventSystem/Raycasters/PhysicsRaycaster.h"

#include <gtest/gtest.h>

namespace physics_raycaster_tests
{
using KestrumEngine::BoxCollider;
using KestrumEngine::BoxCollider2D;
using KestrumEngine::Camera;
using KestrumEngine::GameObject;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

class PhysicsRaycasterTest : public kestrum::test::RaycasterTest
{
protected:
    // Builds a hit on the z axis with its normal facing back towards the origin. Hit(near, 2.0f),
    // for example, has the point (0, 0, 2), which the test later expects as worldPosition.
    static ::RaycastHit Hit(BoxCollider* collider, float distance)
    {
        return ::RaycastHit{Vector3f(0, 0, distance),
                            Vector3f(0, 0, -1),
                            ~0u,
                            distance,
                            Vector2f(0, 0),
                            static_cast<::Collider*>(collider->GetNativePointer())};
    }
    static ::RaycastHit2D Hit2D(BoxCollider2D* collider, Vector2f point)
    {
        // The 0.5 and 0.1 match neither distance that the 2D test expects, so a result that merely
        // copied one of them would fail.
        return ::RaycastHit2D{point, point, Vector2f(-1, 0),
                              0.5f,  0.1f,  static_cast<::Collider2D*>(collider->GetNativePointer())};
    }
    // The screen position is fixed in here, so callers must raycast with PointerAt(12, 34). The
    // index is the entry's place in the whole list, counting entries that were there before the
    // raycast.
    static void ExpectResult(const RaycastResult& result, GameObject* hit, RaycasterBase* raycaster, float distance,
                             float index)
    {
        EXPECT_EQ(result.get_gameObject(), hit);
        EXPECT_EQ(result.module, raycaster);
        EXPECT_FLOAT_EQ(result.distance, distance);
        EXPECT_EQ(result.index, index);
        EXPECT_EQ(result.depth, 0);
        EXPECT_EQ(result.screenPosition, Vector2(12.0f, 34.0f));
    }
};

TEST_F(PhysicsRaycasterTest, TheEventCameraIsTheObjectsOwnElseTheMainOneElseNone)
{
    auto* raycaster = NewHost("Picker")->AddComponent<PhysicsRaycaster>();
    // With neither an own camera nor a main one, depth and mask fall back to fixed values instead
    // of being read from a camera.
    EXPECT_EQ(raycaster->get_eventCamera(), nullptr);
    EXPECT_EQ(raycaster->get_depth(), 16777215);
    EXPECT_EQ(raycaster->get_finalEventMask(), -1);
    RaycastResultList* results = RaycastResultList::New();
    auto* target = NewHost("Target")->AddComponent<BoxCollider>();
    // A hit is waiting in the fake, so the empty list below is due to the missing camera and not
    // to a lack of hits.
    m_Queries->physics.hits = {Hit(target, 3.0f)};
    raycaster->Raycast(PointerAt(12.0f, 34.0f), results);
    EXPECT_EQ(results->get_Count(), 0) << "no camera, nothing appended";
    EXPECT_EQ(m_Queries->physics.queries, 0) << "and nothing asked";

    Camera* main = NewCamera("Main");
    TagAsMainCamera(main);
    EXPECT_EQ(raycaster->get_eventCamera(), main);
    Camera* own = raycaster->get_gameObject()->AddComponent<Camera>();
    EXPECT_EQ(raycaster->get_eventCamera(), own) << "the object's own camera comes first";
    // Destroyed at once, so the very next lookup must already pass over it. A raycaster that held
    // on to the camera it found earlier would fail here.
    KestrumEngine::Object::DestroyImmediate(own);
    EXPECT_EQ(raycaster->get_eventCamera(), main) << "and the main camera once it is gone";
}

TEST_F(PhysicsRaycasterTest, DepthAndMaskComeFromTheEventCamera)
{
    Camera* camera = NewCamera("Eye");
    auto* raycaster = camera->get_gameObject()->AddComponent<PhysicsRaycaster>();
    EXPECT_EQ(raycaster->get_eventMask(), -1) << "every layer by default";
    // The camera draws layers 1 and 2 and the raycaster accepts layers 0 and 1. Only layer 1 is in
    // both: 0110 & 0011 = 0010.
    camera->set_cullingMask(0b0110);
    raycaster->set_eventMask(0b0011);
    EXPECT_EQ(raycaster->get_finalEventMask(), 0b0010);
    // The values tell truncation from its neighbours: rounding would turn 2.7 into 3, and flooring
    // would turn -1.5 into -2.
    const struct
    {
        float depth;
        int32_t expected;
    } depths[] = {{2.7f, 2}, {-1.5f, -1}, {0.0f, 0}};
    for (const auto& c : depths)
    {
        camera->set_depth(c.depth);
        EXPECT_EQ(raycaster->get_depth(), c.expected) << "depth " << c.depth << " is truncated toward zero";
    }
}

TEST_F(PhysicsRaycasterTest, ThreeDimensionalHitsAreAppendedNearestFirst)
{
    Camera* camera = NewCamera("Eye");
    camera->set_cullingMask(0b0110);
    auto* raycaster = camera->get_gameObject()->AddComponent<PhysicsRaycaster>();
    raycaster->set_eventMask(0b0011);
    auto* far = NewHost("far")->AddComponent<BoxCollider>();
    auto* near = NewHost("near")->AddComponent<BoxCollider>();
    // The farther hit is listed first, so getting the near one first can only come from sorting by
    // distance.
    m_Queries->physics.hits = {Hit(far, 4.0f), Hit(near, 2.0f)};
    RaycastResultList* results = ListWithOneEarlierResult();
    raycaster->Raycast(PointerAt(12.0f, 34.0f), results);

    EXPECT_EQ(m_Queries->physics.queries, 1);
    // NewCamera puts the clip planes at 1 and 101, so the query reaches 101 - 1 = 100.
    EXPECT_FLOAT_EQ(m_Queries->physics.lastDistance, 100.0f) << "far clip plane minus near clip plane";
    EXPECT_EQ(m_Queries->physics.lastLayerMask, 0b0010u);
    ASSERT_EQ(results->get_Count(), 3);
    // Entry 0 is the earlier result, so the new hits start at 1, and their index continues from
    // the list's length instead of restarting at 0.
    ExpectResult(results->get_Item(1), near->get_gameObject(), raycaster, 2.0f, 1.0f);
    ExpectResult(results->get_Item(2), far->get_gameObject(), raycaster, 4.0f, 2.0f);
    EXPECT_EQ(results->get_Item(1).worldPosition, Vector3(0.0f, 0.0f, 2.0f));
    EXPECT_EQ(results->get_Item(1).worldNormal, Vector3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(results->get_Item(1).sortingLayer, 0);
    EXPECT_EQ(results->get_Item(1).sortingOrder, 0);
}

TEST_F(PhysicsRaycasterTest, TwoDimensionalHitsKeepThePhysicsOrderAndMeasureBetweenTransforms)
{
    Camera* camera = NewCamera("Eye");
    // Distances below are measured from this z of -10.
    camera->get_transform()->set_position(Vector3(0.0f, 0.0f, -10.0f));
    auto* raycaster = camera->get_gameObject()->AddComponent<Physics2DRaycaster>();
    GameObject* farHost = NewHost("far");
    farHost->get_transform()->set_position(Vector3(0.0f, 0.0f, 30.0f));
    auto* far = farHost->AddComponent<BoxCollider2D>();
    auto* sprite = farHost->AddComponent<KestrumEngine::SpriteRenderer>();
    sprite->set_sortingOrder(7);
    GameObject* bodyHost = NewHost("body");
    bodyHost->get_transform()->set_position(Vector3(0.0f, 0.0f, 20.0f));
    bodyHost->AddComponent<KestrumEngine::Rigidbody2D>();
    GameObject* nearHost = NewHost("near");
    nearHost->get_transform()->SetParent(bodyHost->get_transform());
    nearHost->get_transform()->set_position(Vector3(0.0f, 0.0f, -5.0f));
    auto* near = nearHost->AddComponent<BoxCollider2D>();
    // The first hit ends up at distance 40 and the second at 30. A nearest-first sort like the 3D
    // one would swap them.
    m_Queries->physics2D.hits = {Hit2D(far, Vector2f(1, 2)), Hit2D(near, Vector2f(3, 4))};
    RaycastResultList* results = ListWithOneEarlierResult();
    raycaster->Raycast(PointerAt(12.0f, 34.0f), results);

    EXPECT_EQ(m_Queries->physics2D.queries, 1);
    EXPECT_FLOAT_EQ(m_Queries->physics2D.lastDistance, 100.0f);
    ASSERT_EQ(results->get_Count(), 3);
    // From the camera at z -10 to the object's transform at z 30 is 40.
    ExpectResult(results->get_Item(1), farHost, raycaster, 40.0f, 1.0f);
    EXPECT_EQ(results->get_Item(1).sortingOrder, 7) << "from the hit object's renderer";
    // The 2D hit point has no depth, so z is 0 even though the object stands at z 30.
    EXPECT_EQ(results->get_Item(1).worldPosition, Vector3(1.0f, 2.0f, 0.0f));
    EXPECT_EQ(results->get_Item(1).worldNormal, Vector3(-1.0f, 0.0f, 0.0f));
    // The child's own z of -5 would give a distance of 5. The expected 30 runs to the transform of
    // the parent's rigidbody, 20 - (-10), while the result still names the collider's own object
    // and not the body.
    ExpectResult(results->get_Item(2), nearHost, raycaster, 30.0f, 2.0f);
    EXPECT_EQ(results->get_Item(2).sortingOrder, 0) << "no renderer";
    EXPECT_EQ(results->get_Item(2).sortingLayer, 0);
}
}
