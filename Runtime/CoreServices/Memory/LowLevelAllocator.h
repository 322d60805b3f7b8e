#pragma once

#include <cstddef>
#include <cstdlib>

// The system heap, as the allocators take their raw memory from it. Malloc, Realloc and Free are
// inline: they sit on every labelled allocation's path.
class LowLevelAllocator
{
public:
    // Allocators over the system heap keep small freed blocks for reuse, except under the address
    // sanitizer, which must see every block freed to find uses after free.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool kKeepSpareBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    static constexpr bool kKeepSpareBlocks = false;
#else
    static constexpr bool kKeepSpareBlocks = true;
#endif
#else
    static constexpr bool kKeepSpareBlocks = true;
#endif

    static void* Malloc(size_t size)
    {
        return malloc(size);
    }
    // The old size is not needed by the system heap.
    static void* Realloc(void* pointer, size_t size, size_t oldSize)
    {
        (void)oldSize;
        return realloc(pointer, size);
    }
    static void Free(void* pointer, size_t size)
    {
        (void)size;
        free(pointer);
    }
    // Zero-filled array; null with "Overflow in memory allocator." when count x size overflows.
    static void* CallocArray(size_t count, size_t elementSize);
    // Lets the system heap serve large blocks and keep them once freed, for every label alike:
    // loads free and make textures and file buffers of megabytes again and again, and fresh pages
    // from the system cost a fault each.
    static void KeepLargeFreedBlocks();
};
