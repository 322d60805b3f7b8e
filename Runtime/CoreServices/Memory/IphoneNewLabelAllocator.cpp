#include "Runtime/CoreServices/Memory/IphoneNewLabelAllocator.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace
{
void* SystemAllocate(size_t size, int alignment)
{
    // The system heap already aligns every block to 16 bytes; only larger alignments need the
    // aligned entry.
    if (alignment > static_cast<int>(alignof(std::max_align_t)))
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

void* IphoneNewLabelAllocator::AllocateFromSystem(size_t size, int alignment)
{
    void* pointer = SystemAllocate(size, alignment);
    if (pointer == nullptr)
        return nullptr;
    if (__builtin_expect(!m_Blocks.Add(pointer, 0), 0))
    {
        free(pointer);
        return nullptr;
    }
    if constexpr (kKeepsSpares)
        m_Blocks.NoteUsualShard(pointer);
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
    if (!IphoneNewLabelAllocator::TryDeallocate(pointer))
        free(pointer);
}

bool IphoneNewLabelAllocator::TryDeallocateToSystem(void* pointer)
{
    if (pointer == nullptr)
        return true;
    if (!m_Blocks.Remove(pointer, &UsableSize))
        return false;
    free(pointer);
    return true;
}

void IphoneNewLabelAllocator::GiveBackSpares()
{
    m_Blocks.GiveBackSpares([](void* pointer) { free(pointer); });
}

bool IphoneNewLabelAllocator::Contains(const void* pointer) const
{
    return pointer != nullptr && m_Blocks.Contains(pointer);
}

size_t IphoneNewLabelAllocator::GetPtrSize(const void* pointer) const
{
    return pointer != nullptr ? malloc_usable_size(const_cast<void*>(pointer)) : 0;
}
