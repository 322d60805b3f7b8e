#pragma once

#include <cstddef>

// The system heap, as the allocators take their raw memory from it.
class LowLevelAllocator
{
public:
    static void* Malloc(size_t size);
    // The old size is not needed by the system heap.
    static void* Realloc(void* pointer, size_t size, size_t oldSize);
    static void Free(void* pointer, size_t size);
    // Zero-filled array; null with "Overflow in memory allocator." when count x size overflows.
    static void* CallocArray(size_t count, size_t elementSize);
};
