#include "Platform/FMOD/KitMemory.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace akit
{
namespace
{
struct MemoryHooks
{
    MemoryAllocCallback alloc = nullptr;
    MemoryReallocCallback realloc = nullptr;
    MemoryFreeCallback free = nullptr;
    uint32_t typeMask = 0;
};
MemoryHooks g_Hooks;
std::atomic<int> g_LiveSystems{0};

bool UsesHooks(uint32_t type)
{
    // Normal memory has no type bit of its own: it follows the hooks whenever any are installed.
    return g_Hooks.alloc && (type == kMemoryNormal || (type & g_Hooks.typeMask) != 0);
}
}

namespace detail
{
void* Allocate(size_t size, uint32_t type)
{
    if (size == 0)
        size = 1;
    if (UsesHooks(type))
        return size <= UINT32_MAX ? g_Hooks.alloc(static_cast<unsigned int>(size), type) : nullptr;
    return std::malloc(size);
}

void Free(void* pointer, uint32_t type)
{
    if (!pointer)
        return;
    if (UsesHooks(type))
        g_Hooks.free(pointer, type);
    else
        std::free(pointer);
}

void CountSystem(int delta)
{
    g_LiveSystems += delta;
}
}

Result Memory_Initialize(void* pool, int poolLength, MemoryAllocCallback alloc, MemoryReallocCallback realloc,
                         MemoryFreeCallback free, uint32_t memoryTypeFlags)
{
    // A fixed pool is not offered: the host's allocator serves every block.
    if (pool || poolLength != 0)
        return kErrUnsupported;
    if (!alloc != !free)
        return kErrInvalidParam;
    // Memory handed out under one set of hooks must be freed by the same set.
    if (g_LiveSystems.load() != 0)
        return kErrInitialized;
    g_Hooks = MemoryHooks{alloc, realloc, free, alloc ? memoryTypeFlags : 0};
    return kOk;
}

Result Debug_SetLevel(int)
{
    // The kit logs nothing of its own; every failure is a result the caller reports.
    return kErrUnsupported;
}
}
