/*
 * Checks how arrays of floats, integers and quaternions are squeezed into bit streams and read
 * back. The float and integer tests pack tables of inputs, compare item count, bit size and raw
 * bytes with hand-worked values, and then unpack. The consistency test skips packing and sets
 * those fields by hand, to see which combinations IsConsistent accepts. The quaternion test
 * decodes the first 32-bit word itself before it unpacks, so an encoding error cannot hide behind
 * a decoder that makes the same mistake.
 */
#include "Runtime/Rendering/Mesh/PackedBitVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
typedef std::vector<uint8_t> Bytes;

TEST(PackedBitVectorTest, FloatsPackOntoTheirRange)
{
    struct Case
    {
        const char* name;
        std::vector<float> values;
        int32_t bits;
        bool adjust;
        float start;
        float range;
        uint8_t bitSize;
        Bytes data;
    };
    // Values fill each byte from its lowest bit up. In the first case 0.5 becomes 0.5 * 255 + 0.5
    // = 128, or 0x80. The texture coordinates become 0 and 31 at 5 bits, and 31 << 5 = 0x3E0 is
    // stored as 0xE0, 0x03. In the last case a range of 2^32 would add 32 bits to 16, so the size
    // is held at 32.
    const Case cases[] = {
        {"0, 0.5, 1 at 8 bits", {0.0f, 0.5f, 1.0f}, 8, false, 0.0f, 1.0f, 8, {0x00, 0x80, 0xFF}},
        {"equal values need no bits", {2.5f, 2.5f, 2.5f}, 8, false, 2.5f, 0.0f, 0, {}},
        {"no values", {}, 8, false, 0.0f, 0.0f, 0, {}},
        // 4 bits: 0 -> 0, 1 -> 15, 0.5 -> 8 (7.5 + 0.5 truncated).
        {"values cross bytes", {-1.0f, 1.0f, 0.0f}, 4, false, -1.0f, 2.0f, 4, {0xF0, 0x08}},
        // The range 4 adds two bits to 3.
        {"texture coordinates widen with their range", {0.0f, 4.0f}, 3, true, 0.0f, 4.0f, 5, {0xE0, 0x03}},
        // A range of 2^-20 would leave no bit at all; one remains.
        {"a tiny range keeps one bit", {1.0f, 1.0f + 1.0f / 1048576.0f}, 16, true, 1.0f, 1.0f / 1048576.0f, 1, {0x02}},
        {"bits stop at 32",
         {0.0f, 65536.0f * 65536.0f},
         16,
         true,
         0.0f,
         65536.0f * 65536.0f,
         32,
         {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        PackedFloatVector packed;
        packed.PackFloats(test.values.data(), test.values.size(), test.bits, test.adjust);
        EXPECT_EQ(packed.m_NumItems, test.values.size());
        EXPECT_FLOAT_EQ(packed.m_Start, test.start);
        EXPECT_FLOAT_EQ(packed.m_Range, test.range);
        EXPECT_EQ(packed.m_BitSize, test.bitSize);
        EXPECT_EQ(packed.m_Data, test.data);
        EXPECT_TRUE(packed.IsConsistent());

        std::vector<float> unpacked(test.values.size());
        packed.UnpackFloats(unpacked.data(), 0, unpacked.size());
        // With bit size 0 the divisor 2^0 - 1 would be zero, and each value equals the start
        // anyway. Otherwise rounding to the nearest step is off by at most half a step, for
        // example 0.5 / 255 at 8 bits over a range of 1. The second term of the tolerance allows
        // for float rounding, which grows with the value.
        const double step = packed.m_BitSize != 0 ? test.range / (std::pow(2.0, packed.m_BitSize) - 1.0) : 0.0;
        for (size_t i = 0; i < unpacked.size(); ++i)
            EXPECT_NEAR(unpacked[i], test.values[i], step / 2 + 1e-6 * (1.0 + std::fabs(test.values[i])));
    }
}

TEST(PackedBitVectorTest, FloatsUnpackOnTheQuantisationSteps)
{
    const float values[] = {0.0f, 0.5f, 1.0f};
    PackedFloatVector packed;
    packed.PackFloats(values, 3, 8, false);
    float unpacked[3];
    packed.UnpackFloats(unpacked, 0, 3);
    EXPECT_EQ(unpacked[0], 0.0f);
    // 0.5 was stored as 128, so it comes back as about 0.50196 and not as 0.5.
    EXPECT_EQ(unpacked[1], static_cast<float>(128.0 / 255.0));
    EXPECT_EQ(unpacked[2], 1.0f);
    // From a later value on.
    float tail[2];
    packed.UnpackFloats(tail, 1, 2);
    EXPECT_EQ(tail[0], unpacked[1]);
    EXPECT_EQ(tail[1], 1.0f);
}

TEST(PackedBitVectorTest, IntegersKeepTheBitLengthOfTheLargest)
{
    struct Case
    {
        std::vector<uint32_t> values;
        uint8_t bitSize;
        Bytes data;
    };
    // In the second case 5 needs 3 bits: 5 << 3 = 0x28 and 3 << 6 = 0xC0 make 0xE8, and the ninth
    // bit takes a second byte although it is 0.
    const Case cases[] = {
        // 1, then 2 shifted by 2, then 3 shifted by 4.
        {{1, 2, 3}, 2, {0x39}},
        {{0, 5, 3}, 3, {0xE8, 0x00}},
        {{0, 0, 0}, 0, {}},
        {{1, 0, 1, 1, 0, 0, 0, 1, 1}, 1, {0x8D, 0x01}},
        {{0xFFFFFFFFu, 0, 0x80000001u}, 32, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x01, 0, 0, 0x80}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(test.values));
        PackedIntVector packed;
        packed.PackInts(test.values.data(), test.values.size());
        EXPECT_EQ(packed.m_NumItems, test.values.size());
        EXPECT_EQ(packed.m_BitSize, test.bitSize);
        EXPECT_EQ(packed.m_Data, test.data);
        std::vector<uint32_t> unpacked(test.values.size());
        packed.UnpackInts(unpacked.data(), 0, unpacked.size());
        EXPECT_EQ(unpacked, test.values);
    }

    // The same through 16-bit integers: 65535 needs all 16 bits, so 300 starts at bit 32 and a
    // wrong width would garble it.
    const uint16_t indices[] = {7, 65535, 300};
    PackedIntVector packed;
    packed.PackInts(indices, 3);
    EXPECT_EQ(packed.m_BitSize, 16);
    uint16_t unpacked[3];
    packed.UnpackInts(unpacked, 0, 3);
    EXPECT_EQ(unpacked[1], 65535);
    EXPECT_EQ(unpacked[2], 300);
}

TEST(PackedBitVectorTest, ConsistencyNeedsEveryValuesBitsAndAtMost32BitsEach)
{
    struct Case
    {
        const char* name;
        uint32_t items;
        uint8_t bitSize;
        size_t bytes;
        bool consistent;
    };
    // The data must hold items * bitSize bits: 3 * 8 = 24 bits need 3 bytes. For bit size 40 the 5
    // bytes would suffice, so that case fails on the 32-bit limit alone.
    const Case cases[] = {
        {"exact", 3, 8, 3, true},
        {"longer data is harmless", 3, 8, 5, true},
        {"one byte short", 3, 8, 2, false},
        {"bit size 40", 1, 40, 5, false},
        {"bit size 0 needs no data", 1000000, 0, 0, true},
        // 2^29 values of 32 bits are 2^34 bits, which a 32-bit product would wrap to 0.
        {"a count whose bit size overflows 32 bits", 0x20000000u, 32, 16, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        PackedFloatVector floats;
        floats.m_NumItems = test.items;
        floats.m_BitSize = test.bitSize;
        floats.m_Data.assign(test.bytes, 0);
        EXPECT_EQ(floats.IsConsistent(), test.consistent);
        PackedIntVector ints;
        ints.m_NumItems = test.items;
        ints.m_BitSize = test.bitSize;
        ints.m_Data.assign(test.bytes, 0);
        EXPECT_EQ(ints.IsConsistent(), test.consistent);
    }
}
}

TEST(PackedQuaternionTest, TheLargestComponentIsRebuiltFromTheOthers)
{
    // Each input has unit length, which the rebuilding relies on: the dropped component is the
    // root of 1 minus the squares of the other three, with the stored sign.
    const Quaternionf values[3] = {Quaternionf(0, 0, 0, -1), Quaternionf(0.5f, 0.5f, 0.5f, 0.5f),
                                   Quaternionf(0.1f, -0.9f, 0.3f, 0.3f)};
    PackedQuatVector packed;
    packed.Pack(values, 3);
    ASSERT_EQ(packed.m_Data.size(), 12u);
    // Largest w (3) with its sign, then x in 9 bits as 255 and y, z in 10 bits as 511.
    uint32_t first;
    memcpy(&first, packed.m_Data.data(), 4);
    EXPECT_EQ(first & 7u, 3u | 4u);
    // Components map from -1..1 to the full bit range and are truncated: 0 gives 0.5 * 511 =
    // 255.5, stored as 255, and 0.5 * 1023 = 511.5, stored as 511.
    EXPECT_EQ((first >> 3) & 0x1FFu, 255u);
    EXPECT_EQ((first >> 12) & 0x3FFu, 511u);
    EXPECT_EQ((first >> 22) & 0x3FFu, 511u);

    Quaternionf unpacked[3];
    packed.Unpack(unpacked);
    // Zero does not survive exactly: 255 / 511 * 2 - 1 is about -0.00196, and 511 / 1023 * 2 - 1
    // about -0.00098.
    EXPECT_NEAR(unpacked[0].x, -0.00196f, 1e-5f);
    EXPECT_NEAR(unpacked[0].y, -0.00098f, 1e-5f);
    EXPECT_NEAR(unpacked[0].w, -0.999997f, 1e-5f);
    EXPECT_NEAR(unpacked[1].x, 0.5f, 0.005f) << "ties go to the first: x is rebuilt";
    EXPECT_NEAR(unpacked[1].w, 0.5f, 0.005f);
    EXPECT_NEAR(unpacked[2].y, -0.9f, 0.005f);
    EXPECT_NEAR(unpacked[2].z, 0.3f, 0.005f);

    // 11 bytes are left where three quaternions of 4 bytes need 12.
    packed.m_Data.pop_back();
    EXPECT_FALSE(packed.IsConsistent());
}
