/*
 * Tests the overlap, containment, distance, corner and transform functions for AABB, which holds a
 * centre and half sizes, and MinMaxBox, which holds two opposite corners. Many cases sit exactly
 * on a boundary, because the functions differ in whether touching counts: it does for AABBOverlap,
 * MinMaxBoxOverlap and AABBInsideAABB, but not for AABBOverlapStrict or SphereAABBOverlap. The
 * later tests move boxes by rotations and matrices and compare the results with values worked out
 * by hand.
 */
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/Rendering/Geometry/BoundingVolumes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Lets the same box go through functions of both representations, so their results can be
// compared.
MinMaxBox ToMinMax(const AABB& box)
{
    return MinMaxBox{box.m_Center - box.m_Extent, box.m_Center + box.m_Extent};
}

void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
}

TEST(BoundingVolumesTest, OverlapTestsDifferOnlyForTouchingBoxes)
{
    struct Case
    {
        const char* name;
        AABB b;
        bool strict;
        bool inclusive;
    };
    // Spans -1 to 1 on each axis. The face-touching box starts at x = 2 - 1 = 1 and shares just
    // that plane, while the one that is apart starts at z = 1.5 and leaves a gap of 0.5.
    const AABB a(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    const Case cases[] = {
        {"face touching", AABB(Vector3f(2, 0, 0), Vector3f(1, 1, 1)), false, true},
        {"overlapping", AABB(Vector3f(1.5f, 0.5f, 0), Vector3f(1, 1, 1)), true, true},
        {"apart", AABB(Vector3f(0, 0, 2.5f), Vector3f(1, 1, 1)), false, false},
        {"edge touching", AABB(Vector3f(2, 2, 0), Vector3f(1, 1, 1)), false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AABBOverlapStrict(a, c.b), c.strict);
        EXPECT_EQ(AABBOverlap(a, c.b), c.inclusive);
        EXPECT_EQ(MinMaxBoxOverlap(ToMinMax(a), ToMinMax(c.b)), c.inclusive);
    }
}

TEST(BoundingVolumesTest, IntersectionOfOverlappingBoxesTakesInnerFaces)
{
    const MinMaxBox a{Vector3f(0, 0, 0), Vector3f(4, 4, 4)};
    const MinMaxBox b{Vector3f(2, -1, 3), Vector3f(6, 1, 8)};
    MinMaxBox shared{};
    ASSERT_TRUE(MinMaxBoxIntersection(a, b, shared));
    // The shared box takes the larger minimum and the smaller maximum per axis: on y, max(0, -1) =
    // 0 and min(4, 1) = 1.
    EXPECT_EQ(shared.min, Vector3f(2, 0, 3));
    EXPECT_EQ(shared.max, Vector3f(4, 1, 4));
    const MinMaxBox far{Vector3f(5, 5, 5), Vector3f(6, 6, 6)};
    EXPECT_FALSE(MinMaxBoxIntersection(a, far, shared));
}

TEST(BoundingVolumesTest, InsideAllowsTouchingFaces)
{
    const AABB outer(Vector3f(0, 0, 0), Vector3f(2, 2, 2));
    // This box spans x from 0 to 2 and ends on the outer face; the next one ends at 2.5 and sticks
    // out.
    EXPECT_TRUE(AABBInsideAABB(AABB(Vector3f(1, 0, 0), Vector3f(1, 1, 1)), outer));
    EXPECT_FALSE(AABBInsideAABB(AABB(Vector3f(1.5f, 0, 0), Vector3f(1, 1, 1)), outer));
}

TEST(BoundingVolumesTest, ClosestPointClampsPerAxisAndKeepsAPointInside)
{
    const AABB box(Vector3f(1, 1, 1), Vector3f(1, 1, 1));
    // Starts at a value that no squared distance can have, so an output left unwritten would show.
    float squared = -1.0f;
    // The box spans 0 to 2 on each axis. x is clamped from 4 to 2 and z from -1 to 0, while y is
    // kept, which gives 2 * 2 + 1 * 1 = 5 for the squared distance.
    ExpectNear(ClosestPointOnAABB(Vector3f(4, 1.5f, -1), box, squared), Vector3f(2, 1.5f, 0));
    EXPECT_FLOAT_EQ(squared, 4.0f + 1.0f);
    const Vector3f inside(0.25f, 1.75f, 1.0f);
    EXPECT_EQ(ClosestPointOnAABB(inside, box, squared), inside);
    EXPECT_EQ(squared, 0.0f);
    EXPECT_FLOAT_EQ(SqrDistancePointAABB(Vector3f(1, 1, 5), box), 9.0f);
}

TEST(BoundingVolumesTest, SphereTouchingABoxDoesNotOverlapIt)
{
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    // The face x = 1 is exactly 2 away from the centre, so a radius of 2 only touches.
    EXPECT_FALSE(SphereAABBOverlap(box, Vector3f(3, 0, 0), 2.0f));
    EXPECT_TRUE(SphereAABBOverlap(box, Vector3f(3, 0, 0), 2.01f));
}

TEST(BoundingVolumesTest, CornerOrders)
{
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 2, 3));
    Vector3f corners[8];
    GetAABBCorners(box, corners);
    // In this order bit 0 of the index selects the x side and bit 1 the y side, so index 2 is (-x,
    // +y).
    EXPECT_EQ(corners[0], Vector3f(-1, -2, -3));
    EXPECT_EQ(corners[1], Vector3f(1, -2, -3));
    EXPECT_EQ(corners[2], Vector3f(-1, 2, -3));
    EXPECT_EQ(corners[7], Vector3f(1, 2, 3));

    GetMinMaxBoxCorners(ToMinMax(box), corners);
    // This order walks around the face at minimum z and then repeats the walk at maximum z.
    // Indices 2 and 3 are therefore swapped compared with GetAABBCorners, and code that uses one
    // order cannot take corners from the other.
    const Vector3f ring[8] = {Vector3f(-1, -2, -3), Vector3f(1, -2, -3), Vector3f(1, 2, -3), Vector3f(-1, 2, -3),
                              Vector3f(-1, -2, 3),  Vector3f(1, -2, 3),  Vector3f(1, 2, 3),  Vector3f(-1, 2, 3)};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(corners[i], ring[i]) << "corner " << i;
}

