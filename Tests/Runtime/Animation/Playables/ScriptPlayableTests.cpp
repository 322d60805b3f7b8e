// Script playables: which classes get callbacks, what the callbacks receive, and how released and
// reset playables end.

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Object.h"
#include "Runtime/Animation/Playable.h"
#include "Runtime/Animation/Playables/GraphPlayer.h"
#include "Runtime/Animation/Playables/PlayableGraphRun.h"
#include "Runtime/Animation/Playables/PlayableScheduler.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Tests/Bindings/NativeTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

namespace script_playable_fixtures
{
// Runs script playables through the scheduler and a player, and compares the text lines their
// callbacks leave in this list. The fixture classes differ in the callbacks they offer: all,
// inherited, one, none, or one that throws. ScriptNode() makes a script object with its engine
// playable, Player() makes the player that binds such a root, and phase 2 of the scheduler then
// prepares and processes the graph. The scheduler and this list outlive a single test, so SetUp
// resets the one and clears the other.
std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

// The frame data in its script layout.
struct FrameData
{
    CORVANE_VALUE_TYPE(FrameData)
    uint32_t frameId;
    double time;
    double previousTime;
    float timeScale;

    // %g drops trailing zeros, so frame 1 at time 1.25, after 1.0, with scale 0.5 reads "f1 t1.25
    // p1 s0.5".
    std::string Text() const
    {
        char text[96];
        snprintf(text, sizeof(text), "f%u t%g p%g s%g", frameId, time, previousTime, timeScale);
        return text;
    }
};

// Every callback, each writing what it received.
class FramePlayable : public NativesTestClasses::RecordHolder
{
    CORVANE_CLASS(FramePlayable, NativesTestClasses::RecordHolder)
    void PrepareFrame(FrameData data) { Calls().push_back("PrepareFrame " + data.Text()); }
    // The user object is what the test gave to Play(); only its presence is written.
    void ProcessFrame(FrameData data, corvane::Object* user)
    {
        Calls().push_back("ProcessFrame " + data.Text() + (user != nullptr ? " with user" : " without user"));
    }
    // The callback takes a float although the node's time is a double. std::to_string writes six
    // decimals, so 2.5 becomes "2.500000".
    void OnSetTime(float time) { Calls().push_back("OnSetTime " + std::to_string(time)); }
    void OnSetPlayState(int32_t state) { Calls().push_back("OnSetPlayState " + std::to_string(state)); }
};

// Inherits the callbacks.
class DerivedFramePlayable : public FramePlayable
{
    // Neither this class nor its definition below lists a method, so its callbacks can be found
    // only by searching the base class.
    CORVANE_CLASS(DerivedFramePlayable, FramePlayable)
};

// Offers one callback, so its table entry has a filled and an empty slot. As an input it reports a
// state change but not a new time.
class StateOnlyPlayable : public NativesTestClasses::RecordHolder
{
    CORVANE_CLASS(StateOnlyPlayable, NativesTestClasses::RecordHolder)
    void OnSetPlayState(int32_t state) { Calls().push_back("state only " + std::to_string(state)); }
};

// Its one method has no callback name, so the class gets no table entry. It also serves as a quiet
// node or user object where calls are counted.
class SilentPlayable : public NativesTestClasses::RecordHolder
{
    CORVANE_CLASS(SilentPlayable, NativesTestClasses::RecordHolder)
    void Unrelated() {}
};

class ThrowingPlayable : public NativesTestClasses::RecordHolder
{
    CORVANE_CLASS(ThrowingPlayable, NativesTestClasses::RecordHolder)
    void PrepareFrame(FrameData)
    {
        // Nothing is written to Calls() before the raise, so lines found there afterwards come
        // from other nodes.
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                "thrown while preparing");
    }
};
}

using namespace script_playable_fixtures;
using corvane::kClassPublic;
using corvane::kFieldPublic;

// 32 is the size of the struct with its doubles aligned to 8 bytes: frameId at 0, four bytes of
// padding, time at 8, previousTime at 16, timeScale at 24 and four bytes of tail padding. A
// changed field needs this number and the field list changed with it.
CORVANE_DEFINE_VALUE_TYPE(FrameData, 32, ScriptingTestClasses::ScriptingTestsAssembly, "Tests", "PlayableFrameData",
                          kClassPublic | corvane::kClassSealed, CORVANE_FIELD(frameId, kFieldPublic),
                          CORVANE_FIELD(time, kFieldPublic), CORVANE_FIELD(previousTime, kFieldPublic),
                          CORVANE_FIELD(timeScale, kFieldPublic))
