#pragma once

// Template bodies of KestrumDefaultAllocator; included where an instantiation is made.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/KestrumDefaultAllocator.h"

#include <cstring>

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
void* KestrumDefaultAllocator<LLAlloc>::Reallocate(void* pointer, size_t size, int alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    const size_t align = static_cast<size_t>(alignment);
    const size_t rawSize = RawSizeFor(CapacityFor(size), align);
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
    void* resized = m_Blocks.Resize(pointer, oldSize, size, [&](void*) -> void* {
        char* raw = static_cast<char*>(LLAlloc::Realloc(oldRaw, resizedRaw, oldUsed));
        if (raw == nullptr)
            return nullptr;
        const size_t padding = (align - 1) & (0 - reinterpret_cast<uintptr_t>(raw) - 8);
        if (padding != oldPadding)
            memmove(raw + padding + 8, raw + oldPadding + 8, kept);
        return WriteHeader(raw, size, align);
    });
    // The system just gave this thread the block, as it does on allocation.
    if constexpr (kKeepsSpares)
    {
        if (resized != nullptr)
            m_Blocks.NoteUsualShard(resized);
    }
    return resized;
}

template<class LLAlloc>
void KestrumDefaultAllocator<LLAlloc>::Deallocate(void* pointer)
{
    if (pointer != nullptr)
        KestrumDefaultAllocator::TryDeallocate(pointer);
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
