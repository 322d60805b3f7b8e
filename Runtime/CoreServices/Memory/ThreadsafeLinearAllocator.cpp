/*
 * Hands out memory by atomically bumping an offset in a current block, so the usual allocation
 * takes no lock; the mutex guards block switching and the record of overflow allocations. Each
 * block counts its live allocations, and its space is reused as a whole once that count is back at
 * zero. Allocate falls back to the overflow label when a request is too big or no block can be
 * had. A tag word before each pointer tells Deallocate which route to undo.
 */
#include "Runtime/CoreServices/Memory/ThreadsafeLinearAllocator.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/LowLevelAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryAllocation.h"

#include <climits>
#include <cstring>
#include <new>

namespace
{
// A block being recycled holds this many live allocations, so an allocating thread that still
// sees it as current backs off instead of taking space that is about to be handed out again.
constexpr int32_t kRecyclingMark = INT_MIN / 2;

// The lines stored logs carry for the foreign-pointer and leak reports.
constexpr int32_t kInvalidPointerLogLine = 216;
constexpr int32_t kRemainingAllocationsLogLine = 374;

// Copies with memcpy because an alignment below 8 can leave the tag word at an address that is not
// a multiple of 8.
uint64_t ReadTag(const void* pointer)
{
    uint64_t tag;
    memcpy(&tag, static_cast<const char*>(pointer) - 8, sizeof(tag));
    return tag;
}

void WriteTag(void* pointer, uint64_t tag)
{
    memcpy(static_cast<char*>(pointer) - 8, &tag, sizeof(tag));
}
}

// The tag keeps the block index in 8 bits, so maxBlocks must not exceed 256. A current block of -1
// means that there is none, and Allocate then uses the overflow label.
ThreadsafeLinearAllocator::ThreadsafeLinearAllocator(int32_t blockSize, int32_t maxBlocks, const char* name)
    : BaseAllocator(name),
      m_Blocks(nullptr),
      m_CurrentBlock(-1),
      m_BlockCount(0),
      m_OverflowCount(0),
      m_BlockSize(blockSize),
      m_MaxBlocks(maxBlocks),
      m_FrameIndex(0)
{
    m_Blocks = static_cast<Block*>(LowLevelAllocator::CallocArray(static_cast<size_t>(maxBlocks), sizeof(Block)));
    if (m_Blocks == nullptr)
    {
        // With no table the limit is zero and the current block stays -1, so requests are served
        // by the overflow label.
        m_MaxBlocks = 0;
        return;
    }
    for (int32_t i = 0; i < maxBlocks; ++i)
        new (&m_Blocks[i]) Block{nullptr, {0}, {0}};
    ScopedMutexLock lock(m_Mutex);
    SwitchToFreshBlockLocked(-1);
}

ThreadsafeLinearAllocator::~ThreadsafeLinearAllocator()
{
    if (m_Blocks == nullptr)
        return;
    const int32_t count = m_BlockCount.load();
    for (int32_t i = 0; i < count; ++i)
        LowLevelAllocator::Free(m_Blocks[i].memory, static_cast<size_t>(m_BlockSize));
    // Each table entry was constructed, but only the first m_BlockCount of them own memory, hence
    // the two different bounds.
    for (int32_t i = 0; i < m_MaxBlocks; ++i)
        m_Blocks[i].~Block();
    LowLevelAllocator::Free(m_Blocks, sizeof(Block) * static_cast<size_t>(m_MaxBlocks));
}

// The index is not checked. The value is a snapshot: it is negative while the block is recycled
// and may include an attempt that is about to back off.
int32_t ThreadsafeLinearAllocator::GetLiveAllocations(int32_t block) const
{
    return m_Blocks[block].liveAllocations.load(std::memory_order_acquire);
}

