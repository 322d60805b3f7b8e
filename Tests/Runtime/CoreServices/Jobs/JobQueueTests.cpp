/*
 * Exercises the job system from the scheduling side: jobs write into a Record through plain
 * function pointers, and the tests read back how often, on which thread and in which order they
 * ran. Passing 1 to ScopedJobQueue gives a queue without workers, so a deferred job stays pending
 * until the test waits or helps, and the states in between can be checked without races. Runs with
 * 4 processors use real threads and check only what holds under any interleaving. Jobs keep raw
 * pointers to stack objects, so they must have finished before those objects leave scope.
 */
#include "Runtime/CoreServices/Jobs/CombinedJobFence.h"
#include "Runtime/CoreServices/Jobs/JobBatchDispatcher.h"
#include "Runtime/CoreServices/Jobs/JobGroup.h"
#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Jobs/JobRanges.h"
#include "Runtime/CoreServices/Jobs/WorkerJobQueue.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace
{
using kestrum::test::ScopedJobQueue;

// What the jobs of one test record: runs per index, the order of finishing, and threads.
struct Record
{
    // Note does not check its index, so a test must stay below this bound; the largest index used
    // here is 9.
    static constexpr int kSlots = 64;
    std::atomic<int> runs[kSlots] = {};
    // One counter shared by all slots. It gives finishedAt values that start at 1, so 0 there
    // means the slot never ran.
    std::atomic<int> order{0};
    std::atomic<int> finishedAt[kSlots] = {};
    std::atomic<pthread_t> thread[kSlots] = {};

    // May be called from several threads at once, hence the atomics. Calling it again for the same
    // index adds to runs but overwrites thread and finishedAt, so those two describe the latest
    // run.
    void Note(unsigned index)
    {
        runs[index].fetch_add(1);
        thread[index].store(pthread_self());
        finishedAt[index].store(order.fetch_add(1) + 1);
    }
};

// A single job receives only its data pointer and no index, so the slot is fixed in the function.
// The pointer must be to a Record, as the cast is unchecked.
void NoteSlot0(void* data)
{
    static_cast<Record*>(data)->Note(0);
}

void NoteSlot1(void* data)
{
    static_cast<Record*>(data)->Note(1);
}

// The for-each form: the index handed to each job picks its slot, so a skipped or repeated index
// shows up in runs.
void NoteIndex(void* data, unsigned index)
{
    static_cast<Record*>(data)->Note(index);
}

TEST(JobQueue, WithoutWorkersAJobRunsOnTheThreadThatWaits)
{
    ScopedJobQueue queue(1);
    EXPECT_TRUE(JobQueueExists());
    EXPECT_EQ(GetJobQueueThreadCount(), 0);
    EXPECT_EQ(GetJobSliceCount(1000, 1), 1);

    Record record;
    JobFence fence;
    ScheduleJob(fence, &NoteSlot0, &record);
    // Nothing can have run yet, since there are no workers and this thread has not waited.
    EXPECT_EQ(record.runs[0].load(), 0);
    EXPECT_FALSE(IsFenceDone(fence));
    // The wait does two things that are checked below: it runs the pending job on the calling
    // thread and it clears the fence.
    SyncFence(fence);
    EXPECT_TRUE(fence.IsClear());
    EXPECT_EQ(record.runs[0].load(), 1);
    EXPECT_TRUE(pthread_equal(record.thread[0].load(), pthread_self()));
}

TEST(JobQueue, QueuesAreNamedAndSizedByTheProcessorCount)
{
    const struct
    {
        // One worker fewer than processors, with a ceiling: 4 gives 3, while 200 would give 199
        // and is held at 128.
        int processors, expectedWorkers;
    } rows[] = {{1, 0}, {4, 3}, {200, 128}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.processors);
        // Destroyed at the end of each pass, so that the next row can make a queue of another
        // size.
        ScopedJobQueue scoped(row.processors);
        const WorkerJobQueue& queue = GetJobQueue();
        EXPECT_STREQ(queue.GetQueueName(), "Kestrum Job System");
        ASSERT_EQ(queue.GetWorkerCount(), row.expectedWorkers);
        for (int i = 0; i < queue.GetWorkerCount(); ++i)
        {
            EXPECT_STREQ(queue.GetWorker(i).GetName(), "Worker Thread");
            EXPECT_EQ(queue.GetWorker(i).GetPriority(), Thread::kNormalPriority);
        }
    }

    // With 3 processors the background queue has 3 workers, not one fewer as the main queue has,
    // and the web request queue has 16.
    ScopedJobQueue scoped(3);
    const struct
    {
        // A reference, so the address comparison at the end of the test looks at the queue itself.
        WorkerJobQueue& queue;
        const char* queueName;
        const char* workerName;
        int workers, priority;
    } lazyQueues[] = {
        {GetBackgroundJobQueue(), "Background Workers", "BackgroundWorker", 3, Thread::kLowPriority},
        {GetWebRequestJobQueue(), "KestrumWebRequestJobs", "Worker Thread", 16, Thread::kNormalPriority},
    };
    for (const auto& lazy : lazyQueues)
    {
        SCOPED_TRACE(lazy.queueName);
        EXPECT_STREQ(lazy.queue.GetQueueName(), lazy.queueName);
        ASSERT_EQ(lazy.queue.GetWorkerCount(), lazy.workers);
        for (int i = 0; i < lazy.workers; ++i)
        {
            EXPECT_STREQ(lazy.queue.GetWorker(i).GetName(), lazy.workerName);
            EXPECT_EQ(lazy.queue.GetWorker(i).GetPriority(), lazy.priority);
        }
    }
    EXPECT_EQ(&GetBackgroundJobQueue(), &lazyQueues[0].queue); // made once
}

