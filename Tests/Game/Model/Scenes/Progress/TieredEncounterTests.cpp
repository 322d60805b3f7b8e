/*
 * Checks the health of tiered encounters, the stage they announce and the tier they report to the
 * stage progress model. Damage lowers an encounter's health, the remaining share is compared with
 * the tier ratios in the game data, and the result is read from the model's bestTier. The last
 * announced stage and the event handler are static, so SetUp and TearDown put them back around
 * each test. Encounters are made with Make, or with Fighting when they must take damage.
 */
#include "Tests/Game/Model/Scenes/Progress/StageProgressTest.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/EncounterTable.h"
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Progress/TieredEncounter.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Notes every stage the tiered encounters announce.
class TieredProbe : public corvane::Object
{
    CORVANE_CLASS(TieredProbe, corvane::Object)
    static void OnStageChanged(int32_t stage) { s_Stages.push_back(stage); }
    // Static because the handler has no target object; SetUp empties it so that stages of an
    // earlier test don't count.
    static inline std::vector<int32_t> s_Stages;
};

class TieredEncounterTest : public StageProgressTest
{
protected:
    void SetUp() override
    {
        StageProgressTest::SetUp();
        // The share left falls through these ratios: 0.75 is tier 1, 0.5 tier 2 and 0.25 tier 3.
        SetTiers({0.75, 0.5, 0.25}, {5, 10, 20});
        m_GameData->values->tieredEncounterHealth = 40.0;
        // Shared by all encounters; a stage kept from another test would suppress the announcement
        // expected here.
        TieredEncounter::lastStage = 0;
        TieredProbe::s_Stages.clear();
        TieredEncounter::StageChanged = static_cast<TieredStageChanged*>(
            System::MulticastDelegate::New(corvane::ClassOf<TieredStageChanged>(), nullptr,
                                           *corvane::ClassOf<TieredProbe>().FindMethod("OnStageChanged", 1)));
        m_Definition = static_cast<EncounterDefinition*>(corvane::NewObject(corvane::ClassOf<EncounterDefinition>()));
        // Neutral factors of 1 leave the health to the base of 40 and the factor given to Make.
        m_Definition->partCount = 1;
        m_Definition->rewardFactor = 1.0;
        m_Definition->healthScale = 1.0;
    }
    // Clears the catalog in every case, though only one test installs it, because its statics
    // would outlive that test.
    void TearDown() override
    {
        TieredEncounter::StageChanged = nullptr;
        HeroCatalog::instance = nullptr;
        HeroCatalog::definitionIndex = nullptr;
        StageProgressTest::TearDown();
    }
    TieredEncounter* Make(int32_t setupKind, double factor)
    {
        return TieredEncounter::New(m_Definition, nullptr, setupKind, false, nullptr, factor, 10.0, 0.0);
    }
    // Reset comes before Start, so the encounter begins its fight from a prepared state and can
    // take damage.
    TieredEncounter* Fighting(double factor)
    {
        TieredEncounter* encounter = Make(0, factor);
        encounter->Reset(nullptr);
        encounter->Start();
        return encounter;
    }

    EncounterDefinition* m_Definition = nullptr;
};

// With no reset counted, the health is the row's 3.0 times the heroes' total damage. The factor
// 9.0 has no part in it.
TEST_F(TieredEncounterTest, ANewPlayersEncounterScalesWithTheHeroesDamage)
{
    (*m_GameData->values->rows)[TieredEncounter::kNewPlayerHealthRow]->value = 3.0;
    m_GameData->SetHeroTiers({10, 25, 50}, {4.0, 10.0}, 3.0);
    m_GameData->SetHeroRow(0, 100.0, 1.25f, 10.0, 2.0, {});
    auto* catalog = KestrumEngine::ScriptableObject::CreateInstance<HeroCatalog>();
    catalog->definitions = corvane::Array<HeroDefinition*>::New(1);
    (*catalog->definitions)[0] = kestrum::test::NewHeroDefinition("Aldric");
    HeroCatalog::instance = catalog;
    // Cleared along with the new instance, so no index of a former catalog answers for it.
    HeroCatalog::definitionIndex = nullptr;
    m_Progress->get_Heroes()->AddHero((*catalog->definitions)[0], 1)->RecomputeStats();
    const double damage = m_Progress->get_Heroes()->GetTotalDamage();
    // With zero damage both expectations below would compare 0 with 0 and prove nothing.
    ASSERT_GT(damage, 0.0);
    EXPECT_DOUBLE_EQ(TieredEncounter::ComputeHealth(0, 9.0), 3.0 * damage);
    EXPECT_DOUBLE_EQ(TieredEncounter::ComputeHealth(1, 9.0), 3.0 * damage) << "the set-up does not matter yet";
}

