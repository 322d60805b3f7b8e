/*
 * Tracks dirty vehicles twice: a bit per index answers lookups and stops duplicates, and a list
 * holds each marked index once. Marking updates both, and Clear and UpdateVehicles empty both
 * together, since a bit left set would keep its vehicle out of the list.
 */
#include "Runtime/Physics/VehicleBookkeeping.h"

#include <algorithm>

VehicleBookkeeping::VehicleBookkeeping()
    : m_Vehicles(MemoryLabel::Physics),
      m_DirtyVehicles(MemoryLabel::Physics),
      m_DirtyBits(MemoryLabel::Default)
{
}

void VehicleBookkeeping::Reserve()
{
    m_Vehicles.reserve(kReservedVehicles);
    m_DirtyVehicles.reserve(kReservedVehicles);
    const size_t words = kReservedVehicles / 32;
    const size_t kept = m_DirtyBits.size();
    if (kept < words)
    {
        m_DirtyBits.resize_uninitialized(words);
        // Only the new words are zeroed, because resize_uninitialized leaves them undefined and
        // the older ones may hold marks.
        std::fill(m_DirtyBits.begin() + kept, m_DirtyBits.end(), 0u);
    }
}

void VehicleBookkeeping::Clear()
{
    m_Vehicles.clear();
    m_DirtyVehicles.clear();
    std::fill(m_DirtyBits.begin(), m_DirtyBits.end(), 0u);
}

void VehicleBookkeeping::FreeStorage()
{
    m_Vehicles = dynamic_array<void*>(MemoryLabel::Physics);
    m_DirtyVehicles = dynamic_array<uint32_t>(MemoryLabel::Physics);
    m_DirtyBits = dynamic_array<uint32_t>(MemoryLabel::Default);
}

void VehicleBookkeeping::MarkVehicleDirty(uint32_t vehicleIndex)
{
    // Index 70 lands in word 2, bit 6, so the array grows to three words if it is shorter.
    const size_t word = vehicleIndex / 32;
    if (word >= m_DirtyBits.size())
    {
        const size_t kept = m_DirtyBits.size();
        m_DirtyBits.resize_uninitialized(word + 1);
        std::fill(m_DirtyBits.begin() + kept, m_DirtyBits.end(), 0u);
    }
    const uint32_t bit = 1u << (vehicleIndex % 32);
    if ((m_DirtyBits[word] & bit) == 0)
        m_DirtyVehicles.push_back(vehicleIndex);
    m_DirtyBits[word] |= bit;
}

bool VehicleBookkeeping::IsVehicleDirty(uint32_t vehicleIndex) const
{
    const size_t word = vehicleIndex / 32;
    // An index beyond the stored words was not marked since the storage was made, so it counts as
    // not dirty.
    return word < m_DirtyBits.size() && (m_DirtyBits[word] & (1u << (vehicleIndex % 32))) != 0;
}

void VehicleBookkeeping::UpdateVehicles(float)
{
    m_DirtyVehicles.clear();
    std::fill(m_DirtyBits.begin(), m_DirtyBits.end(), 0u);
}
