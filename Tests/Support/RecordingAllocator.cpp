/*
 * Serves memory from the system heap while keeping two records: a log of calls and a map from each
 * live block to the size asked for. The public calls take the mutex, log themselves and then use
 * the Locked helpers, which expect the mutex to be held already. Logging comes before the decision
 * to grant or refuse, so refused requests show up too.
 */
#include "Tests/Support/RecordingAllocator.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace kestrum::test
{
RecordingAllocator::RecordingAllocator(size_t limit) : BaseAllocator("RECORDING"), m_Limit(limit)
{
    // The label manager must be running before a label can be added to it.
    EnsureMemoryManagerStarted();
    m_Label = GetMemoryLabelManager().AddCustomLabel(this);
}

RecordingAllocator::~RecordingAllocator()
{
    // The label goes first, so that no request is routed here while the blocks are freed. Blocks
    // still live are released too, so their pointers end with the allocator.
    GetMemoryLabelManager().RemoveCustomLabel(m_Label);
    for (auto& [pointer, size] : m_Blocks)
        free(const_cast<void*>(pointer));
}

std::vector<RecordingAllocator::Call> RecordingAllocator::Calls() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Calls;
}

std::vector<size_t> RecordingAllocator::Requests() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::vector<size_t> sizes;
    for (const Call& call : m_Calls)
    {
        if (call.operation != "Deallocate")
            sizes.push_back(call.size);
    }
    return sizes;
}

size_t RecordingAllocator::LargestRequest() const
{
    // Requests takes the lock itself, so it must not be held here.
    const std::vector<size_t> sizes = Requests();
    return sizes.empty() ? 0 : *std::max_element(sizes.begin(), sizes.end());
}

size_t RecordingAllocator::LiveBlocks() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Blocks.size();
}

size_t RecordingAllocator::LiveBytes() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    size_t bytes = 0;
    for (const auto& block : m_Blocks)
        bytes += block.second;
    return bytes;
}

void RecordingAllocator::ClearRequests()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Calls.clear();
}

void RecordingAllocator::SetRefusing(bool refusing)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Refusing = refusing;
}

void* RecordingAllocator::AllocateLocked(size_t size, int alignment)
{
    // A request of exactly the limit is granted: with the default, 1048576 bytes pass and 1048577
    // are refused.
    if (m_Refusing || size > m_Limit)
        return nullptr;
    // The system wants a power of two: a rounded-up request (48 for 40) gets the next one.
    size_t systemAlignment = 16;
    // An alignment of 48 goes 16, 32, 64 and ends at 64; anything up to 16 stays at 16.
    while (systemAlignment < static_cast<size_t>(alignment))
        systemAlignment *= 2;
    void* pointer = nullptr;
    // A request for zero bytes takes one from the system, so it still gets a block of its own, but
    // is recorded with size 0.
    if (posix_memalign(&pointer, systemAlignment, size != 0 ? size : 1) != 0)
        return nullptr;
    m_Blocks[pointer] = size;
    return pointer;
}

void RecordingAllocator::DeallocateLocked(void* pointer)
{
    // A pointer that is not in the map, null included, is left alone.
    if (m_Blocks.erase(pointer) != 0)
        free(pointer);
}

void* RecordingAllocator::Allocate(size_t size, int alignment)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Calls.push_back({"Allocate", size, alignment});
    return AllocateLocked(size, alignment);
}

void* RecordingAllocator::Reallocate(void* pointer, size_t size, int alignment)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Calls.push_back({"Reallocate", size, alignment});
    // The new block is made before the old one is touched, so a refusal returns null and leaves
    // the old block and its contents intact. A null pointer makes this a plain allocation.
    void* block = AllocateLocked(size, alignment);
    if (block != nullptr && pointer != nullptr)
    {
        auto old = m_Blocks.find(pointer);
        // Copies only what fits both blocks: shrinking from 100 to 40 bytes copies 40.
        if (old != m_Blocks.end())
            memcpy(block, pointer, std::min(size, old->second));
        DeallocateLocked(pointer);
    }
    return block;
}

void RecordingAllocator::Deallocate(void* pointer)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Calls.push_back({"Deallocate", 0, 0});
    DeallocateLocked(pointer);
}

bool RecordingAllocator::Contains(const void* pointer) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Blocks.count(pointer) != 0;
}

size_t RecordingAllocator::GetPtrSize(const void* pointer) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Blocks.find(pointer);
    // This is the size asked for, without any rounding; 0 can mean an unknown pointer or a
    // zero-size block.
    return it != m_Blocks.end() ? it->second : 0;
}
}
