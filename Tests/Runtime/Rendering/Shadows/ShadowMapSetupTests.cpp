// Shadow map sizes, formats, the memory budget, cascade splits, the stable-fit sphere and the spot
// and point light matrices.

#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Runtime/Rendering/Shadows/ShadowCullData.h"
#include "Runtime/Rendering/Shadows/ShadowMapSetup.h"
#include "Runtime/Rendering/Shadows/ShadowMath.h"
#include "Runtime/Rendering/Shadows/ShadowShaderState.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Settings/QualitySetting.h"

#include <gtest/gtest.h>

namespace
{
// Checks the shadow setup functions against hand-worked numbers, without creating a graphics
// device or drawing anything. The tests fill plain structures such as capabilities, a quality
// setting or a light, call a function or a short chain of them, and compare what comes back, often
// through output arguments. Device-dependent tests start from one capable device and take
// abilities away. Matrix tests project known world points instead of comparing elements. Several
// tests carry values from one step to the next, so their steps can't be reordered freely.
constexpr int32_t kSetupSpot = 0;
constexpr int32_t kSetupDirectional = 1;
constexpr int32_t kSetupPoint = 2;

// Describes a device that can do what the size and format tests ask for, so a failing expectation
// comes from the one field a test changes afterwards. The size limits of 16384 lie above the
// largest expected map, 4096, and so don't interfere unless a case lowers them.
GraphicsCapabilities SetupCaps(float videoMemoryMB)
{
    GraphicsCapabilities caps;
    caps.videoMemoryMB = videoMemoryMB;
    caps.maxRenderbufferSize = 16384;
    caps.maxCubeMapSize = 16384;
    caps.hasRenderToCubemap = true;
    caps.hasNativeShadowMap = true;
    caps.supportsRenderTextureFormat[kRTFormatARGB32] = true;
    return caps;
}
}

// Pins the size rule through its results. The screen sizes act as fractions of the pixel size:
// 1136 * 0.25 = 284, doubled to 568 for a spot light, goes up to the power of two 1024, and
// resolution 2 halves that to 512. A point light skips the doubling, so 284 goes up to 512, which
// resolution 3 leaves as it is.
TEST(ShadowMapSizeTest, SizesFollowLightTypeResolutionAndMemory)
{
    struct Case
    {
        const char* name;
        int32_t lightType;
        float pixelWidth, pixelHeight, screenWidth, screenHeight;
        int32_t resolution;
        int cascades;
        float videoMemoryMB;
        int32_t maxRenderbuffer;
        int32_t width, height;
    };
    // Rows come in pairs that differ in one input, to show which one decides. Going from 512 to
    // 256 MB halves the directional limit from 4096 to 2048. With two cascades the map is twice as
    // wide as high. The tiny views reach the lower bounds, 32 for directional and 16 for spot
    // lights, and light type 3 gets a fixed-looking 128 even with a full-screen extent.
    const Case cases[] = {
        {"directional 8192 clamped, large memory", kSetupDirectional, 1136, 640, 0, 0, 3, 1, 512, 16384, 4096, 4096},
        {"directional 8192 clamped, small memory", kSetupDirectional, 1136, 640, 0, 0, 3, 1, 256, 16384, 2048, 2048},
        {"directional, two cascades side by side", kSetupDirectional, 1136, 640, 0, 0, 2, 2, 512, 16384, 4096, 2048},
        {"directional, device limit", kSetupDirectional, 1136, 640, 0, 0, 3, 1, 512, 1024, 1024, 1024},
        {"directional lower bound", kSetupDirectional, 4, 4, 0, 0, 0, 1, 512, 16384, 32, 32},
        {"spot 568 -> 1024 -> 512", kSetupSpot, 1136, 640, 0.25f, 0.25f, 2, 1, 512, 16384, 512, 512},
        {"spot clamped, small memory", kSetupSpot, 1136, 640, 1.0f, 1.0f, 3, 1, 256, 16384, 1024, 1024},
        {"spot lower bound", kSetupSpot, 100, 100, 0.01f, 0.01f, 0, 1, 512, 16384, 16, 16},
        {"point without the factor two", kSetupPoint, 1136, 640, 0.25f, 0.25f, 3, 1, 512, 16384, 512, 512},
        {"point clamped, small memory", kSetupPoint, 1136, 640, 1.0f, 1.0f, 3, 1, 256, 16384, 512, 512},
        {"area light", 3, 1136, 640, 1.0f, 1.0f, 3, 1, 512, 16384, 128, 128},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        GraphicsCapabilities caps = SetupCaps(test.videoMemoryMB);
        // Overrides the helper's limit per row; the value 1024 in the device-limit row caps a map
        // that would otherwise be 4096.
        caps.maxRenderbufferSize = test.maxRenderbuffer;
        ShadowMapSizeRequest request;
        request.lightType = test.lightType;
        request.pixelWidth = test.pixelWidth;
        request.pixelHeight = test.pixelHeight;
        request.screenWidth = test.screenWidth;
        request.screenHeight = test.screenHeight;
        request.resolution = test.resolution;
        request.cascadeCount = test.cascades;
        int32_t width = 0;
        int32_t height = 0;
        ComputeShadowMapSize(request, caps, width, height);
        EXPECT_EQ(width, test.width);
        EXPECT_EQ(height, test.height);
    }
}

