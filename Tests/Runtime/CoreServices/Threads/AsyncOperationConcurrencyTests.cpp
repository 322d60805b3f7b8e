/*
 * Stresses the reference count of AsyncOperation from several threads and checks that it is
 * deleted exactly once. The main thread takes one reference for each worker before starting any,
 * then drops its own, so the object lives until the last holder lets go, whichever thread that is.
 * The deletions are counted outside the object and read after all threads are joined.
 */
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/AsyncOperation.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
std::atomic<int> g_Deleted{0};

class CountedOperation : public AsyncOperation
{
public:
    ~CountedOperation() override { g_Deleted.fetch_add(1); }
    bool IsDone() override { return false; }
    float GetProgress() override { return 0.0f; }
};

TEST(AsyncOperationConcurrency, HoldersOnManyThreadsDeleteTheOperationExactlyOnce)
{
    kestrum::test::EnsureMemoryManagerStarted();
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    for (int run = 0; run < 20; ++run)
    {
        g_Deleted = 0;
        CountedOperation* operation = KS_NEW(CountedOperation, MemoryLabel::NewDelete)();
        // Each thread holds a reference of its own and retains and releases around it.
        for (int i = 0; i < kThreads; ++i)
            operation->Retain();
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i)
        {
            threads.emplace_back([operation] {
                // 20000 / 20 gives 1000 rounds per thread in each of the 20 runs, so the final
                // releases meet 20 times.
                for (int round = 0; round < kRounds / 20; ++round)
                {
                    operation->Retain();
                    operation->Release();
                }
                operation->Release();
            });
        }
        // The creator lets go while the others still work.
        operation->Release();
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(g_Deleted.load(), 1);
    }
}
}
