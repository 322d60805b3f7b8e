/*
 * Drives ArchiveStorageWriter through Create, BeginBlock, AddData, AddNode and Finalize, then
 * reads the result back with ReadArchiveModel and compares its blocks, nodes and data with what
 * went in. Refused calls and failed writes are checked by their console text, so a ConsoleCapture
 * is set up before the call it watches. Round trips write to paths from PathIn, while the write
 * failures use a fake file system mounted at fake:/, whose write budget decides where writing
 * breaks off. Finalize also returns a CRC, which must cover the uncompressed data.
 */
#include "Runtime/FileSystems/Archive/ArchiveModel.h"
#include "Runtime/FileSystems/Archive/ArchiveStorageWriter.h"
#include "Runtime/FileSystems/FileAccessor.h"
#include "Runtime/FileSystems/FileSystem.h"
#include "Tests/Support/ArchiveTestBuilders.h"
#include "Tests/Support/FakeFileSystemHandler.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace kestrum::test;

// 128 KiB. The block sizes expected below are built on it: 300000 bytes split into 131072, 131072
// and 37856.
constexpr uint32_t kChunk = 131072;

class ArchiveStorageWriterTest : public FileSystemTestBase
{
protected:
    // m_Fake is already built when the constructor body runs and still alive when the destructor
    // body runs, so the file system holds no pointer to a dead handler.
    ArchiveStorageWriterTest() { GetFileSystem()->Mount(&m_Fake); }
    ~ArchiveStorageWriterTest() override { GetFileSystem()->Unmount(&m_Fake); }

    // The archive's uncompressed data, block by block as the model describes it.
    static std::string DecodeData(const std::string& bytes, const ArchiveModel& model)
    {
        std::string data;
        // Blocks lie back to back from dataStart, so the position moves on by compressed sizes
        // while the decoded data grows by uncompressed ones.
        uint64_t stored = model.dataStart;
        for (const ArchiveStorageBlock& block : model.blockInfo.blocks)
        {
            data += DecodeBlock(bytes.substr(stored, block.compressedSize), block);
            stored += block.compressedSize;
        }
        // Flag 0x80 puts the block info behind the data, so its size is taken off the file's end.
        // In a 1000-byte file with 60 bytes of block info the walk must stop at 940; any gap or
        // stray byte shows here.
        EXPECT_EQ(stored, bytes.size() - (model.header.flags & 0x80 ? model.header.compressedBlockInfoSize : 0));
        return data;
    }

    FakeFileSystemHandler m_Fake{"fake:/"};
};

// Three chunks of which the middle one does not shrink.
std::string MixedData(size_t size)
{
    std::string data = PatternBytes(size);
    // Only bytes from the second chunk on are replaced, at most one chunk of them. For 300000
    // bytes that is 131072 to 262143, leaving a compressible first chunk and a compressible tail
    // of 37856. The inner min keeps the length unchanged when the data ends inside the second
    // chunk.
    if (size > kChunk)
        data.replace(kChunk, std::min<size_t>(kChunk, size - kChunk),
                     NoiseBytes(std::min<size_t>(kChunk, size - kChunk), 8));
    return data;
}

