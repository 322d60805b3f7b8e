/*
 * Exercises a stack allocator that places allocations one above another in a single block of
 * memory and sends what does not fit to the allocator behind an overflow label. The first tests
 * build private stacks and watch their counters; the last three go through the memory label
 * manager and the stack that belongs to a thread. Growth needs a set order of calls: a request
 * overflows, its size is kept as a peak, the overflow allocation is freed, and only then does
 * frame maintenance enlarge the block.
 */
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Memory/StackAllocator.h"
#include "Runtime/CoreServices/Memory/TLSAllocator.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>

namespace
{

constexpr size_t KiB = 1024;

// Covers all six orders because a free below the top cannot lower the top at once. Such an
// allocation is only marked, and its space comes back once everything above it has been freed too.
TEST(StackAllocatorTest, FreesInAnyOrderEmptyTheStack)
{
    // Each row frees three allocations A, B, C in the given order; the stack is empty afterwards
    // and the top follows the live allocations.
    const struct
    {
        const char* order;
    } rows[] = {{"CBA"}, {"ABC"}, {"BAC"}, {"ACB"}, {"CAB"}, {"BCA"}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.order);
        StackAllocator stack(64 * KiB, MemoryLabel::TempOverflow, "TEST");
        void* blocks[3];
        for (int i = 0; i < 3; ++i)
            blocks[i] = stack.Allocate(100 + i, 16);
        // The requests are 100, 101 and 102 bytes, so the total is 303 without any alignment
        // padding. Bookkeeping is 16 bytes for each live allocation, which makes 48.
        EXPECT_EQ(stack.GetAllocatedMemorySize(), 303u);
        EXPECT_EQ(stack.GetBookkeepingMemorySize(), 48u);
        for (int i = 0; i < 3; ++i)
        {
            // Turns the letter into an index: "BAC" frees blocks 1, 0 and 2.
            const int index = row.order[i] - 'A';
            EXPECT_TRUE(stack.TryDeallocate(blocks[index]));
            // The count drops with each free, including one that only marks its block, so it reads
            // 2, 1, 0 in every row.
            EXPECT_EQ(stack.GetNumberOfAllocations(), 2 - i);
        }
        EXPECT_TRUE(stack.IsEmpty());
        EXPECT_EQ(stack.GetAllocatedMemorySize(), 0u);
        EXPECT_EQ(stack.GetBookkeepingMemorySize(), 0u);
        // The space is reclaimed: the next allocation starts where the first did.
        void* again = stack.Allocate(100, 16);
        EXPECT_EQ(again, blocks[0]);
        stack.Deallocate(again);
    }
}

TEST(StackAllocatorTest, FreeingTheLowerOfTwoThenTheUpperEmptiesAtOnce)
{
    StackAllocator stack(64 * KiB, MemoryLabel::TempOverflow, "TEST");
    void* a = stack.Allocate(32, 16);
    void* b = stack.Allocate(32, 16);
    stack.Deallocate(a);
    EXPECT_FALSE(stack.IsEmpty());
    // The allocation is already freed, but b above it still holds the stack up. Contains therefore
    // answers by address range here, not by whether the allocation is live.
    EXPECT_TRUE(stack.Contains(a)) << "inside the block of a non-empty stack";
    stack.Deallocate(b);
    EXPECT_TRUE(stack.IsEmpty());
    // A second free of a marked block changes nothing.
    stack.Deallocate(a);
    EXPECT_EQ(stack.GetNumberOfAllocations(), 0);
}

TEST(StackAllocatorTest, AZeroSizedBlockThatFillsTheStackStillFreesIntoIt)
{
    // Fill the stack up to its last header, so that a zero-sized block would end exactly at the
    // block's end, where an overflow block is told apart from a stack block.
    StackAllocator stack(1 * KiB, MemoryLabel::TempOverflow, "TEST");
    // With 16 bytes of header the filler takes 992 + 16 = 1008 of the 1024 bytes. The 16 left are
    // just enough for the next header.
    void* filler = stack.Allocate(1 * KiB - 32, 16);
    ASSERT_TRUE(stack.Contains(filler));
    void* last = stack.Allocate(0, 16);
    ASSERT_NE(last, nullptr);
    // The payload address equals the end of the block. A range check that left out that end would
    // take the pointer for an overflow allocation and hand it to an allocator that never made it.
    EXPECT_TRUE(stack.TryDeallocate(last));
    EXPECT_TRUE(stack.TryDeallocate(filler));
    EXPECT_TRUE(stack.IsEmpty());
}

