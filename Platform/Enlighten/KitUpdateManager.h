#pragma once

#include "Platform/Enlighten/KitSystem.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace gikit
{
// What the host tells the solver about the whole scene: how strongly indirect light is output and
// bounces, and how large a change must be before a system is solved again. The fields without a
// name the host knows are the kit's own; the host passes them unchanged.
#pragma pack(push, 1)
struct UpdateParameters
{
    int32_t mode = 1;
    float indirectOutputScale = 1.0f;
    float bounceScale = 0.9f;
    float temporalCoherenceThreshold = 1.0f;
    float unnamedFloat0 = 0.0625f;
    float unnamedFloat1 = 1.0f;
    int32_t unnamedInt = 0;
    uint8_t unnamedBytes[5] = {0, 1, 1, 1, 0};
};
#pragma pack(pop)
static_assert(sizeof(UpdateParameters) == 33);

struct GuidLess
{
    bool operator()(const Guid& a, const Guid& b) const
    {
        return a.first < b.first || (a.first == b.first && a.second < b.second);
    }
};

// Owns the registered systems and probe sets and changes them only on its update thread, through
// commands that run in the order they were submitted. Until the first tick starts the thread a
// command runs at once on the submitting thread. The host derives it to make its own systems.
class UpdateManager
{
public:
    using Command = std::function<void(UpdateManager&)>;

    UpdateManager() = default;
    // Runs what is queued, stops the thread and frees every registered system and probe set. A
    // derived manager whose systems reach its own members flushes in its own destructor first.
    virtual ~UpdateManager();
    UpdateManager(const UpdateManager&) = delete;
    UpdateManager& operator=(const UpdateManager&) = delete;

    // A new system or probe set, not yet registered; null when a data object is missing, the core
    // and workspace belong to different systems, or the kit cannot allocate.
    System* AllocateSystem(const RadiosityCore* core, const InputWorkspace* workspace, const VisibilityData* visibility,
                           uint32_t outputFlags);
    ProbeSet* AllocateProbeSet(const ProbeSetCore* core, const void* positions, int32_t coefficientCount,
                               float* output);

    // Registration hands the object to the manager; false (and the object freed) for null or a GUID
    // registered already. A system asks the host for its output textures on the registering thread,
    // so the host makes them where it owns them. Removal frees the object on the update thread; an
    // unknown GUID does nothing.
    bool AddSystem(System* system);
    void RemoveSystem(const Guid& guid);
    bool AddProbeSet(ProbeSet* probeSet);
    void RemoveProbeSet(const Guid& guid);

    void Submit(Command command);
    // A command: the scene's parameters for the next solves.
    void SetUpdateParameters(const UpdateParameters& parameters);
    // Returns when every submitted command has run.
    void Flush();
    // True while an update run is queued or running.
    bool IsBusy() const;
    // True when nothing is queued or running.
    bool IsIdle() const;
    // Starts the update thread on first use and queues one update run unless one is in flight or
    // no system or probe set is registered. Call it on the thread that registers.
    void Tick();

    // On the update thread (inside a command): the registered objects, null for an unknown GUID.
    System* FindSystem(const Guid& guid) const;
    ProbeSet* FindProbeSet(const Guid& guid) const;
    const UpdateParameters& GetUpdateParameters() const { return m_Parameters; }
    // Completed update runs, for the host's diagnostics.
    uint64_t GetCompletedRunCount() const;

protected:
    virtual System* CreateSystem(const RadiosityCore& core, const InputWorkspace& workspace,
                                 const VisibilityData* visibility, uint32_t outputFlags) = 0;
    // Each update run ends with it, on the update thread, after the outputs are attached.
    virtual void SolveRun() {}
    // On the update thread: what is registered.
    const std::map<Guid, System*, GuidLess>& RegisteredSystems() const { return m_Systems; }
    const std::map<Guid, ProbeSet*, GuidLess>& RegisteredProbeSets() const { return m_ProbeSets; }

private:
    void RunUpdateThread();
    void RunUpdate();

    UpdateParameters m_Parameters;
    std::map<Guid, System*, GuidLess> m_Systems;
    std::map<Guid, ProbeSet*, GuidLess> m_ProbeSets;
    // The submitting thread's view of what is registered, to refuse a second registration at once.
    std::set<Guid, GuidLess> m_AddedSystems;
    std::set<Guid, GuidLess> m_AddedProbeSets;

    mutable std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Drained;
    std::deque<Command> m_Queue;
    bool m_Executing = false;
    bool m_RunInFlight = false;
    bool m_Stopping = false;
    uint64_t m_CompletedRuns = 0;
    std::thread m_Thread;
};
}
