// Shadow map jobs before anything is drawn: which lights get one, the header given back exactly
// once on every way out (its reference on the light's record shows it), and what the set-up job
// computes for spot and directional lights.

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/NullGfxDevice.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Runtime/Rendering/Shadows/ShadowMapJob.h"
#include "Tests/Support/CullingTestScene.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kestrum::test;

namespace
{
// These are values of the light's m_Type. The tests also use 2, for a point light.
constexpr int32_t kJobSpotLight = 0;
constexpr int32_t kJobDirectionalLight = 1;

// What the culling callbacks saw while a job gathered its casters.
std::vector<BaseRenderer*> g_ShadowJobTypeThreeRenderers;
// Holds a copy of the indices, because the list seen by the callback is replaced again before the
// test reads them.
std::vector<int32_t> g_ShadowJobCulledIndices;
int g_ShadowJobOtherTypeCalls = 0;

// Assigning replaces what an earlier call stored, so the vector shows the last call only. The
// pointers are copied out because the array belongs to the caller.
void RecordShadowJobTypeThree(BaseRenderer* const* renderers, size_t count, Camera*)
{
    g_ShadowJobTypeThreeRenderers.assign(renderers, renderers + count);
}

// Registered for a type that no renderer in the scene has, so any call at all counts as a failure.
void RecordShadowJobOtherType(BaseRenderer* const*, size_t, Camera*)
{
    ++g_ShadowJobOtherTypeCalls;
}

// Reads the first visible list, the very one the test fills for the view, and so shows whether the
// light's casters stood in its place during the callback.
void RecordShadowJobCulled(const CullingOutput& output)
{
    const RendererCullList& list = output.visibleLists[0];
    g_ShadowJobCulledIndices.assign(list.indices, list.indices + list.count);
}

// Builds a culling output with one active shadowed light and a camera, but no casters. A test adds
// those with UseCasters and sets the light's type before it calls PrepareShadowMapJob. The fixture
// holds one reference on the light, so a count of 1 means that no job holds it any more.
class ShadowMapJobTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Tests change the global capabilities (cube render targets, video memory), so TearDown
        // restores this copy.
        m_SavedCaps = GetGraphicsCaps();
        m_Light = KS_NEW(SharedLightData, MemoryLabel::Default)();
        m_Light->m_MemoryLabel = MemoryLabel::Default;
        // A light at (0, 10, 0) looking straight down (its +z to world -y).
        Matrix4x4f worldToLocal;
        worldToLocal.SetIdentity();
        // Light space z becomes 10 - world y, so the ground lies 10 in front of the light, inside
        // its range of 20.
        worldToLocal.Get(1, 1) = 0.0f;
        worldToLocal.Get(1, 2) = 1.0f;
        worldToLocal.Get(2, 1) = -1.0f;
        worldToLocal.Get(2, 2) = 0.0f;
        worldToLocal.Get(2, 3) = 10.0f;
        m_Light->SetTransform(Vector3f(0, 10, 0), worldToLocal);
        m_Light->m_Range = 20.0f;
        m_Light->m_SpotAngle = 60.0f;
        m_Light->m_Shadows.m_Type = 1;
        m_Light->ComputeDerivedValues();

        ActiveLight active;
        // Stored without AddRef: the list adds nothing to the reference count that the tests
        // compare.
        active.lightData = m_Light;
        active.hasShadows = true;
        active.castsShadowsInView = true;
        m_Output.activeLights.lights.push_back(active);
        m_Output.hasShadowCullData = true;
        ShadowCullData& camera = m_Output.shadowCullData;
        camera.nearClip = 0.3f;
        camera.farClip = 100.0f;
        camera.shadowDistance = 50.0f;
        camera.pixelWidth = 320.0f;
        camera.pixelHeight = 200.0f;
        camera.position = Vector3f(0, 2, -10);
        camera.viewDirection = Vector3f(0, 0, 1);
        Matrix4x4f projection;
        // The aspect of 1.6 agrees with the 320 x 200 pixels given above.
        projection.SetPerspective(60.0f, 1.6f, 0.3f, 100.0f);
        Matrix4x4f view;
        // Places the camera at (0, 2, -10) looking along +z: view z is -z - 10, so the camera's
        // own z gives 0 and the world origin lies 10 in front of it.
        view.SetScale(Vector3f(1, 1, -1));
        view.Get(1, 3) = -2.0f;
        view.Get(2, 3) = -10.0f;
        MultiplyMatrices4x4(projection, view, camera.worldToClip);
        // The shadow matrices, their inverse and the culling planes are all taken from
        // worldToClip, so they have to be filled after the multiplication.
        camera.shadowViewProjection = camera.worldToClip;
        Matrix4x4f::Invert_Full(camera.worldToClip, camera.shadowClipToWorld);
        ExtractProjectionPlanes(camera.worldToClip, camera.shadowCullPlanes);
    }
    void TearDown() override
    {
        m_Light->Release(MemoryLabel::Default);
        GetGraphicsCaps() = m_SavedCaps;
    }
    void UseCasters(const CullingTestScene& scene) { m_Output.parameters.renderers[0] = scene.AsList(); }

    ScopedJobQueue m_Queue{4};
    GraphicsCapabilities m_SavedCaps;
    SharedLightData* m_Light = nullptr;
    CullingOutput m_Output;
    // Centre and half size: the receivers cover x from -10 to 10 and z from 0 to 20, flat around y
    // = 0.
    const AABB m_Receivers = AABB(Vector3f(0, 0, 10), Vector3f(10, 0.1f, 10));
};
}

