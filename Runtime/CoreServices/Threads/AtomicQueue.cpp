/*
 * Producers swap the tail and then link the old one to their chain, while consumers advance the
 * head by tagged compare-and-swap. Both ends start on one shared dummy, so neither is null after
 * Create.
 */
#include "Runtime/CoreServices/Threads/AtomicQueue.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"

AtomicQueue* AtomicQueue::Create()
{
    void* memory =
        AllocateForNewWithLabel(sizeof(AtomicQueue), MemoryLabel::Thread, alignof(AtomicQueue), __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    AtomicQueue* queue = new (memory) AtomicQueue();
    AtomicNode* dummy = KS_NEW(AtomicNode, MemoryLabel::Thread)();
    queue->m_Head.Store(dummy, 0);
    queue->m_Tail.store(dummy, std::memory_order_release);
    return queue;
}

void AtomicQueue::Destroy(AtomicQueue* queue)
{
    if (queue == nullptr)
        return;
    // Once the queue is drained, the tail is the current dummy, the last node it holds.
    KS_DELETE(queue->m_Tail.load(std::memory_order_acquire), MemoryLabel::Thread);
    KS_DELETE(queue, MemoryLabel::Thread);
}

void AtomicQueue::Enqueue(AtomicNode* node)
{
    EnqueueAll(node, node);
}

void AtomicQueue::EnqueueAll(AtomicNode* first, AtomicNode* last)
{
    last->next.store(nullptr, std::memory_order_relaxed);
    AtomicNode* previous = m_Tail.exchange(last, std::memory_order_acq_rel);
    // Until this link is stored, Dequeue stops at `previous` and returns null, even if later
    // producers have already finished.
    previous->SetNext(first);
}

AtomicNode* AtomicQueue::Dequeue()
{
    AtomicPair::Value head = m_Head.Load();
    for (;;)
    {
        AtomicNode* node = static_cast<AtomicNode*>(head.pointer);
        AtomicNode* next = node->Next();
        if (next == nullptr)
            return nullptr;
        // Copied before the exchange: once `next` is the dummy, another consumer can take it and
        // overwrite its payload.
        void* payload[3] = {next->GetData(0), next->GetData(1), next->GetData(2)};
        if (m_Head.CompareExchange(head, AtomicPair::Value{next, head.tag + 1}))
        {
            // The old dummy carries the entry out; `next` is the new dummy.
            for (int i = 0; i < 3; ++i)
                node->SetData(i, payload[i]);
            return node;
        }
    }
}
