#pragma once

// The job queue of the process and the fence functions that schedule on it, plus the two
// queues other subsystems create on first use.

#include "Runtime/CoreServices/Jobs/JobTypes.h"

class WorkerJobQueue;

// Creates the job queue of the process with min(processors - 1, 128) workers (none on a
// single-processor device). Called once at graphics start-up.
void CreateJobQueue(const char* queueName, const char* workerName);
// Destroys the job queue of the process, and the background and web-request queues when they
// were made, running what is still queued.
void DestroyJobQueue();
bool JobQueueExists();
int GetJobQueueThreadCount();
// The job queue of the process; it must exist.
WorkerJobQueue& GetJobQueue();

// "Background Workers": one lowest-priority "BackgroundWorker" per processor, made on first use
// (label JobScheduler). Loading and decompression run on it.
WorkerJobQueue& GetBackgroundJobQueue();
// "KestrumWebRequestJobs": 16 "Worker Thread" workers, made on first use (label WebRequest).
WorkerJobQueue& GetWebRequestJobQueue();

// The fence functions, all on the job queue of the process. Each first waits for the fence's
// previous group, then stores the new one in the fence.
void ScheduleJob(JobFence& fence, JobFunc* function, void* userData, int flags = kJobDeferred);
void ScheduleJobDepends(JobFence& fence, JobFunc* function, void* userData, const JobFence& dependsOn,
                        int flags = kJobDeferred);
// One group of count jobs; a count of 0 schedules nothing and leaves the fence as it is.
void ScheduleDifferentJobsConcurrent(JobFence& fence, const JobDescription* jobs, int count, int flags = kJobDeferred);
void ScheduleDifferentJobsConcurrentDepends(JobFence& fence, const JobDescription* jobs, int count,
                                            const JobFence& dependsOn, int flags = kJobDeferred);
// For-each jobs with indices 0 .. count - 1, then the combine function (may be null), run once
// with the same user data by the thread that finished the last of them. A count of 0 schedules
// nothing, not even the combine function, and leaves the fence clear.
void ScheduleJobForEach(JobFence& fence, JobForEachFunc* function, void* userData, int count, JobFunc* combine,
                        int flags = kJobDeferred);
void ScheduleJobForEachDepends(JobFence& fence, JobForEachFunc* function, void* userData, int count,
                               const JobFence& dependsOn, JobFunc* combine, int flags = kJobDeferred);

// Waits until the fence's group is complete, running jobs meanwhile, then clears the fence.
void SyncFence(JobFence& fence);
// True for a clear fence or a complete (or recycled) group.
bool IsFenceDone(const JobFence& fence);
// Runs one ready job or releases one deferred group; false when there was nothing to do (or no
// job queue). For callers that wait for work of their own.
bool HelpExecuteOneJob();
// Runs at most one main-thread group; the player loop calls it once per frame.
bool ExecuteMainThreadJobs();
