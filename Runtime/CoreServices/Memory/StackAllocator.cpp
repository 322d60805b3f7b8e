/*
 * Hands out memory by moving a top pointer through one block, with a small header before each
 * allocation that links back to the previous top. Requests that do not fit go to another
 * allocator, and their live and peak bytes are counted. Freeing marks the header and pops the top
 * past marked blocks, so the order of frees is open but space returns only from the top. Once the
 * stack and the overflow are both empty, FrameMaintenance uses the recorded peak to replace the
 * block with a larger one. Nothing here locks, so calls on one object must not overlap.
 */
#include "Runtime/CoreServices/Memory/StackAllocator.h"

#include "Runtime/CoreServices/Memory/LowLevelAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <cstring>

namespace
{
// An 8-byte link and a 4-byte size word; the last 4 bytes before the user pointer stay unused.
constexpr size_t kHeaderBytes = 16;
// Doubling the size leaves bit 0 clear for this mark: 100 bytes are stored as 200, and as 201 once
// freed.
constexpr uint32_t kFreedBit = 1;
// The size word is 32 bits holding size x 2.
constexpr size_t kLargestStackAllocation = 0x7FFFFFFF;

// Masks for powers of two and divides for other alignments: 20 aligned to 16 gives 32, aligned to
// 12 gives 24.
uintptr_t AlignUp(uintptr_t value, size_t alignment)
{
    if ((alignment & (alignment - 1)) == 0)
        return (value + alignment - 1) & ~(static_cast<uintptr_t>(alignment) - 1);
    return (value + alignment - 1) / alignment * alignment;
}

char*& PreviousTop(char* pointer)
{
    return *reinterpret_cast<char**>(pointer - 16);
}

uint32_t& SizeWord(char* pointer)
{
    return *reinterpret_cast<uint32_t*>(pointer - 8);
}

uint32_t SizeWord(const void* pointer)
{
    uint32_t word;
    memcpy(&word, static_cast<const char*>(pointer) - 8, sizeof(word));
    return word;
}

// Rounds up to a multiple of 16: 1 gives 16, 24 gives 32, and 32 stays 32.
int OverflowAlignment(int alignment)
{
    return ((alignment - 1) | 15) + 1;
}
}

// m_BlockSize reads m_Block, so m_Block must stay declared before it. If the block is refused, the
// size is 0, no address counts as inside, and every request goes to the overflow allocator.
StackAllocator::StackAllocator(size_t blockSize, MemoryLabel overflowLabel, const char* name)
    : BaseAllocator(name),
      m_Block(static_cast<char*>(LowLevelAllocator::Malloc(blockSize))),
      m_BlockSize(m_Block != nullptr ? blockSize : 0),
      m_OverflowLabel(overflowLabel),
      m_Top(nullptr),
      m_OverflowBytes(0),
      m_PeakOverflowBytes(0)
{
    Set(m_ReservedBytes, m_BlockSize);
}

StackAllocator::~StackAllocator()
{
    LowLevelAllocator::Free(m_Block, m_BlockSize);
}

BaseAllocator* StackAllocator::OverflowAllocator() const
{
    return GetMemoryLabelManager().GetAllocator(m_OverflowLabel);
}

// The first byte after the top allocation, or the block's start when the stack is empty. Halving
// the size word also drops the freed bit.
char* StackAllocator::FreePoint() const
{
    return m_Top != nullptr ? m_Top + SizeWord(m_Top) / 2 : m_Block;
}

// Only increases pass through here; decreases change m_OverflowBytes directly, since they cannot
// raise the peak.
void StackAllocator::AddOverflow(int64_t bytes)
{
    m_OverflowBytes += bytes;
    if (m_OverflowBytes > m_PeakOverflowBytes)
        m_PeakOverflowBytes = m_OverflowBytes;
}