TEST(StackAllocatorTest, OverflowThenGrowthAtMaintenance)
{
    BaseAllocator* overflow = GetMemoryLabelManager().GetAllocator(MemoryLabel::TempOverflow);
    StackAllocator stack(64 * KiB, MemoryLabel::TempOverflow, "TEST");
    // 100 KiB cannot fit in the 64 KiB block, so the request is passed on. The stack still answers
    // for the pointer, and callers can free it through the stack without knowing where it came
    // from.
    void* big = stack.Allocate(100 * KiB, 16);
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(overflow->Contains(big));
    EXPECT_TRUE(stack.Contains(big));
    EXPECT_EQ(stack.GetOverflowBytes(), 100 * 1024);
    EXPECT_EQ(stack.GetPeakOverflowBytes(), 100 * 1024);

    // Nothing changes while the overflow block is live.
    stack.FrameMaintenance(FrameMaintenanceMode::kFrame);
    EXPECT_EQ(stack.GetBlockSize(), 64 * KiB);

    stack.Deallocate(big);
    EXPECT_FALSE(overflow->Contains(big));
    EXPECT_EQ(stack.GetOverflowBytes(), 0);
    stack.FrameMaintenance(FrameMaintenanceMode::kFrame);
    // The old size plus the peak is 64 + 100 = 164 KiB, which rounds up to 256 KiB. The growth
    // uses up the peak, so it starts again from 0.
    EXPECT_EQ(stack.GetBlockSize(), 256 * KiB);
    EXPECT_EQ(stack.GetReservedMemorySize(), 256 * KiB);
    EXPECT_EQ(stack.GetPeakOverflowBytes(), 0);

    // Now it fits.
    void* fits = stack.Allocate(100 * KiB, 16);
    EXPECT_FALSE(overflow->Contains(fits));
    stack.Deallocate(fits);
}

TEST(StackAllocatorGrowth, Sizes)
{
    // These results fit a sum of block size and overflow that is rounded up to a power of two
    // while small and to whole MiB when larger. One byte over 64 KiB gives 128 KiB, while one byte
    // over 2 MiB gives 3 MiB and not 4.
    EXPECT_EQ(StackAllocator::GrownBlockSize(64 * KiB, 100 * KiB), 256 * KiB);
    EXPECT_EQ(StackAllocator::GrownBlockSize(64 * KiB, 1), 128 * KiB);
    EXPECT_EQ(StackAllocator::GrownBlockSize(1024 * KiB, 1), 2048 * KiB);
    EXPECT_EQ(StackAllocator::GrownBlockSize(2048 * KiB, 1), 3072 * KiB);
}

TEST(StackAllocatorTest, ReallocateTheTopInPlaceAndOthersByMoving)
{
    StackAllocator stack(64 * KiB, MemoryLabel::TempOverflow, "TEST");
    char* a = static_cast<char*>(stack.Allocate(64, 16));
    char* b = static_cast<char*>(stack.Allocate(64, 16));
    memset(a, 'a', 64);
    memset(b, 'b', 64);
    // The top grows in place.
    EXPECT_EQ(stack.Reallocate(b, 1000, 16), b);
    EXPECT_EQ(stack.GetPtrSize(b), 1000u);
    // The total follows the new size: 64 bytes for a and 1000 for b.
    EXPECT_EQ(stack.GetAllocatedMemorySize(), 1064u);
    // A lower allocation shrinks in place but must move to grow.
    EXPECT_EQ(stack.Reallocate(a, 32, 16), a);
    // Growing a in place would run into b, which lies directly above it. The contents must move
    // along, and the old copy must be released, or the stack would not be empty at the end.
    char* moved = static_cast<char*>(stack.Reallocate(a, 128, 16));
    EXPECT_NE(moved, a);
    // Only the first 32 bytes are checked, since the shrink gave up the rest.
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(moved[i], 'a');
    stack.Deallocate(moved);
    stack.Deallocate(b);
    EXPECT_TRUE(stack.IsEmpty());
}