TEST(JobQueue, OtherQueuesRunJobsWithoutTheJobQueueOfTheProcess)
{
    // The background queue of a process without graphics: made on first use, on its own.
    ASSERT_FALSE(JobQueueExists());
    Record record;
    JobFence fence;
    // Scheduled and waited for through the queue object, because the free functions of the other
    // tests work on the process's job queue, which does not exist here.
    GetBackgroundJobQueue().ScheduleJobForEachDepends(fence, &NoteIndex, &record, 8, JobFence(), nullptr, kJobDeferred);
    GetBackgroundJobQueue().SyncFence(fence);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(record.runs[i].load(), 1);
    // No ScopedJobQueue is in scope to end this test, so the destroy call is made by hand.
    DestroyJobQueue();
}

// What the combine function saw when it ran. The starting values are ones the test rejects: -1
// jobs done and a finished fence would fail the checks if the combine function never ran.
struct CombineRecord
{
    Record jobs;
    std::atomic<int> combineRuns{0};
    std::atomic<int> jobsDoneAtCombine{-1};
    std::atomic<bool> fenceDoneAtCombine{true};
    std::atomic<pthread_t> combineThread{};
    // Must be set before scheduling, because NoteCombine follows it and may run on a worker before
    // the scheduling call returns.
    JobFence* fence = nullptr;
};

void NoteCombineJob(void* data, unsigned index)
{
    static_cast<CombineRecord*>(data)->jobs.Note(index);
}

void NoteCombine(void* data)
{
    CombineRecord* record = static_cast<CombineRecord*>(data);
    record->combineRuns.fetch_add(1);
    // Each finished job has raised order by one, so this reads how many were done when the combine
    // function started.
    record->jobsDoneAtCombine.store(record->jobs.order.load());
    // The group still counts as pending while its combine function runs, so a fence must not read
    // done from in here. Otherwise a waiter could go on before the combined result exists.
    record->fenceDoneAtCombine.store(IsFenceDone(*record->fence));
    record->combineThread.store(pthread_self());
}

TEST(JobQueue, ForEachRunsEveryIndexOnceThenTheCombineFunction)
{
    for (int processors : {1, 4})
    {
        SCOPED_TRACE(processors);
        ScopedJobQueue queue(processors);
        CombineRecord record;
        JobFence fence;
        record.fence = &fence;
        ScheduleJobForEach(fence, &NoteCombineJob, &record, 5, &NoteCombine);
        SyncFence(fence);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(record.jobs.runs[i].load(), 1) << i;
        EXPECT_EQ(record.combineRuns.load(), 1);
        // All five jobs came before the combine function. A smaller number would mean it started
        // while jobs were still running.
        EXPECT_EQ(record.jobsDoneAtCombine.load(), 5);
        EXPECT_FALSE(record.fenceDoneAtCombine.load());
        // The combine function runs on the thread that finished the last job: one that ran a job.
        bool ranAJob = false;
        for (int i = 0; i < 5; ++i)
            ranAJob |= pthread_equal(record.jobs.thread[i].load(), record.combineThread.load()) != 0;
        EXPECT_TRUE(ranAJob);
    }
}

