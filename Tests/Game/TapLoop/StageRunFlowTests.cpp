// The stage run in its location: the encounters it builds at the location's anchors fall one after
// the other, and once they are over the run raises the state that moves the game on (the boss after
// the waves, the next stage after the boss, the repeat run after a boss that left). The location
// has no clips, so its states play out at once and the run follows the defeats directly.

#include "Game/Configuration/GameConfig.h"
#include "Game/Creatures/Common/Encounter.h"
#include "Game/Creatures/Common/EncounterTable.h"
#include "Game/Creatures/Common/EncounterTimer.h"
#include "Game/Creatures/Common/StageRef.h"
#include "Game/Creatures/Progress/IdFlagsModel.h"
#include "Game/Creatures/Progress/PlayerProgress.h"
#include "Game/GameAssembly.h"
#include "Game/GameData/GameData.h"
#include "Game/Screens/EncounterHolder.h"
#include "Game/Screens/Locations/LocationEntry.h"
#include "Game/Screens/Locations/LocationView.h"
#include "Game/Screens/StagePlay.h"
#include "Game/Screens/StageTable.h"
#include "Game/TapLoop/GameplayLocks.h"
#include "Game/TapLoop/StageRun.h"
#include "Game/TapLoop/TapModel.h"
#include "Game/TapLoop/TuningTable.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Clock.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Random.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace StageRunFlowProbe
{
// Notes the runs' class-wide events.
class RunListener : public corvane::Object
{
    // The handlers are static and fill static lists, because the delegates are made without a
    // target object.
    CORVANE_CLASS(RunListener, corvane::Object)
    static void OnState(StagePlay*, int32_t state) { s_States.push_back(state); }
    static void OnLast(StagePlay*) { ++s_LastReached; }
    static void OnWaves(int32_t waves) { s_Waves.push_back(waves); }
    // States in the order they were raised, whichever run raised them, since the handler ignores
    // its run argument.
    static inline std::vector<int32_t> s_States;
    static inline std::vector<int32_t> s_Waves;
    static inline int s_LastReached = 0;
};
}

// Lists the three handlers by name, as ListenerCall looks them up that way.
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

// Wraps a static RunListener method in a delegate of the event's type. The name and the number of
// arguments must match the handler, 2 for OnState and 1 for OnLast and OnWaves, because the method
// found is dereferenced at once.
template<class Event>
Event* ListenerCall(const char* method, int arguments)
{
    return static_cast<Event*>(System::MulticastDelegate::New(
        corvane::ClassOf<Event>(), nullptr, *corvane::ClassOf<RunListener>().FindMethod(method, arguments)));
}