TEST_F(ArchiveStorageWriterTest, WrittenArchivesReadBackWithTheirBlocksNodesAndCrc)
{
    // Chunked data gets one block per started chunk, with flag 2 where LZ4 made it smaller and 0
    // where it was stored as it was: a single byte cannot shrink, nor can the noise in the middle
    // of 300000. Streamed data gives one block of flag 0x40 whatever its length. No data gives no
    // block in either mode.
    const struct
    {
        size_t size;
        bool streamed;
        std::vector<uint32_t> blockSizes;
        std::vector<uint16_t> blockFlags;
    } cases[] = {
        {0, false, {}, {}},
        {1, false, {1}, {0}},
        {131072, false, {131072}, {2}},
        {300000, false, {131072, 131072, 37856}, {2, 0, 2}},
        {0, true, {}, {}},
        {1, true, {1}, {0x40}},
        {131072, true, {131072}, {0x40}},
        {300000, true, {300000}, {0x40}},
    };
    for (const auto& c : cases)
    {
        // Pieces of 7777 bytes do not divide the chunk size, so chunks fill up across calls (16
        // pieces make 124432 bytes, the 17th crosses 131072). The other size is larger than any
        // case and hands everything over in one call. Neither may change the blocks.
        for (size_t piece : {size_t(7777), size_t(1) << 30})
        {
            SCOPED_TRACE(testing::Message()
                         << c.size << (c.streamed ? " streamed" : " chunked") << " in pieces of " << piece);
            const std::string data = MixedData(c.size);
            const std::string path = PathIn("out.kestrum");
            ArchiveStorageWriter writer;
            ASSERT_TRUE(writer.Create(path.c_str()));
            ASSERT_TRUE(writer.BeginBlock(c.streamed, c.streamed ? kCompressionNone : kCompressionLz4, 3, kChunk));
            for (size_t at = 0; at < data.size(); at += piece)
                ASSERT_TRUE(writer.AddData(data.data() + at, std::min(piece, data.size() - at)));
            // The two nodes split the data without a gap. For size 1 the half is 0, so the first
            // node is empty and the second holds the byte; for size 0 both are empty at offset 0,
            // which must also be accepted.
            const uint64_t half = c.size / 2;
            ASSERT_TRUE(writer.AddNode("CAB-first", 4, 0, half));
            ASSERT_TRUE(writer.AddNode("CAB-first.resS", 0, half, c.size - half));
            uint32_t crc = 0;
            ASSERT_TRUE(writer.Finalize(crc));
            // The CRC is taken over the data as it was given, so it does not depend on compression
            // or on the size of the pieces.
            EXPECT_EQ(crc, crc32(0, reinterpret_cast<const Bytef*>(data.data()), data.size()));

            const std::string bytes = ReadWholeFile(path);
            FileAccessor file;
            ASSERT_TRUE(file.Open(path.c_str(), kReadPermission, 0));
            ArchiveModel model;
            ASSERT_EQ(ReadArchiveModel(file, 0, model), ArchiveReadResult::kSuccess);
            // 0x80 is the bit that places the block info at the end, and the low bits, which name
            // its compression, are zero. That is why its two sizes must agree below, and why the
            // data can start right behind the header.
            EXPECT_EQ(model.header.flags, 0xC0u);
            EXPECT_EQ(model.header.formatVersion, 6u);
            EXPECT_EQ(model.header.totalSize, bytes.size());
            EXPECT_EQ(model.header.compressedBlockInfoSize, model.header.uncompressedBlockInfoSize);
            EXPECT_EQ(model.dataStart, model.header.GetHeaderSize());
            // Stops the test on a wrong count, since the loop below indexes the model's blocks by
            // the expected ones.
            ASSERT_EQ(model.blockInfo.blocks.size(), c.blockSizes.size());
            for (size_t i = 0; i < c.blockSizes.size(); ++i)
            {
                SCOPED_TRACE(i);
                EXPECT_EQ(model.blockInfo.blocks[i].uncompressedSize, c.blockSizes[i]);
                EXPECT_EQ(model.blockInfo.blocks[i].flags, c.blockFlags[i]);
            }
            EXPECT_TRUE(SameBytes(DecodeData(bytes, model), data));
            ASSERT_EQ(model.directory.size(), 2u);
            EXPECT_EQ(model.directory[1].path, "CAB-first.resS");
            EXPECT_EQ(model.directory[1].offset, half);
            EXPECT_EQ(model.directory[1].size, c.size - half);
            EXPECT_EQ(model.directory[0].flags, 4u);
        }
    }
}

