// The stage run and the bodies its enemies stand in: a hero's attack shows on the current enemy's
// bodies, and a boss in several parts enters by the location's entry with every part in the
// location's part state. Bodies come from a look whose prefab has an animator, so the state a
// body plays can be read back.

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Configuration/EnemySettings.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/EncounterPart.h"
#include "Game/Model/Creatures/Common/EncounterTable.h"
#include "Game/Model/Creatures/Common/EnemyVisual.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Screens/Decorations/DecorationSets.h"
#include "Game/Model/Screens/Locations/LocationEntry.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Model/TapLoop/StageRun.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Creatures/Common/EnemyView.h"
#include "Game/Views/Creatures/Common/ScenePools.h"
#include "Game/Views/Presentation/PrefabPool.h"
#include "Game/Views/Screens/Locations/LocationView.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Animation/AnimatorInfo.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "Tests/Support/StageLocationFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace stage_run_bodies_tests
{
class ReactionCounter : public corvane::Object
{
    CORVANE_CLASS(ReactionCounter, corvane::Object)
    static void OnReacted(EnemyView*) { ++s_Reactions; }
    static inline int s_Reactions = 0;
};
}

CORVANE_DEFINE_CLASS(stage_run_bodies_tests::ReactionCounter, GameAssembly, "Tests", "RunReactionCounter",
                     corvane::kClassPublic, CORVANE_METHOD(OnReacted))

namespace stage_run_bodies_tests
{
using KestrumEngine::GameObject;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

constexpr char kOpeningWithoutEntrance[] = "plays its opening without an entrance set up";

// Twelve stages whose enemies have two parts each, every part standing in a body of the look
// "slime" taken from the scene's pool manager; the location has three spawn points and a boss point.
class StageRunBodiesTest : public kestrum::test::StageLocationFixture
{
protected:
    void SetUp() override
    {
        InstallStages(12);
        for (EncounterDefinition* definition : *m_Installed->data->encounterTable->rows)
        {
            definition->partCount = 2;
            definition->visualKey = Str("slime");
        }
        StartGame(141);
        m_Manager = Made("Pools")->AddComponent<PrefabPoolManager>();
        m_Manager->defaultPoolSize = 2;
        m_Config->enemySettings = KestrumEngine::ScriptableObject::CreateInstance<EnemySettings>();
        m_Config->enemySettings->enemyScale = 1.0f;
        EnemyVisualRegistry::visuals = EnemyVisualRegistry::Table::New();
        DecorationSets::groups = DecorationSets::Table::New();
        GameObject* prefab = Made("slime");
        prefab->AddComponent<KestrumEngine::Animator>();
        auto* look = KestrumEngine::ScriptableObject::CreateInstance<EnemyVisual>();
        look->key = Str("slime");
        look->prefab = prefab;
        look->woundLevels = 1;
        EnemyVisualRegistry::visuals->set_Item(look->key, look);
        ReactionCounter::s_Reactions = 0;
        EnemyView::HitReacted = static_cast<EnemyViewEvent*>(
            System::MulticastDelegate::New(corvane::ClassOf<EnemyViewEvent>(), nullptr,
                                           *corvane::ClassOf<ReactionCounter>().FindMethod("OnReacted", 1)));
        m_Entry = NewThreeSpawnLocation();
    }
    void TearDown() override
    {
        EndRuns();
        EnemyView::HitReacted = nullptr;
        EnemyVisualRegistry::visuals = nullptr;
        DecorationSets::groups = nullptr;
        ScenePools::poolManager = nullptr;
        StageLocationFixture::TearDown();
    }
    // Whether every body of every encounter of the run plays the animator state.
    static bool AllBodiesIn(StageRun* run, const char* state)
    {
        bool all = run->get_Encounters()->GetLength() > 0;
        for (Encounter* encounter : *run->get_Encounters())
            for (EncounterPart* part : *encounter->parts)
                all = all && KestrumEngine::Object::op_Implicit(part->view) &&
                      static_cast<EnemyView*>(part->view)
                          ->animator->GetCurrentAnimatorStateInfo(0)
                          .MatchesName(Str(state));
        return all;
    }

