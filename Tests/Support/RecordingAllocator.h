#pragma once

#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryLabel.h"

#include <cstddef>
#include <map>
#include <mutex>
#include <vector>

namespace kestrum::test
{
// An allocator over malloc bound to a custom memory label while it lives: it records every size
// asked of it and the blocks it holds, and refuses (returns null for) any request above its limit,
// so a test can see what a piece of code allocates without letting it take gigabytes.
class RecordingAllocator : public BaseAllocator
{
public:
    explicit RecordingAllocator(size_t limit = size_t(1) << 20);
    ~RecordingAllocator() override;

    // The custom label routed to this allocator.
    MemoryLabel Label() const { return m_Label; }
    // Every request size in order, refused ones included.
    std::vector<size_t> Requests() const;
    size_t LargestRequest() const;
    size_t LiveBlocks() const;
    // The label's requests and frees so far are forgotten (live blocks stay).
    void ClearRequests();

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    void Deallocate(void* pointer) override;
    bool Contains(const void* pointer) const override;
    size_t GetPtrSize(const void* pointer) const override;

private:
    size_t m_Limit;
    MemoryLabel m_Label;
    mutable std::mutex m_Mutex;
    std::vector<size_t> m_Requests;
    std::map<const void*, size_t> m_Blocks;
};
}
