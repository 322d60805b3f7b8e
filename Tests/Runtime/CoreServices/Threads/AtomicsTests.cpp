/*
 * Checks, on a single thread, the exact results of the pair, stack, queue and semaphore
 * operations. Each test is one sequence in which a step starts from the state the previous one
 * left, so inserting or reordering calls changes the values expected further down. The queue hands
 * out nodes other than the ones its payloads came in with, which decides who frees what at the end
 * of its test. The semaphore's count arithmetic is checked through static functions first, then on
 * a real semaphore.
 */
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/AtomicPair.h"
#include "Runtime/CoreServices/Threads/AtomicQueue.h"
#include "Runtime/CoreServices/Threads/AtomicStack.h"
#include "Runtime/CoreServices/Threads/LightweightSemaphore.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Only the addresses matter, as distinct non-null pointers; the values are never read.
int g_a, g_b, g_c;

TEST(AtomicPair, Operations)
{
    AtomicPair pair;
    EXPECT_EQ(pair.LoadPointer(), nullptr);
    EXPECT_EQ(pair.LoadTag(), 0u);

    pair.Store(&g_a, 7);
    EXPECT_EQ(pair.Load().pointer, &g_a);
    EXPECT_EQ(pair.Load().tag, 7u);

    EXPECT_EQ(pair.TakeAndSetTag(9), &g_a);
    EXPECT_EQ(pair.LoadPointer(), nullptr);
    EXPECT_EQ(pair.LoadTag(), 9u);

    // Starts as a pointer that is neither the stored nor the new one, so a stray write by the
    // failing call would be noticed.
    void* previous = &g_c;
    EXPECT_FALSE(pair.ReplaceIfTag(&g_b, &previous, 8));
    EXPECT_EQ(previous, &g_c) << "untouched when the tag differs";
    EXPECT_TRUE(pair.ReplaceIfTag(&g_b, &previous, 9));
    EXPECT_EQ(previous, nullptr);
    EXPECT_EQ(pair.LoadPointer(), &g_b);

    // Pointer and tag must both match. The take that succeeds also advances the tag from 9 to 10,
    // so an expectation formed before it no longer matches.
    EXPECT_EQ(pair.TakeIfEqual(&g_b, 8), nullptr);
    EXPECT_EQ(pair.TakeIfEqual(&g_a, 9), nullptr);
    EXPECT_EQ(pair.TakeIfEqual(&g_b, 9), &g_b);
    EXPECT_EQ(pair.LoadPointer(), nullptr);
    EXPECT_EQ(pair.LoadTag(), 10u);

    AtomicPair::Value expected{nullptr, 3};
    // The failed exchange writes the current pair, null with tag 10, into expected, which is why
    // the same variable succeeds on the next try.
    EXPECT_FALSE(pair.CompareExchange(expected, AtomicPair::Value{&g_c, 4}));
    EXPECT_EQ(expected.tag, 10u);
    EXPECT_TRUE(pair.CompareExchange(expected, AtomicPair::Value{&g_c, 11}));
    pair.Clear();
    EXPECT_EQ(pair.LoadTag(), 0u);
}

TEST(AtomicStack, LastInFirstOut)
{
    AtomicStack* stack = AtomicStack::Create();
    AtomicNode nodes[4];
    EXPECT_TRUE(stack->IsEmpty());
    EXPECT_EQ(stack->Pop(), nullptr);
    stack->Push(&nodes[0]);
    stack->Push(&nodes[1]);
    EXPECT_FALSE(stack->IsEmpty());
    EXPECT_EQ(stack->Pop(), &nodes[1]);
    // PushAll puts a chain on top, first node first out.
    nodes[2].SetNext(&nodes[3]);
    // Takes the address of the last node's link, where the old top gets attached. The order is
    // then nodes[2], nodes[3], nodes[0].
    stack->PushAll(&nodes[2], &nodes[3].next);
    EXPECT_EQ(stack->Pop(), &nodes[2]);
    AtomicNode* chain = stack->PopAll();
    ASSERT_EQ(chain, &nodes[3]);
    EXPECT_EQ(chain->Next(), &nodes[0]);
    EXPECT_EQ(nodes[0].Next(), nullptr);
    EXPECT_TRUE(stack->IsEmpty());
    EXPECT_EQ(stack->PopAll(), nullptr);
    AtomicStack::Destroy(stack);
}