// One set of capabilities is changed step by step, and each expectation depends on the flags left
// by the steps before it. Native shadow maps, for instance, stay off from the spot light step to
// the end.
TEST(ShadowMapSizeTest, FormatsByLightTypeAndDevice)
{
    GraphicsCapabilities caps = SetupCaps(512);
    int32_t format = -1;
    bool cube = true;
    ASSERT_TRUE(ChooseShadowMapFormat(kSetupDirectional, caps, format, cube));
    EXPECT_EQ(format, kRTFormatShadowMap);
    EXPECT_FALSE(cube);
    caps.hasNativeShadowMap = false;
    ASSERT_TRUE(ChooseShadowMapFormat(kSetupSpot, caps, format, cube));
    EXPECT_EQ(format, kRTFormatDepth);

    caps.isES = true;
    ASSERT_TRUE(ChooseShadowMapFormat(kSetupPoint, caps, format, cube));
    EXPECT_EQ(format, kRTFormatARGB32) << "colour-encoded depth on the OpenGL ES devices";
    EXPECT_TRUE(cube);
    // Without its colour format the point light has no fallback on this device, so the choice
    // fails instead of returning a format that can't be rendered.
    caps.supportsRenderTextureFormat[kRTFormatARGB32] = false;
    EXPECT_FALSE(ChooseShadowMapFormat(kSetupPoint, caps, format, cube));
    caps.isES = false;
    // Format 14 is left unset while 12 and 15 are both renderable, which proves the order of
    // preference: 14 is skipped and 12 wins over 15.
    caps.supportsRenderTextureFormat[12] = true;
    caps.supportsRenderTextureFormat[15] = true;
    ASSERT_TRUE(ChooseShadowMapFormat(kSetupPoint, caps, format, cube));
    EXPECT_EQ(format, 12) << "the first renderable of 14, 12 and 15";
    // Format 12 is still renderable here, so the refusal comes from the missing cube map rendering
    // alone.
    caps.hasRenderToCubemap = false;
    EXPECT_FALSE(ChooseShadowMapFormat(kSetupPoint, caps, format, cube));
}

