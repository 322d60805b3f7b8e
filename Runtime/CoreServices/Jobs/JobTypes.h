#pragma once

#include <cstdint>

struct JobGroup;

// A plain job gets its user data; a for-each job also its index; a combine function runs once
// after every other job of its group, with the group's user data.
typedef void JobFunc(void* userData);
typedef void JobForEachFunc(void* userData, unsigned index);

// One job of ScheduleDifferentJobsConcurrent.
struct JobDescription
{
    JobFunc* function;
    void* userData;
};

// How a group is scheduled. The flags without kJobNoDefaultDependency are the group's kind.
enum JobScheduleFlags : int
{
    // Queued for a worker (or a waiting thread) to start.
    kJobDeferred = 0,
    // Its jobs become runnable at once (or as soon as the dependency completes).
    kJobReleaseImmediately = 1,
    // No default dependency when no dependency fence is given. Every group without a dependency
    // may run at once, so this bit changes nothing; callers pass it, so it is accepted.
    kJobNoDefaultDependency = 2,
    // Run by the main thread in ExecuteMainThreadJobs.
    kJobMainThread = 4,
};

// Names a scheduled job group: the group and the tag its state carries once complete. A fence
// whose group was recycled for later work reads as done (the group's tag has moved past it).
struct JobFence
{
    JobGroup* group = nullptr;
    uint64_t tag = 0;

    // Forgets the group without waiting for it.
    void Clear()
    {
        group = nullptr;
        tag = 0;
    }
    bool IsClear() const { return group == nullptr; }
};