TEST(AtomicQueue, FirstInFirstOut)
{
    AtomicQueue* queue = AtomicQueue::Create();
    // Allocated on the heap because one of these nodes ends up as the queue's dummy, which Destroy
    // frees.
    auto node = [](void* payload) {
        AtomicNode* n = KS_NEW(AtomicNode, MemoryLabel::Thread)();
        n->SetData(0, payload);
        return n;
    };
    std::vector<AtomicNode*> handedOut;
    // Payloads move one node ahead: the first dequeue returns the queue's initial dummy carrying
    // &g_a, the second returns the node that brought &g_a in, now carrying &g_b.
    auto dequeue = [&]() -> void* {
        AtomicNode* n = queue->Dequeue();
        if (n == nullptr)
            return nullptr;
        handedOut.push_back(n);
        return n->GetData(0);
    };

    EXPECT_TRUE(queue->IsEmpty());
    queue->Enqueue(node(&g_a));
    queue->Enqueue(node(&g_b));
    EXPECT_FALSE(queue->IsEmpty());
    EXPECT_EQ(dequeue(), &g_a);
    EXPECT_EQ(dequeue(), &g_b);
    EXPECT_EQ(dequeue(), nullptr);
    EXPECT_TRUE(queue->IsEmpty());

    // A chain goes in as a whole, in order.
    AtomicNode* c = node(&g_c);
    AtomicNode* d = node(&g_a);
    c->SetNext(d);
    queue->EnqueueAll(c, d);
    EXPECT_EQ(dequeue(), &g_c);
    EXPECT_EQ(dequeue(), &g_a);
    EXPECT_EQ(dequeue(), nullptr);

    // Holds the initial dummy and the first three enqueued nodes; the fourth, d, is still inside
    // the queue.
    for (AtomicNode* n : handedOut)
        KS_DELETE(n, MemoryLabel::Thread);
    AtomicQueue::Destroy(queue); // frees the last node, now the dummy
}

TEST(LightweightSemaphore, SignalTargets)
{
    // A negative old count is the number of waiters, a positive one the number of permits.
    const struct
    {
        int32_t old, n;
        int64_t maximum;
        int32_t expected;
    } rows[] = {
        {0, 10, 4, 4},               // surplus permits are capped
        {-3, 1, 4, 4},               // fewer permits than waiters: every waiter is woken
        {-1, 3, 4, 2},               // one waiter woken, two permits left
        {2, 1, 4, 3},  {4, 1, 4, 4}, // already at the maximum: nothing changes
    };
    for (const auto& row : rows)
        EXPECT_EQ(LightweightSemaphore::SignalTarget(row.old, row.n, row.maximum), row.expected)
            << row.old << " + " << row.n;

    // The exact signal wakes no more waiters than it was asked to.
    const struct
    {
        int32_t old, n;
        int64_t maximum;
        int32_t expected;
    } exactRows[] = {
        {0, 10, 4, 4},                                               // surplus permits are capped alike
        {-3, 1, 4, -2},                                              // one of three waiters woken
        {-3, 5, 4, 2},                                               // all three woken, two permits left
        {-1, 3, 4, 2},  {4, 1, 4, 4}, {2, 0, 4, 2}, {-2, -1, 4, -2}, // nothing to add
    };
    // Where the plain target turns -3 and 1 into 4, the exact one gives -3 + 1 = -2. An n of zero
    // or less leaves the count alone, even with waiters present.
    for (const auto& row : exactRows)
        EXPECT_EQ(LightweightSemaphore::ExactSignalTarget(row.old, row.n, row.maximum), row.expected)
            << row.old << " + " << row.n << " exactly";

    LightweightSemaphore semaphore(4);
    semaphore.Signal(10);
    EXPECT_EQ(semaphore.GetCount(), 4);
    // Exactly four waits: a fifth would block the only thread that could signal.
    for (int i = 0; i < 4; ++i)
        semaphore.WaitForSignal(); // permits: no blocking
    EXPECT_EQ(semaphore.GetCount(), 0);
}
}
