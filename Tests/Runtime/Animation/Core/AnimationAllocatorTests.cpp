// The animation runtime's allocators and relocatable blobs.

#include "Runtime/Animation/Core/Allocator.h"
#include "Runtime/Animation/Core/BlobFlattening.h"
#include "Runtime/Animation/Core/Float4.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using halvorn::memory::ChainedAllocator;
using halvorn::memory::HalvornAllocator;
using halvorn::memory::InPlaceAllocator;

namespace
{
uintptr_t AddressOf(const void* p)
{
    return reinterpret_cast<uintptr_t>(p);
}

// Follows the next links from the first block. An allocator that has served nothing has a null
// first block and counts as 0.
int CountChainedBlocks(const ChainedAllocator& allocator)
{
    int count = 0;
    for (const ChainedAllocator::Block* block = allocator.GetFirstBlock(); block != nullptr; block = block->next)
        ++count;
    return count;
}
}

TEST(ChainedAllocator, PacksRequestsWithOnlyAlignmentGaps)
{
    ChainedAllocator allocator(4096);
    const struct
    {
        uint64_t size;
        uint64_t alignment;
    } requests[] = {{3, 1}, {4, 4}, {1, 1}, {16, 16}, {8, 8}, {5, 1}, {12, 4}, {32, 16}};
    uintptr_t expected = 0;
    for (const auto& request : requests)
    {
        SCOPED_TRACE(testing::Message() << request.size << " at " << request.alignment);
        const uintptr_t result = AddressOf(allocator.Allocate(request.size, request.alignment));
        // There is no block before the first request, so the start address can only be read after
        // Allocate has run once. Zero marks it as not yet known.
        if (expected == 0)
            expected = AddressOf(allocator.GetFirstBlock()->dataStart);
        // Rounds up to the next multiple of the alignment, which must be a power of two for the
        // mask to work. From a 16-byte aligned start the requests land at offsets 0, 4, 8, 16, 32,
        // 40, 48 and 64: the 12 bytes at alignment 4 skip from 45 to 48, and the last request
        // skips from 60 to 64.
        expected = (expected + request.alignment - 1) & ~uintptr_t(request.alignment - 1);
        EXPECT_EQ(result, expected);
        expected += request.size;
    }
    EXPECT_EQ(CountChainedBlocks(allocator), 1);
    // The data follows the block's own header in the same memory. A header of 32 bytes is a
    // multiple of 16, so the data is as well aligned as the block for requests up to 16.
    EXPECT_EQ(allocator.GetFirstBlock()->dataStart, reinterpret_cast<const uint8_t*>(allocator.GetFirstBlock()) + 32);
    EXPECT_EQ(allocator.GetFirstBlock()->capacity, 4096u);
}

TEST(ChainedAllocator, ALargeRequestGetsABlockOfItsOwnAndTheNextSmallOneStartsAnOrdinaryBlock)
{
    // Each case needs more than an ordinary 4096-byte block once the worst padding is counted. The
    // last one is the edge: 4096 bytes at alignment 4 count as 4099.
    const struct
    {
        uint64_t size;
        uint64_t alignment;
    } cases[] = {{5000, 16}, {4097, 1}, {10000, 8}, {4096, 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.size << " at " << c.alignment);
        ChainedAllocator allocator(4096);
        // A small request first creates an ordinary block, so the large one has to be chained
        // behind it as the second.
        allocator.Allocate(8, 8);
        void* large = allocator.Allocate(c.size, c.alignment);
        ASSERT_NE(large, nullptr);
        EXPECT_EQ(CountChainedBlocks(allocator), 2);
        // The block is sized for the worst padding, alignment - 1 bytes: 5000 at 16 gives 5015,
        // while 4097 at 1 gives exactly 4097.
        EXPECT_EQ(allocator.GetLastBlock()->capacity, c.size + c.alignment - 1);
        EXPECT_EQ(large, allocator.GetLastBlock()->dataStart);
        memset(large, 0xAB, c.size);
        // The large block has alignment - 1 bytes left at most: a 16-byte request does not fit.
        allocator.Allocate(16, 1);
        EXPECT_EQ(CountChainedBlocks(allocator), 3);
        EXPECT_EQ(allocator.GetLastBlock()->capacity, 4096u);
    }
}

