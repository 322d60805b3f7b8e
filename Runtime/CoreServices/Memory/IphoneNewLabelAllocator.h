#pragma once

#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/BlockRegistry.h"
#include "Runtime/CoreServices/Memory/LowLevelAllocator.h"

// The allocator behind global operator new and delete ("IOS new_delete"): system heap blocks
// without a header. Ownership is decided from an address bitmap of the blocks it handed out, so
// asking about a pointer never touches memory that is not its own. Its statistics stay 0.
class IphoneNewLabelAllocator : public BaseAllocator
{
public:
    IphoneNewLabelAllocator() : BaseAllocator("IOS new_delete"), m_Blocks(0) {}
    ~IphoneNewLabelAllocator() override = default;

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    void Deallocate(void* pointer) override;
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) const override;
    size_t GetPtrSize(const void* pointer) const override;

private:
    BlockRegistry<LowLevelAllocator, false> m_Blocks;
};
