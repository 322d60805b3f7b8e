#include "Runtime/Rendering/RenderLoops/ParallelIntroSort.h"

#include "Runtime/CoreServices/Jobs/JobQueue.h"

#include <thread>

namespace introsort_detail
{
namespace
{
struct Completion
{
    SubJobSlots* slots;
    JobFunc* release;
    void* record;
};

// Waits for every claimed slot. Only running sort work claims slots, so once every claimed slot
// has been waited for and the claim count did not move meanwhile, no sub-job is left.
void WaitForSubJobs(SubJobSlots& slots)
{
    bool waited[kMaxSubJobs] = {};
    for (;;)
    {
        const int claimed = std::min(slots.counter.load(std::memory_order_acquire) + 1, slots.limit);
        bool allWaited = true;
        for (int i = 0; i < claimed; ++i)
        {
            if (waited[i])
                continue;
            if (!slots.published[i].load(std::memory_order_acquire))
            {
                allWaited = false;
                continue;
            }
            SyncFence(slots.fences[i]);
            waited[i] = true;
        }
        if (allWaited && claimed == std::min(slots.counter.load(std::memory_order_acquire) + 1, slots.limit))
            return;
        if (!HelpExecuteOneJob())
            std::this_thread::yield();
    }
}

void RunCompletion(void* userData)
{
    auto* completion = static_cast<Completion*>(userData);
    WaitForSubJobs(*completion->slots);
    completion->release(completion->record);
    KS_DELETE(completion, MemoryLabel::TempJobAlloc);
}
}

int AllowedSubJobs(size_t count)
{
    if (count == 0 || !JobQueueExists())
        return 0;
    int log2 = 0;
    while ((count >> (log2 + 1)) != 0)
        ++log2;
    return std::clamp(log2 - 5, 0, kMaxSubJobs);
}

int ClaimSlot(SubJobSlots& slots)
{
    const int value = slots.counter.fetch_add(1, std::memory_order_acq_rel) + 1;
    if (value < slots.limit)
        return value;
    slots.counter.store(slots.limit, std::memory_order_release);
    return -1;
}

void StartSubJob(SubJobSlots& slots, int slot, JobFunc* function, void* userData)
{
    ScheduleJob(slots.fences[slot], function, userData, kJobReleaseImmediately);
    slots.published[slot].store(true, std::memory_order_release);
}

void ScheduleCompletion(SubJobSlots& slots, JobFence& fence, JobFunc* release, void* record)
{
    // Sub-jobs start only from claimed slots, and the first claim of a sort with slots succeeds:
    // with none claimed once the caller's part is sorted, nothing is left to wait for, and a job
    // that only frees the record would cost a worker's wake-up.
    const bool noSubJobs = slots.limit == 0 || slots.counter.load(std::memory_order_acquire) < 0;
    if (!JobQueueExists() || noSubJobs)
    {
        fence.Clear();
        release(record);
        return;
    }
    auto* completion = KS_NEW(Completion, MemoryLabel::TempJobAlloc){&slots, release, record};
    ScheduleJob(fence, &RunCompletion, completion, kJobReleaseImmediately);
}
}
