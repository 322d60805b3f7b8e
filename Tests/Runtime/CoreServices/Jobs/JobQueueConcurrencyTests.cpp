// The job queue under load from many threads; built alone into the ThreadSanitizer build too.

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Jobs/WorkerJobQueue.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Tests/Support/ThreadSwitchCounts.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <sched.h>
#include <vector>

namespace
{
using kestrum::test::RunThreads;
using kestrum::test::RunWithDeadline;
using kestrum::test::ScopedJobQueue;

constexpr double kDeadlineSeconds = 300;

// One group of the random graph, with what its jobs saw.
struct StressGroup
{
    int jobCount = 0;
    bool forEach = false;
    bool combine = false;
    StressGroup* dependency = nullptr;
    std::unique_ptr<std::atomic<int>[]> runs;
    std::atomic<int> finishedJobs{0};
    std::atomic<int> combineRuns{0};
    std::atomic<int>* violations = nullptr;

    bool IsComplete() const { return finishedJobs.load() == jobCount && (!combine || combineRuns.load() == 1); }
    void RunJob(unsigned index)
    {
        if (dependency != nullptr && !dependency->IsComplete())
            violations->fetch_add(1);
        runs[index].fetch_add(1);
        // Some jobs take a while, so that a job that ran too early would find its dependency busy.
        if (index % 7 == 3)
            Thread::Sleep(0);
        finishedJobs.fetch_add(1);
    }
};

void RunForEachJob(void* data, unsigned index)
{
    static_cast<StressGroup*>(data)->RunJob(index);
}

void RunCombine(void* data)
{
    StressGroup* group = static_cast<StressGroup*>(data);
    if (group->finishedJobs.load() != group->jobCount)
        group->violations->fetch_add(1);
    group->combineRuns.fetch_add(1);
}

// A plain job gets a pointer into this table: the group and its index.
struct PlainJob
{
    StressGroup* group;
    unsigned index;
};

void RunPlainJob(void* data)
{
    PlainJob* job = static_cast<PlainJob*>(data);
    job->group->RunJob(job->index);
}

// Schedules a random graph of groups from one thread: random sizes, kinds (main-thread groups
// too) and dependencies on the thread's earlier groups, with waits for random groups on the way.
void ScheduleRandomGraph(std::vector<StressGroup>& groups, std::vector<std::vector<PlainJob>>& plainJobs, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<JobFence> fences(groups.size());
    for (size_t i = 0; i < groups.size(); ++i)
    {
        StressGroup& group = groups[i];
        JobFence dependsOn;
        if (i > 0 && random() % 3 != 0)
        {
            // Mostly recent groups, which are still in flight.
            const size_t back = 1 + random() % std::min<size_t>(i, 32);
            group.dependency = &groups[i - back];
            dependsOn = fences[i - back];
        }
        const uint32_t kind = random() % 10;
        const int flags = kind == 0 ? kJobMainThread : kind % 2 == 0 ? kJobDeferred : kJobReleaseImmediately;
        if (group.forEach)
            ScheduleJobForEachDepends(fences[i], &RunForEachJob, &group, group.jobCount, dependsOn,
                                      group.combine ? &RunCombine : nullptr, flags);
        else
        {
            std::vector<JobDescription> jobs;
            for (PlainJob& job : plainJobs[i])
                jobs.push_back(JobDescription{&RunPlainJob, &job});
            if (jobs.size() == 1)
                ScheduleJobDepends(fences[i], jobs[0].function, jobs[0].userData, dependsOn, flags);
            else
                ScheduleDifferentJobsConcurrentDepends(fences[i], jobs.data(), static_cast<int>(jobs.size()), dependsOn,
                                                       flags);
        }
        if (random() % 50 == 0)
        {
            JobFence waited = fences[i / 2 + random() % (i / 2 + 1)];
            SyncFence(waited);
        }
    }
    for (size_t i = 0; i < fences.size(); ++i)
        SyncFence(fences[(i * 7919) % fences.size()]);
}

TEST(JobQueueConcurrency, RandomGraphRunsEveryJobOnceAfterItsDependency)
{
    constexpr int kGroups = 10000;
    constexpr int kSchedulingThreads = 2;
    for (int processors : {1, 2, 4, 8})
    {
        SCOPED_TRACE(testing::Message() << processors - 1 << " workers");
        ScopedJobQueue queue(processors);
        std::atomic<int> violations{0};
        std::vector<std::vector<StressGroup>> graphs(kSchedulingThreads);
        std::vector<std::vector<std::vector<PlainJob>>> plainJobs(kSchedulingThreads);
        std::mt19937 shapes(static_cast<uint32_t>(processors));
        for (int t = 0; t < kSchedulingThreads; ++t)
        {
            graphs[t] = std::vector<StressGroup>(kGroups / kSchedulingThreads);
            plainJobs[t].resize(graphs[t].size());
            for (size_t i = 0; i < graphs[t].size(); ++i)
            {
                StressGroup& group = graphs[t][i];
                group.forEach = shapes() % 2 == 0;
                group.jobCount = 1 + static_cast<int>(shapes() % 8);
                group.combine = group.forEach && shapes() % 2 == 0;
                group.runs = std::make_unique<std::atomic<int>[]>(static_cast<size_t>(group.jobCount));
                group.violations = &violations;
                if (!group.forEach)
                    for (int j = 0; j < group.jobCount; ++j)
                        plainJobs[t][i].push_back(PlainJob{&group, static_cast<unsigned>(j)});
            }
        }
        RunWithDeadline(kDeadlineSeconds, "The random job graph", [&] {
            // The main thread schedules one graph (and sleeps in its waits), an engine thread the other.
            std::atomic<bool> otherDone{false};
            Thread other;
            struct Start
            {
                std::vector<StressGroup>* groups;
                std::vector<std::vector<PlainJob>>* plainJobs;
                std::atomic<bool>* done;
            } start{&graphs[1], &plainJobs[1], &otherDone};
            ASSERT_TRUE(other.Run(
                [](void* data) -> void* {
                    Start* s = static_cast<Start*>(data);
                    ScheduleRandomGraph(*s->groups, *s->plainJobs, 2);
                    s->done->store(true);
                    return nullptr;
                },
                &start));
            ScheduleRandomGraph(graphs[0], plainJobs[0], 1);
            // The other graph's main-thread groups need this thread.
            while (!otherDone.load())
                if (!ExecuteMainThreadJobs())
                    Thread::Sleep(0);
            other.WaitForExit(QuitSignal::kDontSend);
            EXPECT_TRUE(otherDone.load());
        });
        EXPECT_EQ(violations.load(), 0);
        int wrongRuns = 0;
        for (const auto& graph : graphs)
            for (const StressGroup& group : graph)
            {
                for (int j = 0; j < group.jobCount; ++j)
                    wrongRuns += group.runs[static_cast<size_t>(j)].load() != 1;
                wrongRuns += group.combine && group.combineRuns.load() != 1;
            }
        EXPECT_EQ(wrongRuns, 0);
    }
}

// A job a wake-up was lost for waits in the queue for good, since sleeping workers wake only on a
// signal; a busy or sanitized machine only delays a worker. So a limit far beyond any scheduling
// delay tells the two apart without racing the clock.
constexpr std::chrono::seconds kLostWakeUpLimit(60);

// Waits, without running jobs itself, until a worker has run the job; false after the limit.
bool WorkerRanTheJob(const std::atomic<bool>& ran)
{
    const auto limit = std::chrono::steady_clock::now() + kLostWakeUpLimit;
    while (!ran.load(std::memory_order_acquire))
    {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        Thread::Sleep(0);
    }
    return true;
}

// Busy for about the given time, so that the next job arrives while workers watch for work, go to
// sleep or sleep.
void Busy(std::chrono::microseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end)
    {
    }
}

