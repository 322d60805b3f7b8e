/*
 * These tests drive the ActiveContent holder with scripted plays and check which play it makes
 * current, what it reports and what it forwards. A test installs a play through MakeCurrent, or
 * through the stage model with StartAt, then raises a state change, a clock tick or a hit and
 * reads the result from the holder, the progress objects and the listener's notes. Those notes and
 * the holder itself are static, so SetUp resets them and TearDown detaches the holder before the
 * data goes. The later tests look at when the current play's encounter is finished: by a hit, by a
 * direct check, or by the release of a gameplay lock.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/EncounterTable.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Progress/StageRangeTable.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Model/TapLoop/StageRun.h"
#include "Game/Views/Presentation/GameAudio.h"
#include "Game/Views/Screens/SceneSwitcher.h"
#include "Game/Views/Screens/SceneTransitionService.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ActiveContentProbe
{
// A play that answers as the test sets it and notes what the content asks of it.
class ScriptedPlay : public StagePlay
{
    CORVANE_CLASS(ScriptedPlay, StagePlay)

public:
    static ScriptedPlay* New(int32_t group, int32_t number, int32_t mode = 1)
    {
        // The Mode default of 1 is also the mode the holder reports when it has no play, so a test
        // that must see the mode change passes another value, as the retry play does with 2.
        auto* play = static_cast<ScriptedPlay*>(corvane::NewObject(corvane::ClassOf<ScriptedPlay>()));
        play->Stage = StageRef::New(group, number);
        play->Mode = mode;
        return play;
    }
    Encounter* GetEncounter(corvane::Object*) override { return encounter; }
    StagePlay* CreateNext(int32_t) override { return next; }
    bool WantsNextPlay() override { return wantsNext; }
    bool ContinuesAfterStage() override { return continues; }
    // Echoing the argument lets a test tell a forwarded call from the holder's own default:
    // GetCurrentValue(true) is true with this play and false with none.
    bool GetValue(bool argument) override { return argument; }
    corvane::Object* Release() override
    {
        // Counting calls rather than setting a flag shows a double release as 2 where the tests
        // expect exactly 1.
        ++releases;
        return this;
    }
    void Tick(float seconds) override { ticked += seconds; }

    StagePlay* next = nullptr;
    Encounter* encounter = nullptr;
    bool wantsNext = true;
    bool continues = false;
    int32_t releases = 0;
    float ticked = 0.0f;
};

class ContentListener : public corvane::Object
{
    // Group and number are packed into one integer, so stage 5 of group 1 is noted as 105 and
    // stage 5 of group 0 as 5. This stays unambiguous while numbers are below 100.
    CORVANE_CLASS(ContentListener, corvane::Object)
    static void OnCompleted(StageRef* stage) { s_Completed.push_back(stage->get_Group() * 100 + stage->get_Number()); }
    static void OnOpeningFirst() { ++s_Openings; }
    static inline std::vector<int32_t> s_Completed;
    static inline int s_Openings = 0;
};
}

// Only the two object references are registered as fields; the plain values and counters are not.
// The listener's methods have to be registered below, because ContentListenerCall finds them by
// name.
CORVANE_DEFINE_CLASS(ActiveContentProbe::ScriptedPlay, GameAssembly, "Tests", "ScriptedPlay", corvane::kClassPublic,
                     CORVANE_FIELD(next, corvane::kFieldPublic), CORVANE_FIELD(encounter, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(ActiveContentProbe::ContentListener, GameAssembly, "Tests", "ContentListener",
                     corvane::kClassPublic, CORVANE_METHOD(OnCompleted), CORVANE_METHOD(OnOpeningFirst))

namespace
{
using ActiveContentProbe::ContentListener;
using ActiveContentProbe::ScriptedPlay;

// Builds a delegate of the given event type over a static listener method, hence the null target.
// The name and argument count must match a registered method, since the lookup result is
// dereferenced at once.
template<class Event>
Event* ContentListenerCall(const char* method, int arguments)
{
    return static_cast<Event*>(System::MulticastDelegate::New(
        corvane::ClassOf<Event>(), nullptr, *corvane::ClassOf<ContentListener>().FindMethod(method, arguments)));
}

// Two worlds over twelve stages (1-5 and 6-12), a running progress and a fresh content holder.
class ActiveContentTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        auto* worlds = KestrumEngine::ScriptableObject::CreateInstance<StageRangeTable>();
        worlds->rows = corvane::Array<StageRange*>::New(2);
        // The worlds must adjoin: the first starts at 1 and has 5 stages, so the second starts at
        // 1 + 5 = 6. That makes stage 5 a world's last stage, which the completion table relies
        // on.
        const int32_t firsts[] = {1, 6};
        const int32_t counts[] = {5, 7};
        for (int32_t i = 0; i < 2; ++i)
        {
            auto* world = static_cast<StageRange*>(corvane::NewObject(corvane::ClassOf<StageRange>()));
            world->index = i;
            world->firstStage = firsts[i];
            world->stageCount = counts[i];
            (*worlds->rows)[i] = world;
        }
        m_Installed->data->stageRangeTable = worlds;
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        // The notes are static and would otherwise carry over from the test before.
        ContentListener::s_Completed.clear();
        ContentListener::s_Openings = 0;
        ActiveContent::StageCompleted = ContentListenerCall<StageCompletedEvent>("OnCompleted", 1);
        SceneTransitionService::OpeningFirst = ContentListenerCall<System::Action>("OnOpeningFirst", 0);
        // With the static cleared, get_Instance cannot hand back a holder left by an earlier test.
        ActiveContent::instance = nullptr;
        m_Content = ActiveContent::get_Instance();
    }
    void TearDown() override
    {
        // The holder drops its play and its subscriptions while the game data and progress still
        // exist; only then are the statics that lead to it cleared.
        m_Content->Clear();
        m_Content->Unsubscribe();
        ActiveContent::instance = nullptr;
        ActiveContent::StageCompleted = nullptr;
        SceneTransitionService::OpeningFirst = nullptr;
        // A test may end without some of these components having been created, so each one is
        // checked before its game object is asked for. The static pointers are cleared afterwards,
        // so that no later test sees a destroyed component.
        for (KestrumEngine::Component* persistent : std::initializer_list<KestrumEngine::Component*>{
                 SceneSwitcher::s_Instance, SceneTransitionService::s_Instance, GameAudio::s_Instance})
        {
            if (KestrumEngine::Object::op_Implicit(persistent))
                KestrumEngine::Object::DestroyImmediate(persistent->get_gameObject());
        }
        SceneSwitcher::s_Instance = nullptr;
        SceneTransitionService::s_Instance = nullptr;
        GameAudio::s_Instance = nullptr;
        // The flags are released before the installed data goes away, and the base fixture is torn
        // down last because the progress was built on its stores.
        m_Progress->get_IdFlags()->Release();
        m_Installed.reset();
        GameFixture::TearDown();
    }
    // Makes the play current through the stage model, as a new game does.
    StageRun* StartAt(int32_t number, int32_t mode)
    {
        // The group is fixed at 0. The cast below is unchecked, so this helper suits only stages
        // whose play is a StageRun.
        m_Progress->get_StageProgress()->SetStage(StageRef::New(0, number), mode, false);
        m_Content->StartCurrentStage();
        return static_cast<StageRun*>(m_Content->get_CurrentPlay());
    }
    // Makes the scripted play current by a change of state of the one before it.
    void MakeCurrent(ScriptedPlay* play)
    {
        // A throwaway play hands over to the wanted one, so the holder goes through its own change
        // of play instead of having its field overwritten with the play under test.
        ScriptedPlay* before = ScriptedPlay::New(0, play->Stage->get_Number());
        before->next = play;
        // The handover must not look like a completed stage. The completion test expects a single
        // note per row although this raise comes after the notes were cleared.
        before->wantsNext = false;
        m_Content->ReleaseCurrent();
        m_Content->play = before;
        before->RaiseStateChanged();
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    ActiveContent* m_Content = nullptr;
};

TEST_F(ActiveContentTest, ACompletedStageAdvancesEndsAWorldOrGoesBackToTheMap)
{
    // The second and third rows differ only in the highest stage: with 6 the end of world 0 sets
    // the flag and opens the map, with 9 the same stage counts as a replay and simply advances.
    // The last row still reports its completion, as 105, but neither advances, sets the flag nor
    // opens anything.
    const struct
    {
        const char* what;
        int32_t group;
        int32_t number;
        int32_t highest;
        bool continues;
        bool advanced;
        bool worldFlag;
        int openings;
    } cases[] = {
        {"inside a world", 0, 2, 3, false, true, false, 0},
        {"a world's last stage at the highest one", 0, 5, 6, false, false, true, 1},
        {"a world's last stage replayed", 0, 5, 9, false, true, false, 0},
        {"a play that goes on by itself", 0, 3, 4, true, false, false, 1},
        {"another group", 1, 5, 6, false, false, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Deleting and reloading clears the world flag that the second row sets; without it the
        // rows after it would find the flag already up.
        m_Progress->get_IdFlags()->Delete();
        m_Progress->get_IdFlags()->Load();
        ContentListener::s_Completed.clear();
        ContentListener::s_Openings = 0;
        m_Progress->get_StageProgress()->highestStage = c.highest;
        ScriptedPlay* completing = ScriptedPlay::New(c.group, c.number);
        completing->continues = c.continues;
        ScriptedPlay* following = ScriptedPlay::New(c.group, c.number + 1);
        completing->next = following;
        MakeCurrent(completing);
        // If the handover failed, the checks below would be about another play, so the test stops
        // here.
        ASSERT_EQ(m_Content->get_CurrentPlay(), completing);

        completing->RaiseStateChanged();
        EXPECT_EQ(ContentListener::s_Completed, (std::vector<int32_t>{c.group * 100 + c.number}));
        EXPECT_EQ(m_Content->get_CurrentPlay(), c.advanced ? following : completing);
        // The completing play is released only when another one takes its place; where the map is
        // opened it stays current and unreleased.
        EXPECT_EQ(completing->releases, c.advanced ? 1 : 0);
        EXPECT_EQ(m_Progress->get_IdFlags()->Contains(ActiveContent::kWorldCompletedFlag), c.worldFlag);
        EXPECT_EQ(ContentListener::s_Openings, c.openings);
    }
}

TEST_F(ActiveContentTest, AnEndedStateMovesToTheNextPlayAndTheStageModelFollowsIt)
{
    ScriptedPlay* running = ScriptedPlay::New(0, 4);
    ScriptedPlay* retry = ScriptedPlay::New(0, 4, 2);
    running->next = retry;
    MakeCurrent(running);
    // With this state the raise moves on without a completion note, unlike the raises in the test
    // above, which leave State as it was created.
    running->State = 3;
    running->RaiseStateChanged();
    EXPECT_EQ(m_Content->get_CurrentPlay(), retry);
    EXPECT_EQ(m_Content->get_PreviousPlay(), running);
    EXPECT_EQ(running->releases, 1);
    EXPECT_TRUE(ContentListener::s_Completed.empty());
    // The model was not told of the mode here. It takes 2 from the retry play when that becomes
    // current.
    EXPECT_EQ(m_Progress->get_StageProgress()->get_Mode(), 2);
    EXPECT_EQ(m_Content->get_CurrentMode(), 2);

    // A play that is no longer current moves nothing.
    running->RaiseStateChanged();
    EXPECT_EQ(m_Content->get_CurrentPlay(), retry);

    // The tick reaches the current play alone: the replaced one must have let go of the clock, or
    // it would also have counted 0.5.
    SessionClock::RaiseTicked(0.5f);
    EXPECT_FLOAT_EQ(retry->ticked, 0.5f);
    EXPECT_FLOAT_EQ(running->ticked, 0.0f);
    EXPECT_TRUE(m_Content->GetCurrentValue(true));
}

TEST_F(ActiveContentTest, TheBossModeStartsAsTheRepeatRunButARestartKeepsIt)
{
    StageRun* started = StartAt(4, ActiveContent::kBossMode);
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started->get_Mode(), ActiveContent::kRepeatMode);
    EXPECT_EQ(started->Stage->get_Number(), 4);
    m_Content->RestartStage();
    EXPECT_EQ(m_Content->get_CurrentPlay()->Mode, ActiveContent::kBossMode);
    EXPECT_EQ(m_Content->get_PreviousPlay(), started);
    // A mode of 0 comes out as 1 in the started run.
    EXPECT_EQ(StartAt(7, 0)->get_Mode(), 1);
}

TEST_F(ActiveContentTest, WithoutAPlayEveryForwardAnswersItsDefaultAndAnUnknownGroupIsLoggedOnce)
{
    EXPECT_EQ(m_Content->get_CurrentMode(), 1);
    // True goes in and false comes back, so this is a fixed default, whereas QueryC below returns
    // what it was given.
    EXPECT_FALSE(m_Content->GetCurrentValue(true));
    EXPECT_FALSE(m_Content->IsFinalPhase());
    EXPECT_FALSE(m_Content->Hit(false, nullptr));
    EXPECT_EQ(m_Content->GetCurrentView(), nullptr);
    EXPECT_FALSE(m_Content->QueryA());
    EXPECT_FALSE(m_Content->QueryB());
    EXPECT_EQ(m_Content->QueryC(7), 7) << "the argument back";
    EXPECT_FALSE(m_Content->HasQueryFlag(nullptr));
    // Neither call returns anything; the test only needs them to get through without a play.
    m_Content->ExtraOperation();
    m_Content->RunCurrentAction();

    // Forgetting the groups already logged makes the count independent of earlier tests, and the
    // difference from the count before leaves out older messages.
    StagePlay::unknownGroupsLogged = nullptr;
    const int before = ErrorsContaining(StagePlay::kUnknownGroupMessage);
    // Group 1 yields no play but is not logged as unknown. Group 7 comes twice and logs once,
    // group 2 logs once, which gives the 2 expected below.
    for (int32_t group : {1, 7, 7, 2})
    {
        m_Progress->get_StageProgress()->SetStage(StageRef::New(group, 3), 1, false);
        m_Content->StartCurrentStage();
        EXPECT_EQ(m_Content->get_CurrentPlay(), nullptr) << group;
    }
    EXPECT_EQ(ErrorsContaining(StagePlay::kUnknownGroupMessage) - before, 2) << "groups 7 and 2, once each";
}

TEST_F(ActiveContentTest, ARefusedHitMarksThePlayFinished)
{
    ScriptedPlay* play = ScriptedPlay::New(0, 2);
    MakeCurrent(play);
    // Hit also answers false when there is no play, so the two checks after it are what show that
    // the hit reached this one.
    EXPECT_FALSE(m_Content->Hit(false, nullptr));
    EXPECT_TRUE(m_Content->IsFinalPhase());
    EXPECT_TRUE(play->HasResult());
}

// A running encounter of one part with its end flags as given.
Encounter* RunningEncounter(bool firstFlag, bool secondFlag)
{
    auto* definition = static_cast<EncounterDefinition*>(corvane::NewObject(corvane::ClassOf<EncounterDefinition>()));
    definition->partCount = 1;
    Encounter* encounter = Encounter::New(definition, nullptr, 1, false, nullptr, false, 0, 10.0, 1.0, 0.0);
    // The end flags are set after Reset and Start, so the values a test asks for hold whatever
    // those two calls do to them.
    encounter->Reset(nullptr);
    encounter->Start();
    encounter->firstEndFlag = firstFlag;
    encounter->secondEndFlag = secondFlag;
    return encounter;
}

// Each row: whether the play is finished (a refused hit), the encounter's two end flags, and
// whether the hit asks for the final check; the encounter finishes only with all of them.
TEST_F(ActiveContentTest, AFinishedPlaysEncounterFinishesOnceBothEndFlagsAreUpAndTheHitAsksForIt)
{
    const struct
    {
        const char* name;
        bool finishedPlay;
        bool firstFlag;
        bool secondFlag;
        bool finalCheck;
        bool finishes;
    } cases[] = {
        {"everything holds", true, true, true, true, true},
        {"no final check", true, true, true, false, false},
        {"the play still runs", false, true, true, true, false},
        {"only the second flag", true, false, true, true, false},
        {"only the first flag", true, true, false, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScriptedPlay* play = ScriptedPlay::New(0, 2);
        play->encounter = RunningEncounter(c.firstFlag, c.secondFlag);
        MakeCurrent(play);
        // Clearing the result keeps this play in the running state, so the row tests that the
        // flags alone are not enough.
        if (!c.finishedPlay)
            play->Result = 0;
        // The query depends on the two flags only; it is already true in the row where the play
        // still runs.
        EXPECT_EQ(m_Content->HasQueryFlag(nullptr), c.firstFlag && c.secondFlag);
        // The scripted play refuses every hit, so a hit finishes it; a running play is checked
        // on its own.
        if (c.finishedPlay)
        {
            EXPECT_FALSE(m_Content->Hit(c.finalCheck, nullptr));
        }
        else
            play->CheckFinalEncounter();
        EXPECT_EQ(play->encounter->get_Finished(), c.finishes);
        EXPECT_EQ(play->encounter->get_Active(), !c.finishes) << "a finished encounter is defeated";
        // Each row ends its encounter before the next row starts another, since in four of the
        // five rows it is still active here.
        play->encounter->End();
    }
    EXPECT_FALSE(m_Content->HasQueryFlag(nullptr)) << "the last play's encounter has only one flag up";
}

TEST_F(ActiveContentTest, UnlockedGameplayFinishesAFinishedPlaysEncounterOnlyWithAHero)
{
    ScriptedPlay* play = ScriptedPlay::New(0, 2);
    MakeCurrent(play);
    // Sets the finished state directly, so no hit takes part and the lock's release is the only
    // trigger.
    play->Result = 1;
    corvane::String* key = corvane::String::New("test lock");
    GameplayLocks* locks = m_Progress->get_GameplayLocks();
    HeroState* hero = HeroState::New(0);
    // The hero is in the list for both passes, and only its level changes. A hero at level 0 does
    // not count as one, so the first pass leaves the encounter unfinished.
    m_Progress->get_Heroes()->get_Heroes()->Add(hero);
    for (bool withHero : {false, true})
    {
        SCOPED_TRACE(withHero);
        play->encounter = RunningEncounter(true, true);
        hero->level = withHero ? 1 : 0;
        // The check hangs on the release, so the lock is taken first and the encounter must still
        // be unfinished while it is held.
        locks->Acquire(key);
        EXPECT_FALSE(play->encounter->get_Finished()) << "locking checks nothing";
        locks->Release(key);
        EXPECT_EQ(play->encounter->get_Finished(), withHero);
        play->encounter->End();
    }
}
}
