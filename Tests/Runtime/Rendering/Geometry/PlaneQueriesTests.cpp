/*
 * Tests boxes, spheres and points against lists of planes whose normals point inward. An object is
 * rejected once it lies wholly behind one tested plane, and touching a plane counts as inside. The
 * same question is put through a plane count, a bit mask and groups of four planes, and the
 * answers are expected to agree. With no planes to test, everything is inside.
 */
#include "Runtime/Rendering/Geometry/PlaneQueries.h"

#include <gtest/gtest.h>

namespace
{
// The six faces of the cube [-1, 1]^3 facing inward, then a plane that rejects everything at x < 5.
const Plane kPlanes[] = {
    {Vector3f(1, 0, 0), 1}, {Vector3f(-1, 0, 0), 1}, {Vector3f(0, 1, 0), 1},  {Vector3f(0, -1, 0), 1},
    {Vector3f(0, 0, 1), 1}, {Vector3f(0, 0, -1), 1}, {Vector3f(1, 0, 0), -5},
};
}

TEST(PlaneQueriesTest, TestPlanesAABBTestsOnlyTheFirstCountPlanes)
{
    // Outside the +z face (plane 5) only, and wholly outside plane 6.
    const AABB box(Vector3f(0, 0, 3), Vector3f(0.5f, 0.5f, 0.5f));
    struct Case
    {
        int count;
        bool inside;
    };
    // Plane 5 enters only at a count of 6, where the box's nearest z of 2.5 gives 1 - 2.5 = -1.5.
    // A negative count acts like zero.
    const Case cases[] = {{0, true}, {3, true}, {5, true}, {6, false}, {7, false}, {-2, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(TestPlanesAABB(kPlanes, c.count, box), c.inside);
        EXPECT_EQ(AABBInPlanes(box, kPlanes, c.count), c.inside);
    }
    EXPECT_FALSE(AABBInFrustum(box, kPlanes));
}

TEST(PlaneQueriesTest, MaskedTestSkipsClearedBits)
{
    const AABB box(Vector3f(0, 0, 3), Vector3f(0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(AABBInPlanesMasked(box, kPlanes, 0));
    // Bit i enables plane i: 0x1F leaves out the failing plane 5, 0x20 tests it alone, and 0x41
    // selects planes 0 and 6.
    EXPECT_TRUE(AABBInPlanesMasked(box, kPlanes, 0x1F));
    EXPECT_FALSE(AABBInPlanesMasked(box, kPlanes, 0x20));
    EXPECT_FALSE(AABBInPlanesMasked(box, kPlanes, 0x41));
}

TEST(PlaneQueriesTest, ABoxOnAPlaneCountsAsInside)
{
    // The box's nearest point lies exactly on the plane x = -1.
    const AABB touching(Vector3f(-2, 0, 0), Vector3f(1, 1, 1));
    EXPECT_TRUE(AABBInPlanes(touching, kPlanes, 1));
    const AABB beyond(Vector3f(-2.01f, 0, 0), Vector3f(1, 1, 1));
    EXPECT_FALSE(AABBInPlanes(beyond, kPlanes, 1));
}

TEST(PlaneQueriesTest, PlaneGroupsAgreeWithThePlanesOneByOne)
{
    PlaneGroup groups[2];
    // The return value is the count rounded up to a multiple of four, here from 7 to 8. Repeating
    // a plane fills the spare slots without changing any result.
    ASSERT_EQ(PlanesToGroupsOfFour(kPlanes, 7, groups), 8);
    // The incomplete second group repeats the last plane.
    EXPECT_EQ(groups[1].distance[3], -5.0f);
    EXPECT_EQ(groups[1].normalX[3], 1.0f);
    ASSERT_EQ(PlanesToGroupsOfFour(kPlanes, 6, groups), 8);
    EXPECT_EQ(groups[1].normalZ[3], -1.0f);
    // The checks below still use the groups built from six planes, so a count of zero must leave
    // them untouched.
    EXPECT_EQ(PlanesToGroupsOfFour(kPlanes, 0, groups), 0);

    // In order: wholly inside, wholly outside, touching z = 1 from outside, and straddling x = 1.
    const AABB boxes[] = {AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)),
                          AABB(Vector3f(0, 0, 3), Vector3f(0.5f, 0.5f, 0.5f)),
                          AABB(Vector3f(0, 0, 2), Vector3f(1, 1, 1)), AABB(Vector3f(1.5f, 0, 0), Vector3f(1, 1, 1))};
    for (const AABB& box : boxes)
        EXPECT_EQ(AABBInPlaneGroups(box, groups, 8), AABBInPlanes(box, kPlanes, 6));
    EXPECT_TRUE(AABBInPlaneGroups(boxes[0], groups, 0));

    // The centre is 0.5 behind the plane z = 1, so a radius of 0.5 just reaches it.
    EXPECT_TRUE(SphereInPlaneGroups(Vector3f(0, 0, 1.5f), 0.5f, groups, 8));
    EXPECT_FALSE(SphereInPlaneGroups(Vector3f(0, 0, 1.5f), 0.49f, groups, 8));
}

TEST(PlaneQueriesTest, DistanceOutsideIsTheSmallestExcess)
{
    EXPECT_EQ(PointOutsidePlanesDistance(Vector3f(0.5f, 0, 0), kPlanes, 6), 0.0f);
    EXPECT_EQ(PointOutsidePlanesDistance(Vector3f(0.5f, 0, 0), kPlanes, 0), 0.0f);
    // Behind x <= 1 by 2 and y <= 1 by 0.5: the nearer one counts.
    EXPECT_FLOAT_EQ(PointOutsidePlanesDistance(Vector3f(3, 1.5f, 0), kPlanes, 6), 0.5f);
}