TEST_F(ShadowMapJobTest, NoReceiversOrNoCastersGiveNoJobAndLeaveNothingHeld)
{
    CullingTestScene scene;
    scene.Add(0, AABB(Vector3f(0, 1, 10), Vector3f(0.5f, 0.5f, 0.5f)));
    UseCasters(scene);
    m_Light->m_Type = kJobDirectionalLight;
    // Negative half sizes mark a box that contains nothing, here standing for a view without
    // receivers.
    const AABB empty(Vector3f(0, 0, 0), Vector3f(-1, -1, -1));
    EXPECT_EQ(PrepareShadowMapJob(m_Output, 0, empty), nullptr);
    EXPECT_EQ(m_Light->GetRefCount(), 1);

    scene.renderers[0]->SetCastShadows(0);
    EXPECT_EQ(PrepareShadowMapJob(m_Output, 0, m_Receivers), nullptr) << "no renderer casts a shadow";
    EXPECT_EQ(m_Light->GetRefCount(), 1) << "the destroyed job gave its reference back once";

    scene.renderers[0]->SetCastShadows(1);
    GetGraphicsCaps().hasRenderToCubemap = false;
    m_Light->m_Type = 2;
    EXPECT_EQ(PrepareShadowMapJob(m_Output, 0, m_Receivers), nullptr) << "a point light needs cube render targets";
    EXPECT_EQ(m_Light->GetRefCount(), 1);
    // The output holds a single active light, so index 3 is out of range and must give null.
    EXPECT_EQ(PrepareShadowMapJob(m_Output, 3, m_Receivers), nullptr) << "no such active light";
}

TEST_F(ShadowMapJobTest, ADirectionalJobFindsItsCastersAndOneCascade)
{
    CullingTestScene scene;
    scene.Add(0, AABB(Vector3f(0, 1, 10), Vector3f(0.5f, 0.5f, 0.5f)));
    scene.Add(0, AABB(Vector3f(200, 1, 10), Vector3f(0.5f, 0.5f, 0.5f)));
    UseCasters(scene);
    m_Light->m_Type = kJobDirectionalLight;
    ShadowMapJobHeader* job = PrepareShadowMapJob(m_Output, 0, m_Receivers);
    ASSERT_NE(job, nullptr);
    // One reference is the fixture's, the other the job's.
    EXPECT_EQ(m_Light->GetRefCount(), 2);
    // The set-up runs as a job; its results, such as the casters, the cascades and the map size,
    // may be read only after this wait.
    SyncFence(job->setupFence);
    ASSERT_EQ(job->casters.size(), 1u) << "the far box throws no shadow into the view";
    EXPECT_EQ(job->cascadeCount, 1);
    EXPECT_EQ(job->width, 256) << "int(320 x 3.8) = 1216 -> 2048, shifted by 3 at resolution level 0";
    EXPECT_TRUE(job->cascadeValid[0]);
    // The top of the remaining box: centre height 1 plus half size 0.5.
    EXPECT_FLOAT_EQ(job->casterMax.y, 1.5f);
    EXPECT_TRUE(CompareApproximately(job->worldToShadow[3], job->worldToShadow[0], 0.0f))
        << "cascades above the count sample with the valid one";
    // The caster lands inside the map, a point below it deeper (farther from the light).
    Vector4f top = Vector4f(0, 1.5f, 10, 1);
    Vector4f ground = Vector4f(0, 0, 10, 1);
    // Multiplies row by row and leaves the result homogeneous, so the checks below divide by w
    // themselves.
    auto project = [&](const Vector4f& p) {
        const Matrix4x4f& m = job->worldToShadow[0];
        Vector4f r(0, 0, 0, 0);
        for (int row = 0; row < 4; ++row)
        {
            const float v = m.Get(row, 0) * p.x + m.Get(row, 1) * p.y + m.Get(row, 2) * p.z + m.Get(row, 3) * p.w;
            (row == 0 ? r.x : row == 1 ? r.y : row == 2 ? r.z : r.w) = v;
        }
        return r;
    };
    const Vector4f a = project(top);
    const Vector4f b = project(ground);
    EXPECT_GT(a.x / a.w, 0.0f);
    EXPECT_LT(a.x / a.w, 1.0f);
    // The top is 8.5 from the light and the ground 10, so depth must grow with distance from the
    // light.
    EXPECT_LT(a.z / a.w, b.z / b.w);
    ReleaseShadowMapJob(job);
    EXPECT_EQ(m_Light->GetRefCount(), 1);
}