// Needs m_Mutex held. Succeeds only if the live count is exactly zero at the exchange, which swaps
// in the negative mark and so keeps allocating threads out while the offset is reset.
bool ThreadsafeLinearAllocator::ClaimEmptyBlockLocked(int32_t index)
{
    Block& block = m_Blocks[index];
    int32_t expected = 0;
    if (!block.liveAllocations.compare_exchange_strong(expected, kRecyclingMark, std::memory_order_acq_rel))
        return false;
    block.usedBytes.store(0, std::memory_order_relaxed);
    // Subtracting the mark, rather than storing zero, keeps the increments of threads that are
    // backing off at this moment; their own decrements would otherwise drive the count below zero.
    block.liveAllocations.fetch_sub(kRecyclingMark, std::memory_order_acq_rel);
    m_CurrentBlock.store(index, std::memory_order_release);
    return true;
}

// Needs m_Mutex held. Reuses an empty block before growing, and passes over the current one. False
// means that the table is full or memory ran out, with the current block unchanged.
bool ThreadsafeLinearAllocator::SwitchToFreshBlockLocked(int32_t current)
{
    const int32_t count = m_BlockCount.load(std::memory_order_acquire);
    for (int32_t i = 0; i < count; ++i)
    {
        if (i != current && ClaimEmptyBlockLocked(i))
            return true;
    }
    if (count >= m_MaxBlocks)
        return false;
    char* memory = static_cast<char*>(LowLevelAllocator::Malloc(static_cast<size_t>(m_BlockSize)));
    if (memory == nullptr)
        return false;
    Block& block = m_Blocks[count];
    block.memory = memory;
    block.usedBytes.store(0, std::memory_order_relaxed);
    block.liveAllocations.store(0, std::memory_order_relaxed);
    // The entry is filled in before the count is released, and the count before the current index,
    // so a thread that reads either one with acquire finds a valid memory pointer.
    m_BlockCount.store(count + 1, std::memory_order_release);
    m_CurrentBlock.store(count, std::memory_order_release);
    return true;
}

// Leaves 16 bytes for size and tag, then rounds up to the alignment. With raw at 4097, size 100
// and alignment 16, start is 4113, the pointer 4128 and the distance 31; the data ends at 4228,
// exactly raw plus the 131 bytes Allocate reserved.
void* ThreadsafeLinearAllocator::Place(char* raw, size_t size, int alignment, uint64_t tagLowBits, uint64_t frame)
{
    const uintptr_t align = static_cast<uintptr_t>(alignment);
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw) + 16;
    char* pointer = reinterpret_cast<char*>((start + align - 1) / align * align);
    const uint64_t distance = static_cast<uint64_t>(pointer - raw);
    const uint64_t sizeWord = size;
    memcpy(pointer - 16, &sizeWord, sizeof(sizeWord));
    WriteTag(pointer, tagLowBits | (distance << 9) | (kLiveTag << 32) | (frame << 60));
    return pointer;
}

void* ThreadsafeLinearAllocator::AllocateOverflow(size_t need, size_t size, int alignment)
{
    // Raised before the pointer is recorded, because Contains skips the lookup while this count is
    // zero.
    m_OverflowCount.fetch_add(1, std::memory_order_acq_rel);
    char* raw = static_cast<char*>(AllocateWithLabel(need, 16, MemoryLabel::TempOverflow, 0, __FILE__, 170));
    if (raw == nullptr)
    {
        m_OverflowCount.fetch_sub(1, std::memory_order_acq_rel);
        return nullptr;
    }
    const uint64_t frame = static_cast<uint64_t>(m_FrameIndex.load(std::memory_order_relaxed));
    void* pointer = Place(raw, size, alignment, 1u << 8, frame);
    bool recorded;
    {
        ScopedMutexLock lock(m_Mutex);
        recorded = m_OverflowBlocks.Insert(pointer);
    }
    if (!recorded)
    {
        FreeWithLabel(raw, MemoryLabel::TempOverflow);
        m_OverflowCount.fetch_sub(1, std::memory_order_acq_rel);
        return nullptr;
    }
    return pointer;
}

