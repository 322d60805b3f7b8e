// The planes that bound where shadow casters of a light can be: frustum planes facing the light
// and planes through the frustum's silhouette edges and the light.

#include "Runtime/Rendering/Shadows/ShadowCasterCulling.h"
#include "Runtime/Rendering/Shadows/ShadowMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The type also decides how the light vector is read in these tests: for a directional light it is
// the direction in which the light travels, for a point light its position.
constexpr int32_t kCasterDirectional = 1;
constexpr int32_t kCasterPoint = 2;

// A camera at the origin looking down -z: 90 degree field of view, near 1, far 10.
struct CasterFrustum
{
    Plane planes[kFrustumPlaneCount];
    Matrix4x4f clipToWorld;
    CasterFrustum()
    {
        // With the camera at the origin there is no view matrix, so the projection alone maps
        // world to clip space. At 90 degrees and aspect 1 the half-width equals the depth: at z =
        // -5 the frustum spans -5 to 5 in x and y.
        Matrix4x4f projection;
        projection.SetPerspective(90.0f, 1.0f, 1.0f, 10.0f);
        ExtractProjectionPlanes(projection, planes);
        Matrix4x4f::Invert_Full(projection, clipToWorld);
    }
    // The caller supplies room for kMaxShadowCasterPlanes planes. The count starts at -1, so a
    // computation that never sets it cannot pass for an empty result.
    int Compute(int32_t lightType, const Vector3f& light, Plane out[kMaxShadowCasterPlanes]) const
    {
        int count = -1;
        ComputeShadowCasterCullPlanes(false, planes, clipToWorld, Vector3f(0, 0, 0), lightType, light, out, count,
                                      nullptr, 1.0f, 1.0f);
        return count;
    }
};

bool CasterPointInside(const Plane* planes, int count, const Vector3f& point)
{
    // Normals point inward, so a point is outside as soon as one plane has it clearly on the
    // negative side. The small margin keeps points lying on a plane inside despite rounding, and
    // an empty set accepts every point.
    for (int i = 0; i < count; ++i)
        if (Dot(planes[i].normal, point) + planes[i].distance < -1e-4f)
            return false;
    return true;
}
}

TEST(ShadowCasterPlanesTest, PlaneCountsByLight)
{
    struct Case
    {
        const char* name;
        int32_t lightType;
        Vector3f light;
        int planes;
    };
    // For point lights, the count is the planes the light is in front of plus the edges where
    // those meet planes it is behind. From (0, 0, 5) only the far plane faces the light, and its
    // four edges make 5. At (-0.5, 0, -0.5) only the near plane has the light behind it: five
    // planes stay, and near meets right, top and bottom, which makes 8.
    const Case cases[] = {
        {"directional along the view: far plane and its four edges", kCasterDirectional, Vector3f(0, 0, -1), 5},
        {"directional from the side", kCasterDirectional, Vector3f(1, 0, 0), 5},
        {"point light inside the frustum", kCasterPoint, Vector3f(0, 0, -5), 6},
        {"point light behind the camera", kCasterPoint, Vector3f(0, 0, 5), 5},
        {"point light on the left plane, in front of the near plane", kCasterPoint, Vector3f(-0.5f, 0, -0.5f), 8},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        CasterFrustum frustum;
        Plane planes[kMaxShadowCasterPlanes];
        EXPECT_EQ(frustum.Compute(test.lightType, test.light, planes), test.planes);
    }
}

TEST(ShadowCasterPlanesTest, ADirectionalLightAlongTheViewKeepsCastersBehindTheCamera)
{
    CasterFrustum frustum;
    Plane planes[kMaxShadowCasterPlanes];
    const int count = frustum.Compute(kCasterDirectional, Vector3f(0, 0, -1), planes);
    EXPECT_TRUE(CasterPointInside(planes, count, Vector3f(0, 0, 5))) << "behind the camera, shading the view";
    EXPECT_TRUE(CasterPointInside(planes, count, Vector3f(0, 0, -5)));
    EXPECT_FALSE(CasterPointInside(planes, count, Vector3f(0, 0, -11))) << "beyond the far plane";
    // Light along the view sweeps the far rectangle, 10 to each side, into a prism, so x = 20
    // falls outside it at any depth.
    EXPECT_FALSE(CasterPointInside(planes, count, Vector3f(20, 0, 5))) << "beside the prism of the frustum";
    // A caster outside the frustum but between the light and it.
    Plane side[kMaxShadowCasterPlanes];
    const int sideCount = frustum.Compute(kCasterDirectional, Vector3f(1, 0, 0), side);
    // The light travels towards +x, so a caster at x = -20 comes before the frustum, which spans
    // -5 to 5 at this depth, and can shade it. The one at x = 20 lies past it.
    EXPECT_TRUE(CasterPointInside(side, sideCount, Vector3f(-20, 0, -5)));
    EXPECT_FALSE(CasterPointInside(side, sideCount, Vector3f(20, 0, -5))) << "on the far side of the frustum";
}