void* StackAllocator::Allocate(size_t size, int alignment)
{
    // A zero-sized block at the very end of the stack would look like an overflow block.
    size = size == 0 ? 1 : size;
    const size_t align = static_cast<size_t>(alignment);
    // The header area is rounded to the alignment so that the user pointer after it stays aligned.
    // For alignment 64 it takes 64 bytes, with the header in the last 16.
    const size_t headerArea = AlignUp(kHeaderBytes, align);
    const uintptr_t start = AlignUp(reinterpret_cast<uintptr_t>(FreePoint()), align);
    const uintptr_t end = reinterpret_cast<uintptr_t>(m_Block) + m_BlockSize;
    // start <= end is tested before the subtraction, which would wrap otherwise. For 100 bytes at
    // alignment 16, 116 rounds up to 128 bytes that must be left.
    if (m_Block != nullptr && size <= kLargestStackAllocation && start <= end &&
        end - start >= AlignUp(size + headerArea, align))
    {
        char* pointer = reinterpret_cast<char*>(start + headerArea);
        PreviousTop(pointer) = m_Top;
        SizeWord(pointer) = static_cast<uint32_t>(size * 2);
        m_Top = pointer;
        AddUsed(size);
        Add(m_BookkeepingBytes, kHeaderBytes);
        Add(m_NumberOfAllocations, 1);
        return pointer;
    }

    BaseAllocator* overflow = OverflowAllocator();
    void* pointer = overflow->Allocate(size, OverflowAlignment(alignment));
    // Counts the size the overflow allocator reports, not the one requested, because TryDeallocate
    // subtracts that same figure.
    if (pointer != nullptr)
        AddOverflow(static_cast<int64_t>(overflow->GetPtrSize(pointer)));
    return pointer;
}

// Returns true when the pointer needs no further handling, null included, and false when it
// belongs to neither the block nor the overflow allocator.
bool StackAllocator::TryDeallocate(void* pointer)
{
    if (pointer == nullptr)
        return true;
    char* block = static_cast<char*>(pointer);
    if (!InBlock(block))
    {
        // Outside the block only what the overflow allocator holds can be ours; anything else is
        // neither measured nor freed here.
        BaseAllocator* overflow = OverflowAllocator();
        if (!overflow->Contains(block))
            return false;
        m_OverflowBytes -= static_cast<int64_t>(overflow->GetPtrSize(block));
        overflow->Deallocate(block);
        return true;
    }
    uint32_t& word = SizeWord(block);
    if ((word & kFreedBit) != 0)
        return true; // already freed: counting it twice would corrupt the statistics
    Sub(m_UsedBytes, word / 2);
    Sub(m_BookkeepingBytes, kHeaderBytes);
    Sub(m_NumberOfAllocations, 1);
    word |= kFreedBit;
    if (block == m_Top)
    {
        // The freed top goes first, then every marked block directly below it. With A, B and C
        // stacked, freeing B only marks it; freeing C then pops both and leaves A on top.
        do
            m_Top = PreviousTop(m_Top);
        while (m_Top != nullptr && (SizeWord(m_Top) & kFreedBit) != 0);
    }
    return true;
}

// Resizes in place where it can, otherwise allocates, copies and frees. A pointer outside the
// block must belong to the overflow allocator.
void* StackAllocator::Reallocate(void* pointer, size_t size, int alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    char* block = static_cast<char*>(pointer);
    if (!InBlock(block))
    {
        BaseAllocator* overflow = OverflowAllocator();
        // Read before the call, since the old block may be gone afterwards.
        const size_t oldSize = overflow->GetPtrSize(block);
        void* result = overflow->Reallocate(block, size, OverflowAlignment(alignment));
        if (result == nullptr)
            return nullptr;
        // The new size is added before the old one is taken off, so the peak covers both: growing
        // a lone 100 bytes to 300 records 400, then leaves 300.
        AddOverflow(static_cast<int64_t>(overflow->GetPtrSize(result)));
        m_OverflowBytes -= static_cast<int64_t>(oldSize);
        return result;
    }

    const size_t align = static_cast<size_t>(alignment);
    uint32_t& word = SizeWord(block);
    const size_t oldSize = word / 2;
    const uintptr_t end = reinterpret_cast<uintptr_t>(m_Block) + m_BlockSize;
    const uintptr_t freeStart = AlignUp(reinterpret_cast<uintptr_t>(FreePoint()), align);
    const size_t freeSpace = freeStart < end ? end - freeStart : 0;
    // Any block may shrink where it lies, but only the top may grow, as others have a neighbour
    // above. The comparison is strict: a top of 100 bytes with 50 free grows in place to 149 at
    // most.
    if ((size <= oldSize || block == m_Top) && reinterpret_cast<uintptr_t>(block) % align == 0 &&
        size <= kLargestStackAllocation && oldSize + freeSpace > size)
    {
        word = static_cast<uint32_t>(size * 2) | (word & kFreedBit);
        if (size >= oldSize)
            AddUsed(size - oldSize);
        else
            Sub(m_UsedBytes, oldSize - size);
        return block;
    }

    void* result = Allocate(size, alignment);
    if (result == nullptr)
        return nullptr; // the old allocation stays as it was
    memcpy(result, block, size < oldSize ? size : oldSize);
    // Freed only after the copy. If the new block lies above it on the stack, the old one is
    // merely marked and its space returns later.
    TryDeallocate(block);
    return result;
}

