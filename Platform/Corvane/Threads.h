#pragma once

// Threads that touch script objects are attached to the runtime: the collector then scans their
// stacks and registers. The main thread is attached by ScriptRuntimeInit; any other thread attaches
// before its first script object and detaches before it ends.

namespace corvane
{
class Domain;

// The runtime's record of an attached thread.
class Thread
{
public:
    bool IsMainThread() const { return m_IsMain; }

private:
    friend Thread* AttachThread(Domain*);
    friend void DetachThread(Thread*);
    friend void AttachMainThread();
    bool m_IsMain = false;
};

// Attaches the calling thread (a thread already attached gets its record back).
Thread* AttachThread(Domain* domain);
// Detaches the thread; only the thread itself may detach itself, and the main thread stays.
void DetachThread(Thread* thread);
// The calling thread's record, null when it is not attached.
Thread* CurrentThread();

// Called by ScriptRuntimeInit on the main thread.
void AttachMainThread();
}
