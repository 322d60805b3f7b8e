#include "Runtime/CoreServices/Threads/CommandStreamBuffer.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace
{
using kestrum::test::ConsoleCapture;

template<size_t N>
std::array<uint8_t, N> Pattern(uint8_t seed)
{
    std::array<uint8_t, N> bytes;
    for (size_t i = 0; i < N; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 31);
    return bytes;
}

std::vector<uint8_t> PatternBytes(size_t count)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return bytes;
}

uint32_t WordAt(const CommandStreamBuffer& stream, uint32_t offset)
{
    uint32_t word;
    memcpy(&word, stream.GetBuffer() + offset, 4);
    return word;
}

TEST(CommandStreamBuffer, AWritePastTheRingsEndRestartsAtItsStart)
{
    CommandStreamBuffer stream(CommandStreamBuffer::kModeThreaded, 64 * 1024);
    const auto value = Pattern<4000>(1);
    for (int i = 0; i < 16; ++i)
        ASSERT_TRUE(stream.WriteValue(value));
    stream.SubmitWrites();
    for (int i = 0; i < 16; ++i)
    {
        std::array<uint8_t, 4000> read{};
        ASSERT_TRUE(stream.ReadValue(read));
    }
    stream.ReleaseReadData();
    EXPECT_EQ(stream.GetWritePosition(), 64000u);

    const auto wrapped = Pattern<4000>(9);
    ASSERT_TRUE(stream.WriteValue(wrapped));
    EXPECT_EQ(stream.GetWritePosition(), 4000u);
    EXPECT_EQ(stream.GetWriteWrapBase(), 65536u);
    stream.SubmitWrites();
    std::array<uint8_t, 4000> read{};
    ASSERT_TRUE(stream.ReadValue(read));
    EXPECT_EQ(read, wrapped);
    EXPECT_EQ(stream.GetReadWrapBase(), 65536u);
    EXPECT_EQ(memcmp(stream.GetBuffer(), wrapped.data(), wrapped.size()), 0);
}

// Slots filled in place after they were reserved: a block that would pass the ring's end moves to
// its start on both sides, so the reader finds exactly the bytes the writer filled.
TEST(CommandStreamBuffer, InPlaceBlocksMoveToTheRingsStartOnBothSides)
{
    CommandStreamBuffer stream(CommandStreamBuffer::kModeThreaded, 4096);
    for (uint32_t round = 0; round < 5; ++round)
    {
        SCOPED_TRACE(round);
        ASSERT_TRUE(stream.WriteValue(round));
        uint64_t* slots = static_cast<uint64_t*>(stream.GetWriteDataPointer(1000, 8));
        ASSERT_NE(slots, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(slots) % 8, 0u);
        for (uint32_t i = 0; i < 125; ++i)
            slots[i] = round * 1000 + i;
        stream.SubmitWrites();

        uint32_t readRound = 0;
        ASSERT_TRUE(stream.ReadValue(readRound));
        EXPECT_EQ(readRound, round);
        const uint64_t* read = static_cast<const uint64_t*>(stream.GetReadDataPointer(1000, 8));
        ASSERT_EQ(read, slots);
        for (uint32_t i = 0; i < 125; ++i)
            ASSERT_EQ(read[i], round * 1000 + i);
        stream.ReleaseReadData();
    }
    // Five rounds of 1008 bytes do not fit in one pass of 4096: a block was moved to the start.
    EXPECT_EQ(stream.GetWriteWrapBase(), 4096u);
    EXPECT_EQ(stream.GetReadWrapBase(), 4096u);
}

TEST(CommandStreamBuffer, AWriterThatFillsTheRingWaitsForTheReadersRelease)
{
    CommandStreamBuffer stream(CommandStreamBuffer::kModeThreaded, 4096);
    static std::atomic<int> s_WriterSleeps{0};
    s_WriterSleeps = 0;
    stream.SetWriterWaitCallback([](bool sleeping) {
        if (sleeping)
            s_WriterSleeps.fetch_add(1);
    });
    std::atomic<bool> secondWritten{false};
    const auto first = Pattern<3000>(1);
    const auto second = Pattern<3000>(2);

    Thread writer;
    struct Writer
    {
        CommandStreamBuffer* stream;
        const std::array<uint8_t, 3000>* values[2];
        std::atomic<bool>* secondWritten;
    } job{&stream, {&first, &second}, &secondWritten};
    ASSERT_TRUE(writer.Run(
        [](void* data) -> void* {
            Writer* w = static_cast<Writer*>(data);
            w->stream->WriteValue(*w->values[0]);
            w->stream->SubmitWrites();
            w->stream->WriteValue(*w->values[1]); // needs the first one's room back
            w->secondWritten->store(true);
            w->stream->SubmitWrites();
            return nullptr;
        },
        &job));

    std::array<uint8_t, 3000> read{};
    ASSERT_TRUE(stream.ReadValue(read));
    EXPECT_EQ(read, first);
    kestrum::test::RunWithDeadline(60, "The writer going to sleep", [&] {
        while (s_WriterSleeps.load() == 0)
            Thread::Sleep(0.001);
    });
    EXPECT_FALSE(secondWritten.load());
    stream.ReleaseReadData();
    ASSERT_TRUE(stream.ReadValue(read));
    EXPECT_EQ(read, second);
    writer.WaitForExit(QuitSignal::kDontSend);
    EXPECT_TRUE(secondWritten.load());
    EXPECT_GT(stream.GetWriterWaitTime(), 0.0);
}

