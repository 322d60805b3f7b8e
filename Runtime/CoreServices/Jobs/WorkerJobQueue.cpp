#include "Runtime/CoreServices/Jobs/WorkerJobQueue.h"

#include "Runtime/CoreServices/Jobs/JobFreeLists.h"
#include "Runtime/CoreServices/Jobs/JobGroup.h"
#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/AtomicQueue.h"
#include "Runtime/CoreServices/Threads/AtomicStack.h"
#include "Runtime/CoreServices/Threads/Semaphore.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <algorithm>
#include <cstdio>
#include <sched.h>

namespace
{
// Marks a node that stands for a sleeping thread in a group's waiting list.
void WaiterMarker(void*) {}

void YieldProcessor()
{
    sched_yield();
}

JobGroup* GroupOfHolder(AtomicNode* holder)
{
    return static_cast<JobGroup*>(holder->GetData(0));
}

JobInfo* FirstJob(JobGroup* group)
{
    return static_cast<JobInfo*>(group->state.LoadPointer());
}

// The holder's payload word that carries a main-thread group's jobs.
constexpr int kHolderMainThreadJobs = 1;

// Puts the chain in front of the group's waiting list while the group's tag is the given one.
bool PushChainIfTag(AtomicPair& state, JobInfo* first, JobInfo* last, uint64_t tag)
{
    AtomicPair::Value current = state.Load();
    while (current.tag == tag)
    {
        last->SetNext(static_cast<AtomicNode*>(current.pointer));
        if (state.CompareExchange(current, AtomicPair::Value{first, tag}))
            return true;
    }
    return false;
}

// Scheduled and not released: an even tag with a chain. An odd tag marks a released group, whose
// pointer is its waiting list; a complete one has no chain, and taking it would move its tag on.
bool IsScheduled(const AtomicPair::Value& state)
{
    return state.pointer != nullptr && (state.tag & 1) == 0;
}

int ProcessorMaskOf(int processorBase, int workerIndex)
{
    const int processor = processorBase + workerIndex;
    return processorBase >= 0 && processor < 31 ? 1 << processor : -1;
}
}

WorkerJobQueue::WorkerJobQueue(int workerCount, int processorBase, const char* queueName, const char* workerName)
    : m_ReadyJobs(nullptr),
      m_PendingGroups(nullptr),
      m_MainThreadGroups(nullptr),
      m_WorkerCount(0),
      m_Workers(nullptr),
      m_Semaphore(std::max(workerCount, 0))
{
    snprintf(m_QueueName, sizeof(m_QueueName), "%s", queueName);
    snprintf(m_WorkerName, sizeof(m_WorkerName), "%s", workerName);
    AcquireJobFreeLists();
    m_ReadyJobs = AtomicStack::Create();
    m_PendingGroups = AtomicQueue::Create();
    m_MainThreadGroups = AtomicQueue::Create();
    if (workerCount <= 0)
        return;

    m_Workers = static_cast<Thread*>(
        KS_MALLOC_ALIGNED(sizeof(Thread) * static_cast<size_t>(workerCount), alignof(Thread), MemoryLabel::Thread));
    for (int i = 0; i < workerCount; ++i)
        new (&m_Workers[i]) Thread();
    for (int i = 0; i < workerCount; ++i)
    {
        m_Workers[i].SetName(m_WorkerName);
        // A worker the system refuses is logged by Run; the queue goes on with those it has.
        if (!m_Workers[i].Run(&WorkerJobQueue::WorkerMain, this, 0, ProcessorMaskOf(processorBase, i)))
            break;
        m_WorkerCount = i + 1;
    }
    for (int i = m_WorkerCount; i < workerCount; ++i)
        m_Workers[i].~Thread();
}

