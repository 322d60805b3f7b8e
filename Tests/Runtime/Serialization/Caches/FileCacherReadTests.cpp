/*
 * Reads files through FileCacherRead and checks both the bytes and the exact requests that reach
 * the file system. Most tests mount a handler that logs position and size of each read before
 * serving it, then use the cacher directly or through a BlockCacheReader and compare the log with
 * the expected single blocks, spans or whole-file read. The fixture mounts the handler and creates
 * the async read manager first, and takes both down in reverse order. Faults set on the handler
 * make reads come back empty.
 */
#include "Runtime/FileSystems/FileSystem.h"
#include "Runtime/Serialization/Caches/AsyncReadManager.h"
#include "Runtime/Serialization/Caches/BlockCacheReader.h"
#include "Runtime/Serialization/Caches/FileCacherRead.h"
#include "Tests/Support/FakeFileSystemHandler.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace
{
using kestrum::test::ConsoleCapture;
using kestrum::test::FakeFileSystemHandler;

// Records every positioned read that reaches the file system.
class RecordingFileSystemHandler : public FakeFileSystemHandler
{
public:
    RecordingFileSystemHandler() : FakeFileSystemHandler("rec:/") {}

    // Logs the request before passing it on, so reads that fail are in the list as well.
    bool ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead) override
    {
        {
            // Reads may come from other threads than the test's, so the list is guarded; the lock
            // is released before the read itself and does not serialize the reads.
            std::lock_guard<std::mutex> lock(m_ReadsMutex);
            m_Reads.emplace_back(position, size);
        }
        return FakeFileSystemHandler::ReadAt(entry, position, size, buffer, bytesRead);
    }
    // Returns a copy made under the lock, so a test can go through it while further reads are
    // added.
    std::vector<std::pair<uint64_t, uint64_t>> Reads()
    {
        std::lock_guard<std::mutex> lock(m_ReadsMutex);
        return m_Reads;
    }

private:
    std::mutex m_ReadsMutex;
    std::vector<std::pair<uint64_t, uint64_t>> m_Reads;
};

// Without the i / 256 term the bytes would repeat every 256, and a block taken from the wrong
// place would look right. With it, byte 0 is 0 and byte 256 is 1; the pattern repeats only after
// 65536 bytes.
std::string Pattern(size_t length)
{
    std::string text(length, '\0');
    for (size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>((i * 131 + i / 256) & 0xFF);
    return text;
}

class FileCacherReadTest : public ::testing::Test
{
protected:
    FileCacherReadTest()
    {
        GetFileSystem()->Mount(&m_Files);
        CreateAsyncReadManager();
    }
    // Runs against the order of the constructor: the read manager goes first, while the handler
    // its reads end in is still mounted.
    ~FileCacherReadTest() override
    {
        DestroyAsyncReadManager();
        GetFileSystem()->Unmount(&m_Files);
    }

    // Declared before the handler, so it is built first and destroyed last; both members exist
    // throughout the constructor and destructor bodies that mount and unmount.
    kestrum::test::ScopedFileSystem m_FileSystem;
    RecordingFileSystemHandler m_Files;
};

TEST_F(FileCacherReadTest, ALocalFileReadsThroughTheCursorWithTinyBlocks)
{
    kestrum::test::TemporaryFolder folder;
    const std::string path = folder.Path() + "/level0";
    const std::string contents = Pattern(200);
    // A real file in a temporary folder, not one of the recording handler.
    kestrum::test::WriteWholeFile(path, contents);

    FileCacherRead source(path.c_str(), 16);
    EXPECT_EQ(source.GetFileLength(), 200u);
    EXPECT_EQ(source.GetCacheSize(), 16u);
    EXPECT_STREQ(source.GetPathName().c_str(), path.c_str());

    BlockCacheReader reader;
    // The object covers 10 to 189. Five 4-byte values and 150 bytes in bulk end at 180, still
    // inside it; End returns this position in the file, not the 170 bytes read.
    reader.Init(&source, 10, 180);
    std::string read;
    for (int i = 0; i < 5; ++i)
    {
        uint32_t value = 0;
        reader.Read(value);
        read.append(reinterpret_cast<const char*>(&value), 4);
    }
    std::string bulk(150, '\0');
    reader.ReadDirect(bulk.data(), bulk.size());
    read += bulk;
    EXPECT_EQ(reader.End(), 180u);
    EXPECT_FALSE(reader.IsOutOfBounds());
    EXPECT_EQ(read, contents.substr(10, 170));
}

TEST_F(FileCacherReadTest, TheLastBlockIsShortAndStartsNoReadAhead)
{
    m_Files.AddFile("rec:/level0", Pattern(10000));
    {
        FileCacherRead source("rec:/level0", 7168);
        uint8_t* begin = nullptr;
        uint8_t* end = nullptr;
        // Locking block 0 also starts the read of block 1, which is why the log already has both
        // before block 1 is locked.
        source.LockCacheBlock(0, &begin, &end);
        EXPECT_EQ(end - begin, 7168);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(begin), 8), Pattern(8));
        source.UnlockCacheBlock(0);
        // Takes the bytes the read ahead asked for: 10000 - 7168 leaves 2832, and the log must
        // show that request once only.
        source.LockCacheBlock(1, &begin, &end);
        EXPECT_EQ(end - begin, 2832);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(begin), 2832), Pattern(10000).substr(7168));
        source.UnlockCacheBlock(1);
        // Past the end: nothing to read, nothing asked of the file.
        source.LockCacheBlock(2, &begin, &end);
        // A block behind the end is an empty range, not an error, and it still has to be unlocked.
        EXPECT_EQ(end, begin);
        source.UnlockCacheBlock(2);
    }
    const std::vector<std::pair<uint64_t, uint64_t>> expected = {{0, 7168}, {7168, 2832}};
    EXPECT_EQ(m_Files.Reads(), expected) << "block 0, its read-ahead block 1, and nothing for block 1";
}

