// Threads registering their first blocks in the same ranges at once: each range gets one shard,
// and every thread sees that one. Built into the ThreadSanitizer build too.

#include "Runtime/CoreServices/Memory/RangeShardTable.h"

#include <gtest/gtest.h>

#include <barrier>
#include <cstdint>
#include <thread>
#include <vector>

namespace
{
// A table of its own, apart from the registries' tables and the other tests'.
typedef RangeShardTable<7> Table;

TEST(RangeShardTableConcurrency, ARangeFirstUsedByManyThreadsAtOnceGetsOneShard)
{
    constexpr int kThreads = 8;
    constexpr int kRanges = 64;
    const uintptr_t base = uintptr_t(0x5B00) << 32;
    std::vector<std::vector<int>> seen(kThreads, std::vector<int>(kRanges, -1));
    std::barrier start(kThreads);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread)
    {
        threads.emplace_back([&, thread] {
            start.arrive_and_wait();
            // Every thread goes through the ranges in its own order.
            for (int i = 0; i < kRanges; ++i)
            {
                const int range = (i * (2 * thread + 1)) % kRanges;
                const uintptr_t address = base + (static_cast<uintptr_t>(range) << Table::kRangeShift) + 64 * thread;
                seen[thread][range] = Table::Assign(reinterpret_cast<const void*>(address));
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    for (int range = 0; range < kRanges; ++range)
    {
        const int shard = seen[0][range];
        EXPECT_GE(shard, 0);
        EXPECT_LT(shard, 7);
        for (int thread = 1; thread < kThreads; ++thread)
            EXPECT_EQ(seen[thread][range], shard) << "range " << range << ", thread " << thread;
        const uintptr_t address = base + (static_cast<uintptr_t>(range) << Table::kRangeShift);
        EXPECT_EQ(Table::Find(reinterpret_cast<const void*>(address)), shard);
    }
}
}
