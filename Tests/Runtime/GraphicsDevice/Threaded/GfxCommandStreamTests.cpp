/*
 * Checks the byte layout that GfxCommandWriter and GfxCommandReader must agree on: which ids a
 * client may write, where values start, what happens at a ring's end and how bulk data travels.
 * The stream tests look at positions or raw bytes in a CommandStreamBuffer and then read the same
 * data back in the order it was written. Writer and reader share one thread here, so a ring must
 * have room for a whole write before it starts.
 */
#include "Runtime/GraphicsDevice/Threaded/GfxCommandStream.h"

#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace kestrum::test;

namespace
{
// Ids no writer may produce, and of them those the worker still acts on.
constexpr uint32_t kNeverWrittenCommandIds[] = {10002, 10071, 10092, 10107, 10108, 10109, 10110,
                                                10111, 10112, 10118, 10119, 10120, 10121, 10122,
                                                10123, 10124, 10125, 10126, 10148, 10154, 10155};

// The requires expression turns a rejected call into false, so an id can be tested for rejection
// without breaking the build. This works as long as WriteCommand refuses ids in its declaration; a
// static_assert inside its body would stop compilation instead.
template<GfxCommandId id>
constexpr bool kClientCanWrite = requires(GfxCommandWriter writer)
{
    writer.WriteCommand<id>();
};

static_assert(kClientCanWrite<kGfxCmd_InvalidateState> && kClientCanWrite<kGfxCmd_SetBackBufferColorDepthSurface>);
static_assert(!kClientCanWrite<kGfxCmd_Unused10002> && !kClientCanWrite<kGfxCmd_Unused10148>);
static_assert(!kClientCanWrite<kGfxCmd_HandleInvalidState> && !kClientCanWrite<kGfxCmd_SwitchStream>);
static_assert(!kClientCanWrite<static_cast<GfxCommandId>(10110)>);

// The first term repeats every 256 bytes, so by itself it would make all 4096-byte chunks equal.
// Adding i / 4096 shifts the pattern by one per chunk: byte 0 is 0 and byte 4096 is 1, so
// neighbouring chunks that were swapped or sent twice show up in a comparison.
std::vector<uint8_t> MakeCommandBytes(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 31 + i / 4096);
    return bytes;
}

// The offset counts bytes from the start of the buffer, not words, and is not checked against the
// buffer's size.
uint32_t WordAt(const CommandStreamBuffer& stream, uint32_t offset)
{
    uint32_t value = 0;
    memcpy(&value, stream.GetBuffer() + offset, sizeof(value));
    return value;
}
}

TEST(GfxCommandIds, OnlyTheUnusedIdsAndThoseOfOtherWritersAreNeverWritten)
{
    // The loop starts one id below the range and ends one above it, so both borders are tested;
    // for those two ids both predicates must give false.
    for (uint32_t id = kGfxCommandFirst - 1; id <= kGfxCommandLast + 1; ++id)
    {
        SCOPED_TRACE(id);
        const bool neverWritten = std::find(std::begin(kNeverWrittenCommandIds), std::end(kNeverWrittenCommandIds),
                                            id) != std::end(kNeverWrittenCommandIds);
        const bool inRange = id >= kGfxCommandFirst && id <= kGfxCommandLast;
        EXPECT_EQ(IsGfxCommandWrittenByClient(id), inRange && !neverWritten);
        // The worker still acts on the lost-device check and the two stream switches.
        const bool handledAnyway = id == 10071 || id == 10154 || id == 10155;
        EXPECT_EQ(IsGfxCommandHandled(id), inRange && (!neverWritten || handledAnyway));
    }
    EXPECT_FALSE(IsGfxCommandHandled(10170));
}

TEST(GfxCommandStream, EightByteValuesStartAtTheNextMultipleOfEight)
{
    EnsureMemoryManagerStarted();
    struct Case
    {
        uint32_t wordsBefore;
        uint32_t pointerOffset;
    };
    // One word ends at 4 and is padded to 8, two words end at 8 and need no padding, three end at
    // 12 and are padded to 16. With no words before it the pointer starts at 0.
    for (const Case& c : {Case{1, 8}, Case{2, 8}, Case{3, 16}, Case{0, 0}})
    {
        SCOPED_TRACE(c.wordsBefore);
        CommandStreamBuffer stream(CommandStreamBuffer::kModeGrowable, 0);
        GfxCommandWriter writer(stream);
        for (uint32_t i = 0; i < c.wordsBefore; ++i)
            writer.WriteU32(i);
        writer.WritePointer(&stream);
        EXPECT_EQ(stream.GetWritePosition(), c.pointerOffset + 8);
        uint64_t stored = 0;
        memcpy(&stored, stream.GetBuffer() + c.pointerOffset, 8);
        EXPECT_EQ(stored, reinterpret_cast<uint64_t>(&stream));

        writer.Submit();
        GfxCommandReader reader(stream);
        // The reads repeat the types and order of the writes, because the gap before the pointer
        // is not marked in the stream and the reader has to work it out from its own position.
        for (uint32_t i = 0; i < c.wordsBefore; ++i)
            EXPECT_EQ(reader.ReadU32(), i);
        EXPECT_EQ(reader.ReadPointer<CommandStreamBuffer>(), &stream);
        EXPECT_FALSE(reader.Failed());
    }
}

