#pragma once

#include "Runtime/CoreServices/Jobs/JobTypes.h"

struct AtomicNode;
class WorkerJobQueue;

// Collects single-job groups and hands them to the workers in one go, so that scheduling many
// small jobs wakes the workers once. Works on the job queue of the process.
class JobBatchDispatcher
{
public:
    // Hand over automatically at the worker count (at least 1).
    static constexpr int kThresholdWorkerCount = -2;
    // Hand over only on Kick and in the destructor.
    static constexpr int kThresholdNever = -1;

    explicit JobBatchDispatcher(int flags = kJobDeferred, int threshold = kThresholdWorkerCount);
    // Hands over what is left.
    ~JobBatchDispatcher();
    JobBatchDispatcher(const JobBatchDispatcher&) = delete;
    JobBatchDispatcher& operator=(const JobBatchDispatcher&) = delete;

    void Initialize(int flags, int threshold);
    // Waits for the fence's previous group, then collects a deferred group of one job that runs
    // after the dependency (when it names a group).
    void ScheduleJobDepends(JobFence& fence, JobFunc* function, void* userData, const JobFence& dependsOn);
    void Kick();

    int GetBatchCount() const { return m_Count; }

private:
    WorkerJobQueue* m_Queue;
    AtomicNode* m_First;
    AtomicNode* m_Last;
    int m_Count;
    int m_Threshold;
};
