/*
 * Moves the clocks of the listed graphs and runs the phases that prepare their trees and call the
 * players' process callbacks. RegisterGraph flattens each binding into a record, filed under the
 * graph's prepare phase and under the callbacks its player asks for; UnregisterGraph takes the
 * same records out. Work that must not disturb a running phase waits on four atomic stacks, which
 * ExecutePhase drains before it walks its lists. The order of those drains matters, since queued
 * requests, graphs and playables point to one another.
 */
#include "Runtime/Animation/Playables/PlayableScheduler.h"

#include "Runtime/Animation/Playable.h"
#include "Runtime/Animation/Playables/GraphPlayer.h"
#include "Runtime/Animation/Playables/PlayableGraphRun.h"
#include "Runtime/Animation/Playables/PlayableSchedulerHooks.h"
#include "Runtime/Animation/Playables/PlayableTraverser.h"
#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/AtomicStack.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"

#include <atomic>

namespace
{
std::atomic<int32_t> s_LastUniqueId{0};

// The node belongs to the stack until DrainRequests deletes it, under the same memory label; the
// payload is only pointed to.
void PushRequest(AtomicStack* stack, void* payload)
{
    AtomicNode* node = KS_NEW(AtomicNode, MemoryLabel::Director)();
    node->SetData(0, payload);
    stack->Push(node);
}

// Takes the whole stack and hands each payload to the function, latest request first.
template<class Function>
void DrainRequests(AtomicStack* stack, Function&& function)
{
    for (AtomicNode* node = stack->PopAll(); node != nullptr;)
    {
        // Link and payload are read out before the node is deleted. The function may push new
        // requests: they land on the emptied stack and wait for the next drain.
        AtomicNode* next = node->Next();
        void* payload = node->GetData(0);
        KS_DELETE(node, MemoryLabel::Director);
        function(payload);
        node = next;
    }
}

// Removes the first match without keeping the order: taking b out of [a, b, c, d] leaves [a, d,
// c]. Returns false when the value is not there.
template<class T>
bool SwapRemove(dynamic_array<T>& array, const T& value)
{
    for (size_t i = 0; i < array.size(); ++i)
    {
        if (array[i] != value)
            continue;
        array[i] = array[array.size() - 1];
        array.resize_uninitialized(array.size() - 1);
        return true;
    }
    return false;
}

// The swapped-in record is looked at again, so every record of the graph goes.
void RemoveRecordsOf(dynamic_array<PlayableJobRecord>& records, const PlayableGraphRun* graph)
{
    // With graph A, [A1, A2, B, A3] becomes [A3, A2, B], then [B, A2], then [B]; the index moves
    // on only past B.
    for (size_t i = 0; i < records.size();)
    {
        if (records[i].graph != graph)
        {
            ++i;
            continue;
        }
        records[i] = records[records.size() - 1];
        records.resize_uninitialized(records.size() - 1);
    }
}

bool Contains(const dynamic_array<PlayableGraphRun*>& graphs, const PlayableGraphRun* graph)
{
    for (const PlayableGraphRun* listed : graphs)
    {
        if (listed == graph)
            return true;
    }
    return false;
}

bool IsValidPhase(int32_t phase)
{
    return phase >= 0 && phase < PlayableScheduler::kPhaseCount;
}

float DeltaOfMode(DirectorTimeMode mode, const PlayableTimeDeltas& deltas)
{
    switch (mode)
    {
    case kDirectorTimeModeGameTime:
    case kDirectorTimeModePlayerTime: return deltas.frameDelta;
    case kDirectorTimeModeUnscaledTime: return deltas.unscaledDelta;
    // Manual mode ends here: a zero delta leaves the time where it is.
    default: return 0.0f;
    }
}
}

PlayableScheduler::PlayableScheduler()
    : m_RegisterRequests(AtomicStack::Create()),
      m_UnregisterRequests(AtomicStack::Create()),
      m_AddRequests(AtomicStack::Create()),
      m_ReleaseRequests(AtomicStack::Create())
{
    for (int32_t phase = 0; phase < kPhaseCount; ++phase)
    {
        m_PrepareJobs[phase].set_memory_label(MemoryLabel::DynamicArray);
        m_PrepareMainThread[phase].set_memory_label(MemoryLabel::DynamicArray);
    }
    // Identifiers start over with each scheduler, so the next GenerateUniqueId returns 1.
    s_LastUniqueId.store(0);
    InstallDirectorHooks();
}