TEST_F(FileCacherReadTest, LongReadsGoAroundTheCacheInWholeBlocks)
{
    const std::string contents = Pattern(6 * 7168);
    m_Files.AddFile("rec:/big", contents);
    // Sized so that the read has a partial block at both ends: it runs from 14346 to 35950, with
    // blocks 3 and 4 whole in between.
    std::string read(3 * 7168 + 100, '\0');
    {
        FileCacherRead source("rec:/big", 7168);
        BlockCacheReader reader;
        reader.Init(&source, 0, contents.size());
        reader.SetPosition(7168 * 2 + 10);
        reader.ReadDirect(read.data(), read.size());
        EXPECT_EQ(reader.GetPosition(), 7168u * 5 + 110);
        EXPECT_FALSE(reader.IsOutOfBounds());
        reader.End();
    }
    EXPECT_EQ(read, contents.substr(7168 * 2 + 10, read.size()));
    int wholeBlockReads = 0;
    // Goes by size and not by order, because reads ahead of single blocks may stand anywhere in
    // the list.
    for (const auto& [position, size] : m_Files.Reads())
    {
        if (size == 2 * 7168)
        {
            EXPECT_EQ(position, 3u * 7168);
            ++wholeBlockReads;
        }
        else
        {
            EXPECT_EQ(size, 7168u) << "every other read is one block";
        }
    }
    EXPECT_EQ(wholeBlockReads, 1) << "7158 bytes through the cache, 2 blocks at once, 110 through the cache";
}

