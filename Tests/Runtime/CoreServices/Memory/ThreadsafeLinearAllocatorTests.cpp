/*
 * Checks a linear allocator that carves allocations from a few large blocks, counts the live ones
 * in each block and reuses a block once its count is back to zero. Requests that no block can take
 * go to TempOverflow and are counted separately. A tag in the eight bytes before each payload
 * records the block, the overflow state and whether the allocation is live, and the tests read it
 * directly. ConsoleCapture must exist before the call whose message is counted.
 */
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Memory/ThreadsafeLinearAllocator.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
using kestrum::test::ConsoleCapture;

constexpr int32_t kBlock = 256 * 1024;

class LinearAllocatorTest : public ::testing::Test
{
protected:
    BaseAllocator* Overflow() { return GetMemoryLabelManager().GetAllocator(MemoryLabel::TempOverflow); }
};

TEST_F(LinearAllocatorTest, TagAndLayout)
{
    ThreadsafeLinearAllocator linear(kBlock, 4, "TEST");
    char* a = static_cast<char*>(linear.Allocate(100, 16));
    char* b = static_cast<char*>(linear.Allocate(100, 64));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 64, 0u);
    EXPECT_EQ(linear.GetPtrSize(a), 100u);
    uint64_t tag;
    // memcpy reads the tag without aliasing trouble. Bits 32 to 59 hold the live or freed mark,
    // and the low nine bits hold the block index with the overflow flag at bit 8.
    memcpy(&tag, a - 8, 8);
    EXPECT_EQ((tag >> 32) & 0xFFFFFFF, ThreadsafeLinearAllocator::kLiveTag);
    EXPECT_EQ(tag & 0x1FF, 0u) << "block 0, not overflow";
    EXPECT_TRUE(linear.Contains(a));
    EXPECT_GE(linear.GetAllocatedMemorySize(), 200u);
    // Up to four blocks are allowed, but only one is reserved until it is needed.
    EXPECT_EQ(linear.GetReservedMemorySize(), static_cast<size_t>(kBlock));
    linear.Deallocate(a);
    memcpy(&tag, a - 8, 8);
    EXPECT_EQ((tag >> 32) & 0xFFFFFFF, ThreadsafeLinearAllocator::kFreedTag);
    linear.Deallocate(b);
    EXPECT_EQ(linear.GetLiveAllocations(0), 0);
}

TEST_F(LinearAllocatorTest, DoubleFreeIsLoggedOnceAndIgnored)
{
    ThreadsafeLinearAllocator linear(kBlock, 4, "TEST");
    void* a = linear.Allocate(32, 16);
    // The second allocation keeps the count meaningful: two live, one after the first free. If the
    // repeated free were counted too, it would drop to 0 and the block could be reused under b.
    void* b = linear.Allocate(32, 16);
    ConsoleCapture console;
    linear.Deallocate(a);
    linear.Deallocate(a);
    EXPECT_EQ(console.Count("Invalid memory pointer was detected in ThreadsafeLinearAllocator::Deallocate!"), 1);
    EXPECT_EQ(linear.GetLiveAllocations(0), 1) << "the second free changed nothing";
    linear.Deallocate(b);
}

TEST_F(LinearAllocatorTest, BlockSizedRequestsGoToTempOverflow)
{
    ThreadsafeLinearAllocator linear(kBlock, 4, "TEST");
    const size_t usedBefore = Overflow()->GetAllocatedMemorySize();
    // The request alone is as large as a block, so with its tag it can never fit in one, not even
    // an empty one.
    char* big = static_cast<char*>(linear.Allocate(kBlock, 16));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(linear.GetOverflowCount(), 1);
    EXPECT_TRUE(linear.Contains(big));
    EXPECT_GT(Overflow()->GetAllocatedMemorySize(), usedBefore);
    uint64_t tag;
    memcpy(&tag, big - 8, 8);
    EXPECT_NE(tag & (1u << 8), 0u);
    memset(big, 0x3C, kBlock);
    linear.Deallocate(big);
    EXPECT_EQ(linear.GetOverflowCount(), 0);
    EXPECT_EQ(Overflow()->GetAllocatedMemorySize(), usedBefore);
}

TEST_F(LinearAllocatorTest, ASizeThatWrapsWithItsAlignmentIsRefused)
{
    ThreadsafeLinearAllocator linear(kBlock, 4, "TEST");
    // The size plus 16 for alignment and 8 for the tag passes SIZE_MAX by 4 and would wrap to 3.
    // Such a sum would look like a tiny request that fits, so null is returned and the overflow
    // allocator is not tried.
    EXPECT_EQ(linear.Allocate(SIZE_MAX - 20, 16), nullptr);
    EXPECT_EQ(linear.GetOverflowCount(), 0);
}

