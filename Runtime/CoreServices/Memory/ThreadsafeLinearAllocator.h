#pragma once

#include "Runtime/CoreServices/Memory/AddressBitmap.h"
#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/LowLevelAllocator.h"
#include "Runtime/CoreServices/Threads/Mutex.h"

#include <atomic>

// The allocator behind TempJobAlloc, for memory handed between threads by jobs: any thread
// allocates by bumping the current block's offset atomically; a block is reused once all of its
// allocations are freed. Requests that fit no block go to TempOverflow and still carry this
// allocator's tag, so they are freed through it.
//
// Allocation layout (user pointer P): P - 16 the requested size; P - 8 the tag word: bits 0-7
// block index, bit 8 served by the overflow label, bits 9-31 distance from the raw start to P,
// bits 32-59 0xD06F00D while live and 0xDCDCDCD once freed, bits 60-63 the frame index.
class ThreadsafeLinearAllocator : public BaseAllocator
{
public:
    static constexpr uint64_t kLiveTag = 0xD06F00D;
    static constexpr uint64_t kFreedTag = 0xDCDCDCD;

    ThreadsafeLinearAllocator(int32_t blockSize, int32_t maxBlocks, const char* name);
    ~ThreadsafeLinearAllocator() override;

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    void Deallocate(void* pointer) override;
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) const override;
    size_t GetPtrSize(const void* pointer) const override;
    size_t GetAllocatedMemorySize() const override;
    size_t GetReservedMemorySize() const override;
    void FrameMaintenance(FrameMaintenanceMode mode) override;

    int32_t GetBlockCount() const { return m_BlockCount.load(std::memory_order_acquire); }
    int32_t GetCurrentBlock() const { return m_CurrentBlock.load(std::memory_order_acquire); }
    int32_t GetOverflowCount() const { return m_OverflowCount.load(std::memory_order_acquire); }
    int32_t GetLiveAllocations(int32_t block) const;

private:
    struct Block
    {
        char* memory;
        std::atomic<int32_t> usedBytes;
        std::atomic<int32_t> liveAllocations;
    };

    bool SwitchToFreshBlockLocked(int32_t current);
    bool ClaimEmptyBlockLocked(int32_t index);
    void* AllocateOverflow(size_t need, size_t size, int alignment);
    static void* Place(char* raw, size_t size, int alignment, uint64_t tagLowBits, uint64_t frame);

    Block* m_Blocks;
    std::atomic<int32_t> m_CurrentBlock;
    std::atomic<int32_t> m_BlockCount;
    std::atomic<int32_t> m_OverflowCount;
    int32_t m_BlockSize;
    int32_t m_MaxBlocks;
    mutable Mutex m_Mutex;
    std::atomic<int32_t> m_FrameIndex;
    // The live allocations served by the overflow label, so that Contains can answer for them
    // (their user pointers are not block starts of the overflow allocator). Under m_Mutex.
    AddressBitmap<LowLevelAllocator> m_OverflowBlocks;
};
