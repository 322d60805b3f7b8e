#pragma once

#include <cstdint>

// The index arithmetic of a rectangle of cells kept row after row in one flat array: cell (x, y)
// sits at y × width + x. Shared by the game's grids.
namespace GridIndexing
{
// y × width + x in wrapping 32-bit arithmetic, unchecked.
inline int32_t IndexOf(int32_t x, int32_t y, int32_t width)
{
    return static_cast<int32_t>(static_cast<uint32_t>(y) * static_cast<uint32_t>(width) + static_cast<uint32_t>(x));
}

// first = index / width, second = index mod width, in that order. A width of 0 (a grid without
// cells) answers (0, 0) instead of dividing by zero.
inline void ToCoords(int32_t index, int32_t width, int32_t& first, int32_t& second)
{
    if (width == 0 || (width == -1 && index == INT32_MIN))
    {
        first = width == 0 ? 0 : index;
        second = 0;
        return;
    }
    first = index / width;
    second = index % width;
}

inline bool IsInside(int32_t x, int32_t y, int32_t width, int32_t height)
{
    return x >= 0 && y >= 0 && x < width && y < height;
}
}
