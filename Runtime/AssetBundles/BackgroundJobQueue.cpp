/*
 * Collects callbacks from other threads in a mutex-guarded list and runs them when the main thread
 * drains it. The pointer to the worker queue doubles as the running flag: once it is null, a drain
 * does nothing.
 */
#include "Runtime/AssetBundles/BackgroundJobQueue.h"

#include "Runtime/CoreServices/Initialization/RuntimeStatic.h"
#include "Runtime/CoreServices/Jobs/JobQueue.h"

namespace
{
RuntimeStatic<BackgroundJobQueue> s_BackgroundJobQueue(MemoryLabel::JobScheduler, 16, "", "",
                                                       kRuntimeStaticCreateOnDemand, 0);
}

BackgroundJobQueue::BackgroundJobQueue() : m_Workers(nullptr)
{
    Start();
}

BackgroundJobQueue::~BackgroundJobQueue()
{
    Shutdown();
}

void BackgroundJobQueue::Start()
{
    if (m_Workers == nullptr)
        m_Workers = &GetBackgroundJobQueue();
}

void BackgroundJobQueue::Shutdown()
{
    m_Workers = nullptr;
}

void BackgroundJobQueue::QueueMainThreadCallback(MainThreadCallback callback, void* userData)
{
    ScopedMutexLock lock(m_Mutex);
    m_Callbacks.push_back(QueuedCallback{callback, userData});
}

void BackgroundJobQueue::ExecuteMainThreadCallbacks()
{
    if (m_Workers == nullptr)
        return;
    std::vector<QueuedCallback> callbacks;
    {
        // The lock covers just the swap, so a callback may queue another one without meeting the
        // held mutex; that one lands in the fresh list.
        ScopedMutexLock lock(m_Mutex);
        callbacks.swap(m_Callbacks);
    }
    for (const QueuedCallback& queued : callbacks)
        queued.callback(queued.userData);
}

BackgroundJobQueue& BackgroundJobQueue::Get()
{
    return *s_BackgroundJobQueue.Create();
}
