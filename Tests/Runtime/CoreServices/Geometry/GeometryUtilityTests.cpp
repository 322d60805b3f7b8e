/*
 * Runs two geometry helpers over small tables: turning triangle strips into index lists, and
 * finding a point's barycentric weights in a triangle. The strip cases go through each output form
 * of the conversion and must agree, while the weight cases cover each axis plane and triangles
 * without area.
 */
#include "Runtime/CoreServices/Geometry/TriangleBarycentric.h"
#include "Runtime/CoreServices/Geometry/TriangleStrip.h"

#include <gtest/gtest.h>

#include <vector>

TEST(TriangleStripTests, StripsBecomeListsWithTheirWindingAndWithoutDegenerates)
{
    struct Case
    {
        std::vector<uint16_t> strip;
        std::vector<uint32_t> triangles;
    };
    // Every second triangle swaps its first two indices to keep the winding, so 1, 2, 3 becomes 2,
    // 1, 3. Skipped degenerates still count as steps: in the fourth strip 2, 3, 4 is at step 3 and
    // comes out as 3, 2, 4.
    const Case cases[] = {
        {{}, {}},        {{0, 1}, {}}, {{0, 1, 2, 3}, {0, 1, 2, 2, 1, 3}}, {{0, 1, 2, 2, 3, 4}, {0, 1, 2, 3, 2, 4}},
        {{5, 5, 5}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.strip));
        EXPECT_EQ(CountStripTriangles(c.strip.data(), c.strip.size()), c.triangles.size() / 3);

        dynamic_array<uint32_t> appended;
        // An element already present shows that this overload appends and does not overwrite.
        appended.push_back(77u);
        DestripToList(c.strip.data(), c.strip.size(), appended);
        ASSERT_EQ(appended.size(), c.triangles.size() + 1);
        EXPECT_EQ(appended[0], 77u);
        EXPECT_EQ(std::vector<uint32_t>(appended.begin() + 1, appended.end()), c.triangles);

        std::vector<uint32_t> wide(c.triangles.size());
        // Writes from the given pointer and returns the number of indices, not triangles; the
        // caller provides the room.
        EXPECT_EQ(DestripToList(c.strip.data(), c.strip.size(), wide.data()), c.triangles.size());
        EXPECT_EQ(wide, c.triangles);

        std::vector<uint16_t> narrow(c.triangles.size());
        EXPECT_EQ(DestripToList(c.strip.data(), c.strip.size(), narrow.data()), c.triangles.size());
        EXPECT_EQ(std::vector<uint32_t>(narrow.begin(), narrow.end()), c.triangles);
    }
}

TEST(TriangleBarycentricTests, WeightsFollowTheLargestProjection)
{
    struct Case
    {
        Vector3f triangle[3];
        Vector3f point;
        Vector3f weights;
    };
    const Case cases[] = {
        // Triangle in the z plane.
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0.25f, 0.25f, 0}, {0.5f, 0.25f, 0.25f}},
        // The same triangle in the y plane (projection onto x and z, negated denominator).
        {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0.25f, 0, 0.25f}, {0.5f, 0.25f, 0.25f}},
        // In the x plane, at a vertex.
        {{{0, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 1}, {0, 0, 1}},
    };
    for (const Case& c : cases)
    {
        Vector3f weights;
        EXPECT_TRUE(TriangleBarycentric(c.triangle, c.point, weights));
        EXPECT_FLOAT_EQ(weights.x, c.weights.x);
        EXPECT_FLOAT_EQ(weights.y, c.weights.y);
        EXPECT_FLOAT_EQ(weights.z, c.weights.z);
    }
}

TEST(TriangleBarycentricTests, DegenerateTrianglesGiveTheFirstVertexAndReportIt)
{
    const Vector3f collinear[3] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
    const Vector3f collapsed[3] = {{3, 3, 3}, {3, 3, 3}, {3, 3, 3}};
    for (const Vector3f* triangle : {collinear, collapsed})
    {
        // Starts with values that are no valid result, so weights left unwritten would be noticed.
        Vector3f weights(9, 9, 9);
        EXPECT_FALSE(TriangleBarycentric(triangle, Vector3f(1, 0, 0), weights));
        EXPECT_EQ(weights, Vector3f(1, 0, 0));
    }
}
