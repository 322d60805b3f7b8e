#pragma once

#include "Runtime/CoreServices/Memory/AddressBitmap.h"
#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/LowLevelAllocator.h"
#include "Runtime/CoreServices/Threads/Mutex.h"

#include <atomic>

// How the guard page behind each block is protected (the values are the command-line digits).
enum class GuardPageProtection
{
    kReadWrite = 0,
    kReadOnly = 1,
    kNoAccess = 2,
};

// Every block in a mapping of its own, ending right before a guard page, so that a write past
// the end faults at once; a freed block's mapping is released, so a later touch faults too.
// Mappings are placed at ever higher addresses and never reused while the process runs.
//
// Header (user pointer P): P - 16 the size; P - 8 the distance from the mapping start to P
// (16 bits); P - 6 the mapping length minus the size (16 bits); P - 4 the tag 0x0D09F00D.
// Ownership is answered from an address bitmap of the live blocks, so asking about any pointer
// never reads memory that may not be there.
class DebugAllocator : public BaseAllocator
{
public:
    static constexpr uint32_t kTag = 0x0D09F00D;

    DebugAllocator();
    ~DebugAllocator() override = default;

    void SetProtectionMode(GuardPageProtection mode) { m_ProtectionMode = mode; }
    GuardPageProtection GetProtectionMode() const { return m_ProtectionMode; }

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    void Deallocate(void* pointer) override;
    bool Contains(const void* pointer) const override;
    size_t GetPtrSize(const void* pointer) const override;

private:
    size_t m_PageSize;
    GuardPageProtection m_ProtectionMode;
    mutable Mutex m_Mutex;
    std::atomic<uint64_t> m_NextAddressHint;
    // The live blocks' user pointers. Under m_Mutex.
    AddressBitmap<LowLevelAllocator> m_Blocks;
};
