#pragma once

// Baselines do their work without the engine underneath: the engine replaces the global operator
// new, so their containers and objects take memory from the system heap through these instead.

#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

template<class T>
struct SystemAllocator
{
    typedef T value_type;

    SystemAllocator() = default;
    template<class U>
    SystemAllocator(const SystemAllocator<U>&)
    {
    }

    T* allocate(size_t count)
    {
        if (void* memory = malloc(count * sizeof(T)))
            return static_cast<T*>(memory);
        throw std::bad_alloc();
    }
    void deallocate(T* pointer, size_t) { free(pointer); }

    template<class U>
    bool operator==(const SystemAllocator<U>&) const
    {
        return true;
    }
};

// An object on the system heap: malloc and placement new.
template<class T, class... Arguments>
T* SystemNew(Arguments&&... arguments)
{
    return new (SystemAllocator<T>().allocate(1)) T(std::forward<Arguments>(arguments)...);
}

template<class T>
void SystemDelete(T* object)
{
    if (object == nullptr)
        return;
    object->~T();
    free(object);
}
