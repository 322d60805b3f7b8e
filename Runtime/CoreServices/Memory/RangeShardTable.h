#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// Which of kShards shards serves each 64 MiB range of the address space (the size of the system
// heap's per-thread arenas). A range gets its shard when the first block in it is registered:
// shards are handed out in turn, so up to kShards ranges in use have a shard each, wherever they
// lie. (A hash of the address let far-apart heaps, such as the main thread's and a worker's, fall
// on one shard, and their threads then took turns at one lock.) A range keeps its shard for the
// life of the process, so a block is always looked for where it was registered.
//
// The table covers the 47-bit user address space, one byte per range (2 MiB of zero pages, of
// which only the pages of ranges in use are ever touched); ranges above it are hashed.
template<int kShards>
class RangeShardTable
{
public:
    static_assert(kShards > 0 && kShards < 256);
    static constexpr int kRangeShift = 26;

    // The shard of the address's range, given to it now if it has none yet.
    static int Assign(const void* pointer)
    {
        const uint64_t range = RangeOf(pointer);
        if (__builtin_expect(range >= kTableRanges, 0))
            return Hash(range);
        const uint8_t entry = s_Entries[range].load(std::memory_order_relaxed);
        if (__builtin_expect(entry != 0, 1))
            return entry - 1;
        return AssignNew(range);
    }

    // The shard of the address's range, or -1 when no block was ever registered in it.
    static int Find(const void* pointer)
    {
        const uint64_t range = RangeOf(pointer);
        if (__builtin_expect(range >= kTableRanges, 0))
            return Hash(range);
        return s_Entries[range].load(std::memory_order_relaxed) - 1;
    }

private:
    static constexpr uint64_t kTableRanges = uint64_t(1) << (47 - kRangeShift);

    static uint64_t RangeOf(const void* pointer)
    {
        return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer)) >> kRangeShift;
    }
    static int Hash(uint64_t range) { return static_cast<int>((range ^ (range >> 6) ^ (range >> 12)) % kShards); }

    [[gnu::noinline]] static int AssignNew(uint64_t range)
    {
        const uint8_t next = static_cast<uint8_t>(s_NextShard.fetch_add(1, std::memory_order_relaxed) % kShards + 1);
        uint8_t entry = 0;
        // Another thread may give the range its shard first; its choice stands.
        if (s_Entries[range].compare_exchange_strong(entry, next, std::memory_order_relaxed))
            return next - 1;
        return entry - 1;
    }

    // Per range: 0 while it has no shard, else its shard + 1.
    static inline std::atomic<uint8_t> s_Entries[kTableRanges];
    static inline std::atomic<uint32_t> s_NextShard{0};
};
