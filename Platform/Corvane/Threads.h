#pragma once

// Threads that touch script objects are attached to the runtime: the collector then scans their
// stacks and registers. The main thread is attached by ScriptRuntimeInit; any other thread attaches
// before its first script object. Attaching counts: a thread stays attached until each attach has
// been matched by a detach, or until it exits, whichever comes first.

namespace corvane
{
class Domain;

// The runtime's record of an attached thread.
class Thread
{
public:
    bool IsMainThread() const { return m_IsMain; }
    // Attaches not yet matched by a detach (the main thread's own attach counts one).
    int GetAttachCount() const { return m_AttachCount; }

private:
    friend class ThreadRegistry;
    bool m_IsMain = false;
    // True when attaching registered the thread with the collector (the main thread is known to it
    // from the start), so that detaching unregisters it.
    bool m_Registered = false;
    int m_AttachCount = 0;
};

// Attaches the calling thread, or counts one more attach of an attached thread; returns its record.
Thread* AttachThread(Domain* domain);
// Counts down one attach; at zero the thread is detached. Only the thread itself may detach
// itself, and the main thread stays attached.
void DetachThread(Thread* thread);
// The calling thread's record, null when it is not attached.
Thread* CurrentThread();

// Called by ScriptRuntimeInit on the main thread.
void AttachMainThread();
// For the runtime's own entry points: attaches the calling thread when it is not (it then stays
// attached until it detaches or exits), reporting the misuse once per thread.
void EnsureCallingThreadAttached(const char* operation);
}
