#pragma once

#include "Runtime/Rendering/Sprites/SpriteOutline.h"

#include <cstdint>
#include <vector>

// Reduces the outline, starting again from its saved points, to about points x (1 - detail)
// vertices: method 1 removes the cheapest vertices without ever cutting into the opaque region (and
// then clips outer outlines back to their bounds); any other method keeps the farthest points.
void SimplifyOutline(SpriteOutline& outline, int32_t method, float detail);

// Unit normal of the vertex from its two edges (outward on outer outlines, into the hole on holes);
// false without three points.
bool ComputeVertexNormal(SpriteOutline& outline, int32_t index);
// +1 where the vertex cuts into the opaque region, -1 where it bulges out; false without three points.
bool ComputeVertexSign(SpriteOutline& outline, int32_t index);

// Removes, in place, points lying on the segment between their neighbours (repeats included).
void RemoveCollinearPoints(std::vector<OutlinePoint>& points);
