/*
 * Gathers the fences of several for-each groups in a temporary list and turns them into one fence.
 * The calls must come in the order begin, add, end. Begin allocates the list, each add schedules a
 * group into the next slot, and end passes the list to the job that waits and frees it.
 */
#include "Runtime/CoreServices/Jobs/CombinedJobFence.h"

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <algorithm>

struct CombinedJobFenceList
{
    int capacity;
    int count;
    JobFence entries[1];
};

namespace
{
// Runs as a job: the groups complete in any order, so waiting for each in turn waits for all.
void WaitForCombinedGroups(void* userData)
{
    CombinedJobFenceList* list = static_cast<CombinedJobFenceList*>(userData);
    for (int i = 0; i < list->count; ++i)
        SyncFence(list->entries[i]);
    KS_FREE(list, MemoryLabel::TempJobAlloc);
}
}

void BeginCombinedFence(CombinedJobFence& combined, int capacity)
{
    KS_ASSERT(combined.list == nullptr && capacity >= 0);
    SyncFence(combined.fence);
    // The struct already holds one entry, so capacity 4 adds three; capacity 0 still gets the
    // whole struct.
    const size_t bytes =
        sizeof(CombinedJobFenceList) + sizeof(JobFence) * static_cast<size_t>(std::max(capacity, 1) - 1);
    combined.list = static_cast<CombinedJobFenceList*>(KS_MALLOC(bytes, MemoryLabel::TempJobAlloc));
    combined.list->capacity = capacity;
    combined.list->count = 0;
}

void AddToCombinedFence(CombinedJobFence& combined, JobForEachFunc* function, void* userData, int count,
                        const JobFence& dependsOn, JobFunc* combine, int flags)
{
    CombinedJobFenceList* list = combined.list;
    KS_ASSERT(list != nullptr && list->count < list->capacity);
    // The list is raw memory, so the fence must be constructed before it is scheduled into.
    JobFence& entry = *new (&list->entries[list->count]) JobFence();
    ++list->count;
    ScheduleJobForEachDepends(entry, function, userData, count, dependsOn, combine, flags);
}

void EndCombinedFence(CombinedJobFence& combined, int flags)
{
    CombinedJobFenceList* list = combined.list;
    KS_ASSERT(list != nullptr);
    combined.list = nullptr;
    // Copied by value, since the job may free the list before the scheduling call returns. With no
    // groups, the job has no dependency.
    const JobFence first = list->count > 0 ? list->entries[0] : JobFence();
    ScheduleJobDepends(combined.fence, &WaitForCombinedGroups, list, first, flags);
}
