#pragma once

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/AddressBitmap.h"
#include "Runtime/CoreServices/Threads/SpinLock.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The live blocks of an allocator and their statistics. The address space is split into shards
// by 32 MiB range, each with its own lock, address bitmap and counters, so threads whose heaps
// lie in different ranges (the system heap gives each thread its own arena) do not contend.
// Used bytes and the peak are kept exact in two shared counters (when kKeepTotals).
template<class LLAlloc, bool kKeepTotals = true>
class BlockRegistry
{
public:
    static constexpr int kShardCount = 16;

    // perBlockBytes is charged to bookkeeping and reserved bytes for every block.
    explicit BlockRegistry(size_t perBlockBytes) : m_PerBlockBytes(perBlockBytes) {}
    BlockRegistry(const BlockRegistry&) = delete;
    BlockRegistry& operator=(const BlockRegistry&) = delete;

    // False, with nothing changed, when a bitmap table cannot be had.
    bool Add(const void* pointer, size_t size)
    {
        Shard& shard = ShardOf(pointer);
        ScopedSpinLock lock(shard.lock);
        return AddLocked(shard, pointer, size);
    }

    // False when the block is not registered here. size must be the block's size.
    template<class SizeOf>
    bool Remove(const void* pointer, SizeOf sizeOf)
    {
        Shard& shard = ShardOf(pointer);
        ScopedSpinLock lock(shard.lock);
        const size_t tables = shard.bitmap.GetTableBytes();
        if (!shard.bitmap.Remove(pointer))
            return false;
        Forget(shard, tables, sizeOf(pointer));
        return true;
    }

    bool Contains(const void* pointer) const
    {
        Shard& shard = ShardOf(pointer);
        ScopedSpinLock lock(shard.lock);
        return shard.bitmap.Contains(pointer);
    }

    // Runs resize(pointer) -> new pointer or null with the block's shard locked, so that no
    // other thread registers an address the resize gives back to the system meanwhile; then
    // moves the registration to the result. A null result leaves everything as it was.
    template<class ResizeFunction>
    void* Resize(void* pointer, size_t oldSize, size_t newSize, ResizeFunction resize)
    {
        Shard& shard = ShardOf(pointer);
        shard.lock.Lock();
        if (!shard.bitmap.Contains(pointer))
        {
            // Not one of ours: nothing may be resized or counted here.
            shard.lock.Unlock();
            return nullptr;
        }
        void* result = resize(pointer);
        if (result == nullptr)
        {
            shard.lock.Unlock();
            return nullptr;
        }
        if (result == pointer)
        {
            ChangeUsed(shard, oldSize, newSize);
            shard.lock.Unlock();
            return result;
        }
        RemoveLocked(shard, pointer, oldSize);
        shard.lock.Unlock();
        if (!Add(result, newSize))
        {
            // The data now lives only in a block that cannot be registered, and the old block
            // is gone: nothing sound is left to return.
            LogSink("Could not register a reallocated block: out of memory.", 0, "", 0, 0x11, 0, 0);
            abort();
        }
        return result;
    }

    size_t GetUsed() const { return m_TotalUsed.load(std::memory_order_relaxed); }
    size_t GetPeak() const { return m_Peak.load(std::memory_order_relaxed); }
    size_t GetReserved() const { return Sum(&Shard::reserved); }
    size_t GetBookkeeping() const { return Sum(&Shard::bookkeeping); }
    int32_t GetCount() const { return static_cast<int32_t>(Sum(&Shard::count)); }

private:
    struct alignas(64) Shard
    {
        mutable SpinLock lock;
        AddressBitmap<LLAlloc> bitmap;
        // Written under the lock, read from anywhere.
        std::atomic<size_t> reserved{0};
        std::atomic<size_t> bookkeeping{0};
        std::atomic<size_t> count{0};
    };

    static void Change(std::atomic<size_t>& value, size_t add, size_t subtract)
    {
        value.store(value.load(std::memory_order_relaxed) + add - subtract, std::memory_order_relaxed);
    }

    Shard& ShardOf(const void* pointer) const
    {
        const uint64_t range = reinterpret_cast<uintptr_t>(pointer) >> 25;
        const uint32_t mixed = static_cast<uint32_t>(range * 0x9E3779B97F4A7C15ull >> 32);
        return m_Shards[mixed >> (32 - 4)];
    }

    void AddUsed(size_t size)
    {
        if constexpr (!kKeepTotals)
            return;
        const size_t used = m_TotalUsed.fetch_add(size, std::memory_order_relaxed) + size;
        size_t peak = m_Peak.load(std::memory_order_relaxed);
        while (used > peak && !m_Peak.compare_exchange_weak(peak, used, std::memory_order_relaxed))
        {
        }
    }

    bool AddLocked(Shard& shard, const void* pointer, size_t size)
    {
        const size_t tables = shard.bitmap.GetTableBytes();
        if (!shard.bitmap.Insert(pointer))
            return false;
        Change(shard.bookkeeping, shard.bitmap.GetTableBytes() - tables + m_PerBlockBytes, 0);
        Change(shard.reserved, size + m_PerBlockBytes, 0);
        Change(shard.count, 1, 0);
        AddUsed(size);
        return true;
    }

    void RemoveLocked(Shard& shard, const void* pointer, size_t size)
    {
        const size_t tables = shard.bitmap.GetTableBytes();
        shard.bitmap.Remove(pointer);
        Forget(shard, tables, size);
    }

    // The statistics of a block whose bit was just cleared (tables: table bytes before).
    void Forget(Shard& shard, size_t tables, size_t size)
    {
        Change(shard.bookkeeping, 0, tables - shard.bitmap.GetTableBytes() + m_PerBlockBytes);
        Change(shard.reserved, 0, size + m_PerBlockBytes);
        Change(shard.count, 0, 1);
        if constexpr (kKeepTotals)
            m_TotalUsed.fetch_sub(size, std::memory_order_relaxed);
    }

    void ChangeUsed(Shard& shard, size_t oldSize, size_t newSize)
    {
        Change(shard.reserved, newSize, oldSize);
        if (newSize >= oldSize)
            AddUsed(newSize - oldSize);
        else if constexpr (kKeepTotals)
            m_TotalUsed.fetch_sub(oldSize - newSize, std::memory_order_relaxed);
    }

    size_t Sum(std::atomic<size_t> Shard::*field) const
    {
        size_t total = 0;
        for (const Shard& shard : m_Shards)
            total += (shard.*field).load(std::memory_order_relaxed);
        return total;
    }

    mutable Shard m_Shards[kShardCount];
    const size_t m_PerBlockBytes;
    alignas(64) std::atomic<size_t> m_TotalUsed{0};
    std::atomic<size_t> m_Peak{0};
};
