#pragma once

#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/CoreServices/Math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

// One line segment of the ray-cast module's segment list: a 32-byte record whose floats 1 to 3 are the
// start point and 4 to 6 the end point. The leading and trailing words belong to the ray-cast module.
struct SegmentRecord
{
    uint32_t m_Leading;
    Vector3f m_Start;
    Vector3f m_End;
    uint32_t m_Trailing;
};

static_assert(sizeof(SegmentRecord) == 32 && std::is_standard_layout_v<SegmentRecord>);

// Minimum and maximum over both end points of every segment. An empty list gives a minimum of
// (+inf, +inf, +inf) and a maximum of (-inf, -inf, -inf).
void ComputeSegmentsBounds(const SegmentRecord* segments, size_t count, Vector3f& outMin, Vector3f& outMax);

// True as soon as one of the boxes overlaps the box around the segment. Boxes overlap when on every axis
// the distance of their centres is at most the sum of their extents.
bool SegmentBoundsOverlapAny(const SegmentRecord& segment, const AABB* boxes, size_t count);
