#pragma once

#include <atomic>
#include <sched.h>

// A lock for critical sections of a few dozen instructions: one atomic exchange when free,
// spinning on a plain read (then yielding) while taken. Not recursive.
class SpinLock
{
public:
    void Lock()
    {
        if (__builtin_expect(!m_Taken.exchange(true, std::memory_order_acquire), 1))
            return;
        LockContended();
    }
    void Unlock() { m_Taken.store(false, std::memory_order_release); }

private:
    [[gnu::noinline]] void LockContended()
    {
        for (int spins = 0; m_Taken.exchange(true, std::memory_order_acquire);)
        {
            while (m_Taken.load(std::memory_order_relaxed))
            {
                if (++spins < 64)
                    __builtin_ia32_pause();
                else
                    sched_yield();
            }
        }
    }

    std::atomic<bool> m_Taken{false};
};

class ScopedSpinLock
{
public:
    explicit ScopedSpinLock(SpinLock& lock) : m_Lock(lock) { m_Lock.Lock(); }
    ~ScopedSpinLock() { m_Lock.Unlock(); }
    ScopedSpinLock(const ScopedSpinLock&) = delete;
    ScopedSpinLock& operator=(const ScopedSpinLock&) = delete;

private:
    SpinLock& m_Lock;
};
