#pragma once

#include "Runtime/CoreServices/Threads/Mutex.h"

#include <cstdint>

// The process-wide order of the engine's ranked locks. A thread that holds ranked locks takes only
// locks of a higher rank (or one it already holds again): two threads that keep to one order can
// never wait for each other in a cycle.
enum class LockRank : uint8_t
{
    // The persistent manager's main lock: paths, stream records, the remapper, file reads.
    kPersistentManager = 10,
    // The persistent manager's table of objects being loaded.
    kPersistentManagerIntegration = 20,
    // The persistent manager's set of files loaded as external streams.
    kPersistentManagerExternalStreams = 30,
    // The object lock around the instance-ID map: always the last one taken.
    kObjectCreation = 40,
};

// A recursive lock with a place in the lock order. Debug builds keep, per thread, the ranked locks
// it holds and stop at a lock taken out of order, naming both locks; other builds check nothing.
class RankedMutex
{
public:
    RankedMutex(LockRank rank, const char* name) : m_Rank(rank), m_Name(name) {}
    RankedMutex(const RankedMutex&) = delete;
    RankedMutex& operator=(const RankedMutex&) = delete;

    void Lock();
    void Unlock();
    // A try-lock cannot wait, so it may be taken out of order; it is recorded like any other hold.
    bool TryLock();

    // Debug builds: true when the calling thread holds the lock. Other builds: always true, since
    // nothing is recorded there; use it only in KS_ASSERT.
    bool IsHeldByCurrentThread() const;

    LockRank GetRank() const { return m_Rank; }
    const char* GetName() const { return m_Name; }

private:
    Mutex m_Mutex;
    LockRank m_Rank;
    const char* m_Name;
};

class ScopedRankedLock
{
public:
    explicit ScopedRankedLock(RankedMutex& mutex) : m_Mutex(&mutex) { m_Mutex->Lock(); }
    ~ScopedRankedLock() { m_Mutex->Unlock(); }
    ScopedRankedLock(const ScopedRankedLock&) = delete;
    ScopedRankedLock& operator=(const ScopedRankedLock&) = delete;

private:
    RankedMutex* m_Mutex;
};
