// A run fought in a location of five spawn anchors and a boss point: its encounters fall one after the
// other and each lowers the run's remainder; with fewer left than anchors the run fights bosses in the
// location's holder until none is left. The location has no clips, so the run moves on at each defeat.

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/EncounterTable.h"
#include "Game/Model/Creatures/Common/EncounterTimer.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Screens/Locations/LocationEntry.h"
#include "Game/Model/Screens/RunProgress.h"
#include "Game/Model/Screens/RunStagePlay.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Model/TapLoop/StageRun.h"
#include "Game/Model/TapLoop/TapHit.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Game/Views/Screens/EncounterHolder.h"
#include "Game/Views/Screens/HintTargets.h"
#include "Game/Views/Screens/Locations/LocationView.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Clock.h"
#include "Platform/Corvane/System/DateTime.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Random.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/StageLocationFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace RunStagePlayProbe
{
// Records the plays passed to StagePlay's state event, so a test can check how often it was raised
// and for which play.
class PlayListener : public corvane::Object
{
    CORVANE_CLASS(PlayListener, corvane::Object)
    static void OnState(StagePlay* play, int32_t) { s_Changed.push_back(play); }
    // The list is static and survives from test to test, which is why SetUp clears it.
    static inline std::vector<StagePlay*> s_Changed;
};
}

// Registers the class and its handler at run time; the last test finds OnState by its name and its
// two parameters to build a delegate.
CORVANE_DEFINE_CLASS(RunStagePlayProbe::PlayListener, GameAssembly, "Tests", "RunPlayListener", corvane::kClassPublic,
                     CORVANE_METHOD(OnState))

namespace run_stage_play_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Transform;

// Whether the event holds a handler of the target: other classes (the sticker rewards' count of
// defeats) may stay subscribed for the process's lifetime, so an event need not be empty.
bool RunStagePlayListensOn(System::MulticastDelegate* event, corvane::Object* target)
{
    // An event without handlers is a null delegate, not an empty one.
    if (event == nullptr)
        return false;
    corvane::Array<System::MulticastDelegate*>* handlers = event->GetInvocationList();
    for (size_t i = 0; i < handlers->GetLength(); ++i)
        if ((*handlers)[i]->get_Target() == target)
            return true;
    return false;
}

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// A fixed moment for the test clock, so that a boss's deadline does not depend on when the tests
// run.
const System::DateTime kStart = System::DateTime::Create(2026, 6, 1, 9, 0, 0);

// Twelve main stages and the run's stage (group 1, stage 1), each with three enemy kinds of 5 health.
class RunStagePlayTest : public kestrum::test::StageLocationFixture
{
protected:
    // Must match the number of spawn markers in NewRunLocation; the expected phases and encounter
    // counts rest on it.
    static constexpr int32_t kAnchors = 5;

    void SetUp() override
    {
        InstallStages(13);
        // Rows count from 0, so 12 is the last of the 13. Moving it to group 1 makes it the stage
        // that NewRun refers to by default and leaves the other twelve as main stages.
        m_RunRow = Row(12);
        m_RunRow->group = 1;
        StartGame(136);
        RunStagePlayProbe::PlayListener::s_Changed.clear();
        m_Entry = NewRunLocation();
    }
    void TearDown() override
    {
        // A started play listens on static events, so each one is stopped before the fixture goes
        // down. Plays that a test has already stopped, or never started, may be stopped again.
        for (RunStagePlay* play : m_Plays)
            play->Stop();
        StageLocationFixture::TearDown();
    }

