/*
 * Checks the decode vector for each encoding kind with linear on and off, then the variant that
 * folds an intensity into x.
 */
#include "Runtime/GraphicsDevice/Formats/HDRDecodeValues.h"

#include <gtest/gtest.h>

namespace
{
TEST(HDRDecodeValues, DecodeVectorsPerEncoding)
{
    // For kind 2 the linear multiplier is the other one raised to 2.2: 5.0 becomes 34.493.
    const struct
    {
        int32_t kind;
        bool linear;
        HDRDecodeValues expected;
    } cases[] = {
        {2, true, {34.493244f, 2.2f, 0, 0}}, {2, false, {5.0f, 1.0f, 0, 0}}, {1, true, {4.594794f, 0.01f, 0, 0}},
        {4, true, {2.0f, 0.01f, -1.0f, 0}},  {3, true, {1.0f, 0.01f, 0, 0}}, {3, false, {1.0f, 0.01f, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        const HDRDecodeValues v = GetHDRDecodeValues(c.kind, c.linear);
        EXPECT_FLOAT_EQ(v.x, c.expected.x);
        EXPECT_FLOAT_EQ(v.y, c.expected.y);
        EXPECT_FLOAT_EQ(v.z, c.expected.z);
        EXPECT_EQ(v.w, 0.0f);
    }
    // With linear on, the intensity itself goes from sRGB to linear: 0.5 gives 0.214.
    EXPECT_FLOAT_EQ(GetHDRDecodeValuesWithIntensity(0, true, 0.5f).x, 0.21404114f);
    EXPECT_FLOAT_EQ(GetHDRDecodeValuesWithIntensity(2, true, 1.0f).x, 34.493244f);
    EXPECT_FLOAT_EQ(GetHDRDecodeValuesWithIntensity(1, false, 1.5f).x, 3.0f);
}
}
