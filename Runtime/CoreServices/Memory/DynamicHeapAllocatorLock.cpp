#include "Runtime/CoreServices/Memory/DynamicHeapAllocatorLock.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
// About as long as a heap operation takes; beyond that the holder is probably not running.
constexpr int kSpinRounds = 2000;

uint32_t* FutexWord(std::atomic<uint32_t>& state)
{
    static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t), "the futex word is the state itself");
    return reinterpret_cast<uint32_t*>(&state);
}
}

void DynamicHeapAllocatorLock::LockContended()
{
    for (int round = 0; round < kSpinRounds; ++round)
    {
        __builtin_ia32_pause();
        uint32_t state = m_State.load(std::memory_order_relaxed);
        if (state == kFree &&
            m_State.compare_exchange_weak(state, kHeld, std::memory_order_acquire, std::memory_order_relaxed))
            return;
    }
    // Announce a sleeper, then sleep until the word changes; whoever takes the lock this way keeps
    // the announcement, so its unlock wakes the next sleeper.
    while (m_State.exchange(kHeldWithSleepers, std::memory_order_acquire) != kFree)
        syscall(SYS_futex, FutexWord(m_State), FUTEX_WAIT_PRIVATE, kHeldWithSleepers, nullptr, nullptr, 0);
}

void DynamicHeapAllocatorLock::WakeOne()
{
    syscall(SYS_futex, FutexWord(m_State), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}
