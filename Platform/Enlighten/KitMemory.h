#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// The realtime GI kit's memory: every block the kit holds comes from the allocator the host
// installed, which records what each live block is for so that a leak names its owner.
namespace gikit
{
class Allocator
{
public:
    // Null when the block cannot be had. The alignment is a power of two.
    void* Allocate(size_t size, size_t alignment, const char* text);
    void Free(void* block);
    // The texts of the blocks allocated and not yet freed.
    std::vector<std::string> LiveAllocationTexts() const;

private:
    struct Block
    {
        size_t alignment;
        std::string text;
    };
    mutable std::mutex m_Mutex;
    std::unordered_map<void*, Block> m_Live;
};

// The host installs its allocator before using the kit and uninstalls it after releasing
// everything; without one the kit allocates nothing, so every creation fails.
void InstallAllocator(Allocator* allocator);
void UninstallAllocator();
Allocator* GetInstalledAllocator();

void* KitAllocate(size_t size, size_t alignment, const char* text);
void KitFree(void* block);

// An object in a kit block; null without an allocator.
template<typename T, typename... Arguments>
T* KitNew(const char* text, Arguments&&... arguments)
{
    void* block = KitAllocate(sizeof(T), alignof(T), text);
    return block != nullptr ? new (block) T(std::forward<Arguments>(arguments)...) : nullptr;
}

template<typename T>
void KitDelete(T* object)
{
    if (object == nullptr)
        return;
    object->~T();
    KitFree(object);
}

struct KitDeleter
{
    template<typename T>
    void operator()(T* object) const
    {
        KitDelete(object);
    }
};

// A kit object owned by its holder, freed through the kit's allocator.
template<typename T>
using KitPtr = std::unique_ptr<T, KitDeleter>;
}