    // Five spawn anchors and a boss point.
    LocationEntry* NewRunLocation()
    {
        return NewLocation({"spawn_a", "spawn_b", "spawn_c", "spawn_d", "spawn_e", "boss_point"});
    }
    // Builds a run directly, without a run model, so a test can begin at whatever remainder it
    // needs. The total stays 30.
    RunProgress* NewRun(int32_t remaining, int32_t group = 1, int32_t number = 1)
    {
        auto* run = static_cast<RunProgress*>(corvane::NewObject(corvane::ClassOf<RunProgress>()));
        run->Kind = 1;
        run->Stage = StageRef::New(group, number);
        run->Total = 30;
        run->Remaining = remaining;
        return run;
    }
    // Creates the play and notes it for TearDown. A play made in another way has to be added to
    // m_Plays by the test.
    RunStagePlay* Play(RunProgress* run)
    {
        RunStagePlay* play = RunStagePlay::Setup(run);
        m_Plays.push_back(play);
        return play;
    }
    // An encounter does not start until the player owns a hero, so tests that fight call this
    // before the play starts.
    void OwnAHero() { m_Progress->get_Heroes()->AddHero(kestrum::test::NewHeroDefinition("Aldric"), 1); }
    // Beats the encounter the play currently points at; the play reacts during the call, so the
    // current encounter may be another one, or null, on return. A failed ASSERT here leaves this
    // helper only, not the calling test.
    static void DefeatCurrent(RunStagePlay* play)
    {
        Encounter* current = play->get_CurrentEncounter();
        ASSERT_NE(current, nullptr);
        current->KillAllParts();
    }

    StageRow* m_RunRow = nullptr;
    corvane::RootedVector<RunStagePlay*> m_Plays;
};

TEST_F(RunStagePlayTest, ARunsPlayTakesTheRunsStageAndItsEnemiesAndStartsRegular)
{
    RunProgress* run = NewRun(30);
    // CreateSession chooses the kind of play from what it is given: a run must yield a
    // RunStagePlay, which the cast checks.
    auto* play = dynamic_cast<RunStagePlay*>(StagePlay::CreateSession(run));
    ASSERT_NE(play, nullptr);
    m_Plays.push_back(play);
    EXPECT_EQ(play->get_Run(), run);
    EXPECT_EQ(play->Stage, run->Stage);
    // Group 1, stage 1 has to resolve to the row that SetUp moved, and the encounters must be
    // drawn from that same row.
    EXPECT_EQ(play->get_StageEntry(), m_RunRow);
    EXPECT_EQ(play->Encounters->Entry, m_RunRow);
    EXPECT_EQ(play->Mode, RunStagePlay::kRegularPhase);
    EXPECT_EQ(play->State, 0);
    EXPECT_EQ(play->Extra, 1);
    EXPECT_FALSE(play->get_Started());
}

// Each row: the run's remainder, whether it starts in the boss phase, how many encounters stand.
TEST_F(RunStagePlayTest, FewerEnemiesLeftThanSpawnAnchorsStartTheBossPhase)
{
    struct Case
    {
        int32_t remaining;
        bool bossPhase;
        uint32_t spawned;
    };
    // The comparison is strict: 5 left with 5 anchors is still regular, 3 left is not. The regular
    // phase builds one encounter for each anchor, the boss phase a single one however many are
    // left.
    const Case cases[] = {{30, false, kAnchors}, {kAnchors, false, kAnchors}, {3, true, 1}, {1, true, 1}};
    OwnAHero();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.remaining);
        RunStagePlay* play = Play(NewRun(c.remaining));
        ASSERT_TRUE(play->AcceptLocation(m_Entry, nullptr));
        LocationView* view = LocationView::Of(m_Entry->view);
        EXPECT_EQ(play->IsBossPhase(), c.bossPhase);
        EXPECT_EQ(play->Mode, c.bossPhase ? 2 : 1);
        ASSERT_EQ(play->get_Spawned()->GetLength(), c.spawned);
        Encounter* first = play->get_Spawned()->UncheckedAt(0);
        EXPECT_EQ(play->get_CurrentEncounter(), first);
        EXPECT_TRUE(first->get_IsRunning());
        Transform* expected =
            c.bossPhase ? view->get_EncounterHolder()->container : view->get_SpawnAnchors()->get_Item(0);
        EXPECT_EQ(first->anchor, expected) << "a boss stands in the holder, an enemy at the first spawn anchor";
        // The rows share one location, so this play lets go of it before the next row's play takes
        // it.
        play->Stop();
    }
}

