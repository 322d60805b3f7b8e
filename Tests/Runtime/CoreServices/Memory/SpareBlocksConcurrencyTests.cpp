// Small freed blocks kept for reuse under many threads, by the default and the operator-new
// allocators: blocks move between threads and are freed on other threads than the ones that
// allocated them, so spares are kept in one thread's usual address range and taken in another's. No block may be handed out twice while it lives, each must
// hold the whole of its request, and the statistics must come back to nothing. Built into the
// ThreadSanitizer build too.

#include "Runtime/CoreServices/Memory/IphoneNewLabelAllocator.h"
#include "Runtime/CoreServices/Memory/KestrumDefaultAllocatorImpl.h"
#include "Runtime/CoreServices/Memory/LowLevelAllocator.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
// The system heap with spares kept in every build.
struct SpareKeepingHeap : LowLevelAllocator
{
    static constexpr bool kKeepSpareBlocks = true;
};
typedef KestrumDefaultAllocator<SpareKeepingHeap> SpareKeepingAllocator;

constexpr int kThreads = 6;
constexpr int kStepsPerThread = 4000;

struct Handed
{
    unsigned char* block;
    size_t size;
    unsigned char mark;
};

// Sizes over the spare classes and past them, a few with a stricter alignment.
size_t SizeOf(int thread, int step)
{
    const uint32_t mixed = static_cast<uint32_t>(thread * 7919 + step * 104729);
    return mixed % 11 == 0 ? 4097 + mixed % 900 : 1 + mixed % 4096;
}

// Runs kThreads threads that allocate, hand every other block to whichever thread asks next and
// free blocks, checking each block's bytes and size (holdsRequest(block, size)) before it is freed;
// returns the number of damaged or refused blocks.
template<class Allocator, class HoldsRequest>
int PassBlocksBetweenThreads(Allocator& allocator, HoldsRequest holdsRequest)
{
    std::mutex handOverLock;
    std::vector<Handed> handOver;
    std::atomic<int> damaged{0};

    auto checkAndFree = [&](const Handed& handed) {
        bool whole = holdsRequest(handed.block, handed.size);
        for (size_t i = 0; i < handed.size; ++i)
            whole = whole && handed.block[i] == handed.mark;
        if (!whole)
            damaged.fetch_add(1);
        if (!allocator.TryDeallocate(handed.block))
            damaged.fetch_add(1);
    };

    auto work = [&](int thread) {
        std::vector<Handed> mine;
        for (int step = 0; step < kStepsPerThread; ++step)
        {
            const size_t size = SizeOf(thread, step);
            const int alignment = step % 13 == 0 ? 64 : 16;
            auto* block = static_cast<unsigned char*>(allocator.Allocate(size, alignment));
            if (block == nullptr || reinterpret_cast<uintptr_t>(block) % static_cast<uintptr_t>(alignment) != 0)
            {
                damaged.fetch_add(1);
                return;
            }
            const auto mark = static_cast<unsigned char>(thread * 31 + step);
            memset(block, mark, size);
            mine.push_back({block, size, mark});
            // Every other block goes to whichever thread asks next; some are freed here.
            if (step % 2 == 0)
            {
                std::lock_guard<std::mutex> lock(handOverLock);
                handOver.push_back(mine.back());
                mine.pop_back();
            }
            if (mine.size() > 8)
            {
                checkAndFree(mine.front());
                mine.erase(mine.begin());
            }
            Handed taken{};
            {
                std::lock_guard<std::mutex> lock(handOverLock);
                if (!handOver.empty())
                {
                    taken = handOver.back();
                    handOver.pop_back();
                }
            }
            if (taken.block != nullptr)
                checkAndFree(taken);
        }
        for (const Handed& handed : mine)
            checkAndFree(handed);
    };

    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread)
        threads.emplace_back(work, thread);
    for (std::thread& thread : threads)
        thread.join();
    for (const Handed& handed : handOver)
        checkAndFree(handed);
    return damaged.load();
}