TEST(ChainedAllocator, AReservedBlockHoldsABlobOfExactlyItsLength)
{
    // 64 and 100 are far below the ordinary block size and 9000 is above it. Reserve gives a block
    // of exactly n bytes in each case, even though the first block still has room for the small
    // ones.
    for (uint64_t n : {64u, 100u, 9000u})
    {
        SCOPED_TRACE(n);
        ChainedAllocator allocator(4096);
        allocator.Allocate(10, 4);
        allocator.Reserve(n);
        ASSERT_EQ(CountChainedBlocks(allocator), 2);
        const ChainedAllocator::Block* reserved = allocator.GetLastBlock();
        EXPECT_EQ(reserved->capacity, n);
        // The fit test adds alignment - 1 to the size, so n - 15 bytes at alignment 16 is the
        // largest such request that the reserved block takes. For n = 64 that is 49 + 15 = 64.
        EXPECT_EQ(allocator.Allocate(n - 15, 16), reserved->dataStart);
        EXPECT_EQ(CountChainedBlocks(allocator), 2);

        ChainedAllocator other(4096);
        other.Reserve(n);
        EXPECT_EQ(CountChainedBlocks(other), 1);
        // n bytes at alignment 16 count 15 spare bytes and do not pass the fit test.
        void* full = other.Allocate(n, 16);
        // For n = 64 the test asks for 79 bytes and the reserved block has 64, so an ordinary
        // 4096-byte block is added. For n = 9000 the new block gets 9015 bytes, because that
        // exceeds the ordinary size.
        EXPECT_EQ(CountChainedBlocks(other), 2);
        EXPECT_EQ(full, other.GetLastBlock()->dataStart);
        EXPECT_EQ(other.GetLastBlock()->capacity, std::max<uint64_t>(4096, n + 15));
    }
    ChainedAllocator untouched(4096);
    untouched.Reserve(0);
    EXPECT_EQ(untouched.GetFirstBlock(), nullptr);
}

TEST(ChainedAllocator, ResetFreesTheChainAndTheNextRequestMakesAFreshFirstBlock)
{
    ChainedAllocator allocator(256);
    // Two of these requests fit a 256-byte block, at offsets 0 and 112. The second ends at 212,
    // which leaves too little for a third, so twenty requests spread over about ten blocks.
    for (int i = 0; i < 20; ++i)
        allocator.Allocate(100, 16);
    EXPECT_GT(CountChainedBlocks(allocator), 5);
    allocator.Reset();
    EXPECT_EQ(allocator.GetFirstBlock(), nullptr);
    EXPECT_EQ(allocator.GetLastBlock(), nullptr);
    // The position must be cleared with the chain. Left as it was, it would point into a freed
    // block and the next request would be served from there.
    EXPECT_EQ(allocator.GetCurrentPosition(), nullptr);
    void* first = allocator.Allocate(4, 4);
    EXPECT_EQ(CountChainedBlocks(allocator), 1);
    EXPECT_EQ(first, allocator.GetFirstBlock()->dataStart);
}

TEST(ChainedAllocator, SizesThatWouldOverflowGiveNullAndLeaveTheChainAsItWas)
{
    ChainedAllocator allocator(4096);
    void* before = allocator.Allocate(8, 8);
    uint8_t* position = allocator.GetCurrentPosition();
    // The sizes overflow at different sums. UINT64_MAX + 15 wraps to 14 and UINT64_MAX - 14 + 15
    // wraps to 0. UINT64_MAX - 38 survives the padding but wraps to 8 once the 32 header bytes are
    // added.
    for (uint64_t size : {UINT64_MAX, UINT64_MAX - 14, UINT64_MAX - 38})
    {
        SCOPED_TRACE(size);
        EXPECT_EQ(allocator.Allocate(size, 16), nullptr);
        allocator.Reserve(size);
        EXPECT_EQ(CountChainedBlocks(allocator), 1);
        // A refused request must not move the position, or the room behind the first allocation
        // would be lost.
        EXPECT_EQ(allocator.GetCurrentPosition(), position);
    }
    EXPECT_NE(before, nullptr);
}

TEST(InPlaceAllocator, ARequestEndingAtTheBufferEndFitsAndOneByteMoreIsRefused)
{
    alignas(16) uint8_t buffer[64];
    // The first request shifts the position so that padding counts towards the end. After 3 bytes,
    // a request at alignment 4 starts at 4, so 60 bytes end exactly at 64 and 61 do not fit. In
    // the last case 8 + (UINT64_MAX - 7) wraps to 0, so comparing the computed end with the
    // buffer's end would wrongly accept it.
    const struct
    {
        uint64_t first;
        uint64_t size;
        uint64_t alignment;
        bool fits;
    } cases[] = {
        {0, 64, 16, true},         {0, 65, 16, false},
        {1, 48, 16, true},         {1, 49, 16, false},
        {3, 60, 4, true},          {3, 61, 4, false},
        {10, 54, 1, true},         {10, 55, 1, false},
        {0, UINT64_MAX, 1, false}, {8, UINT64_MAX - 7, 8, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.size << " at " << c.alignment);
        InPlaceAllocator allocator(buffer, sizeof(buffer));
        allocator.Allocate(c.first, 1);
        // Taken before the request under test, because a refusal must leave the position here and
        // not at the rounded-up address. After 1 byte, a refused request at alignment 16 leaves it
        // at 1.
        uint8_t* position = allocator.GetCurrentPosition();
        void* result = allocator.Allocate(c.size, c.alignment);
        if (c.fits)
        {
            EXPECT_EQ(AddressOf(result) % c.alignment, 0u);
            // Each fitting case is chosen to end at byte 64, so the position has to meet the
            // buffer's end exactly.
            EXPECT_EQ(allocator.GetCurrentPosition(), buffer + sizeof(buffer));
        }
        else
        {
            EXPECT_EQ(result, nullptr);
            EXPECT_EQ(allocator.GetCurrentPosition(), position);
        }
    }
}

