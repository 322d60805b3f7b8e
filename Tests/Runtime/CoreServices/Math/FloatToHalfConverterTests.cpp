/*
 * Checks the conversion of 32-bit floats to 16-bit half bit patterns, one at a time and as an
 * array. The cases cover signs, overflow to infinity, denormals, underflow to zero and NaN, and
 * show that surplus mantissa bits are cut off.
 */
#include "Runtime/CoreServices/Math/FloatToHalfConverter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace
{
// Copies the bits unchanged, so a test can name an exact NaN pattern.
float FromBits(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof(f));
    return f;
}

TEST(FloatToHalfConverterTests, ConvertsByTruncation)
{
    struct Case
    {
        float value;
        uint16_t half;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {1.0f, 0x3C00},
        {-2.0f, 0xC000},
        {65536.0f, 0x7C00},
        {inf, 0x7C00},
        {-inf, 0xFC00},
        {0.0f, 0x0000},
        {-0.0f, 0x8000},
        {65504.0f, 0x7BFF},      // largest half
        {65519.0f, 0x7BFF},      // truncated, not rounded up to infinity
        {1.0009765625f, 0x3C01}, // 1 + 2^-10
        {1.00097f, 0x3C00},      // just below: truncated
        {0.333333343f, 0x3555},
        {6.103515625e-05f, 0x0400},  // smallest normal half
        {3.0517578125e-05f, 0x0200}, // denormal
        {5.9604644775e-08f, 0x0001}, // smallest denormal
        {2.98e-08f, 0x0000},         // below: zero
        {-5.9604644775e-08f, 0x8001},
        {1e-30f, 0x0000},
        {1e30f, 0x7C00},
        {FromBits(0x7FC00000u), 0x7E00}, // quiet NaN stays NaN
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.half, FloatToHalfConverter::Convert(c.value)) << c.value;
}

TEST(FloatToHalfConverterTests, ConvertArrayMatchesConvert)
{
    const float values[] = {0.5f, -1.5f, 1024.0f, 1e-6f, -65504.0f};
    // The sixth element lies beyond the count of 5, so its unchanged value shows that the
    // conversion stops in time.
    uint16_t halves[6] = {0, 0, 0, 0, 0, 0xBEEF};
    FloatToHalfConverter::ConvertArray(values, 5, halves);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(FloatToHalfConverter::Convert(values[i]), halves[i]) << i;
    // Fixed patterns guard against both functions being wrong alike. For 1024 = 2^10 the biased
    // exponent is 10 + 15 = 25, and 25 << 10 is 0x6400.
    EXPECT_EQ(0x3800, halves[0]);
    EXPECT_EQ(0xBE00, halves[1]);
    EXPECT_EQ(0x6400, halves[2]);
    EXPECT_EQ(0xBEEF, halves[5]);
}
} // namespace
