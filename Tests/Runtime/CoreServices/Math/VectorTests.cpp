/*
 * Covers vector normalisation and arithmetic, and the bounding boxes of line segments with their
 * overlap test. The inputs are chosen at the edges: zero and tiny vectors, huge components, no
 * segments, and boxes that just touch or just miss.
 */
#include "Runtime/CoreServices/Math/SegmentBounds.h"
#include "Runtime/CoreServices/Math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
TEST(VectorTests, NormalizeRobust)
{
    struct Case
    {
        Vector3f input;
        Vector3f expected;
        // Reciprocal of the input's length, such as 0.2 for (3, 0, -4) with length 5. Zero marks
        // an input too small to normalise, for which the up vector is returned.
        float inverseLength;
    };
    const Case cases[] = {
        {Vector3f(0, 0, 0), Vector3f(0, 1, 0), 0.0f},
        {Vector3f(0, -3, 0), Vector3f(0, -1, 0), 1.0f / 3},
        {Vector3f(1e-5f, -1e-5f, 1e-5f), Vector3f(0, 1, 0), 0.0f}, // all below the noise floor
        {Vector3f(2, 1e-5f, 0), Vector3f(1, 0, 0), 0.5f},          // noise dropped exactly
        {Vector3f(3, 0, -4), Vector3f(0.6f, 0, -0.8f), 0.2f},
        {Vector3f(-2, 2, 1), Vector3f(-2.0f / 3, 2.0f / 3, 1.0f / 3), 1.0f / 3},             // tie: x is the reference
        {Vector3f(1e30f, 1e30f, 0), Vector3f(0.70710677f, 0.70710677f, 0), 0.70710677e-30f}, // no overflow
    };
    for (const Case& c : cases)
    {
        // No case expects -1, so a path that leaves the output unset is noticed.
        float inverseLength = -1.0f;
        const Vector3f n = NormalizeRobust(c.input, inverseLength);
        EXPECT_FLOAT_EQ(c.expected.x, n.x) << c.input.x << " " << c.input.y << " " << c.input.z;
        EXPECT_FLOAT_EQ(c.expected.y, n.y) << c.input.x << " " << c.input.y << " " << c.input.z;
        EXPECT_FLOAT_EQ(c.expected.z, n.z) << c.input.x << " " << c.input.y << " " << c.input.z;
        EXPECT_FLOAT_EQ(c.inverseLength, inverseLength) << c.input.x << " " << c.input.y << " " << c.input.z;
    }
}

TEST(VectorTests, VectorArithmetic)
{
    const Vector3f a(1, 2, 3), b(-4, 5, 0.5f);
    EXPECT_EQ(Vector3f(-3, 7, 3.5f), a + b);
    EXPECT_EQ(Vector3f(5, -3, 2.5f), a - b);
    EXPECT_EQ(7.5f, Dot(a, b));
    // Works out to (-14, -12.5, 13). Its dot product with a is -14 - 25 + 39, exactly 0 because
    // these values have no rounding in float.
    EXPECT_EQ(Vector3f(2 * 0.5f - 3 * 5, 3 * -4 - 1 * 0.5f, 1 * 5 - 2 * -4), Cross(a, b));
    EXPECT_EQ(0.0f, Dot(Cross(a, b), a));
    EXPECT_FLOAT_EQ(1.0f, Magnitude(Normalize(b)));
}

// The words around the two points get all bits set, a NaN pattern if read as a float, so a wide
// load that lets them into the result would show.
SegmentRecord Segment(const Vector3f& start, const Vector3f& end)
{
    return SegmentRecord{0xFFFFFFFFu, start, end, 0xFFFFFFFFu};
}

TEST(VectorTests, SegmentsBounds)
{
    Vector3f lo, hi;
    // No segments give an inverted box, the neutral start for min and max: merging any finite box
    // into it yields that box.
    ComputeSegmentsBounds(nullptr, 0, lo, hi);
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Vector3f(inf, inf, inf), lo);
    EXPECT_EQ(Vector3f(-inf, -inf, -inf), hi);

    const SegmentRecord segments[] = {Segment(Vector3f(1, 5, -2), Vector3f(3, -1, 0)),
                                      Segment(Vector3f(-4, 2, 7), Vector3f(0, 0, 1))};
    ComputeSegmentsBounds(segments, 2, lo, hi);
    EXPECT_EQ(Vector3f(-4, -1, -2), lo);
    EXPECT_EQ(Vector3f(3, 5, 7), hi);
}

TEST(VectorTests, SegmentBoundsOverlap)
{
    // Segment box: centre (1, 1, 0), extent (1, 1, 0).
    const SegmentRecord segment = Segment(Vector3f(2, 0, 0), Vector3f(0, 2, 0));
    // Boxes are given as centre and extent. They overlap when the centre distance is at most the
    // sum of the extents on all three axes, so touching counts.
    const AABB far(Vector3f(10, 10, 10), Vector3f(1, 1, 1));
    const AABB touching(Vector3f(3, 1, 0), Vector3f(1, 0.5f, 0.5f)); // x distance 2 = 1 + 1
    const AABB apart(Vector3f(3.01f, 1, 0), Vector3f(1, 0.5f, 0.5f));
    // Covers the segment in x and y, yet z alone rejects it: distance 2 against 0 + 1.5.
    const AABB aboveInZ(Vector3f(1, 1, 2), Vector3f(5, 5, 1.5f));
    EXPECT_FALSE(SegmentBoundsOverlapAny(segment, nullptr, 0));
    EXPECT_FALSE(SegmentBoundsOverlapAny(segment, &far, 1));
    EXPECT_TRUE(SegmentBoundsOverlapAny(segment, &touching, 1));
    EXPECT_FALSE(SegmentBoundsOverlapAny(segment, &apart, 1));
    EXPECT_FALSE(SegmentBoundsOverlapAny(segment, &aboveInZ, 1));
    const AABB list[] = {far, apart, touching};
    // The only match is last, so the scan must go past the misses; with a count of 2 it must not
    // reach it.
    EXPECT_TRUE(SegmentBoundsOverlapAny(segment, list, 3));
    EXPECT_FALSE(SegmentBoundsOverlapAny(segment, list, 2));
}
} // namespace
