/*
 * Checks the camera's picking natives for 3D and 2D physics. A camera with known masks is created,
 * and a fake ray-cast service takes the place of the engine's one, so the tests can see both the
 * returned game object and the query that reached physics. Rays that are too short or have almost
 * no direction must stop before the query, and a miss or absent physics must give null.
 */
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Physics/IRaycast.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Tests/Runtime/Scripting/Natives/NativeCallTestSupport.h"
#include "Tests/Support/FakePhysicsQueries.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using kestrum::test::RegisteredNative;

// The arguments after the camera are the ray, the distance, a layer mask and the trigger
// interaction; the 2D form has no interaction.
typedef ScriptingObjectPtr (*RaycastTry)(ScriptingObjectPtr, const Ray*, float, int32_t, int32_t);
typedef ScriptingObjectPtr (*RaycastTry2D)(ScriptingObjectPtr, const Ray*, float, int32_t);

// A ray-cast service that hits one game object and remembers the last query.
class RecordingRaycast : public IRaycast
{
public:
    bool Raycast(const Ray& ray, uint32_t layerMask, QueryTriggerInteraction interaction, RaycastHit& hit,
                 float maxDistance) override
    {
        ++casts;
        lastRay = ray;
        lastMask = layerMask;
        lastInteraction = interaction;
        lastDistance = maxDistance;
        // Filled in on a miss as well; the return value alone says whether there was a hit, and it
        // depends on the target being set.
        hit.distance = 1;
        return target != nullptr;
    }
    void RaycastAll(const Ray&, uint32_t, QueryTriggerInteraction, dynamic_array<RaycastHit>&, float) override {}
    Kestrum::GameObject* GetHitGameObject(const RaycastHit&) const override { return target; }

    Kestrum::GameObject* target = nullptr;
    int casts = 0;
    Ray lastRay{};
    uint32_t lastMask = 0;
    QueryTriggerInteraction lastInteraction = QueryTriggerInteraction::kUseGlobal;
    float lastDistance = 0;
};

class CameraQueryNativesTest : public kestrum::test::ObjectNativesTest
{
protected:
    void SetUp() override
    {
        ObjectNativesTest::SetUp();
        m_Camera = kestrum::test::AddNewComponent<Camera>(NewGameObject("Camera"));
        // The two masks overlap in 0x0F. Taking out the ignore-raycast layer, bit 0x04, leaves the
        // 0x0B that both tests expect.
        m_Camera->SetCullingMask(0xFF);
        m_Camera->SetEventMask(0x0F);
        m_Raycast.target = &NewGameObject("Target");
        // Must be read before the fake is installed, or the fake itself would be remembered as the
        // service to restore.
        m_Previous = GetPhysXRaycast();
        SetPhysXRaycast(&m_Raycast);
    }
    void TearDown() override
    {
        // The fake is a member of the fixture, so the global pointer has to let go of it before
        // the fixture is destroyed. This also undoes the null service one test sets.
        SetPhysXRaycast(m_Previous);
        ObjectNativesTest::TearDown();
    }
    ScriptingObjectPtr Cast(const Ray& ray, float distance)
    {
        return RegisteredNative<RaycastTry>("KestrumEngine.Camera::INTERNAL_CALL_RaycastTry")(Wrap(*m_Camera), &ray,
                                                                                              distance, -1, 2);
    }

    Camera* m_Camera = nullptr;
    RecordingRaycast m_Raycast;
    // The engine's own service, back after the test.
    IRaycast* m_Previous = nullptr;
};

TEST_F(CameraQueryNativesTest, PickingCastsOnlyRealRaysOnTheCamerasLayers)
{
    const Ray forward{Vector3f(1, 2, 3), Vector3f(0, 0, 4)};
    struct Case
    {
        Ray ray;
        float distance;
        bool casts;
    };
    // The casting case must stay last, because the checks after the loop read the query it
    // recorded. The others stop at a distance of 0 or 1e-8, or at a direction only 0.000001 long.
    const Case cases[] = {
        {forward, 0.0f, false},
        {forward, 1e-8f, false},
        {{Vector3f(0, 0, 0), Vector3f(0, 0, 0.000001f)}, 10.0f, false},
        {forward, 10.0f, true},
    };
    for (const Case& c : cases)
    {
        m_Raycast.casts = 0;
        ScriptingObjectPtr hit = Cast(c.ray, c.distance);
        EXPECT_EQ(m_Raycast.casts, c.casts ? 1 : 0) << c.distance;
        EXPECT_EQ(hit, c.casts ? Wrap(*m_Raycast.target) : nullptr) << c.distance;
    }
    EXPECT_EQ(m_Raycast.lastMask, 0x0Bu) << "culling and event masks, without the ignore-raycast layer";
    // The direction (0, 0, 4) has length 4, so it arrives as (0, 0, 1).
    EXPECT_EQ(m_Raycast.lastRay.direction.z, 1.0f) << "the direction is normalised";
    EXPECT_EQ(m_Raycast.lastInteraction, static_cast<QueryTriggerInteraction>(2));
    EXPECT_EQ(m_Raycast.lastDistance, 10.0f);

    // Here the service is still asked but reports no hit; the next step removes the service
    // altogether.
    m_Raycast.target = nullptr;
    EXPECT_EQ(Cast(forward, 10.0f), nullptr) << "a miss";
    SetPhysXRaycast(nullptr);
    EXPECT_EQ(Cast(forward, 10.0f), nullptr) << "no physics";
}

TEST_F(CameraQueryNativesTest, TheCamerasPicking2DCastReturnsTheGameObjectOfTheNearestCollider)
{
    kestrum::test::FakePhysicsQueries queries;
    Kestrum::GameObject& boxObject = NewGameObject("box");
    Collider2D& box = *static_cast<Collider2D*>(AddComponent(boxObject, BoxCollider2D::kClassID, nullptr, nullptr));
    // The single hit lies at 3, within the casts of length 50 but beyond the cast of length 1
    // further down.
    queries.physics2D.hits = {RaycastHit2D{Vector2f(0, 0), Vector2f(0, 0), Vector2f(0, 0), 3.0f, 0.3f, &box}};
    const auto raycastTry = RegisteredNative<RaycastTry2D>("KestrumEngine.Camera::INTERNAL_CALL_RaycastTry2D");
    const Ray ray{Vector3f(0, 0, -10), Vector3f(0, 0, 5)};

    // The mask argument 0x1 differs from the camera's on purpose: the filter checked next is still
    // 0x0B, so the argument does not narrow it.
    EXPECT_EQ(raycastTry(Wrap(*m_Camera), &ray, 50.0f, 0x1), Wrap(boxObject));
    EXPECT_EQ(queries.physics2D.lastFilter.layerMask, 0x0Bu) << "the camera's masks without the ignore layer";
    EXPECT_EQ(queries.physics2D.lastRay.direction, Vector3f(0, 0, 1));
    EXPECT_EQ(raycastTry(Wrap(*m_Camera), &ray, 0.0f, -1), nullptr);
    const Ray still{Vector3f(0, 0, 0), Vector3f(0, 0, 0.000001f)};
    EXPECT_EQ(raycastTry(Wrap(*m_Camera), &still, 50.0f, -1), nullptr);
    EXPECT_EQ(raycastTry(Wrap(*m_Camera), &ray, 1.0f, -1), nullptr) << "a miss";
    SetPhysics2DManager(nullptr);
    EXPECT_EQ(raycastTry(Wrap(*m_Camera), &ray, 50.0f, -1), nullptr) << "no 2D physics";
}
}
