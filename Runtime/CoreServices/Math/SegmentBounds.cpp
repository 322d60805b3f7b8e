/*
 * Computes the box around a set of segments and tests one segment's box against a list of boxes.
 * Both work on axis-aligned bounds alone, not on the exact path of a segment.
 */
#include "Runtime/CoreServices/Math/SegmentBounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
Vector3f MinComponents(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
}

Vector3f MaxComponents(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}

// Boxes that merely touch count as overlapping.
bool Overlap(const AABB& a, const AABB& b)
{
    return std::fabs(a.m_Center.x - b.m_Center.x) <= a.m_Extent.x + b.m_Extent.x &&
           std::fabs(a.m_Center.y - b.m_Center.y) <= a.m_Extent.y + b.m_Extent.y &&
           std::fabs(a.m_Center.z - b.m_Center.z) <= a.m_Extent.z + b.m_Extent.z;
}
} // namespace

void ComputeSegmentsBounds(const SegmentRecord* segments, size_t count, Vector3f& outMin, Vector3f& outMax)
{
    // Starting from inverted infinities lets the first segment replace both corners; with count 0
    // they are returned as they are, min above max.
    const float inf = std::numeric_limits<float>::infinity();
    Vector3f lo(inf, inf, inf);
    Vector3f hi(-inf, -inf, -inf);
    for (size_t i = 0; i < count; ++i)
    {
        lo = MinComponents(lo, MinComponents(segments[i].m_Start, segments[i].m_End));
        hi = MaxComponents(hi, MaxComponents(segments[i].m_Start, segments[i].m_End));
    }
    outMin = lo;
    outMax = hi;
}

bool SegmentBoundsOverlapAny(const SegmentRecord& segment, const AABB* boxes, size_t count)
{
    const Vector3f half = (segment.m_End - segment.m_Start) * 0.5f;
    // Absolute values keep the extents non-negative whichever way the segment points.
    const AABB segmentBox(segment.m_Start + half, Vector3f(std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)));
    for (size_t i = 0; i < count; ++i)
    {
        // A diagonal segment can match a box that it passes without touching.
        if (Overlap(segmentBox, boxes[i]))
            return true;
    }
    return false;
}