WorkerJobQueue::~WorkerJobQueue()
{
    m_Quit.store(true, std::memory_order_seq_cst);
    WakeAllWorkers();
    for (int i = 0; i < m_WorkerCount; ++i)
    {
        m_Workers[i].WaitForExit(QuitSignal::kSend);
        m_Workers[i].~Thread();
    }
    KS_FREE(m_Workers, MemoryLabel::Thread);
    m_WorkerCount = 0;
    // Nothing scheduled is lost: what the workers left is run here.
    DrainQueues();
    AtomicStack::Destroy(m_ReadyJobs);
    DestroyHolderQueue(m_PendingGroups);
    DestroyHolderQueue(m_MainThreadGroups);
    ReleaseJobFreeLists();
}

void WorkerJobQueue::DrainQueues()
{
    for (bool ran = true; ran;)
    {
        ran = false;
        while (ExecuteMainThreadJobs())
            ran = true;
        while (HelpExecuteOneJob())
            ran = true;
    }
}

const Thread& WorkerJobQueue::GetWorker(int index) const
{
    KS_ASSERT(index >= 0 && index < m_WorkerCount);
    return m_Workers[index];
}

void WorkerJobQueue::SetThreadPriority(int level)
{
    for (int i = 0; i < m_WorkerCount; ++i)
        m_Workers[i].SetPriority(level);
}

void* WorkerJobQueue::WorkerMain(void* queue)
{
    static_cast<WorkerJobQueue*>(queue)->WorkerLoop();
    return nullptr;
}

void WorkerJobQueue::WorkerLoop()
{
    m_AwakeWorkers.fetch_add(1, std::memory_order_seq_cst);
    while (!m_Quit.load(std::memory_order_acquire))
    {
        if (ExecuteReadyJob())
            continue;
        if (AtomicNode* holder = m_PendingGroups->Dequeue())
        {
            StartDequeuedGroup(holder);
            continue;
        }
        // Nothing runnable: jobs still waiting for a dependency are signalled when it completes
        // (and main-thread groups are not ours), so an idle worker sleeps at once rather than polls.
        // A spin before sleeping caught a new job in fewer than one wait in ten on a player frame,
        // whose jobs come tens of microseconds apart, and cost more than the wake-ups it saved. Jobs
        // queued after the last look above leave a permit (WakeSleepers), so the wait returns at once.
        m_AwakeWorkers.fetch_sub(1, std::memory_order_seq_cst);
        m_Semaphore.WaitForSignal();
        m_AwakeWorkers.fetch_add(1, std::memory_order_seq_cst);
    }
    m_AwakeWorkers.fetch_sub(1, std::memory_order_seq_cst);
}

JobGroup* WorkerJobQueue::CreateGroup(int jobCount, const JobFence& dependsOn)
{
    JobGroup* group = TakeJobGroup();
    JobInfo* first = nullptr;
    JobInfo* last = nullptr;
    for (int i = 0; i < jobCount; ++i)
    {
        JobInfo* job = TakeJobNode();
        job->SetNext(nullptr);
        job->group = group;
        job->index = 0;
        if (last != nullptr)
            last->SetNext(job);
        else
            first = job;
        last = job;
    }
    group->remaining.store(static_cast<uint32_t>(jobCount), std::memory_order_relaxed);
    group->kind.store(kJobDeferred, std::memory_order_relaxed);
    group->lastJob = last;
    group->combineFunction = nullptr;
    group->combineUserData = nullptr;
    group->dependency = dependsOn.group;
    group->dependencyTag = dependsOn.tag;
    // The tag carries over from the group's earlier uses, so that their fences read as done.
    AtomicPair::Value state = group->state.Load();
    while (!group->state.CompareExchange(state, AtomicPair::Value{first, state.tag}))
    {
    }
    return group;
}