// A cursor streaming through the file turns single-block reads into span reads after a few blocks
// in a row; a jump elsewhere goes back to single blocks. The bytes stay right throughout.
TEST_F(FileCacherReadTest, StreamingReadsSpansAndAJumpReadsBlocksAgain)
{
    constexpr uint64_t kBlock = 1024;
    constexpr uint64_t kSpan = FileCacherRead::kSpanBytes;
    const std::string contents = Pattern(600 * kBlock);
    m_Files.AddFile("rec:/stream", contents);
    std::string read(contents.size(), '\0');
    std::vector<std::pair<uint64_t, uint64_t>> afterStreaming;
    {
        FileCacherRead source("rec:/stream", kBlock);
        BlockCacheReader reader;
        reader.Init(&source, 0, contents.size());
        // Value by value, so that every block is locked in turn.
        for (size_t position = 0; position < read.size(); position += 8)
        {
            uint64_t value = 0;
            reader.Read(value);
            memcpy(&read[position], &value, 8);
        }
        EXPECT_FALSE(reader.IsOutOfBounds());
        // Taken before the jump, which adds reads of its own. The cursor has reached the end of
        // the file, so there is nothing left to read ahead.
        afterStreaming = m_Files.Reads();

        reader.SetPosition(10 * kBlock);
        uint64_t value = 0;
        reader.Read(value);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&value), 8), contents.substr(10 * kBlock, 8));
        reader.End();
    }
    EXPECT_EQ(read, contents);
    const int lead = FileCacherRead::kSequentialLocksForSpans;
    std::vector<std::pair<uint64_t, uint64_t>> expected;
    // The loop includes lead itself, giving lead + 1 single blocks: the read ahead is one block in
    // front of the lock, so block lead has been asked for before the spans begin.
    for (int block = 0; block <= lead; ++block)
        expected.emplace_back(block * kBlock, kBlock);
    // Spans start right behind the last single block, so they are not aligned to multiples of
    // kSpan, and the last one is cut at the end of the file.
    for (uint64_t start = (lead + 1) * kBlock; start < contents.size(); start += kSpan)
        expected.emplace_back(start, std::min<uint64_t>(kSpan, contents.size() - start));
    EXPECT_EQ(afterStreaming, expected) << "single blocks until the cursor streams, then whole spans ahead";
    const std::vector<std::pair<uint64_t, uint64_t>> reads = m_Files.Reads();
    // At least one more read, since the jump may also start a read ahead; only the first read
    // after it is pinned down, and the assertion keeps the index valid.
    ASSERT_GE(reads.size(), expected.size() + 1);
    EXPECT_EQ(reads[expected.size()], std::make_pair(10 * kBlock, kBlock)) << "the jump reads a single block";
}

TEST_F(FileCacherReadTest, AReadAheadStartsTheStreamWhereTheCursorWillBegin)
{
    constexpr uint64_t kBlock = 1024;
    constexpr uint64_t kSpan = FileCacherRead::kSpanBytes;
    // Longer than the limit for small files, with room for the stream to go on behind the first
    // span.
    const std::string contents = Pattern(FileCacherRead::kSmallFileBytes + 300 * kBlock);
    m_Files.AddFile("rec:/ahead", contents);
    const struct
    {
        const char* name;
        uint64_t ahead;
        uint64_t cursor;
    } cases[] = {
        {"the cursor begins where the read ahead did", 5000, 5000},
        {"the cursor begins elsewhere", 5000, 700 * kBlock},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The handler's log goes on from case to case, so each case looks only at the reads added
        // after this point.
        const size_t readsBefore = m_Files.Reads().size();
        std::string read(contents.size() - c.cursor, '\0');
        {
            FileCacherRead source("rec:/ahead", kBlock);
            // Has to come before the cursor's first lock, so that the lock finds the span already
            // under way.
            source.ReadAheadFrom(c.ahead);
            BlockCacheReader reader;
            reader.Init(&source, c.cursor, contents.size() - c.cursor);
            for (size_t position = 0; position + 8 <= read.size(); position += 8)
            {
                uint64_t value = 0;
                reader.Read(value);
                memcpy(&read[position], &value, 8);
            }
            EXPECT_FALSE(reader.IsOutOfBounds());
            reader.End();
        }
        // The loop reads full 8-byte values only; a shorter rest at the end stays unread and is
        // left out of the comparison.
        const size_t whole = read.size() / 8 * 8;
        EXPECT_EQ(read.substr(0, whole), contents.substr(c.cursor, whole));
        const std::vector<std::pair<uint64_t, uint64_t>> all = m_Files.Reads();
        const std::vector<std::pair<uint64_t, uint64_t>> reads(all.begin() + readsBefore, all.end());
        ASSERT_GE(reads.size(), 2u);
        // Rounds down to the start of the block: 5000 / 1024 is 4, so the span begins at 4096.
        const uint64_t aheadStart = c.ahead / kBlock * kBlock;
        EXPECT_EQ(reads[0], std::make_pair(aheadStart, kSpan)) << "one span from the block of the read ahead";
        // Starting where the read ahead did counts as a running stream at once, without the usual
        // run of single blocks. A start elsewhere gets no such credit and begins with one block.
        if (c.cursor == c.ahead)
        {
            // No single blocks: the stream goes on in spans right behind the first.
            EXPECT_EQ(reads[1], std::make_pair(aheadStart + kSpan, kSpan));
        }
        else
        {
            EXPECT_EQ(reads[1], std::make_pair(c.cursor / kBlock * kBlock, kBlock)) << "a lock elsewhere reads a block";
        }
    }
}

