#pragma once

#include <cstddef>
#include <cstdint>

// Float to 16-bit half conversion by table lookup, truncating (no rounding): values beyond the half
// range give infinity, values below it give zero, with the sign kept. Float exponent bytes below 103
// give zero, 103-112 denormals, 113-142 normal halves, 143-254 infinity, 255 infinity or NaN.
class FloatToHalfConverter
{
public:
    static uint16_t Convert(float value);
    static void ConvertArray(const float* values, size_t count, uint16_t* out);
};

// The truncating conversion, where image code narrows to half without rounding.
inline uint16_t FloatToHalfFast(float value)
{
    return FloatToHalfConverter::Convert(value);
}