// Twelve stages, each with three enemy kinds in its pool (stage 6 has no boss), enemies of 5
// health, and a location of three spawn points and a boss point whose holder is made from a
// template in the location. Every object made is destroyed at the end and every run ended.
class StageRunFlowTest : public kestrum::test::GameFixture
{
protected:
    // The tables and the configuration are filled before the progress is made, and the listeners
    // are attached before a test can begin a run, so no event is missed.
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        // All entries get the same health, so it does not matter which enemy is picked.
        m_Installed->values->stage1EnemyHealths = corvane::Array<int32_t>::New(3);
        m_Installed->values->stage2EnemyHealths = corvane::Array<int32_t>::New(3);
        for (int32_t i = 0; i < 3; ++i)
        {
            (*m_Installed->values->stage1EnemyHealths)[i] = 5;
            (*m_Installed->values->stage2EnemyHealths)[i] = 5;
        }
        auto* table = KestrumEngine::ScriptableObject::CreateInstance<EncounterTable>();
        table->rows = corvane::Array<EncounterDefinition*>::New(6);
        for (int32_t i = 0; i < 6; ++i)
        {
            auto* definition =
                static_cast<EncounterDefinition*>(corvane::NewObject(corvane::ClassOf<EncounterDefinition>()));
            definition->partCount = 1;
            (*table->rows)[i] = definition;
        }
        m_Installed->data->encounterTable = table;
        // The ids 3, 4 and 5 fit the table of six rows made above. Rows count from 0 and stages
        // from 1, so row 5, made irregular after this loop, is stage 6, the one without a boss.
        for (StageRow* row : *m_Installed->data->stageTable->rows)
        {
            row->encounterIds = corvane::Array<int32_t>::New(3);
            for (int32_t i = 0; i < 3; ++i)
                (*row->encounterIds)[i] = 3 + i;
        }
        (*m_Installed->data->stageTable->rows)[5]->kind = StageRow::kIrregularKind;
        m_Config = KestrumEngine::ScriptableObject::CreateInstance<GameConfig>();
        m_Config->gameplaySettings = KestrumEngine::ScriptableObject::CreateInstance<GameplaySettings>();
        m_Config->gameplaySettings->bossTime = 30;
        GameConfig::instance = m_Config;
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        // A fixed seed makes the random picks the same each time the tests run.
        KestrumEngine::Random::set_seed(141);
        // The lists are static and still hold what the previous test heard.
        RunListener::s_States.clear();
        RunListener::s_Waves.clear();
        RunListener::s_LastReached = 0;
        // Plain assignment, not Combine, so handlers left from earlier are dropped and only
        // RunListener hears the event.
        StagePlay::StateChanged = ListenerCall<StagePlayStateChanged>("OnState", 2);
        StageRun::LastEncounterReached = ListenerCall<StagePlayEvent>("OnLast", 1);
        StageRun::WaveCountChanged = ListenerCall<StageRunWaveCount>("OnWaves", 1);
        m_Entry = NewLocation();
    }
    void TearDown() override
    {
        // Done for every test, so the fixed clock is also removed when the timing test stops early
        // at a failed assertion.
        corvane::ClearClockForTests();
        // Runs end before the objects they play on are destroyed. The list also holds runs that a
        // test has ended already and runs that never began, so End must bear both.
        for (StageRun* run : m_Runs)
            run->End();
        for (GameObject* made : m_Made)
            KestrumEngine::Object::DestroyImmediate(made);
        // These events are class-wide and would otherwise call into RunListener during later
        // tests.
        StagePlay::StateChanged = nullptr;
        GameConfig::instance = nullptr;
        StageRun::LastEncounterReached = nullptr;
        StageRun::WaveCountChanged = nullptr;
        m_Progress->get_TapModel()->Release();
        m_Progress->get_IdFlags()->Release();
        TapModel::HitDelivered = nullptr;
        GameplayLocks::Changed = nullptr;
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        GameFixture::TearDown();
    }

    // Only objects without a parent are noted for TearDown. A child is destroyed together with its
    // parent, so noting it too would destroy it twice.
    GameObject* Made(const char* name, Transform* parent = nullptr)
    {
        GameObject* made = GameObject::New(Str(name));
        if (parent != nullptr)
            made->get_transform()->SetParent(parent);
        else
            m_Made.push_back(made);
        return made;
    }
    LocationEntry* NewLocation()
    {
        GameObject* root = Made("Location");
        // Nothing else ties these markers to the view, so their names matter and they must exist
        // before Initialize looks for the anchors.
        for (const char* marker : {"spawn_left", "spawn_middle", "spawn_right", "boss_point"})
            Made(marker, root->get_transform());
        GameObject* holderTemplate = Made("Holder", root->get_transform());
        // The template is its own container, so whatever is placed in a holder hangs directly
        // below the holder object.
        holderTemplate->AddComponent<EncounterHolder>()->container = holderTemplate->get_transform();
        auto* view = root->AddComponent<LocationView>();
        view->encounterHolderPrefab = holderTemplate;
        view->Initialize();
        LocationEntry* entry = LocationEntry::New(Str("Location"));
        entry->view = view;
        return entry;
    }
    // Notes the run at once, so TearDown ends it even if the test stops early. Runs made by
    // CreateNext or CreateFollowUp bypass this method, and the tests add them to m_Runs
    // themselves.
    StageRun* Run(int32_t number, int32_t mode)
    {
        StageRun* run = StageRun::New(StageRef::New(0, number), mode);
        m_Runs.push_back(run);
        return run;
    }
    // Defeats the run's current encounter, as enough taps do.
    static void DefeatCurrent(StageRun* run)
    {
        Encounter* current = run->get_CurrentEncounter();
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_NE(current, nullptr);
        // The run moves on within this call, as no clip has to play out first, so the next
        // encounter can be read right after it.
        current->KillAllParts();
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    GameConfig* m_Config = nullptr;
    PlayerProgress* m_Progress = nullptr;
    LocationEntry* m_Entry = nullptr;
    std::vector<GameObject*> m_Made;
    std::vector<StageRun*> m_Runs;
};

