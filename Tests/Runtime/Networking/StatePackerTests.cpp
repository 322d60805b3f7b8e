#include "Platform/RakNet/BitStream.h"
#include "Runtime/Networking/NetworkViewID.h"
#include "Runtime/Networking/StatePacker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// The bits written so far as a string of 0 and 1, first bit first.
std::string Bits(const raknet::BitStream& stream)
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
    EXPECT_EQ(Bits(stream), "1"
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

TEST(BitStreamTest, TextIsCutToTheLimitAndUntrustedLengthsAreRefused)
{
    raknet::BitStream longText;
    longText.WriteString(std::string(5000, 'x'));
    std::string read;
    ASSERT_TRUE(longText.ReadString(read));
    EXPECT_EQ(read, std::string(4095, 'x'));

    struct Case
    {
        const char* name;
        uint32_t bitCount;
        size_t bytesFollowing;
    };
    const Case cases[] = {
        {"longer than the limit", 4096 * 8, 5000},
        {"longer than the stream", 10 * 8, 3},
        {"not whole bytes", 12, 4},
        {"a huge count", 0xFFFFFFF8u, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        raknet::BitStream stream;
        stream.Write(c.bitCount);
        for (size_t i = 0; i < c.bytesFollowing; ++i)
            stream.Write(static_cast<uint8_t>('y'));
        std::string text = "kept";
        EXPECT_FALSE(stream.ReadString(text));
        EXPECT_EQ(text, "kept");
        EXPECT_EQ(stream.GetReadPosition(), 0u) << "a refused text consumes nothing";
    }
}

TEST(NetworkViewIDTest, TextAndWireFormsFollowTheKindAndSize)
{
    struct Case
    {
        NetworkViewID id;
        const char* text;
        size_t wireBits;
    };
    const Case cases[] = {
        {{2, 5, NetworkViewID::kSceneID}, "SceneID: 5 Level Prefix: 2", 16},
        {{0, 5, NetworkViewID::kAllocatedID}, "AllocatedID: 5", 16},
        {{7, 5, 3}, "AllocatedID: 5", 16},
        {{20, 2000, NetworkViewID::kSceneID}, "SceneID: 2000 Level Prefix: 20", 32},
        {{0, 100000, NetworkViewID::kAllocatedID}, "AllocatedID: 100000", 32},
        {{0, 4294967295u, NetworkViewID::kAllocatedID}, "AllocatedID: 4294967295", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        char text[NetworkViewID::kMaxStringLength + 1];
        c.id.ToString(text);
        EXPECT_STREQ(text, c.text);
        raknet::BitStream stream;
        c.id.Write(stream);
        EXPECT_EQ(stream.GetWrittenBits(), c.wireBits);
        if (c.wireBits == 0 || c.id.type > NetworkViewID::kSceneID)
            continue;
        NetworkViewID back{};
        ASSERT_TRUE(back.Read(stream));
        EXPECT_EQ(back, c.id);
    }

    // A 10-bit ID goes out low byte first, then its two high bits.
    raknet::BitStream stream;
    NetworkViewID{1, 0x301, NetworkViewID::kSceneID}.Write(stream);
    EXPECT_EQ(Bits(stream), "00"
                            "0001"
                            "00000001"
                            "11");

    // Cut short: nothing is taken and the stream does not move.
    raknet::BitStream shortStream;
    shortStream.WriteBits(0b01, 2);
    shortStream.WriteBits(0x3F, 6);
    NetworkViewID untouched{9, 9, NetworkViewID::kSceneID};
    EXPECT_FALSE(untouched.Read(shortStream));
    EXPECT_EQ(untouched, (NetworkViewID{9, 9, NetworkViewID::kSceneID}));
    EXPECT_EQ(shortStream.GetReadPosition(), 0u);
}

// A state pass over one value against a previous record.
struct DeltaPass
{
    raknet::BitStream stream;
    dynamic_array<uint8_t> next{MemoryLabel::Network};
};

template<class T>
std::vector<uint8_t> Record(const T& value)
{
    std::vector<uint8_t> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

TEST(StatePackerTest, DeltaWritesSendOnlyChangedValuesAndKeepTheLastSentOne)
{
    struct Case
    {
        const char* name;
        float previous;
        float value;
        float maxDelta;
        const char* bits;
        float nextState;
        bool changed;
    };
    const Case cases[] = {
        {"within the delta", 1.0f, 1.4f, 0.5f, "0", 1.0f, false},
        {"beyond the delta", 1.0f, 1.6f, 0.5f,
         "1"
         "00111111110011001100110011001101",
         1.6f, true},
        {"a negative delta sends even an equal value", 1.0f, 1.0f, -1.0f,
         "1"
         "00111111100000000000000000000000",
         1.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DeltaPass pass;
        const std::vector<uint8_t> previous = Record(c.previous);
        StatePacker packer(pass.stream, &pass.next, previous.data(), previous.size(), false);
        float value = c.value;
        packer.Serialize(value, c.maxDelta);
        EXPECT_EQ(Bits(pass.stream), c.bits);
        ASSERT_EQ(pass.next.size(), sizeof(float));
        float stored;
        std::memcpy(&stored, pass.next.data(), sizeof stored);
        EXPECT_EQ(stored, c.nextState);
        EXPECT_EQ(packer.HasChanged(), c.changed);
    }

    // An equal int costs one 0 bit; a bool costs one bit whatever the mode.
    DeltaPass pass;
    const std::vector<uint8_t> previous = Record(int32_t{42});
    StatePacker packer(pass.stream, &pass.next, previous.data(), previous.size(), false);
    int32_t same = 42;
    bool flag = false;
    packer.Serialize(same);
    packer.Serialize(flag);
    EXPECT_EQ(Bits(pass.stream), "00");
    EXPECT_FALSE(packer.HasChanged());
}

TEST(StatePackerTest, DeltaReadsTakeThePreviousValueForUnchangedOrMissingData)
{
    // The previous record holds only the first int; the second previous value is zero.
    const std::vector<uint8_t> previous = Record(int32_t{7});
    raknet::BitStream stream;
    stream.Write(false);
    stream.Write(false);
    DeltaPass pass;
    StatePacker packer(stream, &pass.next, previous.data(), previous.size(), true);
    int32_t first = -1;
    int32_t second = -1;
    int32_t third = -1;
    packer.Serialize(first);
    packer.Serialize(second);
    EXPECT_TRUE(packer.IsOk());
    packer.Serialize(third);
    EXPECT_EQ(first, 7);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(third, 0) << "no bit left: the previous value";
    EXPECT_FALSE(packer.IsOk());
    EXPECT_EQ(pass.next.size(), 3 * sizeof(int32_t));
}

TEST(StatePackerTest, PlainReadsPastTheEndClearOkAndKeepValues)
{
    raknet::BitStream stream;
    stream.Write(static_cast<uint8_t>(3));
    StatePacker packer(stream, true);
    uint8_t byte = 0;
    int32_t number = 99;
    std::string text = "old";
    packer.Serialize(byte);
    EXPECT_TRUE(packer.IsOk());
    packer.Serialize(number);
    packer.Serialize(text);
    EXPECT_EQ(byte, 3);
    EXPECT_EQ(number, 99);
    EXPECT_EQ(text, "") << "a text that cannot be read is the empty text";
    EXPECT_FALSE(packer.IsOk());
}
}