TEST_F(TieredEncounterTest, AfterAResetTheSetUpDecidesTheHealth)
{
    // One counted reset ends the new player's rule, and the hero damage no longer decides.
    CountReset();
    EXPECT_DOUBLE_EQ(TieredEncounter::ComputeHealth(1, 9.0),
                     Progression::GetBossValue(TieredEncounter::kBossValueLevel));
    // The base health times the factor: 40 * 9 = 360.
    EXPECT_DOUBLE_EQ(TieredEncounter::ComputeHealth(0, 9.0), 360.0);
    EXPECT_DOUBLE_EQ(Make(0, 9.0)->get_MaxHealth(), 360.0);
}

// The comparison is by stage, not by encounter. The second encounter at stage 4 is silent although
// it is a new object, and the third speaks once at stage 5 despite two activations.
TEST_F(TieredEncounterTest, TwoEncountersAtOneStageAnnounceItOnce)
{
    m_Model->SetStage(StageRef::New(0, 4), 0, true);
    Make(0, 1.0)->Activate();
    Make(0, 1.0)->Activate();
    m_Model->SetStage(StageRef::New(0, 5), 0, true);
    TieredEncounter* third = Make(0, 1.0);
    third->Activate();
    third->Activate();
    EXPECT_EQ(TieredProbe::s_Stages, (std::vector<int32_t>{4, 5}));
}

// Traced with 40 health: 10 damage leaves 30 / 40 = 0.75 and tier 1, another 10 leaves 0.5 and
// tier 2, so a share equal to a ratio already reaches its tier. The other encounter keeps 36 / 40
// = 0.9, which reaches none. Half of the full health then takes the last 20.
TEST_F(TieredEncounterTest, EveryHitReportsTheRemainingShareAndTheTierOnlyRises)
{
    CountReset();
    TieredEncounter* encounter = Fighting(1.0);
    ASSERT_DOUBLE_EQ(encounter->get_MaxHealth(), 40.0);
    encounter->ApplyDamage(false, 10.0);
    EXPECT_EQ(m_Model->bestTier, 1) << "0.75 left";
    encounter->ApplyDamage(false, 10.0);
    EXPECT_EQ(m_Model->bestTier, 2) << "0.5 left";
    TieredEncounter* another = Fighting(1.0);
    another->ApplyDamage(false, 4.0);
    EXPECT_EQ(m_Model->bestTier, 2) << "0.9 left does not lower the tier";
    encounter->DamageFraction(0.5f);
    EXPECT_EQ(m_Model->bestTier, 3) << "nothing left is at least every tier";
}

TEST_F(TieredEncounterTest, EndingTheEncounterReportsAndHoldsTheContentLock)
{
    CountReset();
    TieredEncounter* encounter = Fighting(1.0);
    // Leaves 10 of 40, a share of 0.25, which is the third tier.
    encounter->ApplyDamage(false, 30.0);
    // The hit has already reported, so the tier is wiped to show that Deactivate reports by
    // itself.
    m_Model->bestTier = 0;
    encounter->Deactivate();
    EXPECT_EQ(m_Model->bestTier, 3);
    EXPECT_TRUE(m_Progress->get_GameplayLocks()->IsHeld(corvane::String::New(ActiveContent::kLockKey)));
    EXPECT_TRUE(encounter->BlocksBurst());
    encounter->ApplyDamage(false, 5.0);
    EXPECT_EQ(m_Model->bestTier, 3) << "an inactive encounter reports nothing";
}
}

// SetUp finds the handler by this registered name.
CORVANE_DEFINE_CLASS(TieredProbe, GameAssembly, "Tests", "TieredProbe", corvane::kClassPublic,
                     CORVANE_METHOD(OnStageChanged))
