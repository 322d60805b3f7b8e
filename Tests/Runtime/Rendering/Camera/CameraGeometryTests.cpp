/*
 * Checks the camera's geometry at two levels: free functions for pixel rectangles, point
 * projection and frustum planes, then the Camera methods that turn between world, screen and
 * viewport space. The camera tests share a fixture that installs a fixed 400 by 200 screen before
 * it creates the camera and puts the old one back afterwards, so expected pixels and aspect do not
 * depend on the machine. The last test follows the camera's values into the builtin shader vectors
 * through a recording device.
 */
#include "Runtime/Rendering/Camera/CameraGeometry.h"

#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/CullingGeometry.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kestrum::test;

namespace
{
TEST(CameraRectangles, RoundingAndClipping)
{
    struct Case
    {
        Rectf rect;
        RectInt expected;
    };
    // Edges are rounded, not sizes: -0.6 and -0.6 + 10.2 = 9.6 become -1 and 10, so the width is
    // 11. Halves go up, so 10.5 and 15.5 become 11 and 16. In the last row the far edges at -15
    // are raised to 0, which gives a size of 20.
    const Case cases[] = {
        {Rectf(-0.6f, 0.4f, 10.2f, 9.9f), RectInt{-1, 0, 11, 10}},
        {Rectf(0, 0, 800, 600), RectInt{0, 0, 800, 600}},
        {Rectf(10.5f, 20.49f, 5.0f, 5.0f), RectInt{11, 20, 5, 5}},
        {Rectf(-20, -20, 5, 5), RectInt{-20, -20, 20, 20}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.rect.x << "," << test.rect.y);
        EXPECT_EQ(RoundRectToPixels(test.rect), test.expected);
    }
    // The right edge 256 + 384 = 640 is cut back to 512, leaving a width of 256.
    EXPECT_EQ(ClipRect(Rectf(256, 0, 384, 256), Rectf(0, 0, 512, 256)), Rectf(256, 0, 256, 256));
    // A rectangle wholly outside keeps its position and gets width 0, never a negative one.
    EXPECT_EQ(ClipRect(Rectf(600, 0, 10, 10), Rectf(0, 0, 512, 256)), Rectf(600, 0, 0, 10));
}

TEST(CameraProjection, PointsOnTheCameraPlaneFailToProject)
{
    Matrix4x4f projection;
    projection.SetPerspective(60, 1, 0.3f, 100);
    Matrix4x4f cameraToWorld;
    cameraToWorld.SetIdentity();
    // Filled with 9s so that the zeros expected after a failed projection must have been written
    // by the call.
    Vector3f out(9, 9, 9);
    // With an identity camera, z = 0 lies in the camera plane, where the perspective divide would
    // be by zero.
    EXPECT_FALSE(ProjectPoint(Vector3f(3, 1, 0), cameraToWorld, projection, RectInt{0, 0, 100, 100}, out));
    EXPECT_EQ(out, Vector3f(0, 0, 0));
    // In front of the camera (view space looks down -z): the centre of the viewport, z the distance.
    ASSERT_TRUE(ProjectPoint(Vector3f(0, 0, -5), cameraToWorld, projection, RectInt{10, 20, 100, 50}, out));
    // The viewport starts at (10, 20) and measures 100 by 50, so its centre is 10 + 50 = 60 and 20
    // + 25 = 45.
    EXPECT_NEAR(out.x, 60.0f, 1e-4f);
    EXPECT_NEAR(out.y, 45.0f, 1e-4f);
    EXPECT_NEAR(out.z, 5.0f, 1e-5f);
}

TEST(CameraPlanes, ExtractedPlanesHoldTheFrustum)
{
    Matrix4x4f projection;
    // The volume spans x from -1 to 1, y from -2 to 2 and, looking down -z, z from -1 to -10. The
    // boxes below are given as centre and half size.
    projection.SetOrtho(-1, 1, -2, 2, 1, 10);
    Plane planes[kFrustumPlaneCount];
    ExtractProjectionPlanes(projection, planes);
    EXPECT_TRUE(IntersectAABBPlanes(AABB(Vector3f(0, 0, -5), Vector3f(0.1f, 0.1f, 0.1f)), planes, 6));
    // Spans x from 2.5 to 3.5, wholly beyond the right side at 1.
    EXPECT_FALSE(IntersectAABBPlanes(AABB(Vector3f(3, 0, -5), Vector3f(0.5f, 0.5f, 0.5f)), planes, 6));
    EXPECT_FALSE(IntersectAABBPlanes(AABB(Vector3f(0, 0, -12), Vector3f(0.5f, 0.5f, 0.5f)), planes, 6));
    // Spans x from 0.9 to 1.9, so a sliver is still inside the right side at 1.
    EXPECT_TRUE(IntersectAABBPlanes(AABB(Vector3f(1.4f, 0, -5), Vector3f(0.5f, 0.5f, 0.5f)), planes, 6))
        << "a box straddling a plane is kept";
    // Normals point into the volume, and a point on the plane satisfies dot(normal, p) + distance
    // = 0. For the near plane, z = -1 gives 1 - 1 = 0 and the inner point z = -5 gives 5 - 1 = 4.
    EXPECT_NEAR(planes[kPlaneNear].distance, -1.0f, 1e-5f);
    EXPECT_NEAR(planes[kPlaneNear].normal.z, -1.0f, 1e-5f);
}

// Fixes the size that a camera without a target of its own works with; the pixel coordinates and
// the _ScreenParams values below follow from 400 by 200.
class FixedSizeScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return 400; }
    int32_t GetHeight() const override { return 200; }
};

