#pragma once

#include <cstddef>
#include <cstdlib>

// The system heap, as the allocators take their raw memory from it. Malloc, Realloc and Free are
// inline: they sit on every labelled allocation's path.
class LowLevelAllocator
{
public:
    static void* Malloc(size_t size) { return malloc(size); }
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
};