TEST(ShadowCasterPlanesTest, AnEdgeParallelToTheLightGivesNoPlane)
{
    CasterFrustum frustum;
    Plane plane;
    // The near-right edge runs along y.
    EXPECT_FALSE(BuildShadowCasterEdgePlane(kPlaneNear, kPlaneRight, false, frustum.clipToWorld, Vector3f(0, 0, 0),
                                            true, Vector3f(0, 1, 0), 1.0f, 1.0f, plane));
    // Fatal, because the checks below read the plane that this call fills in. The edge runs along
    // y at x = 1, z = -1, so with light along x the plane must be z = -1, and (0, 0, -5) lies 4 in
    // front of it.
    ASSERT_TRUE(BuildShadowCasterEdgePlane(kPlaneNear, kPlaneRight, false, frustum.clipToWorld, Vector3f(0, 0, 0), true,
                                           Vector3f(1, 0, 0), 1.0f, 1.0f, plane));
    EXPECT_NEAR(Dot(plane.normal, Vector3f(1, 0, 0)), 0.0f, 1e-5f) << "the plane contains the light direction";
    EXPECT_NEAR(Dot(plane.normal, Vector3f(0, 1, 0)), 0.0f, 1e-5f) << "and the edge";
    EXPECT_GT(Dot(plane.normal, Vector3f(0, 0, -5)) + plane.distance, 0.0f) << "the frustum on its positive side";
    EXPECT_FALSE(BuildShadowCasterEdgePlane(kPlaneLeft, kPlaneRight, false, frustum.clipToWorld, Vector3f(0, 0, 0),
                                            true, Vector3f(1, 0, 0), 1.0f, 1.0f, plane))
        << "opposite planes share no edge";
}

TEST(ShadowCasterPlanesTest, ALightOnAPlaneKeepsItButBuildsNoEdgeFromIt)
{
    CasterFrustum frustum;
    Plane planes[kMaxShadowCasterPlanes];
    // Just behind the left plane (d about -0.005): the plane is kept, moved back onto the light.
    const Vector3f light(-0.507f, 0.0f, -0.5f);
    const float before = Dot(frustum.planes[kPlaneLeft].normal, light) + frustum.planes[kPlaneLeft].distance;
    ASSERT_LT(before, 0.0f);
    ASSERT_GT(before, -0.01f);
    const int count = frustum.Compute(kCasterPoint, light, planes);
    EXPECT_EQ(count, 8) << "five facing planes and three near edges, none from the left plane";
    bool foundLeft = false;
    for (int i = 0; i < count; ++i)
    {
        // The planes are searched by direction, so the test does not depend on their order. Only
        // the distance may have changed: the normal still has to match the left plane of the
        // frustum.
        if (Dot(planes[i].normal, frustum.planes[kPlaneLeft].normal) > 0.9999f)
        {
            foundLeft = true;
            EXPECT_NEAR(Dot(planes[i].normal, light) + planes[i].distance, 0.0f, 1e-5f);
        }
    }
    EXPECT_TRUE(foundLeft);
}

TEST(ShadowCasterPlanesTest, NeverMoreThanTenPlanes)
{
    CasterFrustum frustum;
    // Ten can be reached by a point light behind two adjacent planes: four planes face it, and the
    // two hidden ones contribute six outline edges, their shared edge not counting.
    int most = 0;
    for (int x = -4; x <= 4; ++x)
        for (int y = -4; y <= 4; ++y)
            for (int z = -4; z <= 4; ++z)
            {
                // The offsets keep the vector away from zero even at the middle of the grid, so
                // NormalizeOrZero always yields a real direction. The 729 points reach about 20
                // along each axis, inside and far outside the frustum.
                const Vector3f v(x * 5.0f + 0.3f, y * 5.0f + 0.1f, z * 5.0f - 0.2f);
                Plane planes[kMaxShadowCasterPlanes];
                most = std::max(most, frustum.Compute(kCasterPoint, v, planes));
                most = std::max(most, frustum.Compute(kCasterDirectional, NormalizeOrZero(v), planes));
            }
    EXPECT_LE(most, kMaxShadowCasterPlanes);
    // The lower bound shows that the grid reaches the crowded cases; without it, the upper limit
    // would also hold for a computation that returned too few planes.
    EXPECT_GE(most, 9);
}
