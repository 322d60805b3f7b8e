#pragma once

#include <cstdint>
#include <limits>

// Conversions the script language defines for every input where C++ leaves some undefined.

namespace corvane
{
// A floating value truncated toward zero to int32. Out-of-range values saturate to the nearest
// bound and NaN gives 0, as the phone's processors convert; never the undefined behaviour of a
// bare cast.
constexpr int32_t ConvertToInt32(double value)
{
    if (value != value)
        return 0;
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

// The absolute value of an int32 with wrapping: the most negative value stays itself.
constexpr int32_t AbsInt32(int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    return static_cast<int32_t>(value < 0 ? 0u - bits : bits);
}

// The sum of two int32 values with two's-complement wrapping, as the script language adds them
// (the largest value plus one is the smallest).
constexpr int32_t WrappingAdd(int32_t first, int32_t second)
{
    return static_cast<int32_t>(static_cast<uint32_t>(first) + static_cast<uint32_t>(second));
}
}
