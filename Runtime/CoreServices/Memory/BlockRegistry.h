#pragma once

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/AddressBitmap.h"
#include "Runtime/CoreServices/Memory/AddressRegionCensus.h"
#include "Runtime/CoreServices/Memory/RangeShardTable.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/CoreServices/Threads/SpinLock.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Size classes of spares: 16-byte steps up to 128 bytes, then four per power of two up to 4 KiB.
// Both paths look a class up on every call, so the classes are tables: the class of each 16-byte
// granule of request sizes, and the largest request of each class.
namespace SpareClasses
{
constexpr size_t kLargestSize = 4096;
constexpr int kCount = 28;

constexpr size_t ComputeSize(int spareClass)
{
    if (spareClass < 8)
        return static_cast<size_t>(spareClass + 1) * 16;
    const int power = 7 + (spareClass - 8) / 4;
    const size_t step = size_t(1) << (power - 2);
    return (size_t(1) << power) + static_cast<size_t>((spareClass - 8) % 4 + 1) * step;
}
static_assert(ComputeSize(kCount - 1) == kLargestSize);

struct Tables
{
    uint8_t classOfGranule[kLargestSize / 16];
    uint16_t sizeOfClass[kCount];
};

constexpr Tables MakeTables()
{
    Tables tables{};
    int spareClass = 0;
    for (size_t granule = 0; granule < kLargestSize / 16; ++granule)
    {
        // Every class size is a multiple of 16, so no granule straddles two classes.
        while (ComputeSize(spareClass) < (granule + 1) * 16)
            ++spareClass;
        tables.classOfGranule[granule] = static_cast<uint8_t>(spareClass);
    }
    for (int i = 0; i < kCount; ++i)
        tables.sizeOfClass[i] = static_cast<uint16_t>(ComputeSize(i));
    return tables;
}

inline constexpr Tables kTables = MakeTables();
}

// The live blocks of an allocator and their statistics.
//
// The address space is split into shards by 64 MiB range (the size of the system heap's
// per-thread arenas; see RangeShardTable), each with its own lock, address bitmap and counters, so
// threads whose heaps lie in different ranges do not share a cache line on the way in or out. Used bytes and
// the block count are summed over the shards when read.
//
// The peak is kept exact without a shared counter on the hot path: every shard holds some
// headroom below the peak, and an allocation that fits in its shard's headroom cannot make a
// new peak. Frees give their bytes to the shard's headroom. Only a shard that runs out takes
// the statistics lock: it takes headroom back from the other shards until the total fits under
// the peak again, or until no shard holds any, when the total is exact and the new peak. The
// statistics lock is a blocking one: when its holder is preempted on a busy machine, the threads
// that wait for it sleep rather than spin.
//
// An owner may keep small freed blocks as spares instead of giving them back to the system: a
// spare is out of the bitmap and the statistics like any freed block, and sits on a list of its
// size class in the shard of its address, under that shard's lock. A thread takes spares only from
// the shard of the last block the system gave it, i.e. of its own heap: its own frees land there,
// and so do blocks other threads free for it. Were a free to make the block's shard the usual one,
// a thread freeing another thread's blocks would go on living on that thread's spares, and the two
// would share one shard lock from then on.
template<class LLAlloc, bool kStatistics = true>
class BlockRegistry
{
public:
    static constexpr int kShardCount = 16;
    static constexpr size_t kLargestSpareSize = SpareClasses::kLargestSize;
    static constexpr int kSpareClassCount = SpareClasses::kCount;
    static constexpr int kSparesPerClass = 32;
    static constexpr size_t kSpareBytesPerShard = 256 * 1024;
    static constexpr int kKeptEmptyLevel3Tables = 8;

    // The class of a spare that can serve a request of the size; -1 above the largest.
    static int SpareClassOf(size_t size)
    {
        if (size - 1 >= kLargestSpareSize)
            return size == 0 ? 0 : -1;
        return SpareClasses::kTables.classOfGranule[(size - 1) / 16];
    }
    // The largest request a spare of the class serves.
    static size_t SpareClassSize(int spareClass) { return SpareClasses::kTables.sizeOfClass[spareClass]; }