TEST_F(LinearAllocatorTest, FullBlockIsReusedOnceEmpty)
{
    ThreadsafeLinearAllocator linear(kBlock, 4, "TEST");
    // At most 26 requests of 10000 bytes fit in 262144, so the loop ends when a later one has to
    // switch blocks.
    std::vector<void*> first;
    while (linear.GetCurrentBlock() == 0)
        first.push_back(linear.Allocate(10000, 16));
    // The last request switched to a fresh block 1.
    void* inSecond = first.back();
    // Taken out of the list so that the frees below empty block 0 and leave block 1 in use.
    first.pop_back();
    EXPECT_EQ(linear.GetCurrentBlock(), 1);
    EXPECT_EQ(linear.GetBlockCount(), 2);
    for (void* block : first)
        linear.Deallocate(block);
    EXPECT_EQ(linear.GetLiveAllocations(0), 0);
    // Fill block 1: the switch reuses block 0 instead of taking a third.
    std::vector<void*> second{inSecond};
    while (linear.GetCurrentBlock() == 1)
        second.push_back(linear.Allocate(10000, 16));
    EXPECT_EQ(linear.GetCurrentBlock(), 0);
    EXPECT_EQ(linear.GetBlockCount(), 2);
    for (void* block : second)
        linear.Deallocate(block);
}

TEST_F(LinearAllocatorTest, WithNoBlockLeftRequestsOverflowUntilABlockEmpties)
{
    ThreadsafeLinearAllocator linear(kBlock, 1, "TEST");
    std::vector<void*> blocks;
    // Five requests take 250000 bytes and the sixth would pass 262144. With a limit of one block
    // there is nothing to switch to, so the sixth overflows and the current block becomes -1.
    while (linear.GetCurrentBlock() == 0)
        blocks.push_back(linear.Allocate(50000, 16));
    EXPECT_EQ(linear.GetCurrentBlock(), -1);
    EXPECT_EQ(linear.GetOverflowCount(), 1);
    // Even 16 bytes overflow now, because no block is current.
    void* overflowed = linear.Allocate(16, 16);
    EXPECT_EQ(linear.GetOverflowCount(), 2);
    // The list holds the five allocations of block 0 and the one that overflowed, so the overflow
    // count falls from 2 to 1.
    for (void* block : blocks)
        linear.Deallocate(block);
    EXPECT_EQ(linear.GetCurrentBlock(), 0) << "the emptied block became current again";
    EXPECT_EQ(linear.GetOverflowCount(), 1);
    linear.Deallocate(overflowed);
    EXPECT_EQ(linear.GetOverflowCount(), 0);
}

TEST_F(LinearAllocatorTest, ReallocateKeepsOrMoves)
{
    ThreadsafeLinearAllocator linear(kBlock, 4, "TEST");
    char* a = static_cast<char*>(linear.Allocate(100, 16));
    memset(a, 'q', 100);
    EXPECT_EQ(linear.Reallocate(a, 50, 16), a);
    char* moved = static_cast<char*>(linear.Reallocate(a, 500, 16));
    EXPECT_NE(moved, a);
    // Byte 99 lies past the 50 bytes of the shrink, so the move must copy by the original 100
    // bytes.
    EXPECT_EQ(moved[99], 'q');
    linear.Deallocate(moved);
}

TEST_F(LinearAllocatorTest, CleanupReportsLiveAllocationsOnce)
{
    ThreadsafeLinearAllocator linear(kBlock, 4, "TEST");
    void* live = linear.Allocate(64, 16);
    ConsoleCapture console;
    // Allocations may live across frames, so an ordinary frame reports nothing; only clean-up
    // treats a live one as a leak.
    linear.FrameMaintenance(FrameMaintenanceMode::kFrame);
    EXPECT_EQ(console.Count("There are remaining Allocations"), 0);
    linear.FrameMaintenance(FrameMaintenanceMode::kCleanup);
    EXPECT_EQ(console.Count(
                  "There are remaining Allocations on the JobTempAlloc. This is a leak, and will impact performance"),
              1);
    linear.Deallocate(live);
    console.Clear();
    linear.FrameMaintenance(FrameMaintenanceMode::kCleanup);
    EXPECT_EQ(console.Count("There are remaining Allocations"), 0);
}
}