TEST(GfxCommandStream, BytesUnalignedValuesAndLabelsTakeWholeFourBytePlaces)
{
    EnsureMemoryManagerStarted();
    CommandStreamBuffer stream(CommandStreamBuffer::kModeGrowable, 0);
    GfxCommandWriter writer(stream);
    writer.WriteByte(0xAB);
    EXPECT_EQ(stream.GetWritePosition(), 4u);
    // The position is 4 here. An aligned value would start at 8 and end at 16, so ending at 12
    // shows that no padding was added.
    writer.WriteUnaligned64(0x1122334455667788ull);
    EXPECT_EQ(stream.GetWritePosition(), 12u);
    writer.WriteLabelText("abc", 4);
    EXPECT_EQ(stream.GetWritePosition(), 16u);
    // The size counts the terminating zero: "abc" takes exactly 4 bytes, while the 5 bytes of
    // "abcd" are rounded up to 8 and move the position from 16 to 24.
    writer.WriteLabelText("abcd", 5);
    EXPECT_EQ(stream.GetWritePosition(), 24u);
    // GfxLabelSpan takes the length without the terminating zero, unlike WriteLabelText: 3 + 1 is
    // 4, and 4 + 1 rounds up to 8.
    EXPECT_EQ(GfxLabelSpan(3), 4u);
    EXPECT_EQ(GfxLabelSpan(4), 8u);

    writer.Submit();
    GfxCommandReader reader(stream);
    EXPECT_EQ(reader.ReadByte(), 0xAB);
    EXPECT_EQ(reader.ReadUnaligned64(), 0x1122334455667788ull);
    EXPECT_STREQ(static_cast<const char*>(reader.ReadInPlace(4)), "abc");
    EXPECT_STREQ(static_cast<const char*>(reader.ReadInPlace(5)), "abcd");
}

TEST(GfxCommandStream, FieldsThatDoNotFitBeforeTheRingsEndMoveToItsStartOnBothSides)
{
    EnsureMemoryManagerStarted();
    CommandStreamBuffer stream(CommandStreamBuffer::kModeThreaded, 64);
    stream.SetSpinCount(0);
    GfxCommandWriter writer(stream);
    GfxCommandReader reader(stream);
    // Move both sides to 52 bytes into the ring.
    for (uint32_t i = 0; i < 13; ++i)
        writer.WriteU32(i);
    writer.Submit();
    for (uint32_t i = 0; i < 13; ++i)
        EXPECT_EQ(reader.ReadU32(), i);
    // The block written below goes back to the start of the ring, over bytes the reader has
    // finished with. They are released first because nobody else could free them if the writer had
    // to wait on this thread.
    reader.Release();

    // The id fits at 52; the pointer (8-aligned at 56) fits; the 16-byte block does not.
    writer.WriteCommand<kGfxCmd_SetViewport>();
    // The id takes 52 to 56 and the pointer 56 to 64, which is exactly the end of the ring.
    writer.WritePointer(&stream);
    const int32_t rect[4] = {1, 2, 3, 4};
    writer.WriteInPlace(rect, sizeof(rect));
    writer.Submit();
    // The block took bytes 0 to 16, so the position is 16 and not 80. Word 0 held the 0 of the
    // first loop and now holds rect[0].
    EXPECT_EQ(stream.GetWritePosition(), 16u);
    EXPECT_EQ(WordAt(stream, 0), 1u);

    EXPECT_EQ(reader.ReadU32(), uint32_t(kGfxCmd_SetViewport));
    EXPECT_EQ(reader.ReadPointer<CommandStreamBuffer>(), &stream);
    int32_t read[4] = {};
    memcpy(read, reader.ReadInPlace(sizeof(read)), sizeof(read));
    EXPECT_EQ(memcmp(read, rect, sizeof(rect)), 0);
    EXPECT_EQ(stream.GetReadPosition(), 16u);
    EXPECT_FALSE(reader.Failed());
}

