/*
 * Builds archive containers in memory, reads them back through an archive reader and compares the
 * bytes with the uncompressed data they were built from. Most tests lay out blocks with chosen
 * sizes and kinds, put the container in a file, initialize a reader on it and then read at offsets
 * into the uncompressed data. One test feeds the container into a memory file bit by bit instead.
 * Counters on the reader for whole decodes, streams begun and cache entries show how the bytes
 * were obtained, which the bytes alone cannot. These counts run on for the life of a reader, so
 * the order of reads within a test matters.
 */
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/FileSystems/Archive/ArchiveStorageReader.h"
#include "Runtime/FileSystems/IFileAdapter.h"
#include "Runtime/FileSystems/Memory/MemoryFile.h"
#include "Runtime/FileSystems/Memory/MultiBlocksMemoryFileData.h"
#include "Tests/Support/ArchiveTestBuilders.h"
#include "Tests/Support/CountingArchiveReader.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{
using namespace kestrum::test;

constexpr ArchiveReadResult kSuccess = ArchiveReadResult::kSuccess;
constexpr ArchiveReadResult kShortRead = ArchiveReadResult::kShortRead;
constexpr ArchiveReadResult kInvalid = ArchiveReadResult::kInvalid;

// Files whose contents compress, and one that does not.
std::vector<TestArchiveFile> SampleFiles(size_t size)
{
    // The sizes add up without rounding to a block: 300000 gives 300000 + 100000 + 5 = 400005
    // bytes, so chunks of 65536 make six full blocks and a last one of 6789 bytes.
    return {{"CAB-main", PatternBytes(size)}, {"CAB-main.resS", NoiseBytes(size / 3, 7)}, {"extra/notes.txt", "notes"}};
}

// Sets just the signature and the files; the remaining fields of the layout keep their defaults.
StreamArchiveLayout StreamLayout(const char* signature, const std::vector<TestStreamFile>& files)
{
    StreamArchiveLayout layout;
    layout.signature = signature;
    layout.files = files;
    return layout;
}

// Joins the contents in list order with nothing between them, which is how the reader presents
// them as one run of data. Offsets in the tests count into this string: after a first file of 3000
// bytes the second starts at 3000.
std::string DataOf(const std::vector<TestArchiveFile>& files)
{
    std::string data;
    for (const TestArchiveFile& file : files)
        data += file.contents;
    return data;
}

// A read of the data through a fresh reader, and what it gives.
struct ReadCase
{
    const char* name;
    uint64_t offset;
    uint64_t size;
    // False when the read starts at or after the end of the data. A read that starts inside and
    // runs over the end still succeeds, with fewer bytes.
    bool succeeds;
    uint64_t bytes;
    // Counts compressed blocks only; stored blocks are copied without a decode and add nothing.
    int decodes;
};

class ArchiveStorageReaderTest : public FileSystemTestBase
{
protected:
    // Each case through a reader of its own: the result, the bytes against the data and the
    // blocks decoded whole.
    static void ExpectReads(const std::string& path, const std::string& data, const std::vector<ReadCase>& cases)
    {
        // A new reader per case starts with an empty cache and a zero count, so the expected
        // decodes do not depend on the order of the cases.
        for (const ReadCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            ScopedArchiveReader reader;
            // A failure here returns from this helper and skips the remaining cases, but the
            // calling test goes on after the call.
            ASSERT_EQ(reader.Initialize(path), kSuccess);
            // For a size of 0 the string is empty, yet &buffer[0] still refers to its terminator
            // and can be passed on.
            std::string buffer(c.size, '\0');
            // Starts at a value that no case expects, so a read that fails or has nothing to do
            // must set it to 0 itself.
            uint64_t bytesRead = 99;
            EXPECT_EQ(reader->Read(c.offset, c.size, &buffer[0], bytesRead), c.succeeds);
            EXPECT_EQ(bytesRead, c.bytes);
            // The offset is clamped because substr throws when it starts past the end. Offset 9000
            // in 3500 bytes becomes substr(3500, 0), an empty string to match the zero bytes read.
            EXPECT_TRUE(SameBytes(buffer.substr(0, bytesRead),
                                  data.substr(std::min<uint64_t>(c.offset, data.size()), c.bytes)));
            EXPECT_EQ(reader->WholeDecodes(), c.decodes);
        }
    }