TEST_F(StageRunFlowTest, TheWavesEncountersFallOneAfterTheOtherAtTheirAnchorsAndTheBossFollows)
{
    StageRun* run = Run(2, 1);
    ASSERT_TRUE(run->Begin(m_Entry, nullptr));
    LocationView* view = m_Entry->view;
    ASSERT_EQ(run->get_Encounters()->GetLength(), 3u) << "one enemy per spawn anchor";
    for (int32_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        Encounter* current = run->get_CurrentEncounter();
        // The current encounter walks through the array in order: entry 1 becomes current once
        // entry 0 has fallen.
        ASSERT_EQ(current, run->get_Encounters()->UncheckedAt(static_cast<size_t>(i)));
        EXPECT_EQ(current->anchor, view->get_SpawnAnchors()->get_Item(i));
        EXPECT_TRUE(current->get_IsRunning());
        EXPECT_TRUE(RunListener::s_States.empty()) << "the run goes on while enemies are left";
        DefeatCurrent(run);
    }
    // Counted over all three encounters, so the event came once and not for each of them.
    EXPECT_EQ(RunListener::s_LastReached, 1);
    ASSERT_EQ(RunListener::s_States, std::vector<int32_t>{StageRun::kRunningToEnd});
    EXPECT_FALSE(run->WantsNextPlay()) << "the stage is not complete before its boss";

    // CreateNext returns the base type StagePlay, and the cast also checks that the follow-up is a
    // StageRun.
    auto* boss = dynamic_cast<StageRun*>(run->CreateNext(StageRun::kRunningToEnd));
    ASSERT_NE(boss, nullptr);
    m_Runs.push_back(boss);
    EXPECT_EQ(boss->Stage->get_Number(), 2);
    EXPECT_EQ(boss->get_Mode(), StageRun::kBossMode);
    // The waves end before the boss run begins, since both use the same location.
    run->End();
    ASSERT_TRUE(boss->Begin(m_Entry, run));
    ASSERT_EQ(boss->get_Encounters()->GetLength(), 1u);
    // The boss's anchor is not the boss point itself but the container of the holder, which in
    // turn hangs below the boss point.
    EXPECT_EQ(boss->get_CurrentEncounter()->anchor, view->get_EncounterHolder()->container)
        << "the boss stands in the holder at the boss point";
    EXPECT_EQ(view->get_EncounterHolder()->get_transform()->get_parent(), view->get_BossAnchors()->get_Item(0));
}

// Each row: the stage and mode of a run, what happens to it, the states it raises, whether the
// stage is complete then, and the run that follows.
TEST_F(StageRunFlowTest, WhatEndsARunDecidesTheStateItRaisesAndTheRunThatFollows)
{
    // The ways a row can bring its run to an end: defeating everything, the boss leaving, or the
    // run being told to run out.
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
        bool stageComplete;
        int32_t nextNumber;
        int32_t nextMode;
    };
    // The first row reads: stage 2 in mode 1, all enemies defeated, raises kRunningToEnd, is not
    // complete, and is followed by stage 2 in mode 3, the boss. Mode 2 is the repeat run, which
    // follows when the boss leaves and leads back to mode 3.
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
        // The rows share one static list, so it is emptied before each run.
        RunListener::s_States.clear();
        StageRun* run = Run(c.number, c.mode);
        ASSERT_TRUE(run->Begin(m_Entry, nullptr));
        // Makes the boss leave directly, without waiting for its time to run out.
        if (c.ending == Ending::kBossLeaves)
            run->BossLeave();
        if (c.ending == Ending::kRunsToEnd)
            run->RunToEnd();
        // Stops when no current encounter is left. A repeat run builds a new one after each defeat
        // and would keep this loop going forever, which is why its row uses kRunsToEnd.
        while (c.ending == Ending::kAllDefeated && run->get_CurrentEncounter() != nullptr)
            DefeatCurrent(run);
        EXPECT_EQ(RunListener::s_States, c.states);
        EXPECT_EQ(run->WantsNextPlay(), c.stageComplete);
        // Passes the state the row expects and not the one heard, so the choice of the next run is
        // checked independently of the events.
        StagePlay* next = run->CreateNext(c.states.back());
        ASSERT_NE(next, nullptr);
        m_Runs.push_back(static_cast<StageRun*>(next));
        EXPECT_EQ(next->Stage->get_Number(), c.nextNumber);
        EXPECT_EQ(next->Mode, c.nextMode);
        // The next row begins its run at the same location, so this one has to end first.
        run->End();
    }
}

