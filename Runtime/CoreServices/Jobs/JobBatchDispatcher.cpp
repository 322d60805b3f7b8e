#include "Runtime/CoreServices/Jobs/JobBatchDispatcher.h"

#include "Runtime/CoreServices/Jobs/JobGroup.h"
#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Jobs/WorkerJobQueue.h"

#include <algorithm>

JobBatchDispatcher::JobBatchDispatcher(int flags, int threshold)
    : m_Queue(nullptr),
      m_First(nullptr),
      m_Last(nullptr),
      m_Count(0),
      m_Threshold(kThresholdNever)
{
    Initialize(flags, threshold);
}

JobBatchDispatcher::~JobBatchDispatcher()
{
    Kick();
}

void JobBatchDispatcher::Initialize(int, int threshold)
{
    // The flags would only choose a default dependency, which makes no difference (see
    // kJobNoDefaultDependency).
    m_Queue = &GetJobQueue();
    if (threshold == kThresholdWorkerCount)
        threshold = std::max(m_Queue->GetWorkerCount(), 1);
    m_Threshold = threshold;
}

void JobBatchDispatcher::ScheduleJobDepends(JobFence& fence, JobFunc* function, void* userData,
                                            const JobFence& dependsOn)
{
    const JobFence dependency = dependsOn;
    m_Queue->SyncFence(fence);
    JobGroup* group = m_Queue->CreateGroup(1, dependency);
    JobInfo* job = static_cast<JobInfo*>(group->state.LoadPointer());
    job->function = function;
    job->userData = userData;
    // Held by the batch as by a queue, so a thread that waits for the fence before the hand-over
    // starts the group itself and the worker that dequeues it later only lets go of it.
    group->remaining.fetch_or(kGroupQueueReference, std::memory_order_relaxed);
    fence.group = group;
    fence.tag = group->state.LoadTag() + 2;

    AtomicNode* holder = group->holder;
    holder->SetNext(nullptr);
    if (m_Last != nullptr)
        m_Last->SetNext(holder);
    else
        m_First = holder;
    m_Last = holder;
    if (++m_Count == m_Threshold)
        Kick();
}

void JobBatchDispatcher::Kick()
{
    if (m_Count == 0)
        return;
    m_Queue->EnqueueDeferredGroups(m_First, m_Last, m_Count);
    m_First = nullptr;
    m_Last = nullptr;
    m_Count = 0;
}
