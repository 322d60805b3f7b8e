// The light culling the camera manager installs: a camera's cull finds the lights of the light
// list that reach its view, with their transforms brought into their render data, in the groups
// the render loops read.

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/CameraCullingData.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Culling/LightCulling.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Tests/Runtime/Rendering/Textures/RenderTextureTestFixture.h"
#include "Tests/Support/ScopedLightManager.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
// The light types NewLight writes into m_Type. The tests use both because the two land in
// different groups of the active lights.
constexpr int32_t kCulledPoint = 2;
constexpr int32_t kCulledDirectional = 1;

// Starts with a current camera whose far plane lies at 100; the tests add their lights through
// NewLight and choose the distances around that plane.
class LightCullingTest : public RenderTextureCameraTestBase
{
protected:
    LightCullingTest() : RenderTextureCameraTestBase(64, 32) {}
    void SetUp() override
    {
        // The base class sets up first because NewCamera and the camera manager are used right
        // after it.
        RenderTextureCameraTestBase::SetUp();
        // A test before may have put its own light culling in place of the camera manager's.
        InstallLightCulling();
        m_Camera = &NewCamera();
        m_Camera->SetFar(100.0f);
        GetCameraManager()->SetCurrentCamera(m_Camera);
    }
    // Builds a game object with a Light component and writes type, range and shadow type straight
    // into the light's data record. The object joins m_Roots like the other root objects of the
    // fixture.
    Light& NewLight(int32_t type, const Vector3f& position, float range, int32_t shadows = 0)
    {
        Kestrum::GameObject* gameObject = NewGameObject("Light");
        m_Roots.push_back(gameObject);
        gameObject->GetTransform()->SetPosition(position);
        Light& light = *AddNewComponent<Light>(*gameObject);
        // Unshared before the writes below, so that they go into a record belonging to this light
        // alone.
        light.UnshareLightData();
        SharedLightData& data = light.GetLightData();
        data.m_Type = type;
        data.m_Range = range;
        data.m_Shadows.m_Type = shadows;
        // Runs after the fields are written, since what it refreshes is worked out from them.
        light.RefreshRenderData();
        return light;
    }

    // Members are destroyed in reverse order, so the light manager goes before the job queue, and
    // both go before the parts of the base class.
    ScopedJobQueue m_Queue{4};
    ScopedLightManager m_Lights;
    Camera* m_Camera = nullptr;
};
}

TEST_F(LightCullingTest, ACameraCullFindsTheLightsThatReachItsView)
{
    Light& inView = NewLight(kCulledPoint, Vector3f(0, 0, 10), 5.0f);
    // With range 5 this light spans z from -55 to -45, wholly behind a camera that looks along +z.
    NewLight(kCulledPoint, Vector3f(0, 0, -50), 5.0f);
    Light& sun = NewLight(kCulledDirectional, Vector3f(0, 0, 0), 10.0f, 1);
    CullingOutput results;
    m_Camera->Cull(results);
    const ActiveLights& active = results.activeLights;
    ASSERT_EQ(active.lights.size(), 2u) << "the light behind the camera is not active";
    EXPECT_EQ(active.groupCounts[kLightGroupDirectional], 1);
    EXPECT_EQ(active.groupCounts[kLightGroupPointOnScreen], 1);
    EXPECT_EQ(active.groupCounts[kLightGroupPointOffScreen], 0);
    EXPECT_TRUE(active.hasMainDirectionalLight);
    EXPECT_TRUE(active.hasDirectionalShadows);
    // The list is ordered by group, not by creation: the sun was made last but stands at index 0,
    // and the point light follows it.
    EXPECT_EQ(active.lights[0].lightData, &sun.GetLightData());
    const ActiveLight& point = active.lights[1];
    EXPECT_EQ(point.lightData, &inView.GetLightData());
    EXPECT_EQ(point.lightData->m_WorldPosition.z, 10.0f) << "the transform reached the render data";
    EXPECT_EQ(point.sphereCenter.z, 10.0f);
    EXPECT_FLOAT_EQ(point.sphereRadius, 5.0f);
    EXPECT_FALSE(point.hasShadows);
    // One reference belongs to the light and one to the culling output.
    EXPECT_EQ(inView.GetLightData().GetRefCount(), 2) << "the cull holds the record it points to";
}

TEST_F(LightCullingTest, AMovedLightGetsANewRecordWhileTheOldCullStillHoldsTheFirst)
{
    Light& light = NewLight(kCulledPoint, Vector3f(0, 0, 10), 5.0f);
    CullingOutput first;
    m_Camera->Cull(first);
    ASSERT_EQ(first.activeLights.lights.size(), 1u);
    // A plain pointer without a reference of its own; it stays valid because `first` lives to the
    // end of the test and holds the record.
    const SharedLightData* held = first.activeLights.lights[0].lightData;

    // At z = 200 with range 5 the light comes no nearer than 195, well past the far plane at 100.
    // Only the transform is changed here; the second cull has to bring the new position into the
    // render data.
    light.GetGameObjectPtr()->GetTransform()->SetPosition(Vector3f(0, 0, 200));
    CullingOutput second;
    m_Camera->Cull(second);
    EXPECT_TRUE(second.activeLights.lights.empty()) << "beyond the far plane";
    // Writing the new position into the held record would change what the first cull sees, so the
    // light has to move on to another one.
    EXPECT_NE(&light.GetLightData(), held);
    EXPECT_EQ(held->m_WorldPosition.z, 10.0f) << "the first cull's record keeps its position";
    EXPECT_EQ(light.GetLightData().m_WorldPosition.z, 200.0f);
}

TEST_F(LightCullingTest, TheCameraDataOfLightCullingComesFromTheShadowData)
{
    CullingOutput results;
    m_Camera->Cull(results);
    ASSERT_TRUE(results.hasShadowCullData);
    CameraCullingData camera;
    // Needs a cull that filled the shadow data, which is why hasShadowCullData is asserted first.
    MakeCameraCullingData(results.parameters, results.shadowCullData, camera);
    EXPECT_EQ(camera.shadowCasterPlaneCount, 6);
    EXPECT_FLOAT_EQ(camera.forward.z, 1.0f);
    EXPECT_FLOAT_EQ(camera.farClip, 100.0f);
    // The shadow region ends at the shadow distance: a box beyond it receives no shadow.
    EXPECT_TRUE(IsLightBoundsShadowVisible(camera, AABB(Vector3f(0, 0, 5), Vector3f(1, 1, 1))));
    // The box reaches 1 to each side, so its near face still lies 9 past the shadow distance.
    const float beyond = camera.shadowDistance + 10.0f;
    EXPECT_FALSE(IsLightBoundsShadowVisible(camera, AABB(Vector3f(0, 0, beyond), Vector3f(1, 1, 1))));
}
