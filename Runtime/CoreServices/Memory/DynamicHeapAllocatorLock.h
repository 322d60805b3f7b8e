#pragma once

#include <atomic>
#include <cstdint>
#include <pthread.h>
#include <type_traits>

// The dynamic heap's recursive lock. Taking it when free costs one compare-and-swap; a thread that
// finds it held spins for a while (heap operations are short), then sleeps in the kernel until the
// holder lets go, so a holder that is descheduled does not keep the other cores busy. The thread
// that holds it may lock it again and must unlock it as often.
class DynamicHeapAllocatorLock
{
public:
    DynamicHeapAllocatorLock() = default;
    DynamicHeapAllocatorLock(const DynamicHeapAllocatorLock&) = delete;
    DynamicHeapAllocatorLock& operator=(const DynamicHeapAllocatorLock&) = delete;

    void Lock()
    {
        const pthread_t self = pthread_self();
        if (m_Owner.load(std::memory_order_relaxed) == self)
        {
            ++m_Depth;
            return;
        }
        uint32_t expected = kFree;
        if (!m_State.compare_exchange_strong(expected, kHeld, std::memory_order_acquire, std::memory_order_relaxed))
            LockContended();
        m_Owner.store(self, std::memory_order_relaxed);
        m_Depth = 1;
    }

    void Unlock()
    {
        if (--m_Depth != 0)
            return;
        m_Owner.store(pthread_t(), std::memory_order_relaxed);
        if (m_State.exchange(kFree, std::memory_order_release) == kHeldWithSleepers)
            WakeOne();
    }

private:
    enum : uint32_t
    {
        kFree = 0,
        kHeld = 1,
        kHeldWithSleepers = 2,
    };

    void LockContended();
    void WakeOne();

    // Only the holder writes its identity here, and clears it before letting go, so a thread
    // reads its own identity only while it holds the lock.
    static_assert(std::is_integral_v<pthread_t>, "thread identities are compared as integers");
    std::atomic<pthread_t> m_Owner{pthread_t()};
    std::atomic<uint32_t> m_State{kFree};
    // Written only by the holder.
    uint32_t m_Depth = 0;
};
