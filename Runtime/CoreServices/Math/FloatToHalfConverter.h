#pragma once

#include <cstddef>
#include <cstdint>

// Float to 16-bit half conversion by table lookup, truncating (no rounding): values beyond the half
// range give infinity, values below it give zero, with the sign kept.
class FloatToHalfConverter
{
public:
    static uint16_t Convert(float value);
    static void ConvertArray(const float* values, size_t count, uint16_t* out);
};