TEST(JobQueueConcurrency, AJobScheduledWhileTheWorkersFallAsleepIsRunByAWorker)
{
    RunWithDeadline(kDeadlineSeconds, "Single jobs between the workers' naps", [] {
        WorkerJobQueue queue(3, -1, "Test Jobs", "Test Worker");
        int lost = 0;
        for (int i = 0; i < 20000 && lost == 0; ++i)
        {
            std::atomic<bool> ran{false};
            JobFence fence;
            queue.ScheduleJobDepends(
                fence, [](void* data) { static_cast<std::atomic<bool>*>(data)->store(true); }, &ran, JobFence(),
                i % 2 == 0 ? kJobDeferred : kJobReleaseImmediately);
            if (!WorkerRanTheJob(ran))
                ++lost;
            queue.SyncFence(fence);
            // Every moment of a worker's way to sleep, and now and then a sleep.
            Busy(std::chrono::microseconds(i % 101 == 100 ? 300 : i % 40));
        }
        EXPECT_EQ(lost, 0) << "a job waited in the queue while every worker slept";
    });
}

TEST(JobQueueConcurrency, IdleWorkersSleepUntilWorkArrivesAndASingleJobWakesOneOfThem)
{
    RunWithDeadline(kDeadlineSeconds, "Single jobs for sleeping workers", [] {
        WorkerJobQueue queue(3, -1, "Test Jobs", "Sleepy Worker");
        const long idle = kestrum::test::SettledSleepsOfThreadsNamed("Sleepy Worker");
        ASSERT_GE(idle, 0);
        Thread::Sleep(0.1);
        EXPECT_EQ(kestrum::test::SettledSleepsOfThreadsNamed("Sleepy Worker"), idle)
            << "an idle worker woke with nothing to do";

        constexpr int kJobs = 20;
        for (int i = 0; i < kJobs; ++i)
        {
            std::atomic<bool> ran{false};
            JobFence fence;
            queue.ScheduleJobDepends(
                fence, [](void* data) { static_cast<std::atomic<bool>*>(data)->store(true); }, &ran, JobFence(),
                i % 2 == 0 ? kJobDeferred : kJobReleaseImmediately);
            EXPECT_TRUE(WorkerRanTheJob(ran));
            queue.SyncFence(fence);
            Thread::Sleep(0.002); // the worker falls asleep again
        }
        // A job for one worker woke all three when the wake-up was not exact.
        const long woken = kestrum::test::SettledSleepsOfThreadsNamed("Sleepy Worker") - idle;
        EXPECT_LE(woken, kJobs + 3) << "single jobs woke more workers than they needed";
    });
}

