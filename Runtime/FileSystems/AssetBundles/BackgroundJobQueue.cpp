#include "Runtime/FileSystems/AssetBundles/BackgroundJobQueue.h"

#include "Runtime/CoreServices/Initialization/RuntimeStatic.h"
#include "Runtime/CoreServices/Jobs/WorkerJobQueue.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Utilities/CorePlatform.h"

#include <algorithm>

namespace
{
RuntimeStatic<BackgroundJobQueue> s_BackgroundJobQueue(MemoryLabel::JobScheduler, 16, "", "",
                                                       kRuntimeStaticCreateOnDemand, 0);
constexpr int kLowestThreadPriority = 0;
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
    if (m_Workers != nullptr)
        return;
    const int workerCount = std::max(GetCorePlatform().GetProcessorCount(), 1);
    m_Workers =
        KS_NEW(WorkerJobQueue, MemoryLabel::JobScheduler)(workerCount, -1, "Background Workers", "BackgroundWorker");
    m_Workers->SetThreadPriority(kLowestThreadPriority);
}

void BackgroundJobQueue::Shutdown()
{
    if (m_Workers == nullptr)
        return;
    KS_DELETE(m_Workers, MemoryLabel::JobScheduler);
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
        ScopedMutexLock lock(m_Mutex);
        callbacks.swap(m_Callbacks);
    }
    for (const QueuedCallback& queued : callbacks)
        queued.callback(queued.userData);
}

BackgroundJobQueue& GetBackgroundJobQueue()
{
    return *s_BackgroundJobQueue.Create();
}
