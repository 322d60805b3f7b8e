#include "Runtime/CoreServices/Containers/HandleAllocator.h"

#include "Runtime/CoreServices/Logging/LogSink.h"

namespace
{
constexpr uint32_t kGenerationMask = ~HandleAllocator::kIndexMask;
}

HandleAllocator::HandleAllocator(MemoryLabel label) : m_Slots(label), m_FreeHead(1)
{
    // Slot 0 is never handed out.
    m_Slots.push_back(kIndexMask);
}

HandleAllocator::~HandleAllocator()
{
    m_Slots = dynamic_array<uint32_t>(m_Slots.get_memory_label());
    m_FreeHead = ~0u;
}

uint32_t HandleAllocator::Allocate()
{
    const uint32_t count = GetSlotCount();
    if (m_FreeHead == count)
    {
        // Slot indices are 24 bits: one more slot would alias the generation bits.
        KS_ERROR_RETURN_IF(count > kMaxIndex, 0, "HandleAllocator: all 16777215 handle indices are in use.");
        m_Slots.push_back((count + 1) & kIndexMask);
    }

    const uint32_t index = m_FreeHead;
    const uint32_t value = m_Slots[index];
    const uint32_t next = value & kIndexMask;
    m_FreeHead = next != 0 ? next : GetSlotCount();

    const uint32_t generation = ((value >> kIndexBits) + 1) & 0xFF;
    const uint32_t handle = index | generation << kIndexBits;
    m_Slots[index] = handle;
    return handle;
}

uint32_t HandleAllocator::AllocateIndex()
{
    return GetIndex(Allocate());
}

bool HandleAllocator::IsLive(uint32_t index) const
{
    return index != 0 && index < GetSlotCount() && (m_Slots[index] & kIndexMask) == index;
}

void HandleAllocator::FreeIndex(uint32_t index)
{
    if (!IsLive(index))
        return;
    // A free head equal to the slot count ("none") may not fit in 24 bits: it is stored as 0.
    const uint32_t link = m_FreeHead < GetSlotCount() ? m_FreeHead : 0;
    m_Slots[index] = (m_Slots[index] & kGenerationMask) | link;
    m_FreeHead = index;
}

void HandleAllocator::Free(uint32_t handle)
{
    // A handle whose slot was freed, or given to a new owner since, must not free that owner's slot.
    KS_ERROR_RETURN_IF(handle != 0 && !IsValid(handle), ,
                       "HandleAllocator: stale handle 0x%08x refused, nothing freed.", handle);
    FreeIndex(GetIndex(handle));
}

bool HandleAllocator::IsValid(uint32_t handle) const
{
    const uint32_t index = GetIndex(handle);
    return index < GetSlotCount() && m_Slots[index] == handle && index != 0;
}

void HandleAllocator::FreeAll()
{
    const uint32_t count = GetSlotCount();
    for (uint32_t index = 1; index < count; ++index)
        FreeIndex(index);
}