void WorkerJobQueue::ScheduleGroup(JobFence& fence, JobGroup* group, int flags)
{
    const AtomicPair::Value state = group->state.Load();
    KS_ASSERT(state.pointer != nullptr); // the schedule functions make no empty group
    const int kind = flags & ~kJobNoDefaultDependency;
    // A main-thread group's jobs are nobody else's: the workers neither count them nor wake for them.
    const int jobs = kind == kJobMainThread
                         ? 0
                         : static_cast<int>(group->remaining.load(std::memory_order_relaxed) & kGroupJobCountMask) -
                               (group->combineFunction != nullptr ? 1 : 0);
    m_PendingJobs.fetch_add(jobs, std::memory_order_seq_cst);
    group->kind.store(kind, std::memory_order_relaxed);
    fence.group = group;
    fence.tag = state.tag + 2;

    if (kind == kJobReleaseImmediately)
    {
        JobInfo* last = group->lastJob;
        JobGroup* dependency = group->dependency;
        const uint64_t dependencyTag = group->dependencyTag;
        ReleaseChain(static_cast<JobInfo*>(group->state.TakeAndSetTag(state.tag + 1)), last, dependency, dependencyTag);
    }
    else if (kind == kJobMainThread)
    {
        // Released at once, so that other groups can wait in its list; the holder carries the
        // jobs to the main thread, the only one that takes them.
        group->remaining.fetch_or(kGroupQueueReference, std::memory_order_relaxed);
        group->holder->SetData(kHolderMainThreadJobs, group->state.TakeAndSetTag(state.tag + 1));
        m_MainThreadGroups->Enqueue(group->holder);
    }
    else
    {
        group->remaining.fetch_or(kGroupQueueReference, std::memory_order_relaxed);
        m_PendingGroups->Enqueue(group->holder);
    }
    SignalWorkers(jobs);
}

void WorkerJobQueue::EnqueueDeferredGroups(AtomicNode* first, AtomicNode* last, int jobCount)
{
    m_PendingJobs.fetch_add(jobCount, std::memory_order_seq_cst);
    m_PendingGroups->EnqueueAll(first, last);
    SignalWorkers(jobCount);
}

void WorkerJobQueue::SignalWorkers(int jobs)
{
    if (m_WorkerCount <= 0 || jobs <= 0)
        return;
    // The jobs are queued. A worker that takes a permit left on the semaphore runs them too: at
    // most one permit is left for a worker on its way to sleep, and each worker that runs a job
    // wakes the next while jobs are left (ExecuteJob). Waking a worker for every job, and leaving a
    // permit for each, cost a frame a kernel call per worker. The wake is exact: a plain signal of
    // fewer permits than sleepers wakes every sleeper, and a frame's schedules then woke all the
    // workers each.
    WakeSleepers(std::min(m_WorkerCount, jobs));
}

void WorkerJobQueue::WakeSleepers(int wanted)
{
    // A worker that has looked at the queues for the last time but not yet taken its place on the
    // semaphore is not counted there: the permit left when nobody is counted is for it. Without
    // it, that worker slept through the jobs it was the one left to run.
    const int count = m_Semaphore.GetCount();
    const int sleeping = count < 0 ? -count : 0;
    const int wake = std::min(wanted, sleeping + (count > 0 ? 0 : 1));
    if (wake > 0)
        m_Semaphore.SignalExactly(wake);
}

void WorkerJobQueue::WakeAllWorkers()
{
    m_Semaphore.Signal(m_WorkerCount);
}

void WorkerJobQueue::PushReady(JobInfo* first, JobInfo* last, int count)
{
    m_ReadyJobs->PushAll(first, &last->next);
    SignalWorkers(count);
}

void WorkerJobQueue::ReleaseChain(JobInfo* first, JobInfo* last, JobGroup* dependency, uint64_t dependencyTag)
{
    while (dependency != nullptr)
    {
        const AtomicPair::Value state = dependency->state.Load();
        if (state.tag == dependencyTag - 2)
        {
            JobInfo* dependencyFirst = static_cast<JobInfo*>(dependency->state.TakeIfEqual(state.pointer, state.tag));
            if (dependencyFirst == nullptr)
                continue; // released meanwhile: look again
            // This thread released the dependency: the chain waits for it, and the dependency's
            // own jobs go on down its dependency in the same way.
            [[maybe_unused]] const bool attached = PushChainIfTag(dependency->state, first, last, dependencyTag - 1);
            KS_ASSERT(attached);
            first = dependencyFirst;
            last = dependency->lastJob;
            dependencyTag = dependency->dependencyTag;
            dependency = dependency->dependency;
            continue;
        }
        if (state.tag == dependencyTag - 1 && PushChainIfTag(dependency->state, first, last, dependencyTag - 1))
            return; // the dependency's completion releases the chain
        break;      // complete (or completed meanwhile)
    }
    m_ReadyJobs->PushAll(first, &last->next);
}

