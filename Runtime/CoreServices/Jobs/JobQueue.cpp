/*
 * Routes the free job functions to one main job queue and keeps two more queues, for background
 * work and for web requests. The main queue exists only between CreateJobQueue and
 * DestroyJobQueue, and scheduling without it fails the assert in GetJobQueue. The other two are
 * made under a mutex when first asked for and go down after the main one. IsFenceDone needs no
 * queue pointer, as it reads the fence's group directly.
 */
#include "Runtime/CoreServices/Jobs/JobQueue.h"

#include "Runtime/CoreServices/Jobs/JobGroup.h"
#include "Runtime/CoreServices/Jobs/WorkerJobQueue.h"
#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/CoreServices/Utilities/CorePlatform.h"

#include <algorithm>

namespace
{
constexpr int kMaxJobQueueWorkers = 128;
constexpr int kWebRequestWorkers = 16;

WorkerJobQueue* s_JobQueue = nullptr;

// The queues made on first use, by any thread.
struct LazyJobQueue
{
    WorkerJobQueue* queue;
    // Used for both the allocation and the delete, so the two must stay the same.
    MemoryLabel label;
};
LazyJobQueue s_BackgroundQueue{nullptr, MemoryLabel::JobScheduler};
LazyJobQueue s_WebRequestQueue{nullptr, MemoryLabel::WebRequest};

Mutex& LazyQueueMutex()
{
    // Constructed on the first call, so it is ready even if a static initialiser asks for a queue.
    static Mutex mutex;
    return mutex;
}

int ProcessorCount()
{
    // At least 1, so the subtraction in CreateJobQueue cannot go below zero workers.
    return std::max(GetCorePlatform().GetProcessorCount(), 1);
}

template<class Make>
WorkerJobQueue& GetOrCreate(LazyJobQueue& lazy, Make make)
{
    // Held while make runs, so two threads asking first at the same time get the same queue.
    ScopedMutexLock lock(LazyQueueMutex());
    if (lazy.queue == nullptr)
        lazy.queue = make(lazy.label);
    return *lazy.queue;
}

void DestroyLazy(LazyJobQueue& lazy)
{
    ScopedMutexLock lock(LazyQueueMutex());
    KS_DELETE(lazy.queue, lazy.label);
    // Null again, so a later GetOrCreate makes a new queue.
    lazy.queue = nullptr;
}
}

void CreateJobQueue(const char* queueName, const char* workerName)
{
    KS_ASSERT(s_JobQueue == nullptr);
    // One fewer than the processors, up to the cap: 8 give 7 workers, 200 give 128, and 1 gives
    // none.
    const int workers = std::min(ProcessorCount() - 1, kMaxJobQueueWorkers);
    s_JobQueue = KS_NEW(WorkerJobQueue, MemoryLabel::JobScheduler)(workers, -1, queueName, workerName);
}

void DestroyJobQueue()
{
    KS_DELETE(s_JobQueue, MemoryLabel::JobScheduler);
    s_JobQueue = nullptr;
    DestroyLazy(s_BackgroundQueue);
    DestroyLazy(s_WebRequestQueue);
}

bool JobQueueExists()
{
    return s_JobQueue != nullptr;
}

int GetJobQueueThreadCount()
{
    // Zero means either no queue or a queue without workers; JobQueueExists tells them apart.
    return s_JobQueue != nullptr ? s_JobQueue->GetWorkerCount() : 0;
}

WorkerJobQueue& GetJobQueue()
{
    KS_ASSERT(s_JobQueue != nullptr);
    return *s_JobQueue;
}

WorkerJobQueue& GetBackgroundJobQueue()
{
    return GetOrCreate(s_BackgroundQueue, [](MemoryLabel label) {
        // Takes the full processor count, without the one that CreateJobQueue subtracts.
        WorkerJobQueue* queue =
            KS_NEW(WorkerJobQueue, label)(ProcessorCount(), -1, "Background Workers", "BackgroundWorker");
        queue->SetThreadPriority(Thread::kLowPriority);
        return queue;
    });
}

WorkerJobQueue& GetWebRequestJobQueue()
{
    return GetOrCreate(s_WebRequestQueue, [](MemoryLabel label) {
        return KS_NEW(WorkerJobQueue, label)(kWebRequestWorkers, -1, "KestrumWebRequestJobs", "Worker Thread");
    });
}

void ScheduleJob(JobFence& fence, JobFunc* function, void* userData, int flags)
{
    // A default fence names no group, so the job waits for nothing.
    GetJobQueue().ScheduleJobDepends(fence, function, userData, JobFence(), flags);
}

void ScheduleJobDepends(JobFence& fence, JobFunc* function, void* userData, const JobFence& dependsOn, int flags)
{
    GetJobQueue().ScheduleJobDepends(fence, function, userData, dependsOn, flags);
}

void ScheduleDifferentJobsConcurrent(JobFence& fence, const JobDescription* jobs, int count, int flags)
{
    GetJobQueue().ScheduleDifferentJobsConcurrentDepends(fence, jobs, count, JobFence(), flags);
}

void ScheduleDifferentJobsConcurrentDepends(JobFence& fence, const JobDescription* jobs, int count,
                                            const JobFence& dependsOn, int flags)
{
    GetJobQueue().ScheduleDifferentJobsConcurrentDepends(fence, jobs, count, dependsOn, flags);
}

void ScheduleJobForEach(JobFence& fence, JobForEachFunc* function, void* userData, int count, JobFunc* combine,
                        int flags)
{
    GetJobQueue().ScheduleJobForEachDepends(fence, function, userData, count, JobFence(), combine, flags);
}

void ScheduleJobForEachDepends(JobFence& fence, JobForEachFunc* function, void* userData, int count,
                               const JobFence& dependsOn, JobFunc* combine, int flags)
{
    GetJobQueue().ScheduleJobForEachDepends(fence, function, userData, count, dependsOn, combine, flags);
}

void SyncFence(JobFence& fence)
{
    // Returns before GetJobQueue and its assert, so a clear fence can be synced while no queue
    // exists.
    if (fence.IsClear())
        return;
    GetJobQueue().SyncFence(fence);
}

bool IsFenceDone(const JobFence& fence)
{
    // A group scheduled at tag 4 hands out a fence with tag 6: tags 4 and 5 mean pending, and any
    // other tag means done.
    return fence.group == nullptr || IsGroupDone(fence.group, fence.tag);
}

bool HelpExecuteOneJob()
{
    // False without a queue, so callers may poll before creation or after destruction.
    return s_JobQueue != nullptr && s_JobQueue->HelpExecuteOneJob();
}

bool ExecuteMainThreadJobs()
{
    return s_JobQueue != nullptr && s_JobQueue->ExecuteMainThreadJobs();
}