    // perBlockBytes is charged to bookkeeping and reserved bytes for every block.
    // Regions in use are counted in the registry's own census: one allocator's address table.
    explicit BlockRegistry(size_t perBlockBytes) : BlockRegistry(perBlockBytes, m_OwnCensus) {}
    // Regions in use are counted in the given census, which registries may share.
    BlockRegistry(size_t perBlockBytes, AddressRegionCensus& census) : m_PerBlockBytes(perBlockBytes), m_Census(census)
    {
        for (int i = 0; i < kShardCount; ++i)
        {
            m_Shards[i].bit = 1u << i;
            // Without statistics no table size is reported, so a shard may keep the paths of a
            // thread's heap that empties and refills.
            m_Shards[i].bitmap.KeepEmptyLevel3Tables(kStatistics ? 0 : kKeptEmptyLevel3Tables);
            // A batch of blocks freed together and made again keeps its leaves; with statistics
            // the leaves go once the shard holds no block, so that an empty registry reports no
            // tables.
            m_Shards[i].bitmap.KeepEmptiedLeavesAttached(true);
        }
    }
    BlockRegistry(const BlockRegistry&) = delete;
    BlockRegistry& operator=(const BlockRegistry&) = delete;

    // False, with nothing changed, when a bitmap table cannot be had.
    bool Add(const void* pointer, size_t size)
    {
        Shard& shard = m_Shards[Ranges::Assign(pointer)];
        shard.lock.Lock();
        if (__builtin_expect(!shard.bitmap.Insert(pointer), 0))
        {
            shard.lock.Unlock();
            return false;
        }
        CountAddedAndUnlock(shard, size);
        return true;
    }

    // False when the block is not registered here. sizeOf(pointer) gives the block's size; it
    // is asked only once the block is known to be registered.
    template<class SizeOf>
    bool Remove(const void* pointer, SizeOf sizeOf)
    {
        Shard* found = FindShard(pointer);
        if (found == nullptr)
            return false;
        Shard& shard = *found;
        shard.lock.Lock();
        const bool removed = shard.bitmap.Remove(pointer);
        if (removed)
            ReleaseLocked(shard, sizeOf(pointer));
        shard.lock.Unlock();
        return removed;
    }

    // Whether the block was freed, kept as a spare, or is not registered here.
    enum class Removal
    {
        kNotRegistered,
        kRemoved,
        kKeptAsSpare,
    };

    // Remove, except that a block of a spare class (spareClassOf(pointer, size), -1 for none)
    // whose shard has room for it is kept on that class's list; the caller gives back only a
    // removed block. The spare's first eight bytes become the list link. Forced inline (like
    // TakeSpare): as a call of its own it saved and restored six registers on every free.
    template<class SizeOf, class SpareClassOf>
    [[gnu::always_inline]] Removal RemoveOrKeep(void* pointer, SizeOf sizeOf, SpareClassOf spareClassOf)
    {
        Shard* found = FindShard(pointer);
        if (__builtin_expect(found == nullptr, 0))
            return Removal::kNotRegistered;
        Shard& shard = *found;
        shard.lock.Lock();
        if (!shard.bitmap.Remove(pointer))
        {
            shard.lock.Unlock();
            return Removal::kNotRegistered;
        }
        const size_t size = sizeOf(pointer);
        ReleaseLocked(shard, size);
        bool kept = false;
        if (const int spareClass = spareClassOf(pointer, size); spareClass >= 0)
        {
            const size_t bytes = SpareClassSize(spareClass);
            const uint8_t count = shard.spareCounts[spareClass].load(std::memory_order_relaxed);
            if (count < kSparesPerClass && shard.spareBytes + bytes <= kSpareBytesPerShard)
            {
                memcpy(pointer, &shard.spareHeads[spareClass], sizeof(void*));
                shard.spareHeads[spareClass] = pointer;
                shard.spareCounts[spareClass].store(static_cast<uint8_t>(count + 1), std::memory_order_relaxed);
                shard.spareBytes += bytes;
                kept = true;
            }
        }
        shard.lock.Unlock();
        return kept ? Removal::kKeptAsSpare : Removal::kRemoved;
    }