bool WorkerJobQueue::StartGroup(JobGroup* group, void* chain, uint64_t tag, uint32_t decrement)
{
    JobInfo* first = static_cast<JobInfo*>(group->state.TakeIfEqual(chain, tag));
    if (first != nullptr)
    {
        JobInfo* last = group->lastJob;
        if (group->dependency == nullptr)
        {
            // The first job runs here, so a chain of dependent groups needs no thread switch.
            if (first != last)
                m_ReadyJobs->PushAll(first->NextJob(), &last->next);
            return ExecuteJob(first, tag + 2, decrement);
        }
        ReleaseChain(first, last, group->dependency, group->dependencyTag);
    }
    DropQueueReference(group, decrement);
    return false;
}

void WorkerJobQueue::StartDequeuedGroup(AtomicNode* holder)
{
    // The dequeued node carries the group from now on; the queue keeps the enqueued one.
    JobGroup* group = GroupOfHolder(holder);
    group->holder = holder;
    const AtomicPair::Value state = group->state.Load();
    if (IsScheduled(state))
        StartGroup(group, state.pointer, state.tag, kGroupQueueReference | 1);
    else
        DropQueueReference(group, kGroupQueueReference);
}

void WorkerJobQueue::DropQueueReference(JobGroup* group, uint32_t decrement)
{
    if ((decrement & kGroupQueueReference) == 0)
        return;
    const uint32_t left =
        group->remaining.fetch_add(kGroupQueueReference, std::memory_order_acq_rel) + kGroupQueueReference;
    if (left != 0)
        return;
    // Its last job is done and the queue held the last reference: recycle the group once its
    // completer has published the completion.
    while ((group->state.LoadTag() & 1) != 0)
        YieldProcessor();
    RecycleJobGroupHolder(group->holder);
}

int WorkerJobQueue::ReleaseIfScheduled(JobGroup* group, uint64_t fenceTag)
{
    const AtomicPair::Value state = group->state.Load();
    if (state.tag != fenceTag - 2 || !IsScheduled(state))
        return 0;
    // The plain fields are read only once the take has succeeded: until then the group may be
    // recycled and refilled by another thread.
    JobInfo* first = static_cast<JobInfo*>(group->state.TakeIfEqual(state.pointer, state.tag));
    if (first == nullptr)
        return 0;
    const int jobs = static_cast<int>(group->remaining.load(std::memory_order_relaxed) & kGroupJobCountMask);
    ReleaseChain(first, group->lastJob, group->dependency, group->dependencyTag);
    return jobs;
}

bool WorkerJobQueue::ExecuteReadyJob()
{
    JobInfo* job = static_cast<JobInfo*>(m_ReadyJobs->Pop());
    if (job == nullptr)
        return false;
    // A runnable job's group is released (tag T + 1) and completes with T + 2.
    ExecuteJob(job, job->group->state.LoadTag() + 1, 1);
    return true;
}

bool WorkerJobQueue::ExecuteJob(JobInfo* job, uint64_t completionTag, uint32_t decrement)
{
    // A schedule may have woken fewer workers than its jobs (one permit for all who were on their
    // way to sleep). While jobs are left, a sleeper is woken before this job runs (it may run
    // long): each woken worker does the same. Main-thread jobs were never counted.
    JobGroup* group = job->group;
    if (group->kind.load(std::memory_order_relaxed) != kJobMainThread &&
        m_PendingJobs.fetch_sub(1, std::memory_order_seq_cst) - 1 > 0)
        WakeSleepers(1);
    // Read before this job counts as done: from then on the group may complete and be reused.
    const bool hasCombine = group->combineFunction != nullptr;
    if ((job->index & kJobForEachBit) != 0)
        job->forEachFunction(job->userData, job->index & ~kJobForEachBit);
    else
        job->function(job->userData);
    RecycleJobNode(job);

    uint32_t left = group->remaining.fetch_sub(decrement, std::memory_order_acq_rel) - decrement;
    if (hasCombine && (left & kGroupJobCountMask) == 1)
    {
        group->combineFunction(group->combineUserData);
        left = group->remaining.fetch_sub(1, std::memory_order_acq_rel) - 1;
    }
    if ((left & kGroupJobCountMask) != 0)
        return false;
    // With no queue holding the group any more, this thread recycles it.
    CompleteGroup(group, completionTag, left == 0 ? group->holder : nullptr);
    return true;
}

