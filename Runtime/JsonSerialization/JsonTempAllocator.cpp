/*
 * Serves RapidJSON's allocator interface from temporary engine memory, handling zero sizes and
 * null frees before the memory macros are reached.
 */
#include "Runtime/JsonSerialization/JsonTempAllocator.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"

void* JsonTempAllocator::Malloc(size_t size)
{
    return size != 0 ? KS_MALLOC(size, MemoryLabel::TempAlloc) : nullptr;
}

void* JsonTempAllocator::Realloc(void* original, size_t, size_t newSize)
{
    // Frees the block and returns null, matching what Malloc gives for size zero.
    if (newSize == 0)
    {
        Free(original);
        return nullptr;
    }
    return KS_REALLOC(original, newSize, MemoryLabel::TempAlloc);
}

void JsonTempAllocator::Free(void* pointer)
{
    if (pointer != nullptr)
        KS_FREE(pointer, MemoryLabel::TempAlloc);
}