TEST(SpareBlocksConcurrency, BlocksPassedBetweenThreadsStayWholeAndDistinct)
{
    SpareKeepingAllocator allocator("TEST");
    EXPECT_EQ(PassBlocksBetweenThreads(
                  allocator, [&](const void* block, size_t size) { return allocator.GetPtrSize(block) == size; }),
              0);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
    EXPECT_EQ(allocator.GetBookkeepingMemorySize(), 0u);
}

// The operator-new allocator keeps spares by the usable size of a block without a header: every
// block handed out must still hold its whole request, wherever it was freed.
TEST(SpareBlocksConcurrency, OperatorNewBlocksPassedBetweenThreadsStayWholeAndDistinct)
{
    IphoneNewLabelAllocator allocator;
    EXPECT_EQ(PassBlocksBetweenThreads(
                  allocator, [&](const void* block, size_t size) { return allocator.GetPtrSize(block) >= size; }),
              0);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
}

// A system heap whose threads each have a heap of their own in a 64 MiB range, neighbours in one
// reserved stretch of address space (the way the system heap gives threads their own arenas).
// Blocks are carved in order and never reused, so an address tells which heap it came from.
struct ThreadRangeHeap
{
    static constexpr bool kKeepSpareBlocks = true;
    static constexpr uintptr_t kRangeBytes = uintptr_t(64) << 20;

    // The range the calling thread's blocks come from.
    static inline thread_local int t_Range = 0;

    static uintptr_t Base()
    {
        // Two ranges from a 128 MiB boundary, so that they differ only in their lowest range bit.
        static const uintptr_t base = [] {
            void* reserved = mmap(nullptr, 4 * kRangeBytes, PROT_READ | PROT_WRITE,
                                  MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
            if (reserved == MAP_FAILED)
                abort();
            return (reinterpret_cast<uintptr_t>(reserved) + 2 * kRangeBytes - 1) & ~(2 * kRangeBytes - 1);
        }();
        return base;
    }
    static int RangeOf(const void* pointer)
    {
        return static_cast<int>((reinterpret_cast<uintptr_t>(pointer) - Base()) / kRangeBytes);
    }
    static void* Malloc(size_t size)
    {
        static std::mutex lock;
        static uintptr_t used[2] = {};
        std::lock_guard<std::mutex> guard(lock);
        const uintptr_t offset = used[t_Range];
        used[t_Range] += (size + 15) & ~size_t(15);
        if (used[t_Range] > kRangeBytes)
            abort();
        return reinterpret_cast<void*>(Base() + static_cast<uintptr_t>(t_Range) * kRangeBytes + offset);
    }
    static void* Realloc(void*, size_t, size_t) { return nullptr; }
    static void Free(void*, size_t) {}
    static void* CallocArray(size_t count, size_t elementSize) { return Malloc(count * elementSize); }
};

// A thread takes spares from its own heap's range only. A block it frees for another thread goes
// back to that thread's range and serves that thread again; the freeing thread does not move over
// to live on it (which would have two threads share one shard lock from then on).
TEST(SpareBlocksConcurrency, BlocksFreedForAnotherThreadServeThatThreadAgain)
{
    KestrumDefaultAllocator<ThreadRangeHeap> allocator("TEST");
    void* mine = allocator.Allocate(100, 16);
    ASSERT_EQ(ThreadRangeHeap::RangeOf(mine), 0);

    void* theirs = nullptr;
    void* theirNext = nullptr;
    std::thread other([&] {
        ThreadRangeHeap::t_Range = 1;
        theirs = allocator.Allocate(100, 16);
        EXPECT_TRUE(allocator.TryDeallocate(mine));
        theirNext = allocator.Allocate(100, 16);
    });
    other.join();
    EXPECT_EQ(ThreadRangeHeap::RangeOf(theirs), 1);
    EXPECT_EQ(ThreadRangeHeap::RangeOf(theirNext), 1) << "the other thread took a spare from this thread's range";
    EXPECT_FALSE(allocator.Contains(mine));

    void* again = allocator.Allocate(112, 16);
    EXPECT_EQ(again, mine) << "the block freed on the other thread serves this thread again";
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 3);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 100u + 100u + 112u);
    for (void* block : {again, theirs, theirNext})
        EXPECT_TRUE(allocator.TryDeallocate(block));
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
    EXPECT_EQ(allocator.GetBookkeepingMemorySize(), 0u);
}
}
