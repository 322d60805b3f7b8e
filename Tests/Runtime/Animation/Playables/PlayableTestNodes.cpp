/*
 * Turns what the scheduler does into lines of text that tests can compare. Nodes log their
 * prepares and process calls, players log their process callbacks and topology changes, and all of
 * them write to the fixture's log, so its order is the order of the calls. The fixture keeps every
 * node and player it makes and destroys the players first, then the nodes. RunFrame plays the part
 * of the player loop for one frame.
 */
#include "PlayableTestNodes.h"

#include "Runtime/Animation/Playables/PlayableGraphRun.h"
#include "Runtime/Animation/Playables/PlayableScheduler.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <algorithm>
#include <cstdio>

namespace playable_test_nodes
{
// The %g format drops trailing zeros: frame 2 at time 1 after 0.5 gives "f2 t1 p0.5", the form the
// expected logs use.
std::string ClockText(const DirectorFrameData& frameData)
{
    char text[96];
    snprintf(text, sizeof(text), "f%u t%g p%g", frameData.frameId, frameData.time, frameData.previousTime);
    return text;
}

RecordingPlayable::RecordingPlayable(CallLog& log, std::string name, bool jobSafe)
    : Playable(nullptr),
      jobSafe(jobSafe),
      m_Log(log),
      m_Name(std::move(name))
{
}

void RecordingPlayable::PrepareFrame(const DirectorFrameData& frameData)
{
    m_Log.push_back("prepare " + m_Name + " " + ClockText(frameData));
}

void RecordingPlayable::ProcessFrame(int32_t, const DirectorFrameData& frameData, GraphPlayer*)
{
    m_Log.push_back("process " + m_Name + " " + ClockText(frameData));
}

RecordingPlayer::RecordingPlayer(CallLog& log, std::string name, int32_t preparePhase,
                                 std::vector<int32_t> processPhases)
    : GraphPlayer(MemoryLabel::BaseObject, kCreateObjectDefault),
      m_Log(log),
      m_Name(std::move(name)),
      m_PreparePhase(preparePhase),
      m_ProcessPhases(std::move(processPhases))
{
}

// The callback receives nothing but the records, so the phase number for the log comes from the
// template argument.
template<int32_t Phase>
void RecordingPlayer::Process(dynamic_array<PlayableJobRecord>& records)
{
    // The size is read again on each pass, because an action can shorten the array.
    for (size_t i = 0; i < records.size(); ++i)
    {
        auto* player = static_cast<RecordingPlayer*>(records[i].player);
        if (player->onNextProcess)
        {
            // Moved into a local and cleared before the call, so it runs once and stays alive even
            // if it destroys the player that held it. Afterwards the player is only compared by
            // address until its record is known to be in place.
            std::function<void()> action = std::move(player->onNextProcess);
            player->onNextProcess = nullptr;
            action();
            // The action may have taken records out of this array.
            if (i >= records.size() || records[i].player != player)
                continue;
        }
        player->m_Log.push_back("phase" + std::to_string(Phase) + " " + player->m_Name + " " +
                                ClockText(records[i].graph->GetFrameData()));
    }
}

void RecordingPlayer::GetProcessCallbacks(dynamic_array<ProcessCallback>& callbacks)
{
    // Indexed by phase number, so the phases given to a player must lie between 0 and 6.
    static ProcessCallbackFunction* const kByPhase[] = {&Process<0>, &Process<1>, &Process<2>, &Process<3>,
                                                        &Process<4>, &Process<5>, &Process<6>};
    for (int32_t phase : m_ProcessPhases)
        callbacks.push_back({kByPhase[phase], phase});
}

void RecordingPlayer::OnGraphTopologyChanged(DirectorFrameData&, Playable*, int32_t port)
{
    m_Log.push_back("topology " + m_Name + " port" + std::to_string(port));
}

void RecordingPlayer::ConfigureGraph()
{
    GetGraph()->SetPreparePhase(m_PreparePhase);
}

void RecordingPlayer::Unbind()
{
    ++m_UnbindCount;
}

void PlayableGraphTest::SetUp()
{
    kestrum::test::EnsureObjectModelStarted();
    // Whatever an earlier test left is applied before this one starts counting.
    GetPlayableScheduler().ExecutePhase(0);
}

void PlayableGraphTest::TearDown()
{
    // DestroyPlayer takes the player off the list, which is what ends this loop.
    while (!m_Players.empty())
        DestroyPlayer(m_Players.back());
    // Players do not own their nodes, so every node made by Node is destroyed here, and a test
    // must not destroy one itself.
    for (RecordingPlayable* node : m_Nodes)
        Playable::Destroy(node);
    // Frees the graphs of the destroyed players and the playables released by the test.
    GetPlayableScheduler().ExecutePhase(0);
    // A graph left in a list would distort the counts of the next test, as the scheduler is
    // shared.
    EXPECT_EQ(GetPlayableScheduler().GetFrameGraphCount(), 0u);
    EXPECT_EQ(GetPlayableScheduler().GetFixedGraphCount(), 0u);
}

RecordingPlayable* PlayableGraphTest::Node(const char* name, bool jobSafe)
{
    m_Nodes.push_back(KS_NEW_ALIGNED(RecordingPlayable, MemoryLabel::Director, 16)(m_Log, name, jobSafe));
    return m_Nodes.back();
}

RecordingPlayer* PlayableGraphTest::Player(const char* name, int32_t preparePhase, std::vector<int32_t> processPhases)
{
    m_Players.push_back(new RecordingPlayer(m_Log, name, preparePhase, std::move(processPhases)));
    return m_Players.back();
}

void PlayableGraphTest::DestroyPlayer(RecordingPlayer* player)
{
    // A player no longer in the list is left alone without being touched, so a second call with an
    // old pointer does nothing.
    auto found = std::find(m_Players.begin(), m_Players.end(), player);
    if (found == m_Players.end())
        return;
    m_Players.erase(found);
    player->CleanupBeforeDelete();
    delete player;
}

void PlayableGraphTest::RunFrame(float delta, int fixedSteps, float fixedStep)
{
    PlayableScheduler& scheduler = GetPlayableScheduler();
    PlayableTimeDeltas deltas;
    deltas.frameDelta = delta;
    deltas.unscaledDelta = delta;
    // Frame clocks advance before the fixed steps, and each fixed step runs phases 0 and 1 in
    // full. With three steps these two run three times, then phases 2 and up run once.
    scheduler.AdvanceFrameTimeBy(deltas);
    for (int step = 0; step < fixedSteps; ++step)
    {
        scheduler.AdvanceFixedTimeBy(fixedStep, 1.0f);
        scheduler.ExecutePhase(0);
        scheduler.ExecutePhase(1);
    }
    for (int32_t phase = 2; phase < PlayableScheduler::kPhaseCount; ++phase)
        scheduler.ExecutePhase(phase);
}
}
