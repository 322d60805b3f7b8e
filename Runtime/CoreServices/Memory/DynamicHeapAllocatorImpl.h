/*
 * Serves requests from TLSF pools kept in two circular lists and falls back to single system
 * blocks kept in a linked list. Allocate rounds the size, picks a list, tries its pools and hands
 * over to AllocateLarge when none can serve. Freeing goes the other way: FindPool matches the
 * address against the pool ranges, and DetachLarge searches the large blocks when no pool matches.
 * Removal is split into a detach step, which edits lists and counters under the lock, and a free
 * step, which touches only the detached record and can run after the lock is released.
 */
#pragma once

// Template bodies of DynamicHeapAllocator; included where an instantiation is made.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/DynamicHeapAllocator.h"
#include "Runtime/CoreServices/Memory/KestrumDefaultAllocator.h"
#include "Runtime/CoreServices/Memory/LowLevelAllocator.h"
#include "Runtime/CoreServices/Memory/TLSF.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

// Holds the allocator's lock when asked to, until Release or the end of the scope.
template<class LLAlloc>
class DynamicHeapAllocator<LLAlloc>::ConditionalLock
{
public:
    // A null m_Lock means that nothing is held, so one object covers both the locking and the
    // non-locking case.
    ConditionalLock(DynamicHeapAllocatorLock& lock, bool take) : m_Lock(take ? &lock : nullptr)
    {
        if (m_Lock != nullptr)
            m_Lock->Lock();
    }
    ~ConditionalLock() { Release(); }
    // Clearing the pointer makes a second call harmless, so the destructor does not unlock again
    // after an early Release.
    void Release()
    {
        if (m_Lock != nullptr)
            m_Lock->Unlock();
        m_Lock = nullptr;
    }
    // A copy would unlock the same lock a second time.
    ConditionalLock(const ConditionalLock&) = delete;
    ConditionalLock& operator=(const ConditionalLock&) = delete;

private:
    DynamicHeapAllocatorLock* m_Lock;
};

namespace dynamic_heap_detail
{
// Large blocks share the default allocator's header (size x 2, padding flag, 0xAA padding).
typedef KestrumDefaultAllocator<LowLevelAllocator> HeaderLayout;

// Returns false, leaving result unset, when the addition would wrap. The mask works for powers of
// two only; other alignments take the division, so 100 aligned to 24 gives 123 / 24 * 24 = 120.
inline bool AlignUpChecked(size_t value, size_t alignment, size_t& result)
{
    size_t sum;
    if (__builtin_add_overflow(value, alignment - 1, &sum))
        return false;
    result = (alignment & (alignment - 1)) == 0 ? (sum & ~(alignment - 1)) : sum / alignment * alignment;
    return true;
}

// The size rounded to the alignment and, above 32 bytes, to the granularity of its size class
// (2^(floor(log2 size) - 5)), so that the pool's search finds a list of blocks that all fit.
inline bool RoundRequest(size_t size, size_t alignment, size_t& rounded)
{
    if (!AlignUpChecked(size, alignment, rounded))
        return false;
    if (rounded > 32)
    {
        // For size 5000 and alignment 16, rounded is 5008 and its highest bit is 12, so the
        // granularity is 2^7 = 128 and the result is 5120. The limit of 32 keeps the shift from
        // going negative.
        const int highest = 63 - __builtin_clzll(rounded);
        return AlignUpChecked(rounded, size_t(1) << (highest - 5), rounded);
    }
    return true;
}

// The line stored logs carry for the size-overflow report.
constexpr int32_t kSizeOverflowLogLine = 107;

inline void LogSizeOverflow()
{
    LogSink("Size overflow in allocator.", 0, "", kSizeOverflowLogLine, kLogModeFatalError, 0, 0);
}
}