class CameraMatricesTest : public SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        m_Previous = GetScreenManager();
        // Installed before the camera exists, so the camera never sees the previous screen.
        SetScreenManager(&m_Screen);
        Kestrum::GameObject* gameObject = NewGameObject("Cam");
        m_Roots.push_back(gameObject);
        camera = AddNewComponent<Camera>(*gameObject);
        transform = &TransformOf(*gameObject);
    }
    void TearDown() override
    {
        // The scene is taken down while the test screen is still installed; only then does the
        // previous one return. m_Screen is a member, so it must not stay installed beyond this
        // fixture.
        SceneGraphTest::TearDown();
        SetScreenManager(m_Previous);
    }

    Camera* camera = nullptr;
    Transform* transform = nullptr;
    FixedSizeScreen m_Screen;
    ScreenManager* m_Previous = nullptr;
};

TEST_F(CameraMatricesTest, PixelRectOfAnExplicitTargetIsClipped)
{
    RenderSurfaceBase surface{};
    surface.width = 512;
    surface.height = 256;
    RenderSurfaceBase* colors[] = {&surface};
    Texture* owners[] = {nullptr};
    camera->SetTargetBuffers(nullptr, 1, colors, nullptr, owners);
    // In a 512 by 256 target this asks for x 256 and width 384. Clipping leaves 256 by 256, and
    // the aspect follows the clipped size: 1.0, not 384 / 256 = 1.5.
    camera->SetNormalizedViewportRect(Rectf(0.5f, 0, 0.75f, 1));
    EXPECT_EQ(camera->GetPixelRect(), Rectf(256, 0, 256, 256));
    EXPECT_EQ(camera->GetAspect(), 1.0f);
}

