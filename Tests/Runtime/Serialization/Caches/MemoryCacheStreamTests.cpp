// The in-memory block streams and the object <-> byte array drivers built on them.

#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Serialization/Caches/BlockCacheReader.h"
#include "Runtime/Serialization/Caches/BlockCacheWriter.h"
#include "Runtime/Serialization/Caches/MemoryCacheReader.h"
#include "Runtime/Serialization/Caches/MemoryCacheWriter.h"
#include "Runtime/Serialization/Lifetime/CopySerialized.h"
#include "Runtime/Serialization/Resources/TextAsset.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/RecordingAllocator.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
class MemoryCacheStreamTest : public ::testing::Test
{
protected:
    // Runs before each test in the fixture, so the call has to tolerate a model that is already
    // running. ClassRegistry::Produce is used by the round trip test below.
    void SetUp() override { EnsureObjectModelStarted(); }
};

TEST_F(MemoryCacheStreamTest, TheWriterGrowsTheArrayTwofoldAndCutsItToTheWrittenLength)
{
    RecordingAllocator allocator;
    {
        // The array lives in this inner scope so that its memory is released before the live
        // blocks are counted.
        dynamic_array<uint8_t> bytes(allocator.Label());
        MemoryCacheWriter sink(bytes);
        EXPECT_EQ(sink.GetCacheSize(), 256u);
        EXPECT_EQ(std::string(sink.GetPathName().c_str()), "MemoryStream");
        BlockCacheWriter cursor;
        cursor.Init(&sink);
        // 150 values of 4 bytes make 600: blocks 0 and 1 are full and block 2 holds 88 bytes.
        for (uint32_t value = 0; value < 150; ++value)
            cursor.Write(value);
        // The cursor keeps its current block locked between writes. CompleteWriting releases it,
        // and the array is then cut to the written length.
        EXPECT_EQ(sink.GetLockCount(), 1);
        EXPECT_TRUE(cursor.CompleteWriting());
        EXPECT_EQ(sink.GetLockCount(), 0);

        EXPECT_EQ(bytes.size(), 600u);
        EXPECT_EQ(bytes.capacity(), 600u) << "no slack is left";
        EXPECT_EQ(sink.GetFileLength(), 600u);
        // Blocks 0, 1 and 2 were locked: 256, then 512, then twice that, then the cut.
        EXPECT_EQ(allocator.Requests(), (std::vector<size_t>{256, 512, 1024, 600}));
        uint32_t last;
        // The last value sits at 149 * 4 = 596. Copying the bytes avoids reading a uint8_t array
        // through a uint32_t pointer.
        memcpy(&last, bytes.data() + 596, 4);
        EXPECT_EQ(last, 149u);
        EXPECT_EQ(sink.GetAddressOfMemory(), nullptr);
    }
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

TEST_F(MemoryCacheStreamTest, AForeignBufferIsCopiedNeverWrittenPastItsSize)
{
    uint8_t foreign[32];
    memset(foreign, 0xEE, sizeof(foreign));
    dynamic_array<uint8_t> bytes;
    // The array is told of 16 of the 32 bytes, fewer than one 256-byte block. Locking a block
    // therefore has to move the array to memory of its own, and the untouched 0xEE bytes prove
    // that nothing went to the foreign buffer.
    bytes.assign_external(foreign, 16);
    MemoryCacheWriter sink(bytes);
    BlockCacheWriter cursor;
    cursor.Init(&sink);
    cursor.Write(uint64_t(0x0102030405060708));
    cursor.CompleteWriting();
    EXPECT_EQ(bytes.size(), 8u);
    EXPECT_TRUE(bytes.owns_data());
    for (uint8_t byte : foreign)
        EXPECT_EQ(byte, 0xEE);
}

TEST_F(MemoryCacheStreamTest, TheReaderHandsOutBlocksOfTheArray)
{
    dynamic_array<uint8_t> bytes;
    for (int i = 0; i < 600; ++i)
        bytes.push_back(static_cast<uint8_t>(i));
    MemoryCacheReader source(bytes);
    EXPECT_EQ(std::string(source.GetPathName().c_str()), "MemoryStream");
    EXPECT_EQ(source.GetFileLength(), 600u);
    EXPECT_EQ(source.GetAddressOfMemory(), bytes.data());

    struct Case
    {
        int32_t block;
        ptrdiff_t begin;
        ptrdiff_t length;
    };
    // Block 2 runs from 512 to 600, hence 88 bytes. Block 3 would start at 768, past the end, and
    // its begin of -1 marks the case with no bytes.
    for (const Case& test : {Case{0, 0, 256}, Case{2, 512, 88}, Case{3, -1, 0}})
    {
        uint8_t* begin = nullptr;
        uint8_t* end = nullptr;
        source.LockCacheBlock(test.block, &begin, &end);
        if (test.begin < 0)
        {
            // No bytes, at a real address.
            EXPECT_NE(begin, nullptr);
            EXPECT_EQ(end, begin);
        }
        else
        {
            EXPECT_EQ(begin, bytes.data() + test.begin);
            EXPECT_EQ(end - begin, test.length);
        }
        // The empty block is unlocked like the others, and the lock count must still return to 0.
        source.UnlockCacheBlock(test.block);
    }
    EXPECT_EQ(source.GetLockCount(), 0);

    uint8_t buffer[8];
    EXPECT_TRUE(source.DirectRead(buffer, 592, 8));
    EXPECT_EQ(buffer[7], static_cast<uint8_t>(599));
    // Bytes 596 to 604 pass the end by four: the first four are copied, the rest become zero and
    // the call returns false.
    EXPECT_FALSE(source.DirectRead(buffer, 596, 8));
    EXPECT_EQ(buffer[3], static_cast<uint8_t>(599));
    EXPECT_EQ(buffer[4], 0);

    // Values read through a cursor across the block edge at 256.
    BlockCacheReader cursor;
    // The cursor starts at 254 and covers 4 bytes: FE and FF from block 0, then 00 and 01 from
    // block 1. Read as little-endian they give 0x0100FFFE, and End reports 254 + 4 = 258.
    cursor.Init(&source, 254, 4);
    uint32_t value = 0;
    cursor.Read(value);
    EXPECT_EQ(value, 0x0100FFFEu);
    EXPECT_EQ(cursor.End(), 258u);
}

TEST_F(MemoryCacheStreamTest, ObjectsRoundTripThroughAByteArray)
{
    TextAsset* written = static_cast<TextAsset*>(
        ClassRegistry::Produce(TextAsset::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    written->SetName("Localization");
    written->SetScriptText(CoreString("en,de\nhello,hallo", 17));
    written->SetPathName(CoreString("Assets/loc.csv"));
    dynamic_array<uint8_t> bytes;
    ConsoleCapture console;
    WriteObjectToVector(*written, bytes, 0);
    // Both ways of writing must agree byte for byte, so data from either can be read by the same
    // code.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), WriteStreamed(*written)) << "the streamed writer's bytes";

    TextAsset* read = static_cast<TextAsset*>(
        ClassRegistry::Produce(TextAsset::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    ReadObjectFromVector(*read, bytes, 0);
    EXPECT_STREQ(read->GetName(), "Localization");
    EXPECT_EQ(read->GetScript(), written->GetScript());
    EXPECT_EQ(read->GetPathName(), written->GetPathName());
    EXPECT_TRUE(console.Entries().empty()) << console.Text();

    // Nothing to read: the fields read as zeros and the short read is logged.
    dynamic_array<uint8_t> empty;
    // The object still holds the values of the first read, so the empty name and script show that
    // the fields were overwritten rather than skipped.
    ReadObjectFromVector(*read, empty, 0);
    EXPECT_STREQ(read->GetName(), "");
    EXPECT_TRUE(read->GetScript().empty());
    EXPECT_EQ(console.Count("Error while reading serialized data."), 1) << console.Text();
    // The objects came from Produce as plain pointers with no owner, so they are deleted by hand.
    DeleteObjectImmediately(read);
    DeleteObjectImmediately(written);
}
}
