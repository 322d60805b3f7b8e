#pragma once

#include "Runtime/CoreServices/Memory/MemoryAllocation.h"

#include <cstddef>
#include <new>

// A standard-library allocator that charges its blocks to one memory label, for standard
// containers that belong to an engine subsystem (ordered sets, hash map buckets...).
template<class T, MemoryLabel Label, int Alignment = 16>
class stl_allocator
{
public:
    typedef T value_type;
    // The classic allocator names, for containers that still use them (sparsehash).
    typedef T* pointer;
    typedef const T* const_pointer;
    typedef T& reference;
    typedef const T& const_reference;
    typedef size_t size_type;
    typedef ptrdiff_t difference_type;

    template<class U>
    struct rebind
    {
        typedef stl_allocator<U, Label, Alignment> other;
    };

    stl_allocator() noexcept = default;
    template<class U>
    stl_allocator(const stl_allocator<U, Label, Alignment>&) noexcept
    {
    }

    T* allocate(size_t count)
    {
        if (count > static_cast<size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        const int alignment = Alignment > static_cast<int>(alignof(T)) ? Alignment : static_cast<int>(alignof(T));
        void* block = AllocateWithLabel(count * sizeof(T), alignment, Label, kAllocateOptionNone, __FILE__, __LINE__);
        if (block == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t) noexcept { FreeWithLabelNoThrow(block, Label); }
    size_type max_size() const noexcept { return static_cast<size_t>(-1) / sizeof(T); }

    template<class U>
    bool operator==(const stl_allocator<U, Label, Alignment>&) const noexcept
    {
        return true;
    }
};
