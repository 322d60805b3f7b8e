#pragma once

#include "Runtime/Animation/Playables/PlayableConnections.h"
#include "Runtime/Animation/Playables/ScriptPlayableCallbacks.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>
#include <map>
#include <vector>

class AtomicStack;
class GraphPlayer;
class Playable;
class PlayableGraphRun;

// One (graph, root) as a phase prepares or processes it; flat, so that lists of them are cheap.
struct PlayableJobRecord
{
    PlayableGraphRun* graph;
    GraphPlayer* player;
    int32_t outputPort;
    Playable* root;
    // The tree's hash at its last prepare; kept only in the prepare lists.
    uint64_t structureHash;
};

typedef void ProcessCallbackFunction(dynamic_array<PlayableJobRecord>& records);

// What a player asks for: the function, called once in the phase with every record that asked for it.
struct ProcessCallback
{
    ProcessCallbackFunction* function;
    int32_t phase;
};

struct ProcessCallbackEntry
{
    ProcessCallbackFunction* function = nullptr;
    dynamic_array<PlayableJobRecord> records{MemoryLabel::DynamicArray};
};

// The deltas the clock jobs read, taken on the main thread before they run.
struct PlayableTimeDeltas
{
    // Time modes 0 and 1.
    float frameDelta = 0.0f;
    // Time mode 2: the real time since the previous frame.
    float unscaledDelta = 0.0f;
    float timeScale = 1.0f;
};

// The scheduler of every playable tree: once per frame (or per fixed step) it advances each graph's
// clock; at seven points of the frame, the phases, it prepares the graphs listed for that phase (on
// worker threads where the whole tree allows it) and then calls the players' process callbacks. It owns
// the live script playables and destroys released ones at phase starts, where no tree is walked.
// Requests may come from any thread; everything else runs on the main thread.
class PlayableScheduler
{
public:
    static constexpr int32_t kPhaseCount = 7;

    PlayableScheduler();
    ~PlayableScheduler();
    PlayableScheduler(const PlayableScheduler&) = delete;
    PlayableScheduler& operator=(const PlayableScheduler&) = delete;

    // The phase: requests first (registrations latest first, unregistrations, new and released
    // playables), then the prepares, then every process callback of the phase in table order.
    void ExecutePhase(int32_t phase);
    // Before the fixed-step loop: refills the connection pool, then advances the per-frame graphs.
    void AdvanceFrameTime();
    void AdvanceFrameTimeBy(const PlayableTimeDeltas& deltas);
    // At the start of every fixed step: advances the fixed-step graphs by the fixed timestep.
    void AdvanceFixedTime();
    void AdvanceFixedTimeBy(float fixedTimestep, float timeScale);

    // Outside a phase the graph registers at once; inside one, at the next phase start.
    void RequestRegister(PlayableGraphRun* graph);
    // Always at the next phase start, so that no list being walked changes.
    void RequestUnregister(PlayableGraphRun* graph);
    void RegisterGraph(PlayableGraphRun* graph);
    void UnregisterGraph(PlayableGraphRun* graph);
    // A player being destroyed: its single-player graphs leave every list at once.
    void RemovePlayer(GraphPlayer* player);

    // Every new script playable; it joins the live list at the next phase start.
    void AddPlayable(Playable* playable);
    // Script code sees the playable as gone at once; it is destroyed at the next phase start. A second
    // request for the same playable is ignored.
    void ReleasePlayable(Playable* playable);
    // Applies the pending new and released playables now, as a phase start does.
    void ProcessPlayableRequests();

    // The 1-based index of the class's callbacks, or -1 when it defines none; cached per class.
    int16_t GetScriptCallbacks(ScriptingClassPtr klass);
    // Null for an index that names no entry.
    const ScriptPlayableCallbacks* GetScriptCallbacksAt(int16_t index) const;

    // Forgets the script classes and destroys every live playable (after a scene unload, on leaving
    // play). Graphs whose roots go are unregistered and their players unbound first.
    void Reset();
    // At shutdown: every bound player is unbound, then Reset.
    void UnbindAll();

    PlayableConnectionsPool& GetConnectionsPool() { return m_Pool; }
    bool IsInPhase() const { return m_InPhase; }
    size_t GetLivePlayableCount() const { return m_LivePlayables.size(); }
    size_t GetFrameGraphCount() const { return m_FrameGraphs.size(); }
    size_t GetFixedGraphCount() const { return m_FixedGraphs.size(); }
    size_t GetPrepareRecordCount(int32_t phase) const
    {
        return m_PrepareJobs[phase].size() + m_PrepareMainThread[phase].size();
    }
    size_t GetPrepareJobRecordCount(int32_t phase) const { return m_PrepareJobs[phase].size(); }
    size_t GetScriptCallbackTableSize() const { return m_ScriptCallbacks.size(); }

private:
    void DrainRegisterRequests();
    void DrainUnregisterRequests();
    void RunPreparesOf(int32_t phase);
    void RemovePlayerNow(GraphPlayer* player);
    // Graphs whose roots are about to be destroyed leave the lists and lose their bindings.
    void UnbindGraphsWithReleasedRoots();
    void DestroyPlayable(Playable* playable);
    static void RunPrepareJob(PlayableJobRecord& record);
    static void RunPrepareJobAt(void* records, unsigned index);
    static void AdvanceFrameGraphAt(void* scheduler, unsigned index);
    static void AdvanceFixedGraphAt(void* scheduler, unsigned index);
    void RunForEach(void (*function)(void*, unsigned), void* userData, size_t count);

    dynamic_array<PlayableJobRecord> m_PrepareJobs[kPhaseCount];
    dynamic_array<PlayableJobRecord> m_PrepareMainThread[kPhaseCount];
    std::vector<ProcessCallbackEntry> m_ProcessCallbacks[kPhaseCount];
    dynamic_array<PlayableGraphRun*> m_FrameGraphs{MemoryLabel::DynamicArray};
    dynamic_array<PlayableGraphRun*> m_FixedGraphs{MemoryLabel::DynamicArray};
    std::map<ScriptingClassPtr, int16_t> m_ScriptCallbackCache;
    dynamic_array<ScriptPlayableCallbacks> m_ScriptCallbacks{MemoryLabel::DynamicArray};
    bool m_InPhase = false;
    // While prepares run a destroyed player's records stay put; they go once the prepares are done.
    bool m_InPrepares = false;
    dynamic_array<GraphPlayer*> m_PlayersToRemove{MemoryLabel::DynamicArray};
    dynamic_array<Playable*> m_LivePlayables{MemoryLabel::DynamicArray};
    // Every graph made and not yet freed, listed or not, so that none keeps a destroyed root.
    dynamic_array<PlayableGraphRun*> m_Graphs{MemoryLabel::DynamicArray};

    AtomicStack* m_RegisterRequests;
    AtomicStack* m_UnregisterRequests;
    AtomicStack* m_AddRequests;
    AtomicStack* m_ReleaseRequests;
    PlayableConnectionsPool m_Pool;

    PlayableTimeDeltas m_FrameDeltas;
    float m_FixedTimestep = 0.0f;
    float m_FixedTimeScale = 1.0f;

    friend class PlayableGraphRun;
    void TrackGraph(PlayableGraphRun* graph);
    void ForgetGraph(PlayableGraphRun* graph);
};

// The scheduler; made on first use, which also installs its player-loop hooks and engine callbacks.
PlayableScheduler& GetPlayableScheduler();
// Null before first use and after the runtime clean-up.
PlayableScheduler* GetPlayableSchedulerIfExists();
// The next script playable identifier (the first is 1).
int32_t GenerateUniqueId();
