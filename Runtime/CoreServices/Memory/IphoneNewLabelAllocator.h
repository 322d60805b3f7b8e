#pragma once

#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/BlockRegistry.h"
#include "Runtime/CoreServices/Memory/LowLevelAllocator.h"

#include <cstdlib>
#include <malloc.h>

// The allocator behind global operator new and delete ("IOS new_delete"): system heap blocks
// without a header. Ownership is decided from an address bitmap of the blocks it handed out, so
// asking about a pointer never touches memory that is not its own. Its statistics stay 0.
//
// Like the default allocator it keeps small freed blocks as spares by size class (over a system
// heap that allows it; see BlockRegistry), so that the common new and delete skip the system heap.
// A block has no header: its class is that of the largest request its usable size can serve (on a
// sized free, that of the request it was made for), and every block up to 4 KiB is taken with room
// for the whole class of its request.
//
// Allocate and TryDeallocate are defined here: the memory manager calls them directly on the
// labelled allocation path (operator new and delete) and inlines them there.
class IphoneNewLabelAllocator : public BaseAllocator
{
public:
    static constexpr bool kKeepsSpares = LowLevelAllocator::kKeepSpareBlocks;

    IphoneNewLabelAllocator() : BaseAllocator("IOS new_delete"), m_Blocks(0) {}
    ~IphoneNewLabelAllocator() override { GiveBackSpares(); }

    [[gnu::always_inline]] void* Allocate(size_t size, int alignment) override
    {
        if constexpr (kKeepsSpares)
        {
            const int spareClass = alignment <= 16 ? Registry::SpareClassOf(size) : -1;
            if (spareClass >= 0)
            {
                if (void* spare = m_Blocks.TakeSpare(spareClass, 0))
                    return spare;
                return AllocateFromSystem(Registry::SpareClassSize(spareClass), alignment);
            }
        }
        return AllocateFromSystem(size, alignment);
    }
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    // Frees the block even when it is not registered here, as the system heap's free would.
    void Deallocate(void* pointer) override;
    [[gnu::always_inline]] bool TryDeallocate(void* pointer) override
    {
        if (pointer == nullptr)
            return true;
        if constexpr (kKeepsSpares)
        {
            switch (m_Blocks.RemoveOrKeep(pointer, &UsableSize, &SpareClassOfBlock))
            {
            case Registry::Removal::kNotRegistered: return false;
            case Registry::Removal::kKeptAsSpare: return true;
            case Registry::Removal::kRemoved: break;
            }
        }
        else if (!m_Blocks.Remove(pointer, &UsableSize))
            return false;
        free(pointer);
        return true;
    }
    // TryDeallocate for a block whose request size the caller passes back (sized operator delete):
    // the block was taken with room for the whole class of that size, so the class follows from the
    // size and the system heap need not be asked for the usable size.
    [[gnu::always_inline]] bool TryDeallocateSized(void* pointer, size_t size)
    {
        if constexpr (kKeepsSpares)
        {
            const int requestClass = Registry::SpareClassOf(size);
            if (pointer != nullptr && requestClass >= 0)
            {
                const auto sizeOf = [](const void*) { return size_t(0); };
                const auto spareClassOf = [requestClass](const void* block, size_t) {
                    return (reinterpret_cast<uintptr_t>(block) & 15) == 0 ? requestClass : -1;
                };
                switch (m_Blocks.RemoveOrKeep(pointer, sizeOf, spareClassOf))
                {
                case Registry::Removal::kNotRegistered: return false;
                case Registry::Removal::kKeptAsSpare: return true;
                case Registry::Removal::kRemoved: break;
                }
                free(pointer);
                return true;
            }
        }
        (void)size;
        return TryDeallocate(pointer);
    }
    bool Contains(const void* pointer) const override;
    size_t GetPtrSize(const void* pointer) const override;

    // TryDeallocate that gives the block back to the system rather than keeping it as a spare;
    // for blocks freed once nothing allocates through this allocator any more.
    bool TryDeallocateToSystem(void* pointer);
    // Gives every spare back to the system.
    void GiveBackSpares();

private:
    typedef BlockRegistry<LowLevelAllocator, false> Registry;

    static size_t UsableSize(const void* pointer) { return malloc_usable_size(const_cast<void*>(pointer)); }

    // The class of the largest request a freed block can serve: its usable size rounded down to a
    // class; -1 when it is not 16-byte aligned or larger than the largest class. A block taken for a
    // 4 KiB request has a few bytes more than that, and 16 more when the system heap left a
    // remainder too small to split off with it.
    static constexpr size_t kLargestRequestSlack = 32;
    static int SpareClassOfBlock(const void* block, size_t usable)
    {
        if ((reinterpret_cast<uintptr_t>(block) & 15) != 0 || usable < 16 ||
            usable >= Registry::kLargestSpareSize + kLargestRequestSlack)
            return -1;
        const size_t served = usable < Registry::kLargestSpareSize ? usable : Registry::kLargestSpareSize;
        const int spareClass = Registry::SpareClassOf(served);
        return Registry::SpareClassSize(spareClass) > served ? spareClass - 1 : spareClass;
    }

    void* AllocateFromSystem(size_t size, int alignment);

    Registry m_Blocks;
};