    // A spare of the class from the calling thread's usual shard, registered as a live block of
    // the size; null when that shard has none, when the thread has had no block from the system
    // yet, or when no bitmap table can be had.
    [[gnu::always_inline]] void* TakeSpare(int spareClass, size_t size)
    {
        const int usual = t_UsualShard;
        if (usual < 0)
            return nullptr;
        Shard& shard = m_Shards[usual];
        if (shard.spareCounts[spareClass].load(std::memory_order_relaxed) == 0)
            return nullptr;
        shard.lock.Lock();
        void* pointer = shard.spareHeads[spareClass];
        if (pointer == nullptr || __builtin_expect(!shard.bitmap.Insert(pointer), 0))
        {
            shard.lock.Unlock();
            return nullptr;
        }
        memcpy(&shard.spareHeads[spareClass], pointer, sizeof(void*));
        std::atomic<uint8_t>& count = shard.spareCounts[spareClass];
        count.store(static_cast<uint8_t>(count.load(std::memory_order_relaxed) - 1), std::memory_order_relaxed);
        shard.spareBytes -= SpareClassSize(spareClass);
        CountAddedAndUnlock(shard, size);
        return pointer;
    }

    // Makes the shard of a block just taken from the system the calling thread's usual one.
    void NoteUsualShard(const void* pointer) { t_UsualShard = Ranges::Assign(pointer); }

    // Hands every spare to giveBack(pointer), emptying the lists.
    template<class GiveBack>
    void GiveBackSpares(GiveBack giveBack)
    {
        for (Shard& shard : m_Shards)
        {
            ScopedSpinLock lock(shard.lock);
            for (int spareClass = 0; spareClass < kSpareClassCount; ++spareClass)
            {
                while (void* pointer = shard.spareHeads[spareClass])
                {
                    memcpy(&shard.spareHeads[spareClass], pointer, sizeof(void*));
                    giveBack(pointer);
                }
                shard.spareCounts[spareClass].store(0, std::memory_order_relaxed);
            }
            shard.spareBytes = 0;
        }
    }

    bool Contains(const void* pointer) const
    {
        Shard* shard = FindShard(pointer);
        if (shard == nullptr)
            return false;
        ScopedSpinLock lock(shard->lock);
        return shard->bitmap.Contains(pointer);
    }

