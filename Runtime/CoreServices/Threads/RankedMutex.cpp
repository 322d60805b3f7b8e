#include "Runtime/CoreServices/Threads/RankedMutex.h"

#ifndef NDEBUG
#include "Runtime/CoreServices/Logging/Assert.h"

#include <cstdio>

namespace
{
// The ranked locks the thread holds, in the order taken; a lock taken again is listed again.
struct HeldLocks
{
    static constexpr int kCapacity = 32;
    const RankedMutex* locks[kCapacity];
    int count = 0;
};

thread_local HeldLocks t_Held;

bool IsHeld(const RankedMutex* mutex)
{
    for (int i = 0; i < t_Held.count; ++i)
    {
        if (t_Held.locks[i] == mutex)
            return true;
    }
    return false;
}

[[noreturn]] void ReportViolation(const RankedMutex& taken, const RankedMutex& held)
{
    char message[256];
    snprintf(message, sizeof(message), "lock order violated: '%s' (rank %d) taken while holding '%s' (rank %d)",
             taken.GetName(), static_cast<int>(taken.GetRank()), held.GetName(), static_cast<int>(held.GetRank()));
    ReportAssertionFailure(message, __FILE__, __LINE__);
}

// Before a lock that may wait: every lock held must rank below it, unless it is held already.
void CheckOrder(const RankedMutex& mutex)
{
    if (IsHeld(&mutex))
        return;
    for (int i = 0; i < t_Held.count; ++i)
    {
        if (t_Held.locks[i]->GetRank() >= mutex.GetRank())
            ReportViolation(mutex, *t_Held.locks[i]);
    }
}

void RecordHold(const RankedMutex& mutex)
{
    if (t_Held.count == HeldLocks::kCapacity)
        ReportAssertionFailure("more ranked locks held at once than the order checker records", __FILE__, __LINE__);
    t_Held.locks[t_Held.count++] = &mutex;
}

// Locks may be released out of order: the latest hold of this lock is dropped.
void RecordRelease(const RankedMutex& mutex)
{
    for (int i = t_Held.count - 1; i >= 0; --i)
    {
        if (t_Held.locks[i] == &mutex)
        {
            for (int j = i + 1; j < t_Held.count; ++j)
                t_Held.locks[j - 1] = t_Held.locks[j];
            --t_Held.count;
            return;
        }
    }
    ReportAssertionFailure("a ranked lock released by a thread that does not hold it", __FILE__, __LINE__);
}
}

void RankedMutex::Lock()
{
    CheckOrder(*this);
    m_Mutex.Lock();
    RecordHold(*this);
}

void RankedMutex::Unlock()
{
    RecordRelease(*this);
    m_Mutex.Unlock();
}

bool RankedMutex::TryLock()
{
    if (!m_Mutex.TryLock())
        return false;
    RecordHold(*this);
    return true;
}

bool RankedMutex::IsHeldByCurrentThread() const
{
    return IsHeld(this);
}

#else

void RankedMutex::Lock()
{
    m_Mutex.Lock();
}

void RankedMutex::Unlock()
{
    m_Mutex.Unlock();
}

bool RankedMutex::TryLock()
{
    return m_Mutex.TryLock();
}

bool RankedMutex::IsHeldByCurrentThread() const
{
    return true;
}

#endif
