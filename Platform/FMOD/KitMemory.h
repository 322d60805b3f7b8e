#pragma once

#include "Platform/FMOD/AudioKit.h"

#include <new>
#include <utility>
#include <vector>

namespace akit::detail
{
// Every allocation of the kit goes through here: to the host's callbacks when its type is in the
// mask given to Memory_Initialize, else to the C allocator. Null when the memory is not there.
void* Allocate(size_t size, uint32_t type);
void Free(void* pointer, uint32_t type);

template<class T, class... Args>
T* New(uint32_t type, Args&&... args)
{
    void* memory = Allocate(sizeof(T), type);
    return memory ? new (memory) T(std::forward<Args>(args)...) : nullptr;
}

template<class T>
void Delete(T* object, uint32_t type)
{
    if (object)
    {
        object->~T();
        Free(object, type);
    }
}

// Containers of the kit allocate through the host's callbacks too.
template<class T, uint32_t Type = kMemoryNormal>
struct KitAllocator
{
    typedef T value_type;
    template<class U>
    struct rebind
    {
        typedef KitAllocator<U, Type> other;
    };
    KitAllocator() = default;
    template<class U>
    KitAllocator(const KitAllocator<U, Type>&)
    {
    }
    T* allocate(size_t count)
    {
        void* memory = count <= SIZE_MAX / sizeof(T) ? Allocate(count * sizeof(T), Type) : nullptr;
        if (!memory)
            throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* pointer, size_t) { Free(pointer, Type); }
    template<class U>
    bool operator==(const KitAllocator<U, Type>&) const
    {
        return true;
    }
};

template<class T, uint32_t Type = kMemoryNormal>
using KitVector = std::vector<T, KitAllocator<T, Type>>;
}
