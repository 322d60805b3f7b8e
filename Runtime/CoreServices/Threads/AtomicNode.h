#pragma once

#include "Runtime/CoreServices/Logging/Assert.h"

#include <atomic>

// A node of the lock-free stack and queue: the link, then three payload words (32 bytes).
// Every word is atomic because other threads may still read a node that was just taken.
struct AtomicNode
{
    std::atomic<AtomicNode*> next{nullptr};
    std::atomic<void*> data[3] = {};

    AtomicNode* Next() const { return next.load(std::memory_order_acquire); }
    void SetNext(AtomicNode* node) { next.store(node, std::memory_order_release); }
    void* GetData(int index) const
    {
        KS_ASSERT(index >= 0 && index < 3);
        return data[index].load(std::memory_order_relaxed);
    }
    void SetData(int index, void* value)
    {
        KS_ASSERT(index >= 0 && index < 3);
        data[index].store(value, std::memory_order_relaxed);
    }
};
static_assert(sizeof(AtomicNode) == 32);
