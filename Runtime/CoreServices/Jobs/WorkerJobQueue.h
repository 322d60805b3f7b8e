#pragma once

#include "Runtime/CoreServices/Jobs/JobTypes.h"
#include "Runtime/CoreServices/Threads/LightweightSemaphore.h"

#include <atomic>
#include <cstdint>

class AtomicQueue;
class AtomicStack;
class Thread;
struct AtomicNode;
struct JobInfo;

// Worker threads that run job groups. Scheduling, running and completing are lock-free: groups
// and jobs are recycled records on the lock-free stacks and queues, and a group's state is one
// atomic {pointer, tag} pair. A thread that waits for a group runs queued jobs meanwhile, and
// starts the group itself when no worker has yet.
class WorkerJobQueue
{
public:
    // Starts workerCount threads named workerName. A processor base of 0 or more would pin
    // worker i to processor base + i; pinning has no effect on this platform.
    WorkerJobQueue(int workerCount, int processorBase, const char* queueName, const char* workerName);
    // Wakes and joins the workers, then runs what is still queued on the calling thread.
    ~WorkerJobQueue();
    WorkerJobQueue(const WorkerJobQueue&) = delete;
    WorkerJobQueue& operator=(const WorkerJobQueue&) = delete;

    // Each schedule function first waits for the fence's previous group, then stores the new
    // group's fence. The dependency counts when it names a group.
    void ScheduleJobDepends(JobFence& fence, JobFunc* function, void* userData, const JobFence& dependsOn, int flags);
    // A count of 0 schedules nothing and leaves the fence as it is.
    void ScheduleDifferentJobsConcurrentDepends(JobFence& fence, const JobDescription* jobs, int count,
                                                const JobFence& dependsOn, int flags);
    // Indices 0 .. count - 1, then the combine function (may be null) with the same user data. A
    // count of 0 schedules nothing, not even the combine function, and leaves the fence clear.
    void ScheduleJobForEachDepends(JobFence& fence, JobForEachFunc* function, void* userData, int count,
                                   const JobFence& dependsOn, JobFunc* combine, int flags);

    // Waits until the fence's group is complete, running jobs meanwhile, then clears the fence.
    void SyncFence(JobFence& fence);
    // Runs one ready job or else starts one deferred group; false when there was nothing to do.
    bool HelpExecuteOneJob();
    // Runs at most one main-thread group; false when there was none ready (one still waiting for
    // its dependency goes to the back of the queue).
    bool ExecuteMainThreadJobs();

    void SetThreadPriority(int level);
    int GetWorkerCount() const { return m_WorkerCount; }
    const Thread& GetWorker(int index) const;
    // Workers not asleep on the semaphore.
    int GetAwakeWorkerCount() const { return m_AwakeWorkers.load(std::memory_order_acquire); }
    const char* GetQueueName() const { return m_QueueName; }
    const char* GetWorkerName() const { return m_WorkerName; }

private:
    friend class JobBatchDispatcher;

    JobGroup* CreateGroup(int jobCount, const JobFence& dependsOn);
    void ScheduleGroup(JobFence& fence, JobGroup* group, int flags);
    // Hands a chain of deferred groups' holders to the workers at once.
    void EnqueueDeferredGroups(AtomicNode* first, AtomicNode* last, int jobCount);

    void WaitForGroup(const JobFence& fence);
    void WaitForMainThreadGroup(const JobFence& fence);
    void SleepUntilComplete(const JobFence& fence);
    bool StartGroup(JobGroup* group, void* chain, uint64_t tag, uint32_t decrement);
    void StartDequeuedGroup(AtomicNode* holder);
    void DropQueueReference(JobGroup* group, uint32_t decrement);
    // Makes a released chain runnable: on the ready stack when its dependency is complete (or
    // none), else in the dependency's waiting list, releasing a deferred dependency on the way.
    void ReleaseChain(JobInfo* first, JobInfo* last, JobGroup* dependency, uint64_t dependencyTag);
    // Releases a group that is still deferred (scheduled and not released); the count of its
    // jobs (its combine function counted too), or 0 when it was not deferred.
    int ReleaseIfScheduled(JobGroup* group, uint64_t fenceTag);
    bool ExecuteReadyJob();
    bool ExecuteJob(JobInfo* job, uint64_t completionTag, uint32_t decrement);
    // Completes the group and releases what waits for it; the holder given is recycled after.
    void CompleteGroup(JobGroup* group, uint64_t completionTag, AtomicNode* holderToRecycle);
    void ReleaseOneDeferredGroup();
    void PushReady(JobInfo* first, JobInfo* last, int count);
    void SignalWorkers(int jobs);
    // Wakes up to `wanted` sleepers, or leaves one permit when none sleeps yet.
    void WakeSleepers(int wanted);
    // A permit for every worker, also those on their way to sleep.
    void WakeAllWorkers();
    void DrainQueues();

    static void* WorkerMain(void* queue);
    void WorkerLoop();

    AtomicStack* m_ReadyJobs;
    AtomicQueue* m_PendingGroups;
    AtomicQueue* m_MainThreadGroups;
    int m_WorkerCount;
    Thread* m_Workers;
    LightweightSemaphore m_Semaphore;
    std::atomic<int> m_PendingJobs{0};
    std::atomic<int> m_AwakeWorkers{0};
    std::atomic<bool> m_Quit{false};
    char m_QueueName[64];
    char m_WorkerName[64];
};
