/*
 * Keeps at most one graph for a component and passes time calls on to it. Play replaces the graph,
 * sets its time mode and phase, binds the root and registers the graph. Stopping and destruction
 * end in the same teardown, which clears the pointer so that running it again has no effect. The
 * static callback walks the trees of the records it is given, one after another.
 */
#include "Runtime/Animation/Playables/GraphPlayer.h"

#include "Runtime/Animation/Playables/PlayableGraphRun.h"
#include "Runtime/Animation/Playables/PlayableTraverser.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

GraphPlayer::~GraphPlayer()
{
    DestroyGraph();
}

void GraphPlayer::CleanupBeforeDelete()
{
    if (PlayableScheduler* scheduler = GetPlayableSchedulerIfExists())
        scheduler->RemovePlayer(this);
    DestroyGraph();
    Super::CleanupBeforeDelete();
}

template<class TransferFunction>
void GraphPlayer::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFER(GraphPlayer)

void GraphPlayer::GetProcessCallbacks(dynamic_array<ProcessCallback>& callbacks)
{
    callbacks.push_back({&GraphPlayer::ProcessGraphs, PlayableGraphRun::kDefaultPreparePhase});
}

void GraphPlayer::OnGraphTopologyChanged(DirectorFrameData&, Playable*, int32_t) {}

void GraphPlayer::SetTime(double time)
{
    if (m_Graph != nullptr)
        m_Graph->SetTime(time);
}

double GraphPlayer::GetTime() const
{
    return m_Graph != nullptr ? m_Graph->GetTime() : 0.0;
}

void GraphPlayer::Play(Playable* root, ScriptingObjectPtr userObject)
{
    Stop();
    m_Graph = PlayableGraphRun::Create();
    m_Graph->SetTimeMode(static_cast<DirectorTimeMode>(GetTimeMode()));
    // Has to run before Bind, because binding already prepares the tree, and after m_Graph is set,
    // because the base version writes the phase into it.
    ConfigureGraph();
    m_Graph->Bind(root, this, -1, userObject);
    // The bind's prepare runs script callbacks, which may have stopped this player again.
    if (m_Graph != nullptr)
        m_Graph->Register();
}

void GraphPlayer::Stop()
{
    DestroyGraph();
}

void GraphPlayer::DestroyGraph()
{
    if (m_Graph == nullptr)
        return;
    m_Graph->Destroy();
    m_Graph = nullptr;
}

void GraphPlayer::ConfigureGraph()
{
    m_Graph->SetPreparePhase(PlayableGraphRun::kDefaultPreparePhase);
}

void GraphPlayer::ProcessGraphs(dynamic_array<PlayableJobRecord>& records)
{
    // A callback may destroy a player, which takes its records out of this array at once.
    for (size_t i = 0; i < records.size(); ++i)
    {
        // Copied by value, since a reference into the array could name another record once a
        // callback takes entries out.
        const PlayableJobRecord record = records[i];
        PlayableVisitor visitor = PlayableVisitor::Processing();
        PlayableTraverser(visitor, record.graph->GetFrameData(), record.root, nullptr, record.player, record.outputPort,
                          1.0f);
    }
}