template<class LLAlloc>
DynamicHeapAllocator<LLAlloc>::DynamicHeapAllocator(size_t poolSize, size_t splitSize, HeapLocking locking,
                                                    const char* name)
    : BaseAllocator(name),
      m_SplitSize(splitSize),
      m_SmallPools(),
      m_LargePools(),
      m_UseLocking(locking == HeapLocking::kLocked),
      m_PoolSize(poolSize),
      m_LargeAllocations(nullptr)
{
    // Each list head is a sentinel that links to itself when the list is empty, so Unlink and
    // LinkFront need no null checks and a walk ends on returning to the head.
    m_SmallPools.previous = m_SmallPools.next = &m_SmallPools;
    m_LargePools.previous = m_LargePools.next = &m_LargePools;
}

template<class LLAlloc>
DynamicHeapAllocator<LLAlloc>::~DynamicHeapAllocator()
{
    // Takes no lock, so no other thread may still be using the heap. ReleasePool unlinks the pool,
    // which is what moves list->next on and ends the loop.
    for (PoolRecord* list : {&m_SmallPools, &m_LargePools})
    {
        while (list->next != list)
            ReleasePool(list->next);
    }
    while (m_LargeAllocations != nullptr)
    {
        LargeBlockRecord* record = m_LargeAllocations;
        // The next link must be read before FreeLarge releases the record that holds it.
        m_LargeAllocations = record->next;
        FreeLarge(record);
    }
}

template<class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::Unlink(PoolRecord* pool)
{
    pool->previous->next = pool->next;
    pool->next->previous = pool->previous;
}

template<class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::LinkFront(PoolRecord* list, PoolRecord* pool)
{
    pool->previous = list;
    pool->next = list->next;
    list->next->previous = pool;
    list->next = pool;
}

// Tests each pool's half-open address range, so an address inside a block, or in free pool space,
// matches too. The lists can change under another thread, so callers take the lock first where it
// is needed.
template<class LLAlloc>
typename DynamicHeapAllocator<LLAlloc>::PoolRecord* DynamicHeapAllocator<LLAlloc>::FindPool(const void* pointer) const
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
    for (const PoolRecord* list : {&m_SmallPools, &m_LargePools})
    {
        for (PoolRecord* pool = list->next; pool != list; pool = pool->next)
        {
            const uintptr_t start = reinterpret_cast<uintptr_t>(pool->memory);
            if (start <= address && address < start + pool->size)
                return pool;
        }
    }
    return nullptr;
}

template<class LLAlloc>
typename DynamicHeapAllocator<LLAlloc>::PoolRecord* DynamicHeapAllocator<LLAlloc>::CreatePool(PoolRecord* list,
                                                                                              size_t requestSize)
{
    // The record keeps the size in 32 bits.
    size_t size = m_PoolSize < UINT32_MAX ? m_PoolSize : (UINT32_MAX & ~size_t(15));
    void* memory = LLAlloc::Malloc(size);
    while (memory == nullptr)
    {
        // Halving stops once the pool would be no more than twice the request. With 16 MB pools
        // and a 3 MB request, 8 MB is tried, but 4 MB is not because it does not exceed 6 MB.
        size /= 2;
        if (size <= 2 * requestSize)
            return nullptr;
        memory = LLAlloc::Malloc(size);
    }
    PoolRecord* pool = static_cast<PoolRecord*>(LLAlloc::Malloc(sizeof(PoolRecord)));
    // A pool without a control handle is never kept: the request is then served elsewhere.
    void* control = pool != nullptr ? tlsf_create_with_pool(memory, size) : nullptr;
    if (control == nullptr)
    {
        LLAlloc::Free(memory, size);
        LLAlloc::Free(pool, sizeof(PoolRecord));
        return nullptr;
    }
    Add(m_ReservedBytes, size);
    pool->control = control;
    pool->memory = memory;
    pool->size = static_cast<uint32_t>(size);
    // The count starts at zero although the pool is already linked, so the caller must either
    // place a block in it or release it.
    pool->liveBlocks = 0;
    LinkFront(list, pool);
    return pool;
}

template<class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::ReleasePool(PoolRecord* pool)
{
    DetachPool(pool);
    FreePool(pool);
}