CORVANE_DEFINE_CLASS(FramePlayable, ScriptingTestClasses::ScriptingTestsAssembly, "Tests", "FramePlayable",
                     kClassPublic, CORVANE_METHOD(PrepareFrame), CORVANE_METHOD(ProcessFrame),
                     CORVANE_METHOD(OnSetTime), CORVANE_METHOD(OnSetPlayState))
CORVANE_DEFINE_CLASS(DerivedFramePlayable, ScriptingTestClasses::ScriptingTestsAssembly, "Tests",
                     "DerivedFramePlayable", kClassPublic)
CORVANE_DEFINE_CLASS(StateOnlyPlayable, ScriptingTestClasses::ScriptingTestsAssembly, "Tests", "StateOnlyPlayable",
                     kClassPublic, CORVANE_METHOD(OnSetPlayState))
CORVANE_DEFINE_CLASS(SilentPlayable, ScriptingTestClasses::ScriptingTestsAssembly, "Tests", "SilentPlayable",
                     kClassPublic, CORVANE_METHOD(Unrelated))
CORVANE_DEFINE_CLASS(ThrowingPlayable, ScriptingTestClasses::ScriptingTestsAssembly, "Tests", "ThrowingPlayable",
                     kClassPublic, CORVANE_METHOD(PrepareFrame))

namespace
{
using kestrum::test::LogEntryRecorder;

// The base player's phases and callbacks; counts its unbinds.
class CountingPlayer : public GraphPlayer
{
public:
    CountingPlayer() : GraphPlayer(MemoryLabel::BaseObject, kCreateObjectDefault) {}
    // Only counts; the base class's Unbind is not called from here.
    void Unbind() override { ++unbindCount; }
    int unbindCount = 0;
};

class ScriptPlayableTest : public kestrum::test::NativesTest
{
protected:
    void SetUp() override
    {
        NativesTest::SetUp();
        kestrum::test::EnsureObjectModelStarted();
        GetPlayableScheduler().Reset();
        Calls().clear();
    }

    // Players go first, before the reset destroys the playables. A reset keeps playables that are
    // still waiting to join the live list, so the requests are processed before it. Phase 2 then
    // runs so that work left for the next phase start is done before the count must be 0.
    void TearDown() override
    {
        for (CountingPlayer* player : m_Players)
        {
            player->CleanupBeforeDelete();
            delete player;
        }
        GetPlayableScheduler().ProcessPlayableRequests();
        GetPlayableScheduler().Reset();
        GetPlayableScheduler().ExecutePhase(2);
        EXPECT_EQ(GetPlayableScheduler().GetLivePlayableCount(), 0u);
        NativesTest::TearDown();
    }

    // A script object of the class with its engine playable, as script code makes one.
    template<class Class>
    Playable* ScriptNode()
    {
        ScriptingObjectPtr object = corvane::NewObject(corvane::ClassOf<Class>());
        // The internal call is looked up by its full name and cast to this signature, so both must
        // match its registration.
        kestrum::test::Native<void (*)(ScriptingObjectPtr)>(
            "KestrumEngine.Experimental.Director.Playable::InstantiateEnginePlayable")(object);
        // The call leaves the new playable in the object's native record. Releasing the playable
        // sets that record to null again.
        return static_cast<Playable*>(GetNativeRecord(object));
    }

    // The fixture owns the player and deletes it in TearDown, so a test must not delete it.
    CountingPlayer* Player()
    {
        m_Players.push_back(new CountingPlayer());
        return m_Players.back();
    }