TEST(JobQueue, EmptySchedulesLeaveTheFenceAsTheyShould)
{
    ScopedJobQueue queue(1);
    Record record;
    CombineRecord combine;

    // A for-each of nothing waits for the fence's earlier group and leaves the fence clear.
    JobFence fence;
    ScheduleJob(fence, &NoteSlot0, &record);
    // With the pointer set, an unexpected combine run would show up in combineRuns instead of
    // following a null pointer.
    combine.fence = &fence;
    // The wait happens inside this call: the earlier job has run once by the next checks although
    // the test never calls SyncFence. The combine function is not called for a count of zero.
    ScheduleJobForEach(fence, &NoteCombineJob, &combine, 0, &NoteCombine);
    EXPECT_TRUE(fence.IsClear());
    EXPECT_EQ(record.runs[0].load(), 1);
    EXPECT_EQ(combine.combineRuns.load(), 0);

    // Different jobs, none of them: the fence keeps naming its earlier, still pending group.
    ScheduleJob(fence, &NoteSlot1, &record);
    const JobFence before = fence;
    ScheduleDifferentJobsConcurrent(fence, nullptr, 0);
    // The group alone would not prove that the fence is unchanged, since groups are recycled; the
    // tag has to match as well.
    EXPECT_EQ(fence.group, before.group);
    EXPECT_EQ(fence.tag, before.tag);
    EXPECT_FALSE(IsFenceDone(fence));
    EXPECT_EQ(record.runs[1].load(), 0);
    SyncFence(fence);
    EXPECT_EQ(record.runs[1].load(), 1);
}

TEST(JobQueue, DifferentJobsEachRunOnceWithTheirOwnData)
{
    ScopedJobQueue queue(4);
    Record first, second;
    // Two entries share a Record and two share a function, so swapped pairs would show: second
    // must get slot 0 and never slot 1.
    const JobDescription jobs[] = {{&NoteSlot0, &first}, {&NoteSlot1, &first}, {&NoteSlot0, &second}};
    JobFence fence;
    ScheduleDifferentJobsConcurrent(fence, jobs, 3);
    SyncFence(fence);
    EXPECT_EQ(first.runs[0].load(), 1);
    EXPECT_EQ(first.runs[1].load(), 1);
    EXPECT_EQ(second.runs[0].load(), 1);
    EXPECT_EQ(second.runs[1].load(), 0);
}

TEST(JobQueue, ADependentJobRunsAfterItsDeferredDependency)
{
    // Without workers nothing runs behind the test's back: the dependency is still deferred when
    // the dependent group is scheduled, and waiting for the dependent group releases it.
    const struct
    {
        // Each row pairs the flags of the two groups. Whatever the pair, waiting for the dependent
        // group must be enough to get both jobs run, in order.
        int dependencyFlags, dependentFlags;
        bool waitForDependencyFirst;
    } rows[] = {
        {kJobDeferred, kJobDeferred, false},
        {kJobDeferred, kJobReleaseImmediately, false}, // released at once: the scheduler releases the dependency
        {kJobReleaseImmediately, kJobDeferred, false},
        {kJobDeferred, kJobDeferred, true},
        {kJobDeferred, kJobMainThread, false},
        {kJobMainThread, kJobDeferred, false}, // the main thread runs the dependency while it waits
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.dependencyFlags << " then " << row.dependentFlags);
        ScopedJobQueue queue(1);
        Record record;
        JobFence dependency, dependent;
        ScheduleJob(dependency, &NoteSlot0, &record, row.dependencyFlags);
        ScheduleJobDepends(dependent, &NoteSlot1, &record, dependency, row.dependentFlags);
        if (row.waitForDependencyFirst)
            SyncFence(dependency);
        SyncFence(dependent);
        EXPECT_EQ(record.runs[0].load(), 1);
        EXPECT_EQ(record.runs[1].load(), 1);
        // With two jobs the values are 1 for the dependency and 2 for the dependent job. Equal run
        // counts alone would not show the order.
        EXPECT_LT(record.finishedAt[0].load(), record.finishedAt[1].load());
        // Most rows never wait for this fence, yet it must read done: completion belongs to the
        // group and does not need a SyncFence of its own.
        EXPECT_TRUE(IsFenceDone(dependency));
    }
}

