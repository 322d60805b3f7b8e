// The stage run in its location: the encounters it builds at the location's anchors fall one after
// the other, and once they are over the run raises the state that moves the game on (the boss after
// the waves, the next stage after the boss, the repeat run after a boss that left). The location
// has no clips, so its states play out at once and the run follows the defeats directly.

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/EncounterTable.h"
#include "Game/Model/Creatures/Common/EncounterTimer.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Model/Screens/BossEncounterInfo.h"
#include "Game/Model/Screens/BossStagePlay.h"
#include "Game/Model/Screens/Locations/LocationEntry.h"
#include "Game/Model/Screens/SceneContext.h"
#include "Game/Model/Screens/SlotPrize.h"
#include "Game/Model/Screens/SpecialSequencePlay.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Model/TapLoop/AllyDoneEvent.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Model/TapLoop/StageRun.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Game/Views/Screens/EncounterHolder.h"
#include "Game/Views/Screens/Locations/LocationView.h"
#include "Game/Views/Screens/Locations/LocationWave.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Clock.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Random.h"
#include "Tests/Support/StageLocationFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace StageRunFlowProbe
{
// Notes the runs' class-wide events.
class RunListener : public corvane::Object
{
    CORVANE_CLASS(RunListener, corvane::Object)
    static void OnState(StagePlay*, int32_t state) { s_States.push_back(state); }
    static void OnLast(StagePlay*) { ++s_LastReached; }
    static void OnWaves(int32_t waves) { s_Waves.push_back(waves); }
    // These lists are static and outlive a test, so SetUp empties them before each one. A test
    // that compares s_States for several runs in a loop also clears it at the top of every pass;
    // otherwise the states of earlier cases would still stand in front.
    static inline std::vector<int32_t> s_States;
    static inline std::vector<int32_t> s_Waves;
    static inline int s_LastReached = 0;
};
}

CORVANE_DEFINE_CLASS(StageRunFlowProbe::RunListener, GameAssembly, "Tests", "RunListener", corvane::kClassPublic,
                     CORVANE_METHOD(OnState), CORVANE_METHOD(OnLast), CORVANE_METHOD(OnWaves))

namespace stage_run_flow_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Transform;
using StageRunFlowProbe::RunListener;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// Builds a delegate of the event's own class over one of RunListener's static handlers; the target
// is null because there is no instance. The method found is dereferenced at once, so the name and
// the argument count must match a registered handler: "OnState" goes with 2, "OnLast" and
// "OnWaves" with 1.
template<class Event>
Event* ListenerCall(const char* method, int arguments)
{
    return static_cast<Event*>(System::MulticastDelegate::New(
        corvane::ClassOf<Event>(), nullptr, *corvane::ClassOf<RunListener>().FindMethod(method, arguments)));
}

// Twelve stages, each with three enemy kinds in its pool (stage 6 has no boss), enemies of 5
// health, and a location of three spawn points and a boss point whose holder is made from a
// template in the location. Every object made is destroyed at the end and every run ended.
class StageRunFlowTest : public kestrum::test::StageLocationFixture
{
protected:
    // The stage table and the tuning values must be installed before they are changed here, and
    // the changes are made before StartGame so that the game starts with them. The listeners are
    // hooked before a test makes its runs, so nothing a run raises from its Begin on is missed.
    void SetUp() override
    {
        InstallStages(12);
        m_Installed->values->stage2EnemyHealths = corvane::Array<int32_t>::New(3);
        for (int32_t i = 0; i < 3; ++i)
            (*m_Installed->values->stage2EnemyHealths)[i] = 5;
        // Row counts from zero, so index 5 is stage 6. This kind is what gives the tests a stage
        // whose waves are the whole of it.
        Row(5)->kind = StageRow::kIrregularKind;
        StartGame(141);
        RunListener::s_States.clear();
        RunListener::s_Waves.clear();
        RunListener::s_LastReached = 0;
        StagePlay::StateChanged = ListenerCall<StagePlayStateChanged>("OnState", 2);
        StageRun::LastEncounterReached = ListenerCall<StagePlayEvent>("OnLast", 1);
        StageRun::WaveCountChanged = ListenerCall<StageRunWaveCount>("OnWaves", 1);
        m_Entry = NewThreeSpawnLocation();
    }
    void TearDown() override
    {
        EndRuns();
        StageRun::LastEncounterReached = nullptr;
        StageRun::WaveCountChanged = nullptr;
        m_Progress->get_IdFlags()->Release();
        StageLocationFixture::TearDown();
    }

    // Defeats the run's current encounter, as enough taps do.
    static void DefeatCurrent(StageRun* run)
    {
        // The current encounter is asked for on every call because a defeat moves the run on
        // within KillAllParts: two calls in a row defeat two different encounters. A failed
        // assertion leaves only this helper, not the test that called it.
        Encounter* current = run->get_CurrentEncounter();
        ASSERT_NE(current, nullptr);
        current->KillAllParts();
    }
};