PlayableScheduler::~PlayableScheduler()
{
    UninstallDirectorHooks();
    DrainUnregisterRequests();
    Reset();
    // Registrations still waiting have nobody left to serve.
    DrainRequests(m_RegisterRequests, [](void*) {});
    for (AtomicStack* stack : {m_RegisterRequests, m_UnregisterRequests, m_AddRequests, m_ReleaseRequests})
        AtomicStack::Destroy(stack);
}

void PlayableScheduler::ExecutePhase(int32_t phase)
{
    if (!IsValidPhase(phase))
        return;
    // Registrations go first because RegisterGraph reads the graph: one registered and destroyed
    // since the last phase has a request on both stacks, and draining the unregistrations first
    // would free it while the other stack still points to it.
    DrainRegisterRequests();
    DrainUnregisterRequests();
    ProcessPlayableRequests();
    // From here until the callbacks are done RequestRegister queues its graph instead of changing
    // the lists.
    m_InPhase = true;
    RunPreparesOf(phase);
    // Entries are never removed; a callback may change the record arrays, so each is read afresh.
    for (size_t i = 0; i < m_ProcessCallbacks[phase].size(); ++i)
    {
        // Registrations requested by a callback are queued, so they cannot grow the vector under
        // this reference.
        ProcessCallbackEntry& entry = m_ProcessCallbacks[phase][i];
        entry.function(entry.records);
    }
    m_InPhase = false;
}

void PlayableScheduler::DrainRegisterRequests()
{
    DrainRequests(m_RegisterRequests, [this](void* graph) { RegisterGraph(static_cast<PlayableGraphRun*>(graph)); });
}

void PlayableScheduler::DrainUnregisterRequests()
{
    // A graph may be asked for more than once; it is freed once, after all its requests.
    dynamic_array<PlayableGraphRun*> destroyed(MemoryLabel::TempAlloc);
    DrainRequests(m_UnregisterRequests, [&](void* payload) {
        auto* graph = static_cast<PlayableGraphRun*>(payload);
        UnregisterGraph(graph);
        // A graph that was merely unregistered stays alive and can register again; only a
        // destroyed one is freed.
        if (graph->IsDestroyed() && !Contains(destroyed, graph))
            destroyed.push_back(graph);
    });
    for (PlayableGraphRun* graph : destroyed)
        PlayableGraphRun::Free(graph);
}

void PlayableScheduler::RunPrepareJob(PlayableJobRecord& record)
{
    // RemovePlayer clears the player of records it cannot take out during the prepares.
    if (record.player == nullptr)
        return;
    DirectorFrameData& frameData = record.graph->GetFrameData();
    PlayableVisitor visitor = PlayableVisitor::Preparing();
    PlayableTraverser(visitor, frameData, record.root, nullptr, record.player, record.outputPort, 1.0f);
    // An equal hash means the tree has kept its structure since the last comparison, so the player
    // has nothing to learn.
    if (visitor.hash == record.structureHash)
        return;
    // Several roots of one graph may be prepared at once.
    __atomic_fetch_or(&frameData.flags, DirectorFrameData::kTopologyChanged, __ATOMIC_RELAXED);
    record.player->OnGraphTopologyChanged(frameData, record.root, record.outputPort);
    // Storing the new hash makes each change reported once. Only the record is updated: a graph
    // that registers again starts from the hash taken in Bind.
    record.structureHash = visitor.hash;
}

// Job entry point: each index prepares one record in place, so the array must keep its size until
// the fence is passed.
void PlayableScheduler::RunPrepareJobAt(void* records, unsigned index)
{
    RunPrepareJob((*static_cast<dynamic_array<PlayableJobRecord>*>(records))[index]);
}

