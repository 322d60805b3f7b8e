#pragma once

#include "Runtime/CoreServices/Threads/AtomicNode.h"
#include "Runtime/CoreServices/Threads/AtomicPair.h"

// Lock-free LIFO of nodes over one {top, tag} pair. Nodes belong to the caller and must not be
// returned to the system while other threads may still read them.
class AtomicStack
{
public:
    // Allocated with label Thread, alignment 16.
    static AtomicStack* Create();
    static void Destroy(AtomicStack* stack);

    void Push(AtomicNode* node);
    // Pushes the chain first .. last; lastLink is the address of the last node's link.
    void PushAll(AtomicNode* first, std::atomic<AtomicNode*>* lastLink);
    AtomicNode* Pop();
    // Takes the whole chain.
    AtomicNode* PopAll();
    bool IsEmpty() const { return m_Top.LoadPointer() == nullptr; }

private:
    AtomicPair m_Top;
};
static_assert(sizeof(AtomicStack) == 16);