// An overflow allocator that claims its blocks are enormous, so that maintenance asks the
// system for a block it cannot have.
class BoastingAllocator : public BaseAllocator
{
public:
    BoastingAllocator() : BaseAllocator("BOASTING") {}
    void* Allocate(size_t size, int) override
    {
        void* block = malloc(size);
        m_Blocks.insert(block);
        return block;
    }
    void* Reallocate(void*, size_t, int) override { return nullptr; }
    void Deallocate(void* pointer) override
    {
        // The entry goes before the memory does, because malloc may hand the same address out
        // again.
        m_Blocks.erase(pointer);
        free(pointer);
    }
    bool Contains(const void* pointer) const override { return m_Blocks.count(pointer) != 0; }
    // Reports 2^60 bytes for every block, whatever malloc was asked for. The stack takes its
    // overflow figures from here, so a request of 100 KiB later asks for a block of at least that
    // size.
    size_t GetPtrSize(const void*) const override { return size_t(1) << 60; }

private:
    std::set<const void*> m_Blocks;
};

TEST(StackAllocatorTest, GrowthThatTheSystemRefusesKeepsTheOldBlock)
{
    BoastingAllocator boasting;
    const MemoryLabel label = GetMemoryLabelManager().AddCustomLabel(&boasting);
    {
        // The inner scope destroys the stack before its label is removed, so the stack never
        // outlives the allocator it overflows into.
        StackAllocator stack(64 * KiB, label, "TEST");
        void* big = stack.Allocate(100 * KiB, 16);
        stack.Deallocate(big);
        stack.FrameMaintenance(FrameMaintenanceMode::kFrame);
        EXPECT_EQ(stack.GetBlockSize(), 64 * KiB);
        EXPECT_NE(stack.GetPeakOverflowBytes(), 0) << "kept for the next try";
        // Writing the whole allocation shows that the old block is still mapped and usable after
        // the refused growth, not merely that its size is still reported.
        void* small = stack.Allocate(1000, 16);
        ASSERT_NE(small, nullptr);
        memset(small, 1, 1000);
        stack.Deallocate(small);
        EXPECT_TRUE(stack.IsEmpty());
    }
    GetMemoryLabelManager().RemoveCustomLabel(label);
}

TEST(StackAllocatorTest, ResizeOnlyWhileEmpty)
{
    StackAllocator stack(64 * KiB, MemoryLabel::TempOverflow, "TEST");
    void* a = stack.Allocate(16, 16);
    // A live allocation points into the current block, so replacing the block would leave that
    // pointer dangling. The request is refused and nothing changes.
    EXPECT_FALSE(stack.ResizeBlock(256 * KiB));
    stack.Deallocate(a);
    EXPECT_TRUE(stack.ResizeBlock(256 * KiB));
    EXPECT_EQ(stack.GetReservedMemorySize(), 256 * KiB);
}

