// The scheduler's frame: clocks, the seven phases' prepares and process callbacks, registration and
// removal inside and outside a phase.

#include "PlayableTestNodes.h"
#include "Runtime/Animation/Playables/PlayableGraphRun.h"
#include "Runtime/Animation/Playables/PlayableScheduler.h"
#include "Runtime/Animation/Playables/PlayableSchedulerHooks.h"
#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

namespace playable_test_nodes
{
namespace
{
// Adds a shortcut for the common setup, a player whose one node carries the same name, so log
// entries of both can be matched.
class PlayableSchedulerTest : public PlayableGraphTest
{
protected:
    // A player in the given phases playing a one-node tree; the bind's own prepare is left out of the log.
    RecordingPlayer* Playing(const char* name, int32_t preparePhase, std::vector<int32_t> processPhases)
    {
        RecordingPlayer* player = Player(name, preparePhase, std::move(processPhases));
        player->Play(Node(name), nullptr);
        m_Log.clear();
        return player;
    }
};

// The fixed graph prepares in phase 0 and processes in phase 1, and the animate graph prepares in
// 3 and processes in 4, which shows that the two phases of a player are independent. Within one
// phase, prepares come before process callbacks.
TEST_F(PlayableSchedulerTest, PhasesPrepareThenProcessTheirGraphsOncePerFrameOrFixedStep)
{
    Playing("fixed", 0, {1});
    Playing("update", 2, {2});
    Playing("animate", 3, {4});
    Playing("render", 6, {6});

    struct Case
    {
        int fixedSteps;
        CallLog expected;
    };
    // Frame graphs advance once per frame; the fixed-step graph once per step, never with the frame.
    const Case cases[] = {
        {0,
         {"prepare update f1 t0.5 p0", "phase2 update f1 t0.5 p0", "prepare animate f1 t0.5 p0",
          "phase4 animate f1 t0.5 p0", "prepare render f1 t0.5 p0", "phase6 render f1 t0.5 p0"}},
        {1,
         {"prepare fixed f1 t0.25 p0", "phase1 fixed f1 t0.25 p0", "prepare update f2 t1 p0.5",
          "phase2 update f2 t1 p0.5", "prepare animate f2 t1 p0.5", "phase4 animate f2 t1 p0.5",
          "prepare render f2 t1 p0.5", "phase6 render f2 t1 p0.5"}},
        {3,
         {"prepare fixed f2 t0.5 p0.25", "phase1 fixed f2 t0.5 p0.25", "prepare fixed f3 t0.75 p0.5",
          "phase1 fixed f3 t0.75 p0.5", "prepare fixed f4 t1 p0.75", "phase1 fixed f4 t1 p0.75",
          "prepare update f3 t1.5 p1", "phase2 update f3 t1.5 p1", "prepare animate f3 t1.5 p1",
          "phase4 animate f3 t1.5 p1", "prepare render f3 t1.5 p1", "phase6 render f3 t1.5 p1"}},
    };
    // Clocks carry on from row to row, so the order of the rows matters. After 0, 1 and 3 steps
    // the fixed graph has taken four steps of 0.25 and stands at 1, while the frame graphs have
    // taken three frames of 0.5 and stand at 1.5.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fixedSteps);
        m_Log.clear();
        RunFrame(0.5f, c.fixedSteps, 0.25f);
        EXPECT_EQ(m_Log, c.expected);
    }
}

TEST_F(PlayableSchedulerTest, ClocksFollowTheirTimeMode)
{
    struct Case
    {
        int32_t timeMode;
        double timeAfter;
        // Whether the scheduler holds the graph in its frame list and its phase 2 prepares; a
        // manual graph is in neither.
        bool listed;
    };
    // A frame delta of 0.25 and an unscaled delta of 0.75.
    const Case cases[] = {
        {kDirectorTimeModeGameTime, 1.25, true},
        {kDirectorTimeModePlayerTime, 1.25, true},
        {kDirectorTimeModeUnscaledTime, 1.75, true},
        {kDirectorTimeModeManual, 1.0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.timeMode);
        RecordingPlayer* player = Player("clock", 2, {});
        // Set before Play, which decides from the mode whether the new graph is listed.
        player->SetTimeModeForNextPlay(c.timeMode);
        player->Play(Node("clock"), nullptr);
        // From 1, game time goes to 1.25 and unscaled time to 1.75. The time scale of 0.5 is
        // passed along but not multiplied in, or game time would end at 1.125.
        player->SetTime(1.0);
        EXPECT_EQ(GetPlayableScheduler().GetFrameGraphCount(), c.listed ? 1u : 0u);
        EXPECT_EQ(GetPlayableScheduler().GetPrepareRecordCount(2), c.listed ? 1u : 0u);
        PlayableTimeDeltas deltas;
        deltas.frameDelta = 0.25f;
        deltas.unscaledDelta = 0.75f;
        deltas.timeScale = 0.5f;
        GetPlayableScheduler().AdvanceFrameTimeBy(deltas);
        EXPECT_EQ(player->GetTime(), c.timeAfter);
        // A manual clock moves only when told.
        player->SetTime(3.0);
        EXPECT_EQ(player->GetTime(), 3.0);
        // Each row counts graphs from zero, so the player has to go before the next one starts.
        DestroyPlayer(player);
        GetPlayableScheduler().ExecutePhase(2);
    }
}

TEST_F(PlayableSchedulerTest, TwoAdvancesFromOneLeaveTheTimeThePreviousTimeAndTwoMoreFrames)
{
    RecordingPlayer* player = Playing("clock", 2, {});
    // Setting the time is not a frame: the frame id below is 2, from the two advances alone.
    player->SetTime(1.0);
    PlayableTimeDeltas deltas;
    deltas.frameDelta = 0.25f;
    deltas.timeScale = 0.5f;
    GetPlayableScheduler().AdvanceFrameTimeBy(deltas);
    GetPlayableScheduler().AdvanceFrameTimeBy(deltas);
    // A reference into the graph, so the last check sees what the fixed step did to the same data.
    const DirectorFrameData& frame = player->GetGraph()->GetFrameData();
    EXPECT_EQ(frame.time, 1.5);
    EXPECT_EQ(frame.previousTime, 1.25);
    EXPECT_EQ(frame.frameId, 2u);
    EXPECT_EQ(frame.timeScale, 0.5f);
    // A fixed step leaves a frame graph alone.
    GetPlayableScheduler().AdvanceFixedTimeBy(0.02f, 1.0f);
    EXPECT_EQ(frame.frameId, 2u);
}

TEST_F(PlayableSchedulerTest, AGraphRegisteredDuringAPhaseIsPreparedFirstInItsNextRun)
{
    RecordingPlayer* early = Playing("early", 2, {2});
    // Made with Player and not Playing, because the prepare done by its bind must show up in the
    // log.
    RecordingPlayer* late = Player("late", 2, {2});
    RecordingPlayable* lateRoot = Node("late");
    // The action runs inside early's process callback, before that callback writes its own entry.
    // This is why late's bind prepare stands ahead of the phase 2 entry of early.
    early->onNextProcess = [&] { late->Play(lateRoot, nullptr); };
    GetPlayableScheduler().ExecutePhase(2);
    // The bind prepares at frame 0; the phase itself did not take the new graph.
    EXPECT_EQ(m_Log, (CallLog{"prepare early f0 t0 p0", "prepare late f0 t0 p0", "phase2 early f0 t0 p0"}));
    // The registration is still waiting; it enters the phase's records when the next run starts.
    EXPECT_EQ(GetPlayableScheduler().GetPrepareRecordCount(2), 1u);

    m_Log.clear();
    GetPlayableScheduler().ExecutePhase(2);
    // Registrations are applied latest first at the phase start, so the new graph comes after.
    EXPECT_EQ(m_Log, (CallLog{"prepare early f0 t0 p0", "prepare late f0 t0 p0", "phase2 early f0 t0 p0",
                              "phase2 late f0 t0 p0"}));
}

// The registration made by Play is still pending when the player is destroyed. It has to be
// dropped too, or the next phase would reach a deleted player.
TEST_F(PlayableSchedulerTest, APlayerThatPlaysAndGoesWithinOnePhaseIsNeverListed)
{
    RecordingPlayer* early = Playing("early", 2, {2});
    RecordingPlayer* brief = Player("brief", 2, {2});
    RecordingPlayable* briefRoot = Node("brief");
    early->onNextProcess = [&] {
        brief->Play(briefRoot, nullptr);
        DestroyPlayer(brief);
    };
    GetPlayableScheduler().ExecutePhase(2);
    // Removes the first run's entries, among them the prepare from brief's bind, so any later
    // mention of brief would mean that it was listed.
    m_Log.clear();
    GetPlayableScheduler().ExecutePhase(2);
    EXPECT_EQ(m_Log, (CallLog{"prepare early f0 t0 p0", "phase2 early f0 t0 p0"}));
    EXPECT_EQ(GetPlayableScheduler().GetFrameGraphCount(), 1u);
}

TEST_F(PlayableSchedulerTest, ADestroyedPlayerLeavesEveryListAtOnceEvenMidPhase)
{
    // Phase 0 puts the graphs in the fixed list and phase 2 in the frame list, so removal is tried
    // on both.
    for (int32_t phase : {0, 2})
    {
        SCOPED_TRACE(phase);
        RecordingPlayer* first = Playing("first", phase, {phase});
        RecordingPlayer* second = Playing("second", phase, {phase});
        first->onNextProcess = [&] { DestroyPlayer(second); };
        GetPlayableScheduler().ExecutePhase(phase);
        // Whichever of the two is processed first, the last entry must belong to the first player,
        // as the second is gone once the first one's action has run.
        const std::string last = m_Log.back();
        EXPECT_EQ(last.find("second"), std::string::npos) << last;
        // Checked without another phase in between: removal, unlike registration, does not wait.
        EXPECT_EQ(GetPlayableScheduler().GetPrepareRecordCount(phase), 1u);
        EXPECT_EQ(GetPlayableScheduler().GetFrameGraphCount() + GetPlayableScheduler().GetFixedGraphCount(), 1u);
        DestroyPlayer(first);
        GetPlayableScheduler().ExecutePhase(phase);
        m_Log.clear();
    }
}

TEST_F(PlayableSchedulerTest, AChangedTreeIsReportedOnceByTheNextPrepare)
{
    RecordingPlayer* player = Playing("player", 2, {});
    // Playing creates the root last, so it is the newest node.
    RecordingPlayable* root = static_cast<RecordingPlayable*>(m_Nodes.back());
    GetPlayableScheduler().ExecutePhase(2);
    EXPECT_EQ(m_Log, CallLog{"prepare player f0 t0 p0"}) << "an unchanged tree";

    // The connection raises the root's version, and the next prepare notices the change.
    ASSERT_TRUE(Playable::Connect(Node("leaf"), root, 0, -1));
    m_Log.clear();
    GetPlayableScheduler().ExecutePhase(2);
    // The new leaf is prepared in the same run, and the player hears of the change after the
    // prepares of its tree.
    EXPECT_EQ(m_Log, (CallLog{"prepare player f0 t0 p0", "prepare leaf f0 t0 p0", "topology player port0"}));
    // The flag stays up after the phase, so later phases of the same frame can still see it.
    EXPECT_TRUE(player->GetGraph()->GetFrameData().flags & DirectorFrameData::kTopologyChanged);

    m_Log.clear();
    // The two entries are the prepares of the root and the leaf, with no topology entry.
    RunFrame(0.1f, 0);
    EXPECT_EQ(m_Log.size(), 2u) << "reported once";
    EXPECT_FALSE(player->GetGraph()->GetFrameData().flags & DirectorFrameData::kTopologyChanged)
        << "cleared by the advance";
}

// One node that is not job safe decides for its whole tree: the second root is job safe, but its
// input is not, so that graph is prepared on the main thread.
TEST_F(PlayableSchedulerTest, JobSafeTreesArePreparedAsJobsAndOthersOnTheMainThread)
{
    RecordingPlayer* safe = Player("safe", 3, {});
    safe->Play(Node("safe", true), nullptr);
    RecordingPlayer* unsafe = Player("unsafe", 3, {});
    RecordingPlayable* root = Node("unsafe root", true);
    Playable::Connect(Node("script", false), root, 0, -1);
    unsafe->Play(root, nullptr);
    EXPECT_TRUE(safe->GetGraph()->GetFrameData().jobSafe);
    EXPECT_FALSE(unsafe->GetGraph()->GetFrameData().jobSafe);
    EXPECT_EQ(GetPlayableScheduler().GetPrepareJobRecordCount(3), 1u);
    // Both graphs have a prepare record; the job records are counted apart.
    EXPECT_EQ(GetPlayableScheduler().GetPrepareRecordCount(3), 2u);
}

TEST_F(PlayableSchedulerTest, TheHooksRunTheScheduler)
{
    Playing("hooked", 5, {5});
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    // These two are only checked for being set. They are not called, so the clock in the log below
    // stays at frame 0.
    ASSERT_NE(hooks.directorPrepareFrame, nullptr);
    ASSERT_NE(hooks.directorFixedStep, nullptr);
    PlayerLoopHooks::Step phases[] = {hooks.directorPhase0, hooks.directorPhase1, hooks.directorPhase2,
                                      hooks.directorPhase3, hooks.directorPhase4, hooks.directorPhase5,
                                      hooks.directorPhase6};
    // All seven phases run, but the graph prepares and processes in phase 5, so just that one
    // leaves entries.
    for (PlayerLoopHooks::Step phase : phases)
    {
        ASSERT_NE(phase, nullptr);
        phase();
    }
    EXPECT_EQ(m_Log, (CallLog{"prepare hooked f0 t0 p0", "phase5 hooked f0 t0 p0"}));
}

TEST_F(PlayableSchedulerTest, PlayingAgainReplacesTheGraphAndANullRootOnlyKeepsTime)
{
    RecordingPlayer* player = Playing("player", 2, {2});
    // A null root still gets a graph with a clock, but no prepare record. The empty log also shows
    // that the earlier graph is no longer prepared or processed.
    player->Play(nullptr, nullptr);
    GetPlayableScheduler().ExecutePhase(2);
    EXPECT_TRUE(m_Log.empty());
    EXPECT_EQ(GetPlayableScheduler().GetFrameGraphCount(), 1u) << "registered for its clock";
    EXPECT_EQ(GetPlayableScheduler().GetPrepareRecordCount(2), 0u);
    RunFrame(0.5f, 0);
    EXPECT_EQ(player->GetTime(), 0.5);
    // Stop takes the graph away, and the time lives in the graph: reading it gives 0 and setting
    // it has no effect.
    player->Stop();
    EXPECT_EQ(player->GetTime(), 0.0) << "no graph";
    player->SetTime(2.0);
    EXPECT_EQ(player->GetTime(), 0.0);
}

// The player cannot claim output 0, as the consumer holds it. That is logged, but Play goes on to
// bind the root and register the graph.
TEST_F(PlayableSchedulerTest, ARootThatAlreadyFeedsAPlayableIsBoundAndRegisteredAllTheSame)
{
    RecordingPlayable* root = Node("root");
    ASSERT_TRUE(Playable::Connect(root, Node("consumer"), 0, -1));
    RecordingPlayer* player = Player("player", 2, {2});
    kestrum::test::LogEntryRecorder recorder;
    player->Play(root, nullptr);
    ASSERT_EQ(recorder.Count(), 1);
    EXPECT_EQ(recorder.Entries().front().message,
              "Cannot connect output 0, it is already connected, the tree topology will be invalid. Disconnect it "
              "first");
    EXPECT_EQ(player->GetGraph()->GetBindingCount(), 1u);
    EXPECT_EQ(GetPlayableScheduler().GetPrepareRecordCount(2), 1u);
}

TEST_F(PlayableSchedulerTest, UnbindingAllReachesEveryPlayerOfAListedGraph)
{
    RecordingPlayer* frame = Playing("frame", 2, {});
    RecordingPlayer* fixed = Playing("fixed", 0, {});
    RecordingPlayer* manual = Player("manual", 2, {});
    manual->SetTimeModeForNextPlay(kDirectorTimeModeManual);
    manual->Play(Node("manual"), nullptr);
    // Goes through the scheduler's frame and fixed lists, so a player is reached through its
    // listed graph.
    GetPlayableScheduler().UnbindAll();
    EXPECT_EQ(frame->GetUnbindCount(), 1);
    EXPECT_EQ(fixed->GetUnbindCount(), 1);
    EXPECT_EQ(manual->GetUnbindCount(), 0) << "a manual graph is in no list";
}

TEST_F(PlayableSchedulerTest, AFullEventListIsReportedAndTheOtherListsStillServeTheScheduler)
{
    CallbackArray<>& full = GetEngineCallbackRegistry().sceneObjectsDestroyed;
    // The scheduler's own entries come off first, so that the filler can take every free slot and
    // installing has to register anew.
    UninstallDirectorHooks();
    // One pointer is kept for all calls, since unregistering has to pass the same function that
    // was registered. The list takes the same function many times.
    static void (*const kFiller)() = [] {};
    const uint32_t added = CallbackArray<>::kMaxCallback - full.GetCount();
    for (uint32_t i = 0; i < added; ++i)
        full.Register(kFiller);
    kestrum::test::LogEntryRecorder recorder;
    // One list refuses the registration, and the rest of the installation still goes through, as
    // the phase hook below shows.
    InstallDirectorHooks();
    // Each call takes off one entry, so it is repeated as often as the filler was added.
    for (uint32_t i = 0; i < added; ++i)
        full.Unregister(kFiller);
    ASSERT_EQ(recorder.Count(), 1);
    EXPECT_EQ(recorder.Entries().front().message, "Callback registration failed. Increase kMaxCallback.");
    EXPECT_NE(GetPlayerLoopHooks().directorPhase3, nullptr);

    // The reset still comes through the other list; the full one never got it.
    const uint32_t before = full.GetCount();
    UninstallDirectorHooks();
    EXPECT_EQ(full.GetCount(), before) << "nothing of the scheduler's was on the full list";
    // The hooks are global, so they are put back for the tests that follow.
    InstallDirectorHooks();
}
}
}