void PlayableScheduler::RunPreparesOf(int32_t phase)
{
    m_InPrepares = true;
    dynamic_array<PlayableJobRecord>& jobs = m_PrepareJobs[phase];
    JobFence fence;
    if (!jobs.empty())
    {
        if (JobQueueExists())
            ScheduleJobForEach(fence, &RunPrepareJobAt, &jobs, static_cast<int>(jobs.size()), nullptr);
        else
        {
            for (PlayableJobRecord& record : jobs)
                RunPrepareJob(record);
        }
    }
    // These records run on the calling thread while the workers are busy with the job list.
    dynamic_array<PlayableJobRecord>& mainThread = m_PrepareMainThread[phase];
    for (size_t i = 0; i < mainThread.size(); ++i)
        RunPrepareJob(mainThread[i]);
    // The jobs point into the prepare list, so they have to finish before the flag drops and the
    // delayed removals below shrink it.
    SyncFence(fence);
    m_InPrepares = false;
    for (GraphPlayer* player : m_PlayersToRemove)
        RemovePlayerNow(player);
    m_PlayersToRemove.clear();
}

// Returns only when every index has been handled, so the caller may change the data right
// afterwards. The function must bear being called for different indexes at the same time.
void PlayableScheduler::RunForEach(void (*function)(void*, unsigned), void* userData, size_t count)
{
    if (count == 0)
        return;
    // A lone item is waited for at once: on a worker it would cost a wake-up and a sleep.
    if (!JobQueueExists() || count == 1)
    {
        for (size_t i = 0; i < count; ++i)
            function(userData, static_cast<unsigned>(i));
        return;
    }
    JobFence fence;
    ScheduleJobForEach(fence, function, userData, static_cast<int>(count), nullptr);
    SyncFence(fence);
}

void PlayableScheduler::AdvanceFrameTime()
{
    PlayableTimeDeltas deltas;
    // Without a time manager the defaults stand: both deltas 0 and scale 1, so the clocks keep
    // their time but still count the frame.
    if (const TimeManager* time = GetTimeManagerIfAny())
    {
        deltas.frameDelta = time->GetDeltaTime();
        deltas.unscaledDelta = static_cast<float>(time->GetRealDeltaTime());
        deltas.timeScale = time->GetTimeScale();
    }
    AdvanceFrameTimeBy(deltas);
}

void PlayableScheduler::AdvanceFrameTimeBy(const PlayableTimeDeltas& deltas)
{
    // Comes before the early return, so the pool is refilled even in frames with no graph to
    // advance.
    m_Pool.Refill();
    if (m_FrameGraphs.empty())
        return;
    // The jobs receive nothing but the scheduler pointer, so the deltas travel through this
    // member, which they only read.
    m_FrameDeltas = deltas;
    RunForEach(&AdvanceFrameGraphAt, this, m_FrameGraphs.size());
}

// A graph is listed once, so no two indexes touch the same clock. With a frame delta of 0.02 and
// an unscaled delta of 0.04, a graph in mode 0 moves by 0.02 and one in mode 2 by 0.04.
void PlayableScheduler::AdvanceFrameGraphAt(void* scheduler, unsigned index)
{
    const auto& self = *static_cast<PlayableScheduler*>(scheduler);
    PlayableGraphRun* graph = self.m_FrameGraphs[index];
    graph->AdvanceTime(DeltaOfMode(graph->GetTimeMode(), self.m_FrameDeltas), self.m_FrameDeltas.timeScale);
}

void PlayableScheduler::AdvanceFixedTime()
{
    if (m_FixedGraphs.empty())
        return;
    const TimeManager* time = GetTimeManagerIfAny();
    AdvanceFixedTimeBy(time != nullptr ? time->GetFixedTimestep() : 0.0f,
                       time != nullptr ? time->GetTimeScale() : 1.0f);
}

void PlayableScheduler::AdvanceFixedTimeBy(float fixedTimestep, float timeScale)
{
    if (m_FixedGraphs.empty())
        return;
    m_FixedTimestep = fixedTimestep;
    m_FixedTimeScale = timeScale;
    RunForEach(&AdvanceFixedGraphAt, this, m_FixedGraphs.size());
}

