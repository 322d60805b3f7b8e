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
    EnsureMemoryManagerStarted();
    m_Label = GetMemoryLabelManager().AddCustomLabel(this);
}

RecordingAllocator::~RecordingAllocator()
{
    GetMemoryLabelManager().RemoveCustomLabel(m_Label);
    for (auto& [pointer, size] : m_Blocks)
        free(const_cast<void*>(pointer));
}

std::vector<size_t> RecordingAllocator::Requests() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests;
}

size_t RecordingAllocator::LargestRequest() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests.empty() ? 0 : *std::max_element(m_Requests.begin(), m_Requests.end());
}

size_t RecordingAllocator::LiveBlocks() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Blocks.size();
}

void RecordingAllocator::ClearRequests()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Requests.clear();
}

void* RecordingAllocator::Allocate(size_t size, int alignment)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Requests.push_back(size);
    if (size > m_Limit)
        return nullptr;
    void* pointer = nullptr;
    if (posix_memalign(&pointer, static_cast<size_t>(std::max(alignment, 16)), size != 0 ? size : 1) != 0)
        return nullptr;
    m_Blocks[pointer] = size;
    return pointer;
}

void* RecordingAllocator::Reallocate(void* pointer, size_t size, int alignment)
{
    void* block = Allocate(size, alignment);
    if (block != nullptr && pointer != nullptr)
    {
        memcpy(block, pointer, std::min(size, GetPtrSize(pointer)));
        Deallocate(pointer);
    }
    return block;
}

void RecordingAllocator::Deallocate(void* pointer)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Blocks.erase(pointer) != 0)
        free(pointer);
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
    return it != m_Blocks.end() ? it->second : 0;
}
}
