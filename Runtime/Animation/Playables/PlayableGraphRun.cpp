/*
 * Keeps one graph's bindings in parallel arrays beside its clock and its registration state. Bind
 * fills the arrays and prepares the tree once, and Register then lets the scheduler copy the
 * bindings into its own records, unless the graph is in manual mode. Destroy only marks the graph
 * and leaves a request, because the scheduler's lists may still point to it; the memory goes when
 * that request is drained, or at once when there is no scheduler.
 */
#include "Runtime/Animation/Playables/PlayableGraphRun.h"

#include "Runtime/Animation/Playable.h"
#include "Runtime/Animation/Playables/PlayableScheduler.h"
#include "Runtime/Animation/Playables/PlayableTraverser.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"

namespace
{
constexpr size_t kGraphAlignment = 16;
}

PlayableGraphRun* PlayableGraphRun::Create()
{
    PlayableGraphRun* graph = KS_NEW_ALIGNED(PlayableGraphRun, MemoryLabel::Director, kGraphAlignment)();
    GetPlayableScheduler().TrackGraph(graph);
    return graph;
}

void PlayableGraphRun::Free(PlayableGraphRun* graph)
{
    if (PlayableScheduler* scheduler = GetPlayableSchedulerIfExists())
        scheduler->ForgetGraph(graph);
    KS_DELETE(graph, MemoryLabel::Director);
}

PlayableGraphRun::~PlayableGraphRun()
{
    FreeUserObjectHandle();
}

void PlayableGraphRun::FreeUserObjectHandle()
{
    if (m_UserObjectHandle != 0)
        ScriptingGCHandleFree(m_UserObjectHandle);
    // Zeroing makes a second call harmless: Destroy frees the handle and the destructor comes here
    // again.
    m_UserObjectHandle = 0;
}

void PlayableGraphRun::SetTimeMode(DirectorTimeMode mode)
{
    m_TimeMode = mode;
    if (mode == kDirectorTimeModeManual)
        GetPlayableScheduler().UnregisterGraph(this);
}

void PlayableGraphRun::SetPreparePhase(int32_t phase)
{
    // UnregisterGraph finds the prepare records by this phase, so a change while registered would
    // leave them behind in the old phase's list.
    if (!m_Registered && phase >= 0 && phase < PlayableScheduler::kPhaseCount)
        m_PreparePhase = phase;
}

void PlayableGraphRun::Bind(Playable* root, GraphPlayer* player, int32_t port, ScriptingObjectPtr userObject)
{
    if (root == nullptr)
    {
        ErrorString("The playable you are trying to bind is null.");
        return;
    }
    if (player == nullptr)
    {
        ErrorString("The player you are trying to bind is null.");
        return;
    }
    // A failure is logged by the connection; the binding stands all the same.
    Playable::Connect(root, Playable::PlayerMarker(), -1, -1);
    m_Players.push_back(player);
    // Read after the connection is made: with 3 outputs a negative port becomes 2.
    if (port < 0)
        port = static_cast<int32_t>(root->GetOutputCount()) - 1;
    m_Ports.push_back(port);
    m_Roots.push_back(root);
    m_FrameData.frameId = 0;
    FreeUserObjectHandle();
    m_UserObjectHandle = userObject != nullptr ? ScriptingGCHandleNew(userObject, GCHandleKind::kNormal) : 0;

    PlayableVisitor visitor = PlayableVisitor::Preparing();
    PlayableTraverser(visitor, m_FrameData, root, nullptr, player, port, 1.0f);
    // One root that needs the main thread keeps the whole graph there.
    m_FrameData.jobSafe = m_FrameData.jobSafe && visitor.jobSafe;
    // Each of the four arrays has now grown by one, so one index serves them all. This hash is the
    // baseline for RunPrepareJob's first comparison.
    m_StructureHashes.push_back(visitor.hash);
}

void PlayableGraphRun::ClearBindings()
{
    m_Players.clear();
    m_Roots.clear();
    m_Ports.clear();
    m_StructureHashes.clear();
}

bool PlayableGraphRun::HasPlayer(const GraphPlayer* player) const
{
    for (GraphPlayer* bound : m_Players)
    {
        if (bound == player)
            return true;
    }
    return false;
}

void PlayableGraphRun::Register()
{
    if (m_Registered)
        return;
    m_FrameData.userObject = m_UserObjectHandle != 0 ? ScriptingGCHandleGetTarget(m_UserObjectHandle) : nullptr;
    if (m_TimeMode != kDirectorTimeModeManual)
        GetPlayableScheduler().RequestRegister(this);
    m_Registered = true;
}

void PlayableGraphRun::Unregister()
{
    if (!m_Registered)
        return;
    m_Registered = false;
    if (PlayableScheduler* scheduler = GetPlayableSchedulerIfExists())
        scheduler->RequestUnregister(this);
}

void PlayableGraphRun::Destroy()
{
    // The mark has to precede the request: the drain frees only marked graphs, and RegisterGraph
    // turns them away.
    m_Destroyed = true;
    FreeUserObjectHandle();
    m_FrameData.userObject = nullptr;
    m_Registered = false;
    // Registered or not (never, or taken out of the lists already), the request frees the graph.
    if (PlayableScheduler* scheduler = GetPlayableSchedulerIfExists())
        scheduler->RequestUnregister(this);
    else
        Free(this);
}

void PlayableGraphRun::AdvanceTime(float delta, float timeScale)
{
    m_FrameData.flags = 0;
    m_FrameData.timeScale = timeScale;
    ++m_FrameData.frameId;
    // At time 1.0 a delta of 0.5 gives previousTime 1.0 and time 1.5.
    m_FrameData.previousTime = m_FrameData.time;
    m_FrameData.time += static_cast<double>(delta);
}
