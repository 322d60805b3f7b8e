#include "Runtime/CoreServices/Math/FloatToHalfConverter.h"

#include <cstring>

namespace
{
// Per float exponent byte: the half's exponent bits (and implicit bit for denormals) and the shift that
// brings the 23-bit mantissa down to the half's. Built at compile time, so no thread can see it half made.
struct HalfTables
{
    uint16_t base[256];
    uint8_t shift[256];
};

constexpr HalfTables BuildHalfTables()
{
    HalfTables t{};
    for (int i = 0; i < 256; ++i)
    {
        const int e = i - 127;
        if (e <= -25)
        {
            t.base[i] = 0;
            t.shift[i] = 24;
        }
        else if (e <= -15)
        {
            t.base[i] = static_cast<uint16_t>(0x0400 >> (-e - 14));
            t.shift[i] = static_cast<uint8_t>(-e - 1);
        }
        else if (e <= 15)
        {
            t.base[i] = static_cast<uint16_t>((e + 15) << 10);
            t.shift[i] = 13;
        }
        else if (e <= 127)
        {
            t.base[i] = 0x7C00;
            t.shift[i] = 24;
        }
        else
        {
            t.base[i] = 0x7C00;
            t.shift[i] = 13;
        }
    }
    return t;
}

constexpr HalfTables kHalfTables = BuildHalfTables();
} // namespace

uint16_t FloatToHalfConverter::Convert(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    const uint32_t exponent = (bits >> 23) & 0xFF;
    return static_cast<uint16_t>(kHalfTables.base[exponent] | ((bits >> 16) & 0x8000) |
                                 ((bits & 0x7FFFFF) >> kHalfTables.shift[exponent]));
}

void FloatToHalfConverter::ConvertArray(const float* values, size_t count, uint16_t* out)
{
    for (size_t i = 0; i < count; ++i)
        out[i] = Convert(values[i]);
}