void PlayableScheduler::AdvanceFixedGraphAt(void* scheduler, unsigned index)
{
    const auto& self = *static_cast<PlayableScheduler*>(scheduler);
    // The time mode is not consulted: a listed fixed-step graph moves by the timestep even in
    // unscaled mode.
    self.m_FixedGraphs[index]->AdvanceTime(self.m_FixedTimestep, self.m_FixedTimeScale);
}

void PlayableScheduler::RequestRegister(PlayableGraphRun* graph)
{
    if (m_InPhase)
        PushRequest(m_RegisterRequests, graph);
    else
        RegisterGraph(graph);
}

void PlayableScheduler::RequestUnregister(PlayableGraphRun* graph)
{
    PushRequest(m_UnregisterRequests, graph);
}

void PlayableScheduler::RegisterGraph(PlayableGraphRun* graph)
{
    // A graph asked for twice is listed once; one destroyed since it asked (its player may be gone
    // with it) is not listed at all.
    if (graph->IsDestroyed() || Contains(m_FrameGraphs, graph) || Contains(m_FixedGraphs, graph))
        return;
    // Phase 0 puts the graph on the fixed-step clock, phases 1 to 6 on the per-frame clock. The
    // same number picks the prepare list.
    const int32_t phase = graph->GetPreparePhase();
    (phase != 0 ? m_FrameGraphs : m_FixedGraphs).push_back(graph);
    dynamic_array<ProcessCallback> callbacks(MemoryLabel::TempAlloc);
    for (size_t binding = 0; binding < graph->GetBindingCount(); ++binding)
    {
        // The record is a copy of the binding, so bindings added to the graph later are not seen
        // until it is registered anew.
        const PlayableJobRecord record = {graph, graph->GetPlayer(binding), graph->GetPort(binding),
                                          graph->GetRoot(binding), graph->GetStructureHash(binding)};
        (graph->GetFrameData().jobSafe ? m_PrepareJobs : m_PrepareMainThread)[phase].push_back(record);

        callbacks.clear();
        record.player->GetProcessCallbacks(callbacks);
        for (const ProcessCallback& callback : callbacks)
        {
            // A callback that names a phase outside 0 to 6 is dropped without a message.
            if (!IsValidPhase(callback.phase))
                continue;
            // Entries are keyed by function: two players asking for the same one in the same phase
            // share an entry, and it is called once with both records.
            std::vector<ProcessCallbackEntry>& entries = m_ProcessCallbacks[callback.phase];
            ProcessCallbackEntry* entry = nullptr;
            for (ProcessCallbackEntry& candidate : entries)
            {
                if (candidate.function == callback.function)
                    entry = &candidate;
            }
            if (entry == nullptr)
            {
                // The entry outlives its records, so a process callback must accept an empty array
                // once its graphs have left.
                entries.emplace_back();
                entry = &entries.back();
                entry->function = callback.function;
            }
            entry->records.push_back(record);
        }
    }
}

void PlayableScheduler::UnregisterGraph(PlayableGraphRun* graph)
{
    const bool fromFrameList = SwapRemove(m_FrameGraphs, graph);
    const bool fromFixedList = SwapRemove(m_FixedGraphs, graph);
    // An unlisted graph has no records to remove, which makes repeated requests for one graph
    // harmless.
    if (!fromFrameList && !fromFixedList)
        return;
    const int32_t phase = graph->GetPreparePhase();
    // Both prepare lists are searched, because a later Bind may have cleared jobSafe since the
    // records were filed.
    RemoveRecordsOf(m_PrepareJobs[phase], graph);
    RemoveRecordsOf(m_PrepareMainThread[phase], graph);
    // Unlike the prepare records, callback records can sit in any phase, whatever the graph's own
    // phase is.
    for (std::vector<ProcessCallbackEntry>& entries : m_ProcessCallbacks)
    {
        for (ProcessCallbackEntry& entry : entries)
            RemoveRecordsOf(entry.records, graph);
    }
}

