#include "Runtime/CoreServices/Threads/LightweightSemaphore.h"

#include <algorithm>

int32_t LightweightSemaphore::SignalTarget(int32_t old, int32_t n, int64_t maximumCount)
{
    // A sum below zero reads as a huge unsigned number, so it too is capped at the maximum:
    // with more waiters than n, every waiter is woken.
    const int64_t sum = static_cast<int64_t>(old) + n;
    if (static_cast<uint64_t>(sum) > static_cast<uint64_t>(maximumCount))
        return static_cast<int32_t>(maximumCount);
    return static_cast<int32_t>(sum);
}

void LightweightSemaphore::Signal(int32_t n)
{
    MoveCount(n, &SignalTarget);
}

int32_t LightweightSemaphore::ExactSignalTarget(int32_t old, int32_t n, int64_t maximumCount)
{
    const int64_t sum = static_cast<int64_t>(old) + n;
    return static_cast<int32_t>(std::max<int64_t>(std::min(sum, maximumCount), old));
}

void LightweightSemaphore::SignalExactly(int32_t n)
{
    MoveCount(n, &ExactSignalTarget);
}

void LightweightSemaphore::MoveCount(int32_t n, TargetFunction* targetOf)
{
    // Sequentially consistent read and exchange: everything written before the signal is seen
    // by the thread that takes the permit.
    int32_t old = m_Count.load(std::memory_order_seq_cst);
    int32_t target;
    do
    {
        target = targetOf(old, n, m_MaximumCount);
        if (target == old)
            return;
    } while (!m_Count.compare_exchange_weak(old, target, std::memory_order_seq_cst));
    // Every step of the count below zero was a waiter.
    for (int64_t value = old; value < target && value < 0; ++value)
        m_Semaphore.Signal();
}

void LightweightSemaphore::WaitForSignal()
{
    int32_t old = m_Count.load(std::memory_order_seq_cst);
    do
    {
        if (old == -2147483647)
            return;
    } while (!m_Count.compare_exchange_weak(old, old - 1, std::memory_order_seq_cst));
    // The kernel semaphore orders the wake-up after the signaller's writes.
    if (old <= 0)
        m_Semaphore.WaitForSignal();
}