TEST(BoundingVolumesTest, RotationTransformsAndTheirInverse)
{
    // A quarter turn about z takes +x to +y.
    const float h = std::sqrt(0.5f);
    const Quaternionf quarter(0, 0, h, h);
    const AABB box(Vector3f(2, 0, 0), Vector3f(1, 2, 3));
    // The box is rotated about the origin first and then moved: centre (2, 0, 0) turns to (0, 2,
    // 0) and ends at (10, 2, 0). The x and y half sizes trade places.
    const AABB turned = TransformAABBByRotation(box, Vector3f(10, 0, 0), quarter);
    ExpectNear(turned.m_Center, Vector3f(10, 2, 0));
    ExpectNear(turned.m_Extent, Vector3f(2, 1, 3));
    // The round trip gives back the original only because a quarter turn keeps the box aligned to
    // the axes. At other angles each refit to the axes would enlarge it.
    const AABB back = InverseTransformAABB(turned, Vector3f(10, 0, 0), quarter);
    ExpectNear(back.m_Center, box.m_Center);
    ExpectNear(back.m_Extent, box.m_Extent);
}

TEST(BoundingVolumesTest, CornerTransformsBoundTheMovedBox)
{
    Matrix4x4f m;
    // Scale applies first, then rotation, then translation. The centre (1, 0, 0) goes to (2, 0,
    // 0), then (0, 2, 0), then (1, 4, 3), and the half sizes double to (2, 2, 1).
    m.SetTRS(Vector3f(1, 2, 3), Quaternionf(0, 0, std::sqrt(0.5f), std::sqrt(0.5f)), Vector3f(2, 2, 2));
    const AABB box(Vector3f(1, 0, 0), Vector3f(1, 1, 0.5f));
    const AABB moved = TransformAABBByCorners(box, m);
    ExpectNear(moved.m_Center, Vector3f(1, 4, 3));
    ExpectNear(moved.m_Extent, Vector3f(2, 2, 1));
    const MinMaxBox movedMinMax = TransformMinMaxBox(ToMinMax(box), m);
    ExpectNear(movedMinMax.min, Vector3f(-1, 2, 2));
    ExpectNear(movedMinMax.max, Vector3f(3, 6, 4));
}

TEST(BoundingVolumesTest, SphereAgainstTransformedBoxByScaleClass)
{
    struct Case
    {
        const char* name;
        Vector3f scale;
        uint32_t flags;
        Vector3f sphere;
        float radius;
        bool overlap;
    };
    // The flags go with the scale: 0 for none, 1 for uniform, 2 for non-uniform. Radii lie just on
    // either side of the gap. With scale 4 the box spans 4 to 12, moved by 3 to 7 to 15, so a
    // sphere at x = 17 needs a radius above 2.
    const Case cases[] = {
        {"unscaled, apart", Vector3f(1, 1, 1), 0, Vector3f(5, 0, 0), 0.9f, false},
        {"unscaled, reaching", Vector3f(1, 1, 1), 0, Vector3f(5, 0, 0), 1.1f, true},
        {"uniform scale 2", Vector3f(2, 2, 2), 1, Vector3f(11, 0, 0), 2.1f, true},
        {"uniform scale 2, apart", Vector3f(2, 2, 2), 1, Vector3f(11, 0, 0), 1.9f, false},
        {"non-uniform, along the long axis", Vector3f(4, 1, 1), 2, Vector3f(17, 0, 0), 2.1f, true},
        {"non-uniform, short of the long axis", Vector3f(4, 1, 1), 2, Vector3f(17, 0, 0), 1.9f, false},
        {"non-uniform, beside the short axis", Vector3f(4, 1, 1), 2, Vector3f(12, 3, 0), 1.9f, false},
    };
    // The box spans 1..3 along its local x and -1..1 on the others; the matrix scales it, then moves it
    // by 1 (unscaled) or 3 along x.
    const AABB box(Vector3f(2, 0, 0), Vector3f(1, 1, 1));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Matrix4x4f m;
        m.SetTRS(Vector3f(c.flags == 0 ? 1.0f : 3.0f, 0, 0), Quaternionf::Identity(), c.scale);
        EXPECT_EQ(SphereTransformedBoxOverlap(box, m, c.flags, c.sphere, c.radius), c.overlap);
    }
}

TEST(BoundingVolumesTest, ShearedBoxUsesItsFaceNormals)
{
    // Local y is tilted towards x: the box is a parallelogram in the xy plane.
    Matrix4x4f m;
    m.SetIdentity();
    // Element (0, 1) adds y to x, so the local face x = 1 becomes the plane x - y = 1.
    m.Get(0, 1) = 1.0f;
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    // (2.5, 1, 0) lies past the slanted face x - y = 1 by 0.5 / sqrt(2) ~= 0.354.
    EXPECT_TRUE(SphereTransformedBoxOverlap(box, m, 2, Vector3f(2.5f, 1, 0), 0.4f));
    EXPECT_FALSE(SphereTransformedBoxOverlap(box, m, 2, Vector3f(2.5f, 1, 0), 0.3f));
}