// The function changes width and height in place, halving both until the map fits in 0.3 of the
// memory that is left. It returns false once the map has become too small to be useful, and
// callers must then treat the light as unshadowed.
TEST(ShadowMapSizeTest, LowVideoMemoryHalvesTheMapUntilTheLightIsUnshadowed)
{
    int32_t width = 2048;
    int32_t height = 2048;
    // 16 MB of 4-byte texels fit in 0.3 of 64 MB.
    EXPECT_TRUE(FitShadowMapToMemoryBudget(width, height, kRTFormatShadowMap, false, 64.0f, 0));
    // 2048 * 2048 * 4 bytes is 16 MB, below the 19.2 MB that 0.3 of 64 MB allows, so the size is
    // untouched and goes into the next call as 2048.
    EXPECT_EQ(width, 2048);
    // Half of it is taken already: 0.3 of 32 MB holds 1024 x 1024 (4 MB) but not 2048 x 2048.
    EXPECT_TRUE(FitShadowMapToMemoryBudget(width, height, kRTFormatShadowMap, false, 64.0f, 32ll << 20));
    // The allowance is now 9.6 MB: 16 MB is too much, and one halving brings the map down to 4 MB.
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 1024);
    width = height = 1024;
    EXPECT_FALSE(FitShadowMapToMemoryBudget(width, height, kRTFormatShadowMap, false, 64.0f, 64ll << 20))
        << "no memory left: the map falls below 5 texels";
    EXPECT_LT(width, 5);
    width = height = 512;
    EXPECT_TRUE(FitShadowMapToMemoryBudget(width, height, kRTFormatARGB32, true, 0.0f, 0))
        << "a device that does not know its memory sets no budget";
    EXPECT_EQ(width, 512);
    // A cube map counts its six faces: 512 * 512 * 4 bytes is 1024 KB for one face, 6144 KB
    // together.
    EXPECT_EQ(EstimateShadowMapKB(512, 512, kRTFormatARGB32, true), 6 * 1024);
}

// The ratios are fractions of the whole range measured from the near end, not widths of single
// cascades. Entries past the requested count are filled as well, so the arrays hold increasing
// values whatever the cascade count.
TEST(ShadowSplitsTest, SplitsFollowTheCascadeRatiosAndGrowAboveTheCount)
{
    QualitySetting quality;
    quality.shadowCascade2Split = 0.25f;
    quality.shadowCascade4Split = Vector3f(0.1f, 0.2f, 0.5f);
    float splits[5];
    float ratios[5];
    ComputeShadowSplits(1, 0.5f, 40.5f, quality, splits, ratios);
    EXPECT_FLOAT_EQ(splits[0], 0.5f);
    EXPECT_FLOAT_EQ(splits[1], 40.5f);
    // Past the last cascade the entries grow by a factor of 1.01, so no two boundaries coincide.
    EXPECT_FLOAT_EQ(splits[2], 1.01f * 40.5f);
    EXPECT_GT(splits[4], splits[3]) << "entries above the count grow, even with one cascade";
    EXPECT_FLOAT_EQ(ratios[1], 1.0f);
    // Three unused entries follow ratios[1] = 1, which gives 1.01 to the third power.
    EXPECT_FLOAT_EQ(ratios[4], 1.01f * 1.01f * 1.01f);

    ComputeShadowSplits(2, 0.5f, 40.5f, quality, splits, ratios);
    // 0.5 + 0.25 * 40 = 10.5, the range from 0.5 to 40.5 being 40 long.
    EXPECT_FLOAT_EQ(splits[1], 10.5f);
    EXPECT_FLOAT_EQ(splits[2], 40.5f);

    ComputeShadowSplits(4, 0.5f, 40.5f, quality, splits, ratios);
    // The three stored fractions give 0.5 + 0.1 * 40 = 4.5, then 8.5 and 20.5; the far end closes
    // the fourth cascade.
    EXPECT_FLOAT_EQ(splits[1], 4.5f);
    EXPECT_FLOAT_EQ(splits[2], 8.5f);
    EXPECT_FLOAT_EQ(splits[3], 20.5f);
    EXPECT_FLOAT_EQ(splits[4], 40.5f);
}

// The quality level asks for four cascades throughout. Any one failed condition brings the count
// down to 1, not to 0, so a caller can still divide by it or loop over it.
TEST(ShadowSplitsTest, CascadeCountNeedsAPerspectiveCameraAndScreenSpaceShadows)
{
    QualitySetting quality;
    quality.shadowCascades = 4;
    ShadowEnvironment environment;
    environment.quality = &quality;
    environment.useScreenSpaceShadows = true;
    EXPECT_EQ(GetShadowCascadeCount(kSetupDirectional, false, environment), 4);
    EXPECT_EQ(GetShadowCascadeCount(kSetupDirectional, true, environment), 1) << "orthographic camera";
    EXPECT_EQ(GetShadowCascadeCount(kSetupSpot, false, environment), 1);
    environment.useScreenSpaceShadows = false;
    EXPECT_EQ(GetShadowCascadeCount(kSetupDirectional, false, environment), 1) << "screen-space shadows off";
}