void WorkerJobQueue::CompleteGroup(JobGroup* group, uint64_t completionTag, AtomicNode* holderToRecycle)
{
    JobInfo* waiting = static_cast<JobInfo*>(group->state.TakeAndSetTag(completionTag));
    // From here on the group belongs to whoever holds its last reference.
    JobInfo* first = nullptr;
    JobInfo* last = nullptr;
    int count = 0;
    while (waiting != nullptr)
    {
        JobInfo* next = waiting->NextJob();
        if (waiting->function == &WaiterMarker)
        {
            Semaphore* semaphore = static_cast<Semaphore*>(waiting->userData);
            RecycleJobNode(waiting);
            semaphore->Signal();
        }
        else
        {
            waiting->SetNext(first);
            if (first == nullptr)
                last = waiting;
            first = waiting;
            ++count;
        }
        waiting = next;
    }
    if (first != nullptr)
        PushReady(first, last, count);
    if (holderToRecycle != nullptr)
        RecycleJobGroupHolder(holderToRecycle);
}

void WorkerJobQueue::SyncFence(JobFence& fence)
{
    WaitForGroup(fence);
    fence.Clear();
}

void WorkerJobQueue::WaitForGroup(const JobFence& fence)
{
    JobGroup* group = fence.group;
    if (group == nullptr)
        return;
    if (group->kind.load(std::memory_order_relaxed) == kJobMainThread)
        WaitForMainThreadGroup(fence);
    else
    {
        const AtomicPair::Value state = group->state.Load();
        bool completed = false;
        if (state.tag == fence.tag - 2)
            completed = StartGroup(group, state.pointer, state.tag, 1);
        while (!completed && group->state.LoadTag() == fence.tag - 1)
        {
            if (ExecuteReadyJob())
                continue;
            // The group may wait for a main-thread group, which nobody else runs: the main
            // thread sleeps only once none is left, and only when a worker can run the jobs that
            // become ready meanwhile.
            const bool mainThread = CurrentThreadIsMainThread();
            if (mainThread && ExecuteMainThreadJobs())
                continue;
            if (mainThread && m_WorkerCount > 0 && m_MainThreadGroups->IsEmpty())
                SleepUntilComplete(fence);
            else
                YieldProcessor();
        }
    }
    // Without workers, groups nobody waits for progress through the threads that wait.
    if (m_WorkerCount == 0)
        ReleaseOneDeferredGroup();
}

void WorkerJobQueue::WaitForMainThreadGroup(const JobFence& fence)
{
    const bool mainThread = CurrentThreadIsMainThread();
    while (!IsGroupDone(fence.group, fence.tag))
    {
        if (!ExecuteReadyJob() && !(mainThread && ExecuteMainThreadJobs()))
            YieldProcessor();
    }
}

void WorkerJobQueue::SleepUntilComplete(const JobFence& fence)
{
    Semaphore& semaphore = GetJobWaiterSemaphore();
    JobInfo* waiter = TakeJobNode();
    waiter->function = &WaiterMarker;
    waiter->userData = &semaphore;
    waiter->group = fence.group;
    // The completion signals the semaphore and recycles the node; a group that completed first
    // leaves both to this thread.
    if (PushChainIfTag(fence.group->state, waiter, waiter, fence.tag - 1))
        semaphore.WaitForSignal();
    else
        RecycleJobNode(waiter);
}

