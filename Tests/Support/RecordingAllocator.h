#pragma once

#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryLabel.h"

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace kestrum::test
{
// An allocator over the system heap bound to a custom memory label while it lives: it records every
// call made to it and the blocks it holds, and refuses (returns null for) any request above its limit,
// or every request while told to, so a test can see what a piece of code allocates without letting
// it take gigabytes.
class RecordingAllocator : public BaseAllocator
{
public:
    struct Call
    {
        std::string operation; // "Allocate", "Reallocate" or "Deallocate"
        size_t size;           // 0 for Deallocate
        int alignment;         // 0 for Deallocate
    };

    explicit RecordingAllocator(size_t limit = size_t(1) << 20);
    ~RecordingAllocator() override;

    // The custom label routed to this allocator.
    MemoryLabel Label() const { return m_Label; }
    // Every call in order, refused ones included.
    std::vector<Call> Calls() const;
    // The sizes asked of Allocate and Reallocate, in order.
    std::vector<size_t> Requests() const;
    size_t LargestRequest() const;
    size_t LiveBlocks() const;
    // The bytes of the live blocks together.
    size_t LiveBytes() const;
    // The calls so far are forgotten (live blocks stay).
    void ClearRequests();
    // While set, every request is refused.
    void SetRefusing(bool refusing);

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    void Deallocate(void* pointer) override;
    bool Contains(const void* pointer) const override;
    size_t GetPtrSize(const void* pointer) const override;

private:
    void* AllocateLocked(size_t size, int alignment);
    void DeallocateLocked(void* pointer);

    size_t m_Limit;
    bool m_Refusing = false;
    MemoryLabel m_Label;
    mutable std::mutex m_Mutex;
    std::vector<Call> m_Calls;
    std::map<const void*, size_t> m_Blocks;
};
}