TEST_F(CameraMatricesTest, WorldScreenAndViewportRoundTrips)
{
    transform->SetPosition(Vector3f(1, 2, 3));
    // The view covers pixels 100 to 300 of the 400, so a conversion that forgot the viewport's
    // offset or scale would break the round trip.
    camera->SetNormalizedViewportRect(Rectf(0.25f, 0, 0.5f, 1));
    for (bool orthographic : {false, true})
    {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        camera->SetOrthographic(orthographic);
        const Vector3f points[] = {Vector3f(1, 2, 13), Vector3f(2.5f, 1, 20), Vector3f(-1, 3, 8)};
        for (const Vector3f& point : points)
        {
            bool ok = false;
            const Vector3f screen = camera->WorldToScreenPoint(point, &ok);
            ASSERT_TRUE(ok);
            // Screen z is the distance along the view axis, not a 0 to 1 depth. The camera stands
            // at z = 3 and looks along +z, so a point at z = 13 gives 10.
            EXPECT_NEAR(screen.z, point.z - 3.0f, 1e-4f);
            const Vector3f back = camera->ScreenToWorldPoint(screen, &ok);
            ASSERT_TRUE(ok);
            EXPECT_NEAR(back.x, point.x, 1e-3f);
            EXPECT_NEAR(back.y, point.y, 1e-3f);
            EXPECT_NEAR(back.z, point.z, 1e-3f);
            const Vector3f viewport = camera->WorldToViewportPoint(point);
            const Vector3f fromViewport = camera->ViewportToWorldPoint(viewport);
            EXPECT_NEAR(fromViewport.x, point.x, 1e-3f);
            EXPECT_NEAR(fromViewport.y, point.y, 1e-3f);
        }
        // Straight ahead of the camera at (1, 2, 3), so it lands in the middle for both
        // projections. Viewport coordinates are relative to the camera's own rectangle, so the
        // 0.25 offset does not appear.
        const Vector3f centre = camera->WorldToViewportPoint(Vector3f(1, 2, 10));
        EXPECT_NEAR(centre.x, 0.5f, 1e-5f);
        EXPECT_NEAR(centre.y, 0.5f, 1e-5f);
    }
}

TEST_F(CameraMatricesTest, OrthographicRaysAreParallelAndStartOnTheNearPlane)
{
    camera->SetOrthographic(true);
    camera->SetNear(0.5f);
    const CameraRay a = camera->ScreenPointToRay(10, 10);
    const CameraRay b = camera->ScreenPointToRay(390, 150);
    EXPECT_NEAR(a.origin.z, 0.5f, 1e-4f);
    EXPECT_NEAR(b.origin.z, 0.5f, 1e-4f);
    EXPECT_NEAR(a.direction.z, 1.0f, 1e-5f);
    EXPECT_NEAR(b.direction.z, 1.0f, 1e-5f);
    // Parallel rays can differ only in where they start, so the two pixels must give different
    // origins.
    EXPECT_NE(a.origin.x, b.origin.x);

    camera->SetOrthographic(false);
    const CameraRay perspective = camera->ScreenPointToRay(10, 10);
    // The pixel is far from the centre, so the unit direction tilts away from the view axis and
    // its z falls below 1.
    EXPECT_LT(perspective.direction.z, 1.0f) << "perspective rays spread";
}

TEST_F(CameraMatricesTest, AnObliqueProjectionKeepsTheNonObliqueOne)
{
    Matrix4x4f straight;
    straight.SetFrustum(-1, 1, 1, -1, 1, 100);
    camera->SetProjectionMatrix(straight);
    Matrix4x4f beforeOblique;
    // The reference result, computed while the camera still holds the straight matrix.
    camera->CalculateProjectionMatrixForNear(beforeOblique, 2.0f);

    Matrix4x4f oblique = straight;
    // This element is 0 in a symmetric frustum; a value other than 0 there is what makes the
    // camera treat the matrix as oblique.
    oblique[2] = 0.3f;
    camera->SetProjectionMatrix(oblique);
    EXPECT_TRUE(camera->HasObliqueProjection());
    Matrix4x4f afterOblique;
    camera->CalculateProjectionMatrixForNear(afterOblique, 2.0f);
    // The near plane calculation must go on from the straight matrix set earlier, so the oblique
    // element does not leak into the result.
    EXPECT_TRUE(CompareApproximately(beforeOblique, afterOblique, 1e-6f));
    EXPECT_EQ(afterOblique[2], 0.0f);

    Matrix4x4f expected;
    // The stored frustum is 2 wide at distance 1; at the new near plane 2 it is 4 wide.
    expected.SetFrustum(-2.0f, 2.0f, 2.0f, -2.0f, 2.0f, 1000.0f);
    // The far distance matched here is 1000, although the matrix given to the camera was built
    // with 100.
    EXPECT_TRUE(CompareApproximately(afterOblique, expected, 1e-5f)) << "the frustum scales with the near plane";
}