TEST_F(StageRunFlowTest, TheWavesEncountersFallOneAfterTheOtherAtTheirAnchorsAndTheBossFollows)
{
    // Mode 1 is the waves, 2 the repeat run and 3 the boss; the tables below also use the plain
    // numbers. Null as the second argument of Begin means that no run came before this one.
    StageRun* run = Run(2, 1);
    ASSERT_TRUE(run->Begin(m_Entry, nullptr));
    LocationView* view = LocationView::Of(m_Entry->view);
    ASSERT_EQ(run->get_Encounters()->GetLength(), 3u) << "one enemy per spawn anchor";
    for (int32_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        Encounter* current = run->get_CurrentEncounter();
        ASSERT_EQ(current, run->get_Encounters()->UncheckedAt(static_cast<size_t>(i)));
        EXPECT_EQ(current->anchor, view->get_SpawnAnchors()->get_Item(i));
        EXPECT_TRUE(current->get_IsRunning());
        EXPECT_TRUE(RunListener::s_States.empty()) << "the run goes on while enemies are left";
        DefeatCurrent(run);
    }
    EXPECT_EQ(RunListener::s_LastReached, 1);
    // kRunningToEnd tells that the run is over but its stage is not; CreateNext turns it into the
    // same stage's boss. A run that finishes its stage raises kRunning instead, which leads to the
    // next stage number.
    ASSERT_EQ(RunListener::s_States, std::vector<int32_t>{StageRun::kRunningToEnd});
    EXPECT_FALSE(run->WantsNextPlay()) << "the stage is not complete before its boss";

    auto* boss = dynamic_cast<StageRun*>(run->CreateNext(StageRun::kRunningToEnd));
    ASSERT_NE(boss, nullptr);
    // Runs made by CreateNext are added to m_Runs by hand so that teardown ends them together with
    // the others, even when an assertion stops the test early.
    m_Runs.push_back(boss);
    EXPECT_EQ(boss->Stage->get_Number(), 2);
    EXPECT_EQ(boss->get_Mode(), StageRun::kBossMode);
    run->End();
    ASSERT_TRUE(boss->Begin(m_Entry, run));
    ASSERT_EQ(boss->get_Encounters()->GetLength(), 1u);
    // The boss's anchor is not the boss point itself: the encounter stands at the holder's
    // container, and the holder hangs under the first boss anchor. Both links are checked, as the
    // first alone would not say where the holder is.
    EXPECT_EQ(boss->get_CurrentEncounter()->anchor, view->get_EncounterHolder()->container)
        << "the boss stands in the holder at the boss point";
    EXPECT_EQ(view->get_EncounterHolder()->get_transform()->get_parent(), view->get_BossAnchors()->get_Item(0));
}

TEST_F(StageRunFlowTest, OnceTheLocationStartsItsWaveTheWavesEnemiesAreFoughtAtTheWavesAnchors)
{
    LocationView* view = LocationView::Of(m_Entry->view);
    auto* wave = static_cast<LocationWave*>(corvane::NewObject(corvane::ClassOf<LocationWave>()));
    wave->anchors = corvane::Array<Transform*>::New(2);
    for (int32_t i = 0; i < 2; ++i)
        (*wave->anchors)[i] = Made("wave_anchor")->get_transform();
    view->waves = corvane::Array<LocationWave*>::New(1);
    (*view->waves)[0] = wave;
    view->activeWaves->Add(wave);
    StageRun* run = Run(2, 1);
    ASSERT_TRUE(run->Begin(m_Entry, nullptr));
    Encounter* first = run->get_CurrentEncounter();
    ASSERT_EQ(first, run->get_Encounters()->UncheckedAt(0));
    EXPECT_FALSE(run->InSubWave());

    // The event passes on only the view, so the index of the started wave has to be in the view
    // before the event is raised.
    view->waveIndex = 0;
    StageLocation::WaveStarted->Invoke(view);
    EXPECT_TRUE(run->InSubWave());
    // The enemy in play when the wave starts is not replaced; it has to fall first. Had the run
    // jumped to the wave at once, this defeat would have used up the wave's first enemy and the
    // loop's first anchor check would fail.
    DefeatCurrent(run);
    for (int32_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        Encounter* current = run->get_CurrentEncounter();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->anchor, (*wave->anchors)[i]);
        EXPECT_TRUE(current->get_IsRunning()) << "the wave's enemies were made whole when it started";
        DefeatCurrent(run);
    }
    EXPECT_EQ(RunListener::s_LastReached, 1) << "the wave's last enemy";
    EXPECT_EQ(RunListener::s_States, std::vector<int32_t>{StageRun::kRunningToEnd}) << "the boss comes after the wave";
    run->End();
    // An event without handlers is null, so this shows that End took off the run's handler and
    // that no other one is left.
    EXPECT_EQ(StageLocation::WaveStarted, nullptr) << "an ended run listens no more";
}

