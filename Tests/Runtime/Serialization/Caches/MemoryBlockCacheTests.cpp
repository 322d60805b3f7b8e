/*
 * Checks block-based storage of bytes in memory and the loading of a whole file. A
 * BlockCacheWriter cursor fills a BlockMemoryCacheWriter, whose block array then backs a
 * MemoryCacherReadBlocks that a BlockCacheReader walks. The source works on the sink's own block
 * pointers plus a length and block size given by the caller, so the sink has to outlive it and
 * CompleteWriting comes before reading. The later tests use hand-made blocks and a ResourceImage
 * loaded from a temporary folder.
 */
#include "Runtime/FileSystems/FileSystem.h"
#include "Runtime/Serialization/Caches/BlockCacheReader.h"
#include "Runtime/Serialization/Caches/BlockCacheWriter.h"
#include "Runtime/Serialization/Caches/BlockMemoryCacheWriter.h"
#include "Runtime/Serialization/Caches/MemoryCacherReadBlocks.h"
#include "Runtime/Serialization/Files/ResourceImage.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/RecordingAllocator.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using kestrum::test::ConsoleCapture;
using kestrum::test::RecordingAllocator;

// The factor 7 is odd, so 256 consecutive bytes are all different and a shift inside a block shows
// as a mismatch. The cast wraps: index 36 gives 253, index 37 gives 260, stored as 4.
std::vector<uint8_t> Sequence(size_t length)
{
    std::vector<uint8_t> bytes(length);
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 1);
    return bytes;
}

