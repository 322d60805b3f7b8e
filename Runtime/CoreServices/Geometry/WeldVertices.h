#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Vector3.h"

#include <cstdint>

// Per-vertex data that must also agree for two vertices to merge: four floats compared with a small
// tolerance and four integers compared exactly.
struct WeldAttributes
{
    float values[4];
    int32_t ids[4];
};
static_assert(sizeof(WeldAttributes) == 32);

// Merges vertices with equal positions (and matching attributes, when given), shrinking positions
// and attributes in place, rewriting the indices to the kept vertices and filling remap with the
// kept vertex of every input vertex. False, with everything unchanged, when nothing was merged, and
// with a logged error when the attributes do not match the positions or an index names no vertex.
bool WeldVertices(dynamic_array<Vector3f>& positions, dynamic_array<WeldAttributes>& attributes,
                  dynamic_array<uint32_t>& indices, dynamic_array<uint32_t>& remap);
