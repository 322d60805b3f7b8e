#pragma once

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/AddressBitmap.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/CoreServices/Threads/SpinLock.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The live blocks of an allocator and their statistics.
//
// The address space is split into shards by 64 MiB range (the size of the system heap's
// per-thread arenas), each with its own lock, address bitmap and counters, so threads whose
// heaps lie in different ranges do not share a cache line on the way in or out. Used bytes and
// the block count are summed over the shards when read.
//
// The peak is kept exact without a shared counter on the hot path: every shard holds some
// headroom below the peak, and an allocation that fits in its shard's headroom cannot make a
// new peak. Frees give their bytes to the shard's headroom. Only a shard that runs out takes
// the statistics lock: it takes headroom back from the other shards until the total fits under
// the peak again, or until no shard holds any, when the total is exact and the new peak. The
// statistics lock is a blocking one: when its holder is preempted on a busy machine, the threads
// that wait for it sleep rather than spin.
template<class LLAlloc, bool kStatistics = true>
class BlockRegistry
{
public:
    static constexpr int kShardCount = 16;

    // perBlockBytes is charged to bookkeeping and reserved bytes for every block.
    explicit BlockRegistry(size_t perBlockBytes) : m_PerBlockBytes(perBlockBytes)
    {
        for (int i = 0; i < kShardCount; ++i)
            m_Shards[i].bit = 1u << i;
    }
    BlockRegistry(const BlockRegistry&) = delete;
    BlockRegistry& operator=(const BlockRegistry&) = delete;

    // False, with nothing changed, when a bitmap table cannot be had.
    bool Add(const void* pointer, size_t size)
    {
        Shard& shard = ShardOf(pointer);
        shard.lock.Lock();
        if (__builtin_expect(!shard.bitmap.Insert(pointer), 0))
        {
            shard.lock.Unlock();
            return false;
        }
        const bool charged = TryChargeLocked(shard, size);
        const bool beyondRegions = shard.bitmap.TakeExtraRegionNotice();
        shard.lock.Unlock();
        if (__builtin_expect(!charged, 0))
            ChargeSlow(shard, size);
        if (__builtin_expect(beyondRegions, 0))
            ReportAddressesBeyondRegions();
        return true;
    }

    // False when the block is not registered here. sizeOf(pointer) gives the block's size; it
    // is asked only once the block is known to be registered.
    template<class SizeOf>
    bool Remove(const void* pointer, SizeOf sizeOf)
    {
        Shard& shard = ShardOf(pointer);
        shard.lock.Lock();
        const bool removed = shard.bitmap.Remove(pointer);
        if (removed)
            ReleaseLocked(shard, sizeOf(pointer));
        shard.lock.Unlock();
        return removed;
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
            bool charged = true;
            if (newSize >= oldSize)
                charged = TryChargeLocked(shard, newSize - oldSize, BlockChange::kResize);
            else
                ReleaseLocked(shard, oldSize - newSize, BlockChange::kResize);
            shard.lock.Unlock();
            if (!charged)
                ChargeSlow(shard, newSize - oldSize, BlockChange::kResize);
            return result;
        }
        shard.bitmap.Remove(pointer);
        ReleaseLocked(shard, oldSize);
        shard.lock.Unlock();
        if (!Add(result, newSize))
        {
            // The data now lives only in a block that cannot be registered, and the old block
            // is gone: nothing sound is left to return.
            LogSink("Could not register a reallocated block: out of memory.", 0, "", 0, kLogModeFatalError, 0, 0);
            abort();
        }
        return result;
    }

    size_t GetUsed() const { return Sum(&Shard::used); }
    size_t GetPeak() const { return m_Peak.load(std::memory_order_relaxed); }
    size_t GetReserved() const { return GetUsed() + m_PerBlockBytes * Sum(&Shard::count); }
    size_t GetBookkeeping() const
    {
        size_t tables = 0;
        for (const Shard& shard : m_Shards)
            tables += shard.bitmap.GetTableBytes() + shard.bitmap.GetSpareBytes();
        return tables + m_PerBlockBytes * Sum(&Shard::count);
    }
    int32_t GetCount() const { return static_cast<int32_t>(Sum(&Shard::count)); }