TEST_F(CameraMatricesTest, ProjectionPlanesReadBackFromAnExplicitMatrix)
{
    Matrix4x4f explicitProjection;
    explicitProjection.SetPerspective(70, 1.5f, 0.5f, 40.0f);
    camera->SetProjectionMatrix(explicitProjection);
    EXPECT_NEAR(camera->GetProjectionNear(), 0.5f, 1e-4f);
    // The tolerance is wider than for the near plane: far is 80 times near, and recovering it from
    // the matrix loses more digits.
    EXPECT_NEAR(camera->GetProjectionFar(), 40.0f, 1e-2f);
}

Vector4f BuiltinVector(const GfxDevice& device, const char* name)
{
    int index = -1;
    // EXPECT and not ASSERT, because a fatal check can only be used in a function that returns
    // void.
    EXPECT_TRUE(FindBuiltinVectorParam(name, &index)) << name;
    return device.GetBuiltinParamValues().GetVectorParam(index);
}

TEST_F(CameraMatricesTest, BuiltinValues)
{
    RecordingGfxDevice device;
    // There may be no device yet, in which case null is remembered and set again at the end.
    GfxDevice* previous = IsGfxDeviceCreated() ? GetGfxDevice() : nullptr;
    SetGfxDevice(&device);
    transform->SetPosition(Vector3f(1, 2, 3));

    struct Case
    {
        const char* name;
        bool orthographic;
        float nearPlane;
        float farPlane;
        Vector4f projectionParams;
        Vector4f zBufferParams;
        float orthoFlag;
    };
    // _ProjectionParams holds 1, near, far and 1 / far. _ZBufferParams holds 1 - far / near, far /
    // near, and both again divided by far: 0.5 and 100 give -199, 200, -1.99 and 2. A near plane
    // of 0 counts as 1 in the division, so far 50 gives -49 and 50. A far plane of 0 stays 0 in
    // the third projection value, but counts as 1 wherever it is the divisor.
    const Case cases[] = {
        {"perspective", false, 0.5f, 100.0f, Vector4f(1, 0.5f, 100, 0.01f), Vector4f(-199, 200, -1.99f, 2.0f), 0},
        {"orthographic", true, 0.0f, 50.0f, Vector4f(1, 0, 50, 0.02f), Vector4f(-49, 50, -0.98f, 1.0f), 1},
        {"far 0 uses 1", true, 0.0f, 0.0f, Vector4f(1, 0, 0, 1), Vector4f(1, 0, 1, 0), 1},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        camera->SetOrthographic(test.orthographic);
        camera->SetNear(test.nearPlane);
        camera->SetFar(test.farPlane);
        camera->SetCameraShaderProperties(camera->GetRenderState());
        const Vector4f projection = BuiltinVector(device, "_ProjectionParams");
        const Vector4f zBuffer = BuiltinVector(device, "_ZBufferParams");
        const Vector4f* expected[] = {&test.projectionParams, &test.zBufferParams};
        const Vector4f* actual[] = {&projection, &zBuffer};
        for (int v = 0; v < 2; ++v)
        {
            EXPECT_NEAR(actual[v]->x, expected[v]->x, 1e-4f);
            EXPECT_NEAR(actual[v]->y, expected[v]->y, 1e-4f);
            EXPECT_NEAR(actual[v]->z, expected[v]->z, 1e-4f);
            EXPECT_NEAR(actual[v]->w, expected[v]->w, 1e-4f);
        }
        const Vector4f ortho = BuiltinVector(device, "kestrum_OrthoParams");
        EXPECT_EQ(ortho.w, test.orthoFlag);
        // The test never sets an orthographic size, so this is the camera's initial one, and it is
        // written for the perspective row too.
        EXPECT_FLOAT_EQ(ortho.y, 5.0f);
        const Vector4f screen = BuiltinVector(device, "_ScreenParams");
        EXPECT_EQ(screen.x, 400.0f);
        // The last component is 1 + 1 / height, so 200 pixels give 1.005.
        EXPECT_FLOAT_EQ(screen.w, 1.0f + 1.0f / 200.0f);
        const Vector4f position = BuiltinVector(device, "_WorldSpaceCameraPos");
        EXPECT_EQ(position.z, 3.0f);
    }
    // The recording device is a local variable, so it has to be replaced before the test returns.
    SetGfxDevice(previous);
}
}
