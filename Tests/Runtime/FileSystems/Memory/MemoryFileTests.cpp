/*
 * Checks the file object that reads and writes memory, together with the three kinds of storage
 * behind it: sparse blocks, one contiguous block and a stream that can drop its beginning. The
 * file applies the open mode and keeps the position, while the storage holds the bytes and decides
 * how they grow. Storage is reference counted: a test that creates one may release its own
 * reference as soon as a file holds another, and the pointer stays usable while that file lives.
 * The last test reaches the same behavior through file entries and accessors.
 */
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/FileSystems/FileAccessor.h"
#include "Runtime/FileSystems/Memory/MemoryFile.h"
#include "Runtime/FileSystems/Memory/MultiBlocksMemoryFileData.h"
#include "Runtime/FileSystems/Memory/RingBufferMemoryFileData.h"
#include "Runtime/FileSystems/Memory/SingleBlockMemoryFileData.h"
#include "Tests/Support/ArchiveTestBuilders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
using kestrum::test::NoiseBytes;
using kestrum::test::SameBytes;

constexpr MemoryLabel kLabel = MemoryLabel::File;

class MemoryFileTest : public ::testing::Test
{
protected:
    // Reads up to size bytes at a position and returns those the file reports. The read has to
    // succeed even when it is short or empty. The filler is not zero, so bytes that were counted
    // but not filled in can't pass for the zeros of a gap.
    static std::string ReadAll(IFile& file, uint64_t position, uint64_t size)
    {
        std::string bytes(size, '\xEE');
        uint64_t bytesRead = 0;
        EXPECT_TRUE(file.ReadAt(position, size, &bytes[0], bytesRead));
        bytes.resize(bytesRead);
        return bytes;
    }
};

