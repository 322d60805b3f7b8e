/*
 * Gives each allocator a process-wide number and builds the default ownership-checked free from
 * the derived class's Contains and Deallocate.
 */
#include "Runtime/CoreServices/Memory/BaseAllocator.h"

#include "Runtime/CoreServices/Memory/MemoryAllocation.h"

#include <atomic>

namespace
{
// The first allocator gets 17.
std::atomic<int32_t> s_nextAllocatorIdentifier{16};
}

// Only the pointer to the name is kept, so the string must outlive the allocator.
BaseAllocator::BaseAllocator(const char* name) : m_Name(name), m_Identifier(s_nextAllocatorIdentifier.fetch_add(1) + 1)
{
}

void BaseAllocator::operator delete(void* pointer)
{
    FreeWithLabel(pointer, MemoryLabel::NewDelete);
}

bool BaseAllocator::TryDeallocate(void* pointer)
{
    // Contains accepts any pointer, so a foreign one stops here and never reaches Deallocate.
    if (!Contains(pointer))
        return false;
    Deallocate(pointer);
    return true;
}