// A block whose read fails is not handed out with the bytes the buffer held before: the cursor
// treats it as a read outside the file.
TEST_F(FileCacherReadTest, AFailedBlockReadGivesZerosAndOneMessage)
{
    m_Files.AddFile("rec:/damaged", Pattern(64));
    m_Files.GetFaults().emptyReads = true;
    FileCacherRead source("rec:/damaged", 16);
    ConsoleCapture console;
    BlockCacheReader reader;
    reader.Init(&source, 0, 64);
    // Position 40 lies inside both the object and the file, so only the failed read of its block
    // can cause the refusal.
    reader.SetPosition(40);
    uint32_t value = 0xFFFFFFFF;
    reader.Read(value);
    EXPECT_EQ(value, 0u);
    EXPECT_TRUE(reader.IsOutOfBounds());
    // Moving back to a valid position does not clear the flag.
    reader.SetPosition(0);
    value = 0xFFFFFFFF;
    reader.Read(value);
    EXPECT_EQ(value, 0u) << "every later read is zero";
    reader.End();
    EXPECT_EQ(
        console.Count(
            "The file 'rec:/damaged' is corrupted! Remove it and launch kestrum again!\n[Position out of bounds!]"),
        1);
    // The failed file read adds no message of its own to the one from the cursor.
    EXPECT_EQ(console.Entries().size(), 1u);
}

TEST_F(FileCacherReadTest, ADirectReadPastTheEndReadsWhatExists)
{
    const std::string contents = Pattern(100);
    m_Files.AddFile("rec:/short", contents);
    FileCacherRead source("rec:/short", 16);
    ConsoleCapture console;
    std::string bytes(40, 'x');
    // Only 80 to 99 exist: those 20 bytes are delivered, the other 20 are zeroed, and the result
    // is still false.
    EXPECT_FALSE(source.DirectRead(bytes.data(), 80, bytes.size()));
    EXPECT_EQ(bytes, contents.substr(80) + std::string(20, '\0'));
    // Starts behind the end, so the whole buffer becomes zero, including the bytes left from the
    // call before.
    EXPECT_FALSE(source.DirectRead(bytes.data(), 150, bytes.size()));
    EXPECT_EQ(bytes, std::string(40, '\0'));
    EXPECT_EQ(console.Count("m_FileSize - position < size"), 2);
    for (const auto& [position, size] : m_Files.Reads())
        EXPECT_LE(position + size, 100u) << "nothing past the end is asked of the file";

    // Ends exactly at 100, which is still inside the file and must not be reported.
    EXPECT_TRUE(source.DirectRead(bytes.data(), 60, bytes.size()));
    EXPECT_EQ(bytes, contents.substr(60));
    m_Files.GetFaults().emptyReads = true;
    // Refilled so that the zeros below cannot be left over from an earlier call.
    bytes.assign(40, 'x');
    EXPECT_FALSE(source.DirectRead(bytes.data(), 0, bytes.size()));
    EXPECT_EQ(bytes, std::string(40, '\0'));
}