// Reading and writing are granted separately by the mode. Append and write behave alike here: both
// refuse reads and allow SetSize.
TEST_F(MemoryFileTest, ModesDecideWhatTheFileMayDo)
{
    const struct
    {
        FilePermission mode;
        bool read;
        bool write;
    } cases[] = {
        {kReadPermission, true, false},
        {kWritePermission, false, true},
        {kReadWritePermission, true, true},
        {kAppendPermission, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        MultiBlocksMemoryFileData* data = KS_NEW(MultiBlocksMemoryFileData, kLabel)(kLabel, 8192);
        // Goes straight to the storage, past the mode, so that the read-only file has content as
        // well.
        data->Write(0, 5, "hello");
        MemoryFile file(kLabel, data, c.mode);
        // Drops the reference of the test; the file holds its own and keeps the storage alive.
        data->Release(kLabel);

        char buffer[5];
        // Starts at a value no call here would report, so a refused read has to set the count to 0
        // itself.
        uint64_t count = 99;
        EXPECT_EQ(file.ReadAt(0, 5, buffer, count), c.read);
        EXPECT_EQ(count, c.read ? 5u : 0u);
        EXPECT_EQ(file.Write(2, "XY", count), c.write);
        EXPECT_EQ(file.SetSize(3), c.write);
        // A permitted SetSize leaves 3 bytes, wherever the write before it landed; a refused one
        // leaves the original 5.
        EXPECT_EQ(file.GetSize(), c.write ? 3u : 5u);
        EXPECT_TRUE(file.CanSeek());

        // Closing takes away every right the mode gave, and the size then reads as 0.
        EXPECT_TRUE(file.Close());
        EXPECT_FALSE(file.IsOpen());
        EXPECT_FALSE(file.ReadAt(0, 1, buffer, count));
        EXPECT_FALSE(file.WriteAt(0, 1, "z", count));
        EXPECT_EQ(file.GetSize(), 0u);
    }
}

TEST_F(MemoryFileTest, PositionsStopAtTheEnd)
{
    // Without storage passed in, the file provides its own, which grows as it is written.
    MemoryFile file(kLabel, nullptr, kReadWritePermission);
    uint64_t count = 0;
    ASSERT_TRUE(file.Write(10, "0123456789", count));
    EXPECT_EQ(file.GetPosition(), 10u);

    // At the end: success with nothing read, the position left alone.
    ASSERT_TRUE(file.Seek(4, kFileOriginBegin));
    char buffer[4];
    EXPECT_TRUE(file.ReadAt(10, 4, buffer, count));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(file.GetPosition(), 4u);

    // The rows run in order on one file of 10 bytes, each from the position the last one left. An
    // offset from the end counts backwards, so 3 gives 7. From there 2 forward gives 9, and 2 more
    // would be 11, past the end, which fails and leaves 9. The last row relies on unsigned
    // wrap-around: 10 plus uint64_t(-4) is 6.
    const struct
    {
        uint64_t offset;
        FileOrigin origin;
        bool succeeds;
        uint64_t position;
    } seeks[] = {
        {10, kFileOriginBegin, true, 10}, {11, kFileOriginBegin, false, 10},           {3, kFileOriginEnd, true, 7},
        {2, kFileOriginCurrent, true, 9}, {2, kFileOriginCurrent, false, 9},           {11, kFileOriginEnd, false, 9},
        {0, kFileOriginEnd, true, 10},    {uint64_t(-4), kFileOriginCurrent, true, 6},
    };
    for (const auto& seek : seeks)
    {
        SCOPED_TRACE(testing::Message() << seek.offset << " from " << seek.origin);
        EXPECT_EQ(file.Seek(seek.offset, seek.origin), seek.succeeds);
        EXPECT_EQ(file.GetPosition(), seek.position);
    }
    // Only 4 of the 100 bytes exist. Unlike the empty read above, this one moves the position, to
    // 10.
    EXPECT_TRUE(SameBytes(ReadAll(file, 6, 100), "6789"));
    EXPECT_EQ(file.GetPosition(), 10u);
}

TEST_F(MemoryFileTest, MultiBlockStorageIsSparseAndNeverShowsOldBytesAgain)
{
    MultiBlocksMemoryFileData* data = KS_NEW(MultiBlocksMemoryFileData, kLabel)(kLabel, 8192);
    MemoryFile file(kLabel, data, kReadWritePermission);
    data->Release(kLabel);

    // One byte far out: everything before reads as zeros, and only its block exists.
    uint64_t count = 0;
    // With blocks of 8192 bytes, offset 100000 lies in block 12, which starts at 98304. Blocks 0
    // to 11 are not allocated, yet read as zeros.
    ASSERT_TRUE(file.WriteAt(100000, 1, "x", count));
    EXPECT_EQ(file.GetSize(), 100001u);
    EXPECT_EQ(data->GetAllocatedBlockCount(), 1u);
    EXPECT_TRUE(SameBytes(ReadAll(file, 0, 100001), std::string(100000, '\0') + "x"));

    // Shrinking keeps what lies below the new size; growing again shows zeros, never what was there.
    const std::string content = NoiseBytes(20000, 7);
    // Fills blocks 0 and 1 and part of block 2. The size remains 100001, since a write never
    // shrinks the file, so the SetSize after it is what removes the distant byte.
    ASSERT_TRUE(file.WriteAt(0, content.size(), content.data(), count));
    ASSERT_TRUE(file.SetSize(20000));
    ASSERT_TRUE(file.SetSize(100));
    EXPECT_TRUE(SameBytes(ReadAll(file, 0, 20000), content.substr(0, 100)));
    // Only block 0 is still needed for 100 bytes. Its remaining 8092 bytes held noise, and since
    // the block itself is kept, they have to be cleared before growth can show them.
    EXPECT_EQ(data->GetAllocatedBlockCount(), 1u);
    ASSERT_TRUE(file.SetSize(20000));
    EXPECT_TRUE(SameBytes(ReadAll(file, 0, 20000), content.substr(0, 100) + std::string(19900, '\0')));

    // One block or less is handed out in place; more is a copy.
    void* whole = nullptr;
    // 20000 bytes span three blocks, so the contiguous view has to be put together as a copy,
    // zeros of the absent blocks included.
    ASSERT_TRUE(data->Lock(whole));
    EXPECT_EQ(std::string(static_cast<char*>(whole), 20000), content.substr(0, 100) + std::string(19900, '\0'));
    data->Unlock(whole);
    // Exactly one block, the largest size that is still handed out in place. Unlock must then
    // leave the memory alone, which the read after it confirms.
    ASSERT_TRUE(file.SetSize(8192));
    ASSERT_TRUE(data->Lock(whole));
    EXPECT_EQ(std::string(static_cast<char*>(whole), 100), content.substr(0, 100));
    data->Unlock(whole);
    EXPECT_TRUE(SameBytes(ReadAll(file, 0, 100), content.substr(0, 100)));
    ASSERT_TRUE(file.SetSize(0));
    // Locking empty storage succeeds with a null pointer, so success alone doesn't mean there are
    // bytes to use. Unlock takes that null back.
    ASSERT_TRUE(data->Lock(whole));
    EXPECT_EQ(whole, nullptr);
    data->Unlock(whole);
}

TEST_F(MemoryFileTest, SingleBlockStorageKeepsToTheCallersBuffer)
{
    // 16 bytes of the caller's, then bytes that are not the storage's.
    char buffer[24];
    // The text has 23 characters and the copy takes its terminator too, which fills all 24 bytes:
    // 16 for the storage and 8 as a guard.
    memcpy(buffer, "0123456789abcdefGUARDED", 24);
    SingleBlockMemoryFileData* data = KS_NEW(SingleBlockMemoryFileData, kLabel)(kLabel, buffer, 16, false);
    MemoryFile file(kLabel, data, kReadWritePermission);
    data->Release(kLabel);

    // A write crossing the end is cut there, and reported as the failure it is.
    uint64_t count = 0;
    // From offset 10 there is room for 6 of the 10 bytes, so "ABCDEF" is stored, the count is 6
    // and the position moves to 16, although the call returns false.
    EXPECT_FALSE(file.WriteAt(10, 10, "ABCDEFGHIJ", count));
    EXPECT_EQ(count, 6u);
    EXPECT_EQ(file.GetPosition(), 16u);
    EXPECT_FALSE(file.WriteAt(16, 1, "!", count));
    EXPECT_EQ(count, 0u);
    // The explicit length keeps the terminator in the comparison, so the last guard byte is
    // checked too.
    EXPECT_EQ(std::string(buffer, 24), std::string("0123456789ABCDEFGUARDED\0", 24));

    // Growing past it moves the content into memory of the storage's own.
    ASSERT_TRUE(file.SetSize(4));
    // Bytes 4 to 15 of the old content must not come back: after "0123" there are 36 zeros.
    ASSERT_TRUE(file.SetSize(40));
    EXPECT_TRUE(SameBytes(ReadAll(file, 0, 40), std::string("0123") + std::string(36, '\0')));
    // The storage now has memory of its own, so a write at the end extends it to 43 bytes, where
    // the same kind of write at offset 16 was refused before.
    ASSERT_TRUE(file.WriteAt(40, 3, "end", count));
    EXPECT_TRUE(SameBytes(ReadAll(file, 38, 10), std::string(2, '\0') + "end"));
    // Shrinking and moving out left the buffer of the caller as the last write made it.
    EXPECT_EQ(std::string(buffer, 24), std::string("0123456789ABCDEFGUARDED\0", 24));
}

TEST_F(MemoryFileTest, SingleBlockStorageOwnsWhatItIsGiven)
{
    // Bytes handed over are freed with the storage; an empty owned buffer grows as written.
    void* bytes = KS_MALLOC(8, kLabel);
    memcpy(bytes, "abcdefgh", 8);
    SingleBlockMemoryFileData* owned = KS_NEW(SingleBlockMemoryFileData, kLabel)(kLabel, bytes, 8, true);
    // Two bytes overwrite "gh" and two go past the old end, so the owned block grows from 8 to 10
    // bytes instead of cutting the write.
    EXPECT_EQ(owned->Write(6, 4, "WXYZ"), 4u);
    char out[10];
    // The request exceeds the output buffer, which is only sound because the storage stops at its
    // 10 bytes.
    EXPECT_EQ(owned->Read(0, 20, out), 10u);
    EXPECT_EQ(std::string(out, 10), "abcdefWXYZ");
    owned->Release(kLabel);

    // Handed over with no size, the bytes are let go at once; the storage still grows as written.
    SingleBlockMemoryFileData* none = KS_NEW(SingleBlockMemoryFileData, kLabel)(kLabel, KS_MALLOC(8, kLabel), 0, true);
    EXPECT_EQ(none->GetSize(), 0u);
    EXPECT_EQ(none->Write(0, 3, "abc"), 3u);
    none->Release(kLabel);

    // Without a buffer the given size of 4 is ignored and the storage starts empty. The write at
    // offset 2 then leaves a gap of two bytes that reads as zeros.
    SingleBlockMemoryFileData* empty = KS_NEW(SingleBlockMemoryFileData, kLabel)(kLabel, nullptr, 4, false);
    EXPECT_EQ(empty->GetSize(), 0u);
    EXPECT_EQ(empty->Write(2, 3, "abc"), 3u);
    EXPECT_EQ(empty->Read(0, 5, out), 5u);
    EXPECT_EQ(std::string(out, 5), std::string("\0\0abc", 5));
    empty->Release(kLabel);
}

// Offsets count from the start of the stream and don't shift when its beginning is dropped. The
// stream is 10 bytes longer than one block of 65536, so it has a first block that can go and a
// second that stays.
TEST_F(MemoryFileTest, RingBufferDropsWhatTheReaderDiscards)
{
    RingBufferMemoryFileData* data = KS_NEW(RingBufferMemoryFileData, kLabel)(kLabel, 65536);
    MemoryFile file(kLabel, data, kReadWritePermission);
    const std::string stream = NoiseBytes(65536 + 10, 9);
    uint64_t count = 0;
    ASSERT_TRUE(file.Write(stream.size(), stream.data(), count));
    EXPECT_EQ(file.GetSize(), stream.size());
    // Crosses the block boundary: 6 bytes from the first block and 10 from the second.
    EXPECT_TRUE(SameBytes(ReadAll(file, 65530, 100), stream.substr(65530)));

    // A block ending exactly at the position stays; one ending before it goes.
    data->Discard(65536);
    EXPECT_TRUE(SameBytes(ReadAll(file, 10, 5), stream.substr(10, 5)));
    data->Discard(65537);
    // Reading a dropped range succeeds with no bytes, just as reading at the end does.
    EXPECT_TRUE(SameBytes(ReadAll(file, 10, 5), ""));
    EXPECT_TRUE(SameBytes(ReadAll(file, 65536, 10), stream.substr(65536)));
    // The size still counts the dropped bytes, so it remains the offset for the next write.
    EXPECT_EQ(file.GetSize(), stream.size());

    // Writing goes on at the end only; the freed block is used again.
    EXPECT_FALSE(file.WriteAt(5, 1, "x", count));
    EXPECT_FALSE(file.WriteAt(stream.size() + 1, 1, "x", count));
    // 65526 of these bytes fill up the second block and the other 4474 need a further one.
    const std::string more = NoiseBytes(70000, 10);
    ASSERT_TRUE(file.WriteAt(stream.size(), more.size(), more.data(), count));
    EXPECT_TRUE(SameBytes(ReadAll(file, 65536, 10 + more.size()), stream.substr(65536) + more));

    // The stream has no size to set and no contiguous content.
    EXPECT_TRUE(file.SetSize(3));
    EXPECT_EQ(file.GetSize(), stream.size() + more.size());
    // Starts out non-null so that the failing Lock has to clear it.
    void* whole = &count;
    EXPECT_FALSE(data->Lock(whole));
    EXPECT_EQ(whole, nullptr);
    data->Unlock(whole);
    data->Release(kLabel);
}

TEST_F(MemoryFileTest, EntriesOpenMemoryLikeAFile)
{
    char bytes[] = "memory file entry";
    FileEntry entry;
    // The entry refers to the buffer of the test without owning it. The size leaves out the
    // terminator, so the file has 17 bytes.
    CreateMemoryFileEntry(MemoryLabel::TempAlloc, kReadWritePermission, bytes, sizeof(bytes) - 1, false, entry);
    {
        FileAccessor accessor;
        ASSERT_TRUE(accessor.Open(entry, kReadWritePermission, 0));
        EXPECT_EQ(accessor.GetSize(), sizeof(bytes) - 1);
        ASSERT_TRUE(accessor.Seek(7, kFileOriginBegin));
        char word[4];
        uint64_t count = 0;
        ASSERT_TRUE(accessor.Read(4, word, count));
        EXPECT_EQ(std::string(word, count), "file");
        EXPECT_EQ(accessor.GetPosition(), 11u);
        ASSERT_TRUE(accessor.WriteAt(0, 6, "MEMORY", count));
        EXPECT_TRUE(accessor.Close());
        // A second close finds nothing left to close.
        EXPECT_FALSE(accessor.Close());
    }
    // The write went into the buffer itself, not into a copy.
    EXPECT_STREQ(bytes, "MEMORY file entry");

    // An entry that owns its bytes frees them when its accessor goes.
    void* owned = KS_MALLOC(4, MemoryLabel::TempAlloc);
    memcpy(owned, "abcd", 4);
    // The same entry variable is set again, now for read-only memory that it owns, so the test
    // must not free these bytes itself.
    CreateMemoryFileEntry(MemoryLabel::TempAlloc, kReadPermission, owned, 4, true, entry);
    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open(entry, kReadPermission, 0));
    uint64_t count = 0;
    // Owning the bytes doesn't make them writable; the read mode still refuses.
    EXPECT_FALSE(accessor.Write(1, "x", count));
}
}