TEST(JobQueueConcurrency, MainThreadJobsLeaveTheSleepingWorkersAsleep)
{
    RunWithDeadline(kDeadlineSeconds, "Main-thread jobs beside sleeping workers", [] {
        WorkerJobQueue queue(3, -1, "Test Jobs", "Sleepy Worker");
        const long idle = kestrum::test::SettledSleepsOfThreadsNamed("Sleepy Worker");
        ASSERT_GE(idle, 0);
        constexpr int kJobs = 20;
        std::atomic<int> ran{0};
        for (int i = 0; i < kJobs; ++i)
        {
            JobFence fence;
            queue.ScheduleJobDepends(
                fence, [](void* data) { static_cast<std::atomic<int>*>(data)->fetch_add(1); }, &ran, JobFence(),
                kJobMainThread);
            queue.SyncFence(fence); // runs it here
        }
        EXPECT_EQ(ran.load(), kJobs);
        // A worker woken for a job only the main thread takes finds nothing and sleeps again.
        EXPECT_EQ(kestrum::test::SettledSleepsOfThreadsNamed("Sleepy Worker"), idle)
            << "main-thread jobs woke the workers";
    });
}

// Jobs that each wait until all of their round have started, as transfers that block a worker
// until they are cancelled do: each finds a worker only if no wake-up was left to a worker that
// is already busy with an earlier one.
struct Rendezvous
{
    int expected = 0;
    std::atomic<int> started{0};
    // Set when the scheduler stops waiting, so that the jobs end and their fences can be synced.
    std::atomic<bool> released{false};
};

void MeetTheOthers(void* data)
{
    Rendezvous* rendezvous = static_cast<Rendezvous*>(data);
    rendezvous->started.fetch_add(1);
    while (rendezvous->started.load() < rendezvous->expected && !rendezvous->released.load())
        Thread::Sleep(0);
}

// Waits, without running jobs itself, until every job of the round has started on a worker.
bool EveryJobStartedOnAWorker(const Rendezvous& rendezvous)
{
    const auto limit = std::chrono::steady_clock::now() + kLostWakeUpLimit;
    while (rendezvous.started.load() < rendezvous.expected)
    {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        Thread::Sleep(0.0001);
    }
    return true;
}