// Writes the bytes through a cursor, then reads them back through a reader over the same blocks.
TEST(BlockMemoryCacheWriterTest, WrittenBlocksReadBackThroughMemoryBlocks)
{
    RecordingAllocator allocator;
    // The lengths lie on and around the 256-byte block size: 255 stays inside one block, 256 fills
    // it exactly and 300 spills into a second.
    for (size_t length : {0, 1, 255, 256, 300, 512, 1000})
    {
        SCOPED_TRACE(length);
        const std::vector<uint8_t> bytes = Sequence(length);
        BlockMemoryCacheWriter sink(allocator.Label());
        BlockCacheWriter writer;
        writer.Init(&sink);
        // The first third goes in byte by byte and the rest in one call, so both write paths are
        // used. For 1000, 333 single bytes leave the cursor 77 bytes into block 1, and 667 follow
        // directly.
        for (size_t i = 0; i < length / 3; ++i)
            writer.Write(bytes[i]);
        writer.WriteDirect(bytes.data() + length / 3, length - length / 3);
        ASSERT_TRUE(writer.CompleteWriting());
        EXPECT_EQ(sink.GetFileLength(), length);
        EXPECT_EQ(sink.GetBlockCount(), length / 256 + 1) << "a multiple of 256 keeps one empty block";
        EXPECT_EQ(allocator.LiveBlocks(), sink.GetBlockCount() + 1) << "the blocks and the block array";

        MemoryCacherReadBlocks source(sink.GetBlocks(), sink.GetFileLength(), sink.GetCacheSize());
        EXPECT_EQ(source.GetFileLength(), length);
        BlockCacheReader reader;
        reader.Init(&source, 0, length);
        std::vector<uint8_t> read(length);
        reader.ReadDirect(read.data(), read.size());
        EXPECT_EQ(reader.End(), length);
        EXPECT_FALSE(reader.IsOutOfBounds());
        EXPECT_EQ(read, bytes);
    }
    // The sink dies at the end of each loop pass, so its blocks and block array must be gone by
    // now.
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

TEST(BlockMemoryCacheWriterTest, FiveHundredTwelveBytesHoldThreeBlocks)
{
    BlockMemoryCacheWriter sink(MemoryLabel::Serialization);
    BlockCacheWriter writer;
    writer.Init(&sink);
    // 64 values of 8 bytes make 512, exactly two blocks, so the last write ends on a block
    // boundary.
    for (uint32_t i = 0; i < 64; ++i)
        writer.Write(uint64_t(i));
    EXPECT_EQ(sink.GetBlockCount(), 3u) << "a write up to a block end locks the next block at once";
    ASSERT_TRUE(writer.CompleteWriting());
    EXPECT_EQ(sink.GetBlockCount(), 3u);
    EXPECT_EQ(sink.GetPathName(), "MemoryStream");

    MemoryCacherReadBlocks source(sink.GetBlocks(), 512, 256);
    EXPECT_EQ(source.GetFileLength(), 512u);
    EXPECT_EQ(source.GetPathName(), "none");
    EXPECT_EQ(source.GetAddressOfMemory(), sink.GetBlocks()[0]);
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    source.LockCacheBlock(1, &begin, &end);
    EXPECT_EQ(begin, sink.GetBlocks()[1]);
    EXPECT_EQ(end - begin, 256);
    // Block 2 starts at offset 512, which is the length itself, so its range is empty.
    source.LockCacheBlock(2, &begin, &end);
    EXPECT_EQ(end, begin) << "the empty block at the end";
    source.LockCacheBlock(7, &begin, &end);
    EXPECT_EQ(end, begin) << "beyond the blocks: nothing, and the block list is not read";

    ConsoleCapture console;
    EXPECT_EQ(sink.GetAddressOfMemory(), nullptr);
    EXPECT_EQ(console.Count("GetAddressOfMemory called on CacheWriterBase which does not support it"), 1);
}

TEST(BlockMemoryCacheWriterTest, AlignPadsWithZeros)
{
    BlockMemoryCacheWriter sink(MemoryLabel::Serialization);
    BlockCacheWriter writer;
    writer.Init(&sink);
    // Thirteen bytes leave the position at 13. Align adds three zeros to reach 16, and a second
    // call at a multiple of 4 adds nothing.
    for (uint8_t i = 1; i <= 13; ++i)
        writer.Write(i);
    writer.Align();
    EXPECT_EQ(writer.GetPosition(), 16u);
    writer.Align();
    EXPECT_EQ(writer.GetPosition(), 16u);
    ASSERT_TRUE(writer.CompleteWriting());
    EXPECT_EQ(std::vector<uint8_t>(sink.GetBlocks()[0] + 12, sink.GetBlocks()[0] + 16),
              (std::vector<uint8_t>{13, 0, 0, 0}));

    MemoryCacherReadBlocks source(sink.GetBlocks(), 16, 256);
    BlockCacheReader reader;
    reader.Init(&source, 0, 16);
    reader.Skip(13);
    reader.Align();
    EXPECT_EQ(reader.GetPosition(), 16u);
    reader.End();
}

TEST(MemoryCacherReadBlocksTest, DirectReadsStayInsideTheLength)
{
    std::vector<uint8_t> first = Sequence(16);
    std::vector<uint8_t> second(first.rbegin(), first.rend());
    // The second block keeps just the 4 bytes that a length of 20 leaves after a first block of
    // 16.
    second.resize(4);
    uint8_t* blocks[] = {first.data(), second.data()};
    MemoryCacherReadBlocks source(blocks, 20, 16);
    std::vector<uint8_t> bytes(12, 0xEE);
    // Ten bytes from position 10 end exactly at 20: six come from the first block and four from
    // the second.
    EXPECT_TRUE(source.DirectRead(bytes.data(), 10, 10));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10),
              (std::vector<uint8_t>{first[10], first[11], first[12], first[13], first[14], first[15], second[0],
                                    second[1], second[2], second[3]}));
    // Positions 14 to 26 pass the end at 20. The six bytes that exist are copied, the other six
    // are zeroed, and the result is false.
    EXPECT_FALSE(source.DirectRead(bytes.data(), 14, 12));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{first[14], first[15], second[0], second[1], second[2], second[3], 0, 0, 0, 0,
                                           0, 0}));
    EXPECT_FALSE(source.DirectRead(bytes.data(), 40, 12));
    EXPECT_EQ(bytes, std::vector<uint8_t>(12, 0));

    // A null block array is accepted together with length 0.
    MemoryCacherReadBlocks nothing(nullptr, 0, 256);
    EXPECT_EQ(nothing.GetFileLength(), 0u);
    EXPECT_EQ(nothing.GetAddressOfMemory(), nullptr);
}

TEST(ResourceImageTest, HoldsTheWholeFile)
{
    kestrum::test::ScopedFileSystem fileSystem;
    kestrum::test::TemporaryFolder folder;
    const std::string path = folder.Path() + "/sharedobjects0.resource";
    std::string contents(5000, '\0');
    // Counting modulo 251 keeps the pattern out of step with power-of-two block sizes, so a
    // misplaced block would not match.
    for (size_t i = 0; i < contents.size(); ++i)
        contents[i] = static_cast<char>(i % 251);
    kestrum::test::WriteWholeFile(path, contents);

    ResourceImage image(path.c_str());
    ASSERT_EQ(image.GetSize(), contents.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.GetData()), image.GetSize()), contents);

    ResourceImage missing((folder.Path() + "/missing.resource").c_str());
    EXPECT_EQ(missing.GetSize(), 0u);
    EXPECT_EQ(missing.GetData(), nullptr);
}
}
