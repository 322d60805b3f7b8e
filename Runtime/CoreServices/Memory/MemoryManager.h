#pragma once

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Memory/MemoryAllocation.h"
#include "Runtime/CoreServices/Memory/MemoryLabel.h"
#include "Runtime/CoreServices/Threads/Mutex.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

class BaseAllocator;
class IphoneNewLabelAllocator;
class LowLevelAllocator;
class StackAllocator;
enum class FrameMaintenanceMode;
template<class LLAlloc>
class KestrumDefaultAllocator;
template<class Allocator>
class TLSAllocator;

// Binds every memory label to an allocator and routes requests to it. Until the main thread's
// ThreadInitialize creates the allocators (and again after its ThreadCleanup) everything goes to
// the bootstrap allocator "ALLOC_FALLBACK". Created by the first allocation of the process.
class MemoryLabelManager
{
public:
    static constexpr int kMaxAllocators = 16;

    MemoryLabelManager();
    MemoryLabelManager(const MemoryLabelManager&) = delete;
    MemoryLabelManager& operator=(const MemoryLabelManager&) = delete;

    void* Allocate(size_t size, int alignment, MemoryLabel label, int options, const char* file, int line);
    void Deallocate(void* pointer, MemoryLabel label);
    void* Reallocate(void* pointer, size_t size, int alignment, MemoryLabel label, int options, const char* file,
                     int line);

    // The allocator bound to the label; null for a custom label without one.
    BaseAllocator* GetAllocator(MemoryLabel label) const;
    BaseAllocator* GetAllocatorContainingPtr(const void* pointer) const;

    // Per-thread set-up (the thread's temporary stack; on the main thread the first call also
    // creates the allocators) and clean-up (on the main thread it shuts the manager down).
    void ThreadInitialize(size_t stackSize);
    void ThreadCleanup();
    void FrameMaintenance(FrameMaintenanceMode mode);
    // Resizes the calling thread's temporary stack block (only while it is empty).
    void SetTempAllocatorSize(size_t size);
    void ThreadTempAllocFrameMaintenance();
    // Appends "Memory overview" and one line per registered allocator.
    void PrintMemoryOverview(std::string& text) const;

    // Binds an allocator to a free custom label; -1 when all 512 are taken.
    MemoryLabel AddCustomLabel(BaseAllocator* allocator);
    void RemoveCustomLabel(MemoryLabel label);

    bool IsActive() const { return m_Active.load(std::memory_order_acquire); }
    bool UsesDebugAllocator() const { return m_UsesDebugAllocator; }
    int32_t GetBootstrapTempCount() const { return m_BootstrapTempCount.load(std::memory_order_relaxed); }
    BaseAllocator* GetBootstrapAllocator() const { return m_BootstrapAllocator; }
    int GetAllocatorCount() const { return m_AllocatorCount; }
    BaseAllocator* GetRegisteredAllocator(int index) const
    {
        KS_ASSERT(index >= 0 && index < m_AllocatorCount);
        return m_Allocators[index];
    }

    // Writes the overview into the buffer (cut at its end); returns the length written.
    size_t FormatMemoryOverview(char* buffer, size_t capacity) const;

private:
    typedef KestrumDefaultAllocator<LowLevelAllocator> DefaultAllocator;

    friend void* AllocateWithLabel(size_t, int, MemoryLabel, int, const char*, int);
    friend void* AllocateForNewWithLabel(size_t, MemoryLabel, int, const char*, int);
    friend void FreeWithLabel(void*, MemoryLabel);
    friend void FreeWithLabelSized(void*, size_t, MemoryLabel);

    // The common request (a label with a direct route, alignment 16 or less, a size that needs
    // neither the zero-size nor the overflow rule) straight into its default allocator, or for
    // NewDelete into the operator-new allocator; null for any other request and when the allocator
    // has no memory, which Allocate then takes.
    void* AllocateDirect(size_t size, int alignment, MemoryLabel label);
    // Frees a block of a label with a direct route (a block its allocator does not own goes to
    // its owner); false, with nothing done, for any other label.
    bool FreeDirect(void* pointer, MemoryLabel label);
    // Allocate for every request the common path does not take.
    void* AllocateGeneral(size_t size, int alignment, MemoryLabel label, int options, const char* file, int line);
    void CreateAllocators();
    void RegisterAllocator(BaseAllocator* allocator);
    void BindLabel(MemoryLabel label, BaseAllocator* allocator);
    // Sets (or clears) the direct route of every regular label bound to a default allocator, and
    // of NewDelete while it is bound to the operator-new allocator.
    void PublishDefaultRoutes(bool publish);
    // A default allocator in the static region, registered.
    DefaultAllocator* CreateDefaultAllocator(const char* name);
    void FreeByOwner(void* pointer);
    // Temporary blocks (labels up to TempOverflow) made before set-up come from the bootstrap heap,
    // whichever temporary label they are freed or resized under later: they go back to it, and
    // never to an allocator that would take them for its own overflow.
    bool IsBootstrapTempBlock(const void* pointer) const;
    bool FreeBootstrapTempBlock(void* pointer);
    BaseAllocator* GetAllocatorForLabel(int32_t label) const;

    int32_t m_AllocatorCount;
    BaseAllocator* m_Allocators[kMaxAllocators];
    bool m_AllocatorsCreated;
    std::atomic<bool> m_Active;
    bool m_UsesDebugAllocator;
    TLSAllocator<StackAllocator>* m_TlsAllocator;
    BaseAllocator* m_BootstrapAllocator;
    std::atomic<int32_t> m_BootstrapTempCount;
    mutable Mutex m_CustomLabelMutex;
    uint32_t m_CustomFreeHead;
    std::atomic<uintptr_t> m_CustomLabels[kCustomMemoryLabelCount];
    BaseAllocator* m_LabelAllocators[kBuiltinMemoryLabelCount];
    // The default allocators made for the labels, and per label the one it is bound to while the
    // manager is active (null for the other labels): the common requests call it directly.
    DefaultAllocator* m_DefaultAllocators[kMaxAllocators];
    int32_t m_DefaultAllocatorCount;
    std::atomic<DefaultAllocator*> m_DefaultRoutes[kBuiltinMemoryLabelCount];
    // The system-heap allocator behind operator new, kept through the clean-up: objects made while
    // the engine ran and deleted after it (the host's, at the end of the process) still go back to
    // the system heap. Blocks of the other allocators must be freed before the clean-up.
    IphoneNewLabelAllocator* m_NewDeleteAllocator = nullptr;
    // m_NewDeleteAllocator while the manager is active: operator new and delete call it directly.
    std::atomic<IphoneNewLabelAllocator*> m_NewDeleteRoute{nullptr};
};

MemoryLabelManager& GetMemoryLabelManager();
