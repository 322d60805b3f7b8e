#include "Runtime/CoreServices/Memory/DynamicHeapAllocatorLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace
{
// Threads that take the lock twice (the second time recursively) are never inside together, and
// the inner unlock keeps the lock held.
TEST(DynamicHeapAllocatorLock, ExcludesOtherThreadsAndNestsForItsHolder)
{
    DynamicHeapAllocatorLock lock;
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    int counter = 0; // plain: only ever changed under the lock

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&] {
            for (int round = 0; round < kRounds; ++round)
            {
                lock.Lock();
                if (inside.fetch_add(1) != 0)
                    ++overlaps;
                lock.Lock();
                ++counter;
                lock.Unlock();
                if (inside.load() != 1)
                    ++overlaps;
                inside.fetch_sub(1);
                lock.Unlock();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(counter, kThreads * kRounds);
}

// Threads that wait longer than they spin go to sleep; the holder's unlock lets every one of them in.
TEST(DynamicHeapAllocatorLock, SleepingWaitersAreWokenByTheHolder)
{
    DynamicHeapAllocatorLock lock;
    constexpr int kWaiters = 3;
    std::atomic<int> entered{0};
    std::atomic<int> started{0};

    lock.Lock();
    std::vector<std::thread> waiters;
    for (int t = 0; t < kWaiters; ++t)
    {
        waiters.emplace_back([&] {
            ++started;
            lock.Lock();
            ++entered;
            lock.Unlock();
        });
    }
    while (started.load() != kWaiters)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(entered.load(), 0);
    lock.Unlock();
    for (std::thread& thread : waiters)
        thread.join();
    EXPECT_EQ(entered.load(), kWaiters);
}
}
