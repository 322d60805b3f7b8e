#pragma once

#include "Runtime/CoreServices/Threads/AtomicNode.h"
#include "Runtime/CoreServices/Threads/AtomicPair.h"

#include <atomic>

// Lock-free FIFO for any number of producers and consumers, with a dummy node: producers touch
// only the tail, consumers only the {head, tag} pair. A dequeued node carries the payload of the
// entry it returns and belongs to the caller.
class AtomicQueue
{
public:
    // The queue record and its dummy node are allocated with label Thread.
    static AtomicQueue* Create();
    // Frees the node the tail points to and the record.
    static void Destroy(AtomicQueue* queue);

    void Enqueue(AtomicNode* node);
    // Enqueues the chain first .. last.
    void EnqueueAll(AtomicNode* first, AtomicNode* last);
    AtomicNode* Dequeue();
    bool IsEmpty() const { return static_cast<AtomicNode*>(m_Head.LoadPointer())->Next() == nullptr; }

private:
    AtomicQueue() = default;

    AtomicPair m_Head;
    std::atomic<AtomicNode*> m_Tail{nullptr};
};
