// Stress of the lock-free containers, the lightweight semaphore and the job allocator from many
// threads; built alone into the ThreadSanitizer build as well.

#include "Runtime/CoreServices/Memory/MemoryAllocation.h"
#include "Runtime/CoreServices/Memory/ThreadsafeLinearAllocator.h"
#include "Runtime/CoreServices/Threads/AtomicQueue.h"
#include "Runtime/CoreServices/Threads/AtomicStack.h"
#include "Runtime/CoreServices/Threads/LightweightSemaphore.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

namespace
{
// Runs the lock-free stack and queue, the semaphore and the linear allocator from several threads
// at once and checks the totals once those threads are done. The two container tests share one
// helper, in which half of the threads put nodes in while the other half take them out, and the
// payloads taken are tallied at the end. The semaphore tests hold back the signal until the count
// shows that every waiter has arrived. The allocator test fills each span with its thread's own
// byte value, then frees half of the spans from the allocating thread and the rest from a
// different one.
constexpr int kProducers = 8;
constexpr int kConsumers = 8;
constexpr int kNodes = 100000;

using kestrum::test::RunThreads;

// Producers put every node in once; consumers take until all are seen. Each payload must be
// seen exactly once.
template<class Put, class Take>
std::vector<int> ProduceAndConsume(std::vector<AtomicNode>& nodes, Put put, Take take)
{
    // Payloads double as indices into this vector, so they must run from 0 to nodes.size() - 1
    // without gaps.
    std::vector<int> seen(nodes.size(), 0);
    std::atomic<int> taken{0};
    std::vector<std::vector<int>> perConsumer(kConsumers);
    RunThreads(kProducers + kConsumers, [&](int index) {
        if (index < kProducers)
        {
            // Each producer walks its own stride, so no node is put in twice: producer 3 puts
            // nodes 3, 11, 19 and so on.
            for (size_t i = static_cast<size_t>(index); i < nodes.size(); i += kProducers)
                put(&nodes[i]);
            return;
        }
        // Thread indices 8 to 15 map to slots 0 to 7. Each consumer appends only to its own vector
        // and the outer one is never resized, so no lock is needed.
        std::vector<int>& mine = perConsumer[static_cast<size_t>(index - kProducers)];
        // A null from take() only means empty at that moment, as producers may still be running,
        // so the shared count ends the loop and not the first null.
        while (taken.load() < static_cast<int>(nodes.size()))
        {
            if (AtomicNode* node = take())
            {
                // Payload 0 is stored as a null pointer, which is why the node is tested above and
                // not its data.
                mine.push_back(static_cast<int>(reinterpret_cast<intptr_t>(node->GetData(0))));
                taken.fetch_add(1);
            }
        }
    });
    // Tallied after the threads have finished, so plain ints are enough.
    for (const std::vector<int>& mine : perConsumer)
        for (int payload : mine)
            ++seen[static_cast<size_t>(payload)];
    return seen;
}

TEST(AtomicsConcurrency, StackHandsEveryNodeOutOnce)
{
    std::vector<AtomicNode> nodes(kNodes);
    for (int i = 0; i < kNodes; ++i)
        nodes[static_cast<size_t>(i)].SetData(0, reinterpret_cast<void*>(static_cast<intptr_t>(i)));
    AtomicStack* stack = AtomicStack::Create();
    const std::vector<int> seen = ProduceAndConsume(
        nodes, [&](AtomicNode* node) { stack->Push(node); }, [&] { return stack->Pop(); });
    // A lost node would show as 0 and one handed out twice as 2, so comparing with exactly 1
    // catches both.
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int count) { return count == 1; }));
    EXPECT_TRUE(stack->IsEmpty());
    AtomicStack::Destroy(stack);
}

TEST(AtomicsConcurrency, QueueHandsEveryPayloadOutOnce)
{
    std::vector<AtomicNode> nodes(kNodes);
    for (int i = 0; i < kNodes; ++i)
        nodes[static_cast<size_t>(i)].SetData(0, reinterpret_cast<void*>(static_cast<intptr_t>(i)));
    AtomicQueue* queue = AtomicQueue::Create();
    // The first dequeue hands out the queue's own dummy node, carrying the first payload.
    std::atomic<AtomicNode*> queueOwnNode{nullptr};
    const AtomicNode* begin = nodes.data();
    const AtomicNode* end = nodes.data() + nodes.size();
    const std::vector<int> seen = ProduceAndConsume(
        nodes, [&](AtomicNode* node) { queue->Enqueue(node); },
        [&]() -> AtomicNode* {
            AtomicNode* node = queue->Dequeue();
            // A node outside the vector's storage can only be the queue's own. Any consumer may be
            // the one to receive it, hence the atomic.
            if (node != nullptr && (node < begin || node >= end))
                queueOwnNode.store(node);
            return node;
        });
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int count) { return count == 1; }));
    EXPECT_TRUE(queue->IsEmpty());

    // The dummy is now one of the vector's nodes: put the queue's own node back in as the
    // dummy (the dequeue hands out the vector node) so that Destroy frees what it allocated.
    AtomicNode* own = queueOwnNode.load();
    ASSERT_NE(own, nullptr);
    queue->Enqueue(own);
    AtomicNode* last = queue->Dequeue();
    // The node that came out belongs to the vector, which frees it along with its storage, so the
    // queue no longer refers to vector memory.
    EXPECT_GE(last, begin);
    EXPECT_LT(last, end);
    AtomicQueue::Destroy(queue);
}

