/*
 * Serves the kit's memory through an allocator the host installs in one process-wide pointer. The
 * allocator records each live block with its alignment and text, and freeing depends on that
 * record, so a block must be freed while the allocator that made it is installed; otherwise the
 * call does nothing.
 */
#include "Platform/Enlighten/KitMemory.h"

#include <atomic>

namespace gikit
{
namespace
{
std::atomic<Allocator*> g_InstalledAllocator{nullptr};
}

void* Allocator::Allocate(size_t size, size_t alignment, const char* text)
{
    // An empty request still takes one byte, and a failed one returns null instead of throwing.
    void* block = ::operator new(size == 0 ? 1 : size, std::align_val_t(alignment), std::nothrow);
    if (block == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Live.emplace(block, Block{alignment, text != nullptr ? text : ""});
    return block;
}

void Allocator::Free(void* block)
{
    if (block == nullptr)
        return;
    size_t alignment;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        auto found = m_Live.find(block);
        if (found == m_Live.end())
            return; // not ours: freeing it with our alignment would corrupt the heap
        alignment = found->second.alignment;
        // The entry goes before the memory does: once released, the address may be given to
        // another thread, whose new entry must not collide with this one.
        m_Live.erase(found);
    }
    ::operator delete(block, std::align_val_t(alignment));
}

std::vector<std::string> Allocator::LiveAllocationTexts() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::vector<std::string> texts;
    for (const auto& entry : m_Live)
        texts.push_back(entry.second.text);
    return texts;
}

void InstallAllocator(Allocator* allocator)
{
    g_InstalledAllocator.store(allocator);
}

void UninstallAllocator()
{
    g_InstalledAllocator.store(nullptr);
}

Allocator* GetInstalledAllocator()
{
    return g_InstalledAllocator.load();
}

void* KitAllocate(size_t size, size_t alignment, const char* text)
{
    Allocator* allocator = GetInstalledAllocator();
    return allocator != nullptr ? allocator->Allocate(size, alignment, text) : nullptr;
}

void KitFree(void* block)
{
    if (Allocator* allocator = GetInstalledAllocator())
        allocator->Free(block);
}
}
