#include "Platform/RakNet/BitStream.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The bits written so far as a string of 0 and 1, first bit first.
std::string StreamBits(const raknet::BitStream& stream)
{
    std::string bits;
    for (size_t i = 0; i < stream.GetWrittenBits(); ++i)
        bits += (stream.GetData()[i / 8] >> (7 - i % 8)) & 1 ? '1' : '0';
    return bits;
}

TEST(BitStreamTest, NumbersGoOutMostSignificantFirstAndShortReadsLeaveThePositionAlone)
{
    raknet::BitStream stream;
    stream.Write(true);
    stream.Write(static_cast<int16_t>(0x1234));
    stream.Write(static_cast<uint8_t>(0xAB));
    EXPECT_EQ(StreamBits(stream), "1"
                                  "0001001000110100"
                                  "10101011");

    bool flag = false;
    int16_t number = 0;
    ASSERT_TRUE(stream.Read(flag));
    ASSERT_TRUE(stream.Read(number));
    EXPECT_EQ(number, 0x1234);
    int32_t tooWide = 7;
    EXPECT_FALSE(stream.Read(tooWide)) << "only 8 bits are left";
    EXPECT_EQ(tooWide, 7);
    uint8_t byte = 0;
    EXPECT_TRUE(stream.Read(byte));
    EXPECT_EQ(byte, 0xAB);
}

TEST(BitStreamTest, ByteRunsNeedNoAlignmentAndAreTakenWholeOrNotAtAll)
{
    raknet::BitStream stream;
    stream.Write(true);
    const uint8_t bytes[] = {0xF0, 0x0F};
    stream.WriteBytes(bytes, sizeof bytes);
    EXPECT_EQ(StreamBits(stream), "1"
                                  "11110000"
                                  "00001111");

    bool flag = false;
    ASSERT_TRUE(stream.Read(flag));
    uint8_t tooMany[3] = {7, 7, 7};
    EXPECT_FALSE(stream.ReadBytes(tooMany, sizeof tooMany));
    EXPECT_EQ(tooMany[0], 7) << "nothing is copied from a short stream";
    EXPECT_EQ(stream.GetReadPosition(), 1u);
    uint8_t read[2] = {};
    ASSERT_TRUE(stream.ReadBytes(read, sizeof read));
    EXPECT_EQ(read[0], 0xF0);
    EXPECT_EQ(read[1], 0x0F);
}
}
