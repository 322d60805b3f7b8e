/*
 * Tests how frustum corners are obtained from an inverse projection and what is then built from
 * them: depth slices, enclosing spheres and the point set of a frustum clipped to a box.
 * ComputeFrustumCorners comes first in most tests, and the other functions rely on its corner
 * order. That order goes around the near face (0 to 3) and then around the far face (4 to 7), so
 * corners i and i + 4 are the two ends of one side edge. Degenerate input is expected to give
 * finite, defined results.
 */
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/Rendering/Geometry/FrustumGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
void ExpectPointNear(const Vector3f& actual, const Vector3f& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The tolerance widens the box on every side, so points that clipping leaves a rounding error
// outside still pass.
bool InsideBox(const Vector3f& p, const MinMaxBox& box, float tolerance)
{
    return p.x >= box.min.x - tolerance && p.y >= box.min.y - tolerance && p.z >= box.min.z - tolerance &&
           p.x <= box.max.x + tolerance && p.y <= box.max.y + tolerance && p.z <= box.max.z + tolerance;
}
}

TEST(FrustumGeometryTest, IdentityGivesTheClipCubeInRingOrder)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    Vector3f corners[8];
    ComputeFrustumCorners(identity, corners);
    EXPECT_EQ(corners[0], Vector3f(-1, -1, -1));
    EXPECT_EQ(corners[2], Vector3f(1, 1, -1));
    EXPECT_EQ(corners[6], Vector3f(1, 1, 1));
    EXPECT_EQ(corners[3], Vector3f(-1, 1, -1));
    EXPECT_EQ(corners[5], Vector3f(1, -1, 1));
}

TEST(FrustumGeometryTest, PerspectiveCornersLieOnTheNearAndFarPlanes)
{
    Matrix4x4f projection, inverse;
    // With a 90 degree view and aspect 1, the half width equals the distance, because tan(45
    // degrees) = 1.
    projection.SetPerspective(90.0f, 1.0f, 1.0f, 10.0f);
    ASSERT_TRUE(Matrix4x4f::Invert_Full(projection, inverse));
    Vector3f corners[8];
    ComputeFrustumCorners(inverse, corners);
    // The camera looks down -z: the near face at z = -1 spans +-1, the far face at -10 spans +-10.
    ExpectPointNear(corners[0], Vector3f(-1, -1, -1));
    ExpectPointNear(corners[2], Vector3f(1, 1, -1));
    // A looser tolerance than for the near corners, as rounding errors grow with the larger
    // coordinates.
    ExpectPointNear(corners[6], Vector3f(10, 10, -10), 1e-3f);

    Vector3f sliced[8];
    // The fractions run linearly along each edge from near to far: 1 + 0.5 * (10 - 1) = 5.5. A
    // start of 0 must give back the near corners.
    SliceFrustumCorners(corners, 0.0f, 0.5f, sliced);
    ExpectPointNear(sliced[0], corners[0]);
    ExpectPointNear(sliced[6], Vector3f(5.5f, 5.5f, -5.5f), 1e-3f);
}

TEST(FrustumGeometryTest, SingularPointsBecomeTheOrigin)
{
    Matrix4x4f flat;
    flat.SetIdentity();
    // Element 15 supplies the constant part of w. At zero, w is 0 for every corner, and dividing
    // by it would give infinities or NaN.
    flat[15] = 0.0f;
    Vector3f corners[8];
    ComputeFrustumCorners(flat, corners);
    for (const Vector3f& corner : corners)
        EXPECT_EQ(corner, Vector3f(0, 0, 0));
}

TEST(FrustumGeometryTest, CircumscribedSphereThroughFourPoints)
{
    // The points are the centre (1, 2, 1) plus 2 along x, y and z, and minus 2 along x.
    const Vector3f points[4] = {Vector3f(3, 2, 1), Vector3f(1, 4, 1), Vector3f(1, 2, 3), Vector3f(-1, 2, 1)};
    Vector3f center;
    float radius = 0.0f;
    CircumscribedSphere(points, center, radius);
    ExpectPointNear(center, Vector3f(1, 2, 1));
    EXPECT_NEAR(radius, 2.0f, 1e-4f);
}

