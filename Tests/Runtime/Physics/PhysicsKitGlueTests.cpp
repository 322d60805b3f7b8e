/*
 * Exercises the meeting point of the physics kit and the engine: its error stream, allocator, job
 * dispatcher and completion tasks, each fetched through a global accessor. Each test starts the
 * object model or the scene graph before it touches them. The two dispatcher tests submit the same
 * kind of task and differ in whether a job queue is alive, which decides the thread the task runs
 * on and whether the test has to wait for it.
 */
#include "Platform/PhysX/KitScene.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Physics/PhysicsKitGlue.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>

namespace kestrum::test
{
namespace
{
// A kit task that notes the thread it ran on and whether it was released.
class NotingTask : public kit3d::LightCpuTask
{
public:
    void run() override { thread = std::this_thread::get_id(); }
    const char* getName() const override { return "Noting"; }
    void release() override
    {
        // The flag is set last because a waiting test may destroy the task as soon as it sees it.
        // The release store pairs with the acquire load in that test, which also makes the plain
        // write to thread visible there.
        kit3d::LightCpuTask::release();
        released.store(true, std::memory_order_release);
    }
    // A default thread id equals no running thread, so a task that never ran fails the equality
    // check of the test without a queue.
    std::thread::id thread;
    std::atomic<bool> released{false};
};
}

TEST(PhysicsKitGlue, KitMessagesReachTheLogByTheirCode)
{
    EnsureObjectModelStarted();
    struct Case
    {
        // For codes that log nothing, the loop stops before it looks at mode and namesKitFile. An
        // info message does reach the log, but without the kit's file and line.
        kit3d::ErrorCode code;
        int entries;
        int32_t mode;
        bool namesKitFile;
    } cases[] = {{kit3d::eDEBUG_INFO, 1, kLogModeLog, false},
                 {kit3d::eDEBUG_WARNING, 0, 0, false},
                 {kit3d::ePERF_WARNING, 0, 0, false},
                 {kit3d::eINVALID_PARAMETER, 1, kLogModeError, true},
                 {kit3d::eINTERNAL_ERROR, 1, kLogModeError, true}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(static_cast<int>(test.code));
        LogEntryRecorder recorder;
        GetKitErrorStream().reportError(test.code, "kit says", "kit/Source.cpp", 77);
        const std::vector<LogEntryRecorder::Entry> entries = recorder.Entries();
        // Has to be fatal, since the lines below index the first entry.
        ASSERT_EQ(static_cast<int>(entries.size()), test.entries);
        if (test.entries == 0)
            continue;
        EXPECT_EQ(entries[0].message, "kit says");
        EXPECT_EQ(entries[0].mode, test.mode);
        EXPECT_EQ(entries[0].file, test.namesKitFile ? "kit/Source.cpp" : "");
        EXPECT_EQ(entries[0].line, test.namesKitFile ? 77 : 0);
    }
}

TEST(PhysicsKitGlue, KitMemoryIsSixteenByteAligned)
{
    EnsureObjectModelStarted();
    // Sizes 1 and 24 are not multiples of 16, so the alignment cannot follow from the request
    // itself.
    for (size_t size : {1u, 24u, 4000u})
    {
        void* block = GetKitAllocator().allocate(size, "test", __FILE__, __LINE__);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
        GetKitAllocator().deallocate(block);
    }
}

TEST(PhysicsKitGlue, TheCompletionTaskIsNamedAndMarksTheStepDoneOnceItRan)
{
    EnsureSceneGraphStarted();
    CompletionTask& completion = GetMainSceneCompletionTask();
    EXPECT_STREQ(completion.getName(), "Completion Task");
    EXPECT_NE(&completion, &GetClothSceneCompletionTask());
    completion.Prepare(*GetPhysicsScene());
    EXPECT_FALSE(completion.IsDone());
    // Drops the reference that keeps the prepared task from running. The check that follows does
    // not wait, so the task must have run by the time this returns.
    completion.removeReference();
    EXPECT_TRUE(completion.IsDone()) << "ran and released through the dispatcher";
}

TEST(PhysicsKitGlue, KitTasksRunAsJobsOnTheWorkersOfTheJobQueue)
{
    EnsureObjectModelStarted();
    ScopedJobQueue queue(4);
    // A queue made with 4 reports 3 workers.
    EXPECT_EQ(GetKitJobDispatcher().getWorkerCount(), 3u);
    NotingTask task;
    GetKitJobDispatcher().submitTask(task);
    // Waits without running jobs itself, so the task can only run on a worker.
    while (!task.released.load(std::memory_order_acquire))
        std::this_thread::yield();
    EXPECT_NE(task.thread, std::this_thread::get_id());
}

TEST(PhysicsKitGlue, WithoutAJobQueueAKitTaskRunsAtOnce)
{
    EnsureObjectModelStarted();
    NotingTask task;
    GetKitJobDispatcher().submitTask(task);
    // There is no wait here: run and release must both happen inside submitTask.
    EXPECT_TRUE(task.released.load());
    EXPECT_EQ(task.thread, std::this_thread::get_id());
    EXPECT_EQ(GetKitJobDispatcher().getWorkerCount(), 0u);
}
}
