// A client-side writer and a worker-side reader of command records on two threads; built into the
// ThreadSanitizer build too.

#include "Runtime/CoreServices/Hashing/Crc32.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommandStream.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
// What both sides draw from one seed: per record a kind and a payload size between 4 bytes and
// 9 MB (spread evenly over the orders of magnitude).
class CommandRecordPlan
{
public:
    enum Kind
    {
        // Bulk data as the client writes it: in place up to half the ring, streamed above.
        kBulk,
        // One in-place block of more than half the ring (at most the ring), after unpublished
        // fields: the writer must publish them before it waits for room.
        kLargeInPlace,
        kFields,
    };
    struct Record
    {
        Kind kind;
        uint32_t size;
    };

    CommandRecordPlan(uint32_t seed, uint32_t ringSize) : m_Random(seed), m_RingSize(ringSize) {}

    Record Next()
    {
        const uint32_t choice = m_Random() % 8;
        if (choice == 0)
            return {kLargeInPlace, m_RingSize / 2 + 4 + static_cast<uint32_t>(m_Random() % (m_RingSize / 2 - 4))};
        if (choice < 3)
            return {kFields, 0};
        const double exponent = std::uniform_real_distribution<double>(std::log(4.0), std::log(9.0e6))(m_Random);
        return {kBulk, static_cast<uint32_t>(std::exp(exponent))};
    }

private:
    std::mt19937 m_Random;
    uint32_t m_RingSize;
};

uint8_t PayloadByte(int record, uint32_t offset)
{
    return static_cast<uint8_t>(record * 131 + offset * 7 + (offset >> 12));
}

struct CommandStreamSides
{
    CommandStreamBuffer* stream;
    int records;
    uint32_t writerCrc = Crc32Init();
    uint32_t readerCrc = Crc32Init();
    bool writeFailed = false;
    bool readFailed = false;
};

void* CommandWriterMain(void* data)
{
    CommandStreamSides& sides = *static_cast<CommandStreamSides*>(data);
    CommandStreamBuffer& stream = *sides.stream;
    GfxCommandWriter writer(stream);
    CommandRecordPlan plan(11, stream.GetCurrentSize());
    std::vector<uint8_t> payload;
    for (int i = 0; i < sides.records; ++i)
    {
        const CommandRecordPlan::Record record = plan.Next();
        writer.WriteU32(static_cast<uint32_t>(i));
        writer.WritePointer(&stream);
        if (record.kind == CommandRecordPlan::kFields)
        {
            writer.WriteByte(static_cast<uint8_t>(i));
            writer.WriteUnaligned64(uint64_t(i) << 33);
            continue;
        }
        payload.resize(record.size);
        for (uint32_t offset = 0; offset < record.size; ++offset)
            payload[offset] = PayloadByte(i, offset);
        sides.writerCrc = Crc32Update(sides.writerCrc, payload.data(), payload.size());
        const bool written = record.kind == CommandRecordPlan::kBulk
                                 ? writer.WriteBulkData(payload.data(), record.size, false, false)
                                 : writer.WriteInPlace(payload.data(), record.size);
        sides.writeFailed |= !written;
    }
    writer.Submit();
    return nullptr;
}

void* CommandReaderMain(void* data)
{
    CommandStreamSides& sides = *static_cast<CommandStreamSides*>(data);
    CommandStreamBuffer& stream = *sides.stream;
    GfxCommandReader reader(stream);
    CommandRecordPlan plan(11, stream.GetCurrentSize());
    std::vector<uint8_t> streamed;
    for (int i = 0; i < sides.records && !reader.Failed(); ++i)
    {
        const CommandRecordPlan::Record record = plan.Next();
        sides.readFailed |= reader.ReadU32() != static_cast<uint32_t>(i);
        sides.readFailed |= reader.ReadPointer<CommandStreamBuffer>() != &stream;
        if (record.kind == CommandRecordPlan::kFields)
        {
            sides.readFailed |= reader.ReadByte() != static_cast<uint8_t>(i);
            sides.readFailed |= reader.ReadUnaligned64() != uint64_t(i) << 33;
            continue;
        }
        const bool inPlace =
            record.kind == CommandRecordPlan::kLargeInPlace || record.size <= stream.GetHalfBufferSize();
        // The record's fields are let go first, as the worker does, so the writer has the whole
        // ring for the payload.
        reader.Release();
        if (inPlace)
        {
            if (const void* bytes = reader.ReadInPlace(record.size))
                sides.readerCrc = Crc32Update(sides.readerCrc, bytes, record.size);
        }
        else
        {
            streamed.resize(record.size);
            reader.ReadStreamedData(streamed.data(), record.size);
            sides.readerCrc = Crc32Update(sides.readerCrc, streamed.data(), streamed.size());
        }
        reader.Release();
    }
    sides.readFailed |= reader.Failed();
    reader.Release();
    return nullptr;
}
}

TEST(GfxCommandStreamConcurrency, RecordsOfEverySizeArriveWholeThroughSmallAndLargeRings)
{
    kestrum::test::EnsureMemoryManagerStarted();
    struct Case
    {
        uint32_t ringSize;
        int records;
        // 0 sends both sides to sleep at once; the default spins first.
        int spins;
    };
    // A 4 KiB ring carries 4096-byte chunks only when the reader lets go of everything before each.
    for (const Case& c : {Case{4096, 150, 0}, Case{4096, 150, CommandStreamBuffer::kDefaultSpinCount},
                          Case{kGfxClientRingSize, 40, 0}, Case{kGfxClientRingSize, 40, 100}})
    {
        SCOPED_TRACE(testing::Message() << "ring " << c.ringSize << " spins " << c.spins);
        CommandStreamBuffer stream(CommandStreamBuffer::kModeThreaded, c.ringSize);
        stream.SetSpinCount(c.spins);
        CommandStreamSides sides{&stream, c.records};
        kestrum::test::RunWithDeadline(300, "The command record stress", [&] {
            Thread writer, reader;
            ASSERT_TRUE(writer.Run(&CommandWriterMain, &sides));
            ASSERT_TRUE(reader.Run(&CommandReaderMain, &sides));
            writer.WaitForExit(QuitSignal::kDontSend);
            reader.WaitForExit(QuitSignal::kDontSend);
        });
        EXPECT_FALSE(sides.writeFailed);
        EXPECT_FALSE(sides.readFailed);
        EXPECT_EQ(Crc32Finish(sides.readerCrc), Crc32Finish(sides.writerCrc));
        EXPECT_NE(stream.GetWriteWrapBase(), 0u);
    }
}
