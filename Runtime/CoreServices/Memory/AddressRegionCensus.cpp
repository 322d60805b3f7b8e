#include "Runtime/CoreServices/Memory/AddressRegionCensus.h"

bool AddressRegionCensus::Note(uint32_t highBits)
{
    const uint64_t key = static_cast<uint64_t>(highBits) + 1;
    // New regions are rare (one per 4 GiB of address space), so a plain spin is enough.
    while (m_Lock.test_and_set(std::memory_order_acquire))
    {
    }
    bool reported = false;
    bool known = false;
    uint64_t* free = nullptr;
    for (uint64_t& seen : m_Seen)
    {
        known = known || seen == key;
        if (seen == 0 && free == nullptr)
            free = &seen;
    }
    if (!known && free != nullptr)
        *free = key;
    else if (!known && !m_Full)
    {
        m_Full = true;
        reported = !m_Reported.exchange(true, std::memory_order_relaxed);
    }
    m_Lock.clear(std::memory_order_release);
    return reported;
}

std::atomic<bool>& AddressRegionCensus::ProcessReportFlag()
{
    // Constant-initialised and trivially destroyed: usable by allocators made before and after
    // every constructor and destructor of the process runs.
    static constinit std::atomic<bool> s_Reported{false};
    return s_Reported;
}
