/*
 * Reads and writes a byte vector in 16-byte blocks and checks that block edges do not show in the
 * data. The reader tests share 64 bytes that equal their own index, so a value tells where it came
 * from; the writer test fills a vector of its own and inspects it after CompleteWriting.
 */
#include "Runtime/Serialization/Caches/BlockCacheReader.h"
#include "Runtime/Serialization/Caches/BlockCacheWriter.h"

#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace kestrum::test;

namespace
{
class BlockCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bytes.resize(64);
        std::iota(bytes.begin(), bytes.end(), uint8_t(0));
    }
    Bytes bytes;
};

TEST_F(BlockCacheTest, ValuesAcrossBlockEdgesArriveInOrder)
{
    VectorCacheReader source(bytes, 16);
    BlockCacheReader reader;
    reader.Init(&source, 0, bytes.size());
    // The value takes bytes 14 and 15 from block 0 and 16 and 17 from block 1; in little-endian
    // order that is 0x11100F0E.
    reader.Skip(14);
    uint32_t value = 0;
    reader.Read(value);
    EXPECT_EQ(value, 0x11100F0Eu);
    EXPECT_EQ(reader.GetPosition(), 18u);
    uint64_t wide = 0;
    reader.ReadAt(wide, 44);
    EXPECT_EQ(wide, 0x333231302F2E2D2Cull);
    uint8_t block[40];
    // Covers 3 to 42: 13 bytes up to the block edge, block 1 directly, then 11 bytes of block 2.
    reader.ReadDirectAt(block, sizeof(block), 3);
    for (size_t i = 0; i < sizeof(block); ++i)
        EXPECT_EQ(block[i], i + 3);
    EXPECT_EQ(source.directReads, 1) << "whole blocks come straight from the source";
    // The cursor goes from 43 to 44, which is already a multiple of 4, so Align must not move it.
    reader.Skip(1);
    reader.Align();
    EXPECT_EQ(reader.GetPosition(), 44u);
    EXPECT_EQ(reader.End(), 44u);
    EXPECT_FALSE(reader.IsOutOfBounds());
    EXPECT_EQ(source.lockedBlocks, 0);
}

TEST_F(BlockCacheTest, ReadsOutsideTheObjectGiveZerosAndOneMessage)
{
    VectorCacheReader source(bytes, 16);
    ConsoleCapture console;
    BlockCacheReader reader;
    reader.Init(&source, 8, 12);
    uint64_t value = 1;
    reader.ReadAt(value, 16);
    EXPECT_EQ(value, 0u) << "the object ends at 20: an 8-byte read at 16 leaves it";
    EXPECT_TRUE(reader.IsOutOfBounds());
    uint32_t inside = 1;
    // Position 8 is the valid start of the object; the zero comes from the flag alone.
    reader.ReadAt(inside, 8);
    EXPECT_EQ(inside, 0u) << "every later read is zero";
    uint32_t later = 1;
    reader.Read(later);
    EXPECT_EQ(later, 0u);
    EXPECT_EQ(
        console.Count(
            "The file 'VectorStream' is corrupted! Remove it and launch kestrum again!\n[Position out of bounds!]"),
        1);

    // A read before the object's start is caught the same way.
    BlockCacheReader before;
    before.Init(&source, 8, 12);
    // Position 7 shares block 0 with the object's start at 8, and the move alone raises the flag,
    // without a read.
    before.SetPosition(7);
    EXPECT_TRUE(before.IsOutOfBounds());
}

TEST_F(BlockCacheTest, HugeLengthsDoNotWrapAroundTheChecks)
{
    VectorCacheReader source(bytes, 16);
    ConsoleCapture console;
    BlockCacheReader reader;
    reader.Init(&source, 0, bytes.size());
    // The sum would wrap to 3 and pass a plain comparison with the end.
    EXPECT_FALSE(reader.CheckPositionInBounds(8, UINT64_MAX - 4));
    EXPECT_TRUE(reader.IsOutOfBounds());
    EXPECT_EQ(reader.GetBytesLeft(), 64u);
}

TEST_F(BlockCacheTest, WriterMovesToTheNextBlockWhenOneIsFull)
{
    Bytes written;
    VectorCacheWriter sink(written, 16);
    BlockCacheWriter writer;
    writer.Init(&sink);
    for (uint32_t i = 0; i < 3; ++i)
        writer.Write(i);
    // Lands at 12, after three 4-byte values; Align then pads 13 to 15 with zeros and fills the
    // block exactly.
    writer.Write(uint8_t(7));
    writer.Align();
    EXPECT_EQ(writer.GetPosition(), 16u);
    const uint8_t tail[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    writer.WriteDirect(tail, sizeof(tail));
    // Comes before the checks on the vector: the last block holds only 4 bytes, and the size must
    // be 36, not 48.
    EXPECT_TRUE(writer.CompleteWriting());
    ASSERT_EQ(written.size(), 36u);
    EXPECT_EQ(written[12], 7);
    EXPECT_EQ(written[13], 0);
    EXPECT_EQ(written[16], 1);
    EXPECT_EQ(written[35], 20);
    EXPECT_EQ(sink.lockedBlocks, 0);
}
}
