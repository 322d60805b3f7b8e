#pragma once

#include "Runtime/CoreServices/Memory/AddressBitmap.h"
#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/LowLevelAllocator.h"
#include "Runtime/CoreServices/Threads/Mutex.h"

// The allocator behind global operator new and delete ("IOS new_delete"): system heap blocks
// without a header. Ownership is decided from an address bitmap of the blocks it handed out, so
// asking about a pointer never touches memory that is not its own. Its statistics stay 0.
class IphoneNewLabelAllocator : public BaseAllocator
{
public:
    IphoneNewLabelAllocator() : BaseAllocator("IOS new_delete") {}
    ~IphoneNewLabelAllocator() override = default;

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    void Deallocate(void* pointer) override;
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) const override;
    size_t GetPtrSize(const void* pointer) const override;

private:
    bool Register(const void* pointer);
    bool Unregister(const void* pointer);

    mutable Mutex m_Mutex;
    AddressBitmap<LowLevelAllocator> m_Bitmap;
};