TEST(HalvornAllocator, AllocatesAlignedMemoryUnderItsLabel)
{
    HalvornAllocator allocator(MemoryLabel::Animation);
    EXPECT_EQ(allocator.GetLabel(), MemoryLabel::Animation);
    for (uint64_t alignment : {1u, 4u, 8u, 16u})
    {
        void* p = allocator.Allocate(40, alignment);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(AddressOf(p) % alignment, 0u);
        memset(p, 1, 40);
        allocator.Deallocate(p);
    }
    allocator.Deallocate(nullptr);
}

TEST(OffsetPtr, ZeroReadsAsNullAndATargetIsReachedFromTheFieldsOwnAddress)
{
    struct Holder
    {
        OffsetPtr<int> pointer;
        int value;
    } holder{};
    // An offset of zero stands for null, so a zero-filled record has null pointers without any
    // set-up.
    EXPECT_TRUE(holder.pointer.IsNull());
    EXPECT_EQ(holder.pointer.Get(), nullptr);
    holder.value = 7;
    holder.pointer = &holder.value;
    // The offset counts bytes from the pointer field itself. The field sits at 0 and takes 8
    // bytes, and value follows it at 8.
    EXPECT_EQ(holder.pointer.GetOffset(), 8);
    EXPECT_EQ(*holder.pointer, 7);
    // A copy by assignment keeps pointing at the same target from its own address.
    Holder copy = holder;
    // The copy lies at another address, so its offset had to be worked out again. Had the raw 8
    // been copied, it would lead to copy.value.
    EXPECT_EQ(copy.pointer.Get(), &holder.value);
    holder.pointer = nullptr;
    EXPECT_EQ(holder.pointer.GetOffset(), 0);
}

namespace
{
// A blob with arrays of each alignment, one of them nested inside the elements of another.
struct FlatLeaf
{
    uint32_t count;
    OffsetPtr<uint8_t> flags;
};

// The fields take 64 bytes, with each 8-byte pointer on an 8-byte boundary: vectors at 8, leaves
// at 24, values at 40, missing at 48 and valuesAgain at 56. The offsets expected in the blob test
// rest on this layout.
struct FlatRoot
{
    uint32_t vectorCount;
    OffsetPtr<halvorn::float4> vectors;
    uint32_t leafCount;
    OffsetPtr<FlatLeaf> leaves;
    uint32_t valueCount;
    OffsetPtr<uint32_t> values;
    OffsetPtr<uint32_t> missing;
    // The same array twice: each field gets its own copy.
    OffsetPtr<uint32_t> valuesAgain;
};

// Writes the root and then visits its fields in the order they are declared. A field added to
// FlatRoot needs its call at the matching place here.
void WriteFlatRoot(BlobWriter& writer, const FlatRoot& root)
{
    using halvorn::memory::FlattenOffsetArray;
    using halvorn::memory::FlattenValueArray;
    writer.PushBlock(sizeof(FlatRoot), &root, 16);
    writer.WriteValue(root.vectorCount);
    FlattenValueArray(writer, root.vectors, root.vectorCount, 16);
    writer.WriteValue(root.leafCount);
    // The function runs for the leaf elements and writes each one's count before its flags, which
    // is how the nested arrays get into the blob. The flags are bytes and need no alignment beyond
    // 1.
    FlattenOffsetArray(writer, root.leaves, root.leafCount, 8, [](BlobWriter& w, const FlatLeaf& leaf) {
        w.WriteValue(leaf.count);
        FlattenValueArray(w, leaf.flags, leaf.count, 1);
    });
    writer.WriteValue(root.valueCount);
    FlattenValueArray(writer, root.values, root.valueCount, 4);
    // A count of zero appends nothing and leaves the field null, which ExpectFlatRootValues
    // checks.
    FlattenValueArray(writer, root.missing, 0, 4);
    FlattenValueArray(writer, root.valuesAgain, root.valueCount, 4);
    writer.PopBlock();
}

// Run on both copies of the blob. A failed ASSERT returns from this function only, so the calling
// test goes on with its next step.
void ExpectFlatRootValues(const FlatRoot& root)
{
    ASSERT_EQ(root.vectorCount, 2u);
    // An offset inside the blob is only as aligned as the blob's own start, so this holds when the
    // whole blob lies at a 16-byte aligned address.
    EXPECT_EQ(AddressOf(root.vectors.Get()) % 16, 0u);
    EXPECT_EQ(root.vectors[1].z, 7.0f);
    ASSERT_EQ(root.leafCount, 2u);
    EXPECT_EQ(AddressOf(root.leaves.Get()) % 8, 0u);
    EXPECT_EQ(root.leaves[0].count, 3u);
    EXPECT_EQ(root.leaves[0].flags[2], 1);
    EXPECT_EQ(root.leaves[1].count, 1u);
    EXPECT_EQ(root.leaves[1].flags[0], 9);
    ASSERT_EQ(root.valueCount, 3u);
    EXPECT_EQ(root.values[2], 30u);
    EXPECT_TRUE(root.missing.IsNull());
    EXPECT_NE(root.valuesAgain.Get(), root.values.Get());
    EXPECT_EQ(root.valuesAgain[0], 10u);
}
}

