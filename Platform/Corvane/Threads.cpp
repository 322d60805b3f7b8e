#include "Platform/Corvane/Threads.h"

#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/Diagnostics.h"
#include "Platform/Corvane/GCHeap.h"

namespace corvane
{
class ThreadRegistry
{
public:
    static Thread* Attach(bool isMain);
    static void Detach(Thread* thread);
    static void CountAttach(Thread* thread) { ++thread->m_AttachCount; }
    static bool CountDetach(Thread* thread) { return --thread->m_AttachCount == 0; }
    // A thread attached before the runtime started, by the start on it.
    static void MarkMain(Thread* thread) { thread->m_IsMain = true; }
};

namespace
{
thread_local Thread* t_Thread = nullptr;
thread_local bool t_ReportedUnattachedUse = false;

// Detaches a thread that exits while attached: the collector would otherwise go on signalling a
// thread that no longer exists, and abort the next collection.
struct DetachAtThreadExit
{
    Thread* thread = nullptr;
    ~DetachAtThreadExit()
    {
        if (thread != nullptr && thread == t_Thread && !thread->IsMainThread())
            ThreadRegistry::Detach(thread);
    }
};
thread_local DetachAtThreadExit t_DetachAtExit;
}

Thread* ThreadRegistry::Attach(bool isMain)
{
    InitializeCollector();
    auto* thread = new Thread;
    thread->m_IsMain = isMain;
    thread->m_AttachCount = 1;
    // The collector knows the thread that started it; registering it again fails with
    // GC_DUPLICATE, and then it must not be unregistered either.
    GC_stack_base stackBase;
    if (GC_get_stack_base(&stackBase) == GC_SUCCESS)
        thread->m_Registered = GC_register_my_thread(&stackBase) == GC_SUCCESS;
    t_Thread = thread;
    // The first use of the exit hook on this thread arranges for its destructor to run at exit.
    t_DetachAtExit.thread = thread;
    return thread;
}

void ThreadRegistry::Detach(Thread* thread)
{
    if (thread->m_Registered)
        GC_unregister_my_thread();
    t_Thread = nullptr;
    delete thread;
}

Thread* AttachThread(Domain*)
{
    if (t_Thread != nullptr)
    {
        ThreadRegistry::CountAttach(t_Thread);
        return t_Thread;
    }
    return ThreadRegistry::Attach(false);
}

void DetachThread(Thread* thread)
{
    if (thread == nullptr || thread != t_Thread || thread->IsMainThread())
        return;
    if (ThreadRegistry::CountDetach(thread))
        ThreadRegistry::Detach(thread);
}

Thread* CurrentThread()
{
    return t_Thread;
}

void AttachMainThread()
{
    if (t_Thread == nullptr)
        ThreadRegistry::Attach(true);
    else
        ThreadRegistry::MarkMain(t_Thread);
}

void EnsureCallingThreadAttached(const char* operation)
{
    if (t_Thread != nullptr)
        return;
    if (!t_ReportedUnattachedUse)
    {
        t_ReportedUnattachedUse = true;
        ReportRuntimeError("%s on a thread that is not attached to the script runtime: the thread is attached "
                           "now and stays attached until it exits",
                           operation);
    }
    ThreadRegistry::Attach(false);
}
}
