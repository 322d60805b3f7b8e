/*
 * Pins down the bits and bytes that view IDs and state values turn into, and what readers do when
 * data is missing. One Serialize call serves both directions: the packer's last constructor
 * argument chooses reading or writing. A packer given a next record works in delta mode: it
 * compares a value with the bytes at the same place in the previous record and appends to next.
 * Calls therefore have to keep the same order from pass to pass, or values meet the wrong previous
 * bytes. Without a next record the packer is in plain mode.
 */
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
    // Goes by written bits, so the padding of the last byte stays out. Bit 9, for example, is byte
    // 1 shifted right by 6.
    for (size_t i = 0; i < stream.GetWrittenBits(); ++i)
        bits += (stream.GetData()[i / 8] >> (7 - i % 8)) & 1 ? '1' : '0';
    return bits;
}

TEST(NetworkViewIDTest, TextAndWireFormsFollowTheKindAndSize)
{
    struct Case
    {
        NetworkViewID id;
        const char* text;
        size_t wireBits;
    };
    // The smallest form that fits is chosen. The 16-bit scene form has room for a prefix below 16
    // and a ten-bit ID. The 16-bit allocated form has 14 ID bits, so 16383 still fits and 16384
    // takes 32 bits. The 32-bit allocated form has 29, too few for 4294967295, so nothing is
    // written. Type 3 prints as an allocated ID.
    const Case cases[] = {
        {{2, 5, NetworkViewID::kSceneID}, "SceneID: 5 Level Prefix: 2", 16},
        {{16, 5, NetworkViewID::kSceneID}, "SceneID: 5 Level Prefix: 16", 32},
        {{0, 20000, NetworkViewID::kSceneID}, "SceneID: 20000 Level Prefix: 0", 0},
        {{0, 0, NetworkViewID::kAllocatedID}, "AllocatedID: 0", 16},
        {{0, 16383, NetworkViewID::kAllocatedID}, "AllocatedID: 16383", 16},
        {{0, 16384, NetworkViewID::kAllocatedID}, "AllocatedID: 16384", 32},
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
        // A width of zero leaves nothing to read, and an unknown type is not expected to come back
        // as itself.
        if (c.wireBits == 0 || c.id.type > NetworkViewID::kSceneID)
            continue;
        NetworkViewID back{};
        ASSERT_TRUE(back.Read(stream));
        EXPECT_EQ(back, c.id);
    }

    // A 10-bit ID goes out low byte first, then its two high bits.
    raknet::BitStream stream;
    NetworkViewID{1, 0x301, NetworkViewID::kSceneID}.Write(stream);
    // Two form bits, the prefix 1 in four bits, then 0x301 = 11 00000001 in two pieces: 2 + 4 + 10
    // = 16 bits.
    EXPECT_EQ(Bits(stream), "00"
                            "0001"
                            "00000001"
                            "11");

    // Cut short of the form its leading bits name: nothing is taken and the stream does not move.
    // The unused 64-bit form reads as the unassigned ID once all of it has arrived.
    struct ReadCase
    {
        const char* name;
        uint32_t tag;
        int tagBits;
        int bitsAfter;
        bool read;
    };
    // The short cases stop at 2 + 6 bits of 16, 3 + 28 of 32 and 2 + 61 of 64. All bits after the
    // tag are zero, so a whole form reads as ID 0.
    const ReadCase reads[] = {
        {"a small form cut short", 0b01, 2, 6, false}, {"a large form cut short", 0b101, 3, 28, false},
        {"a large form whole", 0b101, 3, 29, true},    {"the 64-bit form cut short", 0b11, 2, 61, false},
        {"the 64-bit form whole", 0b11, 2, 62, true},
    };
    for (const ReadCase& c : reads)
    {
        SCOPED_TRACE(c.name);
        raknet::BitStream stream;
        stream.WriteBits(c.tag, c.tagBits);
        for (int i = 0; i < c.bitsAfter; ++i)
            stream.WriteBits(0, 1);
        // Starts from a value that no case can read, so an ID left alone is told apart from one
        // that was set.
        NetworkViewID id{9, 9, NetworkViewID::kSceneID};
        EXPECT_EQ(id.Read(stream), c.read);
        EXPECT_EQ(id, c.read ? NetworkViewID{} : (NetworkViewID{9, 9, NetworkViewID::kSceneID}));
        if (!c.read)
            EXPECT_EQ(stream.GetReadPosition(), 0u);
    }
}