TEST(StackAllocatorTest, ManagerResizesAndMaintainsTheCallingThreadsStack)
{
    struct Report
    {
        size_t resized = 0;
        size_t grown = 0;
    } report;
    // Runs on a thread of its own because the manager calls act on the calling thread's stack, and
    // the main thread's stack should keep its size for other tests.
    Thread thread;
    ASSERT_TRUE(thread.Run(
        [](void* data) -> void* {
            Report* r = static_cast<Report*>(data);
            MemoryLabelManager& manager = GetMemoryLabelManager();
            manager.SetTempAllocatorSize(256 * KiB);
            StackAllocator* stack = TLSAllocator<StackAllocator>::GetCurrentAllocator();
            r->resized = stack->GetBlockSize();
            // 300 KiB exceeds the 256 KiB just set, so this overflows. It has to be freed before
            // maintenance, which does not grow the block while an overflow allocation is live. The
            // sum of 556 KiB then rounds up to 1024 KiB.
            void* big = AllocateWithLabel(300 * KiB, 16, MemoryLabel::TempAlloc, 0, __FILE__, __LINE__);
            FreeWithLabel(big, MemoryLabel::TempAlloc);
            manager.ThreadTempAllocFrameMaintenance();
            r->grown = stack->GetBlockSize();
            return nullptr;
        },
        &report));
    // The report lives on this stack frame and is read only after the thread has ended, so it
    // needs no lock.
    thread.WaitForExit(QuitSignal::kDontSend);
    EXPECT_EQ(report.resized, 256 * KiB);
    EXPECT_EQ(report.grown, 1024 * KiB);
}

TEST(StackAllocatorTest, ThreadWithoutSetUpGetsTempAllocThroughTempOverflow)
{
    struct Report
    {
        // Each field starts as the opposite of what is expected, so a thread body that did not run
        // cannot pass.
        bool hadStack = true;
        bool fromOverflow = false;
        bool freed = false;
        bool reallocated = false;
    } report;
    pthread_t thread;
    // A raw pthread skips the set-up that Thread::Run gives, and so has no stack allocator of its
    // own.
    ASSERT_EQ(pthread_create(
                  &thread, nullptr,
                  [](void* data) -> void* {
                      Report* r = static_cast<Report*>(data);
                      BaseAllocator* overflow = GetMemoryLabelManager().GetAllocator(MemoryLabel::TempOverflow);
                      r->hadStack = TLSAllocator<StackAllocator>::GetCurrentAllocator() != nullptr;
                      void* block = AllocateWithLabel(200, 16, MemoryLabel::TempAlloc, 0, __FILE__, __LINE__);
                      r->fromOverflow = overflow->Contains(block);
                      // Reallocation under the same label must find the overflow allocator again,
                      // since there is still no stack to ask.
                      block = ReallocateWithLabel(block, 5000, 16, MemoryLabel::TempAlloc, 0, __FILE__, __LINE__);
                      r->reallocated = block != nullptr && overflow->Contains(block);
                      FreeWithLabel(block, MemoryLabel::TempAlloc);
                      r->freed = !overflow->Contains(block);
                      return nullptr;
                  },
                  &report),
              0);
    pthread_join(thread, nullptr);
    EXPECT_FALSE(report.hadStack);
    EXPECT_TRUE(report.fromOverflow);
    EXPECT_TRUE(report.reallocated);
    EXPECT_TRUE(report.freed);
}

TEST(StackAllocatorTest, MainThreadTempAllocUsesItsStackAndOverflowsIntoTheJobAllocator)
{
    StackAllocator* stack = TLSAllocator<StackAllocator>::GetCurrentAllocator();
    ASSERT_NE(stack, nullptr);
    BaseAllocator* job = GetMemoryLabelManager().GetAllocator(MemoryLabel::TempJobAlloc);
    void* small = AllocateWithLabel(64, 16, MemoryLabel::TempAlloc, 0, __FILE__, __LINE__);
    EXPECT_EQ(GetMemoryLabelManager().GetAllocatorContainingPtr(small),
              GetMemoryLabelManager().GetAllocator(MemoryLabel::TempAlloc));
    // 2 MiB is more than the main thread's stack has room for. Here the overflow goes to the job
    // allocator, unlike the private stacks above, which were given TempOverflow.
    void* large = AllocateWithLabel(2 * 1024 * KiB, 16, MemoryLabel::TempAlloc, 0, __FILE__, __LINE__);
    EXPECT_TRUE(job->Contains(large));
    FreeWithLabel(large, MemoryLabel::TempAlloc);
    FreeWithLabel(small, MemoryLabel::TempAlloc);
    EXPECT_TRUE(stack->IsEmpty());
}
}
