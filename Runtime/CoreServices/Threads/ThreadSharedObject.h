#pragma once

#include "Runtime/CoreServices/Memory/MemoryLabel.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"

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

    // An atomic read: the owner's uniqueness test may race with other holders' releases.
    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_acquire); }
    // True while the caller holds the only reference. Only a holder adds references, so nobody can
    // share the record behind the owner's back; a release racing with the test can only make the
    // owner copy once more than needed.
    bool IsUnique() const { return GetRefCount() == 1; }

private:
    std::atomic<int32_t> m_RefCount;
};

// Copy on write: before changing a shared record, its owner makes it its own. While others hold it
// the owner's reference is swapped for a private copy (copy-constructed, count 1, created with the
// kind's label) and the old record stays with its other holders, unchanged. Returns the record to
// change.
template<class T>
T* MakeThreadSharedObjectUnique(T*& record, MemoryLabel label)
{
    if (record->IsUnique())
        return record;
    T* copy = KS_NEW_ALIGNED(T, label, 16)(*record);
    record->Release(label);
    record = copy;
    return copy;
}