    std::vector<CountingPlayer*> m_Players;
};

TEST_F(ScriptPlayableTest, OnlyClassesWithACallbackGetATableEntryAndEachIsSearchedOnce)
{
    PlayableScheduler& scheduler = GetPlayableScheduler();
    ASSERT_EQ(scheduler.GetScriptCallbackTableSize(), 0u);
    // Entries are numbered from 1 in the order of first lookup. A class without callbacks gives -1
    // and uses up no number, which is why DerivedFramePlayable, asked after SilentPlayable, gets
    // 3.
    const int16_t frame = scheduler.GetScriptCallbacks(&corvane::ClassOf<FramePlayable>());
    const int16_t stateOnly = scheduler.GetScriptCallbacks(&corvane::ClassOf<StateOnlyPlayable>());
    EXPECT_EQ(frame, 1);
    EXPECT_EQ(stateOnly, 2);
    EXPECT_NE(scheduler.GetScriptCallbacksAt(stateOnly)->onSetPlayState.method, nullptr);
    EXPECT_EQ(scheduler.GetScriptCallbacksAt(stateOnly)->prepareFrame.method, nullptr);
    EXPECT_EQ(scheduler.GetScriptCallbacks(&corvane::ClassOf<SilentPlayable>()), -1);
    EXPECT_EQ(scheduler.GetScriptCallbackTableSize(), 2u) << "no entry for a class without callbacks";
    // A repeated lookup gives the index found before and adds no entry, as the size of 3 below
    // confirms.
    EXPECT_EQ(scheduler.GetScriptCallbacks(&corvane::ClassOf<FramePlayable>()), frame);
    EXPECT_EQ(scheduler.GetScriptCallbacks(&corvane::ClassOf<DerivedFramePlayable>()), 3) << "inherited callbacks";
    EXPECT_EQ(scheduler.GetScriptCallbackTableSize(), 3u);

    scheduler.Reset();
    EXPECT_EQ(scheduler.GetScriptCallbackTableSize(), 0u);
    // Numbering starts over: this class had index 2 before the reset. An index kept across a reset
    // would name another class's entry or none.
    EXPECT_EQ(scheduler.GetScriptCallbacks(&corvane::ClassOf<StateOnlyPlayable>()), 1) << "looked up afresh";
}

TEST_F(ScriptPlayableTest, CallbacksReceiveTheGraphsFrameDataAndUserObject)
{
    Playable* root = ScriptNode<FramePlayable>();
    EXPECT_FALSE(root->IsJobSafe());
    CountingPlayer* player = Player();
    // The SilentPlayable object is only the user object for ProcessFrame, not a node of the graph.
    // Play() itself prepares the root, before any phase has run, hence frame 0 and time 0.
    player->Play(root, corvane::NewObject(corvane::ClassOf<SilentPlayable>()));
    EXPECT_EQ(Calls(), std::vector<std::string>{"PrepareFrame f0 t0 p0 s1"}) << "the bind prepares once";
    EXPECT_EQ(GetPlayableScheduler().GetPrepareJobRecordCount(2), 0u) << "script code runs on the main thread";

    Calls().clear();
    player->SetTime(1.0);
    PlayableTimeDeltas deltas;
    // The graph's clock goes from 1.0 to 1.25 by the whole delta. The time scale is handed to the
    // callbacks but not multiplied in, which would give 1.125.
    deltas.frameDelta = 0.25f;
    deltas.timeScale = 0.5f;
    // This moves the clock and the frame id without calling a node; the phase that follows does
    // the preparing and processing.
    GetPlayableScheduler().AdvanceFrameTimeBy(deltas);
    GetPlayableScheduler().ExecutePhase(2);
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"PrepareFrame f1 t1.25 p1 s0.5", "ProcessFrame f1 t1.25 p1 s0.5 with user"}));
}

TEST_F(ScriptPlayableTest, TimeAndStateReachTheScriptCallbacksOfEveryInput)
{
    Playable* mixer = ScriptNode<FramePlayable>();
    ASSERT_TRUE(Playable::Connect(ScriptNode<StateOnlyPlayable>(), mixer, 0, -1));
    ASSERT_TRUE(Playable::Connect(ScriptNode<SilentPlayable>(), mixer, 0, -1));
    mixer->SetTime(2.5);
    mixer->SetPlayState(kPlayStatePaused);
    // The mixer comes before its inputs. The time reaches both inputs too, but neither has
    // OnSetTime, so it leaves one line. The paused state arrives as 0.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"OnSetTime 2.500000", "OnSetPlayState 0", "state only 0"}));
    // Input 1 is the SilentPlayable, which writes no line, so its state is read from the node
    // instead.
    EXPECT_EQ(mixer->GetInput(1)->GetPlayState(), kPlayStatePaused);
}

TEST_F(ScriptPlayableTest, AThrowingCallbackIsLoggedAndTheWalkGoesOn)
{
    Playable* root = ScriptNode<ThrowingPlayable>();
    ASSERT_TRUE(Playable::Connect(ScriptNode<FramePlayable>(), root, 0, -1));
    // Has to exist before Play(), because the bind already prepares the root and so throws there.
    LogEntryRecorder recorder;
    CountingPlayer* player = Player();
    player->Play(root, nullptr);
    EXPECT_EQ(recorder.Count(), 1);
    // This line comes from the input, so the walk went on below the root that threw.
    EXPECT_EQ(Calls(), std::vector<std::string>{"PrepareFrame f0 t0 p0 s1"});
}