template<class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::DetachPool(PoolRecord* pool)
{
    Unlink(pool);
    Sub(m_ReservedBytes, pool->size);
    // The control handle was created on the pool's own memory, so it must be destroyed before
    // FreePool gives that memory back.
    tlsf_destroy(pool->control);
}

template<class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::FreePool(PoolRecord* pool)
{
    LLAlloc::Free(pool->memory, pool->size);
    LLAlloc::Free(pool, sizeof(PoolRecord));
}

// The rounded size selects the list and is what the pools are asked for, while the requested size
// is compared with the pool size limits and passed to AllocateLarge.
template<class LLAlloc>
void* DynamicHeapAllocator<LLAlloc>::Allocate(size_t size, int alignment)
{
    const size_t align = alignment > 0 ? static_cast<size_t>(alignment) : 1;
    size_t rounded;
    if (!dynamic_heap_detail::RoundRequest(size, align, rounded))
    {
        dynamic_heap_detail::LogSizeOverflow();
        return nullptr;
    }

    ConditionalLock lock(m_Lock, m_UseLocking);
    PoolRecord* list = rounded < m_SplitSize ? &m_SmallPools : &m_LargePools;
    PoolRecord* pool = nullptr;
    void* pointer = nullptr;
    // With 1 MB pools, a 300 KB request tries only the front pool before becoming a large block,
    // while a 200 KB request may search every pool and create a new one.
    if (size < m_PoolSize)
    {
        PoolRecord* first = list->next;
        if (first != list)
        {
            // The pool must be remembered along with the pointer, because its live-block count is
            // raised at the end.
            pool = first;
            pointer = tlsf_memalign(pool->control, align, rounded);
        }
        if (pointer == nullptr && size < m_PoolSize / 4)
        {
            // Every other pool, from the last to the first; the one that serves moves to the front.
            for (pool = list->previous; pool != list && pool != first; pool = pool->previous)
            {
                pointer = tlsf_memalign(pool->control, align, rounded);
                if (pointer != nullptr)
                {
                    Unlink(pool);
                    LinkFront(list, pool);
                    break;
                }
            }
            if (pointer == nullptr)
            {
                pool = CreatePool(list, size);
                if (pool != nullptr)
                {
                    pointer = tlsf_memalign(pool->control, align, rounded);
                    // A pool made smaller by a short system may still be unable to serve it.
                    if (pointer == nullptr)
                        ReleasePool(pool);
                }
            }
        }
    }
    if (pointer == nullptr)
    {
        // AllocateLarge makes system calls, may sleep between tries and takes the lock itself, so
        // the lock must not be held across it.
        lock.Release();
        return AllocateLarge(size, align);
    }

    // A non-null pointer here came from this pool. The count has to match its live blocks exactly,
    // since TryDeallocate gives the pool back when it reaches zero.
    ++pool->liveBlocks;
    // Counts the size TLSF reports for the block, not the size requested, because TryDeallocate
    // subtracts that same figure.
    AddUsed(tlsf_block_size(pointer));
    Add(m_NumberOfAllocations, 1);
    return pointer;
}