TEST_F(RunStagePlayTest, EachDefeatLowersTheRemainderAndTheNextEncounterFollows)
{
    OwnAHero();
    RunProgress* run = NewRun(30);
    RunStagePlay* play = Play(run);
    play->Start(m_Entry);
    // Each round beats the encounter at anchor i, after which i + 1 are gone: 30 - (i + 1) = 29 -
    // i, down to 25 after the fifth.
    for (int32_t i = 0; i < kAnchors; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(play->get_EncounterIndex(), i);
        EXPECT_EQ(play->GetView(), LocationView::Of(m_Entry->view)->get_SpawnAnchors()->get_Item(i));
        ASSERT_EQ(play->get_CurrentEncounter(), play->get_Spawned()->UncheckedAt(static_cast<size_t>(i)));
        DefeatCurrent(play);
        EXPECT_EQ(run->Remaining, 29 - i);
    }
    EXPECT_EQ(play->get_CurrentEncounter(), nullptr) << "past the last encounter the location holds";
    // With 25 left the run is far from over, but its five encounters are used up. The location
    // loops without end meanwhile, and the play is not finished.
    EXPECT_EQ(LocationView::Of(m_Entry->view)->loopTarget, LocationView::kEndless);
    EXPECT_FALSE(play->get_Finished());

    // Another run's encounter falling does not count.
    RunStagePlay* other = Play(NewRun(30));
    // The other play gets its own location and run. Both plays hear of the defeat, so each has to
    // check that the fallen encounter is its own; the first run stays at 25.
    other->Start(NewRunLocation());
    DefeatCurrent(other);
    EXPECT_EQ(run->Remaining, 25);
}

TEST_F(RunStagePlayTest, InTheBossPhaseEveryBeatenBossMakesWayForAnotherUntilTheRunIsFinished)
{
    // The clock is fixed before the start, so time moves only where the test moves it.
    corvane::SetClockForTests(kStart.get_Ticks());
    OwnAHero();
    // 2 is fewer than the 5 anchors, so the run opens with a boss.
    RunProgress* run = NewRun(2);
    RunStagePlay* play = Play(run);
    play->Start(m_Entry);
    Encounter* first = play->get_CurrentEncounter();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->get_IsBoss());
    DefeatCurrent(play);
    EXPECT_EQ(run->Remaining, 1);
    Encounter* second = play->get_CurrentEncounter();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first) << "a new boss";
    EXPECT_TRUE(second->get_IsRunning());
    EXPECT_EQ(second->anchor, LocationView::Of(m_Entry->view)->get_EncounterHolder()->container);
    EXPECT_FALSE(play->get_Finished());
    ASSERT_NE(second->get_Timer(), nullptr);
    // The deadline is noted before the clock moves on 5 seconds. If the cues below started the
    // boss again, its deadline would move too.
    const int64_t deadline = second->get_Timer()->deadline.get_Ticks();
    corvane::SetClockForTests(kStart.AddSeconds(5.0).get_Ticks());
    // The two gate calls stand for the location's cues, which arrive while the second boss is
    // already fighting.
    play->SetGate();
    play->ClearGate();
    EXPECT_EQ(play->get_CurrentEncounter(), second);
    EXPECT_EQ(second->get_Timer()->deadline.get_Ticks(), deadline) << "the location's cues do not start the boss again";

    // This defeat takes the remainder from 1 to 0, which finishes the run and leaves no current
    // encounter.
    DefeatCurrent(play);
    EXPECT_EQ(run->Remaining, 0);
    EXPECT_TRUE(play->get_Finished());
    EXPECT_EQ(play->get_CurrentEncounter(), nullptr);
    EXPECT_FALSE(play->get_Spawned()->UncheckedAt(0)->get_IsRunning()) << "the boss built last never starts";
}