void WorkerJobQueue::ReleaseOneDeferredGroup()
{
    AtomicNode* holder = m_PendingGroups->Dequeue();
    if (holder == nullptr)
        return;
    JobGroup* group = GroupOfHolder(holder);
    group->holder = holder;
    ReleaseIfScheduled(group, group->state.LoadTag() + 2);
    DropQueueReference(group, kGroupQueueReference);
}

bool WorkerJobQueue::HelpExecuteOneJob()
{
    if (ExecuteReadyJob())
        return true;
    AtomicNode* holder = m_PendingGroups->Dequeue();
    if (holder == nullptr)
        return false;
    StartDequeuedGroup(holder);
    return true;
}

bool WorkerJobQueue::ExecuteMainThreadJobs()
{
    AtomicNode* holder = m_MainThreadGroups->Dequeue();
    if (holder == nullptr)
        return false;
    JobGroup* group = GroupOfHolder(holder);
    group->holder = holder;
    // A group whose dependency is not complete goes to the back of the queue (its dependency
    // released if it was deferred): the main thread never blocks on it in the middle of other
    // work, which might be what the dependency waits for.
    if (group->dependency != nullptr && !IsGroupDone(group->dependency, group->dependencyTag))
    {
        // Released here, its jobs have no signal of their own: the workers are told of them.
        SignalWorkers(ReleaseIfScheduled(group->dependency, group->dependencyTag));
        m_MainThreadGroups->Enqueue(holder);
        return false;
    }
    JobInfo* job = static_cast<JobInfo*>(holder->GetData(kHolderMainThreadJobs));
    // Released at scheduling: the tag is T + 1, and the group completes with T + 2.
    const uint64_t completionTag = group->state.LoadTag() + 1;
    uint32_t decrement = kGroupQueueReference | 1;
    while (job != nullptr)
    {
        JobInfo* next = job->NextJob();
        ExecuteJob(job, completionTag, decrement);
        decrement = 1;
        job = next;
    }
    return true;
}

void WorkerJobQueue::ScheduleJobDepends(JobFence& fence, JobFunc* function, void* userData, const JobFence& dependsOn,
                                        int flags)
{
    const JobFence dependency = dependsOn; // the caller may pass the fence itself
    SyncFence(fence);
    JobGroup* group = CreateGroup(1, dependency);
    JobInfo* job = FirstJob(group);
    job->function = function;
    job->userData = userData;
    ScheduleGroup(fence, group, flags);
}

void WorkerJobQueue::ScheduleDifferentJobsConcurrentDepends(JobFence& fence, const JobDescription* jobs, int count,
                                                            const JobFence& dependsOn, int flags)
{
    if (count <= 0)
        return;
    const JobFence dependency = dependsOn;
    SyncFence(fence);
    JobGroup* group = CreateGroup(count, dependency);
    JobInfo* job = FirstJob(group);
    for (int i = 0; i < count; ++i, job = job->NextJob())
    {
        job->function = jobs[i].function;
        job->userData = jobs[i].userData;
    }
    ScheduleGroup(fence, group, flags);
}

void WorkerJobQueue::ScheduleJobForEachDepends(JobFence& fence, JobForEachFunc* function, void* userData, int count,
                                               const JobFence& dependsOn, JobFunc* combine, int flags)
{
    const JobFence dependency = dependsOn;
    SyncFence(fence);
    if (count <= 0)
        return;
    JobGroup* group = CreateGroup(count, dependency);
    JobInfo* job = FirstJob(group);
    for (int i = 0; i < count; ++i, job = job->NextJob())
    {
        job->forEachFunction = function;
        job->userData = userData;
        job->index = static_cast<uint32_t>(i) | kJobForEachBit;
    }
    if (combine != nullptr)
    {
        group->combineFunction = combine;
        group->combineUserData = userData;
        group->remaining.fetch_add(1, std::memory_order_relaxed);
    }
    ScheduleGroup(fence, group, flags);
}