template<class LLAlloc>
void* DynamicHeapAllocator<LLAlloc>::AllocateLarge(size_t size, size_t alignment)
{
    size_t rawSize;
    // Room for the 8-byte header and for up to alignment - 1 bytes of padding: size 1000 with
    // alignment 16 needs 1023 bytes.
    if (__builtin_add_overflow(size, alignment - 1 + 8, &rawSize))
    {
        dynamic_heap_detail::LogSizeOverflow();
        return nullptr;
    }
    void* raw = nullptr;
    LargeBlockRecord* record = nullptr;
    constexpr int kTries = 5;
    for (int attempt = 1; attempt <= kTries; ++attempt)
    {
        raw = LLAlloc::Malloc(rawSize);
        if (raw != nullptr)
        {
            record = static_cast<LargeBlockRecord*>(LLAlloc::Malloc(sizeof(LargeBlockRecord)));
            if (record != nullptr)
                break;
            // The block is useless without its record, so it is given back and the next attempt
            // asks for both again.
            LLAlloc::Free(raw, rawSize);
            raw = nullptr;
        }
        if (attempt == kTries)
        {
            PrintConsole("DynamicHeapAllocator out of memory - Could not get memory for large allocation %llu!\n",
                         static_cast<unsigned long long>(size));
            return nullptr;
        }
        PrintConsole("DynamicHeapAllocator allocation probe %d failed - Could not get memory for large allocation "
                     "%llu.\n",
                     attempt, static_cast<unsigned long long>(size));
        // The wait grows with each failed attempt, from 0.05 to 0.20 after the fourth; the fifth
        // failure returns null without waiting.
        Thread::Sleep(attempt * 0.05);
    }

    char* user = dynamic_heap_detail::HeaderLayout::WriteHeader(static_cast<char*>(raw), size, alignment);
    record->raw = raw;
    record->user = user;
    record->rawSize = rawSize;
    record->size = size;

    // The record is filled in before the lock is taken, so other threads see only complete entries
    // and the lock covers just the linking and the counters.
    ConditionalLock lock(m_Lock, m_UseLocking);
    record->next = m_LargeAllocations;
    m_LargeAllocations = record;
    // Reserved bytes grow by the user size alone, with header and padding counted as bookkeeping;
    // DetachLarge must subtract the same split.
    Add(m_ReservedBytes, size);
    AddUsed(size);
    Add(m_BookkeepingBytes, rawSize - size);
    Add(m_NumberOfAllocations, 1);
    return user;
}

template<class LLAlloc>
typename DynamicHeapAllocator<LLAlloc>::LargeBlockRecord* DynamicHeapAllocator<LLAlloc>::DetachLarge(
    const void* pointer)
{
    // Walks the links rather than the records, so removing the first entry works like removing any
    // other. Only the exact user pointer matches, and the caller must pass the returned record to
    // FreeLarge.
    for (LargeBlockRecord** link = &m_LargeAllocations; *link != nullptr; link = &(*link)->next)
    {
        LargeBlockRecord* record = *link;
        if (record->user != pointer)
            continue;
        Sub(m_UsedBytes, record->size);
        Sub(m_BookkeepingBytes, record->rawSize - record->size);
        Sub(m_NumberOfAllocations, 1);
        *link = record->next;
        Sub(m_ReservedBytes, record->size);
        return record;
    }
    return nullptr;
}

template<class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::FreeLarge(LargeBlockRecord* record)
{
    LLAlloc::Free(record->raw, record->rawSize);
    LLAlloc::Free(record, sizeof(LargeBlockRecord));
}

// Returns true for null and for a block freed here, and false when neither the pools nor the large
// list know the pointer, which is then left untouched.
template<class LLAlloc>
bool DynamicHeapAllocator<LLAlloc>::TryDeallocate(void* pointer)
{
    if (pointer == nullptr)
        return true;
    ConditionalLock lock(m_Lock, m_UseLocking);
    if (PoolRecord* pool = FindPool(pointer))
    {
        // The size must be read before tlsf_free, after which the block no longer exists and may
        // have merged with its neighbours.
        Sub(m_UsedBytes, tlsf_block_size(pointer));
        Sub(m_NumberOfAllocations, 1);
        tlsf_free(pool->control, pointer);
        if (--pool->liveBlocks == 0)
        {
            // The pool leaves the list under the lock; its memory goes back to the system after.
            DetachPool(pool);
            // Once detached, the pool can no longer be found by other threads, so its memory can
            // be freed without the lock.
            lock.Release();
            FreePool(pool);
        }
        return true;
    }
    LargeBlockRecord* record = DetachLarge(pointer);
    lock.Release();
    if (record == nullptr)
        return false;
    FreeLarge(record);
    return true;
}

// True for any address within a pool's range, whether or not a live block is there, but for large
// blocks only for the exact user pointer.
template<class LLAlloc>
bool DynamicHeapAllocator<LLAlloc>::Contains(const void* pointer) const
{
    ConditionalLock lock(m_Lock, m_UseLocking || !CurrentThreadIsMainThread());
    if (FindPool(pointer) != nullptr)
        return true;
    for (const LargeBlockRecord* record = m_LargeAllocations; record != nullptr; record = record->next)
    {
        if (record->user == pointer)
            return true;
    }
    return false;
}

