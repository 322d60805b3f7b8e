/*
 * Turns queued light and environment changes into solved systems and probe sets. Host-facing calls
 * pack their arguments into commands for Submit, and those commands change the stored lights and
 * cube and flag the systems. SolveRun then takes a snapshot of both, and RunPhase shares the
 * resulting units among the group's threads, systems first and probe sets after.
 */
#include "Platform/Enlighten/KitMultithreadUpdateManager.h"

#include "Platform/Enlighten/KitSolver.h"

namespace gikit
{
MultithreadCpuUpdateManager::MultithreadCpuUpdateManager(const UpdateManagerProperties& properties)
    : m_Properties(properties)
{
}

// The flush happens here, not in the base destructor, because queued commands cast the manager to
// this class and touch its lights and cube.
MultithreadCpuUpdateManager::~MultithreadCpuUpdateManager()
{
    // Nothing may run on the group once it is gone.
    Flush();
    if (m_Properties.m_ThreadGroup != nullptr)
    {
        // RunPhase starts the group with the first phase that has work, so a manager that never
        // solved anything releases a group that was never started.
        if (m_ThreadGroupStarted)
            m_Properties.m_ThreadGroup->Stop();
        m_Properties.m_ThreadGroup->Release();
        m_Properties.m_ThreadGroup = nullptr;
    }
}

void MultithreadCpuUpdateManager::RemoveLight(const Guid& guid)
{
    Submit([guid](UpdateManager& manager) {
        auto& self = static_cast<MultithreadCpuUpdateManager&>(manager);
        if (self.m_Lights.erase(guid) > 0)
            self.MarkAllForSolve();
    });
}

void MultithreadCpuUpdateManager::UpdateLightOnWorker(const Guid& guid, const void* record, int32_t, int32_t, uint8_t,
                                                      uint8_t enabled)
{
    SolverLight light;
    if (!ReadLightRecord(record, light))
        return;
    if (enabled != 0)
        m_Lights[guid] = light;
    else
        m_Lights.erase(guid);
    MarkAllForSolve();
}

void MultithreadCpuUpdateManager::SetEnvironment(const Guid& guid, int32_t resolution, const Float4* cube)
{
    if (resolution <= 0 || cube == nullptr)
        return;
    // Copied before queueing, so the caller may free the cube on return. Resolution 4 copies 4 * 4
    // * 6 = 96 colours; widening to size_t first keeps the product out of int32_t.
    std::vector<Float4> copy(cube, cube + size_t(resolution) * size_t(resolution) * 6);
    Submit([guid, resolution, copy = std::move(copy)](UpdateManager& manager) mutable {
        auto& self = static_cast<MultithreadCpuUpdateManager&>(manager);
        self.m_EnvironmentGuid = guid;
        self.m_EnvironmentResolution = resolution;
        self.m_EnvironmentCube = std::move(copy);
        self.MarkAllForSolve();
    });
}

void MultithreadCpuUpdateManager::RemoveEnvironment(const Guid& guid)
{
    Submit([guid](UpdateManager& manager) {
        auto& self = static_cast<MultithreadCpuUpdateManager&>(manager);
        // One environment is kept at a time, so a late removal of A after B was set must not clear
        // B.
        if (self.m_EnvironmentCube.empty() || self.m_EnvironmentGuid != guid)
            return;
        self.m_EnvironmentCube.clear();
        self.m_EnvironmentResolution = 0;
        self.MarkAllForSolve();
    });
}

void MultithreadCpuUpdateManager::UpdateEverything()
{
    Submit([](UpdateManager& manager) { static_cast<MultithreadCpuUpdateManager&>(manager).MarkAllForSolve(); });
}

void MultithreadCpuUpdateManager::UpdateAllSystems(int32_t which)
{
    if (which == -1)
        UpdateEverything();
}

Float4 MultithreadCpuUpdateManager::GetEnvironmentAverage() const
{
    return AverageEnvironment(m_EnvironmentCube);
}

// Probe sets carry no such flag: SolveRun solves them in every run.
void MultithreadCpuUpdateManager::MarkAllForSolve()
{
    for (const auto& entry : RegisteredSystems())
        entry.second->RequestSolve();
}

void MultithreadCpuUpdateManager::SolveRun()
{
    std::vector<SolverLight> lights;
    for (const auto& entry : m_Lights)
        lights.push_back(entry.second);
    const Float4 environment = GetEnvironmentAverage();

    // The units refer to this function's locals, which works because RunPhase returns only after
    // the units have finished. A system whose solve throws before MarkOutputsUpdated keeps its
    // flags and is tried again in the next run.
    std::vector<WorkerContext::Unit> systems;
    for (const auto& entry : RegisteredSystems())
        if (entry.second->NeedsSolve())
            systems.push_back(
                [system = entry.second, &environment, &lights] { SolveSystem(*system, environment, lights); });
    RunPhase(std::move(systems), "Enlighten Solvers");

    std::vector<WorkerContext::Unit> probeSets;
    for (const auto& entry : RegisteredProbeSets())
        probeSets.push_back(
            [probeSet = entry.second, &environment, &lights] { SolveProbeSet(*probeSet, environment, lights); });
    RunPhase(std::move(probeSets), "Enlighten Dynamic Object Interpolation");
}

void MultithreadCpuUpdateManager::RunPhase(std::vector<WorkerContext::Unit> units, const char* phaseName)
{
    if (units.empty())
        return;
    WorkerContext context(std::move(units));
    ThreadGroup* group = m_Properties.m_ThreadGroup;
    if (group == nullptr || group->GetNumThreads() <= 0)
    {
        while (RunTask(&context, 0))
        {
        }
        return;
    }
    if (!m_ThreadGroupStarted)
    {
        group->Start();
        m_ThreadGroupStarted = true;
    }
    // The tasks share one context, so threads pull units as they become free: 4 threads and 10
    // units make 4 tasks, not 10.
    std::vector<ThreadGroupTask> tasks(size_t(group->GetNumThreads()));
    for (size_t i = 0; i < tasks.size(); ++i)
        tasks[i] = ThreadGroupTask{&context, m_Properties.m_Limiter, int32_t(i)};
    group->Execute(tasks.data(), phaseName);
    // A limiter may have stopped the threads early: what is left runs here.
    while (RunTask(&context, 0))
    {
    }
}
}
