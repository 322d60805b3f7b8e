/*
 * Holds a rectangle as a trivial 16-byte value of four floats with exact memberwise comparison: no
 * tolerance is applied, and a rectangle with a NaN member is unequal even to itself.
 */
#pragma once

#include <type_traits>

// Axis-aligned rectangle given by its corner (x, y) and its size.
struct Rectf
{
    float x, y, width, height;

    Rectf() = default;
    constexpr Rectf(float inX, float inY, float inWidth, float inHeight)
        : x(inX),
          y(inY),
          width(inWidth),
          height(inHeight)
    {
    }
};

static_assert(sizeof(Rectf) == 16 && std::is_standard_layout_v<Rectf> && std::is_trivial_v<Rectf>);

inline bool operator==(const Rectf& a, const Rectf& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
inline bool operator!=(const Rectf& a, const Rectf& b)
{
    return !(a == b);
}
