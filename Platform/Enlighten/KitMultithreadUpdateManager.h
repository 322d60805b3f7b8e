#pragma once

#include "Platform/Enlighten/KitGpuTexture.h"
#include "Platform/Enlighten/KitLights.h"
#include "Platform/Enlighten/KitThreadGroup.h"
#include "Platform/Enlighten/KitUpdateManager.h"

#include <cstdint>
#include <map>
#include <vector>

namespace gikit
{
// What an update manager is made with; the manager copies it.
struct UpdateManagerProperties
{
    GpuTextureAllocator* gpuTextureAllocator = nullptr;
    uint32_t reserved0 = 0;
    uint32_t reserved1 = 0;
    uint32_t m_IrradianceOutputFormat = 6;
    uint32_t m_CubemapOutputFormat = 6;
    uint32_t m_OutputFormatByteOrder = 1;
    uint32_t m_SolveType = 1;
    uint32_t reserved2 = 4;
    uint32_t reserved3 = 0;
    void* m_StatsProfile = nullptr;
    // Owned by the manager from then on: started on the update thread, released with the manager.
    ThreadGroup* m_ThreadGroup = nullptr;
    Limiter* m_Limiter = nullptr;
    void* m_ThreadCreationCommand = nullptr;
    int64_t m_WorkerThreadAffinity = -1;
    uint32_t m_InputLightingPrecisionHint = 0;
    bool m_UseEntireProbeSetSolver = false;
};

// The update manager that solves: it keeps the lights and the environment, and every update run
// solves the systems that need it and every probe set, each phase spread over the thread group.
class MultithreadCpuUpdateManager : public UpdateManager
{
public:
    explicit MultithreadCpuUpdateManager(const UpdateManagerProperties& properties);
    // Runs what is queued, then stops and releases the thread group.
    ~MultithreadCpuUpdateManager() override;

    const UpdateManagerProperties& GetProperties() const { return m_Properties; }

    // Queued: the light record (copied) replaces the light of the GUID; removal of an unknown
    // GUID does nothing.
    void RemoveLight(const Guid& guid);
    // On the update thread: what an update-light command runs.
    void UpdateLightOnWorker(const Guid& guid, const void* record, int32_t first, int32_t second, uint8_t directional,
                             uint8_t enabled);
    // Queued with a copy of the cube: six faces of resolution x resolution linear colours.
    void SetEnvironment(const Guid& guid, int32_t resolution, const Float4* cube);
    // Systems and probe sets lit by the environment are solved again.
    void RemoveEnvironment(const Guid& guid);
    // Every system and probe set is solved in the next run.
    void UpdateEverything();
    // -1: every system; otherwise nothing (the stand-in keeps no system indices).
    void UpdateAllSystems(int32_t which);

    // On the update thread: the lights and environment the next solve uses.
    size_t GetLightCount() const { return m_Lights.size(); }
    const std::map<Guid, SolverLight, GuidLess>& GetLights() const { return m_Lights; }
    bool HasEnvironment() const { return !m_EnvironmentCube.empty(); }
    Float4 GetEnvironmentAverage() const;

protected:
    void SolveRun() override;

private:
    void MarkAllForSolve();
    // Runs the units on the thread group (started on first use), or here without one.
    void RunPhase(std::vector<WorkerContext::Unit> units, const char* phaseName);

    UpdateManagerProperties m_Properties;
    bool m_ThreadGroupStarted = false;
    std::map<Guid, SolverLight, GuidLess> m_Lights;
    Guid m_EnvironmentGuid;
    int32_t m_EnvironmentResolution = 0;
    std::vector<Float4> m_EnvironmentCube;
};
}