void* ThreadsafeLinearAllocator::Allocate(size_t size, int alignment)
{
    // Covers the worst case in Place: 16 bytes of header plus alignment - 1 of padding. A sum that
    // wraps round comes out smaller than size.
    const size_t need = size + static_cast<size_t>(alignment) + 15;
    if (need < size)
        return nullptr; // the size cannot be served by any block
    if (need >= static_cast<size_t>(m_BlockSize))
        return AllocateOverflow(need, size, alignment);

    for (;;)
    {
        const int32_t current = m_CurrentBlock.load(std::memory_order_acquire);
        if (current < 0)
            return AllocateOverflow(need, size, alignment);
        Block& block = m_Blocks[current];
        // The count goes up before any space is taken, so the block cannot be claimed as empty
        // between the two steps.
        if (block.liveAllocations.fetch_add(1, std::memory_order_acq_rel) < 0)
        {
            // Being recycled by another thread: let it finish.
            block.liveAllocations.fetch_sub(1, std::memory_order_acq_rel);
            continue;
        }
        const int32_t total = block.usedBytes.fetch_add(static_cast<int32_t>(need), std::memory_order_acq_rel) +
                              static_cast<int32_t>(need);
        // A failed bump is not undone: with blocks of 1000 bytes, 900 used and a need of 131, the
        // offset stays at 1031 and later requests fail too. The test for a positive total rejects
        // an offset that has wrapped to negative.
        if (total > 0 && total <= m_BlockSize)
        {
            const uint64_t frame = static_cast<uint64_t>(m_FrameIndex.load(std::memory_order_relaxed));
            return Place(block.memory + total - need, size, alignment, static_cast<uint64_t>(current), frame);
        }
        block.liveAllocations.fetch_sub(1, std::memory_order_acq_rel);

        ScopedMutexLock lock(m_Mutex);
        // Another thread may have switched blocks while this one waited for the lock; retrying
        // then avoids using up a second block.
        if (m_CurrentBlock.load(std::memory_order_acquire) != current)
            continue;
        if (SwitchToFreshBlockLocked(current))
            continue;
        int32_t expected = current;
        if (m_CurrentBlock.compare_exchange_strong(expected, -1, std::memory_order_acq_rel))
            return AllocateOverflow(need, size, alignment);
    }
}

void ThreadsafeLinearAllocator::Deallocate(void* pointer)
{
    if (pointer == nullptr)
        return;
    const uint64_t tag = ReadTag(pointer);
    if (((tag >> 32) & 0xFFFFFFF) != kLiveTag)
    {
        LogSink("Invalid memory pointer was detected in ThreadsafeLinearAllocator::Deallocate!", 0, "",
                kInvalidPointerLogLine, kLogModeError, 0, 0);
        return;
    }
    // Only the 28 marker bits change. A second free of the same pointer is thus reported, as long
    // as the word has not been overwritten.
    WriteTag(pointer, (tag & ~(0xFFFFFFFull << 32)) | (kFreedTag << 32));

    if ((tag & (1u << 8)) != 0)
    {
        {
            // The record goes before the memory does; otherwise another thread could receive the
            // same address, record it, and have its entry removed here.
            ScopedMutexLock lock(m_Mutex);
            m_OverflowBlocks.Remove(pointer);
        }
        const uint64_t distance = (tag >> 9) & 0x7FFFFF;
        FreeWithLabel(static_cast<char*>(pointer) - distance, MemoryLabel::TempOverflow);
        m_OverflowCount.fetch_sub(1, std::memory_order_acq_rel);
        return;
    }
    const int32_t index = static_cast<int32_t>(tag & 0xFF);
    Block& block = m_Blocks[index];
    // The old value 1 means that this was the last live allocation. An emptied block is normally
    // left for the next switch to find, but with no current block it is made current here so that
    // allocation can return to the blocks.
    if (block.liveAllocations.fetch_sub(1, std::memory_order_acq_rel) == 1 &&
        m_CurrentBlock.load(std::memory_order_acquire) < 0)
    {
        ScopedMutexLock lock(m_Mutex);
        if (m_CurrentBlock.load(std::memory_order_acquire) < 0)
            ClaimEmptyBlockLocked(index);
    }
}

