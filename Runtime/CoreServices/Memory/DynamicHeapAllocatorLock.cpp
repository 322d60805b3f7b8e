#include "Runtime/CoreServices/Memory/DynamicHeapAllocatorLock.h"

#include <chrono>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
// A waiting thread spins for about as long as a run of heap operations takes, reading the lock
// word ever more rarely so that the holder keeps its cache line; after that the holder is
// probably not running, and the waiter sleeps.
constexpr auto kSpinTime = std::chrono::microseconds(300);
constexpr int kMaxPausesBetweenReads = 1024;

uint32_t* FutexWord(std::atomic<uint32_t>& state)
{
    static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t), "the futex word is the state itself");
    return reinterpret_cast<uint32_t*>(&state);
}
}

void DynamicHeapAllocatorLock::LockContended()
{
    const auto deadline = std::chrono::steady_clock::now() + kSpinTime;
    for (int pauses = 1;; pauses = pauses < kMaxPausesBetweenReads ? pauses * 2 : pauses)
    {
        for (int i = 0; i < pauses; ++i)
            __builtin_ia32_pause();
        uint32_t state = m_State.load(std::memory_order_relaxed);
        if (state == kFree &&
            m_State.compare_exchange_weak(state, kHeld, std::memory_order_acquire, std::memory_order_relaxed))
            return;
        if (pauses >= 64 && std::chrono::steady_clock::now() >= deadline)
            break;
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
