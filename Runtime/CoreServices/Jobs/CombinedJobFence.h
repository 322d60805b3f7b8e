#pragma once

// One fence for several for-each groups: begin with a capacity, add the groups, and end with one
// job that waits for all of them; the combined fence then names that job.

#include "Runtime/CoreServices/Jobs/JobTypes.h"

struct CombinedJobFenceList;

struct CombinedJobFence
{
    // After EndCombinedFence: the job that completes when every added group has.
    JobFence fence;
    // Between begin and end: the added groups' fences (label TempJobAlloc).
    CombinedJobFenceList* list = nullptr;
};

void BeginCombinedFence(CombinedJobFence& combined, int capacity);
// Schedules a for-each group as ScheduleJobForEachDepends does and adds its fence.
void AddToCombinedFence(CombinedJobFence& combined, JobForEachFunc* function, void* userData, int count,
                        const JobFence& dependsOn, JobFunc* combine, int flags = kJobDeferred);
// Schedules the job that waits for every added group in turn and then frees the list.
void EndCombinedFence(CombinedJobFence& combined, int flags = kJobDeferred);
