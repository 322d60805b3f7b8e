#pragma once

// The job system's recycled records: job nodes and job groups. Internal to the job queue.

#include "Runtime/CoreServices/Jobs/JobTypes.h"
#include "Runtime/CoreServices/Threads/AtomicNode.h"
#include "Runtime/CoreServices/Threads/AtomicPair.h"

#include <atomic>
#include <cstdint>

// A job, or a thread waiting for a group (then `function` is the waiter marker and `userData`
// the thread's semaphore). The link is the AtomicNode's, so nodes chain and go on the stacks.
struct JobInfo : AtomicNode
{
    union
    {
        JobFunc* function;
        JobForEachFunc* forEachFunction;
    };
    void* userData;
    // Bit 31 set: a for-each job, with its index in bits 0-30.
    uint32_t index;
    JobGroup* group;

    JobInfo* NextJob() const { return static_cast<JobInfo*>(Next()); }
};

constexpr uint32_t kJobForEachBit = 0x80000000u;

// Bits of JobGroup::remaining.
constexpr uint32_t kGroupQueueReference = 0x80000000u;
constexpr uint32_t kGroupJobCountMask = 0x7fffffffu;

// A group of jobs that completes as one. Its state's tag is T while scheduled and not released,
// T + 1 while released (jobs runnable, attached to the dependency, or running) and T + 2 once
// complete; a fence hands out T + 2. Tags only grow, also across recycling, so a stale fence
// reads as done.
struct alignas(16) JobGroup
{
    // Pointer: the job chain while scheduled; the waiting nodes (dependent groups' jobs and
    // waiting threads) while released; null once complete.
    AtomicPair state;
    // Jobs not finished (plus one for the combine function) and kGroupQueueReference while a
    // scheduling queue still holds the group.
    std::atomic<uint32_t> remaining{0};
    std::atomic<int> kind{kJobDeferred};
    JobInfo* lastJob = nullptr;
    JobFunc* combineFunction = nullptr;
    void* combineUserData = nullptr;
    // The queue node that carries the group through the scheduling queues and the free list.
    AtomicNode* holder = nullptr;
    JobGroup* dependency = nullptr;
    uint64_t dependencyTag = 0;
};

// True when the fence's group is complete or was recycled for later work.
inline bool IsGroupDone(const JobGroup* group, uint64_t fenceTag)
{
    const uint64_t tag = group->state.LoadTag();
    return tag != fenceTag - 2 && tag != fenceTag - 1;
}