void PlayableScheduler::RemovePlayer(GraphPlayer* player)
{
    if (!m_InPrepares)
    {
        RemovePlayerNow(player);
        return;
    }
    // The prepare lists are being walked: the records stay until the prepares are done, but none
    // calls the player any more.
    for (dynamic_array<PlayableJobRecord>& records : m_PrepareMainThread)
    {
        for (PlayableJobRecord& record : records)
        {
            if (record.player == player)
                record.player = nullptr;
        }
    }
    m_PlayersToRemove.push_back(player);
}

void PlayableScheduler::RemovePlayerNow(GraphPlayer* player)
{
    // Collected first, since UnregisterGraph reorders and shrinks the very lists walked here. The
    // player is only compared by address, never called, so a removal put off during the prepares
    // needs no living player.
    dynamic_array<PlayableGraphRun*> owned(MemoryLabel::TempAlloc);
    for (const dynamic_array<PlayableGraphRun*>* list : {&m_FrameGraphs, &m_FixedGraphs})
    {
        for (PlayableGraphRun* graph : *list)
        {
            if (graph->HasPlayer(player) && graph->GetBindingCount() == 1)
                owned.push_back(graph);
        }
    }
    for (PlayableGraphRun* graph : owned)
        UnregisterGraph(graph);
}

void PlayableScheduler::AddPlayable(Playable* playable)
{
    PushRequest(m_AddRequests, playable);
}

void PlayableScheduler::ReleasePlayable(Playable* playable)
{
    if (playable == nullptr)
        return;
    ScriptingObjectPtr scriptObject = Playable::GetScriptObject(playable);
    // A playable is destroyed once, whoever asks again (a reset after script code released it).
    if (!playable->MarkReleaseRequested())
        return;
    // The link is cut only if the script object still names this playable; a record pointing
    // elsewhere is left alone.
    if (scriptObject != nullptr && GetNativeRecord(scriptObject) == playable)
        SetNativeRecord(scriptObject, nullptr);
    PushRequest(m_ReleaseRequests, playable);
}

void PlayableScheduler::ProcessPlayableRequests()
{
    // Additions go first: a playable made and released between two phases must be in the live list
    // before it is taken out, or its pointer would be added after its destruction.
    DrainRequests(m_AddRequests,
                  [this](void* playable) { m_LivePlayables.push_back(static_cast<Playable*>(playable)); });
    dynamic_array<Playable*> released(MemoryLabel::TempAlloc);
    DrainRequests(m_ReleaseRequests, [&](void* playable) { released.push_back(static_cast<Playable*>(playable)); });
    if (released.empty())
        return;
    // Has to run before the first playable is destroyed, because it asks the roots themselves
    // whether they were released.
    UnbindGraphsWithReleasedRoots();
    for (Playable* playable : released)
    {
        SwapRemove(m_LivePlayables, playable);
        DestroyPlayable(playable);
    }
}

void PlayableScheduler::UnbindGraphsWithReleasedRoots()
{
    dynamic_array<GraphPlayer*> players(MemoryLabel::TempAlloc);
    // Walks the tracked graphs rather than the clock lists, so manual and unregistered graphs lose
    // their released roots too.
    for (size_t i = 0; i < m_Graphs.size(); ++i)
    {
        PlayableGraphRun* graph = m_Graphs[i];
        // A destroyed graph's players may be gone already; it is freed at the next phase start.
        if (graph->IsDestroyed())
            continue;
        bool releasedRoot = false;
        // One released root is enough: the graph then loses all its bindings, including those to
        // roots that live on.
        for (size_t binding = 0; binding < graph->GetBindingCount(); ++binding)
            releasedRoot = releasedRoot || graph->GetRoot(binding)->IsReleaseRequested();
        if (!releasedRoot)
            continue;
        UnregisterGraph(graph);
        // The players are copied out because ClearBindings empties the graph's own array, and
        // Unbind is to find the graph already without bindings.
        players.clear();
        for (size_t binding = 0; binding < graph->GetBindingCount(); ++binding)
            players.push_back(graph->GetPlayer(binding));
        graph->ClearBindings();
        for (GraphPlayer* player : players)
            player->Unbind();
    }
}

void PlayableScheduler::DestroyPlayable(Playable* playable)
{
    playable->ReleaseScriptHandle();
    Playable::Destroy(playable);
}