TEST(AtomicsConcurrency, LightweightSemaphoreWakesWaiters)
{
    // Three waiters bring the count to -3, and a signal of 1 wakes them all and leaves the maximum
    // of 4. One waiter and a signal of 3 leave -1 + 3 = 2.
    const struct
    {
        int waiters, signal, expectedCount;
    } rows[] = {{3, 1, 4}, {1, 3, 2}};
    for (const auto& row : rows)
    {
        LightweightSemaphore semaphore(4);
        std::atomic<int> woken{0};
        RunThreads(row.waiters + 1, [&](int index) {
            if (index < row.waiters)
            {
                semaphore.WaitForSignal();
                woken.fetch_add(1);
                return;
            }
            // The signal must find every waiter counted. Sent at count 0, a signal of 1 would
            // leave a single permit for three waiters, and two of them would block for good.
            while (semaphore.GetCount() != -row.waiters)
                Thread::Sleep(0);
            semaphore.Signal(row.signal);
        });
        EXPECT_EQ(woken.load(), row.waiters);
        EXPECT_EQ(semaphore.GetCount(), row.expectedCount);
    }
}

TEST(AtomicsConcurrency, LightweightSemaphoreSignalExactlyWakesOnlyTheWaitersAskedFor)
{
    LightweightSemaphore semaphore(4);
    std::atomic<int> woken{0};
    RunThreads(4, [&](int index) {
        if (index < 3)
        {
            semaphore.WaitForSignal();
            woken.fetch_add(1);
            return;
        }
        while (semaphore.GetCount() != -3)
            Thread::Sleep(0);
        semaphore.SignalExactly(1);
        while (woken.load() == 0)
            Thread::Sleep(0);
        // The other two stay asleep: a plain signal of one would have woken them too.
        Thread::Sleep(0.05);
        // These checks are EXPECT and not ASSERT: returning here would skip the last signal and
        // leave two waiters blocked.
        EXPECT_EQ(woken.load(), 1);
        EXPECT_EQ(semaphore.GetCount(), -2);
        // Two waiters are left, so -2 + 5 = 3: both wake and three permits remain, below the
        // maximum of 4.
        semaphore.SignalExactly(5);
    });
    EXPECT_EQ(woken.load(), 3);
    EXPECT_EQ(semaphore.GetCount(), 3);
}

TEST(AtomicsConcurrency, JobAllocatorGivesThreadsDisjointSpans)
{
    ThreadsafeLinearAllocator linear(256 * 1024, 64, "TEST");
    constexpr int kThreads = 4;
    constexpr int kPerThread = 2000;
    std::vector<std::vector<std::pair<unsigned char*, size_t>>> spans(kThreads);
    RunThreads(kThreads, [&](int index) {
        for (int i = 0; i < kPerThread; ++i)
        {
            // Sizes run from 16 to 515 and differ between threads: i = 14 on thread 1 gives 16 +
            // 519 % 500 = 35.
            const size_t size = 16 + static_cast<size_t>((i * 37 + index) % 500);
            unsigned char* block = static_cast<unsigned char*>(linear.Allocate(size, 16));
            // Values 1 to 4 name the owning thread, so an overlap with another thread's span shows
            // up as a foreign byte.
            memset(block, index + 1, size);
            spans[static_cast<size_t>(index)].push_back({block, size});
            // Free every other block at once, from this thread; the rest later, from another.
            if (i % 2 == 0)
            {
                // Checked before the free, since afterwards the memory may be handed out again.
                for (size_t k = 0; k < size; ++k)
                    if (block[k] != index + 1)
                        ADD_FAILURE() << "overwritten by another thread";
                linear.Deallocate(block);
                // Null marks the span as freed, so the second pass does not free it again.
                spans[static_cast<size_t>(index)].back().first = nullptr;
            }
        }
    });
    RunThreads(kThreads, [&](int index) {
        // Shifting by one gives each owner's spans to exactly one other thread: thread 3 takes
        // those of thread 0.
        const int owner = (index + 1) % kThreads;
        for (auto& [block, size] : spans[static_cast<size_t>(owner)])
        {
            if (block == nullptr)
                continue;
            for (size_t k = 0; k < size; ++k)
                ASSERT_EQ(block[k], owner + 1);
            linear.Deallocate(block);
        }
    });
    // Every span has been freed once by now, so a count other than zero means that an allocation
    // or a free was miscounted under contention.
    for (int i = 0; i < linear.GetBlockCount(); ++i)
        EXPECT_EQ(linear.GetLiveAllocations(i), 0);
    EXPECT_EQ(linear.GetOverflowCount(), 0);
}
}
