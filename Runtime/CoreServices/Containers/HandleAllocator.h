#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Memory/MemoryLabel.h"

#include <cstdint>

// Gives out 32-bit handles made of a 24-bit slot index and an 8-bit generation, so that a stale
// handle can be told from the live one that reuses its slot. No handle is 0 (slot 0 is never
// handed out). Not locked: an allocator belongs to one thread or is used under its owner's lock.
class HandleAllocator
{
public:
    static constexpr uint32_t kIndexBits = 24;
    static constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
    // The highest index a handle can carry.
    static constexpr uint32_t kMaxIndex = kIndexMask;

    explicit HandleAllocator(MemoryLabel label);
    ~HandleAllocator();
    HandleAllocator(const HandleAllocator&) = delete;
    HandleAllocator& operator=(const HandleAllocator&) = delete;

    // A new handle (index | generation << 24); 0, with an error logged, when every index up to
    // kMaxIndex is in use.
    uint32_t Allocate();
    // The same, returning only the index.
    uint32_t AllocateIndex();
    // Returns the handle's slot to the free list; the generation changes at its next allocation.
    // A stale handle (its slot free, or live under another generation) is refused with a logged
    // error and frees nothing; 0 is no handle and is ignored.
    void Free(uint32_t handle);
    // Frees the slot whoever holds it; indices whose slot is not live are ignored.
    void FreeIndex(uint32_t index);
    // True when the handle's slot is live and of the same generation.
    bool IsValid(uint32_t handle) const;
    // Frees every live slot.
    void FreeAll();

    static uint32_t GetIndex(uint32_t handle) { return handle & kIndexMask; }
    static uint32_t GetGeneration(uint32_t handle) { return handle >> kIndexBits; }

    uint32_t GetSlotCount() const { return static_cast<uint32_t>(m_Slots.size()); }

private:
    bool IsLive(uint32_t index) const;

    // A live slot holds its own index and its generation; a free slot holds the index of the next
    // free slot (0 for none: slot 0 is never free) and its last generation.
    dynamic_array<uint32_t> m_Slots;
    // The first free slot; equal to the slot count when none is free.
    uint32_t m_FreeHead;
};
