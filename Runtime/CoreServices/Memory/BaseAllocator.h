#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// What a frame-maintenance call is for: the end of an ordinary frame, or the clean-up at shutdown
// (where allocators also report what is still allocated).
enum class FrameMaintenanceMode
{
    kFrame,
    kCleanup,
};

// The interface of every allocator behind the memory labels, with its statistics.
// Alignments coming from the memory manager are always multiples of 16.
class BaseAllocator
{
public:
    explicit BaseAllocator(const char* name);
    virtual ~BaseAllocator() = default;
    BaseAllocator(const BaseAllocator&) = delete;
    BaseAllocator& operator=(const BaseAllocator&) = delete;

    // Deleting an allocator through the interface frees its object with label NewDelete.
    static void operator delete(void* pointer);

    virtual void* Allocate(size_t size, int alignment) = 0;
    virtual void* Reallocate(void* pointer, size_t size, int alignment) = 0;
    virtual void Deallocate(void* pointer) = 0;
    // Frees the block only when this allocator owns it; any pointer may be passed.
    virtual bool TryDeallocate(void* pointer);
    // Any pointer may be passed.
    virtual bool Contains(const void* pointer) const = 0;
    virtual size_t GetPtrSize(const void* pointer) const = 0;
    // Can the calling thread use this allocator?
    virtual bool IsAssigned() const { return true; }
    virtual bool CheckIntegrity() { return true; }

    virtual size_t GetAllocatedMemorySize() const { return Read(m_UsedBytes); }
    virtual size_t GetReservedMemorySize() const { return Read(m_ReservedBytes); }
    virtual size_t GetPeakAllocatedMemorySize() const { return Read(m_PeakUsedBytes); }
    virtual size_t GetBookkeepingMemorySize() const { return Read(m_BookkeepingBytes); }
    virtual int32_t GetNumberOfAllocations() const { return Read(m_NumberOfAllocations); }

    // Per-thread set-up and clean-up, and the per-frame maintenance.
    virtual void ThreadInitialize(BaseAllocator* allocatorForThread) { (void)allocatorForThread; }
    virtual void ThreadCleanup() {}
    virtual void FrameMaintenance(FrameMaintenanceMode mode) { (void)mode; }

    const char* GetName() const { return m_Name; }
    int32_t GetIdentifier() const { return m_Identifier; }

protected:
    // The statistics have one writer at a time (the allocator's lock or its owning thread) and
    // may be read from any thread, so they are relaxed atomics changed by plain load and store.
    template<class T>
    static T Read(const std::atomic<T>& value)
    {
        return value.load(std::memory_order_relaxed);
    }
    template<class T, class U>
    static void Add(std::atomic<T>& value, U delta)
    {
        value.store(value.load(std::memory_order_relaxed) + static_cast<T>(delta), std::memory_order_relaxed);
    }
    template<class T, class U>
    static void Sub(std::atomic<T>& value, U delta)
    {
        value.store(value.load(std::memory_order_relaxed) - static_cast<T>(delta), std::memory_order_relaxed);
    }
    template<class T, class U>
    static void Set(std::atomic<T>& value, U newValue)
    {
        value.store(static_cast<T>(newValue), std::memory_order_relaxed);
    }
    // usedBytes grows and the peak follows.
    void AddUsed(size_t bytes)
    {
        const size_t used = Read(m_UsedBytes) + bytes;
        Set(m_UsedBytes, used);
        if (used > Read(m_PeakUsedBytes))
            Set(m_PeakUsedBytes, used);
    }

    const char* m_Name;
    int32_t m_Identifier;
    std::atomic<int32_t> m_NumberOfAllocations{0};
    std::atomic<size_t> m_UsedBytes{0};
    std::atomic<size_t> m_ReservedBytes{0};
    std::atomic<size_t> m_PeakUsedBytes{0};
    std::atomic<size_t> m_BookkeepingBytes{0};
};