// A writer that submits only at the end of its work (as the deletion stream does once a frame)
// still fills the ring many times over: what it holds back becomes readable when it runs out of
// room, so neither side waits for good.
TEST(CommandStreamBuffer, AWriterThatSubmitsOnlyAtTheEndPassesManyRingsToTheReader)
{
    CommandStreamBuffer stream(CommandStreamBuffer::kModeThreaded, 4096);
    stream.SetSpinCount(0);
    constexpr uint32_t kValues = 10000; // about ten rings of 4-byte values
    Thread writer;
    ASSERT_TRUE(writer.Run(
        [](void* data) -> void* {
            CommandStreamBuffer* s = static_cast<CommandStreamBuffer*>(data);
            for (uint32_t i = 0; i < kValues; ++i)
                s->WriteValue(i * 3);
            s->SubmitWrites();
            return nullptr;
        },
        &stream));
    uint32_t wrong = 0;
    kestrum::test::RunWithDeadline(60, "Reading what a seldom-submitting writer wrote", [&] {
        for (uint32_t i = 0; i < kValues; ++i)
        {
            uint32_t value = 0;
            stream.ReadValue(value);
            wrong += value != i * 3;
            stream.ReleaseReadData();
        }
    });
    writer.WaitForExit(QuitSignal::kDontSend);
    EXPECT_EQ(wrong, 0u);
}

TEST(CommandStreamBuffer, AGrowableStreamGrowsByALargeRequestAndKeepsEveryByte)
{
    CommandStreamBuffer stream(CommandStreamBuffer::kModeGrowable, 8 * 1024);
    ASSERT_TRUE(stream.WriteValue(uint32_t(77)));
    const auto large = Pattern<20 * 1024>(5);
    ASSERT_TRUE(stream.WriteValue(large));
    EXPECT_EQ(stream.GetHalfBufferSize() * 2, 28u * 1024); // grown by 20 KiB, more than the 8 KiB step
    EXPECT_EQ(stream.GetCurrentSize(), 4u + 20 * 1024);
    const auto small = Pattern<8190>(6); // passes the end by 2 bytes: grows by the 8 KiB step
    ASSERT_TRUE(stream.WriteValue(small));
    EXPECT_EQ(stream.GetHalfBufferSize() * 2, 36u * 1024);
    stream.SubmitWrites();

    uint32_t word = 0;
    auto read = std::make_unique<std::array<uint8_t, 20 * 1024>>();
    std::array<uint8_t, 8190> readSmall{};
    ASSERT_TRUE(stream.ReadValue(word));
    ASSERT_TRUE(stream.ReadValue(*read));
    ASSERT_TRUE(stream.ReadValue(readSmall));
    EXPECT_EQ(word, 77u);
    EXPECT_EQ(*read, large);
    EXPECT_EQ(readSmall, small);

    // Reading on past what was written is refused; a reset stream is refilled from the start.
    {
        ConsoleCapture capture;
        EXPECT_FALSE(stream.ReadValue(word));
        EXPECT_EQ(word, 0u);
        EXPECT_EQ(capture.Count("passes its end"), 1);
    }
    stream.ResetGrowable();
    EXPECT_EQ(stream.GetCurrentSize(), 0u);
    ASSERT_TRUE(stream.WriteValue(uint32_t(5)));
    stream.SubmitWrites();
    ASSERT_TRUE(stream.ReadValue(word));
    EXPECT_EQ(word, 5u);
}

