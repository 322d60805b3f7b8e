/*
 * Exercises local light culling from bounding spheres to the final list of visible lights. The
 * fixture keeps lights and spheres in parallel arrays, and Cull turns them into visible indices,
 * fading indices with their fades, and screen rectangles. AddLocalVisibleLights then turns those
 * results into ordered entries, which some tests feed with real culling output and others with
 * results filled in by hand. Tests of a single entry call MakeLocalVisibleLight directly, and the
 * last test covers the geometry helpers without the fixture.
 */
#include "Runtime/Rendering/Lighting/LocalLightCulling.h"

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/Rendering/Culling/CameraCullingData.h"
#include "Runtime/Rendering/Culling/CullingGeometry.h"
#include "Runtime/Rendering/Culling/CullingParameters.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Rendering/Lighting/LightManager.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Runtime/Rendering/Lighting/VisibleLights.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/ScopedLightManager.h"
#include "Tests/Support/SerializedFileTestBase.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace kestrum::test;

namespace
{
constexpr int32_t kSpot = 0;
constexpr int32_t kPoint = 2;

// A camera at the origin looking down +z with a 90 degree view, near 0.3 and far 100.
CameraCullingData MakeCamera()
{
    CameraCullingData camera;
    Matrix4x4f projection;
    projection.SetPerspective(90.0f, 1.0f, 0.3f, 100.0f);
    Matrix4x4f view;
    // The projection looks down -z, so the view flips z: a point at depth 10 in front of the
    // camera becomes z = -10 before projection.
    view.SetScale(Vector3f(1, 1, -1));
    MultiplyMatrices4x4(projection, view, camera.viewProjection);
    camera.nearClip = 0.3f;
    camera.farClip = 100.0f;
    camera.nearPlaneDistance = 0.3f;
    camera.shadowDistance = 50.0f;
    return camera;
}

// Index i means the same light in local, in spheres and in the culling results, so lights are
// added only through AddLight, which extends both arrays together.
class LocalLightCullingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureObjectModelStarted();
        m_LightList.emplace();
        camera = MakeCamera();
        Plane planes[kFrustumPlaneCount];
        ExtractProjectionPlanes(camera.viewProjection, planes);
        // The planes are taken from the camera once, here. A test that later changes other camera
        // fields, such as nearPlaneDistance, leaves the culling planes as they were.
        SetCullingPlanes(parameters, planes, kFrustumPlaneCount);
    }
    void TearDown() override
    {
        // The lights go first, while the light manager they were created under still exists. The
        // pointers left in local are dangling from here on and must not be used.
        lights.clear();
        m_LightList.reset();
    }
    // A spot or point light at the position, looking down +z, with its bounding sphere.
    Light& AddLight(int32_t type, const Vector3f& position, float range)
    {
        lights.push_back(std::make_unique<Produced<Light>>());
        Light& light = *lights.back()->object;
        light.Reset();
        SharedLightData& data = light.GetLightData();
        data.m_Type = type;
        data.m_Range = range;
        // Has to follow the type and range, and come before GetSpotInverseCosine is read for the
        // radius below.
        data.ComputeDerivedValues();
        Matrix4x4f worldToLocal;
        worldToLocal.SetTranslate(-position);
        data.SetTransform(position, worldToLocal);
        local.push_back(&light);
        // A spot reaches its range along the axis but farther along its slanted edge, so the
        // sphere around the apex needs range / cos of the half angle. With an inverse cosine of
        // 1.25, a range of 10 gives a radius of 12.5.
        const float radius = type == kPoint ? range : range * data.GetSpotInverseCosine();
        spheres.push_back(Vector4f(position.x, position.y, position.z, radius));
        return light;
    }
    // Culls the local lights on the job queue and waits for the result.
    void Cull()
    {
        JobFence fence;
        ScheduleLocalLightCulling(fence, JobFence(), parameters, camera, local.data(), spheres.data(),
                                  static_cast<int32_t>(local.size()), results);
        // The job works on the raw arrays of local and spheres and writes results, so none of them
        // may be touched between scheduling and this wait.
        SyncFence(fence);
    }

    ScopedJobQueue queue{4};
    CameraCullingData camera;
    CullingParameters parameters;
    std::vector<std::unique_ptr<Produced<Light>>> lights;
    std::optional<kestrum::test::ScopedLightManager> m_LightList;
    dynamic_array<Light*> local{MemoryLabel::TempAlloc};
    dynamic_array<Vector4f> spheres{MemoryLabel::TempAlloc};
    LocalLightCullingResults results;
};