template<class LLAlloc>
size_t DynamicHeapAllocator<LLAlloc>::GetPtrSize(const void* pointer) const
{
    ConditionalLock lock(m_Lock, m_UseLocking || !CurrentThreadIsMainThread());
    if (FindPool(pointer) != nullptr)
        return tlsf_block_size(pointer);
    // A pointer outside every pool is taken to be a large block and the header in front of it is
    // read, so the pointer must belong to this heap. The result is the size requested, whereas a
    // pool block reports its TLSF size, which can be larger.
    return dynamic_heap_detail::HeaderLayout::ReadSize(pointer);
}

// Tries the block's own pool first, then falls back to allocate, copy and free. A large block
// always takes the fallback and may move into a pool when it shrinks. If the fallback cannot
// allocate, null is returned and the old block stays valid.
template<class LLAlloc>
void* DynamicHeapAllocator<LLAlloc>::Reallocate(void* pointer, size_t size, int alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    if (size == 0)
    {
        Deallocate(pointer);
        return nullptr;
    }
    const size_t align = alignment > 0 ? static_cast<size_t>(alignment) : 1;
    ConditionalLock lock(m_Lock, m_UseLocking);

    size_t oldSize;
    if (PoolRecord* pool = FindPool(pointer))
    {
        // Read before the resize, since the old block may be gone afterwards; the fallback also
        // uses it to limit the copy.
        oldSize = tlsf_block_size(pointer);
        size_t rounded;
        if (dynamic_heap_detail::AlignUpChecked(size, align, rounded))
        {
            // The result stays in the same pool, so neither liveBlocks nor the number of
            // allocations changes and only the used bytes are corrected.
            void* result = tlsf_realloc_aligned(pool->control, pointer, align, rounded);
            if (result != nullptr)
            {
                AddUsed(tlsf_block_size(result));
                Sub(m_UsedBytes, oldSize);
                return result;
            }
        }
    }
    else
    {
        oldSize = dynamic_heap_detail::HeaderLayout::ReadSize(pointer);
    }
    // The block stays the caller's until it is freed below, so the move needs no lock of its own.
    lock.Release();

    void* result = Allocate(size, alignment);
    if (result == nullptr)
        return nullptr;
    // Copying the smaller of the two sizes avoids reading past the old block when growing and
    // writing past the new one when shrinking.
    memcpy(result, pointer, size < oldSize ? size : oldSize);
    Deallocate(pointer);
    return result;
}

template<class LLAlloc>
bool DynamicHeapAllocator<LLAlloc>::CheckIntegrity()
{
    ConditionalLock lock(m_Lock, m_UseLocking);
    bool sound = true;
    for (const PoolRecord* list : {&m_SmallPools, &m_LargePools})
    {
        for (const PoolRecord* pool = list->next; pool != list; pool = pool->next)
        {
            // The walk's callback does nothing; only the return value of the walk matters, and it
            // runs only if tlsf_check passed. A failure does not end the loop, so the remaining
            // pools are still checked. Large blocks are not covered.
            if (!tlsf_check(pool->control, pool->size) ||
                !tlsf_walk_pool(
                    pool->control, pool->size, [](void*, size_t, bool, void*) {}, nullptr))
                sound = false;
        }
    }
    return sound;
}

template<class LLAlloc>
int DynamicHeapAllocator<LLAlloc>::GetPoolCount() const
{
    // The count is taken by walking both lists, so it needs the same protection from concurrent
    // changes as the pool lookups.
    ConditionalLock lock(m_Lock, m_UseLocking || !CurrentThreadIsMainThread());
    int count = 0;
    for (const PoolRecord* list : {&m_SmallPools, &m_LargePools})
    {
        for (const PoolRecord* pool = list->next; pool != list; pool = pool->next)
            ++count;
    }
    return count;
}
