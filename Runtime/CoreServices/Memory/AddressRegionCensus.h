#pragma once

#include <atomic>
#include <cstdint>

// The distinct 4 GiB regions of the address space (keyed by an address's high 32 bits) in which
// one allocator registered memory, across every shard of its registry: the blocks of one region
// are spread over many shard tables, so no single table sees how many regions the allocator uses.
// Never allocates; safe from any thread.
class AddressRegionCensus
{
public:
    // The region count whose first arrival is reported.
    static constexpr int kReportedRegionCount = 6;

    // Notes a region in use; true exactly once, when the region is the sixth distinct one.
    bool Note(uint32_t highBits);

private:
    std::atomic_flag m_Lock = ATOMIC_FLAG_INIT;
    // The first regions seen, as high bits + 1 (0: none yet).
    uint64_t m_Seen[kReportedRegionCount - 1] = {};
    bool m_Reported = false;
};