    // Calls that leave out the name share one path, so in a loop over cases each archive takes the
    // place of the previous one. The reader of the previous case is already out of scope by then.
    std::string Write(const std::string& bytes, const std::string& name = "archive")
    {
        const std::string path = PathIn(name);
        WriteWholeFile(path, bytes);
        return path;
    }

    // The whole uncompressed data, read in pieces that do not line up with blocks or windows.
    static std::string ReadAll(ArchiveStorageReader& reader)
    {
        // Reading from offset 0 onwards also passes over a directory held in the data itself, so
        // it is known once this returns.
        return ReadArchiveData(reader, 0, reader.GetDataSize(), 7777);
    }
};

TEST_F(ArchiveStorageReaderTest, EveryContainerKindReadsToItsData)
{
    const std::vector<TestArchiveFile> files = SampleFiles(300000);
    // Filled by the builder with the uncompressed stream. It serves as the expected data because
    // the file contents joined together would not account for a directory inside the stream.
    std::string webStream;
    std::string rawStream;
    const std::vector<TestStreamFile> streamFiles = {{"CAB-old", PatternBytes(200000)}, {"CAB-old.resS", "tail"}};
    const std::string web = BuildStreamArchive(StreamLayout("KestrumWeb", streamFiles), &webStream);
    const std::string raw = BuildStreamArchive(StreamLayout("KestrumRaw", streamFiles), &rawStream);

    LegacyArchiveLayout legacy;
    const std::string legacyData = PatternBytes(5000) + NoiseBytes(700, 3);
    // Nodes and blocks are cut at different places on purpose of coverage: the first block ends at
    // 4000, inside the first node, and the second holds that node's last 1000 bytes and the 700 of
    // the other, 5700 in all.
    legacy.nodes = {{0, 5000, 4, "CAB-legacy"}, {5000, 700, 0, "CAB-legacy.resS"}};
    legacy.blocks = {{Lz4Compress(legacyData.substr(0, 4000)), 4000, 2, false},
                     {legacyData.substr(4000), 1700, 0, false}};

    // A kind of 0 stores the blocks, 1 uses LZMA and 2 uses LZ4. A chunk of 0 makes one block of
    // all the data, which for LZMA is decoded as a stream.
    auto fs = [&](uint32_t kind, uint32_t chunk, uint32_t flags) {
        FSArchiveLayout layout = LayoutOfFiles(files, kind, chunk);
        layout.flags = flags;
        return BuildFSArchive(layout);
    };
    const struct
    {
        const char* name;
        std::string bytes;
        std::string data;
        // Where the container starts in its file. With 100 bytes in front and a trailer behind,
        // the data size must still be that of the container's data alone.
        uint64_t baseOffset;
        // False for the KestrumWeb stream, whose directory lies within the compressed data and
        // cannot be listed before that has been read.
        bool directoryKnownAtStart;
    } cases[] = {
        {"stored chunks", fs(0, 1000, 0x40), DataOf(files), 0, true},
        {"LZ4 chunks", fs(2, 65536, 0x40), DataOf(files), 0, true},
        {"LZMA chunks", fs(1, 65536, 0x40), DataOf(files), 0, true},
        {"one streamed LZMA block", fs(1, 0, 0x40), DataOf(files), 0, true},
        {"one streamed stored block", fs(0, 0, 0x40), DataOf(files), 0, true},
        {"block info at the end", fs(2, 65536, 0xC0), DataOf(files), 0, true},
        {"LZ4 block info", fs(2, 65536, 0x42), DataOf(files), 0, true},
        {"web-signed", fs(2, 65536, 0x140), DataOf(files), 0, true},
        {"inside a larger file", std::string(100, 'x') + fs(2, 65536, 0x40) + "trailer", DataOf(files), 100, true},
        {"KestrumRaw stream", raw, rawStream, 0, true},
        {"KestrumWeb stream", web, webStream, 0, false},
        {"KestrumArchive", BuildLegacyArchive(legacy), legacyData, 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedArchiveReader reader;
        ASSERT_EQ(reader.Initialize(Write(c.bytes), c.baseOffset), kSuccess);
        EXPECT_EQ(reader->IsDirectoryKnown(), c.directoryKnownAtStart);
        EXPECT_EQ(reader->GetDataSize(), c.data.size());
        EXPECT_TRUE(SameBytes(ReadAll(*reader), c.data));
        // Checked again after all the data was read: by now the directory must be known for each
        // kind, including the one that began without it.
        EXPECT_TRUE(reader->IsDirectoryKnown());
        EXPECT_FALSE(reader->GetDirectory().empty());
        // Balances the open that a successful Initialize leaves behind.
        reader->CloseFile();
    }
}

TEST_F(ArchiveStorageReaderTest, ArchivesThatCannotBeReadAreReported)
{
    FSArchiveLayout oversized = LayoutOfFiles(SampleFiles(3000), 2, 1000);
    // Only the declared size changes, not the stored bytes, so Initialize has to refuse the
    // archive from its block list without decoding anything. The 4005 bytes in chunks of 1000 make
    // five blocks, so block 1 exists.
    oversized.blocks[1].uncompressedSize = kMaxArchiveWholeBlockSize + 1;
    const std::string whole = BuildFSArchive(LayoutOfFiles(SampleFiles(3000), 2, 1000));
    const struct
    {
        const char* name;
        std::optional<std::string> bytes; // none: no file
        ArchiveReadResult expected;
        // Null where the file is merely cut short: that is told by the result alone, and the
        // console must stay empty.
        const char* message; // with the path
    } cases[] = {
        {"missing file", std::nullopt, kInvalid, "Unable to open archive file: %s"},
        {"not an archive", std::string("PK\3\4 something else"), kInvalid,
         "Unable to read header from archive file: %s"},
        {"block decoded whole beyond the limit", BuildFSArchive(oversized), kInvalid,
         "Unable to read header from archive file: %s"},
        {"header cut short", whole.substr(0, 30), kShortRead, nullptr},
        {"block info cut short", whole.substr(0, 80), kShortRead, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case has its own path, so the missing file case cannot come upon an archive written
        // by another case.
        const std::string path = PathIn(c.name);
        if (c.bytes)
            WriteWholeFile(path, *c.bytes);
        ConsoleCapture console;
        ScopedArchiveReader reader;
        EXPECT_EQ(reader.Initialize(path), c.expected);
        if (c.message != nullptr)
        {
            char message[1200];
            // The message from the table is the format, and its one %s takes the path. The count
            // of 1 below also rules out the same failure being reported twice.
            snprintf(message, sizeof(message), c.message, path.c_str());
            EXPECT_EQ(console.Count(message), 1) << console.Text();
        }
        else
            EXPECT_EQ(console.Text(), "");
    }
}

TEST_F(ArchiveStorageReaderTest, ReadsMapOffsetsToBlocks)
{
    // Three LZ4 blocks of 1000 bytes, then a stored one.
    std::vector<TestArchiveFile> files = {{"CAB-a", PatternBytes(3000)}, {"CAB-b", NoiseBytes(500, 5)}};
    // The 3500 bytes in chunks of 1000 make four blocks, the last of 500 bytes. That one is
    // replaced below by its plain contents, with equal stored and uncompressed sizes.
    FSArchiveLayout layout = LayoutOfFiles(files, 2, 1000);
    layout.blocks[3] = {files[1].contents, 500, 0};
    const std::string path = Write(BuildFSArchive(layout));
    const std::string data = DataOf(files);
    // The first case covers 500 to 2700, which takes 500, 1000 and 700 bytes from three LZ4
    // blocks, hence three decodes. The second covers 2900 to 3300: 100 bytes from the last LZ4
    // block, one decode, and 300 from the stored block. A size of 0 succeeds without touching a
    // block, while a start at 3500, exactly the data size, fails.
    const std::vector<ReadCase> cases = {
        {"spanning three blocks", 500, 2200, true, 2200, 3},    {"into the stored block", 2900, 400, true, 400, 1},
        {"past the end of the data", 3200, 1000, true, 300, 0}, {"size 0", 1500, 0, true, 0, 0},
        {"at the end of the data", 3500, 10, false, 0, 0},      {"beyond the end", 9000, 10, false, 0, 0},
    };
    ExpectReads(path, data, cases);
}

TEST_F(ArchiveStorageReaderTest, ReadsAtEveryBlockBoundaryGiveTheData)
{
    // Blocks of 1000 bytes: LZ4, LZ4, stored, stored, LZ4.
    const std::vector<TestArchiveFile> files = {{"CAB-mixed", PatternBytes(5000)}};
    const std::string data = DataOf(files);
    FSArchiveLayout layout = LayoutOfFiles(files, 2, 1000);
    // The replaced blocks carry the same bytes at the same offsets, so the data string stays valid
    // for the whole archive.
    for (const size_t stored : {2u, 3u})
        layout.blocks[stored] = {data.substr(stored * 1000, 1000), 1000, 0};
    const std::string path = Write(BuildFSArchive(layout));
    // The counts follow from which LZ4 blocks, 0, 1 and 4, a range touches. Offset 2999 with size
    // 1002 takes one byte of block 2, all of block 3 and one byte of block 4, so it needs a single
    // decode; all 5000 bytes need three.
    const std::vector<ReadCase> cases = {
        {"the start of a block", 1000, 10, true, 10, 1},
        {"the end of a block", 1990, 10, true, 10, 1},
        {"across two compressed blocks", 990, 20, true, 20, 2},
        {"one whole compressed block", 1000, 1000, true, 1000, 1},
        {"two whole compressed blocks", 0, 2000, true, 2000, 2},
        {"across the stored blocks", 2500, 1000, true, 1000, 0},
        {"two whole stored blocks", 2000, 2000, true, 2000, 0},
        {"from a compressed block into a stored one", 1500, 1000, true, 1000, 1},
        {"from the stored blocks into a compressed one", 2999, 1002, true, 1002, 1},
        {"all of the data", 0, 5000, true, 5000, 3},
        {"past the end of the data", 4990, 100, true, 10, 1},
        {"the last block whole and past it", 4000, 2000, true, 1000, 1},
        {"at the end of the data", 5000, 1, false, 0, 0},
    };
    ExpectReads(path, data, cases);
}

TEST_F(ArchiveStorageReaderTest, WholeAndPartialReadsOfOneBlockAgree)
{
    const std::vector<TestArchiveFile> files = {{"CAB-main", PatternBytes(3000)}};
    const std::string data = DataOf(files);
    ScopedArchiveReader reader;
    ASSERT_EQ(reader.Initialize(Write(BuildFSArchive(LayoutOfFiles(files, 2, 1000)))), kSuccess);
    std::string buffer(1000, '\0');
    uint64_t bytesRead = 0;

    // A block read in part stays in the cache: a whole read of it decodes nothing more.
    ASSERT_TRUE(reader->Read(1100, 100, &buffer[0], bytesRead));
    ASSERT_TRUE(reader->Read(1000, 1000, &buffer[0], bytesRead));
    EXPECT_TRUE(SameBytes(buffer, data.substr(1000, 1000)));
    // Still 1 after both reads: the second was served from the copy that the first left in the
    // cache.
    EXPECT_EQ(reader->WholeDecodes(), 1);

    // A whole read of another block leaves no stale bytes behind for a part read of it.
    ASSERT_TRUE(reader->Read(2000, 1000, &buffer[0], bytesRead));
    EXPECT_TRUE(SameBytes(buffer, data.substr(2000, 1000)));
    ASSERT_TRUE(reader->Read(2500, 300, &buffer[0], bytesRead));
    // The buffer still holds the 1000 bytes of the previous read, so only the first bytesRead
    // bytes are compared. They must now come from offset 2500, not 2000.
    EXPECT_TRUE(SameBytes(buffer.substr(0, bytesRead), data.substr(2500, 300)));
    // Goes back to the earlier block after another was read. Its bytes must be right whether they
    // come from the cache or a new decode, so no count is checked.
    ASSERT_TRUE(reader->Read(1000, 1000, &buffer[0], bytesRead));
    EXPECT_TRUE(SameBytes(buffer, data.substr(1000, 1000)));
}

TEST_F(ArchiveStorageReaderTest, TheFirstFileByteNeededKeepsAShortBlockWhole)
{
    // Three LZ4 blocks of 1000 bytes, then a stored one. A reader that came up short on a compressed
    // block reads it again from its start, so a feeder may drop only the bytes before it.
    std::vector<TestArchiveFile> files = {{"CAB-a", PatternBytes(3000)}, {"CAB-b", NoiseBytes(500, 5)}};
    FSArchiveLayout layout = LayoutOfFiles(files, 2, 1000);
    layout.blocks[3] = {files[1].contents, 500, 0};
    ScopedArchiveReader reader;
    ASSERT_EQ(reader.Initialize(Write(BuildFSArchive(layout))), kSuccess);
    const ArchiveBlockList& blocks = reader->GetBlocks();
    // Offset 0 lies in the first compressed block, so the answer is that block's start, which is
    // also where block data begins in the file. UINT64_MAX as read position keeps that limit from
    // lowering the answer.
    const uint64_t dataStart = reader->GetFirstFileByteNeeded(0, UINT64_MAX);
    // Blocks lie back to back in the file, so the sum of the compressed sizes before a block gives
    // its place.
    const uint64_t storedBlockStart =
        dataStart + blocks[0].compressedSize + blocks[1].compressedSize + blocks[2].compressedSize;
    // Offset 1500 is in block 1, which has to be kept from its start. Offset 3100 is 100 bytes
    // into the stored block, which can be resumed at any byte, so the first 100 can go. At 3500 no
    // block is left to need bytes, and the read position comes back unchanged.
    const struct
    {
        const char* name;
        uint64_t offset;
        uint64_t readPosition;
        uint64_t expected;
    } cases[] = {
        {"inside a compressed block", 1500, UINT64_MAX, dataStart + blocks[0].compressedSize},
        {"never past the read position", 1500, dataStart + 5, dataStart + 5},
        {"inside the stored block", 3100, UINT64_MAX, storedBlockStart + 100},
        {"at the end of the data", 3500, 12345, 12345},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reader->GetFirstFileByteNeeded(c.offset, c.readPosition), c.expected);
    }
}

TEST_F(ArchiveStorageReaderTest, ADownloadStillArrivingGivesTheBytesPresent)
{
    // Stored, stored, LZ4 and a streamed LZMA block of 300000 bytes.
    const std::string stream = PatternBytes(300000);
    std::vector<TestArchiveFile> files = {{"a", NoiseBytes(2000, 1)}, {"b", PatternBytes(1000)}, {"c", stream}};
    FSArchiveLayout layout = LayoutOfFiles(files, 0, 1000);
    // Chunks of 1000 over 303000 bytes give 303 stored blocks. The first two are kept, the third
    // becomes LZ4, and one streamed block takes the place of the other 300.
    layout.blocks.resize(3);
    layout.blocks[2] = {Lz4Compress(files[1].contents), 1000, 2};
    layout.blocks.push_back({LzmaCompress(stream), 300000, 0x41});
    const std::string bytes = BuildFSArchive(layout);
    const std::string data = DataOf(files);
    // Worked out from the end, as the block data comes last in this container. Blocks 0 and 1 both
    // store 1000 bytes, hence the doubled first size.
    const uint64_t dataStart = bytes.size() - (layout.blocks[0].stored.size() * 2 + layout.blocks[2].stored.size() +
                                               layout.blocks[3].stored.size());

    // The container arrives into memory the way a download does, and the reader reads it there.
    MultiBlocksMemoryFileData* arrived = KS_NEW(MultiBlocksMemoryFileData, MemoryLabel::File)(MemoryLabel::File, 8192);
    // Takes the total size to reach, not a number of bytes to add, and appends what lies between.
    // The end must not be below the current size, since the unsigned difference would wrap.
    auto arrive = [&](uint64_t end) {
        const uint64_t size = arrived->GetSize();
        arrived->Write(size, end - size, bytes.data() + size);
    };
    // Everything before the block data is present, which is what lets Initialize succeed on an
    // incomplete container.
    arrive(dataStart + 1500);
    FileEntry entry;
    CreateIFileEntry(MemoryLabel::File,
                     KS_NEW(MemoryFile, MemoryLabel::File)(MemoryLabel::File, arrived, kReadPermission), true, entry);
    // Gives up the test's own reference. The later calls of arrive rely on the file behind the
    // entry to keep the data alive.
    arrived->Release(MemoryLabel::File);
    ScopedArchiveReader reader;
    ASSERT_EQ(reader->Initialize(entry, 0), kSuccess);

    std::string buffer(400000, '\0');
    uint64_t bytesRead = 0;
    // Half of the second stored block is there, and nothing after it.
    EXPECT_TRUE(reader->Read(500, 3000, &buffer[0], bytesRead));
    EXPECT_TRUE(SameBytes(buffer.substr(0, bytesRead), data.substr(500, 1000)));

    // The LZ4 block is not whole yet: the read ends before it.
    arrive(dataStart + 2000 + layout.blocks[2].stored.size() - 1);
    EXPECT_TRUE(reader->Read(1500, 3000, &buffer[0], bytesRead));
    EXPECT_TRUE(SameBytes(buffer.substr(0, bytesRead), data.substr(1500, 500)));

    // Part of the stream: what it decodes to so far, continued when more arrives.
    const uint64_t streamStart = dataStart + 2000 + layout.blocks[2].stored.size();
    arrive(streamStart + layout.blocks[3].stored.size() / 2);
    EXPECT_TRUE(reader->Read(3000, 300000, &buffer[0], bytesRead));
    EXPECT_GT(bytesRead, 0u);
    EXPECT_LT(bytesRead, 300000u);
    EXPECT_TRUE(SameBytes(buffer.substr(0, bytesRead), stream.substr(0, bytesRead)));
    const uint64_t first = bytesRead;
    arrive(bytes.size());
    EXPECT_TRUE(reader->Read(3000 + first, 300000 - first, &buffer[0], bytesRead));
    EXPECT_TRUE(SameBytes(buffer.substr(0, bytesRead), stream.substr(first)));
    // One stream begun means the second read carried on with the decoder of the first. This is
    // checked before ReadAll, which returns to the start of the stream.
    EXPECT_EQ(reader->StreamsBegun(), 1);
    EXPECT_TRUE(SameBytes(ReadAll(*reader), data));
}

TEST_F(ArchiveStorageReaderTest, BlocksThatDoNotDecodeFailTheRead)
{
    const std::string data = PatternBytes(2000);
    const std::string lz4 = Lz4Compress(data.substr(1000));
    const struct
    {
        const char* name;
        TestArchiveBlock second;
        const char* message; // with the path
    } cases[] = {
        {"LZ4 bytes that are no LZ4",
         {std::string(lz4.size(), '\x7F'), 1000, 2},
         "Unable to read block 1 of archive file: %s"},
        {"LZ4 decoding to fewer bytes than the block",
         {Lz4Compress(data.substr(1000, 900)), 1000, 2},
         "Unable to read block 1 of archive file: %s"},
        {"a kind without decoder", {lz4, 1000, 5}, "Unable to read block 1 of archive file: %s"},
        {"a streamed LZ4 block", {lz4, 1000, 0x42}, "Unable to read block 1 of archive file: %s"},
        // Every stored byte is in the file, yet the stream ends before the block does.
        {"an LZMA stream shorter than its block",
         {LzmaCompress(data.substr(1000, 600)), 1000, 0x41},
         "Archive file is corrupt: block 1 of '%s' decodes to fewer bytes than it holds"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        FSArchiveLayout layout;
        // Block 0 is stored and intact; only block 1 varies, so both the failing range and the
        // block number in the message are fixed.
        layout.blocks = {{data.substr(0, 1000), 1000, 0}, c.second};
        layout.nodes = {{0, 2000, 0, "CAB-broken"}};
        const std::string path = Write(BuildFSArchive(layout));
        ScopedArchiveReader reader;
        ASSERT_EQ(reader.Initialize(path), kSuccess);
        // Capturing starts after Initialize has succeeded: the damage shows only when block 1 is
        // read.
        ConsoleCapture console;
        std::string buffer(2000, '\0');
        uint64_t bytesRead = 0;
        // The range starts with 500 good bytes of block 0, yet the result is a failure with 0
        // bytes. Data that is present but damaged is not treated like data still to arrive, where
        // the good part is returned.
        EXPECT_FALSE(reader->Read(500, 1500, &buffer[0], bytesRead));
        EXPECT_EQ(bytesRead, 0u);
        char message[1200];
        snprintf(message, sizeof(message), c.message, path.c_str());
        EXPECT_EQ(console.Count(message), 1) << console.Text();
        // The stored block before it still reads.
        EXPECT_TRUE(reader->Read(0, 1000, &buffer[0], bytesRead));
        EXPECT_EQ(bytesRead, 1000u);
    }
}

TEST_F(ArchiveStorageReaderTest, StreamedBlocksDecodeForwardAndStartOverForEarlierBytes)
{
    const std::vector<TestArchiveFile> files = {{"CAB-stream", PatternBytes(600000)}};
    ScopedArchiveReader reader;
    ASSERT_EQ(reader.Initialize(Write(BuildFSArchive(LayoutOfFiles(files, 1, 0)))), kSuccess);
    const std::string& data = files[0].contents;
    // The steps share one reader and depend on their order, because each starts from where the
    // previous one left the decoder. The last column is a running total, not a count per step.
    const struct
    {
        uint64_t offset;
        uint64_t size;
        int streamsBegun;
    } steps[] = {
        {400000, 100, 1},    // windows before it are decoded and dropped
        {400100, 300000, 1}, // continues, to the end of the block
        {1000, 10, 2},       // before the window: a fresh decode from the start
        {131000, 2000, 2},   // across a window boundary, forward
        {0, 10, 3},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.offset);
        std::string buffer(step.size, '\0');
        uint64_t bytesRead = 0;
        ASSERT_TRUE(reader->Read(step.offset, step.size, &buffer[0], bytesRead));
        // The second step asks for 400100 to 700100, but the data ends at 600000, so 199900 bytes
        // are expected.
        const uint64_t expected = std::min<uint64_t>(step.size, data.size() - step.offset);
        EXPECT_TRUE(SameBytes(buffer.substr(0, bytesRead), data.substr(step.offset, expected)));
        EXPECT_EQ(reader->StreamsBegun(), step.streamsBegun);
    }
    // One entry served all of it: a streamed block needs one window and one input chunk at a time.
    EXPECT_EQ(reader->GetCacheEntryCount(), 1u);
}

TEST_F(ArchiveStorageReaderTest, TheLastCloseEmptiesTheCache)
{
    const std::vector<TestArchiveFile> files = SampleFiles(5000);
    ScopedArchiveReader reader;
    ASSERT_EQ(reader.Initialize(Write(BuildFSArchive(LayoutOfFiles(files, 2, 4096)))), kSuccess);
    // Initialize already holds the file open once, so this is the second open and two closes are
    // needed to release it.
    ASSERT_TRUE(reader->OpenFile());
    std::string buffer(100, '\0');
    uint64_t bytesRead = 0;
    ASSERT_TRUE(reader->Read(10, 100, &buffer[0], bytesRead));
    ASSERT_TRUE(reader->Read(20, 100, &buffer[0], bytesRead));
    // Both ranges lie in block 0, which covers the first 4096 bytes, so the second read finds it
    // decoded.
    EXPECT_EQ(reader->WholeDecodes(), 1);
    reader->CloseFile();
    // One open remains, so the cached block has to survive this close.
    EXPECT_EQ(reader->GetCacheEntryCount(), 1u);
    reader->CloseFile();
    EXPECT_EQ(reader->GetCacheEntryCount(), 0u);

    // A closed file reads nothing; opened again, the block is decoded afresh.
    ConsoleCapture console;
    EXPECT_FALSE(reader->Read(10, 100, &buffer[0], bytesRead));
    EXPECT_EQ(console.Count("Unable to read block 0 of archive file"), 1);
    ASSERT_TRUE(reader->OpenFile());
    ASSERT_TRUE(reader->Read(10, 100, &buffer[0], bytesRead));
    EXPECT_TRUE(SameBytes(buffer, DataOf(files).substr(10, 100)));
    // The total includes the decode from before the close; the second one shows that nothing
    // cached was carried over.
    EXPECT_EQ(reader->WholeDecodes(), 2);
    reader->CloseFile();
}

TEST_F(ArchiveStorageReaderTest, ADirectoryInTheDataIsKnownOnceItsBytesWereRead)
{
    std::string stream;
    const std::vector<TestStreamFile> streamFiles = {{"CAB-web", PatternBytes(10000)}, {"CAB-web.resS", "resource"}};
    const std::string web = BuildStreamArchive(StreamLayout("KestrumWeb", streamFiles), &stream);

    // A current-format container without the directory in its block info: the data starts with it.
    const std::vector<TestArchiveNode> nodes = {{100, 5000, 4, "CAB-data"}, {5100, 3, 0, "CAB-data.resS"}};
    std::string data = EncodeDirectory(nodes);
    // Pads the directory with zeros to 100 bytes, the offset its first node gives, and the nodes
    // then fill 5000 and 3 bytes up to 5103. The encoded directory must fit in 100 bytes, or the
    // unsigned subtraction would wrap.
    data = data + std::string(100 - data.size(), '\0') + PatternBytes(5000) + "res";
    FSArchiveLayout inData;
    inData.flags = 0;
    // The cut at 20 bytes falls inside the directory, so it has to be put together from an LZ4
    // block and a stored one.
    inData.blocks = {{Lz4Compress(data.substr(0, 20)), 20, 2},
                     {data.substr(20), static_cast<uint32_t>(data.size() - 20), 0}};

    const struct
    {
        const char* name;
        std::string bytes;
        std::string firstNode;
    } cases[] = {{"KestrumWeb stream", web, "CAB-web"}, {"current format", BuildFSArchive(inData), "CAB-data"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedArchiveReader reader;
        ASSERT_EQ(reader.Initialize(Write(c.bytes)), kSuccess);
        EXPECT_FALSE(reader->IsDirectoryKnown());
        // Gathered over sequential reads until it parses; a read elsewhere adds nothing.
        std::string buffer(4096, '\0');
        uint64_t bytesRead = 0;
        // Gathers the first 8 bytes. The next read, at 200, does not continue from there and is
        // ignored for the directory; the one at 8 does, and brings the rest.
        ASSERT_TRUE(reader->Read(0, 8, &buffer[0], bytesRead));
        ASSERT_TRUE(reader->Read(200, 50, &buffer[0], bytesRead));
        EXPECT_FALSE(reader->IsDirectoryKnown());
        ASSERT_TRUE(reader->Read(8, 4000, &buffer[0], bytesRead));
        ASSERT_TRUE(reader->IsDirectoryKnown());
        ASSERT_EQ(reader->GetDirectory().size(), 2u);
        EXPECT_EQ(reader->GetDirectory()[0].path, c.firstNode);
    }

    // A directory that claims more nodes than the data holds is given up, once.
    FSArchiveLayout corrupt = inData;
    // Replaces the first four bytes, the node count, and keeps the other 16, so the block still
    // decodes to its declared 20 bytes and only the directory is wrong.
    const std::string badCount = ArchiveBytes().U32(0x10000000).Get() + data.substr(4, 16);
    corrupt.blocks[0] = {Lz4Compress(badCount), 20, 2};
    ScopedArchiveReader reader;
    ASSERT_EQ(reader.Initialize(Write(BuildFSArchive(corrupt))), kSuccess);
    ConsoleCapture console;
    // Forty reads of 100 bytes all deliver their data although the directory is unusable, and the
    // single message shows that parsing is not tried again on later reads.
    EXPECT_EQ(ReadArchiveData(*reader, 0, 4000, 100).size(), 4000u);
    EXPECT_FALSE(reader->IsDirectoryKnown());
    EXPECT_EQ(console.Count("Unable to read directory from archive file: "), 1) << console.Text();
}
}