TEST_F(LocalLightCullingTest, SlicesJoinVisibleThenFadingLightsInLightOrder)
{
    // 40 point lights of range 1 along x at depth 10: the view's edge there is x = 10, so lights
    // up to x = 11 touch it, up to x = 12 fade, and the rest are dropped.
    std::vector<int32_t> expectedVisible;
    std::vector<int32_t> expectedFading;
    std::vector<float> expectedFades;
    for (int i = 0; i < 40; ++i)
    {
        const float x = -20.0f + static_cast<float>(i);
        AddLight(kPoint, Vector3f(x, 0, 10), 1.0f);
        // The side planes stand at 45 degrees, so the distance past the edge is (|x| - 10) /
        // sqrt(2). At x = 11 it is 0.71, within the radius, so the light is visible; at 12 it is
        // 1.41, giving a fade of 0.59; at 13 it is 2.12 and the light is dropped. Lights 9 to 31
        // are therefore visible, and 8 and 32 fade.
        const float outside = std::max(0.0f, std::fabs(x) - 10.0f) / std::sqrt(2.0f);
        if (outside < 1.0f)
            expectedVisible.push_back(i);
        else if (outside < 2.0f)
        {
            expectedFading.push_back(i);
            expectedFades.push_back(1.0f - (outside - 1.0f));
        }
    }
    Cull();
    EXPECT_EQ(std::vector<int32_t>(results.visibleIndices.begin(), results.visibleIndices.end()), expectedVisible);
    EXPECT_EQ(std::vector<int32_t>(results.fadeIndices.begin(), results.fadeIndices.end()), expectedFading);
    ASSERT_EQ(results.fadeValues.size(), expectedFades.size());
    for (size_t k = 0; k < expectedFades.size(); ++k)
        EXPECT_NEAR(results.fadeValues[k], expectedFades[k], 1e-4f) << k;
    // Only lights in view get a rectangle.
    EXPECT_TRUE(results.screenRects[20].valid);
    // Rectangles are indexed by light, not by position in the visible list: light 20 sits at x =
    // 0, light 0 at x = -20.
    EXPECT_FALSE(results.screenRects[0].valid);
}

TEST_F(LocalLightCullingTest, APointLightAheadCoversTheMiddleOfTheScreen)
{
    Light& light = AddLight(kPoint, Vector3f(0, 0, 10), 1.0f);
    LightScreenRect rect{};
    Matrix4x4f localToWorld;
    localToWorld.SetTranslate(Vector3f(0, 0, 10));
    ASSERT_TRUE(ComputeLightScreenRect(camera, light, localToWorld, rect));
    // The cube's nearest face, at depth 9, spans x and y from -1 to 1: 1/9 of the half-width.
    EXPECT_NEAR(rect.x, 0.5f - 0.5f / 9.0f, 1e-4f);
    EXPECT_NEAR(rect.y, 0.5f - 0.5f / 9.0f, 1e-4f);
    // The screen runs from 0 to 1, so -1/9 to 1/9 of the half-width becomes 0.4444 to 0.5556, a
    // width of 0.1111.
    EXPECT_NEAR(rect.width, 1.0f / 9.0f, 1e-4f);
    EXPECT_NEAR(rect.height, 1.0f / 9.0f, 1e-4f);
}