TEST_F(RunStagePlayTest, ABossPhaseInALocationWithoutAHolderIsLoggedAndPlacesNoBoss)
{
    OwnAHero();
    GameObject* root = Made("Bare Location");
    // Two spawn markers and no boss point: the view gets anchors but no holder. With 1 enemy left,
    // fewer than the 2 anchors, the run still enters the boss phase.
    for (const char* marker : {"spawn_a", "spawn_b"})
        Made(marker, root->get_transform());
    auto* view = root->AddComponent<LocationView>();
    // The markers are placed first, so that they are there when the view is initialized.
    view->Initialize();
    LocationEntry* entry = LocationEntry::New(Str("Bare Location"));
    entry->view = view;
    RunStagePlay* play = Play(NewRun(1));
    // A missing holder does not make Start fail: the play counts as started, with an error logged
    // and an empty encounter list.
    ASSERT_TRUE(play->Start(entry));
    EXPECT_TRUE(play->IsBossPhase());
    EXPECT_EQ(ErrorsContaining(RunStagePlay::kNoHolderError), 1);
    EXPECT_EQ(play->get_Spawned()->GetLength(), 0u);
    EXPECT_EQ(play->get_CurrentEncounter(), nullptr);
    EXPECT_EQ(view->loopTarget, LocationView::kEndless) << "the location holds";
}

TEST_F(RunStagePlayTest, HitsReachTheCurrentEncounterOnly)
{
    OwnAHero();
    RunStagePlay* play = Play(NewRun(30));
    EXPECT_FALSE(play->TryHit(TapHit::New(1, false, 2.0))) << "nothing to hit before the start";
    play->Start(m_Entry);
    Encounter* first = play->get_CurrentEncounter();
    // Taken before the hits, so the expected values are differences and do not depend on how the
    // stage sets its health.
    const double health = first->get_RemainingHealth();
    // This hit goes through the event, which the play listens on since its start. The one below is
    // given to the play directly; together they take 2 + 1 = 3.
    TapModel::HitDelivered->Invoke(TapHit::New(1, false, 2.0));
    EXPECT_EQ(first->get_RemainingHealth(), health - 2.0);
    // The second encounter already stands at its anchor but is not current, so it keeps its full
    // health.
    EXPECT_EQ(play->get_Spawned()->UncheckedAt(1)->get_RemainingHealth(), health);
    EXPECT_TRUE(play->TryHit(TapHit::New(1, false, 1.0)));
    EXPECT_EQ(first->get_RemainingHealth(), health - 3.0);
}

TEST_F(RunStagePlayTest, WithoutAHeroTheFirstEncounterWaitsUntilOneIsOwned)
{
    RunStagePlay* play = Play(NewRun(30));
    play->Start(m_Entry);
    Encounter* first = play->get_CurrentEncounter();
    ASSERT_NE(first, nullptr);
    // The encounter is built and current, but its start is held back until a hero is there.
    EXPECT_TRUE(play->get_PendingStart());
    EXPECT_FALSE(first->get_Started());
    // Tick is where a waiting start is tried again, so it must stay pending as long as no hero is
    // owned.
    play->Tick(0.5f);
    EXPECT_FALSE(first->get_Started()) << "still no hero";

    OwnAHero();
    play->Tick(0.5f);
    EXPECT_FALSE(play->get_PendingStart());
    EXPECT_TRUE(first->get_IsRunning());
}

