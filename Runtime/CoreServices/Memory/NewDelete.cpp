// Global operator new and delete go through the memory manager with the label NewDelete.
// The throwing forms never return null: after the out-of-memory report they throw.

#include "Runtime/CoreServices/Memory/MemoryAllocation.h"

#include <new>

namespace
{
// Shared by the throwing forms. Those forms pass a fixed text as file and 0 as line, because a
// global operator cannot know its call site.
void* AllocateForOperatorNew(size_t size, size_t alignment, const char* file)
{
    // operator new must return a non-null pointer even for zero bytes, so the request is raised
    // before it reaches the allocator.
    if (size == 0)
        size = 4;
    void* pointer =
        AllocateWithLabel(size, static_cast<int>(alignment), MemoryLabel::NewDelete, kAllocateOptionNone, file, 0);
    // Callers of the throwing forms use the result without a check, so a null must become an
    // exception here.
    if (pointer == nullptr)
        throw std::bad_alloc();
    return pointer;
}

// Hands the allocator's null on to the caller; an exception leaving a noexcept function would end
// the program.
void* AllocateForOperatorNewNoThrow(size_t size, size_t alignment, const char* file) noexcept
{
    return AllocateWithLabel(size, static_cast<int>(alignment), MemoryLabel::NewDelete, kAllocateOptionNone, file, 0);
}

// Keeps 16 as the floor that the plain forms also use: a request for 8 gives 16, one for 64 stays
// 64.
size_t AlignmentOf(std::align_val_t alignment)
{
    const size_t value = static_cast<size_t>(alignment);
    return value > 16 ? value : 16;
}
}

void* operator new(size_t size)
{
    return AllocateForOperatorNew(size, 16, "Overloaded New");
}

void* operator new[](size_t size)
{
    return AllocateForOperatorNew(size, 16, "Overloaded New[]");
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return AllocateForOperatorNewNoThrow(size, 16, "Overloaded New");
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return AllocateForOperatorNewNoThrow(size, 16, "Overloaded New[]");
}

void* operator new(size_t size, std::align_val_t alignment)
{
    return AllocateForOperatorNew(size, AlignmentOf(alignment), "Overloaded New");
}

void* operator new[](size_t size, std::align_val_t alignment)
{
    return AllocateForOperatorNew(size, AlignmentOf(alignment), "Overloaded New[]");
}

void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateForOperatorNewNoThrow(size, AlignmentOf(alignment), "Overloaded New");
}

void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateForOperatorNewNoThrow(size, AlignmentOf(alignment), "Overloaded New[]");
}

void operator delete(void* pointer) noexcept
{
    FreeWithLabel(pointer, MemoryLabel::NewDelete);
}

void operator delete[](void* pointer) noexcept
{
    FreeWithLabel(pointer, MemoryLabel::NewDelete);
}

// The size comes from the delete expression, not from the allocator: for a zero-byte request it is
// 0, although the throwing form raised that request to 4.
void operator delete(void* pointer, size_t size) noexcept
{
    FreeWithLabelSized(pointer, size, MemoryLabel::NewDelete);
}

void operator delete[](void* pointer, size_t size) noexcept
{
    FreeWithLabelSized(pointer, size, MemoryLabel::NewDelete);
}

// A delete expression does not pick this form. It runs when a constructor throws after the
// matching nothrow new, to give the memory back.
void operator delete(void* pointer, const std::nothrow_t&) noexcept
{
    FreeWithLabel(pointer, MemoryLabel::NewDelete);
}

void operator delete[](void* pointer, const std::nothrow_t&) noexcept
{
    FreeWithLabel(pointer, MemoryLabel::NewDelete);
}

void operator delete(void* pointer, std::align_val_t) noexcept
{
    FreeWithLabel(pointer, MemoryLabel::NewDelete);
}

void operator delete[](void* pointer, std::align_val_t) noexcept
{
    FreeWithLabel(pointer, MemoryLabel::NewDelete);
}

// Size and alignment are both dropped; the block is freed by its pointer and label alone.
void operator delete(void* pointer, size_t, std::align_val_t) noexcept
{
    FreeWithLabel(pointer, MemoryLabel::NewDelete);
}

void operator delete[](void* pointer, size_t, std::align_val_t) noexcept
{
    FreeWithLabel(pointer, MemoryLabel::NewDelete);
}

// Like the other nothrow forms of delete, this is reached when a constructor throws during the
// matching new.
void operator delete(void* pointer, std::align_val_t, const std::nothrow_t&) noexcept
{
    FreeWithLabel(pointer, MemoryLabel::NewDelete);
}

void operator delete[](void* pointer, std::align_val_t, const std::nothrow_t&) noexcept
{
    FreeWithLabel(pointer, MemoryLabel::NewDelete);
}