TEST_F(LocalLightCullingTest, ALightWhollyBehindTheRectanglePlaneHasNoRectangleAndGoesOffScreen)
{
    // The view's planes see the light, but rectangles are cut 5 in front of the camera.
    camera.nearPlaneDistance = 5.0f;
    // The light spans depths 1 to 3, beyond the near clip of 0.3 but wholly in front of the
    // rectangle plane at 5.
    Light& light = AddLight(kPoint, Vector3f(0, 0, 2), 1.0f);
    Cull();
    ASSERT_EQ(results.visibleIndices.size(), 1u);
    EXPECT_FALSE(results.screenRects[0].valid);

    VisibleLightList list;
    AddLocalVisibleLights(camera, local.data(), spheres.data(), results, list);
    ASSERT_EQ(list.lights.size(), 1u);
    EXPECT_EQ(list.onScreenPointCount, 0);
    EXPECT_EQ(list.offScreenPointCount, 1);
    EXPECT_EQ(list.lights[0].offScreen, 1);
    EXPECT_EQ(list.lights[0].fade, 1.0f);
    EXPECT_EQ(list.lights[0].lightData, &light.GetLightData());
    // The list entry holds a reference to the light data in addition to the light's own.
    EXPECT_EQ(light.GetLightData().GetRefCount(), 2);
}

TEST_F(LocalLightCullingTest, EntriesGoSpotsThenPointsOnScreenThenOffScreen)
{
    // Lights 0-5, alternately point and spot, all ahead of the camera.
    for (int i = 0; i < 6; ++i)
        AddLight(i % 2 == 0 ? kPoint : kSpot, Vector3f(static_cast<float>(i), 0, 10), 1.0f);
    const LightScreenRect usable{0.4f, 0.4f, 0.1f, 0.1f, 1};
    const LightScreenRect flat{0.4f, 0.4f, 0.0f, 0.1f, 1};
    const LightScreenRect none{0, 0, 0, 0, 0};
    // The new elements have no defined contents, so all six rectangles are assigned before use.
    results.screenRects.resize_uninitialized(6);
    const LightScreenRect rects[6] = {usable, usable, none, flat, usable, usable};
    for (int i = 0; i < 6; ++i)
        results.screenRects[static_cast<size_t>(i)] = rects[i];
    results.visibleIndices.reserve(6);
    results.fadeIndices.reserve(6);
    results.fadeValues.reserve(6);
    for (int32_t i : {0, 1, 2, 3, 4})
        results.visibleIndices.push_back(i);
    // The fade at position k belongs to the light at position k of fadeIndices, so both arrays
    // grow together.
    results.fadeIndices.push_back(5);
    results.fadeValues.push_back(0.25f);

    VisibleLightList list;
    AddLocalVisibleLights(camera, local.data(), spheres.data(), results, list);
    // On screen: spot 1, points 0 and 4 (spot 3 is flat: no entry); off screen: spot 5 faded,
    // then point 2 without a rectangle.
    std::vector<int32_t> order;
    for (const VisibleLight& entry : list.lights)
        order.push_back(entry.index);
    // The four counts below cut this list into its groups: {1}, {0, 4}, {5}, {2}. Light 5 has a
    // usable rectangle but still goes off screen because it is fading.
    EXPECT_EQ(order, (std::vector<int32_t>{1, 0, 4, 5, 2}));
    EXPECT_EQ(list.onScreenSpotCount, 1);
    EXPECT_EQ(list.onScreenPointCount, 2);
    EXPECT_EQ(list.offScreenSpotCount, 1);
    EXPECT_EQ(list.offScreenPointCount, 1);
    EXPECT_EQ(list.lights[3].fade, 0.25f);
    EXPECT_EQ(list.lights[4].fade, 1.0f);
    EXPECT_EQ(list.lights[0].screenRect[2], 0.1f);
    EXPECT_EQ(list.lights[3].screenRect[2], 0.0f);
}

