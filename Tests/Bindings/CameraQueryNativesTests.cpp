/*
 * Checks the camera's picking natives, one for 3D and one for 2D physics, against fake physics
 * queries that record what they are asked. The fixture gives the camera known culling and event
 * masks and prepares one hit. The tests then look both at the returned game object and at the ray,
 * mask and distance that reached the fake. Rays that are too short must give null without a query,
 * and so must a missing physics module.
 */
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Tests/Bindings/NativeCallTestSupport.h"
#include "Tests/Support/FakePhysicsQueries.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using kestrum::test::RegisteredNative;

typedef ScriptingObjectPtr (*RaycastTry)(ScriptingObjectPtr, const Ray*, float, int32_t, int32_t);
typedef ScriptingObjectPtr (*RaycastTry2D)(ScriptingObjectPtr, const Ray*, float, int32_t);

class CameraQueryNativesTest : public kestrum::test::ObjectNativesTest
{
protected:
    void SetUp() override
    {
        ObjectNativesTest::SetUp();
        m_Queries = std::make_unique<kestrum::test::FakePhysicsQueries>();
        m_Camera = kestrum::test::AddNewComponent<Camera>(NewGameObject("Camera"));
        // The two masks combine to 0xFF & 0x0F = 0x0F. Taking out the ignore-raycast layer, bit
        // 0x04, leaves the 0x0B that the tests expect.
        m_Camera->SetCullingMask(0xFF);
        m_Camera->SetEventMask(0x0F);
        m_Target = &NewGameObject("Target");
        m_Queries->physics.hitGameObject = m_Target;
        m_Queries->physics.hits = {
            RaycastHit{Vector3f(0, 0, 1), Vector3f(0, 0, -1), ~0u, 1.0f, Vector2f(0, 0), nullptr}};
    }
    void TearDown() override
    {
        // The fakes go before the base shuts down, the reverse of set-up.
        m_Queries.reset();
        ObjectNativesTest::TearDown();
    }
    ScriptingObjectPtr Cast(const Ray& ray, float distance)
    {
        // The last argument, 2, is the trigger interaction, and the first test checks that it
        // arrives unchanged.
        return RegisteredNative<RaycastTry>("KestrumEngine.Camera::INTERNAL_CALL_RaycastTry")(Wrap(*m_Camera), &ray,
                                                                                              distance, -1, 2);
    }

    Camera* m_Camera = nullptr;
    Kestrum::GameObject* m_Target = nullptr;
    // Installed once the base set-up has started the engine's modules, so that none of them starts
    // over the doubles.
    std::unique_ptr<kestrum::test::FakePhysicsQueries> m_Queries;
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
    // The first two rays have no usable distance and the third has a direction only a millionth of
    // a unit long. Only the last is a real ray.
    const Case cases[] = {
        {forward, 0.0f, false},
        {forward, 1e-8f, false},
        {{Vector3f(0, 0, 0), Vector3f(0, 0, 0.000001f)}, 10.0f, false},
        {forward, 10.0f, true},
    };
    for (const Case& c : cases)
    {
        // Reset for each case, so the count shows whether this one ray reached physics.
        m_Queries->physics.queries = 0;
        ScriptingObjectPtr hit = Cast(c.ray, c.distance);
        EXPECT_EQ(m_Queries->physics.queries, c.casts ? 1 : 0) << c.distance;
        EXPECT_EQ(hit, c.casts ? Wrap(*m_Target) : nullptr) << c.distance;
    }
    // These checks read the last recorded query. Only the fourth case made one, so they describe
    // that case.
    EXPECT_EQ(m_Queries->physics.lastLayerMask, 0x0Bu) << "culling and event masks, without the ignore-raycast layer";
    // The ray went in with direction (0, 0, 4) and arrives with length 1.
    EXPECT_EQ(m_Queries->physics.lastRay.direction.z, 1.0f) << "the direction is normalised";
    EXPECT_EQ(m_Queries->physics.lastInteraction, static_cast<QueryTriggerInteraction>(2));
    EXPECT_EQ(m_Queries->physics.lastDistance, 10.0f);

    // Here physics is still asked but has nothing to report, unlike the cases above that never get
    // that far.
    m_Queries->physics.hits.clear();
    EXPECT_EQ(Cast(forward, 10.0f), nullptr) << "a miss";
    SetPhysXRaycast(nullptr);
    EXPECT_EQ(Cast(forward, 10.0f), nullptr) << "no physics";
}

TEST_F(CameraQueryNativesTest, TheCamerasPicking2DCastReturnsTheGameObjectOfTheNearestCollider)
{
    Kestrum::GameObject& boxObject = NewGameObject("box");
    Collider2D& box = *static_cast<Collider2D*>(AddComponent(boxObject, BoxCollider2D::kClassID, nullptr, nullptr));
    m_Queries->physics2D.hits = {RaycastHit2D{Vector2f(0, 0), Vector2f(0, 0), Vector2f(0, 0), 3.0f, 0.3f, &box}};
    const auto raycastTry = RegisteredNative<RaycastTry2D>("KestrumEngine.Camera::INTERNAL_CALL_RaycastTry2D");
    const Ray ray{Vector3f(0, 0, -10), Vector3f(0, 0, 5)};

    // The wrapper returned belongs to the collider's game object, not to the collider. The mask
    // argument 0x1 has no effect on the filter, which still gets 0x0B from the camera.
    EXPECT_EQ(raycastTry(Wrap(*m_Camera), &ray, 50.0f, 0x1), Wrap(boxObject));
    EXPECT_EQ(m_Queries->physics2D.lastFilter.layerMask, 0x0Bu) << "the camera's masks without the ignore layer";
    // Direction (0, 0, 5) is scaled to length 1, as in the 3D cast.
    EXPECT_EQ(m_Queries->physics2D.lastRay.direction, Vector3f(0, 0, 1));
    EXPECT_EQ(raycastTry(Wrap(*m_Camera), &ray, 0.0f, -1), nullptr);
    const Ray still{Vector3f(0, 0, 0), Vector3f(0, 0, 0.000001f)};
    EXPECT_EQ(raycastTry(Wrap(*m_Camera), &still, 50.0f, -1), nullptr);
    // The box that a length of 50 reached is not returned for a length of 1.
    EXPECT_EQ(raycastTry(Wrap(*m_Camera), &ray, 1.0f, -1), nullptr) << "a miss";
    SetPhysics2DManager(nullptr);
    EXPECT_EQ(raycastTry(Wrap(*m_Camera), &ray, 50.0f, -1), nullptr) << "no 2D physics";
}
}