TEST_F(RunStagePlayTest, StopLetsGoOfEverythingAndDoesNothingBeforeAStart)
{
    RunStagePlay* play = Play(NewRun(30));
    // Stopping a play that never started must do nothing, since it has no location or encounters
    // to release.
    play->Stop();
    EXPECT_FALSE(play->get_Started());
    EXPECT_FALSE(RunStagePlayListensOn(Encounter::Defeated, play));

    OwnAHero();
    play->Start(m_Entry);
    Encounter* first = play->get_CurrentEncounter();
    play->Start(m_Entry);
    // The second Start builds new encounters; the old ones must be switched off or they would go
    // on beside them.
    EXPECT_FALSE(first->get_Active()) << "starting again stops first";
    Encounter* second = play->get_CurrentEncounter();
    play->Release();
    EXPECT_FALSE(play->get_Started());
    EXPECT_FALSE(second->get_Active());
    EXPECT_EQ(play->get_CurrentEncounter(), nullptr);
    // Release drops the list itself, so code that runs after it has to expect null here, not an
    // empty list.
    EXPECT_EQ(play->get_Spawned(), nullptr);
    // Defeated may have other listeners, so only this play's handler is looked for, while the
    // events below must have none left.
    EXPECT_FALSE(RunStagePlayListensOn(Encounter::Defeated, play));
    EXPECT_EQ(TapModel::HitDelivered, nullptr);
    EXPECT_EQ(GameplayLocks::Changed, nullptr);
    EXPECT_EQ(HintTarget::Completed, nullptr);
    EXPECT_EQ(LocationView::Of(m_Entry->view)->cueCallback, nullptr);
}

// A followed hint is one more moment to see whether the run is over: a remainder taken to 0
// elsewhere finishes the run then, and not before.
TEST_F(RunStagePlayTest, AFollowedHintFinishesARunWhoseRemainderIsGone)
{
    OwnAHero();
    RunProgress* run = NewRun(30);
    RunStagePlay* play = Play(run);
    play->Start(m_Entry);
    // The play does not look at which hint was followed, so null will do.
    HintTarget::RaiseCompleted(nullptr);
    EXPECT_FALSE(play->get_Finished()) << "30 enemies are left";
    // Writing the field raises no event, so the play learns of the 0 only at the next hint.
    run->Remaining = 0;
    HintTarget::RaiseCompleted(nullptr);
    EXPECT_TRUE(play->get_Finished());
    EXPECT_EQ(play->get_CurrentEncounter(), nullptr);
    play->Release();
}

// The run's action hands over: its state goes out, and the play that follows is its stage's
// first mode, or the finished run's mode once nothing is left.
TEST_F(RunStagePlayTest, TheRunsActionRaisesItsStateAndTheNextPlayDependsOnWhetherItIsFinished)
{
    // The handler is a static method, so the delegate has no target object.
    StagePlay::StateChanged = static_cast<StagePlayStateChanged*>(
        System::MulticastDelegate::New(corvane::ClassOf<StagePlayStateChanged>(), nullptr,
                                       *corvane::ClassOf<RunStagePlayProbe::PlayListener>().FindMethod("OnState", 2)));
    OwnAHero();
    // Group 0, stage 4 is one of the main stages, which shows that the next play takes its stage
    // from the run. With 1 enemy left, a single defeat will finish it.
    RunProgress* run = NewRun(1, 0, 4);
    RunStagePlay* play = Play(run);
    // The play has not been started yet: the next play follows from the run alone, and with an
    // enemy left it is in the regular mode.
    auto* next = dynamic_cast<StageRun*>(play->CreateNext(0));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Stage->get_Number(), 4);
    EXPECT_EQ(next->Mode, RunStagePlay::kRegularPhase);

    play->Start(m_Entry);
    DefeatCurrent(play);
    ASSERT_TRUE(play->get_Finished());
    next = dynamic_cast<StageRun*>(play->CreateNext(0));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Mode, RunStagePlay::kFinishedMode);
    // Starting, winning and creating the next play raise no state; that is left to RunAction,
    // which must raise it exactly once, for this play.
    EXPECT_TRUE(RunStagePlayProbe::PlayListener::s_Changed.empty());
    play->RunAction();
    EXPECT_EQ(RunStagePlayProbe::PlayListener::s_Changed, std::vector<StagePlay*>{play});
}
}