// While the stack is not empty, any address in the block counts, including freed and still unused
// parts.
bool StackAllocator::Contains(const void* pointer) const
{
    if (pointer == nullptr)
        return false;
    if (pointer == m_Top)
        return true;
    if (m_Top != nullptr && InBlock(pointer))
        return true;
    return OverflowAllocator()->Contains(pointer);
}

// Reads the header before the pointer, so inside the block it must be an address that Allocate
// returned.
size_t StackAllocator::GetPtrSize(const void* pointer) const
{
    if (!InBlock(pointer))
        return OverflowAllocator()->GetPtrSize(pointer);
    return SizeWord(pointer) / 2;
}

size_t StackAllocator::GrownBlockSize(size_t blockSize, size_t peakOverflow)
{
    constexpr size_t kStep = 1024 * 1024;
    size_t target;
    // Saturates instead of wrapping; the spare step leaves room for the rounding below. In KiB,
    // 256 plus a peak of 44 gives 300 and ends at 512, while 2560 ends at 3072.
    if (__builtin_add_overflow(blockSize, peakOverflow, &target) || target > SIZE_MAX - kStep)
        return SIZE_MAX;
    // Doubling from 1 while at most 1 MiB (which ends at 2 MiB), then whole steps of 1 MiB.
    if (target > 2 * kStep)
        return (target + kStep - 1) / kStep * kStep;
    size_t size = 1;
    while (size < target)
        size *= 2;
    return size;
}

void StackAllocator::FrameMaintenance(FrameMaintenanceMode)
{
    // Replacing the block would invalidate live pointers into it, so this waits until nothing is
    // allocated. It also waits for the overflow to drain, and does nothing without a recorded
    // peak.
    if (m_Top != nullptr || m_OverflowBytes != 0 || m_PeakOverflowBytes == 0)
        return;
    const size_t size = GrownBlockSize(m_BlockSize, static_cast<size_t>(m_PeakOverflowBytes));
    // The larger block is taken before the old one goes, so a refusal leaves the stack usable;
    // the counters stay, and the next maintenance tries again.
    char* grown = static_cast<char*>(LowLevelAllocator::Malloc(size));
    if (grown == nullptr)
        return;
    LowLevelAllocator::Free(m_Block, m_BlockSize);
    m_Block = grown;
    m_BlockSize = size;
    Set(m_ReservedBytes, size);
    m_OverflowBytes = 0;
    m_PeakOverflowBytes = 0;
}

bool StackAllocator::ResizeBlock(size_t size)
{
    if (m_Top != nullptr)
        return false;
    char* resized = static_cast<char*>(LowLevelAllocator::Realloc(m_Block, size, m_BlockSize));
    // Null means refusal only for a non-zero size. With size 0 it leaves an empty block, and later
    // requests overflow.
    if (resized == nullptr && size != 0)
        return false;
    m_Block = resized;
    m_BlockSize = resized != nullptr ? size : 0;
    Set(m_ReservedBytes, m_BlockSize);
    return true;
}
