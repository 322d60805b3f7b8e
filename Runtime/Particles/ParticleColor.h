#pragma once

#include "Runtime/CoreServices/Math/Color.h"

#include <cstdint>

// The particle code's 8-bit colour arithmetic.

// c0 + ((c1 - c0) f) >> 8 per channel (the shift of a negative difference rounds down), f in 0 .. 256.
inline uint8_t Lerp8Channel(uint8_t c0, uint8_t c1, int32_t f)
{
    return static_cast<uint8_t>(c0 + (((int32_t(c1) - int32_t(c0)) * f) >> 8));
}

inline ColorRGBA32 Lerp8(ColorRGBA32 c0, ColorRGBA32 c1, int32_t f)
{
    return ColorRGBA32(Lerp8Channel(c0.r, c1.r, f), Lerp8Channel(c0.g, c1.g, f), Lerp8Channel(c0.b, c1.b, f),
                       Lerp8Channel(c0.a, c1.a, f));
}

// Each channel p becomes (p (c + 1)) >> 8; white leaves the colour as it is.
inline ColorRGBA32 ModulateColor(ColorRGBA32 p, ColorRGBA32 c)
{
    return ColorRGBA32(uint8_t((p.r * (c.r + 1)) >> 8), uint8_t((p.g * (c.g + 1)) >> 8),
                       uint8_t((p.b * (c.b + 1)) >> 8), uint8_t((p.a * (c.a + 1)) >> 8));
}