TEST_F(ShadowMapJobTest, ASpotJobUsesTheSpotMatricesAndItsScreenRectangle)
{
    CullingTestScene scene;
    scene.Add(0, AABB(Vector3f(0, 1, 0), Vector3f(0.5f, 0.5f, 0.5f)));
    scene.Add(0, AABB(Vector3f(0, 1, 60), Vector3f(0.5f, 0.5f, 0.5f)));
    UseCasters(scene);
    m_Light->m_Type = kJobSpotLight;
    // Entries 2 and 3 are the width and height of the light's rectangle as fractions of the view:
    // 160 x 50 pixels here. The larger side decides the map's size.
    VisibleLight visible = {};
    visible.screenRect[2] = 0.5f;
    visible.screenRect[3] = 0.25f;
    m_Output.visibleLights.lights.push_back(visible);
    ShadowMapJobHeader* job = PrepareShadowMapJob(m_Output, 0, m_Receivers);
    ASSERT_NE(job, nullptr);
    SyncFence(job->setupFence);
    EXPECT_EQ(job->casters.size(), 1u) << "beyond the light's range casts nothing";
    // n = int(2 x max(0.5 x 320, 0.25 x 200)) = 320 -> 512, level 0 shifts by 3.
    EXPECT_EQ(job->width, 64);
    Matrix4x4f view, projection, worldToShadow;
    // Computed separately from the same light, to check that the job stores the spot matrix
    // unchanged in its first slot.
    ComputeSpotShadowMatrices(*m_Light, view, projection, worldToShadow);
    EXPECT_TRUE(CompareApproximately(job->worldToShadow[0], worldToShadow, 1e-6f));
    m_Output.visibleLights.lights.clear();
    ReleaseShadowMapJob(job);
    EXPECT_EQ(m_Light->GetRefCount(), 1);
}

TEST_F(ShadowMapJobTest, RenderTexturesTheDeviceHoldsShrinkTheMap)
{
    CullingTestScene scene;
    scene.Add(0, AABB(Vector3f(0, 1, 0), Vector3f(0.5f, 0.5f, 0.5f)));
    UseCasters(scene);
    m_Light->m_Type = kJobSpotLight;
    VisibleLight visible = {};
    visible.screenRect[2] = 0.5f;
    visible.screenRect[3] = 0.25f;
    m_Output.visibleLights.lights.push_back(visible);
    GetGraphicsCaps().videoMemoryMB = 1.0f;
    NullGfxDevice device;
    // There may be no device yet, in which case null is put back at the end. The restore has to
    // happen before the local device goes out of scope.
    GfxDevice* previous = IsGfxDeviceCreated() ? GetGfxDevice() : nullptr;
    SetGfxDevice(&device);
    // A 64 x 64 map fits a megabyte; with 1000 KB of it held by render textures the budget is 7 KB.
    const int64_t heldBytes[] = {0, 1000 * 1024};
    // At 2 bytes a texel a 64 x 64 map takes 8 KB, more than the 7 KB left; halving both sides
    // gives 2 KB, which fits.
    const int32_t widths[] = {64, 32};
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(heldBytes[i]);
        device.GetFrameStats().renderTextureBytes = heldBytes[i];
        ShadowMapJobHeader* job = PrepareShadowMapJob(m_Output, 0, m_Receivers);
        ASSERT_NE(job, nullptr);
        SyncFence(job->setupFence);
        EXPECT_EQ(job->width, widths[i]);
        ReleaseShadowMapJob(job);
    }
    SetGfxDevice(previous);
    m_Output.visibleLights.lights.clear();
}

