#pragma once

#include "Runtime/Rendering/Sprites/SpriteOutline.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace kestrum::test
{
// RGBA pixels of an alpha picture drawn in text: one string per row, top row first, '#' opaque
// (alpha 255), anything else transparent. Rows are stored bottom row first.
struct AlphaPicture
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};
AlphaPicture MakeAlphaPicture(std::initializer_list<const char*> rowsTopDown);
// A width x height picture, opaque where the rectangle [x0, x1) x [y0, y1) (pixel space, y up)
// holds, minus the hole rectangle.
AlphaPicture MakeBlockPicture(int32_t width, int32_t height, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                              int32_t holeX0 = 0, int32_t holeY0 = 0, int32_t holeX1 = 0, int32_t holeY1 = 0);

// Twice the signed area (positive counter-clockwise) of the closed polygon.
double SignedArea(const std::vector<OutlinePoint>& points);
// Whether the point lies inside the closed polygon (even-odd).
bool PolygonContains(const std::vector<OutlinePoint>& points, float x, float y);
// Whether two edges that share no end point cross.
bool PolygonCrossesItself(const std::vector<OutlinePoint>& points);
}
