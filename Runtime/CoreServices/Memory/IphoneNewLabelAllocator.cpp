#include "Runtime/CoreServices/Memory/IphoneNewLabelAllocator.h"

#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace
{
void* SystemAllocate(size_t size, int alignment)
{
    if (alignment > 8)
    {
        // The system wants a power of two; rounded-up odd requests (48 for 40) get the next one.
        size_t systemAlignment = 16;
        while (systemAlignment < static_cast<size_t>(alignment))
            systemAlignment *= 2;
        void* pointer = nullptr;
        if (posix_memalign(&pointer, systemAlignment, size) != 0)
            return nullptr;
        return pointer;
    }
    return malloc(size);
}
}

bool IphoneNewLabelAllocator::Register(const void* pointer)
{
    ScopedMutexLock lock(m_Mutex);
    return m_Bitmap.Insert(pointer);
}

bool IphoneNewLabelAllocator::Unregister(const void* pointer)
{
    ScopedMutexLock lock(m_Mutex);
    return m_Bitmap.Remove(pointer);
}

void* IphoneNewLabelAllocator::Allocate(size_t size, int alignment)
{
    void* pointer = SystemAllocate(size, alignment);
    if (pointer != nullptr && !Register(pointer))
    {
        free(pointer);
        return nullptr;
    }
    return pointer;
}

void* IphoneNewLabelAllocator::Reallocate(void* pointer, size_t size, int alignment)
{
    if (size == 0)
    {
        Deallocate(pointer);
        return nullptr;
    }
    // Always a new block: the old one stays registered and intact until the copy is made, and
    // a failure leaves it as it was.
    void* block = Allocate(size, alignment);
    if (block == nullptr)
        return nullptr;
    if (pointer != nullptr)
    {
        const size_t oldSize = malloc_usable_size(pointer);
        memcpy(block, pointer, size < oldSize ? size : oldSize);
        Deallocate(pointer);
    }
    return block;
}

void IphoneNewLabelAllocator::Deallocate(void* pointer)
{
    if (pointer == nullptr)
        return;
    Unregister(pointer);
    free(pointer);
}

bool IphoneNewLabelAllocator::TryDeallocate(void* pointer)
{
    if (pointer == nullptr)
        return true;
    if (!Unregister(pointer))
        return false;
    free(pointer);
    return true;
}

bool IphoneNewLabelAllocator::Contains(const void* pointer) const
{
    if (pointer == nullptr)
        return false;
    ScopedMutexLock lock(m_Mutex);
    return m_Bitmap.Contains(pointer);
}

size_t IphoneNewLabelAllocator::GetPtrSize(const void* pointer) const
{
    return pointer != nullptr ? malloc_usable_size(const_cast<void*>(pointer)) : 0;
}