TEST_F(StageRunFlowTest, ASummonedAllyStrikesAQuarterOfABossAndAllOfAnotherEnemyUnlessGameplayIsHalted)
{
    // share is the part of the target's total health that one ally strike takes. A boss with a
    // total of 20 would lose 5 at 0.25, an enemy of the waves loses all of its health, and halted
    // gameplay leaves even a boss untouched.
    const struct
    {
        const char* name;
        int32_t mode;
        bool halted;
        double share;
    } cases[] = {
        {"a boss", StageRun::kBossMode, false, 0.25},
        {"an enemy of the waves", StageRun::kWavesMode, false, 1.0},
        {"halted gameplay", StageRun::kBossMode, true, 0.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        StageRun* run = Run(4, c.mode);
        ASSERT_TRUE(run->Begin(m_Entry, nullptr));
        Encounter* current = run->get_CurrentEncounter();
        ASSERT_NE(current, nullptr);
        m_Progress->get_GameplayLocks()->halted = c.halted;
        const double before = current->get_RemainingHealth();
        AllyDoneEvent::Done->Invoke(nullptr);
        // The encounter must be the one taken before the strike: an enemy of the waves falls to it
        // and the run moves on, so asking the run again would give a different target or none.
        EXPECT_NEAR(before - current->get_RemainingHealth(), current->get_TotalHealth() * c.share, 1e-9);
        m_Progress->get_GameplayLocks()->halted = false;
        run->End();
    }
    EXPECT_EQ(AllyDoneEvent::Done, nullptr);
}

// Each row: the stage and mode of a run, what happens to it, the states it raises, whether the
// stage is complete then, and the run that follows.
TEST_F(StageRunFlowTest, WhatEndsARunDecidesTheStateItRaisesAndTheRunThatFollows)
{
    enum class Ending
    {
        kAllDefeated,
        kBossLeaves,
        kRunsToEnd,
    };
    struct Case
    {
        const char* name;
        int32_t number;
        int32_t mode;
        Ending ending;
        std::vector<int32_t> states;
        // What WantsNextPlay should give. It is true for a boss that leaves as well, so it does
        // not tell a win from a loss; the state handed to CreateNext does. From stage 4, kBossLeft
        // leads to 4 in mode 2, while the defeated boss of stage 2 leads to 3 in mode 1.
        bool stageComplete;
        int32_t nextNumber;
        int32_t nextMode;
    };
    // Read along stage 2: its waves raise kRunningToEnd and lead to stage 2 in mode 3, and that
    // boss, once defeated, raises kRunning and leads to stage 3 in mode 1. Stage 6 has no boss, so
    // its waves raise kRunning themselves and lead straight to 7. The next number is not held to
    // the table's end: 12 leads to 13.
    const Case cases[] = {
        {"the waves of a stage with a boss", 2, 1, Ending::kAllDefeated, {StageRun::kRunningToEnd}, false, 2, 3},
        {"mode 0 plays the waves", 3, 0, Ending::kAllDefeated, {StageRun::kRunningToEnd}, false, 3, 3},
        {"the waves of a stage without a boss", 6, 1, Ending::kAllDefeated, {StageRun::kRunning}, true, 7, 1},
        {"a defeated boss", 2, 3, Ending::kAllDefeated, {StageRun::kRunning}, true, 3, 1},
        {"the last stage's boss leads one past the table",
         12,
         3,
         Ending::kAllDefeated,
         {StageRun::kRunning},
         true,
         13,
         1},
        {"a boss that leaves", 4, 3, Ending::kBossLeaves, {StageRun::kBossLeft}, true, 4, 2},
        {"a repeat run that runs to its end leads back to the boss",
         4,
         2,
         Ending::kRunsToEnd,
         {StageRun::kRunningToEnd},
         false,
         4,
         3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RunListener::s_States.clear();
        StageRun* run = Run(c.number, c.mode);
        ASSERT_TRUE(run->Begin(m_Entry, nullptr));
        if (c.ending == Ending::kBossLeaves)
            run->BossLeave();
        if (c.ending == Ending::kRunsToEnd)
            run->RunToEnd();
        // The loop ends when the run has no current encounter left. A repeat run makes a new
        // encounter after each defeat, so a row with mode 2 and kAllDefeated would never get out
        // of it.
        while (c.ending == Ending::kAllDefeated && run->get_CurrentEncounter() != nullptr)
            DefeatCurrent(run);
        EXPECT_EQ(RunListener::s_States, c.states);
        EXPECT_EQ(run->WantsNextPlay(), c.stageComplete);
        StagePlay* next = run->CreateNext(c.states.back());
        ASSERT_NE(next, nullptr);
        m_Runs.push_back(static_cast<StageRun*>(next));
        EXPECT_EQ(next->Stage->get_Number(), c.nextNumber);
        EXPECT_EQ(next->Mode, c.nextMode);
        run->End();
    }
}

TEST_F(StageRunFlowTest, ABossThatRunsOutOfTimeLeavesAndTheRepeatRunFollowsWhileALockHoldsItsClock)
{
    // The clock counts in ticks of 100 nanoseconds, ten million to a second. Only the distance
    // from start matters to the test.
    constexpr int64_t kTicksPerSecond = 10000000;
    const int64_t start = 638000000000000000;
    // The clock is set before Begin so that the boss's time runs from exactly start; with the real
    // clock the one-second steps below could not be exact.
    corvane::SetClockForTests(start);
    StageRun* run = Run(4, StageRun::kBossMode);
    ASSERT_TRUE(run->Begin(m_Entry, nullptr));
    Encounter* boss = run->get_CurrentEncounter();
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(boss->get_Timer(), nullptr) << "the boss has a time limit";
    const auto limit = static_cast<int64_t>(boss->get_Timer()->get_Duration());
    ASSERT_GT(limit, 2);
    // Moves the clock to a moment counted from start, not from the last step, and ticks the run.
    // The frame time is zero, so whatever time the boss loses comes from the clock.
    const auto at = [&](int64_t seconds) {
        corvane::SetClockForTests(start + seconds * kTicksPerSecond);
        run->Tick(0.0f);
    };

    // For a limit of 30 the steps go so: at 29 one second is left; the tick at 35 under the lock
    // spends nothing; the tick at 35 after the release finds the clock where it was and spends
    // nothing either; the tick at 36 spends the last second and the boss leaves.
    at(limit - 1);
    EXPECT_TRUE(RunListener::s_States.empty()) << "time is left";
    corvane::String* key = Str("test lock");
    m_Progress->get_GameplayLocks()->Acquire(key);
    at(limit + 5);
    EXPECT_TRUE(RunListener::s_States.empty()) << "a locked game holds the boss's clock";
    m_Progress->get_GameplayLocks()->Release(key);
    // The clock has not moved since the locked tick. If the locked time were charged after the
    // release, the six seconds since limit - 1 would end the fight here.
    at(limit + 5);
    EXPECT_TRUE(RunListener::s_States.empty()) << "the second that was left runs again";
    at(limit + 6);
    EXPECT_EQ(RunListener::s_States, std::vector<int32_t>{StageRun::kBossLeft});
    EXPECT_FALSE(boss->get_Active());
    at(limit + 7);
    EXPECT_EQ(RunListener::s_States.size(), 1u) << "the boss leaves once";

    StagePlay* next = run->CreateNext(RunListener::s_States.back());
    m_Runs.push_back(static_cast<StageRun*>(next));
    EXPECT_EQ(next->Stage->get_Number(), 4);
    EXPECT_EQ(next->Mode, StageRun::kRepeatMode);
}

TEST_F(StageRunFlowTest, FollowUpsOfFailedRunsRepeatTheStage)
{
    // A failed boss gives the repeat run, while failed waves and a failed repeat run give the
    // waves again. The runs are never begun: the choice rests on the stage, the mode and the flag
    // passed in.
    const struct
    {
        int32_t mode;
        int32_t followUpMode;
    } cases[] = {{3, 2}, {1, 1}, {2, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        StagePlay* next = Run(5, c.mode)->CreateFollowUp(true);
        m_Runs.push_back(static_cast<StageRun*>(next));
        EXPECT_EQ(next->Stage->get_Number(), 5);
        EXPECT_EQ(next->Mode, c.followUpMode);
    }
}

// Stage 5 has a boss, stage 6 none; the run after each (mode, failed) pair on each.
TEST_F(StageRunFlowTest, TheRunThatFollowsDependsOnTheModeTheOutcomeAndWhetherTheStageHasABoss)
{
    // Three modes, two outcomes and two stages make the twelve rows. A failed run stays on its
    // stage, in mode 2 after the boss and in mode 1 otherwise. A run that ended well goes to the
    // boss if it was not the boss itself and the stage has one, as in {1, false, true, 5, 3}; else
    // it goes to the next stage's waves, as in {2, false, false, 7, 1}.
    const struct
    {
        int32_t mode;
        bool failed;
        bool hasBoss;
        int32_t nextNumber;
        int32_t nextMode;
    } cases[] = {
        {1, false, true, 5, 3}, {1, false, false, 7, 1}, {1, true, true, 5, 1}, {1, true, false, 6, 1},
        {2, false, true, 5, 3}, {2, false, false, 7, 1}, {2, true, true, 5, 1}, {2, true, false, 6, 1},
        {3, false, true, 6, 1}, {3, false, false, 7, 1}, {3, true, true, 5, 2}, {3, true, false, 6, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.failed ? ", failed" : ", ended well")
                                        << (c.hasBoss ? ", with a boss" : ", without a boss"));
        const int32_t number = c.hasBoss ? 5 : 6;
        StageRun* run = Run(number, c.mode);
        ASSERT_EQ(run->HasBoss(), c.hasBoss);
        StagePlay* next = run->CreateFollowUp(c.failed);
        ASSERT_NE(next, nullptr);
        m_Runs.push_back(static_cast<StageRun*>(next));
        EXPECT_EQ(next->Stage->get_Number(), c.nextNumber);
        EXPECT_EQ(next->Mode, c.nextMode);
    }
}

// Whatever the mode, some control ends the run well and hands over to a run further on: the waves
// and the boss by their defeats, the repeat run by the boss control or, for a player grown strong
// enough for the sweep, by itself after its next defeat.
TEST_F(StageRunFlowTest, EveryModeHasAWayForwardAndTheRepeatRunLeadsBackToTheBoss)
{
    enum class Way
    {
        kDefeats,
        kBossControl,
        kSweepAfterADefeat,
    };
    const struct
    {
        const char* name;
        int32_t mode;
        Way way;
        int32_t nextNumber;
        int32_t nextMode;
    } cases[] = {
        {"the waves, by their defeats", 1, Way::kDefeats, 4, 3},
        {"the boss, by its defeat", 3, Way::kDefeats, 5, 1},
        {"the repeat run, by the boss control", 2, Way::kBossControl, 4, 3},
        // Last: the sweep's flag, once added, stays.
        {"the repeat run of a player strong enough to sweep", 2, Way::kSweepAfterADefeat, 4, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RunListener::s_States.clear();
        StageRun* run = Run(4, c.mode);
        ASSERT_TRUE(run->Begin(m_Entry, nullptr));
        if (c.way == Way::kDefeats)
            while (run->get_CurrentEncounter() != nullptr && RunListener::s_States.empty())
                DefeatCurrent(run);
        if (c.way == Way::kBossControl)
        {
            // The enemy is remembered before FightBoss, which gives it up. The second call finds
            // the run already over and must not raise another state; the count of one checked
            // below covers it.
            Encounter* fought = run->get_CurrentEncounter();
            run->FightBoss();
            EXPECT_FALSE(fought->get_Active()) << "the repeat run's enemy is given up";
            run->FightBoss();
        }
        if (c.way == Way::kSweepAfterADefeat)
        {
            // The first defeat comes before the flag is added, so the run just makes its next
            // encounter. A factor of 0.0 then makes any player strong enough, and the next defeat
            // ends the run without further help.
            DefeatCurrent(run);
            EXPECT_TRUE(RunListener::s_States.empty()) << "not strong enough yet: the next wave comes";
            m_Progress->get_IdFlags()->Add(StageRun::kAutoAdvanceFlag);
            m_Installed->values->autoAdvancePowerFactor = 0.0;
            DefeatCurrent(run);
        }
        ASSERT_EQ(RunListener::s_States.size(), 1u) << "the run ends once";
        EXPECT_NE(RunListener::s_States.back(), StageRun::kBossLeft) << "and well";
        StagePlay* next = run->CreateNext(RunListener::s_States.back());
        ASSERT_NE(next, nullptr);
        m_Runs.push_back(static_cast<StageRun*>(next));
        EXPECT_EQ(next->Stage->get_Number(), c.nextNumber);
        EXPECT_EQ(next->Mode, c.nextMode);
        run->End();
    }
}

TEST_F(StageRunFlowTest, TheBossControlDoesNothingOutsideARepeatRun)
{
    for (int32_t mode : {1, 3})
    {
        SCOPED_TRACE(mode);
        RunListener::s_States.clear();
        StageRun* run = Run(4, mode);
        ASSERT_TRUE(run->Begin(m_Entry, nullptr));
        Encounter* fought = run->get_CurrentEncounter();
        run->FightBoss();
        EXPECT_TRUE(RunListener::s_States.empty());
        EXPECT_TRUE(fought->get_IsRunning()) << "the fight goes on";
        run->End();
    }
}

TEST_F(StageRunFlowTest, TheRepeatRunRebuildsItsOneEncounterAfterEveryDefeatAndCountsTheWaves)
{
    StageRun* run = Run(4, StageRun::kRepeatMode);
    ASSERT_TRUE(run->Begin(m_Entry, nullptr));
    // Begin itself reports a count of 0, before anything is defeated; each defeat then adds one,
    // which gives 0, 1, 2, 3 after three.
    ASSERT_EQ(RunListener::s_Waves, std::vector<int32_t>{0});
    for (int32_t wave = 1; wave <= 3; ++wave)
    {
        SCOPED_TRACE(wave);
        ASSERT_EQ(run->get_Encounters()->GetLength(), 1u);
        Encounter* before = run->get_CurrentEncounter();
        DefeatCurrent(run);
        EXPECT_NE(run->get_CurrentEncounter(), before) << "a fresh encounter after each defeat";
        EXPECT_TRUE(run->get_CurrentEncounter()->get_IsRunning());
    }
    EXPECT_EQ(RunListener::s_Waves, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_TRUE(RunListener::s_States.empty()) << "the repeat run never ends by itself";
    EXPECT_EQ(run->get_AutoAdvance(), 0);
}

TEST_F(StageRunFlowTest, AStrongPlayerSweepsThroughTheStageExceptOnTheLastStage)
{
    m_Progress->get_IdFlags()->Add(StageRun::kAutoAdvanceFlag);
    // The sweep needs both the flag and enough power. The factor raises the power asked for: 0.0
    // lets any player through and 1.0e9 shuts this one out.
    m_Installed->values->autoAdvancePowerFactor = 0.0;
    EXPECT_EQ(Run(4, 1)->get_AutoAdvance(), 1);
    EXPECT_EQ(Run(12, 1)->get_AutoAdvance(), 0) << "the last stage has no next one to sweep to";
    m_Installed->values->autoAdvancePowerFactor = 1.0e9;
    EXPECT_EQ(Run(4, 1)->get_AutoAdvance(), 0) << "too weak a player";

    m_Installed->values->autoAdvancePowerFactor = 0.0;
    StageRun* run = Run(4, 1);
    // No enemy is defeated by the test: Begin alone runs through the encounters. The state is
    // still kRunningToEnd, so even a sweep goes on to the stage's boss.
    ASSERT_TRUE(run->Begin(m_Entry, nullptr));
    EXPECT_EQ(RunListener::s_LastReached, 1) << "every encounter falls as it starts";
    EXPECT_EQ(RunListener::s_States, std::vector<int32_t>{StageRun::kRunningToEnd});
}

TEST_F(StageRunFlowTest, WithoutALocationTheRunDoesNotBeginAndAnotherLocationIsOnlyWarnedAbout)
{
    StageRun* run = Run(2, 1);
    EXPECT_FALSE(run->Begin(static_cast<LocationEntry*>(nullptr), nullptr));
    EXPECT_FALSE(run->Begin(LocationEntry::New(Str("Nowhere")), nullptr));
    EXPECT_FALSE(run->get_Started());
    EXPECT_EQ(TapModel::HitDelivered, nullptr) << "a refused run listens to nothing";
    EXPECT_TRUE(run->AcceptLocation(m_Entry, nullptr)) << "the entry's key differs from the run's scene";
    EXPECT_TRUE(run->get_Started());
}

// The kinds of play the factory makes, over the stage table above with stage 4 a boss stage, two
// special stages in group 1 (the first with an active prize) and one zone over every stage.
class StagePlayKindsTest : public StageRunFlowTest
{
protected:
    void SetUp() override
    {
        StageRunFlowTest::SetUp();
        StageTable* stages = m_Installed->data->stageTable;
        (*stages->rows)[3]->kind = StageRow::kBossStageKind;
        const int32_t mainCount = static_cast<int32_t>(stages->rows->GetLength());
        // The array has a fixed length, so a longer one is made: the twelve main rows keep their
        // indexes and the two special ones follow at 12 and 13. The row objects are shared, not
        // copied, so the kind just given to stage 4 stays.
        auto* rows = corvane::Array<StageRow*>::New(mainCount + 2);
        for (int32_t i = 0; i < mainCount; ++i)
            (*rows)[i] = (*stages->rows)[i];
        for (int32_t i = 0; i < 2; ++i)
        {
            auto* special = static_cast<StageRow*>(corvane::NewObject(corvane::ClassOf<StageRow>()));
            special->group = StagePlay::kSpecialGroup;
            special->encounterIds = corvane::Array<int32_t>::New(2);
            (*special->encounterIds)[0] = 3;
            (*special->encounterIds)[1] = 4;
            (*rows)[mainCount + i] = special;
        }
        StageRow* withPrize = (*rows)[mainCount];
        withPrize->prizeKind = StageRow::kAmountPrize;
        withPrize->prizeAmount = 5;
        withPrize->flag = true;
        // The groups must be dropped together with the old rows: groups worked out from the twelve
        // main rows would not have the two special stages.
        stages->rows = rows;
        stages->m_Groups = nullptr;
        // The prize's portal takes its look from a definition further down the table.
        EncounterTable* encounters = m_Installed->data->encounterTable;
        auto* definitions = corvane::Array<EncounterDefinition*>::New(SlotPrize::kPortalDefinitionIndex + 1);
        for (int32_t i = 0; i <= SlotPrize::kPortalDefinitionIndex; ++i)
        {
            (*definitions)[i] =
                i < 6 ? (*encounters->rows)[i]
                      : static_cast<EncounterDefinition*>(corvane::NewObject(corvane::ClassOf<EncounterDefinition>()));
            (*definitions)[i]->partCount = 1;
        }
        encounters->rows = definitions;

        auto* zones = static_cast<ZoneTable*>(corvane::NewObject(corvane::ClassOf<ZoneTable>()));
        zones->zones = corvane::Array<ZoneDefinition*>::New(1);
        auto* zone = static_cast<ZoneDefinition*>(corvane::NewObject(corvane::ClassOf<ZoneDefinition>()));
        zone->firstStage = 1;
        zone->stageCount = 20;
        zone->mainLocation = Str("Meadow");
        zone->altLocation = Str("MeadowSpecial");
        zone->altForBoss = false;
        (*zones->zones)[0] = zone;
        m_Installed->data->zoneTable = zones;
        m_Zone = zone;
    }
    void TearDown() override
    {
        SceneContext::set_Current(nullptr);
        StageRunFlowTest::TearDown();
    }
    // A scene that sets up a special sequence.
    static void SetUpSequence(bool withSequence)
    {
        SceneContextData* context = SceneContextData::New();
        if (withSequence)
            context->set_SpecialSequence(SceneContextData::New());
        SceneContext::set_Current(context);
    }
    StageRun* Made(StagePlay* play)
    {
        // A null play, or one of another kind, gives null and is not added, so the factory's
        // result can be passed in unchecked. This method hides the fixture's Made that takes a
        // name.
        auto* run = dynamic_cast<StageRun*>(play);
        if (run != nullptr)
            m_Runs.push_back(run);
        return run;
    }

    ZoneDefinition* m_Zone = nullptr;
};

TEST_F(StagePlayKindsTest, TheFactoryMakesTheBossStagesAndTheSpecialSequencesOwnPlays)
{
    enum class Kind
    {
        kNone,
        kStageRun,
        kBossStage,
        kSpecialStep,
    };
    // Stage 4 gives a BossStagePlay in mode 3 for the modes 0, 1 and 3, and a plain StageRun only
    // for the repeat run. A special stage needs both mode 3 and a context with a sequence; with
    // either missing the factory gives null, and playMode is not read.
    const struct
    {
        const char* name;
        int32_t group;
        int32_t number;
        int32_t mode;
        int sequence; // 0 no scene context, 1 a context without a sequence, 2 with one
        Kind kind;
        int32_t playMode;
    } cases[] = {
        {"an ordinary stage's waves", 0, 2, 1, 2, Kind::kStageRun, 1},
        {"an ordinary stage's boss", 0, 2, 3, 2, Kind::kStageRun, 3},
        {"a boss stage's waves are its boss", 0, 4, 1, 0, Kind::kBossStage, 3},
        {"a boss stage of a stage model that never played", 0, 4, 0, 0, Kind::kBossStage, 3},
        {"a boss stage's boss", 0, 4, 3, 0, Kind::kBossStage, 3},
        {"a boss stage's repeat run", 0, 4, 2, 0, Kind::kStageRun, 2},
        {"a special stage in a scene with a sequence", 1, 1, 3, 2, Kind::kSpecialStep, 3},
        {"a special stage in another mode", 1, 1, 1, 2, Kind::kNone, 0},
        {"a special stage in a scene without a sequence", 1, 1, 3, 1, Kind::kNone, 0},
        {"a special stage without a scene context", 1, 2, 3, 0, Kind::kNone, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Cleared in each pass, or a case with sequence 0 would find the context of the case
        // before.
        SceneContext::set_Current(nullptr);
        if (c.sequence > 0)
            SetUpSequence(c.sequence == 2);
        StagePlay* play = StagePlay::CreateForStage(nullptr, StageRef::New(c.group, c.number), c.mode);
        Made(play);
        // The continue goes on with the next case, past the checks below that read the play; the
        // other kinds break and reach them. The plain run is compared by its exact class, because
        // a BossStagePlay is a StageRun too and a cast would let it through.
        switch (c.kind)
        {
        case Kind::kNone: EXPECT_EQ(play, nullptr); continue;
        case Kind::kStageRun: EXPECT_EQ(&play->GetClass(), &corvane::ClassOf<StageRun>()); break;
        case Kind::kBossStage: EXPECT_NE(dynamic_cast<BossStagePlay*>(play), nullptr); break;
        case Kind::kSpecialStep: EXPECT_NE(dynamic_cast<SpecialSequencePlay*>(play), nullptr); break;
        }
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->Mode, c.playMode);
        EXPECT_EQ(play->Stage->get_Number(), c.number);
    }
    EXPECT_TRUE(BossEncounterInfo::New(4)->get_IsBoss());
    EXPECT_FALSE(BossEncounterInfo::New(5)->get_IsBoss());
}

TEST_F(StagePlayKindsTest, ABossStageIsFoughtInTheHolderFromTheStartAndFollowsTheBossRules)
{
    // The scene is picked when the play is made, so the zone is changed before the factory is
    // called.
    m_Zone->altForBoss = true;
    StageRun* play = Made(StagePlay::CreateForStage(nullptr, StageRef::New(0, 4), 1));
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(corvane::String::op_Equality(play->LocationScene, Str("MeadowSpecial"))) << "the zone's boss location";
    ASSERT_TRUE(play->Begin(m_Entry, nullptr));
    ASSERT_EQ(play->get_Encounters()->GetLength(), 1u) << "no waves before the boss";
    Encounter* boss = play->get_CurrentEncounter();
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->get_IsBoss());
    EXPECT_NE(boss->get_Timer(), nullptr);
    EXPECT_EQ(boss->anchor, LocationView::Of(m_Entry->view)->get_EncounterHolder()->container);

    DefeatCurrent(play);
    EXPECT_EQ(RunListener::s_States, std::vector<int32_t>{StageRun::kRunning});
    EXPECT_TRUE(play->WantsNextPlay()) << "the boss was the whole stage";
    // CreateNext goes by the state it is handed. The same play is asked twice, here with kRunning
    // and below with kBossLeft, although it raised just the first.
    StageRun* next = Made(play->CreateNext(StageRun::kRunning));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Stage->get_Number(), 5);
    EXPECT_EQ(next->get_Mode(), StageRun::kWavesMode);

    StageRun* repeat = Made(play->CreateNext(StageRun::kBossLeft));
    ASSERT_NE(repeat, nullptr);
    EXPECT_EQ(repeat->Stage->get_Number(), 4);
    EXPECT_EQ(repeat->get_Mode(), StageRun::kRepeatMode) << "a boss that left gives the repeat run";
    EXPECT_NE(dynamic_cast<BossStagePlay*>(repeat->CreateFollowUp(false)), nullptr)
        << "and the repeat run leads back to the boss stage";
    m_Zone->altForBoss = false;
    EXPECT_TRUE(corvane::String::op_Equality(
        Made(StagePlay::CreateForStage(nullptr, StageRef::New(0, 4), 3))->LocationScene, Str("Meadow")));
}

TEST_F(StagePlayKindsTest, TheSpecialSequenceFightsEachStepsFinalEnemyAndOnlyItsLastStepCompletes)
{
    SetUpSequence(true);
    m_Progress->get_StageProgress()->highestStage = 7;
    StageRun* first = Made(StagePlay::CreateForStage(nullptr, StageRef::New(1, 1), 3));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(corvane::String::op_Equality(first->LocationScene, Str("MeadowSpecial")))
        << "the special location of the zone the player reached";
    ASSERT_TRUE(first->Begin(m_Entry, nullptr));
    ASSERT_EQ(first->get_Encounters()->GetLength(), 2u) << "the active prize asks for a second slot";
    EXPECT_EQ(first->get_Encounters()->UncheckedAt(0)->get_Definition(), first->Encounters->FinalDefinition);
    while (first->get_CurrentEncounter() != nullptr)
        DefeatCurrent(first);
    EXPECT_EQ(RunListener::s_States, std::vector<int32_t>{StageRun::kRunning});
    EXPECT_FALSE(first->WantsNextPlay()) << "a step with a next one moves on by itself";
    StageRun* second = Made(first->CreateNext(StageRun::kRunning));
    ASSERT_NE(dynamic_cast<SpecialSequencePlay*>(second), nullptr);
    EXPECT_EQ(second->Stage->get_Number(), 2);
    EXPECT_EQ(first->PeekNext()->Stage->get_Number(), 2);
    first->End();

    RunListener::s_States.clear();
    ASSERT_TRUE(second->Begin(m_Entry, first));
    // Both special rows name two encounter ids, yet this step has one encounter: the slots are the
    // final enemy and, where a prize is active, the prize.
    ASSERT_EQ(second->get_Encounters()->GetLength(), 1u);
    EXPECT_TRUE(second->get_CurrentEncounter()->get_IsBoss()) << "a special enemy has a time limit";
    second->BossLeave();
    EXPECT_EQ(RunListener::s_States, std::vector<int32_t>{StageRun::kBossLeft});
    // Nothing follows the last step, so both kBossLeft and kRunning give null. WantsNextPlay is
    // true even though the enemy left, as it is in an ordinary boss run.
    EXPECT_EQ(second->CreateNext(StageRun::kBossLeft), nullptr) << "an enemy that left ends the sequence";
    EXPECT_TRUE(second->WantsNextPlay()) << "the last step completes the sequence";
    EXPECT_EQ(second->CreateNext(StageRun::kRunning), nullptr);
    EXPECT_EQ(second->PeekNext(), nullptr);
}
}
