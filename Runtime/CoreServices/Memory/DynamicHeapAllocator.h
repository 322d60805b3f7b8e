#pragma once

#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/DynamicHeapAllocatorLock.h"

#include <cstddef>
#include <cstdint>

// Whether a heap is shared between threads (every operation locked) or owned by one thread.
enum class HeapLocking
{
    kOwnerThreadOnly,
    kLocked,
};

// Small and medium blocks carved out of large pools, each pool run by a two-level segregated-fit
// allocator (TLSF.h); big blocks straight from the system. Requests whose rounded size is below
// the split size use the small-block pools, the others the large-block pools. A request below a
// quarter pool that no pool can serve makes a new pool; a pool goes back to the system as soon as
// its last block is freed. Large blocks carry the default allocator's 8-byte header.
//
// With locking every operation on the pools and the large-block list runs under one recursive lock;
// system calls (large blocks, giving a pool back) and copies between blocks run outside it. Without
// locking the instance belongs to one thread, and only Contains and GetPtrSize lock (when called
// off the main thread).
template<class LLAlloc>
class DynamicHeapAllocator : public BaseAllocator
{
public:
    DynamicHeapAllocator(size_t poolSize, size_t splitSize, HeapLocking locking, const char* name);
    // Gives every pool, and every large block, back to the system.
    ~DynamicHeapAllocator() override;

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    void Deallocate(void* pointer) override { TryDeallocate(pointer); }
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) const override;
    size_t GetPtrSize(const void* pointer) const override;
    // Checks every pool; false when any of them is damaged.
    bool CheckIntegrity() override;

    // Number of pools in the small-block and large-block lists.
    int GetPoolCount() const;

    struct PoolRecord
    {
        PoolRecord* previous;
        PoolRecord* next;
        void* control;
        void* memory;
        uint32_t size;
        uint32_t liveBlocks;
    };
    struct LargeBlockRecord
    {
        LargeBlockRecord* next;
        void* raw;
        void* user;
        size_t rawSize;
        size_t size;
    };
    static_assert(sizeof(PoolRecord) == 40 && sizeof(LargeBlockRecord) == 40, "record layouts");

private:
    class ConditionalLock;

    PoolRecord* FindPool(const void* pointer) const;
    // Makes a pool (halving its size while the system refuses) and puts it in front of the list.
    PoolRecord* CreatePool(PoolRecord* list, size_t requestSize);
    void ReleasePool(PoolRecord* pool);
    // Takes the pool out of its list and its size out of the statistics.
    void DetachPool(PoolRecord* pool);
    static void FreePool(PoolRecord* pool);
    static void Unlink(PoolRecord* pool);
    static void LinkFront(PoolRecord* list, PoolRecord* pool);
    void* AllocateLarge(size_t size, size_t alignment);
    // Takes the large block with this user pointer out of the list and the statistics; null when
    // there is none.
    LargeBlockRecord* DetachLarge(const void* pointer);
    static void FreeLarge(LargeBlockRecord* record);

    size_t m_SplitSize;
    PoolRecord m_SmallPools;
    PoolRecord m_LargePools;
    mutable DynamicHeapAllocatorLock m_Lock;
    bool m_UseLocking;
    size_t m_PoolSize;
    LargeBlockRecord* m_LargeAllocations;
};

class LowLevelAllocator;
extern template class DynamicHeapAllocator<LowLevelAllocator>;