// Rounds of three blocking single jobs scheduled one after another on a queue of four workers.
void ScheduleBlockingRounds(int rounds)
{
    constexpr int kJobs = 3;
    WorkerJobQueue queue(kJobs + 1, -1, "Test Jobs", "Test Worker");
    for (int round = 0; round < rounds; ++round)
    {
        Rendezvous rendezvous;
        rendezvous.expected = kJobs;
        JobFence fences[kJobs];
        for (JobFence& fence : fences)
            queue.ScheduleJobDepends(fence, &MeetTheOthers, &rendezvous, JobFence(),
                                     round % 2 == 0 ? kJobDeferred : kJobReleaseImmediately);
        // Not synced at once: a waiting thread runs queued jobs itself, as the scheduler of a
        // transfer does not.
        const bool everyJobStarted = EveryJobStartedOnAWorker(rendezvous);
        rendezvous.released.store(true);
        for (JobFence& fence : fences)
            queue.SyncFence(fence);
        ASSERT_TRUE(everyJobStarted) << "round " << round << ": a job waited for a worker";
        // Every moment of the workers' way to sleep.
        Busy(std::chrono::microseconds(round % 50));
    }
}

TEST(JobQueueConcurrency, SingleJobsScheduledOneAfterAnotherEachFindAWorkerWhileTheEarlierOnesRun)
{
    RunWithDeadline(kDeadlineSeconds, "Blocking single jobs in a row", [] { ScheduleBlockingRounds(300); });
}

// Restricts the calling thread, and the threads it starts, to the processor it runs on.
class ScopedSingleProcessor
{
public:
    ScopedSingleProcessor()
    {
        m_Restricted = sched_getaffinity(0, sizeof(m_Saved), &m_Saved) == 0;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(std::max(sched_getcpu(), 0), &one);
        m_Restricted = m_Restricted && sched_setaffinity(0, sizeof(one), &one) == 0;
    }
    ~ScopedSingleProcessor()
    {
        if (m_Restricted)
            sched_setaffinity(0, sizeof(m_Saved), &m_Saved);
    }
    ScopedSingleProcessor(const ScopedSingleProcessor&) = delete;
    ScopedSingleProcessor& operator=(const ScopedSingleProcessor&) = delete;

private:
    cpu_set_t m_Saved;
    bool m_Restricted = false;
};

// On one processor a worker is often preempted between its last look at the queues and its
// sleep; a job whose wake-up was left to such a worker then waits for good.
TEST(JobQueueConcurrency, BlockingSingleJobsFindWorkersThatShareOneProcessor)
{
    RunWithDeadline(kDeadlineSeconds, "Blocking single jobs on one processor", [] {
        ScopedSingleProcessor oneProcessor;
        ScheduleBlockingRounds(20000);
    });
}

// Jobs waiting for a long dependency are not runnable: the idle workers sleep until it completes
// (they polled meanwhile, a core each), and its completion wakes workers to run them.
TEST(JobQueueConcurrency, IdleWorkersSleepWhileJobsWaitForALongDependencyAndWakeWhenItCompletes)
{
    RunWithDeadline(kDeadlineSeconds, "Jobs behind a long dependency", [] {
        constexpr int kWorkers = 4;
        constexpr int kDependents = 12;
        WorkerJobQueue queue(kWorkers, -1, "Test Jobs", "Test Worker");
        struct State
        {
            std::atomic<bool> started{false};
            std::atomic<bool> release{false};
            std::atomic<int> dependentsRun{0};
        } state;
        JobFence longJob;
        queue.ScheduleJobDepends(
            longJob,
            [](void* data) {
                State* s = static_cast<State*>(data);
                s->started.store(true);
                while (!s->release.load())
                    Thread::Sleep(0.001);
            },
            &state, JobFence(), kJobReleaseImmediately);
        JobFence dependents;
        queue.ScheduleJobForEachDepends(
            dependents, [](void* data, unsigned) { static_cast<State*>(data)->dependentsRun.fetch_add(1); }, &state,
            kDependents, longJob, nullptr, kJobReleaseImmediately);

        // The count is read once a look: a worker the dependents' scheduling signalled may wake late,
        // find nothing runnable and sleep again, so a second read could catch it on its way.
        const auto limit = std::chrono::steady_clock::now() + kLostWakeUpLimit;
        int awake = queue.GetAwakeWorkerCount();
        while ((!state.started.load() || awake > 1) && std::chrono::steady_clock::now() < limit)
        {
            Thread::Sleep(0.001);
            awake = queue.GetAwakeWorkerCount();
        }
        EXPECT_EQ(awake, 1) << "idle workers stayed awake while the jobs waited";
        EXPECT_EQ(state.dependentsRun.load(), 0);

        state.release.store(true);
        while (state.dependentsRun.load() < kDependents && std::chrono::steady_clock::now() < limit)
            Thread::Sleep(0.001);
        EXPECT_EQ(state.dependentsRun.load(), kDependents) << "the dependents waited for a worker";
        queue.SyncFence(dependents);
        queue.SyncFence(longJob);
    });
}