    PrefabPoolManager* m_Manager = nullptr;
};

// Each row: whether a hero attacks (or the event comes without one), whether gameplay is halted,
// and the bodies that react.
TEST_F(StageRunBodiesTest, AHerosAttackShowsOnTheCurrentEnemysBodiesUnlessGameplayIsHalted)
{
    m_Installed->SetHeroTiers({10, 25, 50}, {4.0, 10.0}, 3.0);
    m_Installed->SetHeroRow(0, 100.0, 1.25f, 10.0, 2.0, {});
    HeroState* hero = HeroState::New(kestrum::test::NewHeroDefinition("Aldric"), 1);
    double gain = 0.0;
    ASSERT_GT(hero->GetDamage(gain), 0.0);
    const struct
    {
        const char* name;
        bool withHero;
        bool halted;
        int reactions;
    } cases[] = {
        {"no hero", false, false, 0},
        {"halted gameplay", true, true, 0},
        {"a hero's attack: both living parts react", true, false, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ReactionCounter::s_Reactions = 0;
        StageRun* run = Run(4, StageRun::kWavesMode);
        ASSERT_TRUE(run->Begin(m_Entry, nullptr));
        Encounter* current = run->get_CurrentEncounter();
        ASSERT_NE(current, nullptr);
        const double health = current->get_RemainingHealth();
        m_Progress->get_GameplayLocks()->halted = c.halted;
        ASSERT_NE(TapModel::HeroAttacked, nullptr) << "a begun run listens to the heroes' attacks";
        TapModel::HeroAttacked->Invoke(c.withHero ? hero : nullptr);
        EXPECT_EQ(ReactionCounter::s_Reactions, c.reactions);
        EXPECT_EQ(current->get_RemainingHealth(), health) << "the reaction takes no health";
        m_Progress->get_GameplayLocks()->halted = false;
        run->End();
    }
    EXPECT_EQ(TapModel::HeroAttacked, nullptr) << "an ended run listens no more";
}

// Each row: the mode, the stage row's two flags, the location's part state; whether the location
// plays its entry (known by the error a location without an entrance logs there) and whether every
// body plays the part state.
TEST_F(StageRunBodiesTest, ABossInSeveralPartsEntersByTheLocationsEntryWithItsPartsInThePartState)
{
    // An animated location: the fight waits for the location's cue, so the bodies stand as the
    // entrance left them.
    LocationView* view = LocationView::Of(m_Entry->view);
    view->animator = view->get_gameObject()->AddComponent<KestrumEngine::Animator>();
    const struct
    {
        const char* name;
        int32_t mode;
        bool first;
        bool second;
        const char* partState;
        bool entry;
        bool partsInState;
    } cases[] = {
        {"a boss in several parts", StageRun::kBossMode, true, true, "Roar", true, true},
        {"no part state in the location", StageRun::kBossMode, true, true, "", true, false},
        {"one flag only: an ordinary boss", StageRun::kBossMode, true, false, "Roar", false, false},
        {"the other flag only", StageRun::kBossMode, false, true, "Roar", false, false},
        {"the stage's waves walk in", StageRun::kWavesMode, true, true, "Roar", false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        StageRow* row = Row(3);
        row->multiPartFirst = c.first;
        row->multiPartSecond = c.second;
        view->partStateName = Str(c.partState);
        const int errorsBefore = ErrorsContaining(kOpeningWithoutEntrance);
        StageRun* run = Run(4, c.mode);
        ASSERT_TRUE(run->Begin(m_Entry, nullptr));
        EXPECT_EQ(run->IsMultiPartBoss(), c.first && c.second);
        EXPECT_EQ(ErrorsContaining(kOpeningWithoutEntrance) - errorsBefore, c.entry ? 1 : 0);
        EXPECT_EQ(run->get_CurrentEncounter(), nullptr);
        EXPECT_EQ(AllBodiesIn(run, "Roar"), c.partsInState);
        run->End();
    }
}
}