private:
    // Logged once per registry, outside every shard lock (logging may allocate).
    [[gnu::noinline]] void ReportAddressesBeyondRegions()
    {
        if (!m_ReportedBeyondRegions.exchange(true, std::memory_order_relaxed))
            LogSink("Using memoryadresses from more that 16GB of memory", 0, "", kBeyondRegionsLogLine, kLogModeError,
                    0, 0);
    }

    static constexpr int32_t kBeyondRegionsLogLine = 121;

    struct alignas(64) Shard
    {
        mutable SpinLock lock;
        // Written under the lock, read from anywhere.
        std::atomic<size_t> used{0};
        std::atomic<size_t> count{0};
        // Bytes this shard may still hand out without reaching the peak (under the lock).
        size_t headroom = 0;
        uint32_t bit = 0; // this shard's bit among the headroom holders
        AddressBitmap<LLAlloc> bitmap;
    };

    static void Change(std::atomic<size_t>& value, size_t add, size_t subtract)
    {
        value.store(value.load(std::memory_order_relaxed) + add - subtract, std::memory_order_relaxed);
    }

    // Neighbouring 64 MiB ranges get different shards; higher address bits are folded in so
    // that heaps laid out at large power-of-two strides spread over the shards too.
    Shard& ShardOf(const void* pointer) const
    {
        const uint64_t range = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer)) >> 26;
        return m_Shards[(range ^ (range >> 6) ^ (range >> 12)) % kShardCount];
    }

    // Whether a charge or release concerns a whole block (and changes the block count) or only
    // the size of one that stays.
    enum class BlockChange
    {
        kWholeBlock,
        kResize,
    };

    // Counts a new block (or growth of one) when the shard's headroom covers it.
    bool TryChargeLocked(Shard& shard, size_t size, BlockChange change = BlockChange::kWholeBlock)
    {
        if constexpr (!kStatistics)
            return true;
        if (size > shard.headroom)
            return false;
        shard.headroom -= size;
        Change(shard.used, size, 0);
        if (change == BlockChange::kWholeBlock)
            Change(shard.count, 1, 0);
        return true;
    }

    // Takes a block (or part of one) off the statistics; its bytes become the shard's headroom.
    void ReleaseLocked(Shard& shard, size_t size, BlockChange change = BlockChange::kWholeBlock)
    {
        if constexpr (!kStatistics)
            return;
        Change(shard.used, 0, size);
        if (change == BlockChange::kWholeBlock)
            Change(shard.count, 0, 1);
        if (size == 0)
            return;
        MarkHolderLocked(shard);
        shard.headroom += size;
    }

    // Counts a block that its shard's headroom did not cover. No shard lock may be held.
    [[gnu::noinline]] void ChargeSlow(Shard& shard, size_t size, BlockChange change = BlockChange::kWholeBlock)
    {
        if constexpr (!kStatistics)
            return;
        ScopedMutexLock statistics(m_StatisticsLock);
        shard.lock.Lock();
        if (TryChargeLocked(shard, size, change))
        {
            // A free in the meantime made room.
            shard.lock.Unlock();
            return;
        }
        // m_Committed = used + headroom, summed over the shards; only changed here.
        m_Committed += size - shard.headroom;
        shard.headroom = 0;
        Change(shard.used, size, 0);
        if (change == BlockChange::kWholeBlock)
            Change(shard.count, 1, 0);
        shard.lock.Unlock();

        size_t peak = m_Peak.load(std::memory_order_relaxed);
        while (m_Committed > peak)
        {
            // Over the peak unless other shards hold headroom: take it back from them.
            const uint32_t holders = m_HeadroomHolders.load(std::memory_order_seq_cst);
            if (holders == 0)
            {
                // No shard holds headroom, so m_Committed is exactly the bytes in use.
                peak = m_Committed;
                m_Peak.store(peak, std::memory_order_relaxed);
                break;
            }
            for (int i = 0; i < kShardCount && m_Committed > peak; ++i)
            {
                if ((holders & (1u << i)) != 0)
                    TakeHeadroom(m_Shards[i], m_Committed - peak);
            }
        }
        if (m_Committed < peak)
        {
            // The room left below the peak goes to the shard that ran short.
            ScopedSpinLock lock(shard.lock);
            GiveHeadroomLocked(shard, peak - m_Committed);
            m_Committed = peak;
        }
    }

    void GiveHeadroomLocked(Shard& shard, size_t bytes)
    {
        if (bytes == 0)
            return;
        MarkHolderLocked(shard);
        shard.headroom += bytes;
    }

    // A shard holding headroom is always marked (before the headroom is there), so that the
    // slow path knows which shards it must look at. The mark is only taken away, under the
    // shard's lock, once its headroom is gone; a mark may stay on a shard without headroom, so
    // the shared word is written only when the mark is missing.
    void MarkHolderLocked(Shard& shard)
    {
        if ((m_HeadroomHolders.load(std::memory_order_relaxed) & shard.bit) == 0)
            m_HeadroomHolders.fetch_or(shard.bit, std::memory_order_seq_cst);
    }

    // Takes back the bytes over the peak, or half of the shard's headroom when that is more, so
    // that the shard running short keeps some room (with the statistics lock held).
    void TakeHeadroom(Shard& shard, size_t over)
    {
        ScopedSpinLock lock(shard.lock);
        const size_t wanted = over > shard.headroom / 2 ? over : shard.headroom / 2;
        const size_t taken = shard.headroom < wanted ? shard.headroom : wanted;
        shard.headroom -= taken;
        m_Committed -= taken;
        if (shard.headroom == 0)
            m_HeadroomHolders.fetch_and(~shard.bit, std::memory_order_seq_cst);
    }

    size_t Sum(std::atomic<size_t> Shard::*field) const
    {
        if constexpr (!kStatistics)
            return 0;
        size_t total = 0;
        for (const Shard& shard : m_Shards)
            total += (shard.*field).load(std::memory_order_relaxed);
        return total;
    }

    mutable Shard m_Shards[kShardCount];
    const size_t m_PerBlockBytes;
    // The slow path's state, away from the shards.
    alignas(64) Mutex m_StatisticsLock;
    size_t m_Committed = 0;
    std::atomic<size_t> m_Peak{0};
    std::atomic<uint32_t> m_HeadroomHolders{0};
    std::atomic<bool> m_ReportedBeyondRegions{false};
};
