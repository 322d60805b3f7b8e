/*
 * Converts single values between float and half with the help of two lookup tables. Widening is a
 * plain lookup; narrowing looks up the sign and exponent and adds the rounded mantissa, and a zero
 * entry sends it to the slow path for tiny, huge, infinite and NaN values. The tables are filled
 * once during static initialisation and only read afterwards, so no conversion may run from a
 * static initialiser that could come earlier.
 */
#include "Runtime/Rendering/Images/HalfConversion.h"

#include <cstring>

namespace
{
struct HalfConversionTables
{
    // Every half's float bits.
    uint32_t halfToFloat[65536];
    // Per float sign and exponent byte: the half's sign and exponent bits, or 0 where the value
    // needs FloatToHalfSlow (float exponents below 113 and above 141).
    uint16_t floatExponentToHalf[512];
};

uint32_t WidenHalfBits(uint16_t half)
{
    const uint32_t sign = static_cast<uint32_t>(half & 0x8000) << 16;
    uint32_t exponent = (half >> 10) & 0x1F;
    uint32_t mantissa = half & 0x3FF;
    if (exponent == 0)
    {
        if (mantissa == 0)
            return sign;
        // Normalise the denormal: shift until the hidden bit appears.
        exponent = 113;
        // Each shift doubles the mantissa, so the exponent drops by one to keep the value. 0x200
        // needs one shift and ends with exponent 112, which is 2^-15.
        while ((mantissa & 0x400) == 0)
        {
            mantissa <<= 1;
            --exponent;
        }
        return sign | (exponent << 23) | ((mantissa & 0x3FF) << 13);
    }
    if (exponent == 31)
        return sign | 0x7F800000u | (mantissa << 13);
    // 112 is the difference between the exponent biases, 127 - 15: half 0x3C00 has exponent 15,
    // becomes 127 and reads as 1.0.
    return sign | ((exponent + 112) << 23) | (mantissa << 13);
}

HalfConversionTables* InitHalfConversionTables()
{
    static HalfConversionTables tables;
    for (uint32_t half = 0; half < 65536; ++half)
        tables.halfToFloat[half] = WidenHalfBits(static_cast<uint16_t>(half));
    for (uint32_t index = 0; index < 512; ++index)
    {
        const uint32_t exponent = index & 0xFF;
        const uint16_t sign = (index & 0x100) != 0 ? 0x8000 : 0;
        // Zero can serve as the marker because the smallest real entry is 1 << 10. Exponent 142 is
        // left out although it fits a half: rounding could carry it into infinity, which has to
        // raise the overflow flag.
        tables.floatExponentToHalf[index] =
            exponent >= 113 && exponent <= 141 ? static_cast<uint16_t>(sign | ((exponent - 112) << 10)) : 0;
    }
    return &tables;
}

const HalfConversionTables* const s_Tables = InitHalfConversionTables();

// Squares a large value through a volatile so that the overflow flag is really raised.
void RaiseOverflowFlag()
{
    volatile float value = 1e10f;
    for (int i = 0; i < 10; ++i)
        value = value * value;
}
} // namespace

uint16_t FloatToHalfSlow(uint32_t bits)
{
    const uint16_t sign = static_cast<uint16_t>((bits >> 16) & 0x8000);
    const int32_t exponent = static_cast<int32_t>((bits >> 23) & 0xFF);
    uint32_t mantissa = bits & 0x7FFFFF;
    if (exponent < 113)
    {
        if (exponent < 102)
            return 0;
        // Restores the hidden bit and shifts to the half's denormal scale. 2^-15 has exponent 112,
        // shifts by 1 to 0x400000 and gives 0x200; 2^-25, the lowest handled, rounds up to 1.
        mantissa = (mantissa | 0x800000) >> (113 - exponent);
        return static_cast<uint16_t>(sign | ((mantissa + 0x1000) >> 13));
    }
    if (exponent == 255)
        return static_cast<uint16_t>(sign | 0x7C00 | (mantissa >> 13));
    int32_t halfExponent = exponent - 112;
    mantissa += 0x1000;
    // Rounding overflowed the mantissa, so the value moves to the next power of two. 65520 gets
    // here and becomes infinity, while 65504 stays 0x7BFF.
    if ((mantissa & 0x800000) != 0)
    {
        mantissa = 0;
        ++halfExponent;
    }
    if (halfExponent < 31)
        return static_cast<uint16_t>(sign | (halfExponent << 10) | (mantissa >> 13));
    RaiseOverflowFlag();
    return static_cast<uint16_t>(sign | 0x7C00);
}

uint16_t FloatToHalf(float value)
{
    if (value == 0.0f)
        return 0;
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    const uint16_t entry = s_Tables->floatExponentToHalf[bits >> 23];
    if (entry == 0)
        return FloatToHalfSlow(bits);
    // This must be an addition, not an OR: a mantissa of 0x7FFFFF rounds to 0x400, which carries
    // 0x3C00 up to 0x4000, or 2.0.
    return static_cast<uint16_t>(entry + (((bits & 0x7FFFFF) + 0x1000) >> 13));
}

float HalfToFloat(uint16_t half)
{
    float value;
    std::memcpy(&value, &s_Tables->halfToFloat[half], sizeof(value));
    return value;
}