// Ranges are half open: a node may start exactly where another ends. AddNode reports a taken path
// or an overlap at once and returns false, yet the archive can still be finished with the nodes
// accepted so far.
TEST_F(ArchiveStorageWriterTest, NodesMayNotShareAPathOrOverlap)
{
    const std::string path = PathIn("nodes.kestrum");
    ArchiveStorageWriter writer;
    ASSERT_TRUE(writer.Create(path.c_str()));
    // A streamed block takes a chunk size of 0, which a chunked block would refuse.
    ASSERT_TRUE(writer.BeginBlock(true, kCompressionNone, 0, 0));
    const std::string data = PatternBytes(400);
    ASSERT_TRUE(writer.AddData(data.data(), data.size()));

    ConsoleCapture console;
    // a covers 100 to 199 and b 200 to 299, so they touch without overlapping; empty sits at 300,
    // just past b. The bytes before 100 and after 300 belong to no node, which is allowed.
    EXPECT_TRUE(writer.AddNode("a", 0, 100, 100));
    EXPECT_TRUE(writer.AddNode("b", 0, 200, 100));
    EXPECT_TRUE(writer.AddNode("empty", 0, 300, 0));
    EXPECT_FALSE(writer.AddNode("a", 0, 300, 10));
    EXPECT_EQ(console.Count("Node 'a' already exists in the archive"), 1);
    // 150 to 249 runs into both a and b; the message names a.
    EXPECT_FALSE(writer.AddNode("c", 0, 150, 100));
    EXPECT_EQ(console.Count("Node 'c' overlaps with existing node 'a' in the archive"), 1);
    // A refused path stays taken.
    EXPECT_FALSE(writer.AddNode("c", 0, 300, 10));
    EXPECT_EQ(console.Count("Node 'c' already exists in the archive"), 1);
    // Even an empty range inside another overlaps it.
    EXPECT_FALSE(writer.AddNode("inside", 0, 150, 0));
    EXPECT_EQ(console.Count("Node 'inside' overlaps with existing node 'a' in the archive"), 1);

    uint32_t crc = 0;
    ASSERT_TRUE(writer.Finalize(crc));
    FileAccessor file;
    ASSERT_TRUE(file.Open(path.c_str(), kReadPermission, 0));
    ArchiveModel model;
    ASSERT_EQ(ReadArchiveModel(file, 0, model), ArchiveReadResult::kSuccess);
    // Only the three accepted nodes reach the directory, in the order they were added. The refused
    // ones leave no entry, although their paths stayed taken while writing.
    ASSERT_EQ(model.directory.size(), 3u);
    EXPECT_EQ(model.directory[2].path, "empty");
}

