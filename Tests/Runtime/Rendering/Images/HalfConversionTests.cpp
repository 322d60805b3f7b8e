// The rounding and the truncating float-to-half conversions, and the exact widening.

#include "Runtime/CoreServices/Math/FloatToHalfConverter.h"
#include "Runtime/Rendering/Images/HalfConversion.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
float FromBits(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

TEST(HalfConversion, RoundsToTheNearestHalf)
{
    const struct
    {
        float value;
        uint16_t half;
    } cases[] = {
        {1.0f, 0x3C00},
        {-2.0f, 0xC000},
        {0.0f, 0},
        {-0.0f, 0}, // the sign of zero is dropped
        {65504.0f, 0x7BFF},
        {65520.0f, 0x7C00}, // rounds up past the largest half
        {1e6f, 0x7C00},
        {-1e6f, 0xFC00},
        {1.0f + 1.0f / 2048.0f, 0x3C01}, // exactly half a step rounds upwards
        {1.0f + 1.0f / 4096.0f, 0x3C00},
        {std::ldexp(1.0f, -24), 0x0001}, // the smallest denormal
        {std::ldexp(1.0f, -14), 0x0400}, // the smallest normal
        {std::ldexp(1.0f, -26), 0},      // below the denormals
        {std::numeric_limits<float>::infinity(), 0x7C00},
        {-std::numeric_limits<float>::infinity(), 0xFC00},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToHalf(c.value), c.half) << c.value;
    EXPECT_EQ(FloatToHalf(FromBits(0x7FC00000u)), 0x7E00) << "NaN keeps its top mantissa bits";
}

TEST(HalfConversion, AnOverflowRaisesTheFloatingPointFlag)
{
    std::feclearexcept(FE_OVERFLOW);
    EXPECT_EQ(FloatToHalf(70000.0f), 0x7C00);
    EXPECT_NE(std::fetestexcept(FE_OVERFLOW), 0);
}

TEST(HalfConversion, WideningIsExactForEveryHalf)
{
    for (uint32_t half = 0; half < 65536; ++half)
    {
        const float value = HalfToFloat(static_cast<uint16_t>(half));
        if (std::isnan(value))
            continue;
        // Every finite half and both infinities come back unchanged through the rounding converter
        // (the only exception: negative zero, whose sign the converter drops).
        if (half == 0x8000)
        {
            EXPECT_EQ(FloatToHalf(value), 0);
        }
        else
            ASSERT_EQ(FloatToHalf(value), half) << std::hex << half;
    }
    EXPECT_EQ(HalfToFloat(0x0001), std::ldexp(1.0f, -24));
    EXPECT_TRUE(std::isnan(HalfToFloat(0x7E00)));
}

TEST(HalfConversion, TheFastConverterTruncates)
{
    const struct
    {
        float value;
        uint16_t half;
    } cases[] = {
        {0.7f, 0x3999},                   // rounding would give 0x399A
        {1.0f + 1.0f / 2048.0f, 0x3C00},  // the rounding converter gives 0x3C01
        {FromBits(0x33000000u), 0},       // exponent byte 102: zero
        {-FromBits(0x33000000u), 0x8000}, // with its sign
        {FromBits(0x33800000u), 0x0001},  // 103: the smallest denormal
        {FromBits(0x47800000u), 0x7C00},  // 143: infinity
        {FromBits(0x7F7FFFFFu), 0x7C00},  // 254: infinity
        {65520.0f, 0x7BFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToHalfFast(c.value), c.half) << c.value;
}
}
