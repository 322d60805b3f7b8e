/*
 * Connects the physics kit to the engine's memory, log and job queue, and drives a scene step to
 * its end. StepKitScene prepares the completion task, hands it to the scene, then runs queued jobs
 * on the calling thread until the task's flag is set. The kit's own tasks reach that queue through
 * the dispatcher.
 */
#include "Runtime/Physics/PhysicsKitGlue.h"

#include "Platform/PhysX/KitScene.h"
#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryAllocation.h"

#include <thread>

namespace
{
constexpr int kKitAlignment = 16;

KitAllocator s_Allocator;
ErrorStream s_ErrorStream;
KitJobDispatcher s_Dispatcher;
CompletionTask s_MainSceneCompletion;
CompletionTask s_ClothSceneCompletion;
}

void* KitAllocator::allocate(size_t size, const char*, const char*, int)
{
    return AllocateWithLabel(size, kKitAlignment, MemoryLabel::Physics, kAllocateOptionNone, __FILE__, __LINE__);
}

void KitAllocator::deallocate(void* pointer)
{
    FreeWithLabel(pointer, MemoryLabel::Physics);
}

void ErrorStream::reportError(kit3d::ErrorCode code, const char* message, const char* file, int line)
{
    switch (code)
    {
    case kit3d::eDEBUG_WARNING:
    case kit3d::ePERF_WARNING: return;
    case kit3d::eDEBUG_INFO: LogSink(message, 0, "", 0, kLogModeLog, 0, 0); return;
    default: LogSink(message, 0, file, line, kLogModeError, 0, 0); return;
    }
}

void RunKitTaskJob(void* task)
{
    kit3d::BaseTask* kitTask = static_cast<kit3d::BaseTask*>(task);
    kitTask->run();
    // Release must be the last use of the task: for a completion task it sets the done flag, after
    // which the main thread may prepare it again.
    kitTask->release();
}

void KitJobDispatcher::submitTask(kit3d::BaseTask& task)
{
    if (!JobQueueExists())
    {
        RunKitTaskJob(&task);
        return;
    }
    // Nothing waits for the single job: the kit follows its tasks' references, and the step ends
    // when its completion task runs.
    JobFence fence;
    ScheduleJob(fence, &RunKitTaskJob, &task, kJobReleaseImmediately);
    fence.Clear();
}

uint32_t KitJobDispatcher::getWorkerCount() const
{
    return static_cast<uint32_t>(GetJobQueueThreadCount());
}

void CompletionTask::Prepare(kit3d::Scene& scene)
{
    // Relaxed is enough, as the task has not been handed to the kit for this step yet.
    m_Done.store(false, std::memory_order_relaxed);
    m_Scene = &scene;
    setContinuation(*scene.getTaskManager(), nullptr);
}

KitAllocator& GetKitAllocator()
{
    return s_Allocator;
}

ErrorStream& GetKitErrorStream()
{
    return s_ErrorStream;
}

KitJobDispatcher& GetKitJobDispatcher()
{
    return s_Dispatcher;
}

CompletionTask& GetMainSceneCompletionTask()
{
    return s_MainSceneCompletion;
}

CompletionTask& GetClothSceneCompletionTask()
{
    return s_ClothSceneCompletion;
}

bool StepKitScene(kit3d::Scene& scene, CompletionTask& completion, float dt)
{
    completion.Prepare(scene);
    if (!scene.simulate(dt, &completion, nullptr, 0, true))
        return false;
    // Drops the reference taken by Prepare. The task cannot run while it is held, so without this
    // the loop below would not end.
    completion.removeReference();
    while (!completion.IsDone())
    {
        // Helping with the queue keeps the step moving when the workers are busy; the thread
        // yields only when it got no job to run.
        if (!HelpExecuteOneJob())
            std::this_thread::yield();
    }
    return scene.fetchResults(true);
}