// A state pass over one value against a previous record.
struct DeltaPass
{
    raknet::BitStream stream;
    // Receives the raw bytes of the values in call order, the same layout as the previous record.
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
    // The next record keeps the last value sent, not the last one seen: 1.4 is within 0.5 of 1.0,
    // so 1.0 stays and slow drift is still measured from there. 1.6 differs by 0.6 and goes out as
    // a 1 bit and 0x3FCCCCCD, high byte first. With a delta of -1 even a difference of 0 is
    // larger, so the value is sent and counts as changed.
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
    // The bool lies past the end of the four-byte previous record, where the previous value counts
    // as zero, so false is no change.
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
    // Even the failed read appends its value, so the record has three times four bytes and later
    // values would keep their places.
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
    // The byte used up the stream, so both reads fail: the number keeps its 99 while the text is
    // emptied.
    packer.Serialize(number);
    packer.Serialize(text);
    EXPECT_EQ(byte, 3);
    EXPECT_EQ(number, 99);
    EXPECT_EQ(text, "") << "a text that cannot be read is the empty text";
    EXPECT_FALSE(packer.IsOk());
}

TEST(StatePackerTest, TextsArriveCutToTheLimitInEitherMode)
{
    for (const bool delta : {false, true})
    {
        SCOPED_TRACE(delta ? "delta" : "plain");
        raknet::BitStream stream;
        DeltaPass written;
        // A null next record selects plain mode. The delta writer has no previous bytes to match,
        // so it sends the text too.
        StatePacker writer(stream, delta ? &written.next : nullptr, nullptr, 0, false);
        std::string text(5000, 'k');
        writer.Serialize(text);
        EXPECT_TRUE(writer.HasChanged());

        DeltaPass read;
        StatePacker reader(stream, delta ? &read.next : nullptr, nullptr, 0, true);
        std::string arrived;
        reader.Serialize(arrived);
        EXPECT_TRUE(reader.IsOk());
        EXPECT_EQ(arrived, std::string(4095, 'k'));
        if (delta)
        {
            ASSERT_EQ(read.next.size(), sizeof(int32_t) + 4095);
            int32_t length;
            std::memcpy(&length, read.next.data(), sizeof length);
            EXPECT_EQ(length, 4095) << "the record holds what arrived, length first";
        }
    }
}

TEST(StatePackerTest, ByteBlocksGoRawAndAShortStreamLeavesTheBlock)
{
    // Plain: the bytes themselves, no length, no change bit.
    raknet::BitStream stream;
    StatePacker writer(stream, false);
    uint8_t block[3] = {0x01, 0x80, 0xFF};
    int32_t length = 3;
    writer.Serialize(block, length);
    EXPECT_EQ(Bits(stream), "00000001"
                            "10000000"
                            "11111111");

    StatePacker reader(stream, true);
    uint8_t arrived[3] = {};
    reader.Serialize(arrived, length);
    EXPECT_TRUE(reader.IsOk());
    EXPECT_EQ(std::memcmp(arrived, block, sizeof block), 0);

    struct Case
    {
        const char* name;
        int32_t length;
    };
    // Four bytes are 32 bits and the stream holds 24. Both lengths are refused before a byte is
    // copied or the read position moves.
    const Case refused[] = {{"longer than the stream", 4}, {"a negative length", -1}};
    for (const Case& c : refused)
    {
        SCOPED_TRACE(c.name);
        // The earlier reader used up all 24 bits, so each case starts again from bit 0.
        stream.ResetReadPosition();
        StatePacker shortReader(stream, true);
        uint8_t kept[4] = {9, 9, 9, 9};
        int32_t asked = c.length;
        shortReader.Serialize(kept, asked);
        EXPECT_FALSE(shortReader.IsOk());
        EXPECT_EQ(kept[0], 9);
        EXPECT_EQ(stream.GetReadPosition(), 0u);
    }

    // Delta: sent whole every time, changed only when it differs from the previous record, and
    // the value after it still lines up with its previous value.
    struct PreviousRecord
    {
        // Packed because the packer's record has no gaps: the int after the block starts at byte 7
        // and the whole is 11 bytes, where normal alignment would give 8 and 12.
        int32_t length;
        uint8_t bytes[3];
        int32_t after;
    } __attribute__((packed));
    const PreviousRecord previous{3, {0x01, 0x80, 0xFF}, 77};
    DeltaPass pass;
    StatePacker delta(pass.stream, &pass.next, reinterpret_cast<const uint8_t*>(&previous), sizeof previous, false);
    int32_t after = 77;
    delta.Serialize(block, length);
    delta.Serialize(after);
    EXPECT_EQ(pass.stream.GetWrittenBits(), 24u + 1u) << "the block, then one 0 bit for the unchanged int";
    EXPECT_FALSE(delta.HasChanged());
    ASSERT_EQ(pass.next.size(), sizeof previous);
    EXPECT_EQ(std::memcmp(pass.next.data(), &previous, sizeof previous), 0);

    DeltaPass changedPass;
    StatePacker changed(changedPass.stream, &changedPass.next, reinterpret_cast<const uint8_t*>(&previous),
                        sizeof previous, false);
    // Only the last byte differs, 0xFE against 0xFF, so the comparison has to reach the end of the
    // block.
    uint8_t other[3] = {0x01, 0x80, 0xFE};
    changed.Serialize(other, length);
    EXPECT_TRUE(changed.HasChanged());
}
}
