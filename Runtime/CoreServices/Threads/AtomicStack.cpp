#include "Runtime/CoreServices/Threads/AtomicStack.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"

AtomicStack* AtomicStack::Create()
{
    return KS_NEW(AtomicStack, MemoryLabel::Thread)();
}

void AtomicStack::Destroy(AtomicStack* stack)
{
    KS_DELETE(stack, MemoryLabel::Thread);
}

void AtomicStack::Push(AtomicNode* node)
{
    PushAll(node, &node->next);
}

void AtomicStack::PushAll(AtomicNode* first, std::atomic<AtomicNode*>* lastLink)
{
    AtomicPair::Value top = m_Top.Load();
    // Released: a queue's consumer holding a stale pointer to the node follows this link before its
    // compare-and-swap fails, and reads the payload of the node it leads to.
    do
        lastLink->store(static_cast<AtomicNode*>(top.pointer), std::memory_order_release);
    while (!m_Top.CompareExchange(top, AtomicPair::Value{first, top.tag + 1}));
}

AtomicNode* AtomicStack::Pop()
{
    AtomicPair::Value top = m_Top.Load();
    for (;;)
    {
        AtomicNode* node = static_cast<AtomicNode*>(top.pointer);
        if (node == nullptr)
            return nullptr;
        // The node may already be taken by another thread; the tag makes the exchange fail then.
        AtomicNode* next = node->next.load(std::memory_order_relaxed);
        if (m_Top.CompareExchange(top, AtomicPair::Value{next, top.tag + 1}))
            return node;
    }
}

AtomicNode* AtomicStack::PopAll()
{
    AtomicPair::Value top = m_Top.Load();
    for (;;)
    {
        if (top.pointer == nullptr)
            return nullptr;
        if (m_Top.CompareExchange(top, AtomicPair::Value{nullptr, top.tag + 1}))
            return static_cast<AtomicNode*>(top.pointer);
    }
}