TEST_F(LocalLightCullingTest, ShadowVisibilityFollowsDistanceSphereAndCasterRegion)
{
    struct Case
    {
        const char* name;
        float shadowDistance;
        uint8_t useSphere;
        Vector3f sphereCenter;
        float sphereRadius;
        bool casterPlaneRejects;
        uint8_t expected;
    };
    // The light covers depths 9 to 11. A shadow distance of 8 ends before it, and a sphere at 40
    // with radius 5 begins at 35, while one at 12 covers 7 to 17 and touches it. The third case
    // has a rejecting caster plane and still expects shadows: without a culling sphere the caster
    // planes don't count.
    const Case cases[] = {
        {"beyond the shadow distance", 8.0f, 0, Vector3f(0, 0, 0), 0, false, 0},
        {"shadow distance within the near clip", 0.2f, 0, Vector3f(0, 0, 0), 0, false, 0},
        {"no culling sphere", 50.0f, 0, Vector3f(0, 0, 0), 0, true, 1},
        {"culling sphere missed", 50.0f, 1, Vector3f(0, 0, 40), 5, false, 0},
        {"culling sphere touched, caster region reached", 50.0f, 1, Vector3f(0, 0, 12), 5, false, 1},
        {"culling sphere touched, caster region missed", 50.0f, 1, Vector3f(0, 0, 12), 5, true, 0},
    };
    Light& light = AddLight(kPoint, Vector3f(0, 0, 10), 1.0f);
    const Plane viewPlane{Vector3f(0, 0, 1), 0.0f};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        camera.shadowDistance = c.shadowDistance;
        camera.useShadowCullingSphere = c.useSphere;
        camera.shadowCullingSphereCenter = c.sphereCenter;
        camera.shadowCullingSphereRadius = c.sphereRadius;
        // One plane keeping everything in front of depth 20 (or behind it).
        camera.shadowCasterPlanes[0] =
            c.casterPlaneRejects ? Plane{Vector3f(0, 0, 1), -20.0f} : Plane{Vector3f(0, 0, 1), 0.0f};
        // The rejecting plane puts the light's centre at 10 - 20 = -10, farther behind it than the
        // radius of 1.
        camera.shadowCasterPlaneCount = 1;
        VisibleLightList list;
        VisibleLight entry = {};
        Matrix4x4f localToWorld;
        localToWorld.SetTranslate(Vector3f(0, 0, 10));
        MakeLocalVisibleLight(viewPlane, camera, light, localToWorld, spheres[0], true, 0,
                              LightScreenRect{0, 0, 1, 1, 1}, 1.0f, entry);
        list.lights.push_back(entry);
        EXPECT_EQ(entry.shadowVisible, c.expected);
        // Losing its shadows does not take a light that isn't baked off the screen.
        EXPECT_EQ(entry.onScreen, 1);
    }
}

TEST_F(LocalLightCullingTest, ABakedLightWithoutVisibleShadowsIsNeitherOnNorOffScreen)
{
    Light& light = AddLight(kPoint, Vector3f(0, 0, 10), 1.0f);
    light.GetLightData().m_ActuallyLightmapped = 1;
    light.GetLightData().m_Lightmapping = 1;
    // Ends before the light's nearest depth of 9, so its shadows are out of reach.
    camera.shadowDistance = 5.0f;
    VisibleLightList list;
    VisibleLight entry = {};
    Matrix4x4f localToWorld;
    localToWorld.SetTranslate(Vector3f(0, 0, 10));
    MakeLocalVisibleLight(Plane{Vector3f(0, 0, 1), 0.0f}, camera, light, localToWorld, spheres[0], true, 0,
                          LightScreenRect{0.2f, 0.2f, 0.5f, 0.5f, 1}, 1.0f, entry);
    list.lights.push_back(entry);
    EXPECT_EQ(entry.bakeState, 1);
    EXPECT_EQ(entry.shadowVisible, 0);
    EXPECT_EQ(entry.onScreen, 0);
    EXPECT_EQ(entry.offScreen, 0);
    // The rectangle passed in was 0.5 wide; an entry that is not on screen keeps an empty one.
    EXPECT_EQ(entry.screenRect[2], 0.0f);
}

