/*
 * Drives mutexes, semaphores and threads from real threads and checks what they leave behind: who
 * may take a lock, thread names, the per-thread temporary stack, quit flags, priorities and sleep
 * times. A thread entry takes one untyped pointer, so tests that need data pass a small struct or
 * the Thread itself. What a thread writes there is read only after WaitForExit or pthread_join.
 * That data lives on the test's own stack, so a test must not return before its thread has ended.
 * Problems reported as log text are matched through a console capture.
 */
#include "Runtime/CoreServices/Memory/MemoryAllocation.h"
#include "Runtime/CoreServices/Memory/StackAllocator.h"
#include "Runtime/CoreServices/Memory/TLSAllocator.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/CoreServices/Threads/Semaphore.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <pthread.h>
#include <string>

namespace
{
using kestrum::test::ConsoleCapture;

TEST(Mutex, RecursiveLockLetsOthersInOnlyAfterTheLastUnlock)
{
    Mutex mutex;
    mutex.Lock();
    mutex.Lock();
    // The owning thread could take a recursive mutex again, so its own attempt would prove
    // nothing. A fresh thread tries instead, and gives the lock back if it got it so that later
    // attempts start equal.
    auto tryFromOtherThread = [&mutex] {
        struct Attempt
        {
            Mutex* mutex;
            bool taken = false;
        } attempt{&mutex};
        Thread thread;
        thread.Run(
            [](void* data) -> void* {
                Attempt* a = static_cast<Attempt*>(data);
                a->taken = a->mutex->TryLock();
                if (a->taken)
                    a->mutex->Unlock();
                return nullptr;
            },
            &attempt);
        thread.WaitForExit(QuitSignal::kDontSend);
        return attempt.taken;
    };
    // Two holds are open here and one after the first Unlock, so both attempts fail; the third
    // succeeds because the count has reached zero.
    EXPECT_FALSE(tryFromOtherThread());
    mutex.Unlock();
    EXPECT_FALSE(tryFromOtherThread());
    mutex.Unlock();
    EXPECT_TRUE(tryFromOtherThread());
}

// The defaults are the opposite of what the test expects, so an entry that never ran cannot pass
// for a good one.
struct EntryReport
{
    char systemName[32] = {};
    bool hadStack = false;
    bool tempFromStack = false;
    bool mainThread = true;
    int overflowLabel = -1;
};

void* ReportingEntry(void* data)
{
    EntryReport* report = static_cast<EntryReport*>(data);
    pthread_getname_np(pthread_self(), report->systemName, sizeof(report->systemName));
    StackAllocator* stack = TLSAllocator<StackAllocator>::GetCurrentAllocator();
    report->hadStack = stack != nullptr;
    void* temp = AllocateWithLabel(256, 16, MemoryLabel::TempAlloc, 0, __FILE__, __LINE__);
    // Has to be checked before the block is freed: the stack is non-empty only because this
    // allocation is still on it.
    report->tempFromStack = stack != nullptr && stack->Contains(temp) && !stack->IsEmpty();
    report->overflowLabel = stack != nullptr ? ToInt(stack->GetOverflowLabel()) : -1;
    FreeWithLabel(temp, MemoryLabel::TempAlloc);
    report->mainThread = CurrentThreadIsMainThread();
    return data;
}

TEST(Semaphore, SignalReleasesAWaiter)
{
    Semaphore semaphore;
    // Signalled before anyone waits: the semaphore must keep the permit, or the next line would
    // block for ever.
    semaphore.Signal();
    semaphore.WaitForSignal(); // a permit is there: no blocking

    struct Shared
    {
        Semaphore semaphore;
        bool done = false;
    } shared;
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, nullptr,
                  [](void* data) -> void* {
                      Shared* s = static_cast<Shared*>(data);
                      s->semaphore.WaitForSignal();
                      s->done = true;
                      return nullptr;
                  },
                  &shared),
              0);
    // May come before or after the new thread starts to wait. The permit is kept, so neither order
    // loses the wake-up.
    shared.semaphore.Signal();
    pthread_join(thread, nullptr);
    EXPECT_TRUE(shared.done);
}

TEST(Thread, EntryRunsWithATemporaryStackAndItsName)
{
    const char* names[] = {"BackgroundWorker", "BatchDeleteObjects", "Worker Thread"};
    // Linux keeps 15 characters of a thread name plus the terminator. "BackgroundWorker" has 16
    // and loses its last letter, while "Worker Thread" has 13 and fits.
    const char* systemNames[] = {"BackgroundWorke", "BatchDeleteObje", "Worker Thread"};
    for (int i = 0; i < 3; ++i)
    {
        EntryReport report;
        Thread thread;
        thread.SetName(names[i]);
        ASSERT_TRUE(thread.Run(&ReportingEntry, &report));
        thread.WaitForExit(QuitSignal::kDontSend);
        EXPECT_FALSE(thread.IsRunning());
        EXPECT_STREQ(report.systemName, systemNames[i]);
        EXPECT_TRUE(report.hadStack);
        EXPECT_TRUE(report.tempFromStack);
        EXPECT_EQ(report.overflowLabel, ToInt(MemoryLabel::TempOverflow));
        EXPECT_FALSE(report.mainThread);
    }
    EXPECT_TRUE(CurrentThreadIsMainThread());
    // The main thread's stack overflows to another label than the stacks of started threads, which
    // use TempOverflow.
    EXPECT_EQ(TLSAllocator<StackAllocator>::GetCurrentAllocator()->GetOverflowLabel(), MemoryLabel::TempJobAlloc);
}

