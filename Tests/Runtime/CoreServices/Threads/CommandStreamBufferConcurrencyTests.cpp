// A writer and a reader thread over a small ring; built alone into the ThreadSanitizer build too.

#include "Runtime/CoreServices/Hashing/Crc32.h"
#include "Runtime/CoreServices/Threads/CommandStreamBuffer.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace
{
// Sends 20000 pseudo-random records from a writer thread to a reader thread through a 1024-byte
// ring and compares a CRC of the bytes on each side. The records' kinds and sizes never travel
// through the ring: both threads regenerate them from the same seed, so they must call Next() once
// per record and treat every kind alike. The payload bytes come from a second generator that only
// the writer owns. Both CRCs live in one shared struct and are compared after the two threads have
// exited.
constexpr int kRecords = 20000;

// Both threads draw the same sequence of records from the same seed: values of several sizes and
// alignments, and streamed blocks larger than half the ring. Each side folds every byte it writes
// or reads into a CRC.
class RecordSequence
{
public:
    explicit RecordSequence(uint32_t seed) : m_Random(seed) {}

    enum Kind
    {
        kByte,
        kShort,
        kWord,
        kLong,
        kBlock,
        kStreamed,
        // Number of kinds, used as the modulus in Next(); a new kind goes before it and needs a
        // case in both thread functions.
        kKinds
    };

    struct Record
    {
        Kind kind;
        uint32_t streamedSize;
        uint32_t alignment;
        uint32_t chunkSize;
        bool submit;
    };

    Record Next()
    {
        // Braced initialisers are evaluated left to right, so the kind is always drawn before the
        // submit flag. Streamed records draw three more numbers, which stays in step because both
        // sides run this same code.
        Record record{static_cast<Kind>(m_Random() % kKinds), 0, 4, 256, m_Random() % 4 == 0};
        if (record.kind == kStreamed)
        {
            // Blocks reach 3000 bytes, almost three rings, but chunks stay between 64 and 463
            // bytes, so a single chunk always fits into the ring.
            record.streamedSize = 1 + m_Random() % 3000;
            record.alignment = m_Random() % 2 == 0 ? 4 : 16;
            record.chunkSize = 64 + m_Random() % 400;
        }
        return record;
    }
    uint8_t NextByte() { return static_cast<uint8_t>(m_Random()); }

private:
    std::mt19937 m_Random;
};

template<class T>
T MakeValue(RecordSequence& bytes)
{
    T value;
    uint8_t* raw = reinterpret_cast<uint8_t*>(&value);
    for (size_t i = 0; i < sizeof(T); ++i)
        raw[i] = bytes.NextByte();
    return value;
}

// Byte alignment and 48 bytes, so it can follow a value of any size without padding.
struct Block
{
    uint8_t bytes[48];
};

template<class T>
void WriteRecordValue(CommandStreamBuffer& stream, RecordSequence& bytes, uint32_t& crc)
{
    const T value = MakeValue<T>(bytes);
    crc = Crc32Update(crc, &value, sizeof(T));
    ASSERT_TRUE(stream.WriteValue(value));
}

template<class T>
void ReadRecordValue(CommandStreamBuffer& stream, uint32_t& crc)
{
    T value;
    ASSERT_TRUE(stream.ReadValue(value));
    crc = Crc32Update(crc, &value, sizeof(T));
}

// Shared by both threads without a lock: each one updates only its own CRC, and the stream pointer
// is not changed while they run.
struct Sides
{
    CommandStreamBuffer* stream;
    uint32_t writerCrc = Crc32Init();
    uint32_t readerCrc = Crc32Init();
};

void* WriterMain(void* data)
{
    Sides* sides = static_cast<Sides*>(data);
    CommandStreamBuffer& stream = *sides->stream;
    // Payload bytes need their own generator. Drawn from records, they would advance it on this
    // side only and the reader would lose its place.
    RecordSequence records(42), bytes(7);
    std::vector<uint8_t> streamed;
    for (int i = 0; i < kRecords; ++i)
    {
        const RecordSequence::Record record = records.Next();
        switch (record.kind)
        {
        case RecordSequence::kByte: WriteRecordValue<uint8_t>(stream, bytes, sides->writerCrc); break;
        case RecordSequence::kShort: WriteRecordValue<uint16_t>(stream, bytes, sides->writerCrc); break;
        case RecordSequence::kWord: WriteRecordValue<uint32_t>(stream, bytes, sides->writerCrc); break;
        case RecordSequence::kLong: WriteRecordValue<uint64_t>(stream, bytes, sides->writerCrc); break;
        case RecordSequence::kBlock: WriteRecordValue<Block>(stream, bytes, sides->writerCrc); break;
        default:
            streamed.resize(record.streamedSize);
            for (uint8_t& byte : streamed)
                byte = bytes.NextByte();
            sides->writerCrc = Crc32Update(sides->writerCrc, streamed.data(), streamed.size());
            // The reader has to pass the same size, alignment and chunk size, as these determine
            // where the chunks lie in the ring.
            EXPECT_TRUE(
                stream.WriteStreamingData(streamed.data(), record.streamedSize, record.alignment, record.chunkSize));
        }
        if (record.submit)
            stream.SubmitWrites();
    }
    // The last records may not have drawn the submit flag; without this call the reader could wait
    // for them for good.
    stream.SubmitWrites();
    return nullptr;
}

void* ReaderMain(void* data)
{
    Sides* sides = static_cast<Sides*>(data);
    CommandStreamBuffer& stream = *sides->stream;
    // Same seed as the writer's records. The reader has no payload generator, so its CRC can only
    // come from what it read.
    RecordSequence records(42);
    std::vector<uint8_t> streamed;
    for (int i = 0; i < kRecords; ++i)
    {
        const RecordSequence::Record record = records.Next();
        switch (record.kind)
        {
        case RecordSequence::kByte: ReadRecordValue<uint8_t>(stream, sides->readerCrc); break;
        case RecordSequence::kShort: ReadRecordValue<uint16_t>(stream, sides->readerCrc); break;
        case RecordSequence::kWord: ReadRecordValue<uint32_t>(stream, sides->readerCrc); break;
        case RecordSequence::kLong: ReadRecordValue<uint64_t>(stream, sides->readerCrc); break;
        case RecordSequence::kBlock: ReadRecordValue<Block>(stream, sides->readerCrc); break;
        default:
            streamed.resize(record.streamedSize);
            EXPECT_TRUE(
                stream.ReadStreamingData(streamed.data(), record.streamedSize, record.alignment, record.chunkSize));
            sides->readerCrc = Crc32Update(sides->readerCrc, streamed.data(), streamed.size());
        }
        // Releases at random points too, so the writer sees the reader's progress unevenly.
        if (record.submit || i % 3 == 0)
            stream.ReleaseReadData();
    }
    // The last index, 19999, is not a multiple of 3, so the loop may end with records read but not
    // released.
    stream.ReleaseReadData();
    return nullptr;
}

TEST(CommandStreamBufferConcurrency, WriterAndReaderSeeTheSameBytesThroughASmallRing)
{
    // From the start, and from 4 KiB before the 32-bit stream offsets wrap: some 5 MiB pass, so
    // the second run crosses 2^32 once and laps the ring thousands of times.
    for (uint32_t startOffset : {0u, 0xFFFFFFFFu - 4095u})
    {
        SCOPED_TRACE(startOffset);
        CommandStreamBuffer stream(CommandStreamBuffer::kModeThreaded, 1024);
        // Set before either thread starts, so both sides begin at the same offset. The second
        // value, 2^32 - 4096, is a multiple of 1024 and thus falls on a ring start.
        stream.SetStreamOffset(startOffset);
        Sides sides{&stream};
        // A mistake in the offsets can leave a thread waiting instead of failing a check, hence
        // the deadline.
        kestrum::test::RunWithDeadline(300, "The command stream stress", [&] {
            Thread writer, reader;
            ASSERT_TRUE(writer.Run(&WriterMain, &sides));
            ASSERT_TRUE(reader.Run(&ReaderMain, &sides));
            // Both threads use stream and sides from this frame, so they have to exit before the
            // CRCs are read and the frame goes away.
            writer.WaitForExit(QuitSignal::kDontSend);
            reader.WaitForExit(QuitSignal::kDontSend);
        });
        EXPECT_EQ(Crc32Finish(sides.readerCrc), Crc32Finish(sides.writerCrc));
        // A base that has moved shows that the ring was really lapped, so the CRC match covers
        // wrapped data.
        EXPECT_NE(stream.GetWriteWrapBase(), startOffset);
        if (startOffset != 0)
        {
            // Some 5 MiB cannot go all the way round 2^32, so an unsigned base below the start
            // means one crossing.
            EXPECT_LT(stream.GetWriteWrapBase(), startOffset); // wrapped past 2^32
        }
    }
}
}