int16_t PlayableScheduler::GetScriptCallbacks(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return -1;
    const auto cached = m_ScriptCallbackCache.find(klass);
    if (cached != m_ScriptCallbackCache.end())
        return cached->second;
    const CoreScriptingClasses* classes = GetCoreScriptingClasses();
    ScriptingClassPtr playableBase = classes != nullptr ? classes->playable : nullptr;
    // A generic instantiation shares the callbacks of the class it was made from.
    ScriptingClassPtr searched = klass;
    // Climbs from an instantiation to the first class that is not inflated, stopping early at the
    // playable base or where there is no parent.
    while (searched != playableBase && ScriptingClassIsInflated(searched) && ScriptingClassGetParent(searched))
        searched = ScriptingClassGetParent(searched);
    if (searched != klass)
    {
        const auto parent = m_ScriptCallbackCache.find(searched);
        // The result is cached under the class found by the climb, not under the instantiation,
        // which repeats the climb at each request.
        if (parent != m_ScriptCallbackCache.end())
            return parent->second;
    }
    ScriptPlayableCallbacks callbacks{};
    if (!callbacks.FindOn(searched, playableBase))
    {
        // Remembering the failure spares a class without callbacks a second search.
        m_ScriptCallbackCache[searched] = -1;
        return -1;
    }
    m_ScriptCallbacks.push_back(callbacks);
    // Taken after the push, so the first entry gets index 1 and 0 never names one.
    const auto index = static_cast<int16_t>(m_ScriptCallbacks.size());
    m_ScriptCallbackCache[searched] = index;
    return index;
}

const ScriptPlayableCallbacks* PlayableScheduler::GetScriptCallbacksAt(int16_t index) const
{
    if (index < 1 || static_cast<size_t>(index) > m_ScriptCallbacks.size())
        return nullptr;
    // Index 1 reads element 0. The pointer leads into the table itself, so it holds only until the
    // table grows or is reset.
    return &m_ScriptCallbacks[static_cast<size_t>(index) - 1];
}

void PlayableScheduler::Reset()
{
    // Indexes handed out earlier mean nothing after this; classes have to be looked up again.
    m_ScriptCallbackCache.clear();
    m_ScriptCallbacks.clear();
    m_ScriptCallbacks.shrink_to_fit();
    dynamic_array<Playable*> live(MemoryLabel::TempAlloc);
    live.assign(m_LivePlayables.begin(), m_LivePlayables.end());
    for (Playable* playable : live)
        ReleasePlayable(playable);
    // ReleasePlayable only queues; this call is what destroys the playables before Reset returns.
    ProcessPlayableRequests();
}

void PlayableScheduler::UnbindAll()
{
    // Frees the destroyed graphs first, because their players may be gone and must not be unbound
    // below.
    DrainUnregisterRequests();
    dynamic_array<PlayableGraphRun*> graphs(MemoryLabel::TempAlloc);
    // Working on copies keeps the walk independent of what Unbind does to the lists.
    graphs.assign(m_FrameGraphs.begin(), m_FrameGraphs.end());
    for (PlayableGraphRun* graph : m_FixedGraphs)
        graphs.push_back(graph);
    dynamic_array<GraphPlayer*> players(MemoryLabel::TempAlloc);
    for (PlayableGraphRun* graph : graphs)
    {
        players.clear();
        for (size_t binding = 0; binding < graph->GetBindingCount(); ++binding)
            players.push_back(graph->GetPlayer(binding));
        for (GraphPlayer* player : players)
            player->Unbind();
    }
    // Graphs in neither list, such as manual ones, are reached here through the check for released
    // roots.
    Reset();
}

void PlayableScheduler::TrackGraph(PlayableGraphRun* graph)
{
    m_Graphs.push_back(graph);
}

void PlayableScheduler::ForgetGraph(PlayableGraphRun* graph)
{
    SwapRemove(m_Graphs, graph);
}

int32_t GenerateUniqueId()
{
    // The addition returns the old value, hence the 1 on top: from 0 the caller gets 1. Being
    // atomic, it gives concurrent callers different numbers.
    return s_LastUniqueId.fetch_add(1, std::memory_order_seq_cst) + 1;
}
