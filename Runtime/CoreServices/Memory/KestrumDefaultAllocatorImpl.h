#pragma once

// Template bodies of KestrumDefaultAllocator; included where an instantiation is made.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/KestrumDefaultAllocator.h"

#include <cstring>

template<class LLAlloc>
char* KestrumDefaultAllocator<LLAlloc>::WriteHeader(char* raw, size_t size, size_t alignment)
{
    const size_t padding = (alignment - 1) & (0 - reinterpret_cast<uintptr_t>(raw) - 8);
    char* pointer = raw + padding + 8;
    if (padding != 0)
    {
        // The system heap's blocks are 16-byte aligned, so the padding is nearly always 8 bytes.
        if (padding == 8)
        {
            const uint64_t fill = 0xAAAAAAAAAAAAAAAAull;
            memcpy(raw, &fill, sizeof(fill));
        }
        else
            memset(raw, 0xAA, padding);
        const int32_t length = static_cast<int32_t>(padding);
        memcpy(pointer - 12, &length, sizeof(length));
    }
    const uint64_t header = size * 2 + (padding != 0 ? 1 : 0);
    memcpy(pointer - 8, &header, sizeof(header));
    return pointer;
}

template<class LLAlloc>
size_t KestrumDefaultAllocator<LLAlloc>::ReadSize(const void* pointer)
{
    uint64_t header;
    memcpy(&header, static_cast<const char*>(pointer) - 8, sizeof(header));
    return header / 2;
}

template<class LLAlloc>
size_t KestrumDefaultAllocator<LLAlloc>::ReadPadding(const void* pointer)
{
    uint64_t header;
    memcpy(&header, static_cast<const char*>(pointer) - 8, sizeof(header));
    if ((header & 1) == 0)
        return 0;
    int32_t length;
    memcpy(&length, static_cast<const char*>(pointer) - 12, sizeof(length));
    return static_cast<size_t>(length);
}

template<class LLAlloc>
void KestrumDefaultAllocator<LLAlloc>::FreeRaw(void* pointer, uint64_t header)
{
    char* raw = static_cast<char*>(pointer) - 8;
    if ((header & 1) != 0)
    {
        int32_t length;
        memcpy(&length, raw - 4, sizeof(length));
        raw -= length;
    }
    LLAlloc::Free(raw, 0);
}

template<class LLAlloc>
void* KestrumDefaultAllocator<LLAlloc>::Allocate(size_t size, int alignment)
{
    const size_t align = static_cast<size_t>(alignment);
    const size_t rawSize = RawSizeFor(size, align);
    if (rawSize < size)
        return nullptr;
    char* raw = static_cast<char*>(LLAlloc::Malloc(rawSize));
    if (raw == nullptr)
        return nullptr;
    char* pointer = WriteHeader(raw, size, align);
    if (!m_Blocks.Add(pointer, size))
    {
        LLAlloc::Free(raw, rawSize);
        return nullptr;
    }
    return pointer;
}

template<class LLAlloc>
void* KestrumDefaultAllocator<LLAlloc>::Reallocate(void* pointer, size_t size, int alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    const size_t align = static_cast<size_t>(alignment);
    const size_t rawSize = RawSizeFor(size, align);
    if (rawSize < size)
        return nullptr;

    const size_t oldSize = ReadSize(pointer);
    const size_t oldPadding = ReadPadding(pointer);
    char* oldRaw = static_cast<char*>(pointer) - 8 - oldPadding;
    // The kept bytes stay at their old offset until they are moved: a block aligned more strictly
    // than the new alignment has more padding than the new size leaves room for, and the resized
    // raw block must still reach past its data.
    const size_t kept = size < oldSize ? size : oldSize;
    const size_t oldUsed = oldPadding + 8 + oldSize;
    const size_t resizedRaw = rawSize > oldPadding + 8 + kept ? rawSize : oldPadding + 8 + kept;

    // The old block stays registered until the system has resized it: when that fails the
    // caller still owns the old block and frees it through this allocator.
    return m_Blocks.Resize(pointer, oldSize, size, [&](void*) -> void* {
        char* raw = static_cast<char*>(LLAlloc::Realloc(oldRaw, resizedRaw, oldUsed));
        if (raw == nullptr)
            return nullptr;
        const size_t padding = (align - 1) & (0 - reinterpret_cast<uintptr_t>(raw) - 8);
        if (padding != oldPadding)
            memmove(raw + padding + 8, raw + oldPadding + 8, kept);
        return WriteHeader(raw, size, align);
    });
}

template<class LLAlloc>
void KestrumDefaultAllocator<LLAlloc>::Deallocate(void* pointer)
{
    if (pointer != nullptr)
        KestrumDefaultAllocator::TryDeallocate(pointer);
}

template<class LLAlloc>
bool KestrumDefaultAllocator<LLAlloc>::TryDeallocate(void* pointer)
{
    if (pointer == nullptr)
        return true;
    // The header is read only once the bitmap says the block is ours.
    uint64_t header = 0;
    if (!m_Blocks.Remove(pointer, [&header](const void* block) {
            memcpy(&header, static_cast<const char*>(block) - 8, sizeof(header));
            return static_cast<size_t>(header / 2);
        }))
        return false;
    FreeRaw(pointer, header);
    return true;
}

template<class LLAlloc>
bool KestrumDefaultAllocator<LLAlloc>::Contains(const void* pointer) const
{
    return pointer != nullptr && m_Blocks.Contains(pointer);
}

template<class LLAlloc>
size_t KestrumDefaultAllocator<LLAlloc>::GetPtrSize(const void* pointer) const
{
    return ReadSize(pointer);
}