TEST_F(LocalLightCullingTest, ASpotLightPastTheFarClipIsMadeOffScreenWithItsPyramidBounds)
{
    Light& light = AddLight(kSpot, Vector3f(0, 0, 120), 10.0f);
    VisibleLightList list;
    VisibleLight entry = {};
    Matrix4x4f localToWorld;
    localToWorld.SetTranslate(Vector3f(0, 0, 120));
    MakeLocalVisibleLight(Plane{Vector3f(0, 0, 1), 0.0f}, camera, light, localToWorld, spheres[0], true, 0,
                          LightScreenRect{0.2f, 0.2f, 0.5f, 0.5f, 1}, 1.0f, entry);
    list.lights.push_back(entry);
    // The rectangle passed in is valid, so it is the depth beyond the far clip of 100 that keeps
    // the light off screen.
    EXPECT_EQ(entry.onScreen, 0);
    EXPECT_EQ(entry.crossesFar, 1);
    EXPECT_EQ(entry.crossesNear, 0);
    // The pyramid reaches from its apex at 120 to its far face at 130, 10 / cotangent to each side.
    const float half = 10.0f / light.GetLightData().GetSpotCotangent();
    EXPECT_NEAR(entry.bounds.m_Center.z, 125.0f, 1e-4f);
    EXPECT_NEAR(entry.bounds.m_Extent.z, 5.0f, 1e-4f);
    EXPECT_NEAR(entry.bounds.m_Extent.x, half, 1e-4f);
    // Holds the plain range, not the larger bounding sphere radius.
    EXPECT_EQ(entry.positionAndRange.w, 10.0f);
}

TEST(LightVolumeGeometryTest, ClippedPolygonsProjectInsideTheClampedSquare)
{
    CameraCullingData camera = MakeCamera();
    // A quad across the view at depth 10 reaching far to the right, and one behind the camera.
    const Vector3f points[] = {Vector3f(-2, -2, 10), Vector3f(50, -2, 10), Vector3f(50, 2, 10), Vector3f(-2, 2, 10),
                               Vector3f(-1, -1, -5), Vector3f(1, -1, -5),  Vector3f(1, 1, -5),  Vector3f(-1, 1, -5)};
    const int counts[] = {4, 4};
    // Keeps what lies beyond depth 0.3. The second quad, at z = -5, is removed entirely; dividing
    // by its negative depth would mirror it into the bounds.
    const Plane clip{Vector3f(0, 0, 1), -0.3f};
    const float infinity = std::numeric_limits<float>::infinity();
    // Starting inverted lets the first projected point set both bounds.
    Vector3f min(infinity, infinity, infinity);
    Vector3f max(-infinity, -infinity, -infinity);
    ProjectClippedPolygonBounds(points, counts, 2, clip, camera.viewProjection, min, max);
    // At depth 10 the half-width is 10, so x = -2 projects to -0.2, while x = 50 projects to 5 and
    // is clamped to 1.
    EXPECT_NEAR(min.x, -0.2f, 1e-5f);
    EXPECT_EQ(max.x, 1.0f);
    EXPECT_NEAR(min.y, -0.2f, 1e-5f);
    EXPECT_NEAR(max.y, 0.2f, 1e-5f);

    Vector3f corners[5];
    Matrix4x4f localToWorld;
    localToWorld.SetTranslate(Vector3f(1, 2, 3));
    GetSpotLightCorners(localToWorld, 4.0f, 2.0f, corners);
    // Corner 0 is the apex at the light's position. The other four lie at depth 3 + 4 = 7, offset
    // by 2 in x and y, and the absolute values accept them in any order.
    EXPECT_EQ(corners[0], Vector3f(1, 2, 3));
    for (int i = 1; i < 5; ++i)
    {
        EXPECT_EQ(corners[i].z, 7.0f);
        EXPECT_EQ(std::fabs(corners[i].x - 1.0f), 2.0f);
        EXPECT_EQ(std::fabs(corners[i].y - 2.0f), 2.0f);
    }
}
}
