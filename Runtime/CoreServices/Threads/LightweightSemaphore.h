#pragma once

#include "Runtime/CoreServices/Threads/Semaphore.h"

#include <atomic>
#include <cstdint>

// A counting semaphore that enters the kernel only when a thread must sleep or be woken. The
// count is the number of permits when positive and minus the number of waiters when negative.
class LightweightSemaphore
{
public:
    explicit LightweightSemaphore(int64_t maximumCount = INT32_MAX) : m_Count(0), m_MaximumCount(maximumCount) {}
    LightweightSemaphore(const LightweightSemaphore&) = delete;
    LightweightSemaphore& operator=(const LightweightSemaphore&) = delete;

    // Wakes waiters and adds permits, n in all; more than the maximum becomes the maximum. With
    // more waiters than n, every waiter is woken.
    void Signal(int32_t n = 1);
    // Wakes at most n waiters and adds what is left of n as permits, up to the maximum. For a
    // caller that wakes threads one by one: each woken thread costs a kernel call and a sleep again
    // when it finds nothing to do.
    void SignalExactly(int32_t n);
    void WaitForSignal();

    int32_t GetCount() const { return m_Count.load(std::memory_order_acquire); }

    // The counts that Signal(n) and SignalExactly(n) leave behind a count of `old`.
    static int32_t SignalTarget(int32_t old, int32_t n, int64_t maximumCount);
    static int32_t ExactSignalTarget(int32_t old, int32_t n, int64_t maximumCount);

private:
    using TargetFunction = int32_t(int32_t old, int32_t n, int64_t maximumCount);
    // Moves the count from its value to the target the function gives, waking a waiter for each
    // step below zero.
    void MoveCount(int32_t n, TargetFunction* targetOf);

    std::atomic<int32_t> m_Count;
    int64_t m_MaximumCount;
    Semaphore m_Semaphore;
};
