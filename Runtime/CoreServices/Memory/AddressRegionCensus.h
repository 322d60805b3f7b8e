#pragma once

#include <atomic>
#include <cstdint>

// The distinct 4 GiB regions of the address space (keyed by an address's high 32 bits) in which
// one allocator registered memory, across every shard of its registry: the blocks of one region
// are spread over many shard tables, so no single table sees how many regions the allocator uses.
// Never allocates; safe from any thread.
//
// The report says the process spreads its memory wider than one table holds, so it is told once
// per process: every census shares the process's flag unless given one of its own. (Under a
// sanitizer's allocator, whose size classes each sit in a region of their own, every allocator
// would otherwise tell it again.)
class AddressRegionCensus
{
public:
    // The region count whose first arrival is reported.
    static constexpr int kReportedRegionCount = 6;

    AddressRegionCensus() : m_Reported(ProcessReportFlag()) {}
    // Reports through the given flag instead of the process's.
    explicit AddressRegionCensus(std::atomic<bool>& reported) : m_Reported(reported) {}

    // Notes a region in use; true when the region is the sixth distinct one of this census and
    // nothing sharing its flag has reported yet.
    bool Note(uint32_t highBits);

private:
    static std::atomic<bool>& ProcessReportFlag();

    std::atomic_flag m_Lock = ATOMIC_FLAG_INIT;
    // The first regions seen, as high bits + 1 (0: none yet).
    uint64_t m_Seen[kReportedRegionCount - 1] = {};
    bool m_Full = false;
    std::atomic<bool>& m_Reported;
};
