/*
 * Turns two snapshots of a process's threads into per-frame benchmark counters. A caller takes one
 * reading before the frames and one after; the counter step subtracts them thread by thread, sums
 * the differences by role and divides by the frame count. A thread whose ID and name match no
 * known role lands in kOther and shows up just in the total.
 */
#include "Benchmarks/ProcessWakeups.h"

#include <string>

namespace
{
// The job queue's workers; the web-request queue's share the name but stay asleep without requests.
constexpr char kJobWorkerName[] = "Worker Thread";
// Linux keeps at most 15 characters of a thread name, so the comparison has to use this cut form.
constexpr char kBatchDeleteName[] = "BatchDeleteObje";
constexpr char kRendererPrefix[] = "llvmpipe-";

ThreadRole RoleOf(const kestrum::test::ThreadSwitchCount& thread, int process)
{
    // On Linux the first thread's ID equals the process ID, so the main thread is recognised
    // whatever its name.
    if (thread.threadID == process)
        return ThreadRole::kMain;
    if (thread.name == kJobWorkerName)
        return ThreadRole::kJobWorker;
    if (thread.name == kBatchDeleteName)
        return ThreadRole::kBatchDelete;
    if (thread.name.compare(0, sizeof(kRendererPrefix) - 1, kRendererPrefix) == 0)
        return ThreadRole::kRenderer;
    return ThreadRole::kOther;
}
}

ProcessWakeups ReadProcessWakeups(pid_t process)
{
    return ProcessWakeups{static_cast<int>(process), kestrum::test::ReadThreadSwitchCounts(static_cast<int>(process))};
}

std::map<ThreadRole, ThreadRoleShare> ThreadRoleSharesBetween(const ProcessWakeups& start, const ProcessWakeups& end)
{
    std::map<ThreadRole, ThreadRoleShare> shares;
    if (start.process != end.process || start.threads.empty() || end.threads.empty())
        return shares;
    std::map<int, const kestrum::test::ThreadSwitchCount*> before;
    for (const auto& thread : start.threads)
        before[thread.threadID] = &thread;
    for (const auto& thread : end.threads)
    {
        const auto earlier = before.find(thread.threadID);
        const bool seenBefore = earlier != before.end();
        ThreadRoleShare& share = shares[RoleOf(thread, end.process)];
        // A thread at 120 switches in the first reading and 150 in the second adds 30; one that
        // ended in between is missing from the second and adds nothing.
        share.wakeups += thread.voluntary - (seenBefore ? earlier->second->voluntary : 0);
        share.runNanoseconds += thread.runNanoseconds - (seenBefore ? earlier->second->runNanoseconds : 0);
    }
    return shares;
}

void AddWakeupCounters(benchmark::State& state, const ProcessWakeups& start, const ProcessWakeups& end, int frames)
{
    std::map<ThreadRole, ThreadRoleShare> shares = ThreadRoleSharesBetween(start, end);
    if (frames <= 0 || shares.empty())
        return;
    long total = 0;
    for (const auto& [role, share] : shares)
        total += share.wakeups;
    const double perFrame = 1.0 / frames;
    // Indexing inserts a zero share for a role without threads, so its counter reads 0 instead of
    // being left out; the map therefore cannot be const.
    const auto wakeups = [&](ThreadRole role) { return static_cast<double>(shares[role].wakeups) * perFrame; };
    const auto milliseconds = [&](ThreadRole role) {
        return static_cast<double>(shares[role].runNanoseconds) * perFrame / 1e6;
    };
    state.counters["wake-ups a frame"] = static_cast<double>(total) * perFrame;
    state.counters["main wake-ups a frame"] = wakeups(ThreadRole::kMain);
    state.counters["job worker wake-ups a frame"] = wakeups(ThreadRole::kJobWorker);
    state.counters["batch delete wake-ups a frame"] = wakeups(ThreadRole::kBatchDelete);
    state.counters["renderer wake-ups a frame"] = wakeups(ThreadRole::kRenderer);
    state.counters["main ms a frame"] = milliseconds(ThreadRole::kMain);
    state.counters["job worker ms a frame"] = milliseconds(ThreadRole::kJobWorker);
    state.counters["renderer ms a frame"] = milliseconds(ThreadRole::kRenderer);
}
