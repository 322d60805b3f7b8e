/*
 * Drives StepBehaviour through its start gate, its body and the records it leaves. TryStart runs a
 * scripted body up to its first yield, where it waits with its gameplay lock held, so a test can
 * inspect the running state. LetGo then runs frames until the step is idle, and the test checks
 * completion counts, locks, finish notices and log entries. The finish event, the requests and the
 * listener's list are static, so the fixture resets them around each test.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/StepCountsModel.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Views/Screens/StepBehaviour.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace step_behaviour_tests
{
using KestrumEngine::GameObject;

// How a test step's body ends once it is let go.
enum class Ending
{
    Normal,
    Abort,
    Defer,
    MarksItself,
    Throws,
};

// A step whose body holds its lock key, waits until the test lets it go, then ends as told.
class ScriptedStep : public StepBehaviour
{
    CORVANE_CLASS(ScriptedStep, StepBehaviour)

public:
    StepKind get_Kind() override { return StepKind::Tutorial; }
    bool CanStart() override { return allowed; }
    void OnAlreadyDone() override { ++alreadyDone; }
    void OnAborted() override { ++abortedCalls; }
    // Listed with CORVANE_METHOD in the class definition below, as Awake is for UnwokenStep.
    void OnDestroy() { Complete(); }
    // Everything up to the first yield happens inside TryStart, which is why tests see the lock
    // held right after it returns. The ending is read only once letGo is seen, so a test may still
    // change it while the body waits.
    corvane::Enumerator Run() override
    {
        ++bodies;
        corvane::Required(Game::get_Progress()).get_GameplayLocks()->Acquire(get_LockKey());
        while (!letGo)
            co_yield nullptr;
        // Released before the ending is chosen, so the body's own hold is gone whichever ending
        // follows, the throwing one included.
        corvane::Required(Game::get_Progress()).get_GameplayLocks()->Release(get_LockKey());
        switch (ending)
        {
        case Ending::Abort: aborted = true; break;
        case Ending::Defer: deferred = true; break;
        case Ending::MarksItself: MarkDone(get_Kind()); break;
        // Raising null surfaces as a NullReferenceException, the name the failed-body test looks
        // for among the logged errors. Control leaves the body here, so no break is needed.
        case Ending::Throws: corvane::Raise(nullptr);
        case Ending::Normal: break;
        }
    }

    Ending ending = Ending::Normal;
    bool allowed = true;
    bool letGo = false;
    int32_t bodies = 0;
    int32_t alreadyDone = 0;
    int32_t abortedCalls = 0;
};

// A second class claiming the scripted step's kind.
class RivalStep : public StepBehaviour
{
    CORVANE_CLASS(RivalStep, StepBehaviour)

public:
    StepKind get_Kind() override { return StepKind::Tutorial; }
    corvane::Enumerator Run() override { co_return; }
};

// A step of a kind no class registers: its own wake message skips the registration.
class UnwokenStep : public StepBehaviour
{
    CORVANE_CLASS(UnwokenStep, StepBehaviour)

public:
    void Awake() {}
    // A kind no step class owns (every named kind has its class, which registers it for good).
    StepKind get_Kind() override { return kUnownedKind; }
    // Without a yield the body ends within the start itself, so a test can check completion right
    // after TryStart, with no frame in between.
    corvane::Enumerator Run() override { co_return; }
    static constexpr StepKind kUnownedKind = static_cast<StepKind>(3);
};

// Notes every finished kind.
class FinishListener : public corvane::Object
{
    CORVANE_CLASS(FinishListener, corvane::Object)

public:
    // Static and with one parameter, to match how the fixture looks it up and binds it without a
    // target object.
    static void OnFinished(StepKind kind) { s_Finished.push_back(kind); }
    static inline std::vector<StepKind> s_Finished;
};
}

// The test namespace is closed for these definitions and reopened after them. Methods found by
// name have to be listed here: the fixture's FindMethod call relies on the entry for OnFinished.
CORVANE_DEFINE_CLASS(step_behaviour_tests::ScriptedStep, GameAssembly, "Tests", "ScriptedStep", corvane::kClassPublic,
                     CORVANE_METHOD(OnDestroy))
CORVANE_DEFINE_CLASS(step_behaviour_tests::RivalStep, GameAssembly, "Tests", "RivalStep", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(step_behaviour_tests::UnwokenStep, GameAssembly, "Tests", "UnwokenStep", corvane::kClassPublic,
                     CORVANE_METHOD(Awake))
CORVANE_DEFINE_CLASS(step_behaviour_tests::FinishListener, GameAssembly, "Tests", "FinishListener",
                     corvane::kClassPublic, CORVANE_METHOD(OnFinished))

namespace step_behaviour_tests
{
// A running game with one scripted step awake in the scene and a listener on finished steps.
class StepBehaviourTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The progress must be running before any step starts, because the body fetches its locks
        // through Game::get_Progress().
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Host = GameObject::New(corvane::String::New("Step"));
        m_Step = m_Host->AddComponent<ScriptedStep>();
        FinishListener::s_Finished.clear();
        // Assigned outright and not combined with an earlier delegate, so FinishListener is the
        // sole receiver. The null target goes with its static method.
        StepBehaviour::StepFinished = static_cast<StepFinishedEvent*>(
            System::MulticastDelegate::New(corvane::ClassOf<StepFinishedEvent>(), nullptr,
                                           *corvane::ClassOf<FinishListener>().FindMethod("OnFinished", 1)));
    }
    void TearDown() override
    {
        // One test destroys the host itself. The pointer is not null even then, so the engine's
        // own check has to decide whether there is still something to destroy.
        if (KestrumEngine::Object::op_Implicit(m_Host))
            KestrumEngine::Object::DestroyImmediate(m_Host);
        // The event and the request are static and would otherwise carry over into the next test.
        StepBehaviour::StepFinished = nullptr;
        StepBehaviour::ClearRequest(StepKind::Tutorial);
        kestrum::test::InstalledGameData::Run(nullptr);
        GameFixture::TearDown();
    }
    bool Completed() { return m_Progress->get_StepCounts()->IsCompleted(StepKind::Tutorial); }
    bool LockHeld() { return m_Progress->get_GameplayLocks()->IsHeld(m_Step->get_LockKey()); }
    // Lets the body end and runs the frames until the step is idle again.
    void LetGo()
    {
        // The waiting body notices the flag only when a frame resumes it, and five frames are
        // allowed for that. A failed ASSERT leaves just this helper; the calling test goes on.
        m_Step->letGo = true;
        ASSERT_TRUE(RunFramesUntil([&] { return !m_Step->get_IsRunning(); }, 5));
    }

    PlayerProgress* m_Progress = nullptr;
    GameObject* m_Host = nullptr;
    ScriptedStep* m_Step = nullptr;
};

TEST_F(StepBehaviourTest, EachEndingOfTheBodyLeavesItsOwnRecord)
{
    struct Case
    {
        Ending ending;
        bool completed;
        bool finished;
        int32_t abortedCalls;
        const char* line;
    };
    // Only Normal and MarksItself complete the kind and notify the listener, once each. A body
    // that marks itself makes the step's own mark come second, which is logged. Abort and a thrown
    // exception both call OnAborted, each with its own log line. Defer leaves no record at all, so
    // the step can run again later.
    const Case cases[] = {
        {Ending::Normal, true, true, 0, nullptr},
        {Ending::Abort, false, false, 1, StepBehaviour::kAborted},
        {Ending::Defer, false, false, 0, nullptr},
        {Ending::MarksItself, true, true, 0, StepBehaviour::kMarkedAgain},
        {Ending::Throws, false, false, 1, StepBehaviour::kBodyFailed},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.ending));
        // Normal completes the kind, and without this reset the gate would refuse the next case's
        // start.
        m_Progress->get_StepCounts()->ResetCompleted(StepKind::Tutorial);
        FinishListener::s_Finished.clear();
        m_Step->ending = c.ending;
        m_Step->letGo = false;
        m_Step->abortedCalls = 0;
        // Entries from earlier cases stay in the log, so the check below compares against this
        // count and expects exactly one more.
        const int linesBefore = c.line != nullptr ? EntriesContaining(c.line) : 0;

        ASSERT_TRUE(m_Step->TryStart());
        EXPECT_TRUE(m_Step->get_IsRunning());
        EXPECT_TRUE(StepBehaviour::IsAnyStepRunning());
        EXPECT_TRUE(LockHeld());
        LetGo();

        EXPECT_FALSE(StepBehaviour::IsAnyStepRunning());
        EXPECT_FALSE(LockHeld());
        EXPECT_FALSE(m_Progress->get_GameplayLocks()->get_IsLocked());
        EXPECT_EQ(Completed(), c.completed);
        EXPECT_EQ(StepBehaviour::IsDone(StepKind::Tutorial), c.completed);
        EXPECT_EQ(FinishListener::s_Finished,
                  c.finished ? std::vector<StepKind>{StepKind::Tutorial} : std::vector<StepKind>{});
        EXPECT_EQ(m_Step->abortedCalls, c.abortedCalls);
        if (c.line != nullptr)
        {
            EXPECT_EQ(EntriesContaining(c.line), linesBefore + 1);
        }
    }
}

TEST_F(StepBehaviourTest, AFailedBodyNeverLeavesItsKindRunningOrItsLockHeld)
{
    m_Step->ending = Ending::Throws;
    ASSERT_TRUE(m_Step->TryStart());
    m_Step->letGo = true;
    // The body fails before it reaches its own release: the wrapper lets the key go.
    m_Step->ending = Ending::Throws;
    ASSERT_TRUE(RunFramesUntil([&] { return !m_Step->get_IsRunning(); }, 5));
    EXPECT_FALSE(LockHeld());
    EXPECT_FALSE(StepBehaviour::IsAnyStepRunning());
    EXPECT_FALSE(Completed());
    EXPECT_EQ(ErrorsContaining("NullReferenceException"), 1);

    // letGo is still true from the failed run. Left so, the next body would run straight through
    // without waiting.
    m_Step->ending = Ending::Normal;
    m_Step->letGo = false;
    EXPECT_TRUE(m_Step->TryStart()) << "an aborted step may start again";
    LetGo();
    EXPECT_TRUE(Completed());
}

TEST_F(StepBehaviourTest, TheGateRefusesARunningStepACompletedKindAndAStepThatCannotStart)
{
    ASSERT_TRUE(m_Step->TryStart());
    EXPECT_FALSE(m_Step->TryStart()) << "a second start in the same frame";
    EXPECT_EQ(EntriesContaining(StepBehaviour::kAlreadyRunning), 1);
    LetGo();
    EXPECT_EQ(m_Step->bodies, 1);

    // The refusal repeats: each attempt on a completed kind calls OnAlreadyDone and logs again, so
    // both counts follow the attempt number.
    for (int attempt = 1; attempt <= 2; ++attempt)
    {
        EXPECT_FALSE(m_Step->TryStart());
        EXPECT_EQ(m_Step->alreadyDone, attempt);
        EXPECT_EQ(EntriesContaining(StepBehaviour::kAlreadyCompleted), attempt);
    }
    EXPECT_EQ(m_Step->bodies, 1) << "a completed kind never runs its body again";

    // With completion cleared, CanStart is the one reason left for the refusal that follows.
    StepBehaviour::ResetDone(StepKind::Tutorial);
    m_Step->allowed = false;
    EXPECT_FALSE(m_Step->TryStart());
    EXPECT_EQ(EntriesContaining(StepBehaviour::kCannotStart), 1);
    EXPECT_FALSE(m_Step->get_IsRunning());
    EXPECT_FALSE(StepBehaviour::IsAnyStepRunning());
}

TEST_F(StepBehaviourTest, AStartOnAnInactiveObjectRunsNothingAndLeavesNoKindRunning)
{
    m_Host->SetActive(false);
    EXPECT_FALSE(m_Step->TryStart());
    EXPECT_FALSE(m_Step->get_IsRunning());
    EXPECT_FALSE(StepBehaviour::IsAnyStepRunning());
    EXPECT_EQ(m_Step->bodies, 0);
    // The same step starting now shows that the refused attempt did not leave its kind marked as
    // running.
    m_Host->SetActive(true);
    EXPECT_TRUE(m_Step->TryStart());
    LetGo();
    EXPECT_TRUE(Completed());
}

TEST_F(StepBehaviourTest, ADeferredStepRunsItsBodyAgainOnTheNextStart)
{
    m_Step->ending = Ending::Defer;
    ASSERT_TRUE(m_Step->TryStart());
    LetGo();
    // Both are set back before the second start, so the body waits again and then ends normally.
    // That makes two bodies in total, the deferred one and the completed one.
    m_Step->ending = Ending::Normal;
    m_Step->letGo = false;
    ASSERT_TRUE(m_Step->TryStart());
    EXPECT_FALSE(m_Step->deferred) << "a run starts with its flags cleared";
    LetGo();
    EXPECT_EQ(m_Step->bodies, 2);
    EXPECT_TRUE(Completed());
}

TEST_F(StepBehaviourTest, DestroyingARunningStepLetsItsKeyGoAndRecordsNothing)
{
    // Locks are held per key, and gameplay stays locked while any key remains. This second holder
    // shows that destroying the step releases only the step's own key.
    corvane::String* other = corvane::String::New("another holder");
    m_Progress->get_GameplayLocks()->Acquire(other);
    ASSERT_TRUE(m_Step->TryStart());
    ASSERT_TRUE(LockHeld());
    // Fetched while the step still exists, since m_Step cannot be asked once its host is
    // destroyed.
    corvane::String* key = m_Step->get_LockKey();
    KestrumEngine::Object::DestroyImmediate(m_Host);

    EXPECT_FALSE(m_Progress->get_GameplayLocks()->IsHeld(key));
    EXPECT_TRUE(m_Progress->get_GameplayLocks()->get_IsLocked()) << "the other key still holds gameplay";
    EXPECT_FALSE(StepBehaviour::IsAnyStepRunning());
    EXPECT_FALSE(Completed());
    EXPECT_TRUE(FinishListener::s_Finished.empty());
    m_Progress->get_GameplayLocks()->Release(other);
    EXPECT_FALSE(m_Progress->get_GameplayLocks()->get_IsLocked());
}

TEST_F(StepBehaviourTest, TheLockKeyNamesTheKind)
{
    EXPECT_EQ(m_Step->get_LockKey()->ToUtf8(), std::string(StepBehaviour::kLockKeyPrefix) + "Tutorial");
}

TEST_F(StepBehaviourTest, ARequestedStepStartsOnceAndTakesTheRequest)
{
    EXPECT_FALSE(m_Step->TryStartIfRequested()) << "nothing was requested";
    EXPECT_FALSE(m_Step->get_IsRunning());
    // Requests do not add up: two of them are taken by a single start, after which ClearRequest
    // finds nothing and returns false.
    StepBehaviour::Request(StepKind::Tutorial);
    StepBehaviour::Request(StepKind::Tutorial);
    EXPECT_TRUE(StepBehaviour::IsRequested(StepKind::Tutorial));
    EXPECT_TRUE(m_Step->TryStartIfRequested());
    EXPECT_FALSE(StepBehaviour::IsRequested(StepKind::Tutorial));
    EXPECT_FALSE(StepBehaviour::ClearRequest(StepKind::Tutorial));
    LetGo();
}

TEST_F(StepBehaviourTest, ASecondClassForAKindIsLoggedAndTheFirstKeepsIt)
{
    GameObject* rivalHost = GameObject::New(corvane::String::New("Rival"));
    // Adding the component wakes it, and waking is what claims the kind. ScriptedStep already
    // holds Tutorial from the fixture, so one error naming the rival is logged.
    rivalHost->AddComponent<RivalStep>();
    EXPECT_EQ(ErrorsContaining("RivalStep"), 1);
    EXPECT_EQ(ErrorsContaining(StepBehaviour::kDuplicateThird), 1);
    KestrumEngine::Object::DestroyImmediate(rivalHost);

    GameObject* secondHost = GameObject::New(corvane::String::New("Second"));
    secondHost->AddComponent<ScriptedStep>();
    // The count covers the whole test, so still being 1 means this second ScriptedStep added no
    // error.
    EXPECT_EQ(ErrorsContaining(StepBehaviour::kDuplicateThird), 1) << "the registered class itself is welcome";
    KestrumEngine::Object::DestroyImmediate(secondHost);
}

TEST_F(StepBehaviourTest, AStepOfAnUnregisteredKindIsLoggedAndStillStarts)
{
    GameObject* host = GameObject::New(corvane::String::New("Unwoken"));
    UnwokenStep* step = host->AddComponent<UnwokenStep>();
    // The missing registration is reported at the start, not at waking, and does not stop the body
    // from running and completing its kind.
    EXPECT_TRUE(step->TryStart());
    EXPECT_EQ(ErrorsContaining(StepBehaviour::kUnregisteredThird), 1);
    EXPECT_TRUE(m_Progress->get_StepCounts()->IsCompleted(UnwokenStep::kUnownedKind));
    KestrumEngine::Object::DestroyImmediate(host);
}

TEST_F(StepBehaviourTest, MarkingEveryKindLeavesTheCompletedOnesAsTheyWere)
{
    StepCountsModel* counts = m_Progress->get_StepCounts();
    // A count of 4 already stands for completed. Marking everything writes 1 to the kinds not yet
    // completed and must not lower this one.
    counts->Set(StepKind::QuestIntro, 4);
    counts->MarkAllCompleted();
    for (StepKind kind : {StepKind::EntryGuide, StepKind::RouteGuide, StepKind::Tutorial, StepKind::FirstRunGuide,
                          StepKind::WarpTutorial, StepKind::BossReadiness, StepKind::Challenge})
    {
        SCOPED_TRACE(static_cast<int>(kind));
        EXPECT_EQ(counts->GetOrDefault(kind), 1);
    }
    EXPECT_EQ(counts->GetOrDefault(StepKind::QuestIntro), 4);
    // False means there was nothing to mark, because the kind was completed already.
    EXPECT_FALSE(counts->TryMarkCompleted(StepKind::Tutorial));
}

TEST_F(StepBehaviourTest, CompletionIsKeptUnderTheKindsNamesAndReadBack)
{
    m_Progress->get_StepCounts()->TryMarkCompleted(StepKind::WarpTutorial);
    // Saving comes before the second progress is created: that one shares only the stores with the
    // first, so what it reports must have been read back from them.
    m_Progress->get_StepCounts()->Save();
    PlayerProgress* reread = PlayerProgress::CreatePassive(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore);
    EXPECT_TRUE(reread->get_StepCounts()->IsCompleted(StepKind::WarpTutorial));
    EXPECT_FALSE(reread->get_StepCounts()->IsCompleted(StepKind::Tutorial));
    bool named = false;
    // The name may stand anywhere in a key, so a prefix around it does not matter. A key holding
    // just the kind's number would fail.
    for (const std::string& key : KeysOf(m_ProgressStore))
        named = named || key.find("WarpTutorial") != std::string::npos;
    EXPECT_TRUE(named);
}
}
