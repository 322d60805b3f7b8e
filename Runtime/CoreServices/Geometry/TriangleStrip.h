#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstddef>
#include <cstdint>

// Triangle strips to triangle lists. The triangle at strip position i is (s[i], s[i+1], s[i+2]);
// one with two equal indices is degenerate and skipped; odd positions swap their first two indices
// so that every triangle keeps the strip's winding. All forms emit the triangles in the same order.

// Number of non-degenerate triangles in the strip (none for fewer than 3 indices).
size_t CountStripTriangles(const uint16_t* strip, size_t count);

// Appends the triangles as 32-bit indices, enlarging the array by three per triangle first.
void DestripToList(const uint16_t* strip, size_t count, dynamic_array<uint32_t>& triangles);
// Writes the triangles to a buffer holding three indices per CountStripTriangles; returns the
// number of indices written.
size_t DestripToList(const uint16_t* strip, size_t count, uint32_t* triangles);
size_t DestripToList(const uint16_t* strip, size_t count, uint16_t* triangles);
