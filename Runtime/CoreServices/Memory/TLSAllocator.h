#pragma once

#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Threads/Mutex.h"

// The allocator behind TempAlloc: every request goes to the calling thread's own allocator
// (a StackAllocator), found through a thread-local slot. Threads without one get null / false.
// The statistics sum over the registered per-thread allocators. One instance per process.
template<class Allocator>
class TLSAllocator : public BaseAllocator
{
public:
    static constexpr int kMaxThreads = 128;

    explicit TLSAllocator(const char* name);
    ~TLSAllocator() override;

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    void Deallocate(void* pointer) override;
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) const override;
    size_t GetPtrSize(const void* pointer) const override;
    bool IsAssigned() const override;
    bool CheckIntegrity() override;
    size_t GetAllocatedMemorySize() const override;
    size_t GetReservedMemorySize() const override;
    size_t GetBookkeepingMemorySize() const override;

    // Makes the allocator the calling thread's own.
    void ThreadInitialize(BaseAllocator* allocatorForThread) override;
    // Destroys the calling thread's allocator and frees its object with label Manager.
    void ThreadCleanup() override;
    void FrameMaintenance(FrameMaintenanceMode mode) override;

    // The calling thread's allocator, or null. Out of line: the thread-local slot is defined only
    // where the template is instantiated, and other files must not reach it through an
    // initialisation wrapper that they cannot see.
    static Allocator* GetCurrentAllocator();

private:
    template<class Function>
    size_t Sum(Function function) const;

    // constinit: other files then read it directly, with no call to a thread-local initialiser that
    // a position-independent build may leave pointing at the image base.
    static constinit thread_local Allocator* t_Allocator;
    static int s_InstanceCount;

    mutable Mutex m_SlotMutex;
    Allocator* m_Slots[kMaxThreads] = {};
};

class StackAllocator;
extern template class TLSAllocator<StackAllocator>;
