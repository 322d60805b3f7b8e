#pragma once

#include <cstdint>
#include <type_traits>

// Linear or gamma colour with float channels.
struct ColorRGBAf
{
    float r, g, b, a;

    ColorRGBAf() = default;
    constexpr ColorRGBAf(float inR, float inG, float inB, float inA = 1.0f) : r(inR), g(inG), b(inB), a(inA) {}
};

// Colour with one byte per channel, stored as one 32-bit word with r in the lowest-addressed byte.
struct ColorRGBA32
{
    uint8_t r, g, b, a;

    ColorRGBA32() = default;
    constexpr ColorRGBA32(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA) : r(inR), g(inG), b(inB), a(inA) {}
};

static_assert(sizeof(ColorRGBAf) == 16 && std::is_standard_layout_v<ColorRGBAf> && std::is_trivial_v<ColorRGBAf>);
static_assert(sizeof(ColorRGBA32) == 4 && std::is_standard_layout_v<ColorRGBA32> && std::is_trivial_v<ColorRGBA32>);

inline bool operator==(const ColorRGBAf& x, const ColorRGBAf& y)
{
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
inline bool operator!=(const ColorRGBAf& x, const ColorRGBAf& y)
{
    return !(x == y);
}
inline bool operator==(const ColorRGBA32& x, const ColorRGBA32& y)
{
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
inline bool operator!=(const ColorRGBA32& x, const ColorRGBA32& y)
{
    return !(x == y);
}

// Float channels to bytes: below 0 (and NaN) gives 0, above 1 gives 255, otherwise the value times
// 255 plus one half, truncated. (-0.5, 0.5, 1, 2) gives (0, 128, 255, 255).
inline uint8_t ColorChannelToByte(float value)
{
    if (!(value >= 0.0f))
        return 0;
    if (value > 1.0f)
        return 255;
    return static_cast<uint8_t>(value * 255.0f + 0.5f);
}

inline ColorRGBA32 ColorRGBAfToColorRGBA32(const ColorRGBAf& color)
{
    return ColorRGBA32(ColorChannelToByte(color.r), ColorChannelToByte(color.g), ColorChannelToByte(color.b),
                       ColorChannelToByte(color.a));
}