    // Runs resize(pointer) -> new pointer or null with the block's shard locked, so that no
    // other thread registers an address the resize gives back to the system meanwhile; then
    // moves the registration to the result. A null result leaves everything as it was.
    template<class ResizeFunction>
    void* Resize(void* pointer, size_t oldSize, size_t newSize, ResizeFunction resize)
    {
        Shard* found = FindShard(pointer);
        if (found == nullptr)
            return nullptr;
        Shard& shard = *found;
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
    // Counts a newly claimed region; the sixth of the census is logged once, outside every shard
    // lock (logging may allocate).
    [[gnu::noinline]] void NoteClaimedRegion(uint32_t highBits)
    {
        if (m_Census.Note(highBits))
            LogSink("Using memoryadresses from more that 16GB of memory", 0, "", kBeyondRegionsLogLine, kLogModeError,
                    0, 0);
    }

    static constexpr int32_t kBeyondRegionsLogLine = 121;

    // Everything but the bitmap and the list heads shares the lock's cache line, which every
    // call writes anyway.
    struct alignas(64) Shard
    {
        mutable SpinLock lock;
        // Per spare class, how many spares there are. Written under the lock; read without it to
        // pass an empty list by without locking.
        std::atomic<uint8_t> spareCounts[kSpareClassCount] = {};
        // Whether this shard's bit is set among the headroom holders (under the lock), so that a
        // free need not read the word that every slow path writes.
        bool markedHolder = false;
        uint32_t bit = 0; // this shard's bit among the headroom holders
        uint32_t spareBytes = 0;
        // Written under the lock, read from anywhere.
        std::atomic<size_t> used{0};
        std::atomic<size_t> count{0};
        // Bytes this shard may still hand out without reaching the peak (under the lock).
        size_t headroom = 0;
        AddressBitmap<LLAlloc> bitmap;
        // Per spare class, the first spare; each links to the next.
        void* spareHeads[kSpareClassCount] = {};
    };
    static_assert(kSpareBytesPerShard <= UINT32_MAX);

    // Per registry type rather than per registry: it only says where to look first.
    static inline thread_local int t_UsualShard = -1;

    // Counts a block just entered in the locked shard's bitmap, then lets the shard go.
    [[gnu::always_inline]] void CountAddedAndUnlock(Shard& shard, size_t size)
    {
        const bool charged = TryChargeLocked(shard, size);
        uint32_t claimedRegion = 0;
        const bool claimed = shard.bitmap.TakeClaimedRegion(claimedRegion);
        shard.lock.Unlock();
        if (__builtin_expect(!charged, 0))
            ChargeSlow(shard, size);
        if (__builtin_expect(claimed, 0))
            NoteClaimedRegion(claimedRegion);
    }

    static void Change(std::atomic<size_t>& value, size_t add, size_t subtract)
    {
        value.store(value.load(std::memory_order_relaxed) + add - subtract, std::memory_order_relaxed);
    }

    typedef RangeShardTable<kShardCount> Ranges;

    // The shard a block at the address was registered in; null when no block ever was in its range.
    Shard* FindShard(const void* pointer) const
    {
        const int index = Ranges::Find(pointer);
        return index >= 0 ? &m_Shards[index] : nullptr;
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
        {
            Change(shard.count, 0, 1);
            if (__builtin_expect(shard.count.load(std::memory_order_relaxed) == 0, 0))
                shard.bitmap.ReleaseEmptyLeaves();
        }
        if (size == 0)
            return;
        MarkHolderLocked(shard);
        shard.headroom += size;
    }

    // Holds the statistics lock. Its holder keeps it for a few shard visits, far less than a thread
    // takes to fall asleep and be woken, so a waiter spins a while before it blocks.
    class SpinThenBlockLock
    {
    public:
        explicit SpinThenBlockLock(Mutex& mutex) : m_Mutex(mutex)
        {
            for (int spin = 0; spin < kSpins; ++spin)
            {
                if (m_Mutex.TryLock())
                    return;
                __builtin_ia32_pause();
            }
            m_Mutex.Lock();
        }
        ~SpinThenBlockLock() { m_Mutex.Unlock(); }
        SpinThenBlockLock(const SpinThenBlockLock&) = delete;
        SpinThenBlockLock& operator=(const SpinThenBlockLock&) = delete;

    private:
        static constexpr int kSpins = 200;
        Mutex& m_Mutex;
    };

    // Counts a block that its shard's headroom did not cover. No shard lock may be held.
    [[gnu::noinline]] void ChargeSlow(Shard& shard, size_t size, BlockChange change = BlockChange::kWholeBlock)
    {
        if constexpr (!kStatistics)
            return;
        SpinThenBlockLock statistics(m_StatisticsLock);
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
    // the shared word is written only when the mark is missing. The shard's own copy of its mark
    // changes with the word under the shard's lock.
    void MarkHolderLocked(Shard& shard)
    {
        if (shard.markedHolder)
            return;
        m_HeadroomHolders.fetch_or(shard.bit, std::memory_order_seq_cst);
        shard.markedHolder = true;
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
        {
            m_HeadroomHolders.fetch_and(~shard.bit, std::memory_order_seq_cst);
            shard.markedHolder = false;
        }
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
    AddressRegionCensus m_OwnCensus;
    AddressRegionCensus& m_Census;
    // Read by every free, written only when a shard gains or loses its headroom: on a line of its
    // own, away from the lock and counters every slow path writes.
    alignas(64) std::atomic<uint32_t> m_HeadroomHolders{0};
};