TEST(JobQueueConcurrency, DestroyingTheQueueWakesAndJoinsSleepingWorkers)
{
    RunWithDeadline(kDeadlineSeconds, "Destroying a queue of sleeping workers", [] {
        WorkerJobQueue* queue = new WorkerJobQueue(7, -1, "Test Jobs", "Test Worker");
        // Give the workers something, then let them run dry and fall asleep.
        std::atomic<int> runs{0};
        JobFence fence;
        queue->ScheduleJobForEachDepends(
            fence, [](void* data, unsigned) { static_cast<std::atomic<int>*>(data)->fetch_add(1); }, &runs, 100,
            JobFence(), nullptr, kJobDeferred);
        queue->SyncFence(fence);
        EXPECT_EQ(runs.load(), 100);
        while (queue->GetAwakeWorkerCount() != 0)
            Thread::Sleep(0.001);
        delete queue;
    });
}

TEST(JobQueueConcurrency, DestroyingTheQueueWithWorkInFlightLosesNothing)
{
    RunWithDeadline(kDeadlineSeconds, "Destroying a busy queue", [] {
        std::atomic<int> runs{0};
        {
            WorkerJobQueue queue(3, -1, "Test Jobs", "Test Worker");
            JobFence fences[64];
            for (int i = 0; i < 64; ++i)
            {
                JobFence dependsOn = i > 0 ? fences[i - 1] : JobFence();
                queue.ScheduleJobForEachDepends(
                    fences[i], [](void* data, unsigned) { static_cast<std::atomic<int>*>(data)->fetch_add(1); }, &runs,
                    50, dependsOn, nullptr, i % 2 == 0 ? kJobDeferred : kJobReleaseImmediately);
            }
        }
        EXPECT_EQ(runs.load(), 64 * 50);
    });
}

TEST(JobQueueConcurrency, FencesOfRecycledGroupsStayDoneWhileTheGroupsAreReused)
{
    ScopedJobQueue queue(4);
    RunWithDeadline(kDeadlineSeconds, "Recycling fences", [] {
        RunThreads(3, [](int) {
            std::vector<JobFence> kept;
            std::atomic<int> runs{0};
            JobFence fence;
            for (int i = 0; i < 2000; ++i)
            {
                ScheduleJobForEach(
                    fence, [](void* data, unsigned) { static_cast<std::atomic<int>*>(data)->fetch_add(1); }, &runs, 3,
                    nullptr);
                if (i % 3 == 0)
                {
                    kept.push_back(fence);
                    SyncFence(fence);
                }
            }
            SyncFence(fence);
            EXPECT_EQ(runs.load(), 2000 * 3);
            for (const JobFence& old : kept)
                EXPECT_TRUE(IsFenceDone(old));
        });
    });
}

TEST(JobQueueConcurrency, TheMainThreadSleepsUntilALongJobCompletes)
{
    ScopedJobQueue queue(2);
    struct State
    {
        std::atomic<bool> started{false};
        std::atomic<bool> finished{false};
    } state;
    JobFence fence;
    ScheduleJob(
        fence,
        [](void* data) {
            State* s = static_cast<State*>(data);
            s->started.store(true);
            Thread::Sleep(0.05);
            s->finished.store(true);
        },
        &state, kJobReleaseImmediately);
    // Once the worker runs the job the main thread finds nothing to do and sleeps until woken.
    RunWithDeadline(kDeadlineSeconds, "Waiting for a long job", [&] {
        while (!state.started.load())
            Thread::Sleep(0.001);
        SyncFence(fence);
    });
    EXPECT_TRUE(state.finished.load());
}
}
