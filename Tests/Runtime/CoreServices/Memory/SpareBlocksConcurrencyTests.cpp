// Small freed blocks kept for reuse under many threads: blocks move between threads and are freed
// on other threads than the ones that allocated them, so spares are kept in one thread's usual
// address range and taken in another's. No block may be handed out twice while it lives, each must
// hold the whole of its request, and the statistics must come back to nothing. Built into the
// ThreadSanitizer build too.

#include "Runtime/CoreServices/Memory/KestrumDefaultAllocatorImpl.h"
#include "Runtime/CoreServices/Memory/LowLevelAllocator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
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

TEST(SpareBlocksConcurrency, BlocksPassedBetweenThreadsStayWholeAndDistinct)
{
    SpareKeepingAllocator allocator("TEST");
    std::mutex handOverLock;
    std::vector<Handed> handOver;
    std::atomic<int> damaged{0};

    auto checkAndFree = [&](const Handed& handed) {
        bool whole = allocator.GetPtrSize(handed.block) == handed.size;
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
            ASSERT_NE(block, nullptr);
            ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % static_cast<uintptr_t>(alignment), 0u);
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

    EXPECT_EQ(damaged.load(), 0);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
    EXPECT_EQ(allocator.GetBookkeepingMemorySize(), 0u);
}
}