// A small file read ahead whole takes one read: direct reads and every block come out of it, and
// the checks at the end of the file stay. A file past the limit, or one whose read fails, is read
// as before.
TEST_F(FileCacherReadTest, ASmallFileReadAheadTakesOneReadForEverything)
{
    // The second and third cases sit on both sides of the limit: a file of exactly kSmallFileBytes
    // is read whole, one byte more is not.
    const struct
    {
        const char* name;
        uint64_t size;
        bool failing;
        bool readWhole;
    } cases[] = {
        {"small", 10000, false, true},
        {"largest small", FileCacherRead::kSmallFileBytes, false, true},
        {"large", FileCacherRead::kSmallFileBytes + 1, false, false},
        {"failing", 10000, true, false},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        const std::string path = std::string("rec:/") + testCase.name;
        const std::string contents = Pattern(static_cast<size_t>(testCase.size));
        m_Files.AddFile(path.c_str(), contents);
        // Set for each case before its cacher exists, so the whole read ahead already meets the
        // fault.
        m_Files.GetFaults().emptyReads = testCase.failing;
        const size_t readsBefore = m_Files.Reads().size();
        ConsoleCapture console;
        std::string header(20, 'x');
        std::string tail(30, 'x');
        std::string past(8, 'x');
        std::string streamed(contents.size() - 100, '\0');
        {
            FileCacherRead source(path.c_str(), 7168);
            source.ReadSmallFileAhead();
            EXPECT_EQ(source.DirectRead(header.data(), 0, header.size()), !testCase.failing);
            EXPECT_EQ(source.DirectRead(tail.data(), testCase.size - tail.size(), tail.size()), !testCase.failing);
            // Only 4 of the 8 bytes exist, so the result is false in every case, with or without
            // the file held in memory.
            EXPECT_FALSE(source.DirectRead(past.data(), testCase.size - 4, past.size()));
            BlockCacheReader reader;
            // The range reaches 100 bytes past the file, but the loop stays within the file: for
            // 10000 bytes, the last value ends at 9996. Only failed reads can therefore raise the
            // flag.
            reader.Init(&source, 100, contents.size());
            for (size_t position = 0; position + 8 <= streamed.size(); position += 8)
                reader.Read(*reinterpret_cast<uint64_t*>(&streamed[position]));
            EXPECT_EQ(reader.IsOutOfBounds(), testCase.failing);
            reader.End();
            if (testCase.failing)
            {
                // Once the file reads again, so does the cacher: the failed whole read is not kept.
                m_Files.GetFaults().emptyReads = false;
                std::string again(20, 'x');
                EXPECT_TRUE(source.DirectRead(again.data(), 0, again.size()));
                EXPECT_EQ(again, contents.substr(0, 20));
                uint8_t* begin = nullptr;
                uint8_t* end = nullptr;
                source.LockCacheBlock(0, &begin, &end);
                ASSERT_EQ(end - begin, 7168);
                EXPECT_EQ(std::string(reinterpret_cast<char*>(begin), 7168), contents.substr(0, 7168));
                source.UnlockCacheBlock(0);
            }
        }
        // Comes from the read past the end alone; a read that fails inside the file does not add
        // to this count.
        EXPECT_EQ(console.Count("m_FileSize - position < size"), 1);
        if (testCase.failing)
        {
            EXPECT_EQ(header, std::string(20, '\0'));
            // The remaining checks compare real contents and the number of reads, which do not
            // apply when the reads came back empty.
            continue;
        }
        EXPECT_EQ(header, contents.substr(0, 20));
        EXPECT_EQ(tail, contents.substr(contents.size() - 30));
        EXPECT_EQ(past, contents.substr(contents.size() - 4) + std::string(4, '\0'));
        // Masking the low three bits gives the part read in full values: 9900 becomes 9896.
        EXPECT_EQ(streamed.substr(0, streamed.size() & ~size_t(7)), contents.substr(100, streamed.size() & ~size_t(7)));
        const std::vector<std::pair<uint64_t, uint64_t>> reads = m_Files.Reads();
        const std::vector<std::pair<uint64_t, uint64_t>> own(reads.begin() + readsBefore, reads.end());
        if (testCase.readWhole)
        {
            EXPECT_EQ(own, (std::vector<std::pair<uint64_t, uint64_t>>{{0, testCase.size}, {testCase.size - 4, 4}}))
                << "the whole file, then only the part of the read past the end that exists";
        }
        else
            EXPECT_GT(own.size(), 4u) << "read block by block";
    }
    m_Files.GetFaults().emptyReads = false;
}

TEST_F(FileCacherReadTest, DestructionClosesTheReadersCopyOfTheFile)
{
    m_Files.AddFile("rec:/a", Pattern(32));
    // The cacher lives in the loop body and is destroyed at the end of each round, so the next one
    // has to open the file again: the count is 1, then 2. It also shows that locking and unlocking
    // a block takes no more than one open.
    for (int round = 1; round <= 2; ++round)
    {
        FileCacherRead source("rec:/a", 16);
        uint8_t* begin = nullptr;
        uint8_t* end = nullptr;
        source.LockCacheBlock(0, &begin, &end);
        source.UnlockCacheBlock(0);
        EXPECT_EQ(m_Files.OpenAttempts(), round);
    }
}
}
