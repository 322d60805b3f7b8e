#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include "Runtime/CoreServices/Threads/Mutex.h"

#include <pthread.h>

// Attaching threads to the script runtime: a thread that touches script objects must be attached
// first, or the collector does not scan its stack and frees what only that thread holds.

ScriptingThreadPtr ScriptingThreadCurrent();
ScriptingThreadPtr ScriptingThreadAttach(ScriptingDomainPtr domain);
void ScriptingThreadDetach(ScriptingThreadPtr thread);

// For code that may run on threads the runtime does not know (platform callbacks): a table of 4
// entries under one mutex. Attaching again from the same thread counts up; the runtime thread is
// detached when the count returns to 0. Returns a non-null token, or null when all entries belong
// to other threads (nothing attached, nothing to detach later).
void* ScriptingThreadAttachCounted(ScriptingDomainPtr domain);
// True when the calling thread had an entry.
bool ScriptingThreadDetachCounted();

// The table itself, over attach and detach operations of its owner's choosing.
class AttachedThreadTable
{
public:
    static constexpr int kEntryCount = 4;
    typedef ScriptingThreadPtr (*AttachFunction)(ScriptingDomainPtr domain);
    typedef void (*DetachFunction)(ScriptingThreadPtr thread);

    AttachedThreadTable(AttachFunction attach, DetachFunction detach);
    AttachedThreadTable(const AttachedThreadTable&) = delete;
    AttachedThreadTable& operator=(const AttachedThreadTable&) = delete;

    void* AttachCounted(ScriptingDomainPtr domain);
    bool DetachCounted();
    // The calling thread's count; 0 without an entry.
    int GetAttachCount() const;

private:
    struct Entry
    {
        pthread_t thread;
        bool used;
        ScriptingThreadPtr runtimeThread;
        int count;
    };
    Entry* FindCallingThread();
    const Entry* FindCallingThread() const;

    AttachFunction m_Attach;
    DetachFunction m_Detach;
    mutable Mutex m_Mutex;
    Entry m_Entries[kEntryCount];
};