TEST(GfxCommandStream, DataLargerThanHalfTheRingIsStreamedInMarkedChunksOutsideARecording)
{
    EnsureMemoryManagerStarted();
    // One byte more than 1024 chunks of 4096, so the last chunk is as short as it can be and tests
    // the rounding.
    const uint32_t size = 4194305;
    const std::vector<uint8_t> data = MakeCommandBytes(size);
    CommandStreamBuffer ring(CommandStreamBuffer::kModeThreaded, kGfxClientRingSize);
    GfxCommandWriter writer(ring);
    // Nothing reads during this call, so the ring has to take the size word, the chunks and the
    // markers together: 4 + 1024 * 4100 + 8 = 4198412 bytes.
    ASSERT_TRUE(writer.WriteBulkData(data.data(), size, false, false));

    // The size word, 1024 chunks of 4096 and one of 1 byte taking 4, each followed by its marker.
    EXPECT_EQ(WordAt(ring, 0), size);
    uint32_t offset = 4;
    int markers = 0;
    for (uint32_t sent = 0; sent < size; sent += 4096)
    {
        const uint32_t length = std::min<uint32_t>(4096, size - sent);
        ASSERT_EQ(memcmp(ring.GetBuffer() + offset, data.data() + sent, length), 0);
        offset += (length + 3) & ~3u;
        markers += WordAt(ring, offset) == CommandStreamBuffer::kStreamingChunkMarker;
        offset += 4;
    }
    EXPECT_EQ(markers, 1025);
    EXPECT_EQ(ring.GetWritePosition(), offset);
    EXPECT_EQ(offset, 4u + 1024 * 4100 + 8);

    std::vector<uint8_t> read(size);
    GfxCommandReader reader(ring);
    // The reader still stands at offset 0, so this call consumes the size word itself as well as
    // the chunks and markers.
    ASSERT_TRUE(reader.ReadStreamedData(read.data(), size));
    EXPECT_EQ(read, data);

    // While recording the same bytes are copied in place and the stream grows.
    CommandStreamBuffer recording(CommandStreamBuffer::kModeGrowable, 0);
    GfxCommandWriter recorder(recording);
    ASSERT_TRUE(recorder.WriteBulkData(data.data(), size, false, true));
    // Here there is neither a size word nor a marker: 4194305 bytes are just rounded up to a
    // multiple of four.
    EXPECT_EQ(recording.GetWritePosition(), 4194308u);
    EXPECT_EQ(memcmp(recording.GetBuffer(), data.data(), size), 0);
}

TEST(GfxCommandStream, BulkDataByPointerOrAtMostHalfTheRingTravelsWithoutChunks)
{
    EnsureMemoryManagerStarted();
    const std::vector<uint8_t> data = MakeCommandBytes(1000);
    CommandStreamBuffer ring(CommandStreamBuffer::kModeThreaded, 2048);
    GfxCommandWriter writer(ring);
    writer.WriteU32(7);
    // The size given is far larger than the vector, which does no harm because only the pointer is
    // stored: it is aligned from 4 to 8 and ends at 16.
    ASSERT_TRUE(writer.WriteBulkData(data.data(), 1000000, true, false));
    EXPECT_EQ(ring.GetWritePosition(), 16u);
    // 1000 bytes are below half of the 2048-byte ring, so they are copied in one piece, from 16 to
    // 1016.
    ASSERT_TRUE(writer.WriteBulkData(data.data(), 1000, false, false));
    EXPECT_EQ(ring.GetWritePosition(), 1016u);

    GfxCommandReader reader(ring);
    EXPECT_EQ(reader.ReadU32(), 7u);
    EXPECT_EQ(reader.ReadPointer<const uint8_t>(), data.data());
    EXPECT_EQ(memcmp(reader.ReadInPlace(1000), data.data(), 1000), 0);
}

TEST(GfxCommandStream, AReadPastTheEndOfARecordedListFailsTheReaderWithZeros)
{
    EnsureMemoryManagerStarted();
    const uint32_t bytes[1] = {5};
    CommandStreamBuffer list;
    list.CreateReadOnly(bytes, sizeof(bytes));
    GfxCommandReader reader(list);
    EXPECT_EQ(reader.ReadU32(), 5u);
    // Reading exactly up to the end of the four bytes is not a failure; the next read is the first
    // to go past it.
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(reader.ReadAligned64(), 0u);
    EXPECT_EQ(reader.ReadInPlace(4), nullptr);
    EXPECT_TRUE(reader.Failed());
}