TEST_F(ArchiveStorageWriterTest, EachFailureIsLoggedWithThePath)
{
    // Shared by the lambdas that capture by reference, so it has to outlive the table.
    const std::string data = NoiseBytes(200000, 4);
    // The steps are joined with &&, so the first call to fail ends the chain. A false result alone
    // does not tell which call failed; the logged message does.
    const struct
    {
        const char* name;
        std::function<bool(ArchiveStorageWriter&, const std::string&)> steps;
        std::string message;
    } cases[] = {
        {"folder missing",
         [](ArchiveStorageWriter& w, const std::string& p) { return w.Create((p + "/missing/x").c_str()); },
         "Unable to open archive file for writing: '%s/missing/x'"},
        {"data before a block",
         [&](ArchiveStorageWriter& w, const std::string& p) {
             return w.Create(p.c_str()) && w.AddData(data.data(), 10);
         },
         "BeginBlock must be called before adding any data to the archive '%s'!"},
        {"finished without a block",
         [](ArchiveStorageWriter& w, const std::string& p) {
             uint32_t crc;
             return w.Create(p.c_str()) && w.Finalize(crc);
         },
         "Unable to process final block of to archive file: '%s'"},
        {"streamed block past 4 GiB",
         [&](ArchiveStorageWriter& w, const std::string& p) {
             // The size is refused before any byte is touched.
             return w.Create(p.c_str()) && w.BeginBlock(true, kCompressionNone, 0, 0) && w.AddData(data.data(), 10) &&
                    w.AddData(data.data(), UINT32_MAX - 9);
         },
         "Streamed block of the archive '%s' would exceed 4 GiB"},
        {"node wrapping past the end",
         [&](ArchiveStorageWriter& w, const std::string& p) {
             uint32_t crc;
             // Offset plus size wraps around to 0x10, which would look well inside the 100 bytes.
             // The range check must therefore not rely on the plain 64-bit sum.
             return w.Create(p.c_str()) && w.BeginBlock(true, kCompressionNone, 0, 0) && w.AddData(data.data(), 100) &&
                    w.AddNode("CAB-w", 0, 0xFFFFFFFFFFFFFFF0ull, 0x20) && w.Finalize(crc);
         },
         "Node 'CAB-w' lies outside the data of the archive '%s'"},
        {"node past the data",
         [&](ArchiveStorageWriter& w, const std::string& p) {
             uint32_t crc;
             // 50 + 51 is 101, one byte past the 100 added: the smallest overrun there is.
             return w.Create(p.c_str()) && w.BeginBlock(false, kCompressionLz4, 0, kChunk) &&
                    w.AddData(data.data(), 100) && w.AddNode("CAB-x", 0, 50, 51) && w.Finalize(crc);
         },
         "Node 'CAB-x' lies outside the data of the archive '%s'"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = PathIn("failing.kestrum");
        // A new capture for each case, so that the count of 1 concerns this case alone.
        ConsoleCapture console;
        ArchiveStorageWriter writer;
        EXPECT_FALSE(c.steps(writer, path));
        char message[1024];
        // The table's message is itself the format string and must hold exactly one %s, for the
        // path.
        snprintf(message, sizeof(message), c.message.c_str(), path.c_str());
        EXPECT_EQ(console.Count(message), 1) << console.Text();
    }
}

// Streamed blocks are written uncompressed, chunked ones uncompressed or as LZ4 with a chunk size
// from 1 to kMaxArchiveWholeBlockSize. A refused BeginBlock leaves the writer usable, as the calls
// after it show.
TEST_F(ArchiveStorageWriterTest, BlocksOnlyOfWritableKinds)
{
    const std::string path = PathIn("kinds.kestrum");
    ArchiveStorageWriter writer;
    ASSERT_TRUE(writer.Create(path.c_str()));
    EXPECT_FALSE(writer.BeginBlock(true, kCompressionLz4, 0, kChunk));
    EXPECT_FALSE(writer.BeginBlock(false, kCompressionLzma, 0, kChunk));
    EXPECT_FALSE(writer.BeginBlock(false, kCompressionLz4HC, 0, kChunk));
    EXPECT_FALSE(writer.BeginBlock(false, kCompressionLz4, 0, 0));
    // A chunk larger than any reader decodes whole.
    EXPECT_FALSE(writer.BeginBlock(false, kCompressionLz4, 0, kMaxArchiveWholeBlockSize + 1));
    EXPECT_TRUE(writer.BeginBlock(false, kCompressionLz4, 0, kMaxArchiveWholeBlockSize));
    // Takes over from the LZ4 block begun just before. That one received no data and so leaves no
    // entry in the block list.
    EXPECT_TRUE(writer.BeginBlock(false, kCompressionNone, 0, 1000));

    // Data of a block begun earlier is kept when another begins.
    const std::string data = PatternBytes(2500);
    // With chunks of 1000 this makes one full chunk and leaves 500 bytes waiting. The next
    // BeginBlock must write those out as a short block before it switches modes, or they would be
    // lost or end up in the streamed block.
    ASSERT_TRUE(writer.AddData(data.data(), 1500));
    ASSERT_TRUE(writer.BeginBlock(true, kCompressionNone, 0, 0));
    ASSERT_TRUE(writer.AddData(data.data() + 1500, 1000));
    uint32_t crc = 0;
    ASSERT_TRUE(writer.Finalize(crc));
    EXPECT_EQ(crc, crc32(0, reinterpret_cast<const Bytef*>(data.data()), data.size()));
    const std::string bytes = ReadWholeFile(path);
    ArchiveModel model;
    ASSERT_EQ(ReadArchiveModelFromBytes(bytes, model), ArchiveReadResult::kSuccess);
    // 1000 and 500 from the chunked block, then 1000 streamed.
    ASSERT_EQ(model.blockInfo.blocks.size(), 3u);
    EXPECT_EQ(model.blockInfo.blocks[1].uncompressedSize, 500u);
    EXPECT_EQ(model.blockInfo.blocks[2].flags, 0x40u);
    EXPECT_TRUE(SameBytes(DecodeData(bytes, model), data));
}

TEST_F(ArchiveStorageWriterTest, FailedWritesStopTheArchive)
{
    const std::string data = NoiseBytes(300000, 6);
    // The budget is the number of bytes the fake still accepts, and the writer puts out data, then
    // block info, then header. 1000 breaks off in the data, 300010 leaves 10 bytes for the block
    // info, and the last sum leaves 59, enough for the block info but not for the header as well.
    // The sums depend on the one-letter node name used below.
    const struct
    {
        const char* name;
        bool streamed;
        int64_t budget;
        const char* message;
    } cases[] = {
        {"chunk", false, 1000, "Failed to write compressed chunk to the archive 'fake:/out'!"},
        {"stream", true, 1000, "Failed to write compressed stream to the archive 'fake:/out'!"},
        {"block info", true, 300010, "Unable to write directory to archive file: 'fake:/out'"},
        {"header", true, 300000 + 20 + 10 + 4 + 21 + 4, "Unable to write header to archive file: 'fake:/out'"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The fake is shared by all cases and the previous one left its budget nearly used up. -1
        // lifts the limit, so Create and BeginBlock cannot fail here.
        m_Fake.GetFaults().writeBudget = -1;
        ArchiveStorageWriter writer;
        ASSERT_TRUE(writer.Create("fake:/out"));
        ASSERT_TRUE(writer.BeginBlock(c.streamed, c.streamed ? kCompressionNone : kCompressionLz4, 0, kChunk));
        // Set only after the block has begun, so the budget counts from the first byte of data.
        m_Fake.GetFaults().writeBudget = c.budget;
        ConsoleCapture console;
        // Later steps are skipped once one has failed, so the log holds the message of the failing
        // stage and nothing from calls made on a broken archive.
        bool succeeded = writer.AddData(data.data(), data.size()) && writer.AddNode("n", 0, 0, 10);
        uint32_t crc = 0;
        succeeded = succeeded && writer.Finalize(crc);
        EXPECT_FALSE(succeeded);
        EXPECT_EQ(console.Count(c.message), 1) << console.Text();
    }
    m_Fake.GetFaults().writeBudget = -1;

    // Someone else writing to the file shows in its size.
    ArchiveStorageWriter writer;
    ASSERT_TRUE(writer.Create("fake:/out"));
    ASSERT_TRUE(writer.BeginBlock(true, kCompressionNone, 0, 0));
    ASSERT_TRUE(writer.AddData(data.data(), 1000));
    // Puts 5000 bytes under the path while the writer still has it open. The writer has added only
    // 1000 bytes of data, so the size it expects cannot match what Finalize finds.
    m_Fake.AddFile("fake:/out", std::string(5000, 'x'));
    ConsoleCapture console;
    uint32_t crc = 0;
    EXPECT_FALSE(writer.Finalize(crc));
    // Only the start of the message is compared, because the sizes follow it.
    EXPECT_EQ(console.Count("Mismatching archive size: 'fake:/out'. Expected "), 1) << console.Text();
}
}
