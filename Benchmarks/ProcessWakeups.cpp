#include "Benchmarks/ProcessWakeups.h"

#include <map>
#include <string>

namespace
{
// The job queue's workers; the web-request queue's share the name but stay asleep without requests.
constexpr char kJobWorkerName[] = "Worker Thread";
constexpr char kBatchDeleteName[] = "BatchDeleteObje";
constexpr char kRendererPrefix[] = "llvmpipe-";

enum class Role
{
    kMain,
    kJobWorker,
    kBatchDelete,
    kRenderer,
    kOther
};

Role RoleOf(const kestrum::test::ThreadSwitchCount& thread, int process)
{
    if (thread.threadID == process)
        return Role::kMain;
    if (thread.name == kJobWorkerName)
        return Role::kJobWorker;
    if (thread.name == kBatchDeleteName)
        return Role::kBatchDelete;
    if (thread.name.compare(0, sizeof(kRendererPrefix) - 1, kRendererPrefix) == 0)
        return Role::kRenderer;
    return Role::kOther;
}
}

ProcessWakeups ReadProcessWakeups(pid_t process)
{
    return ProcessWakeups{static_cast<int>(process), kestrum::test::ReadThreadSwitchCounts(static_cast<int>(process))};
}

void AddWakeupCounters(benchmark::State& state, const ProcessWakeups& start, const ProcessWakeups& end, int frames)
{
    if (frames <= 0 || start.process != end.process || start.threads.empty() || end.threads.empty())
        return;
    std::map<int, long> before;
    for (const auto& thread : start.threads)
        before[thread.threadID] = thread.voluntary;
    std::map<Role, long> wakeups;
    long total = 0;
    for (const auto& thread : end.threads)
    {
        const auto earlier = before.find(thread.threadID);
        const long count = thread.voluntary - (earlier != before.end() ? earlier->second : 0);
        wakeups[RoleOf(thread, end.process)] += count;
        total += count;
    }
    const double perFrame = 1.0 / frames;
    state.counters["wake-ups a frame"] = static_cast<double>(total) * perFrame;
    state.counters["main wake-ups a frame"] = static_cast<double>(wakeups[Role::kMain]) * perFrame;
    state.counters["job worker wake-ups a frame"] = static_cast<double>(wakeups[Role::kJobWorker]) * perFrame;
    state.counters["batch delete wake-ups a frame"] = static_cast<double>(wakeups[Role::kBatchDelete]) * perFrame;
    state.counters["renderer wake-ups a frame"] = static_cast<double>(wakeups[Role::kRenderer]) * perFrame;
}
