#pragma once

#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/BlockRegistry.h"

// Blocks straight from the system heap, each with an 8-byte header (size x 2, plus 1 when
// alignment padding precedes it), registered in an address bitmap so that the allocator can
// answer for any address whether it owns it.
//
// Block layout (user pointer P): raw start .. P - 8 padding of 0xAA bytes whose last four bytes
// (P - 12) hold its length when it is not empty; P - 8 the header word.
template<class LLAlloc>
class KestrumDefaultAllocator : public BaseAllocator
{
public:
    // Bytes charged per block for the header and the bitmap.
    static constexpr size_t kBlockBookkeeping = 23;

    explicit KestrumDefaultAllocator(const char* name) : BaseAllocator(name), m_Blocks(kBlockBookkeeping) {}
    ~KestrumDefaultAllocator() override = default;

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    void Deallocate(void* pointer) override;
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) const override;
    size_t GetPtrSize(const void* pointer) const override;

    size_t GetAllocatedMemorySize() const override { return m_Blocks.GetUsed(); }
    size_t GetReservedMemorySize() const override { return m_Blocks.GetReserved(); }
    size_t GetPeakAllocatedMemorySize() const override { return m_Blocks.GetPeak(); }
    size_t GetBookkeepingMemorySize() const override { return m_Blocks.GetBookkeeping(); }
    int32_t GetNumberOfAllocations() const override { return m_Blocks.GetCount(); }

    // Header helpers (shared with allocators that use the same block layout).
    static size_t RawSizeFor(size_t size, size_t alignment) { return size + alignment - 1 + 8; }
    static char* WriteHeader(char* raw, size_t size, size_t alignment);
    static size_t ReadSize(const void* pointer);
    static size_t ReadPadding(const void* pointer);

private:
    // Gives the raw block of P, whose header word is given, back to the system.
    static void FreeRaw(void* pointer, uint64_t header);

    BlockRegistry<LLAlloc> m_Blocks;
};

class LowLevelAllocator;
extern template class KestrumDefaultAllocator<LowLevelAllocator>;
