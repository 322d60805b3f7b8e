/*
 * Exercises a queue of heap-allocated calls through two globals: a call appends its letter to a
 * trace when it runs, and its destructor raises a count. The tests enqueue such calls, drain the
 * queue with ExecuteAll and compare the globals, so order, ownership and loss show as plain text
 * and numbers. The fixture resets both before each test, because they outlive the queue and its
 * calls.
 */
#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/MainThreadJobQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
std::string g_Trace;
int g_Destroyed = 0;

class TraceCall : public MainThreadCall
{
public:
    TraceCall(char letter, MainThreadJobQueue* requeueInto = nullptr) : m_Letter(letter), m_Requeue(requeueInto) {}
    ~TraceCall() override { ++g_Destroyed; }
    void Run() override
    {
        g_Trace += m_Letter;
        // Happens while ExecuteAll is still draining, so the queue has to accept an Enqueue from
        // inside a call it is running.
        if (m_Requeue != nullptr)
            m_Requeue->Enqueue(KS_NEW(TraceCall, MemoryLabel::MessageLoop)('+'));
    }

private:
    char m_Letter;
    MainThreadJobQueue* m_Requeue;
};

class MainThreadJobQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Trace.clear();
        g_Destroyed = 0;
    }
};

TEST_F(MainThreadJobQueueTest, TheProcessQueueExistsAfterInitialisationAndStartsEmpty)
{
    ExecuteRuntimeInitializations();
    MainThreadJobQueue* queue = GetMainThreadJobQueue();
    ASSERT_NE(queue, nullptr);
    queue->ExecuteAll();
    EXPECT_EQ(g_Trace, "");
}

TEST_F(MainThreadJobQueueTest, RunsAndDestroysCallsInOrder)
{
    MainThreadJobQueue queue;
    // More calls than preallocated nodes.
    for (char letter = 'a'; letter < 'a' + 12; ++letter)
        queue.Enqueue(KS_NEW(TraceCall, MemoryLabel::MessageLoop)(letter));
    // A null call leaves no mark: the trace stays at twelve letters and the count at 12.
    queue.Enqueue(nullptr);
    queue.ExecuteAll();
    EXPECT_EQ(g_Trace, "abcdefghijkl");
    EXPECT_EQ(g_Destroyed, 12);
    queue.ExecuteAll();
    EXPECT_EQ(g_Trace, "abcdefghijkl");
}

TEST_F(MainThreadJobQueueTest, CallQueuedByACallRunsInTheSameDrain)
{
    MainThreadJobQueue queue;
    queue.Enqueue(KS_NEW(TraceCall, MemoryLabel::MessageLoop)('x', &queue));
    queue.ExecuteAll();
    EXPECT_EQ(g_Trace, "x+");
}

TEST_F(MainThreadJobQueueTest, CallsFromOtherThreadsAllRun)
{
    MainThreadJobQueue queue;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back([&queue] {
            for (int i = 0; i < 25; ++i)
                queue.Enqueue(KS_NEW(TraceCall, MemoryLabel::MessageLoop)('.'));
        });
    }
    // Joining first puts all 4 * 25 = 100 calls in the queue before the drain. The calls then run
    // on this thread alone, which matters because g_Trace has no lock.
    for (std::thread& thread : threads)
        thread.join();
    queue.ExecuteAll();
    EXPECT_EQ(g_Trace, std::string(100, '.'));
}

TEST_F(MainThreadJobQueueTest, DestroyingTheQueueDestroysPendingCallsWithoutRunningThem)
{
    {
        // The inner scope ends the queue's life before the globals are checked.
        MainThreadJobQueue queue;
        queue.Enqueue(KS_NEW(TraceCall, MemoryLabel::MessageLoop)('a'));
        queue.Enqueue(KS_NEW(TraceCall, MemoryLabel::MessageLoop)('b'));
    }
    EXPECT_EQ(g_Trace, "");
    EXPECT_EQ(g_Destroyed, 2);
}
}
