// The store's worker thread sleeps while nothing is due: a scripted run asks it every frame whether
// it is idle, and an idle worker must not be woken to answer.

#include "Platform/StoreKit/StoreKitStandIn.h"
#include "Tests/Support/ThreadSwitchCounts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace kestrum::test;

namespace
{
storekit::StoreKitStandIn& WakeupTestStore()
{
    return storekit::StoreKitStandIn::Get();
}

long SleepsOfThread(int threadID)
{
    for (const ThreadSwitchCount& thread : ReadThreadSwitchCounts(0))
        if (thread.threadID == threadID)
            return thread.voluntary;
    return -1;
}

class StoreKitStandInWakeupTest : public ::testing::Test
{
protected:
    void TearDown() override { WakeupTestStore().Reset(); }
};
}

TEST_F(StoreKitStandInWakeupTest, WaitingForAnIdleWorkerLeavesItAsleepAndADueTaskStillRuns)
{
    std::atomic<double> now{0.0};
    WakeupTestStore().Reset();
    WakeupTestStore().SetClock([&now] { return now.load(); });
    std::atomic<int> ran{0};
    std::atomic<int> worker{0};
    WakeupTestStore().DispatchAfter(0, [&ran, &worker] {
        worker = static_cast<int>(gettid());
        ++ran;
    });
    WakeupTestStore().WaitIdle();
    ASSERT_EQ(ran.load(), 1);
    ASSERT_GT(worker.load(), 0);

    const long sleepsBefore = SleepsOfThread(worker.load());
    // Frames come milliseconds apart: a worker woken by one wait is back asleep before the next.
    for (int frame = 0; frame < 50; ++frame)
    {
        WakeupTestStore().WaitIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const long sleepsAfter = SleepsOfThread(worker.load());
    // The worker may finish going to sleep meanwhile; each woken look would be one more.
    EXPECT_LE(sleepsAfter - sleepsBefore, 2) << "woken by waits that found it idle";

    // A task that comes due by a clock moving without telling is still run before the wait returns.
    WakeupTestStore().DispatchAfter(1.0, [&ran] { ++ran; });
    WakeupTestStore().WaitIdle();
    EXPECT_EQ(ran.load(), 1);
    now = 2.0;
    WakeupTestStore().WaitIdle();
    EXPECT_EQ(ran.load(), 2);
}

TEST_F(StoreKitStandInWakeupTest, ATaskDueLaterLeavesTheWorkerAsleepUntilItIsDue)
{
    WakeupTestStore().Reset();
    std::atomic<int> worker{0};
    WakeupTestStore().DispatchAfter(0, [&worker] { worker = static_cast<int>(gettid()); });
    WakeupTestStore().WaitIdle();
    ASSERT_GT(worker.load(), 0);

    // As a product request retried after a delay: the worker sleeps until then, not in 20 ms naps.
    const auto dispatched = std::chrono::steady_clock::now();
    std::atomic<bool> ran{false};
    std::atomic<double> ranAfter{0.0};
    WakeupTestStore().DispatchAfter(0.4, [&] {
        ranAfter = std::chrono::duration<double>(std::chrono::steady_clock::now() - dispatched).count();
        ran = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // it goes to sleep
    const long sleepsBefore = SleepsOfThread(worker.load());
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_LE(SleepsOfThread(worker.load()) - sleepsBefore, 1) << "the worker woke to look before the task was due";

    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!ran.load() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(ran.load()) << "the task was never run";
    EXPECT_GE(ranAfter.load(), 0.4);
}