TEST(Thread, QuitIsSignalledBeforeTheJoin)
{
    Thread thread;
    ASSERT_TRUE(thread.Run(
        [](void* data) -> void* {
            Thread* self = static_cast<Thread*>(data);
            // Only the quit flag ends this loop, so WaitForExit would hang if it joined before
            // raising the flag.
            while (!self->IsQuitSignaled())
                Thread::Sleep(0);
            return nullptr;
        },
        &thread));
    EXPECT_TRUE(thread.IsRunning());
    thread.WaitForExit(QuitSignal::kSend);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_TRUE(thread.IsQuitSignaled());
}

TEST(Thread, JoiningAFinishedThreadLogsNothing)
{
    ConsoleCapture console;
    Thread thread;
    ASSERT_TRUE(thread.Run([](void*) -> void* { return nullptr; }, nullptr));
    // Spins until the entry has returned, so that the wait below meets a thread that is already
    // finished.
    while (thread.IsRunning())
        Thread::Sleep(0);
    thread.WaitForExit(QuitSignal::kDontSend);
    EXPECT_EQ(console.Text(), "");
}

TEST(Thread, JoiningItselfIsLoggedAndNotWaitedFor)
{
    ConsoleCapture console;
    Thread thread;
    thread.SetName("Selfish");
    std::atomic<bool> started{false};
    struct Context
    {
        Thread* thread;
        std::atomic<bool>* started;
    } context{&thread, &started};
    ASSERT_TRUE(thread.Run(
        [](void* data) -> void* {
            Context* c = static_cast<Context*>(data);
            // Holds the thread back until Run has returned in the test, so the self-join cannot
            // overlap with the start still in progress.
            while (!c->started->load())
                Thread::Sleep(0);
            c->thread->WaitForExit(QuitSignal::kDontSend);
            return nullptr;
        },
        &context));
    started = true;
    // The thread's failed self-join cleared the handle, so only the running flag tells its end.
    while (thread.IsRunning())
        Thread::Sleep(0);
    EXPECT_EQ(console.Count("***Thread 'Selfish' tried to join itself!***"), 1);
    EXPECT_EQ(console.Count("Error joining threads: "), 1);
}

TEST(Thread, RefusedStartIsReportedAndLeavesNothingRunning)
{
    ConsoleCapture console;
    Thread thread;
    thread.SetName("Huge");
    // No system can give a thread a stack of 2^62 bytes.
    EXPECT_FALSE(thread.Run([](void*) -> void* { return nullptr; }, nullptr, size_t(1) << 62));
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(console.Count("Thread 'Huge' could not be started"), 1);
    // Nothing was started, so the wait must return without attempting a join; the error count of 0
    // below shows it.
    thread.WaitForExit(QuitSignal::kSend);
    EXPECT_EQ(console.Count("Error joining threads"), 0);
}

TEST(Thread, PriorityLevels)
{
    const struct
    {
        // Level 1 lies halfway between minimum and default: (15 + 31) / 2 = 23. Level 2 gives the
        // default and level 4 the maximum, while 0 and 3 both give the minimum. With all bounds at
        // 0 the result is 0.
        int level, defaultPriority, minimum, maximum, expected;
    } rows[] = {
        {1, 31, 15, 47, 23}, {4, 31, 15, 47, 47}, {2, 31, 15, 47, 31},
        {0, 31, 15, 47, 15}, {3, 31, 15, 47, 15}, {1, 0, 0, 0, 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Thread::ComputePriorityValue(row.level, row.defaultPriority, row.minimum, row.maximum), row.expected)
            << "level " << row.level;

    // On this system's default policy every level maps to the same priority; setting one on a
    // running thread must simply work.
    Thread thread;
    thread.SetPriority(Thread::kBelowNormalPriority);
    ASSERT_TRUE(thread.Run([](void*) -> void* { return nullptr; }, nullptr));
    // The first priority was chosen before the thread existed; this one changes it after the
    // start, and GetPriority must report the later choice.
    thread.SetPriority(Thread::kHighPriority);
    EXPECT_EQ(thread.GetPriority(), Thread::kHighPriority);
    thread.WaitForExit(QuitSignal::kDontSend);
}

TEST(Thread, SleepDurations)
{
    const timespec oneAndAHalf = Thread::SleepDuration(1.5);
    EXPECT_EQ(oneAndAHalf.tv_sec, 1);
    EXPECT_EQ(oneAndAHalf.tv_nsec, 500000000);
    const timespec zero = Thread::SleepDuration(0);
    EXPECT_EQ(zero.tv_sec, 0);
    EXPECT_EQ(zero.tv_nsec, 0);
    // 1.5 microseconds come back as 1000 ns, not 1500: the fraction is cut to whole microseconds
    // before it becomes nanoseconds.
    const timespec small = Thread::SleepDuration(0.0000015);
    EXPECT_EQ(small.tv_sec, 0);
    EXPECT_EQ(small.tv_nsec, 1000);
}
}
