/*
 * Hands out raw memory for animation data in three ways: straight from the engine's memory
 * manager, from a caller's fixed buffer, or from a chain of blocks that are freed together. The
 * buffer and the chain both round a current position up to the requested alignment and then move
 * it past the request. In the chain that position lies in the last block, so opening a block gives
 * up whatever was left of the one before.
 */
#include "Runtime/Animation/Core/Allocator.h"

#include "Runtime/CoreServices/Memory/MemoryAllocation.h"

namespace halvorn::memory
{
namespace
{
// Header plus the worst gap up to the 16-byte boundary where a block's data starts.
constexpr uint64_t kChainedBlockOverhead = sizeof(ChainedAllocator::Block) + 15;

// Address arithmetic on integers: sizes read from files must not wrap a pointer around.
bool AlignAddress(uintptr_t address, uint64_t alignment, uintptr_t& aligned)
{
    // With alignment 16, address 0x1009 becomes 0x1018 here, and the mask below brings it down to
    // 0x1010. The mask works only for powers of two.
    if (__builtin_add_overflow(address, alignment - 1, &aligned))
        return false;
    aligned &= ~static_cast<uintptr_t>(alignment - 1);
    return true;
}

uint8_t* FirstDataByte(ChainedAllocator::Block* block)
{
    // With 8-byte pointers, a block at 0x1000 has its header end at 0x1018 and its data start at
    // 0x1020.
    const uintptr_t end = reinterpret_cast<uintptr_t>(block) + sizeof(ChainedAllocator::Block);
    return reinterpret_cast<uint8_t*>((end + 15) & ~static_cast<uintptr_t>(15));
}
}

void* HalvornAllocator::Allocate(uint64_t size, uint64_t alignment)
{
    return AllocateWithLabel(static_cast<size_t>(size), static_cast<int>(alignment), m_Label, kAllocateOptionNone,
                             __FILE__, __LINE__);
}

void HalvornAllocator::Deallocate(void* pointer)
{
    // Owners may pass members that were never allocated, as DestroyAnimationNodeOutput does with
    // absent poses.
    if (pointer != nullptr)
        FreeWithLabel(pointer, m_Label);
}

InPlaceAllocator::InPlaceAllocator(void* buffer, uint64_t size)
    : m_Current(static_cast<uint8_t*>(buffer)),
      m_Start(static_cast<uint8_t*>(buffer)),
      m_Size(size)
{
}

void* InPlaceAllocator::Allocate(uint64_t size, uint64_t alignment)
{
    uintptr_t result;
    if (!AlignAddress(reinterpret_cast<uintptr_t>(m_Current), alignment, result))
        return nullptr;
    const uintptr_t end = reinterpret_cast<uintptr_t>(m_Start) + m_Size;
    // Testing result first keeps end - result from wrapping; comparing size with the room left
    // avoids result + size, which a huge size could overflow.
    if (result > end || size > end - result)
        return nullptr;
    m_Current = reinterpret_cast<uint8_t*>(result + size);
    return reinterpret_cast<void*>(result);
}

ChainedAllocator::Block* ChainedAllocator::AppendBlock(uint64_t capacity, int line)
{
    uint64_t bytes;
    if (__builtin_add_overflow(capacity, kChainedBlockOverhead, &bytes) || bytes > SIZE_MAX)
        return nullptr;
    void* memory =
        AllocateWithLabel(static_cast<size_t>(bytes), 16, MemoryLabel::Animation, kAllocateOptionNone, __FILE__, line);
    if (memory == nullptr)
        return nullptr;
    // The chain is untouched up to here, so a failed allocation leaves the earlier blocks and the
    // current position usable.
    Block* block = static_cast<Block*>(memory);
    block->next = nullptr;
    block->dataStart = FirstDataByte(block);
    block->capacity = capacity;
    if (m_Last != nullptr)
        m_Last->next = block;
    else
        m_First = block;
    m_Last = block;
    m_Current = block->dataStart;
    return block;
}

void* ChainedAllocator::Allocate(uint64_t size, uint64_t alignment)
{
    if (m_First == nullptr && AppendBlock(m_BlockSize, __LINE__) == nullptr)
        return nullptr;
    uint64_t needed;
    if (__builtin_add_overflow(size, alignment - 1, &needed))
        return nullptr;
    const uint64_t left = static_cast<uint64_t>(m_Last->dataStart + m_Last->capacity - m_Current);
    // With 100 bytes left, 96 bytes at alignment 8 count as 103 and open a new block, even if the
    // current position is already aligned.
    if (needed > left && AppendBlock(needed > m_BlockSize ? needed : m_BlockSize, __LINE__) == nullptr)
        return nullptr;
    // The fit test above leaves room for the worst alignment gap, so neither step can pass the end.
    uintptr_t result;
    AlignAddress(reinterpret_cast<uintptr_t>(m_Current), alignment, result);
    m_Current = reinterpret_cast<uint8_t*>(result + size);
    return reinterpret_cast<void*>(result);
}

void ChainedAllocator::Reserve(uint64_t length)
{
    if (length != 0)
        AppendBlock(length, __LINE__);
}

void ChainedAllocator::Reset()
{
    for (Block* block = m_First; block != nullptr;)
    {
        // The link lives inside the block, so it has to be read before the block is freed.
        Block* next = block->next;
        FreeWithLabel(block, MemoryLabel::Animation);
        block = next;
    }
    m_First = nullptr;
    m_Last = nullptr;
    m_Current = nullptr;
}
}