TEST(JobQueue, AFenceKeptAfterItsGroupWasReusedReadsDone)
{
    ScopedJobQueue queue(1);
    Record record;
    JobFence fence;
    ScheduleJob(fence, &NoteSlot0, &record);
    // SyncFence clears the fence it is given, so only a copy still names the old group and tag
    // afterwards.
    const JobFence kept = fence;
    SyncFence(fence);
    // Without workers the next group is the one just recycled; it stays pending until waited for.
    ScheduleJob(fence, &NoteSlot1, &record);
    ASSERT_EQ(fence.group, kept.group);
    // Both fences point to the same group here, so the pointer cannot tell the finished use from
    // the pending one; the tag has to.
    EXPECT_TRUE(IsFenceDone(kept));
    EXPECT_FALSE(IsFenceDone(fence));
    // A second copy, because SyncFence changes its argument and kept is const.
    JobFence waitOnKept = kept;
    SyncFence(waitOnKept); // returns at once
    // Still zero: waiting on the old fence must not run or wait for the group's new job.
    EXPECT_EQ(record.runs[1].load(), 0);
    SyncFence(fence);
    EXPECT_EQ(record.runs[1].load(), 1);
}

TEST(JobQueue, MainThreadGroupsRunOnlyOnTheMainThread)
{
    ScopedJobQueue queue(4);
    Record record;
    JobFence fence;
    ScheduleJob(fence, &NoteSlot0, &record, kJobMainThread);
    // Three workers are running, but none of them may take a main thread group, so it stays
    // pending until this thread asks for it.
    EXPECT_FALSE(IsFenceDone(fence));
    EXPECT_TRUE(ExecuteMainThreadJobs());
    // The result tells whether anything was run; the first call already emptied the queue.
    EXPECT_FALSE(ExecuteMainThreadJobs());
    EXPECT_TRUE(IsFenceDone(fence));
    EXPECT_TRUE(pthread_equal(record.thread[0].load(), pthread_self()));

    // Waiting for one from the main thread runs it there.
    ScheduleJobForEach(fence, &NoteIndex, &record, 3, nullptr, kJobMainThread);
    SyncFence(fence);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_TRUE(pthread_equal(record.thread[i].load(), pthread_self()));
    // Slot 0 was used twice: once by the single job above and once by index 0 of the for-each.
    EXPECT_EQ(record.runs[0].load(), 2);
}

TEST(JobQueue, HelpExecuteOneJobStartsDeferredGroups)
{
    EXPECT_FALSE(HelpExecuteOneJob()); // no job queue
    ScopedJobQueue queue(1);
    Record record;
    JobFence first, second;
    ScheduleJob(first, &NoteSlot0, &record);
    ScheduleJob(second, &NoteSlot1, &record);
    // Each call takes on one of the two single-job groups, so the third has nothing left and
    // returns false. No SyncFence is needed for the fences to read done.
    EXPECT_TRUE(HelpExecuteOneJob());
    EXPECT_TRUE(HelpExecuteOneJob());
    EXPECT_FALSE(HelpExecuteOneJob());
    EXPECT_EQ(record.runs[0].load(), 1);
    EXPECT_EQ(record.runs[1].load(), 1);
    EXPECT_TRUE(IsFenceDone(first) && IsFenceDone(second));
}

TEST(JobQueue, DestroyingTheQueueRunsWhatIsStillQueued)
{
    // Declared outside the inner scope because the jobs run while the queue is being destroyed and
    // still write here.
    Record record;
    JobFence fence, mainThreadFence;
    {
        ScopedJobQueue queue(1);
        ScheduleJobForEach(fence, &NoteIndex, &record, 4, nullptr);
        ScheduleJob(mainThreadFence, &NoteSlot0, &record, kJobMainThread);
    }
    // Index 0 is noted by the for-each and again by the main thread job, which makes 2; the other
    // indices get 1.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(record.runs[i].load(), i == 0 ? 2 : 1) << i;
}

