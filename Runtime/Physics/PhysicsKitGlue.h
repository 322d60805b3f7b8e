#pragma once

#include "Platform/PhysX/KitFoundation.h"
#include "Platform/PhysX/KitTask.h"

#include <atomic>

namespace kit3d
{
class Scene;
}

// What the 3D physics kit asks of its host, built on the engine's own services: memory under the
// Physics label, the engine log, the engine job queue, and the task whose run ends a scene step.
// One instance of each lives for the whole process (two completion tasks: main and cloth scene).

class KitAllocator : public kit3d::AllocatorCallback
{
public:
    void* allocate(size_t size, const char* typeName, const char* fileName, int line) override;
    void deallocate(void* pointer) override;
};

// Debug and performance warnings are dropped, debug information is a plain log line, everything
// else an error naming the kit's file and line.
class ErrorStream : public kit3d::ErrorCallback
{
public:
    void reportError(kit3d::ErrorCode code, const char* message, const char* file, int line) override;
};

// Every kit task becomes one engine job; without a job queue the task runs at once.
class KitJobDispatcher : public kit3d::CpuDispatcher
{
public:
    void submitTask(kit3d::BaseTask& task) override;
    uint32_t getWorkerCount() const override;
};

// The engine job that runs one kit task on a worker.
void RunKitTaskJob(void* task);

// Marks a scene step as finished. The flag is written by whichever thread runs the task and
// polled by the main thread, so it is published with release and read with acquire. It is set
// once the worker is done with the task (after its release), so that the main thread may prepare
// the task for the next step as soon as it sees the flag.
class CompletionTask : public kit3d::LightCpuTask
{
public:
    void run() override {}
    void release() override
    {
        kit3d::LightCpuTask::release();
        m_Done.store(true, std::memory_order_release);
    }
    const char* getName() const override { return "Completion Task"; }

    // Ready for a step of the scene: one reference, no continuation, not done.
    void Prepare(kit3d::Scene& scene);
    bool IsDone() const { return m_Done.load(std::memory_order_acquire); }
    kit3d::Scene* GetScene() const { return m_Scene; }

private:
    std::atomic<bool> m_Done{false};
    kit3d::Scene* m_Scene = nullptr;
};

KitAllocator& GetKitAllocator();
ErrorStream& GetKitErrorStream();
KitJobDispatcher& GetKitJobDispatcher();
CompletionTask& GetMainSceneCompletionTask();
CompletionTask& GetClothSceneCompletionTask();

// Steps the scene by dt: the kit's tasks run as engine jobs, and the main thread runs queued jobs
// itself until the step's completion task ran; then the step's results are fetched.
bool StepKitScene(kit3d::Scene& scene, CompletionTask& completion, float dt);
