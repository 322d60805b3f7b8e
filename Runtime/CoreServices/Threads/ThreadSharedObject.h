#pragma once

#include "Runtime/CoreServices/Memory/MemoryLabel.h"

#include <atomic>
#include <cstdint>

// Base of reference-counted records shared between threads (render-side data, archive readers,
// weak-pointer data). The count is 1 when the record is created; every further holder adds a
// reference and gives it back with Release, and the last release destroys the record and frees it
// with the memory label it was created with (KS_NEW(T, label)).
class ThreadSharedObject
{
public:
    ThreadSharedObject() : m_RefCount(1) {}
    virtual ~ThreadSharedObject() {}
    ThreadSharedObject(const ThreadSharedObject&) = delete;
    ThreadSharedObject& operator=(const ThreadSharedObject&) = delete;

    // Atomic increment with a full barrier.
    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_seq_cst); }
    // Atomic decrement with a full barrier; at 0 the record is destroyed and freed with the label.
    void Release(MemoryLabel label);

    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_acquire); }

private:
    std::atomic<int32_t> m_RefCount;
};