// Null counts as handled and gives true. So does an address inside a block whose tag Deallocate
// then rejects.
bool ThreadsafeLinearAllocator::TryDeallocate(void* pointer)
{
    // A pointer outside the blocks and the recorded overflow blocks is not ours: its tag is not read.
    if (pointer != nullptr && !Contains(pointer))
        return false;
    Deallocate(pointer);
    return true;
}

// A block kept in place retains its recorded size: 100 bytes reduced to 40 still report 100, and
// can grow back to 100 without moving. On failure the old allocation stays live.
void* ThreadsafeLinearAllocator::Reallocate(void* pointer, size_t size, int alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    const size_t oldSize = GetPtrSize(pointer);
    if (oldSize >= size && reinterpret_cast<uintptr_t>(pointer) % static_cast<uintptr_t>(alignment) == 0)
        return pointer;
    void* result = Allocate(size, alignment);
    if (result == nullptr)
        return nullptr;
    memcpy(result, pointer, oldSize < size ? oldSize : size);
    Deallocate(pointer);
    return result;
}

bool ThreadsafeLinearAllocator::Contains(const void* pointer) const
{
    if (pointer == nullptr)
        return false;
    // The scan needs no lock, since block memory is released only in the destructor. It accepts an
    // address anywhere within a block, not just the start of an allocation.
    const int32_t count = m_BlockCount.load(std::memory_order_acquire);
    for (int32_t i = 0; i < count; ++i)
    {
        const char* memory = m_Blocks[i].memory;
        if (pointer >= memory && pointer < memory + m_BlockSize)
            return true;
    }
    if (m_OverflowCount.load(std::memory_order_acquire) > 0)
    {
        ScopedMutexLock lock(m_Mutex);
        return m_OverflowBlocks.Contains(pointer);
    }
    return false;
}

size_t ThreadsafeLinearAllocator::GetPtrSize(const void* pointer) const
{
    uint64_t size;
    memcpy(&size, static_cast<const char*>(pointer) - 16, sizeof(size));
    return static_cast<size_t>(size);
}

// Counts headers, padding and already freed allocations of blocks still in use, but no overflow
// memory. The cap is needed because failed bumps push the offset past the block size.
size_t ThreadsafeLinearAllocator::GetAllocatedMemorySize() const
{
    size_t total = 0;
    const int32_t count = m_BlockCount.load(std::memory_order_acquire);
    for (int32_t i = 0; i < count; ++i)
    {
        if (m_Blocks[i].liveAllocations.load(std::memory_order_relaxed) > 0)
        {
            const int32_t used = m_Blocks[i].usedBytes.load(std::memory_order_relaxed);
            total += static_cast<size_t>(used < m_BlockSize ? used : m_BlockSize);
        }
    }
    return total;
}

size_t ThreadsafeLinearAllocator::GetReservedMemorySize() const
{
    return static_cast<size_t>(m_BlockCount.load(std::memory_order_acquire)) * static_cast<size_t>(m_BlockSize);
}

void ThreadsafeLinearAllocator::FrameMaintenance(FrameMaintenanceMode mode)
{
    // Cycles through 0 to 3, which fits the four tag bits above the marker.
    m_FrameIndex.store((m_FrameIndex.load(std::memory_order_relaxed) + 1) % 4, std::memory_order_relaxed);
    if (mode != FrameMaintenanceMode::kCleanup)
        return;
    const int32_t count = m_BlockCount.load(std::memory_order_acquire);
    for (int32_t i = 0; i < count; ++i)
    {
        if (m_Blocks[i].liveAllocations.load(std::memory_order_acquire) > 0)
        {
            LogSink("There are remaining Allocations on the JobTempAlloc. This is a leak, and will impact performance",
                    0, "", kRemainingAllocationsLogLine, kLogModeError, 0, 0);
            // One report per call is enough, however many blocks still hold allocations.
            return;
        }
    }
}