// The sphere's centre lies on the view axis at offset * distance from the camera, and its radius
// is the rest of the distance. A wide field of view moves it back towards the camera: 90 degrees
// gives 0.2, and 200 gives 0 instead of a negative offset.
TEST(ShadowSphereTest, OffsetFactorAndSphereUnderStableFit)
{
    EXPECT_FLOAT_EQ(GetShadowSphereOffset(true, 60.0f), 0.4f);
    EXPECT_FLOAT_EQ(GetShadowSphereOffset(false, 90.0f), 0.2f);
    EXPECT_FLOAT_EQ(GetShadowSphereOffset(false, 200.0f), 0.0f);
    // Starting values that no calculation here would produce, so an untouched output can be told
    // from a written one.
    Vector3f center(9, 9, 9);
    float radius = 1e15f;
    EXPECT_EQ(CalculateShadowSphere(false, 90.0f, 0, Vector3f(0, 0, 0), Vector3f(0, 0, 1), 50.0f, center, radius), 0);
    EXPECT_EQ(center.x, 9.0f) << "close fit leaves the sphere";
    EXPECT_EQ(CalculateShadowSphere(false, 90.0f, 1, Vector3f(1, 0, 0), Vector3f(0, 0, 1), 50.0f, center, radius), 1);
    // 0.2 * 50 = 10 along the view direction +z, while x keeps the camera's own 1.
    EXPECT_FLOAT_EQ(center.z, 10.0f);
    EXPECT_FLOAT_EQ(center.x, 1.0f);
    // 50 - 10: the sphere just reaches the far end of the shadow distance.
    EXPECT_FLOAT_EQ(radius, 40.0f);
}

TEST(ShadowLightMatricesTest, ResolutionNearPlaneAndSpotProjection)
{
    SharedLightData light;
    QualitySetting quality;
    quality.shadowResolution = 2;
    // The light has not chosen a resolution yet, so the quality level's value applies; once it
    // has, its own value wins.
    EXPECT_EQ(GetLightShadowResolution(light, &quality), 2);
    light.m_Shadows.m_Resolution = 1;
    EXPECT_EQ(GetLightShadowResolution(light, &quality), 1);
    // A near plane of 0.01 is raised to 0.05 for the first light, while 0.2 is large enough to
    // pass unchanged in the next check.
    EXPECT_FLOAT_EQ(GetLocalShadowNearPlane(5.0f, 0.01f), 0.05f);
    EXPECT_FLOAT_EQ(GetLocalShadowNearPlane(50.0f, 0.2f), 0.2f);

    // A spot at (0, 0, 5) looking down its local +z, which the transform turns to world -z.
    SharedLightData spot;
    spot.m_Type = kSetupSpot;
    spot.m_Range = 10.0f;
    spot.m_SpotAngle = 90.0f;
    Matrix4x4f worldToLocal;
    worldToLocal.SetIdentity();
    // Negating x together with z makes this a half turn about y. Negating z alone would mirror the
    // space and change its handedness.
    worldToLocal.Get(2, 2) = -1.0f;
    worldToLocal.Get(0, 0) = -1.0f;
    worldToLocal.Get(2, 3) = 5.0f;
    spot.SetTransform(Vector3f(0, 0, 5), worldToLocal);
    Matrix4x4f view, projection, worldToShadow;
    ComputeSpotShadowMatrices(spot, view, projection, worldToShadow);
    // A point straight ahead lands in the centre of the map, nearer points at smaller depth.
    const Vector3f ahead = ProjectPoint(worldToShadow, Vector3f(0, 0, 0));
    EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-5f);
    const Vector3f nearer = ProjectPoint(worldToShadow, Vector3f(0, 0, 3));
    // These points lie 2 and 5 in front of the light, so a reversed depth direction would fail
    // here.
    EXPECT_LT(nearer.z, ahead.z);
    // The edge of the 90 degree cone reaches the map's border.
    const Vector3f edge = ProjectPoint(worldToShadow, Vector3f(5, 0, 0));
    // The point is 5 ahead and 5 to the side, exactly 45 degrees. The absolute value accepts
    // either border, since the half turn swaps left and right.
    EXPECT_NEAR(std::fabs(edge.x - 0.5f), 0.5f, 1e-4f);
}