TEST_F(ScriptPlayableTest, AReleasedPlayableIsGoneForScriptCodeAtOnceAndDestroyedOnce)
{
    PlayableScheduler& scheduler = GetPlayableScheduler();
    Playable* mixer = ScriptNode<SilentPlayable>();
    Playable* source = ScriptNode<SilentPlayable>();
    // Fetched before the release, since afterwards the playable no longer leads to its script
    // object.
    ScriptingObjectPtr sourceObject = Playable::GetScriptObject(source);
    ASSERT_TRUE(Playable::Connect(source, mixer, 0, -1));
    scheduler.ProcessPlayableRequests();
    EXPECT_EQ(scheduler.GetLivePlayableCount(), 2u);

    scheduler.ReleasePlayable(source);
    EXPECT_EQ(GetNativeRecord(sourceObject), nullptr);
    // The mixer's input is still in place, as the playable lives until the next phase start; only
    // its link to the script object is cut.
    EXPECT_EQ(Playable::GetScriptObject(mixer->GetInput(0)), nullptr) << "its consumer hands back no object";
    EXPECT_EQ(scheduler.GetLivePlayableCount(), 2u) << "destroyed at the next phase start";
    // A reset before that phase asks again; the playable is still destroyed once.
    scheduler.ReleasePlayable(source);
    // Goes from 2 to 0: the reset destroys the mixer, which was not released, together with the
    // source, which was released twice.
    scheduler.Reset();
    EXPECT_EQ(scheduler.GetLivePlayableCount(), 0u);
}

TEST_F(ScriptPlayableTest, AResetKeepsPlayablesStillWaitingToJoinTheLiveList)
{
    PlayableScheduler& scheduler = GetPlayableScheduler();
    // The reset meets three playables: this one is live, the next is live and released, and the
    // last is made after the final ProcessPlayableRequests() and so still waits.
    ScriptNode<SilentPlayable>();
    scheduler.ProcessPlayableRequests();
    Playable* released = ScriptNode<SilentPlayable>();
    scheduler.ProcessPlayableRequests();
    scheduler.ReleasePlayable(released);
    ScriptNode<SilentPlayable>();
    // Through the engine event the scheduler listens to on leaving play.
    GetEngineCallbackRegistry().list24.Invoke();
    EXPECT_EQ(scheduler.GetLivePlayableCount(), 1u) << "only the one added after the copy was taken";
}

TEST_F(ScriptPlayableTest, APlayerWhoseRootIsDestroyedIsUnboundAndItsGraphNoLongerPrepared)
{
    struct Case
    {
        const char* name;
        bool byReset;
    };
    for (const Case& c : {Case{"released by script code", false}, Case{"destroyed by a reset", true}})
    {
        SCOPED_TRACE(c.name);
        Calls().clear();
        // A new player for each case, so that its unbind count starts at 0.
        CountingPlayer* player = Player();
        Playable* root = ScriptNode<FramePlayable>();
        player->Play(root, nullptr);
        EXPECT_EQ(GetPlayableScheduler().GetFrameGraphCount(), 1u);
        // A frame later the root is live and prepared by the phase.
        GetPlayableScheduler().ExecutePhase(2);
        // Drops the lines from the bind and from the phase above, so that an empty list further
        // down means the root was not prepared again.
        Calls().clear();
        if (c.byReset)
            GetPlayableScheduler().Reset();
        else
            GetPlayableScheduler().ReleasePlayable(root);
        // A released playable is destroyed at the start of the phase, before the graphs are
        // prepared. If that came later in the phase, the root would still leave a PrepareFrame
        // line.
        GetPlayableScheduler().ExecutePhase(2);
        EXPECT_EQ(player->unbindCount, 1);
        EXPECT_EQ(GetPlayableScheduler().GetFrameGraphCount(), 0u);
        EXPECT_EQ(player->GetGraph()->GetBindingCount(), 0u) << "no binding names the destroyed root";
        EXPECT_TRUE(Calls().empty()) << "the destroyed root is not prepared";
        // The player plays on afterwards.
        player->Play(ScriptNode<SilentPlayable>(), nullptr);
        // The same player can bind a new root after losing its old one, and its graph is counted
        // again.
        EXPECT_EQ(GetPlayableScheduler().GetFrameGraphCount(), 1u);
        // Takes the graph out once more, so that the next case also finds a count of exactly 1
        // after its Play().
        player->Stop();
        GetPlayableScheduler().ExecutePhase(2);
    }
}
}
