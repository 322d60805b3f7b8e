#include "Platform/Corvane/Threads.h"

#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/GCHeap.h"

namespace corvane
{
namespace
{
thread_local Thread* t_Thread = nullptr;
}

Thread* AttachThread(Domain*)
{
    if (t_Thread != nullptr)
        return t_Thread;
    InitializeCollector();
    // The collector may know the thread already (the main thread); registering it again fails
    // harmlessly with GC_DUPLICATE.
    GC_stack_base stackBase;
    if (GC_get_stack_base(&stackBase) == GC_SUCCESS)
        GC_register_my_thread(&stackBase);
    t_Thread = new Thread;
    return t_Thread;
}

void DetachThread(Thread* thread)
{
    if (thread == nullptr || thread != t_Thread || thread->m_IsMain)
        return;
    GC_unregister_my_thread();
    t_Thread = nullptr;
    delete thread;
}

Thread* CurrentThread()
{
    return t_Thread;
}

void AttachMainThread()
{
    if (t_Thread == nullptr)
    {
        InitializeCollector();
        t_Thread = new Thread;
        t_Thread->m_IsMain = true;
    }
}
}
