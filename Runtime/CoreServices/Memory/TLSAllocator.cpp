/*
 * Forwards each memory request to an allocator owned by the calling thread, found through a
 * thread-local pointer and so without a lock. ThreadInitialize must run on a thread before its
 * requests can succeed, and ThreadCleanup ends that by destroying the allocator. Both also keep a
 * shared slot table, guarded by a mutex, which exists so that the statistics can add up the
 * allocators of other threads.
 */
#include "Runtime/CoreServices/Memory/TLSAllocator.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Memory/StackAllocator.h"

namespace
{
// The line stored logs carry for the second-instance report.
constexpr int32_t kSecondInstanceLogLine = 20;
}

template<class Allocator>
constinit thread_local Allocator* TLSAllocator<Allocator>::t_Allocator = nullptr;

template<class Allocator>
int TLSAllocator<Allocator>::s_InstanceCount = 0;

template<class Allocator>
TLSAllocator<Allocator>::TLSAllocator(const char* name) : BaseAllocator(name)
{
    // The thread-local pointer is static, so a second instance would share it with the first. This
    // only reports the case; construction goes on.
    if (s_InstanceCount != 0)
        LogSink("Only one instance of the TLS allocator is allowed because of TLS implementation", 0, "",
                kSecondInstanceLogLine, kLogModeError, 0, 0);
    ++s_InstanceCount;
}

template<class Allocator>
TLSAllocator<Allocator>::~TLSAllocator()
{
    --s_InstanceCount;
}

template<class Allocator>
Allocator* TLSAllocator<Allocator>::GetCurrentAllocator()
{
    return t_Allocator;
}

template<class Allocator>
bool TLSAllocator<Allocator>::IsAssigned() const
{
    return t_Allocator != nullptr;
}

// Null also means that this thread has no allocator, so callers cannot take it as a sign of
// exhausted memory alone.
template<class Allocator>
void* TLSAllocator<Allocator>::Allocate(size_t size, int alignment)
{
    Allocator* allocator = t_Allocator;
    return allocator != nullptr ? allocator->Allocate(size, alignment) : nullptr;
}

// Without an allocator on this thread the result is null and the old block is left untouched.
template<class Allocator>
void* TLSAllocator<Allocator>::Reallocate(void* pointer, size_t size, int alignment)
{
    Allocator* allocator = t_Allocator;
    return allocator != nullptr ? allocator->Reallocate(pointer, size, alignment) : nullptr;
}

template<class Allocator>
void TLSAllocator<Allocator>::Deallocate(void* pointer)
{
    // Without an allocator on this thread the block cannot be one of ours to free here.
    if (Allocator* allocator = t_Allocator)
        allocator->Deallocate(pointer);
}

// On a thread without an allocator even a null pointer gives false, whereas StackAllocator accepts
// null as handled.
template<class Allocator>
bool TLSAllocator<Allocator>::TryDeallocate(void* pointer)
{
    Allocator* allocator = t_Allocator;
    return allocator != nullptr && allocator->TryDeallocate(pointer);
}

// Asks the calling thread's allocator alone; the others in m_Slots are not consulted.
template<class Allocator>
bool TLSAllocator<Allocator>::Contains(const void* pointer) const
{
    Allocator* allocator = t_Allocator;
    return allocator != nullptr && allocator->Contains(pointer);
}

template<class Allocator>
size_t TLSAllocator<Allocator>::GetPtrSize(const void* pointer) const
{
    Allocator* allocator = t_Allocator;
    return allocator != nullptr ? allocator->GetPtrSize(pointer) : 0;
}

template<class Allocator>
bool TLSAllocator<Allocator>::CheckIntegrity()
{
    Allocator* allocator = t_Allocator;
    // A thread without an allocator has nothing to check and counts as intact.
    return allocator == nullptr || allocator->CheckIntegrity();
}

template<class Allocator>
template<class Function>
size_t TLSAllocator<Allocator>::Sum(Function function) const
{
    // Held during the calls too: ThreadCleanup must take this lock to clear a slot before it
    // deletes, so no allocator vanishes while being read. The function passed in must not take the
    // same lock.
    ScopedMutexLock lock(m_SlotMutex);
    size_t total = 0;
    for (Allocator* allocator : m_Slots)
    {
        // Finished threads leave holes in the table, so a null slot does not end the search.
        if (allocator != nullptr)
            total += function(*allocator);
    }
    return total;
}

template<class Allocator>
size_t TLSAllocator<Allocator>::GetAllocatedMemorySize() const
{
    return Sum([](const Allocator& a) { return a.GetAllocatedMemorySize(); });
}

template<class Allocator>
size_t TLSAllocator<Allocator>::GetReservedMemorySize() const
{
    return Sum([](const Allocator& a) { return a.GetReservedMemorySize(); });
}

template<class Allocator>
size_t TLSAllocator<Allocator>::GetBookkeepingMemorySize() const
{
    return Sum([](const Allocator& a) { return a.GetBookkeepingMemorySize(); });
}

// Takes ownership: ThreadCleanup later deletes the object with label Manager. The cast is
// unchecked, so the argument must really be an Allocator.
template<class Allocator>
void TLSAllocator<Allocator>::ThreadInitialize(BaseAllocator* allocatorForThread)
{
    Allocator* allocator = static_cast<Allocator*>(allocatorForThread);
    t_Allocator = allocator;
    ScopedMutexLock lock(m_SlotMutex);
    // Takes the first free slot. If all 128 are in use, the thread can still allocate, but its
    // figures are absent from the sums.
    for (Allocator*& slot : m_Slots)
    {
        if (slot == nullptr)
        {
            slot = allocator;
            break;
        }
    }
}

template<class Allocator>
void TLSAllocator<Allocator>::ThreadCleanup()
{
    Allocator* allocator = t_Allocator;
    // Cleared first, so nothing on this thread can reach the allocator while it is torn down, and
    // a second call returns early.
    t_Allocator = nullptr;
    if (allocator == nullptr)
        return;
    {
        // The inner scope releases the lock before the delete, so the destructor does not run
        // under it.
        ScopedMutexLock lock(m_SlotMutex);
        for (Allocator*& slot : m_Slots)
        {
            if (slot == allocator)
            {
                slot = nullptr;
                break;
            }
        }
    }
    KS_DELETE(allocator, MemoryLabel::Manager);
}

// Serves only the calling thread, so each thread has to call it for its own stack to grow.
template<class Allocator>
void TLSAllocator<Allocator>::FrameMaintenance(FrameMaintenanceMode mode)
{
    if (Allocator* allocator = t_Allocator)
        allocator->FrameMaintenance(mode);
}

// The member bodies are in this file, so another allocator type would need its own instantiation
// here.
template class TLSAllocator<StackAllocator>;
