#pragma once

#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryLabel.h"

// One block used as a stack by one thread. Blocks freed out of order are marked and reclaimed
// once everything above them is gone; what does not fit goes to the overflow label's allocator,
// and the block grows at the next maintenance after an overflow. No lock: one owner thread.
//
// Allocation layout (user pointer P): P - 16 the previous top; P - 8 the size x 2 (32 bits),
// plus 1 once freed.
class StackAllocator : public BaseAllocator
{
public:
    StackAllocator(size_t blockSize, MemoryLabel overflowLabel, const char* name);
    ~StackAllocator() override;

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    void Deallocate(void* pointer) override { TryDeallocate(pointer); }
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) const override;
    size_t GetPtrSize(const void* pointer) const override;
    void FrameMaintenance(FrameMaintenanceMode mode) override;

    // Changes the block size; only while the stack is empty. False when refused or when the
    // system cannot give the new block (the old one is kept).
    bool ResizeBlock(size_t size);

    bool IsEmpty() const { return m_Top == nullptr; }
    size_t GetBlockSize() const { return m_BlockSize; }
    int64_t GetOverflowBytes() const { return m_OverflowBytes; }
    int64_t GetPeakOverflowBytes() const { return m_PeakOverflowBytes; }
    MemoryLabel GetOverflowLabel() const { return m_OverflowLabel; }

    // The block size that maintenance grows to after an overflow of peakOverflow bytes: doubling
    // up to 1 MiB, then steps of 1 MiB, until it holds the old block plus the peak.
    static size_t GrownBlockSize(size_t blockSize, size_t peakOverflow);

private:
    bool InBlock(const void* pointer) const { return pointer >= m_Block && pointer < m_Block + m_BlockSize; }
    BaseAllocator* OverflowAllocator() const;
    char* FreePoint() const;
    void AddOverflow(int64_t bytes);

    char* m_Block;
    size_t m_BlockSize;
    MemoryLabel m_OverflowLabel;
    char* m_Top;
    int64_t m_OverflowBytes;
    int64_t m_PeakOverflowBytes;
};