TEST(BlobFlattening, AFlattenedBlobReadsTheSameAfterAPlainByteCopyToAnotherAddress)
{
    halvorn::float4 vectors[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    uint8_t flags0[3] = {0, 0, 1};
    uint8_t flags1[1] = {9};
    FlatLeaf leaves[2] = {{3, OffsetPtr<uint8_t>(flags0)}, {1, OffsetPtr<uint8_t>(flags1)}};
    uint32_t values[3] = {10, 20, 30};
    FlatRoot root{};
    root.vectorCount = 2;
    root.vectors = vectors;
    root.leafCount = 2;
    root.leaves = leaves;
    root.valueCount = 3;
    root.values = values;
    root.valuesAgain = values;

    dynamic_array<uint8_t> bytes(MemoryLabel::TempAlloc);
    BlobWriter writer(bytes, 0, BlobWriter::kRunningPlatform);
    WriteFlatRoot(writer, root);

    // Root at 0; targets appended depth first at their alignments: the vectors at 64 (16), the
    // leaves at 96 (8), the first leaf's flags at 128, the second's at 131 (1), the values at 132 (4)
    // and their copy at 144.
    ASSERT_EQ(bytes.size(), 156u);
    int64_t vectorOffset;
    memcpy(&vectorOffset, bytes.data() + offsetof(FlatRoot, vectors), 8);
    // The stored number is relative to the field and not to the start of the blob: the vectors at
    // 64 minus the field at 8 gives 56.
    EXPECT_EQ(vectorOffset, 64 - int64_t(offsetof(FlatRoot, vectors)));

    ChainedAllocator allocator(4096);
    // Takes the first 16 bytes of the block, so the blob is not copied to the very start of the
    // data.
    allocator.Allocate(16, 16);
    FlatRoot* first = halvorn::memory::CopyFlattenedBlob<FlatRoot>(bytes, allocator);
    ExpectFlatRootValues(*first);
    // A second copy at another 16-byte aligned address, byte for byte.
    std::vector<halvorn::float4> elsewhere(bytes.size() / 16 + 4);
    // Three elements in is 48 bytes. The vector has 156 / 16 + 4 = 13 elements, or 208 bytes,
    // which leaves 160 for the 156 of the blob.
    uint8_t* moved = reinterpret_cast<uint8_t*>(elsewhere.data() + 3);
    memcpy(moved, first, bytes.size());
    // Wipes the first copy, so a pointer in the moved one that still led back to it would read
    // zeros and fail the check.
    memset(static_cast<void*>(first), 0, bytes.size());
    ExpectFlatRootValues(*reinterpret_cast<FlatRoot*>(moved));
}

TEST(BlobFlattening, ABlobRebuiltInItsOwnBufferFitsAndALargerOneFallsBackToNull)
{
    dynamic_array<uint8_t> bytes(MemoryLabel::TempAlloc);
    bytes.resize_uninitialized(80);
    memset(bytes.data(), 5, 80);
    alignas(16) uint8_t buffer[80];
    InPlaceAllocator fits(buffer, sizeof(buffer));
    // The blob is exactly as long as the buffer and starts at its first byte, so the copy needs no
    // spare room for alignment.
    EXPECT_EQ(halvorn::memory::CopyFlattenedBlob<uint8_t>(bytes, fits), buffer);
    EXPECT_EQ(buffer[79], 5);
    bytes.push_back(5);
    InPlaceAllocator tooSmall(buffer, sizeof(buffer));
    // One byte more, 81 in an 80-byte buffer, makes the allocator return null, and the copy passes
    // that on to its caller.
    EXPECT_EQ(halvorn::memory::CopyFlattenedBlob<uint8_t>(bytes, tooSmall), nullptr);
}