TEST_F(ShadowMapJobTest, StableFitEndsTheCascadeWhereItsSphereEndsAlongTheView)
{
    CullingTestScene scene;
    scene.Add(0, AABB(Vector3f(0, 1, 10), Vector3f(0.5f, 0.5f, 0.5f)));
    UseCasters(scene);
    m_Light->m_Type = kJobDirectionalLight;
    const struct
    {
        float shadowDistance;
    } cases[] = {{50.0f}, {20.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.shadowDistance);
        m_Output.shadowCullData.shadowDistance = c.shadowDistance;
        ShadowMapJobHeader* job = PrepareShadowMapJob(m_Output, 0, m_Receivers);
        ASSERT_NE(job, nullptr);
        SyncFence(job->setupFence);
        ASSERT_TRUE(job->cascadeValid[0]);
        const Vector4f& sphere = job->splitSpheres[0];
        // A positive squared radius shows that the cascade was fitted in a sphere; the checks
        // below take its square root.
        ASSERT_GT(sphere.w, 0.0f) << "the default quality level fits cascades in spheres";
        const Vector3f center(sphere.x, sphere.y, sphere.z);
        const float depth = std::fabs(Dot(center - m_Output.shadowCullData.position, Vector3f(0, 0, 1)));
        // The cascade ends at the depth of the sphere's centre along the view plus its radius, cut
        // off at the shadow distance.
        EXPECT_NEAR(job->splitDistances[1], std::min(depth + std::sqrt(sphere.w), c.shadowDistance), 1e-3f);
        // The slice itself ends at 0.6 of the distance; its sphere reaches beyond that.
        EXPECT_GT(job->splitDistances[1], 0.9f * c.shadowDistance);
        EXPECT_LE(job->splitDistances[1], c.shadowDistance);
        EXPECT_GT(job->splitDistances[2], job->splitDistances[1]) << "the entries above the count still grow";
        ReleaseShadowMapJob(job);
    }
}

TEST_F(ShadowMapJobTest, GatheringTellsTheCullingCallbacksOfTheLightsCasters)
{
    CullingTestScene scene;
    // The last argument is the renderer type. Boxes 0 and 2 cast into the view and box 1, at x =
    // 200, does not, so types 3 and 0 each have one caster and type 4 has none.
    scene.Add(0, AABB(Vector3f(0, 1, 10), Vector3f(0.5f, 0.5f, 0.5f)), 0, 0, 3);
    scene.Add(0, AABB(Vector3f(200, 1, 10), Vector3f(0.5f, 0.5f, 0.5f)), 0, 0, 3);
    scene.Add(0, AABB(Vector3f(2, 1, 10), Vector3f(0.5f, 0.5f, 0.5f)), 0, 0, 0);
    UseCasters(scene);
    m_Light->m_Type = kJobDirectionalLight;
    // The view's list holds index 1 alone, the box that is not a caster, so a callback given the
    // view's list instead of the light's would be noticed.
    int32_t visible[] = {1};
    m_Output.visibleLists[0].indices = visible;
    m_Output.visibleLists[0].count = 1;
    // The records are globals and keep their contents between tests, so they are cleared before
    // the callbacks are registered.
    g_ShadowJobTypeThreeRenderers.clear();
    g_ShadowJobCulledIndices.clear();
    g_ShadowJobOtherTypeCalls = 0;
    CullingCallbacks& callbacks = GetCullingCallbacks();
    callbacks.visibleRenderersOfType[3].Register(&RecordShadowJobTypeThree);
    callbacks.visibleRenderersOfType[4].Register(&RecordShadowJobOtherType);
    callbacks.afterCulling.Register(&RecordShadowJobCulled);
    ShadowMapJobHeader* job = PrepareShadowMapJob(m_Output, 0, m_Receivers);
    // The callbacks run inside PrepareShadowMapJob, so they can go at once. Removing them ahead of
    // the assertions means that a failed one leaves none registered for later tests.
    callbacks.visibleRenderersOfType[3].Unregister(&RecordShadowJobTypeThree);
    callbacks.visibleRenderersOfType[4].Unregister(&RecordShadowJobOtherType);
    callbacks.afterCulling.Unregister(&RecordShadowJobCulled);
    const RendererCullList after = m_Output.visibleLists[0];
    // The list points at a local array, and the fixture's output outlives it, so the list is reset
    // after its state has been copied for the checks.
    m_Output.visibleLists[0] = RendererCullList{};
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(g_ShadowJobCulledIndices, (std::vector<int32_t>{0, 2})) << "the light's casters, not the view's";
    EXPECT_EQ(after.indices, visible) << "the view's lists come back";
    EXPECT_EQ(after.count, 1);
    // Renderer 1 has type 3 as well but casts nothing into the view, so only renderer 0 is
    // reported.
    EXPECT_EQ(g_ShadowJobTypeThreeRenderers, (std::vector<BaseRenderer*>{scene.renderers[0].get()}));
    EXPECT_EQ(g_ShadowJobOtherTypeCalls, 0) << "a type without casters is not called";
    SyncFence(job->setupFence);
    ReleaseShadowMapJob(job);
}