TEST_F(StageRunFlowTest, ABossThatRunsOutOfTimeLeavesAndTheRepeatRunFollowsWhileALockHoldsItsClock)
{
    // The clock counts in ticks of 100 nanoseconds, so one second is 10000000 of them.
    constexpr int64_t kTicksPerSecond = 10000000;
    const int64_t start = 638000000000000000;
    corvane::SetClockForTests(start);
    StageRun* run = Run(4, StageRun::kBossMode);
    ASSERT_TRUE(run->Begin(m_Entry, nullptr));
    Encounter* boss = run->get_CurrentEncounter();
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(boss->get_Timer(), nullptr) << "the boss has a time limit";
    // The limit is read from the timer, so the steps below fit whatever duration the boss was
    // given.
    const auto limit = static_cast<int64_t>(boss->get_Timer()->get_Duration());
    ASSERT_GT(limit, 2);
    // Moves the clock to a number of seconds after the start and ticks once. The tick gets a delta
    // of 0, so the time that passes can come only from the clock.
    const auto at = [&](int64_t seconds) {
        corvane::SetClockForTests(start + seconds * kTicksPerSecond);
        run->Tick(0.0f);
    };

    // Traced with a limit of 30: at 29 one second is left and the lock is taken. The tick at 35 is
    // locked and uses up nothing. After the release, 35 still has that second, and 36 uses it up,
    // so the boss leaves.
    at(limit - 1);
    EXPECT_TRUE(RunListener::s_States.empty()) << "time is left";
    corvane::String* key = Str("test lock");
    m_Progress->get_GameplayLocks()->Acquire(key);
    at(limit + 5);
    EXPECT_TRUE(RunListener::s_States.empty()) << "a locked game holds the boss's clock";
    m_Progress->get_GameplayLocks()->Release(key);
    // The same moment as the locked tick, so no time has passed since then. Had the lock merely
    // delayed the check, the boss would leave here.
    at(limit + 5);
    EXPECT_TRUE(RunListener::s_States.empty()) << "the second that was left runs again";
    at(limit + 6);
    EXPECT_EQ(RunListener::s_States, std::vector<int32_t>{StageRun::kBossLeft});
    EXPECT_FALSE(boss->get_Active());
    // A later tick on the finished run must not raise kBossLeft a second time.
    at(limit + 7);
    EXPECT_EQ(RunListener::s_States.size(), 1u) << "the boss leaves once";

    StagePlay* next = run->CreateNext(RunListener::s_States.back());
    m_Runs.push_back(static_cast<StageRun*>(next));
    EXPECT_EQ(next->Stage->get_Number(), 4);
    EXPECT_EQ(next->Mode, StageRun::kRepeatMode);
}