TEST(FrustumGeometryTest, CoplanarPointsGiveAZeroSphereAtTheirCentroid)
{
    // Four points in one plane do not determine a single sphere. Although these lie on a common
    // circle, the expected result is still their average with a radius of exactly 0.
    const Vector3f points[4] = {Vector3f(0, 0, 2), Vector3f(4, 0, 2), Vector3f(4, 4, 2), Vector3f(0, 4, 2)};
    // Neither starting value matches the expected result, so both outputs must really be written.
    Vector3f center(9, 9, 9);
    float radius = -1.0f;
    CircumscribedSphere(points, center, radius);
    EXPECT_EQ(center, Vector3f(2, 2, 2));
    EXPECT_EQ(radius, 0.0f);
    EXPECT_TRUE(std::isfinite(center.x));
}

TEST(FrustumGeometryTest, BoundingSphereHoldsEveryCorner)
{
    struct Case
    {
        const char* name;
        float fov;
        float nearPlane;
        float farPlane;
    };
    // The shapes differ in where the point equally far from near and far corners falls. For the
    // wide and shallow frustum it lies well beyond the far plane.
    const Case cases[] = {{"narrow and deep", 30.0f, 0.3f, 100.0f},
                          {"wide and shallow", 120.0f, 1.0f, 1.5f},
                          {"square", 60.0f, 1.0f, 3.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Matrix4x4f projection, inverse;
        projection.SetPerspective(c.fov, 1.5f, c.nearPlane, c.farPlane);
        ASSERT_TRUE(Matrix4x4f::Invert_Full(projection, inverse));
        Vector3f corners[8];
        ComputeFrustumCorners(inverse, corners);
        Vector3f center;
        float radius = 0.0f;
        FrustumBoundingSphere(corners, center, radius);
        for (const Vector3f& corner : corners)
            EXPECT_LE(Magnitude(corner - center), radius * 1.0001f + 1e-4f);
    }
}

TEST(FrustumGeometryTest, ClippedFrustumPointsAreExtrudedToTheFarSideOfTheBox)
{
    // A unit cube frustum half inside the box, extruded along +z: each clipped point is followed by
    // the point where the ray against the direction leaves the box, on its min z face.
    Matrix4x4f identity;
    identity.SetIdentity();
    Vector3f corners[8];
    ComputeFrustumCorners(identity, corners);
    // The cube spans -1 to 1, so of the box's faces only y = 0 cuts it.
    const MinMaxBox box{Vector3f(-4, 0, -4), Vector3f(4, 4, 4)};
    dynamic_array<Vector3f> out;
    ClipFrustumToBoxAndExtrude(corners, Vector3f(0, 0, 1), box, out);
    // Without this check, an empty result would skip the loop and pass unnoticed.
    ASSERT_FALSE(out.empty());
    ASSERT_EQ(out.size() % 2, 0u);
    for (size_t i = 0; i < out.size(); i += 2)
    {
        EXPECT_TRUE(InsideBox(out[i], box, 1e-5f));
        EXPECT_GE(out[i].y, -1e-5f) << "clipped by y >= 0";
        // The direction has no x or y part, so extrusion must leave these coordinates exactly as
        // they were.
        EXPECT_EQ(out[i + 1].x, out[i].x);
        EXPECT_EQ(out[i + 1].y, out[i].y);
        EXPECT_FLOAT_EQ(out[i + 1].z, -4.0f);
    }

    dynamic_array<Vector3f> none;
    const MinMaxBox apart{Vector3f(10, 10, 10), Vector3f(11, 11, 11)};
    ClipFrustumToBoxAndExtrude(corners, Vector3f(0, 0, 1), apart, none);
    // When clipping leaves no points, none may be added by the extrusion either.
    EXPECT_TRUE(none.empty());
}