TEST(CommandStreamBuffer, StreamedDataIsLaidOutInMarkedChunks)
{
    const struct
    {
        uint32_t alignment;
        uint32_t chunkStarts[3];
        uint32_t markers[3];
        uint32_t end;
    } rows[] = {
        {4, {4, 4104, 8204}, {4100, 8200, 10012}, 10016},
        // Aligned chunk starts for alignments of 5 or more.
        {16, {16, 4128, 8240}, {4112, 8224, 10048}, 10052},
    };
    const std::vector<uint8_t> data = PatternBytes(10000);
    const uint32_t lengths[3] = {4096, 4096, 1808};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.alignment);
        CommandStreamBuffer stream(CommandStreamBuffer::kModeThreaded, 64 * 1024);
        ASSERT_TRUE(stream.WriteStreamingData(data.data(), 10000, row.alignment, 4096));
        EXPECT_EQ(WordAt(stream, 0), 10000u);
        uint32_t copied = 0;
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(memcmp(stream.GetBuffer() + row.chunkStarts[i], data.data() + copied, lengths[i]), 0) << i;
            EXPECT_EQ(WordAt(stream, row.markers[i]), CommandStreamBuffer::kStreamingChunkMarker) << i;
            copied += lengths[i];
        }
        EXPECT_EQ(stream.GetWritePosition(), row.end);

        std::vector<uint8_t> read(10000);
        ASSERT_TRUE(stream.ReadStreamingData(read.data(), 10000, row.alignment, 4096));
        EXPECT_EQ(read, data);
        EXPECT_EQ(stream.GetReadPosition(), row.end);
    }
}

TEST(CommandStreamBuffer, AReadOnlyViewReadsTheGivenBytesAndLeavesThemAlone)
{
    std::vector<uint32_t> words = {1, 2, 3};
    CommandStreamBuffer stream;
    stream.CreateReadOnly(words.data(), 12);
    for (uint32_t expected : words)
    {
        uint32_t word = 0;
        ASSERT_TRUE(stream.ReadValue(word));
        EXPECT_EQ(word, expected);
    }
    ConsoleCapture capture;
    uint32_t past = 9;
    EXPECT_FALSE(stream.ReadValue(past));
    EXPECT_FALSE(stream.WriteValue(uint32_t(4)));
    EXPECT_EQ(capture.Count("passes its end"), 1);
    EXPECT_EQ(capture.Count("read-only"), 1);
    stream.Destroy();
    EXPECT_EQ(words[2], 3u); // still the caller's, not freed
    EXPECT_EQ(stream.GetBuffer(), nullptr);
}

TEST(CommandStreamBuffer, RequestsLargerThanTheRingAreRefused)
{
    CommandStreamBuffer stream(CommandStreamBuffer::kModeThreaded, 1024);
    ConsoleCapture capture;
    EXPECT_FALSE(stream.WriteValue(Pattern<1025>(0)));
    EXPECT_EQ(stream.GetWritePosition(), 0u);
    const std::vector<uint8_t> data = PatternBytes(3000);
    EXPECT_FALSE(stream.WriteStreamingData(data.data(), 3000, 4, 2048)); // one chunk would not fit
    std::array<uint8_t, 2048> tooLarge{};
    EXPECT_FALSE(stream.ReadValue(tooLarge));
    EXPECT_EQ(capture.Count("larger than its ring"), 3);

    // A whole-ring value still goes through.
    CommandStreamBuffer exact(CommandStreamBuffer::kModeThreaded, 1024);
    EXPECT_TRUE(exact.WriteValue(Pattern<1024>(0)));
}

TEST(CommandStreamBuffer, OffsetsCrossTheThirtyTwoBitWrapWithoutLosingData)
{
    // The writer fills the ring up to the reader each round, so a limit computed wrongly around
    // 2^32 would overwrite bytes not read yet (or wait for ever).
    // Both sides run on this thread: a writer made to wait would wait for ever.
    kestrum::test::RunWithDeadline(60, "Crossing the 32-bit wrap", [] {
        for (uint32_t startOffset : {0u, 0xFFFFFFFFu - 4095u, 0xFFFFFFFFu - 299u})
        {
            SCOPED_TRACE(startOffset);
            CommandStreamBuffer stream(CommandStreamBuffer::kModeThreaded, 1024);
            stream.SetStreamOffset(startOffset);
            uint8_t seed = 0;
            for (int round = 0; round < 40; ++round)
            {
                // 3 values of 300 bytes; the ring holds 1024, and the wrap skips what is left.
                for (int i = 0; i < 3; ++i)
                    ASSERT_TRUE(stream.WriteValue(Pattern<300>(static_cast<uint8_t>(seed + i))));
                stream.SubmitWrites();
                for (int i = 0; i < 3; ++i)
                {
                    std::array<uint8_t, 300> read{};
                    ASSERT_TRUE(stream.ReadValue(read));
                    ASSERT_EQ(read, Pattern<300>(static_cast<uint8_t>(seed + i))) << round;
                }
                stream.ReleaseReadData();
                seed = static_cast<uint8_t>(seed + 3);
            }
        }
    });
}
}
