// Stored counts are checked against the bytes left in the object before anything is sized by
// them, and stored positions are 64-bit and checked against the object's end.

#include "Runtime/Serialization/Transfer/MathSerializeTraits.h"
#include "Tests/Runtime/Serialization/TransferTestTypes.h"
#include "Tests/Support/RecordingAllocator.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace kestrum::test;

namespace
{
// Every block of the readers under test comes from an allocator that records the largest request
// and refuses anything above a megabyte instead of allocating it.
class CorruptCountTest : public ::testing::Test
{
protected:
    RecordingAllocator allocator;
    const MemoryLabel label = allocator.Label();
};

Bytes ObjectWithCount(int32_t count, bool bigEndian = false)
{
    Bytes bytes(16, 0x11);
    memcpy(bytes.data(), &count, 4);
    if (bigEndian)
        std::reverse(bytes.begin(), bytes.begin() + 4);
    return bytes;
}

TEST_F(CorruptCountTest, StreamedReadersRefuseCountsThatCannotFit)
{
    struct Row
    {
        const char* what;
        int32_t count;
        bool swapped;
    };
    const Row rows[] = {
        {"huge", 0x7FFFFFFF, false},
        {"huge, swapped", 0x7FFFFFFF, true},
        {"negative", -1, false},
        {"one float too many", 4, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        ConsoleCapture console;
        const Bytes bytes = ObjectWithCount(row.count, row.swapped);
        Holder<dynamic_array<float>> read;
        bool outOfBounds = false;
        if (row.swapped)
            ReadStreamed<SwappedStreamedReader>(read, bytes, kNoTransferOptions, label, kTestBlockSize, &outOfBounds);
        else
            ReadStreamed<StreamedReader>(read, bytes, kNoTransferOptions, label, kTestBlockSize, &outOfBounds);
        EXPECT_TRUE(outOfBounds);
        EXPECT_TRUE(read.value.empty());
        EXPECT_LE(allocator.LargestRequest(), bytes.size());
        EXPECT_EQ(console.Count("is corrupted!"), 1);
    }

    // Exactly the three floats that follow are accepted.
    Holder<dynamic_array<float>> fits;
    bool outOfBounds = true;
    ReadStreamed<StreamedReader>(fits, ObjectWithCount(3), kNoTransferOptions, label, kTestBlockSize, &outOfBounds);
    EXPECT_FALSE(outOfBounds);
    EXPECT_EQ(fits.value.size(), 3u);
}

struct TypelessHolder
{
    uint32_t count = 1;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferTypelessData(count, "image data");
    }
};

TEST_F(CorruptCountTest, StringsVectorsAndTypelessDataAreCheckedToo)
{
    const Bytes bytes = ObjectWithCount(0x7FFFFFFF);
    bool outOfBounds = false;

    Holder<CoreString> text;
    ReadStreamed<StreamedReader>(text, bytes, kNoTransferOptions, label, kTestBlockSize, &outOfBounds);
    EXPECT_TRUE(outOfBounds);
    EXPECT_TRUE(text.value.empty());

    Holder<std::vector<NamedEntry>> entries;
    ReadStreamed<StreamedReader>(entries, bytes, kNoTransferOptions, label, kTestBlockSize, &outOfBounds);
    EXPECT_TRUE(outOfBounds);
    EXPECT_TRUE(entries.value.empty());

    TypelessHolder typeless;
    ReadStreamed<StreamedReader>(typeless, bytes, kNoTransferOptions, label, kTestBlockSize, &outOfBounds);
    EXPECT_TRUE(outOfBounds);
    EXPECT_EQ(typeless.count, 0u);
    EXPECT_LE(allocator.LargestRequest(), bytes.size());
}

TEST_F(CorruptCountTest, ConvertingReaderRefusesCountsThatCannotFit)
{
    Holder<dynamic_array<float>> layout;
    const TypeTree stored = BuildTypeTree(layout, "Holder");
    for (int32_t count : {0x7FFFFFFF, -5, 4})
    {
        SCOPED_TRACE(count);
        ConsoleCapture console;
        Holder<dynamic_array<float>> read;
        TypeTreeConvertingReader reader;
        ReadConverting(read, stored, ObjectWithCount(count), "Holder", kNoTransferOptions, label, &reader);
        EXPECT_TRUE(reader.GetCachedReader().IsOutOfBounds());
        EXPECT_TRUE(read.value.empty());
        EXPECT_EQ(console.Count("is corrupted!"), 1);
    }

    // Strings of variable elements and byte blocks as well.
    Holder<std::vector<NamedEntry>> entriesLayout;
    const TypeTree entriesTree = BuildTypeTree(entriesLayout, "Holder");
    Holder<std::vector<NamedEntry>> entries;
    TypeTreeConvertingReader reader;
    ReadConverting(entries, entriesTree, ObjectWithCount(0x7FFFFFFF), "Holder", kNoTransferOptions, label, &reader);
    EXPECT_TRUE(reader.GetCachedReader().IsOutOfBounds());
    EXPECT_TRUE(entries.value.empty());
    EXPECT_LE(allocator.LargestRequest(), size_t(16));
}

// A struct of an array and a number; the reader below asks only for the number, so the array is
// skipped by its stored count.
struct ArrayThenNumber
{
    std::vector<Rectf> rects;
    std::vector<NamedEntry> entries;
    int32_t number = 99;
    static const char* GetTypeString() { return "ArrayThenNumber"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(rects, "rects");
        transfer.Transfer(entries, "entries");
        transfer.Transfer(number, "number");
    }
};

TEST_F(CorruptCountTest, SkippedCountsCannotWrapIntoOtherBytes)
{
    ArrayThenNumber layout;
    const TypeTree stored = BuildTypeTree(layout, "ArrayThenNumber");

    // Valid data: 0 rects, 0 entries, 99.
    Bytes valid = WriteStreamed(layout);
    NumberOnly read;
    ReadConverting(read, stored, valid, "ArrayThenNumber");
    EXPECT_EQ(read.number, 99);

    // 0x10000001 rects of 16 bytes: with 32-bit positions the skip wraps around to 4 + 16,
    // exactly where the next array's count would be.
    Bytes wrapping = valid;
    const int32_t rectCount = 0x10000001;
    memcpy(wrapping.data(), &rectCount, 4);
    wrapping.insert(wrapping.begin() + 4, 16, 0);
    TypeTreeConvertingReader reader;
    NumberOnly wrapped;
    ReadConverting(wrapped, stored, wrapping, "ArrayThenNumber", kNoTransferOptions, MemoryLabel::BaseObject, &reader);
    EXPECT_TRUE(reader.GetCachedReader().IsOutOfBounds());
    EXPECT_NE(wrapped.number, 99);

    // 0x7FFFFFFF variable entries: refused at once instead of skipped one by one.
    Bytes many = valid;
    const int32_t entryCount = 0x7FFFFFFF;
    memcpy(many.data() + 4, &entryCount, 4);
    TypeTreeConvertingReader manyReader;
    NumberOnly manyRead;
    ReadConverting(manyRead, stored, many, "ArrayThenNumber", kNoTransferOptions, MemoryLabel::BaseObject, &manyReader);
    EXPECT_TRUE(manyReader.GetCachedReader().IsOutOfBounds());
    EXPECT_LT(manyReader.GetSkippedNodeCount(), 10u);
}
}