TEST_F(StageRunFlowTest, FollowUpsOfFailedRunsRepeatTheStage)
{
    // A failed boss in mode 3 falls back to the repeat run, while modes 1 and 2 both lead to mode
    // 1. The stage number stays at 5 throughout.
    const struct
    {
        int32_t mode;
        int32_t followUpMode;
    } cases[] = {{3, 2}, {1, 1}, {2, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        // These runs never begin, so the follow-up depends on their stage and mode and not on a
        // location.
        StagePlay* next = Run(5, c.mode)->CreateFollowUp(true);
        m_Runs.push_back(static_cast<StageRun*>(next));
        EXPECT_EQ(next->Stage->get_Number(), 5);
        EXPECT_EQ(next->Mode, c.followUpMode);
    }
}

TEST_F(StageRunFlowTest, TheRepeatRunRebuildsItsOneEncounterAfterEveryDefeatAndCountsTheWaves)
{
    StageRun* run = Run(4, StageRun::kRepeatMode);
    ASSERT_TRUE(run->Begin(m_Entry, nullptr));
    // Begin itself reports the count once, as 0, before any enemy has fallen.
    ASSERT_EQ(RunListener::s_Waves, std::vector<int32_t>{0});
    for (int32_t wave = 1; wave <= 3; ++wave)
    {
        SCOPED_TRACE(wave);
        ASSERT_EQ(run->get_Encounters()->GetLength(), 1u);
        // Kept to compare by address, since the array has length 1 before and after a defeat and
        // would not show the rebuild.
        Encounter* before = run->get_CurrentEncounter();
        DefeatCurrent(run);
        EXPECT_NE(run->get_CurrentEncounter(), before) << "a fresh encounter after each defeat";
        EXPECT_TRUE(run->get_CurrentEncounter()->get_IsRunning());
    }
    // The 0 from Begin, then one report for each of the three defeats.
    EXPECT_EQ(RunListener::s_Waves, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_TRUE(RunListener::s_States.empty()) << "the repeat run never ends by itself";
    EXPECT_EQ(run->get_AutoAdvance(), 0);
}

TEST_F(StageRunFlowTest, AStrongPlayerSweepsThroughTheStageExceptOnTheLastStage)
{
    // The flag alone is not enough: the cases below also depend on the power factor and on the
    // stage.
    m_Progress->get_IdFlags()->Add(StageRun::kAutoAdvanceFlag);
    // A factor of 0 asks for no power, so any player counts as strong, while 1.0e9 further down
    // puts the bar out of reach for this new player.
    m_Installed->values->autoAdvancePowerFactor = 0.0;
    EXPECT_EQ(Run(4, 1)->get_AutoAdvance(), 1);
    EXPECT_EQ(Run(12, 1)->get_AutoAdvance(), 0) << "the last stage has no next one to sweep to";
    m_Installed->values->autoAdvancePowerFactor = 1.0e9;
    EXPECT_EQ(Run(4, 1)->get_AutoAdvance(), 0) << "too weak a player";

    m_Installed->values->autoAdvancePowerFactor = 0.0;
    StageRun* run = Run(4, 1);
    // No DefeatCurrent is needed here: all enemies fall within Begin, so both expectations can be
    // checked right after it.
    ASSERT_TRUE(run->Begin(m_Entry, nullptr));
    EXPECT_EQ(RunListener::s_LastReached, 1) << "every encounter falls as it starts";
    EXPECT_EQ(RunListener::s_States, std::vector<int32_t>{StageRun::kRunningToEnd});
}

TEST_F(StageRunFlowTest, WithoutALocationTheRunDoesNotBeginAndAnotherLocationIsOnlyWarnedAbout)
{
    StageRun* run = Run(2, 1);
    // Two ways of having no location: a null entry here, and on the next line an entry whose view
    // was never set.
    EXPECT_FALSE(run->Begin(static_cast<LocationEntry*>(nullptr), nullptr));
    EXPECT_FALSE(run->Begin(LocationEntry::New(Str("Nowhere")), nullptr));
    EXPECT_FALSE(run->get_Started());
    // TearDown sets this event to null after each test, so a handler found here could only come
    // from the refused calls.
    EXPECT_EQ(TapModel::HitDelivered, nullptr) << "a refused run listens to nothing";
    // The same run can still start after being refused twice. A differing key does not stop it,
    // and the result is true.
    EXPECT_TRUE(run->AcceptLocation(m_Entry, nullptr)) << "the entry's key differs from the run's scene";
    EXPECT_TRUE(run->get_Started());
}
}