TEST(JobQueue, ADestroyedQueueGivesItsNodesBackWhileAnotherQueueRuns)
{
    // Another queue's threads may still hold a stale pointer to any node that carried a group, so
    // while a queue runs, destroying another one returns none of those nodes to the system.
    WorkerJobQueue other(0, -1, "Other Jobs", "Other Worker");
    Record record;
    AtomicNode* lastHolder = nullptr;
    {
        WorkerJobQueue queue(0, -1, "Test Jobs", "Test Worker");
        JobFence fence;
        queue.ScheduleJobDepends(fence, &NoteSlot0, &record, JobFence(), kJobDeferred);
        // The node stays behind as the queue's dummy once the queue hands the group out.
        lastHolder = fence.group->holder;
        queue.SyncFence(fence);
    }
    // The free list is a stack: what the destruction gave back comes out first.
    JobFence fences[2];
    // The addresses are only compared, never followed.
    std::vector<AtomicNode*> holders;
    for (JobFence& fence : fences)
    {
        other.ScheduleJobDepends(fence, &NoteSlot1, &record, JobFence(), kJobDeferred);
        holders.push_back(fence.group->holder);
    }
    // Exactly one match: none would mean the node did not return to the free list, two that it was
    // handed out twice. Either of the two draws may be the one that gets it.
    EXPECT_EQ(std::count(holders.begin(), holders.end(), lastHolder), 1);
    for (JobFence& fence : fences)
        other.SyncFence(fence);
    EXPECT_EQ(record.runs[1].load(), 2);
}

TEST(JobBatchDispatcher, HandsCollectedGroupsOverAtTheThresholdOrOnKick)
{
    for (int processors : {1, 4})
    {
        SCOPED_TRACE(processors);
        ScopedJobQueue queue(processors);
        Record record;
        JobFence fences[5];
        {
            // The second argument is the threshold. The first group leaves a count of 1; the
            // second reaches 2, so both are handed over and the count drops to 0.
            JobBatchDispatcher dispatcher(kJobDeferred, 2);
            dispatcher.ScheduleJobDepends(fences[0], &NoteSlot0, &record, JobFence());
            EXPECT_EQ(dispatcher.GetBatchCount(), 1);
            // Depends on a group that is still collected in the same batch and not yet handed
            // over.
            dispatcher.ScheduleJobDepends(fences[1], &NoteSlot1, &record, fences[0]);
            EXPECT_EQ(dispatcher.GetBatchCount(), 0); // handed over
            // A group waited for before the hand-over runs once, on the waiting thread.
            dispatcher.ScheduleJobDepends(
                fences[2], [](void* data) { static_cast<Record*>(data)->Note(2); }, &record, JobFence());
            SyncFence(fences[2]);
            EXPECT_EQ(record.runs[2].load(), 1);
            dispatcher.ScheduleJobDepends(
                fences[3], [](void* data) { static_cast<Record*>(data)->Note(3); }, &record, fences[1]);
            // The group that was already waited for still counted towards the threshold: 1 + 1
            // reaches 2, so the batch is handed over.
            EXPECT_EQ(dispatcher.GetBatchCount(), 0);
            dispatcher.ScheduleJobDepends(
                fences[4], [](void* data) { static_cast<Record*>(data)->Note(4); }, &record, JobFence());
        } // the destructor hands over the last one
        // Only now must all groups be with the queue. The wait for fences[2] has nothing left to
        // do, as that fence was cleared above.
        for (JobFence& fence : fences)
            SyncFence(fence);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(record.runs[i].load(), 1) << i;
        // The dependencies form the chain 0, 1, 3. Groups 2 and 4 depend on nothing, so their
        // place in the order is not checked.
        EXPECT_LT(record.finishedAt[0].load(), record.finishedAt[1].load());
        EXPECT_LT(record.finishedAt[1].load(), record.finishedAt[3].load());
    }
}

TEST(CombinedJobFence, CompletesAfterEveryAddedGroup)
{
    for (int processors : {1, 4})
    {
        SCOPED_TRACE(processors);
        ScopedJobQueue queue(processors);
        Record records[3];
        CombinedJobFence combined;
        // The calls go in a fixed order: begin with the number of groups, add each one, then end.
        // The fence is waited for only after the end call.
        BeginCombinedFence(combined, 3);
        for (Record& record : records)
            AddToCombinedFence(combined, &NoteIndex, &record, 10, JobFence(), nullptr);
        EndCombinedFence(combined);
        EXPECT_EQ(combined.list, nullptr);
        // One wait covers all 30 jobs. Each Record must then count its own 10, so a group left out
        // of the combined fence would be noticed.
        SyncFence(combined.fence);
        for (Record& record : records)
            EXPECT_EQ(record.order.load(), 10);
    }
}
}
