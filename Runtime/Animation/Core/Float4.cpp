#include "Runtime/Animation/Core/Float4.h"

#include <array>
#include <bit>
#include <limits>

namespace halvorn
{
namespace
{
// 1/sqrt(x) for x in [1, 4) by Newton steps in double, evaluated while compiling.
constexpr double CompileTimeReciprocalSqrt(double x)
{
    double y = 0.5;
    for (int i = 0; i < 64; ++i)
        y = y * (1.5 - 0.5 * x * y * y);
    return y;
}

// Entry (odd exponent, top seven mantissa bits): 1/sqrt of the middle of that mantissa interval,
// scaled by 2 for an odd exponent.
constexpr std::array<float, 256> BuildReciprocalSqrtTable()
{
    std::array<float, 256> table{};
    for (int odd = 0; odd < 2; ++odd)
    {
        for (int i = 0; i < 128; ++i)
        {
            const double mantissa = (1.0 + (i + 0.5) / 128.0) * (odd != 0 ? 2.0 : 1.0);
            table[static_cast<size_t>(odd * 128 + i)] = static_cast<float>(CompileTimeReciprocalSqrt(mantissa));
        }
    }
    return table;
}

constexpr std::array<float, 256> kReciprocalSqrtTable = BuildReciprocalSqrtTable();
}

float ReciprocalSqrtEstimate(float value)
{
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    if (value != value)
        return value;
    if (value < 0.0f)
        return std::numeric_limits<float>::quiet_NaN();
    int32_t biased = static_cast<int32_t>((bits >> 23) & 0xFF);
    uint32_t mantissa = bits & 0x7FFFFF;
    if (biased == 0xFF)
        return 0.0f;
    // Zero and subnormals are estimated as the smallest normal value: large, finite.
    if (biased == 0)
    {
        biased = 1;
        mantissa = 0;
    }
    const int32_t exponent = biased - 127;
    const int32_t odd = exponent & 1;
    const int32_t half = (exponent - odd) / 2;
    const float estimate = kReciprocalSqrtTable[static_cast<size_t>(odd * 128 + static_cast<int32_t>(mantissa >> 16))];
    // 2^-half is a normal power of two for every half in [-63, 63].
    const float scale = std::bit_cast<float>(static_cast<uint32_t>(127 - half) << 23);
    return estimate * scale;
}
}
