// The default allocator's registry under many threads: blocks freed on other threads than the
// ones that allocated them, and ownership asked about addresses whose tables come and go. At
// every pause the statistics, the peak included, must be exact. Built into the ThreadSanitizer
// build too.

#include "Runtime/CoreServices/Memory/KestrumDefaultAllocator.h"
#include "Runtime/CoreServices/Memory/LowLevelAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
typedef KestrumDefaultAllocator<LowLevelAllocator> DefaultAllocator;

constexpr int kThreads = 6;
constexpr int kRounds = 24;

// How much thread t allocates in round r: the sizes change from round to round and from thread
// to thread, so that room below the peak must move between the registry's address ranges.
int BlockCount(int round, int thread)
{
    return 40 + ((round * 7 + thread * 13) % 5) * 60;
}

size_t BlockSize(int round, int thread, int index)
{
    return 16 + static_cast<size_t>((round * 31 + thread * 101 + index * 57) % 3000);
}

struct Totals
{
    size_t used = 0;
    int32_t count = 0;
};

TEST(BlockRegistryConcurrency, StatisticsAndPeakAreExactAtEveryPause)
{
    DefaultAllocator allocator("TEST");
    std::vector<std::vector<char*>> blocks(kThreads);
    std::vector<Totals> totals(kThreads);
    std::vector<std::atomic<char*>> probes(kThreads);
    for (std::atomic<char*>& probe : probes)
        probe.store(nullptr);

    size_t expectedPeak = 0;
    int failures = 0;
    char firstFailure[256] = "";
    std::atomic<bool> done{false};

    // Runs once per phase, on one thread, while all others wait.
    bool allocating = true;
    auto check = [&]() noexcept {
        size_t used = 0;
        int32_t count = 0;
        for (const Totals& total : totals)
        {
            used += total.used;
            count += total.count;
        }
        if (allocating)
            expectedPeak = std::max(expectedPeak, used);
        const bool exact = allocator.GetAllocatedMemorySize() == used && allocator.GetNumberOfAllocations() == count &&
                           allocator.GetPeakAllocatedMemorySize() == expectedPeak &&
                           allocator.GetReservedMemorySize() == used + 23 * static_cast<size_t>(count) &&
                           (count != 0 || allocator.GetBookkeepingMemorySize() == 0);
        if (!exact && failures++ == 0)
            snprintf(firstFailure, sizeof(firstFailure),
                     "%s: used %zu (expected %zu), count %d (%d), peak %zu (%zu), reserved %zu, bookkeeping %zu",
                     allocating ? "after growth" : "after frees", allocator.GetAllocatedMemorySize(), used,
                     allocator.GetNumberOfAllocations(), count, allocator.GetPeakAllocatedMemorySize(), expectedPeak,
                     allocator.GetReservedMemorySize(), allocator.GetBookkeepingMemorySize());
        allocating = !allocating;
    };
    std::barrier pause(kThreads, check);

    auto work = [&](int thread) {
        for (int round = 0; round < kRounds; ++round)
        {
            // Growth only: every block is allocated, some grown, none freed, so the peak of the
            // round is the total at its end.
            std::vector<char*>& mine = blocks[static_cast<size_t>(thread)];
            Totals& total = totals[static_cast<size_t>(thread)];
            for (int i = 0; i < BlockCount(round, thread); ++i)
            {
                size_t size = BlockSize(round, thread, i);
                char* block = static_cast<char*>(allocator.Allocate(size, 16));
                if (block == nullptr)
                    abort();
                block[0] = static_cast<char>(thread);
                if (i % 4 == 0)
                {
                    size += 200 + static_cast<size_t>(i);
                    block = static_cast<char*>(allocator.Reallocate(block, size, 16));
                    if (block == nullptr)
                        abort();
                    EXPECT_EQ(block[0], static_cast<char>(thread));
                }
                mine.push_back(block);
                probes[static_cast<size_t>(thread)].store(block, std::memory_order_relaxed);
                total.used += size;
                ++total.count;
            }
            pause.arrive_and_wait();

            // Each thread frees what its neighbour allocated.
            const int neighbour = (thread + 1) % kThreads;
            probes[static_cast<size_t>(neighbour)].store(nullptr, std::memory_order_relaxed);
            for (char* block : blocks[static_cast<size_t>(neighbour)])
            {
                EXPECT_EQ(block[0], static_cast<char>(neighbour));
                EXPECT_TRUE(allocator.TryDeallocate(block));
            }
            blocks[static_cast<size_t>(neighbour)].clear();
            totals[static_cast<size_t>(neighbour)] = Totals();
            pause.arrive_and_wait();
        }
    };

    // Meanwhile ownership is asked about foreign addresses and about blocks that may be freed
    // at that moment; the tables on their paths are created and freed under the question.
    std::thread prober([&]() {
        int onStack = 0;
        char* foreign = static_cast<char*>(malloc(64));
        while (!done.load(std::memory_order_relaxed))
        {
            EXPECT_FALSE(allocator.Contains(&onStack));
            EXPECT_FALSE(allocator.Contains(foreign));
            for (std::atomic<char*>& probe : probes)
            {
                if (char* block = probe.load(std::memory_order_relaxed))
                    (void)allocator.Contains(block + 16 * (reinterpret_cast<uintptr_t>(block) % 7));
            }
        }
        free(foreign);
    });

    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread)
        threads.emplace_back(work, thread);
    for (std::thread& thread : threads)
        thread.join();
    done.store(true);
    prober.join();

    EXPECT_EQ(failures, 0) << firstFailure;
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
    EXPECT_EQ(allocator.GetBookkeepingMemorySize(), 0u);
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), expectedPeak);
}
}
