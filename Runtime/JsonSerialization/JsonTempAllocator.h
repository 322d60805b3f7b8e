#pragma once

#include <cstddef>

// The allocator of JSON documents: every block comes from the engine's temporary label with 16-byte
// alignment. It holds no state, so a block may be freed through any instance.
class JsonTempAllocator
{
public:
    static const bool kNeedFree = true;

    void* Malloc(size_t size);
    void* Realloc(void* original, size_t originalSize, size_t newSize);
    static void Free(void* pointer);
};
