/*
 * Tests rays, segments, triangles and polygon clipping, mostly against one ground plane. A plane
 * is a normal and an offset, and a point is inside when dot(normal, point) + offset is at least
 * zero. Contact at the very start is treated differently: a ray that starts on a plane misses it,
 * while a segment end on the plane and a ray that starts on a triangle both count as hits.
 */
#include "Runtime/Rendering/Geometry/Intersections.h"

#include <gtest/gtest.h>

namespace
{
// Inside is z >= 0.
const Plane kGround{Vector3f(0, 0, 1), 0};
}

TEST(IntersectionsTest, RayPlaneHitsOnlyStrictlyAhead)
{
    float t = -1.0f;
    EXPECT_TRUE(RayPlaneIntersect(Vector3f(0, 0, 4), Vector3f(0, 0, -2), kGround, t));
    // t counts multiples of the direction vector, not units of length: height 4 over a step of 2
    // gives 2.
    EXPECT_FLOAT_EQ(t, 2.0f);
    EXPECT_FALSE(RayPlaneIntersect(Vector3f(0, 0, 0), Vector3f(0, 0, -1), kGround, t)) << "starts on the plane";
    EXPECT_FALSE(RayPlaneIntersect(Vector3f(0, 0, 4), Vector3f(1, 0, 0), kGround, t)) << "parallel";
    EXPECT_FALSE(RayPlaneIntersect(Vector3f(0, 0, 4), Vector3f(0, 0, 1), kGround, t)) << "points away";
}

TEST(IntersectionsTest, SegmentCrossingIncludesItsEnds)
{
    Vector3f p;
    // z goes from -1 to 3, so the plane is met a quarter of the way along, at y = 4 * 0.25 = 1.
    ASSERT_TRUE(SegmentPlaneIntersect(Vector3f(1, 0, -1), Vector3f(1, 4, 3), kGround, p));
    EXPECT_EQ(p, Vector3f(1, 1, 0));
    ASSERT_TRUE(SegmentPlaneIntersect(Vector3f(2, 0, 0), Vector3f(2, 0, 5), kGround, p));
    EXPECT_EQ(p, Vector3f(2, 0, 0));
    EXPECT_FALSE(SegmentPlaneIntersect(Vector3f(0, 0, 1), Vector3f(0, 0, 3), kGround, p));
    EXPECT_FALSE(SegmentPlaneIntersect(Vector3f(0, 0, 1), Vector3f(5, 0, 1), kGround, p));
}

TEST(IntersectionsTest, RayTriangleTable)
{
    const Vector3f a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    struct Case
    {
        const char* name;
        Vector3f origin;
        Vector3f direction;
        bool hit;
        float t;
    };
    // Both sides of the triangle can be hit. The point (0.6, 0.6) misses because 0.6 + 0.6 exceeds
    // 1, the limit set by the long edge.
    const Case cases[] = {
        {"through the middle", Vector3f(0.25f, 0.25f, 2), Vector3f(0, 0, -1), true, 2.0f},
        {"from behind", Vector3f(0.25f, 0.25f, -3), Vector3f(0, 0, 1), true, 3.0f},
        {"starting on it", Vector3f(0.25f, 0.25f, 0), Vector3f(0, 0, -1), true, 0.0f},
        {"past the long edge", Vector3f(0.6f, 0.6f, 2), Vector3f(0, 0, -1), false, 0.0f},
        {"left of it", Vector3f(-0.1f, 0.5f, 2), Vector3f(0, 0, -1), false, 0.0f},
        {"behind the origin", Vector3f(0.25f, 0.25f, 2), Vector3f(0, 0, 1), false, 0.0f},
        {"parallel", Vector3f(0.25f, 0.25f, 0), Vector3f(1, 0, 0), false, 0.0f},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        float t = -1.0f;
        EXPECT_EQ(RayTriangleIntersect(k.origin, k.direction, a, b, c, t), k.hit);
        // The overload without a distance must give the same answer in every case.
        EXPECT_EQ(RayTriangleIntersect(k.origin, k.direction, a, b, c), k.hit);
        if (k.hit)
        {
            EXPECT_FLOAT_EQ(t, k.t);
        }
    }
    // The cross product of the two edges has length 4 * sqrt(3 * 3 + 7 * 7), and sqrt(58) is about
    // 7.615773.
    EXPECT_FLOAT_EQ(TriangleArea(a, Vector3f(4, 0, 0), Vector3f(0, 3, 7)), 0.5f * 4.0f * 7.615773f);
}

TEST(IntersectionsTest, ClippingAPolygonKeepsTheInsideAndReportsCrossings)
{
    // A square from z = -1 to z = 1 standing in the xz plane.
    const Vector3f square[4] = {Vector3f(0, 0, -1), Vector3f(2, 0, -1), Vector3f(2, 0, 1), Vector3f(0, 0, 1)};
    Vector3f out[kMaxClippedPolygonSize];
    uint8_t outCount = 0;
    Vector3f created[4];
    int createdCount = 0;
    ASSERT_TRUE(
        ClipPolygonByPlane(square, 4, kGround, out, kMaxClippedPolygonSize, outCount, created, 4, createdCount));
    ASSERT_EQ(outCount, 4);
    // Edges are walked from vertex 0 onwards. The first lies wholly outside, so the output begins
    // with the crossing on edge 1-2 and ends with the one on edge 3-0.
    EXPECT_EQ(out[0], Vector3f(2, 0, 0));
    EXPECT_EQ(out[1], Vector3f(2, 0, 1));
    EXPECT_EQ(out[2], Vector3f(0, 0, 1));
    EXPECT_EQ(out[3], Vector3f(0, 0, 0));
    // The created list holds just the new crossing points, in the order they were found, without
    // the kept vertices.
    ASSERT_EQ(createdCount, 2);
    EXPECT_EQ(created[0], Vector3f(2, 0, 0));
    EXPECT_EQ(created[1], Vector3f(0, 0, 0));
}

TEST(IntersectionsTest, ClippingAwayOrDegeneratePolygonsGivesNothing)
{
    const Vector3f below[3] = {Vector3f(0, 0, -1), Vector3f(1, 0, -2), Vector3f(0, 1, -1)};
    Vector3f out[kMaxClippedPolygonSize];
    // A nonzero start shows that the count is reset even when nothing is left.
    uint8_t outCount = 9;
    int createdCount = 0;
    EXPECT_FALSE(
        ClipPolygonByPlane(below, 3, kGround, out, kMaxClippedPolygonSize, outCount, nullptr, 0, createdCount));
    EXPECT_EQ(outCount, 0);
    // Both points are inside the plane, so the call fails because two points do not form a
    // polygon.
    const Vector3f line[2] = {Vector3f(0, 0, 1), Vector3f(1, 0, 1)};
    EXPECT_FALSE(ClipPolygonByPlane(line, 2, kGround, out, kMaxClippedPolygonSize, outCount, nullptr, 0, createdCount));
    EXPECT_EQ(createdCount, 0);
}
