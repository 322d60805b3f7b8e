/*
 * Checks a block pool, a handle allocator and reference-counted weak pointer data by exact
 * results. Pool and handle allocator both reuse the last freed item first, which lets the tests
 * name the block or index that must come next. A handle holds its slot index in the low 24 bits
 * and a generation in the top 8; reusing a slot raises the generation, so older handles to it are
 * refused. Slot 0 is never handed out, which leaves 0 free to mean failure. Refused requests are
 * made under a ConsoleCapture so that their messages can be counted.
 */
#include "Runtime/CoreServices/Containers/HandleAllocator.h"
#include "Runtime/CoreServices/Containers/MemoryPool.h"
#include "Runtime/CoreServices/Containers/WeakPtrSharedData.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace
{
using kestrum::test::ConsoleCapture;

// Blocks are at least 8 bytes, chunks are rounded up to a multiple of 4096, and the blocks per
// chunk are the quotient rounded down. For blocks of 12 and a chunk of 4097, the chunk becomes
// 8192 and holds 682 blocks with 8 bytes left over.
TEST(PoolAndHandleTest, PoolChunkArithmetic)
{
    const struct
    {
        int blockSize;
        int chunkSize;
        int expectedBlock;
        int expectedChunk;
        int expectedBlocksPerChunk;
    } rows[] = {
        {4, 100, 8, 4096, 512},
        {24, 4096, 24, 4096, 170},
        {32, 32768, 32, 32768, 1024},
        {12, 4097, 12, 8192, 682},
        // A block larger than the chunk still gets a chunk that holds it.
        {5000, 4096, 5000, 8192, 1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.blockSize);
        MemoryPool pool(false, "test", row.blockSize, row.chunkSize, MemoryLabel::PoolAlloc);
        EXPECT_EQ(pool.GetBlockSize(), row.expectedBlock);
        EXPECT_EQ(pool.GetChunkSize(), row.expectedChunk);
        EXPECT_EQ(pool.GetBlocksPerChunk(), row.expectedBlocksPerChunk);
        // Construction allocates no chunk; the first Allocate does.
        EXPECT_EQ(pool.GetChunkCount(), 0u);
        void* block = pool.Allocate();
        ASSERT_NE(block, nullptr);
        // Writes the whole reported size, so a block of 4 must really have the 8 bytes it claims.
        memset(block, 0xAB, static_cast<size_t>(row.expectedBlock));
        pool.Deallocate(block);
    }
}

TEST(PoolAndHandleTest, PoolHandsOutBlocksInAddressOrderAndGrowsByChunks)
{
    MemoryPool pool(false, "test", 4, 100, MemoryLabel::PoolAlloc, 16);
    std::vector<char*> blocks;
    for (int i = 0; i < 512; ++i)
        blocks.push_back(static_cast<char*>(pool.Allocate()));
    EXPECT_EQ(pool.GetChunkCount(), 1u);
    // The requested alignment of 16 holds for the start of the chunk; with blocks 8 bytes apart,
    // only every second block has it.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[0]) % 16, 0u);
    for (int i = 1; i < 512; ++i)
        ASSERT_EQ(blocks[i], blocks[0] + 8 * i);
    // The 513th block needs a second chunk.
    char* next = static_cast<char*>(pool.Allocate());
    EXPECT_EQ(pool.GetChunkCount(), 2u);
    // The second chunk may lie on either side of the first, so both are accepted.
    EXPECT_TRUE(next < blocks[0] || next >= blocks[0] + 4096);
    // Freed blocks come back last-in, first-out; null is ignored.
    pool.Deallocate(blocks[10]);
    pool.Deallocate(blocks[20]);
    pool.Deallocate(nullptr);
    EXPECT_EQ(pool.Allocate(), blocks[20]);
    EXPECT_EQ(pool.Allocate(), blocks[10]);
}

TEST(PoolAndHandleTest, OversizeRequestIsRefusedWithoutTouchingTheFreeList)
{
    MemoryPool pool(false, "test", 24, 4096, MemoryLabel::PoolAlloc);
    void* first = pool.Allocate(24);
    pool.Deallocate(first);
    ConsoleCapture console;
    EXPECT_EQ(pool.Allocate(25), nullptr);
    EXPECT_EQ(console.Count("requested larger amount than block size! requested: 25, blocksize: 24"), 1);
    // Getting the freed block back shows that the refused request did not take it off the list.
    EXPECT_EQ(pool.Allocate(1), first);
}

TEST(PoolAndHandleTest, HandleGenerations)
{
    constexpr uint32_t kGeneration = 1u << 24;
    HandleAllocator handles(MemoryLabel::DynamicArray);
    const uint32_t first = handles.Allocate();
    // Slot 1 in generation 1, or 0x01000001; after the free and reuse below it becomes 0x02000001.
    EXPECT_EQ(first, kGeneration + 1);
    EXPECT_TRUE(handles.IsValid(first));
    handles.Free(first);
    EXPECT_FALSE(handles.IsValid(first));
    const uint32_t second = handles.Allocate();
    EXPECT_EQ(second, 2 * kGeneration + 1);
    EXPECT_FALSE(handles.IsValid(first));
    EXPECT_TRUE(handles.IsValid(second));
    EXPECT_FALSE(handles.IsValid(0));
    // The highest index with generation 0: a slot this allocator has not created yet, so the check
    // must not read beyond its slots.
    EXPECT_FALSE(handles.IsValid(0x00FFFFFF));
    // Returns the bare index without a generation; slot 1 is still held by the second handle.
    EXPECT_EQ(handles.AllocateIndex(), 2u);
}

TEST(PoolAndHandleTest, FreedIndicesAreReusedLastFreedFirst)
{
    HandleAllocator handles(MemoryLabel::DynamicArray);
    uint32_t allocated[6];
    for (uint32_t& handle : allocated)
        handle = handles.Allocate();
    EXPECT_EQ(HandleAllocator::GetIndex(allocated[5]), 6u);
    handles.Free(allocated[2]); // index 3
    handles.Free(allocated[4]); // index 5
    // Index 5 was freed after 3 and so comes first; once both are taken, a new slot 7 is made.
    EXPECT_EQ(HandleAllocator::GetIndex(handles.Allocate()), 5u);
    EXPECT_EQ(HandleAllocator::GetIndex(handles.Allocate()), 3u);
    EXPECT_EQ(HandleAllocator::GetIndex(handles.Allocate()), 7u);
}

TEST(PoolAndHandleTest, GenerationWrapsAfter256Reuses)
{
    HandleAllocator handles(MemoryLabel::DynamicArray);
    const uint32_t original = handles.Allocate();
    uint32_t handle = original;
    // The generation starts at 1, and 256 steps bring it to 257, which is 1 again in 8 bits.
    for (int i = 0; i < 256; ++i)
    {
        handles.Free(handle);
        handle = handles.Allocate();
    }
    // The 8-bit generation came round: the stale handle compares valid again.
    EXPECT_EQ(handle, original);
    EXPECT_TRUE(handles.IsValid(original));
}

TEST(PoolAndHandleTest, FreeAllAndStaleFrees)
{
    HandleAllocator handles(MemoryLabel::DynamicArray);
    const uint32_t a = handles.Allocate();
    const uint32_t b = handles.Allocate();
    const uint32_t c = handles.Allocate();
    handles.Free(b);
    // Freeing the same slot twice, an index that was never handed out or slot 0 changes nothing.
    {
        ConsoleCapture console;
        handles.Free(b);
        EXPECT_EQ(console.Count("stale handle"), 1);
    }
    handles.FreeIndex(99);
    handles.FreeIndex(0);
    handles.FreeAll();
    EXPECT_FALSE(handles.IsValid(a));
    EXPECT_FALSE(handles.IsValid(c));
    std::set<uint32_t> indices;
    for (int i = 0; i < 4; ++i)
        indices.insert(HandleAllocator::GetIndex(handles.Allocate()));
    // A set, because the order after FreeAll is not part of the check. Slots 1 to 3 are used again
    // and 4 is new; with slot 0 that makes five.
    EXPECT_EQ(indices, (std::set<uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(handles.GetSlotCount(), 5u);
}

TEST(PoolAndHandleTest, AStaleHandleIsRefusedAndLeavesTheSlotsNewOwnerLive)
{
    HandleAllocator handles(MemoryLabel::DynamicArray);
    const uint32_t stale = handles.Allocate();
    handles.Free(stale);
    const uint32_t owner = handles.Allocate();
    ASSERT_EQ(HandleAllocator::GetIndex(owner), HandleAllocator::GetIndex(stale));

    ConsoleCapture console;
    handles.Free(stale);
    EXPECT_EQ(console.Count("stale handle"), 1);
    EXPECT_TRUE(handles.IsValid(owner));
    // The slot was not put on the free list: the next handle takes a new one.
    EXPECT_NE(HandleAllocator::GetIndex(handles.Allocate()), HandleAllocator::GetIndex(owner));
    // Freeing 0 is silent, unlike freeing a stale handle: the message count stays at 1.
    handles.Free(0);
    EXPECT_EQ(console.Count("stale handle"), 1);
}

TEST(PoolAndHandleTest, IndicesStopAtTwentyFourBits)
{
    HandleAllocator handles(MemoryLabel::DynamicArray);
    uint32_t last = 0;
    // Takes every index there is without freeing one, so the next request has no slot left.
    for (uint32_t i = 1; i <= HandleAllocator::kMaxIndex; ++i)
        last = handles.Allocate();
    EXPECT_EQ(HandleAllocator::GetIndex(last), HandleAllocator::kMaxIndex);
    EXPECT_TRUE(handles.IsValid(last));
    {
        ConsoleCapture console;
        EXPECT_EQ(handles.Allocate(), 0u);
        EXPECT_EQ(console.Entries().size(), 1u);
    }
    // A freed slot at the top is handed out again; then the allocator is full once more.
    handles.Free(last);
    const uint32_t again = handles.Allocate();
    EXPECT_EQ(HandleAllocator::GetIndex(again), HandleAllocator::kMaxIndex);
    // Only this slot was freed, once, so its generation is 2.
    EXPECT_EQ(HandleAllocator::GetGeneration(again), 2u);
    ConsoleCapture console;
    EXPECT_EQ(handles.Allocate(), 0u);
    // Slot 0 was never handed out.
    EXPECT_FALSE(handles.IsValid(1u << 24));
}

struct Target;

// Keeps the target as a plain pointer that is never followed, so a declared but undefined Target
// is enough and the test can pass the address of an int.
struct TargetData : WeakPtrSharedData
{
    // Static, so that it can still be read once the object is gone.
    static int destroyed;
    explicit TargetData(Target* owner) : WeakPtrSharedData(MemoryLabel::Audio), target(owner) {}
    ~TargetData() override { ++destroyed; }
    Target* target;
};
int TargetData::destroyed = 0;

TEST(PoolAndHandleTest, WeakPointerDataOutlivesItsTarget)
{
    TargetData::destroyed = 0;
    int object = 0;
    // The count starts at 1: that reference belongs to the target.
    TargetData* data = KS_NEW(TargetData, MemoryLabel::Audio)(reinterpret_cast<Target*>(&object));
    EXPECT_EQ(data->GetRefCount(), 1);
    EXPECT_EQ(data->GetMemoryLabel(), MemoryLabel::Audio);
    // Two weak pointers take a reference each.
    data->AddRef();
    data->AddRef();
    // The target dies: it clears the pointer and gives its reference back.
    data->target = nullptr;
    // The pointer has to be cleared before this call, because without weak pointers it would be
    // the last release and would destroy the data.
    data->Release();
    EXPECT_EQ(data->GetRefCount(), 2);
    EXPECT_EQ(data->target, nullptr);
    data->Release();
    EXPECT_EQ(TargetData::destroyed, 0);
    // The count goes from 1 to 0 and the data is destroyed, so from here only the static counter
    // may be read.
    data->Release();
    EXPECT_EQ(TargetData::destroyed, 1);
}
}
