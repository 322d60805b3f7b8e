#pragma once

// Labelled creation and destruction of engine objects and raw blocks:
//
//   Foo* foo = KS_NEW(Foo, MemoryLabel::Default)(arguments);
//   KS_DELETE(foo, MemoryLabel::Default);
//   void* block = KS_MALLOC(size, MemoryLabel::Utility);
//   KS_FREE(block, MemoryLabel::Utility);
//
// A constructor that throws gives its memory back through the matching placement delete.

#include "Runtime/CoreServices/Memory/MemoryAllocation.h"

#include <cstddef>
#include <new>
#include <type_traits>

struct LabelledNewTag
{
};

inline void* operator new(size_t size, LabelledNewTag, MemoryLabel label, size_t alignment, const char* file, int line)
{
    void* pointer = AllocateForNewWithLabel(size, label, static_cast<int>(alignment), file, line);
    if (pointer == nullptr)
        throw std::bad_alloc();
    return pointer;
}

inline void operator delete(void* pointer, LabelledNewTag, MemoryLabel label, size_t, const char*, int) noexcept
{
    FreeWithLabelNoThrow(pointer, label);
}

#define KS_NEW(Type, label) new (LabelledNewTag(), (label), alignof(Type), __FILE__, __LINE__) Type
#define KS_NEW_ALIGNED(Type, label, alignment) new (LabelledNewTag(), (label), (alignment), __FILE__, __LINE__) Type

// Destroys the object and frees its memory with the label it was created with.
template<class T>
void DeleteWithLabel(T* object, MemoryLabel label)
{
    if (object == nullptr)
        return;
    void* memory;
    if constexpr (std::is_polymorphic_v<T>)
        memory = dynamic_cast<void*>(object); // the start of the most derived object
    else
        memory = object;
    object->~T();
    FreeWithLabel(memory, label);
}

#define KS_DELETE(object, label) DeleteWithLabel((object), (label))

#define KS_MALLOC(size, label) AllocateWithLabel((size), 16, (label), kAllocateOptionNone, __FILE__, __LINE__)
#define KS_MALLOC_ALIGNED(size, alignment, label)                                                                      \
    AllocateWithLabel((size), (alignment), (label), kAllocateOptionNone, __FILE__, __LINE__)
#define KS_REALLOC(pointer, size, label)                                                                               \
    ReallocateWithLabel((pointer), (size), 16, (label), kAllocateOptionNone, __FILE__, __LINE__)
#define KS_FREE(pointer, label) FreeWithLabel((pointer), (label))