// The order of the axes is the order of the cube faces. Mixing up two faces would make a light
// sample the depth of the wrong side, so the direction is compared per face. The light sits away
// from the origin so that an error in the view's translation shows up too.
TEST(ShadowLightMatricesTest, CubeFacesLookAlongTheirAxes)
{
    const Vector3f position(1, 2, 3);
    const Vector3f axes[6] = {Vector3f(1, 0, 0),  Vector3f(-1, 0, 0), Vector3f(0, 1, 0),
                              Vector3f(0, -1, 0), Vector3f(0, 0, 1),  Vector3f(0, 0, -1)};
    for (int face = 0; face < kShadowCubeFaceCount; ++face)
    {
        SCOPED_TRACE(face);
        Matrix4x4f view, projection;
        Vector3f direction;
        ComputePointShadowFace(face, position, 10.0f, 0.2f, view, projection, direction);
        EXPECT_FLOAT_EQ(direction.x, axes[face].x);
        EXPECT_FLOAT_EQ(direction.y, axes[face].y);
        EXPECT_FLOAT_EQ(direction.z, axes[face].z);
        // A point along the face's axis lies in front of its view (negative view z) and in the
        // centre of its projection.
        Matrix4x4f viewProjection;
        MultiplyMatrices4x4(projection, view, viewProjection);
        const Vector3f onAxis = position + axes[face] * 5.0f;
        const Vector4f inView = MultiplyHomogeneous(view, Vector4f(onAxis.x, onAxis.y, onAxis.z, 1.0f));
        EXPECT_NEAR(inView.z, -5.0f, 1e-5f);
        const Vector3f clip = ProjectPoint(viewProjection, onAxis);
        EXPECT_NEAR(clip.x, 0.0f, 1e-5f);
        EXPECT_NEAR(clip.y, 0.0f, 1e-5f);
        // The point is 5 away, between the near plane 0.2 and the range 10, so its depth must fall
        // strictly inside the clip range of -1 to 1.
        EXPECT_GT(clip.z, -1.0f);
        EXPECT_LT(clip.z, 1.0f);
    }
}

// The view matrix is the identity here, so planes taken from the projection alone are already in
// world space. The sphere is an additional test on top of the planes once it is switched on.
TEST(ShadowReceiverRangeTest, ReceiversLieInsideThePlanesAndTheSphere)
{
    ShadowCullData data;
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.0f, 0.3f, 20.0f);
    // The camera at the origin looking down -z, its shadow region ending 20 away.
    ExtractProjectionPlanes(projection, data.shadowCullPlanes);
    const AABB ahead(Vector3f(0, 0, -10), Vector3f(1, 1, 1));
    const AABB beyond(Vector3f(0, 0, -30), Vector3f(1, 1, 1));
    const AABB behind(Vector3f(0, 0, 10), Vector3f(1, 1, 1));
    EXPECT_TRUE(IsShadowReceiverInRange(data, ahead));
    EXPECT_FALSE(IsShadowReceiverInRange(data, beyond));
    EXPECT_FALSE(IsShadowReceiverInRange(data, behind));
    data.useSphereCulling = 1;
    // The sphere reaches from z = 2 to z = -6. The box ahead starts at -9 and is rejected although
    // the planes accept it; the box around -5 spans -4 to -6 and overlaps.
    data.shadowCullCenter = Vector3f(0, 0, -2);
    data.shadowCullRadius = 4.0f;
    EXPECT_FALSE(IsShadowReceiverInRange(data, ahead)) << "outside the stable-fit sphere";
    EXPECT_TRUE(IsShadowReceiverInRange(data, AABB(Vector3f(0, 0, -5), Vector3f(1, 1, 1))));
}
