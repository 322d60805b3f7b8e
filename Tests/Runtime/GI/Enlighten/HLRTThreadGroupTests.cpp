#include "Runtime/GI/Enlighten/HLRTThreadGroup.h"

#include "Runtime/CoreServices/Threads/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace
{
std::vector<gikit::ThreadGroupTask> TasksFor(HLRTThreadGroup& group, gikit::WorkerContext& context)
{
    std::vector<gikit::ThreadGroupTask> tasks(size_t(group.GetNumThreads()));
    for (size_t i = 0; i < tasks.size(); ++i)
        tasks[i] = gikit::ThreadGroupTask{&context, nullptr, int32_t(i)};
    return tasks;
}

size_t RunningThreads(const HLRTThreadGroup& group)
{
    size_t running = 0;
    for (const Thread* thread : group.GetThreads())
        if (thread != nullptr && thread->IsRunning())
            ++running;
    return running;
}

// Stops after its first answer is asked for.
class StopAfterOneUnit : public gikit::Limiter
{
public:
    bool ShouldStop() override { return true; }
};
}

TEST(HLRTThreadGroupTest, EveryUnitOfAPhaseRunsOnceOnTheNamedBelowNormalWorkers)
{
    HLRTThreadGroup* group = HLRTThreadGroup::Create(3);
    EXPECT_EQ(group->GetNumThreads(), 3);
    EXPECT_TRUE(group->GetThreads().empty()) << "no thread before the start";
    group->Start();
    ASSERT_EQ(group->GetThreads().size(), 3u);
    for (const Thread* thread : group->GetThreads())
        EXPECT_STREQ(thread->GetName(), "EnlightenWorker");
    std::vector<std::atomic<int>> runs(50);
    std::vector<gikit::WorkerContext::Unit> units;
    for (auto& count : runs)
        units.push_back([&count] { count.fetch_add(1); });
    gikit::WorkerContext context(std::move(units));
    std::vector<gikit::ThreadGroupTask> tasks = TasksFor(*group, context);
    group->Execute(tasks.data(), "Enlighten Solvers");
    for (size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(runs[i].load(), 1) << i;
    for (const Thread* thread : group->GetThreads())
        EXPECT_EQ(thread->GetPriority(), Thread::kBelowNormalPriority);
    group->Release();
}

TEST(HLRTThreadGroupTest, ASecondStartLeavesTheCountRunningAndStopWakesIdleWorkers)
{
    HLRTThreadGroup* group = HLRTThreadGroup::Create(2);
    group->Start();
    group->Start();
    EXPECT_EQ(RunningThreads(*group), 2u);
    gikit::WorkerContext empty({});
    std::vector<gikit::ThreadGroupTask> tasks = TasksFor(*group, empty);
    group->Execute(tasks.data(), "Enlighten Input Lighting"); // no unit at all: still returns
    group->Stop();
    EXPECT_EQ(RunningThreads(*group), 0u);
    group->Stop();                                     // nothing left to stop
    group->Execute(tasks.data(), "Enlighten Solvers"); // stopped: returns at once
    group->Release();
    HLRTThreadGroup::Create(4)->Release(); // never started
}

TEST(HLRTThreadGroupTest, AUnitThatRaisesOrALimiterDoesNotKeepTheCallerWaiting)
{
    HLRTThreadGroup* group = HLRTThreadGroup::Create(2);
    group->Start();
    std::atomic<int> ran{0};
    gikit::WorkerContext context({[] { throw 3; }, [&ran] { ran.fetch_add(1); }, [&ran] { ran.fetch_add(1); }});
    std::vector<gikit::ThreadGroupTask> tasks = TasksFor(*group, context);
    group->Execute(tasks.data(), "Enlighten Solvers");
    EXPECT_EQ(ran.load(), 2);
    EXPECT_EQ(context.GetFailedUnitCount(), 1);

    StopAfterOneUnit limiter;
    std::atomic<int> limited{0};
    gikit::WorkerContext slow({[&limited] { limited.fetch_add(1); }, [&limited] { limited.fetch_add(1); },
                               [&limited] { limited.fetch_add(1); }, [&limited] { limited.fetch_add(1); }});
    std::vector<gikit::ThreadGroupTask> limitedTasks = TasksFor(*group, slow);
    for (gikit::ThreadGroupTask& task : limitedTasks)
        task.limiter = &limiter;
    group->Execute(limitedTasks.data(), "Enlighten Solvers");
    EXPECT_EQ(limited.load(), 2) << "one unit per thread before the limiter stops it";
    group->Release();
}
