/*
 * Starts a stage run over a test enemy body and health fill, taps it through the class-wide
 * TapModel events, and checks the encounter's health, the fill's scale, the log and what is left
 * after OnDestroy. SetUp prepares the session and stage data before a test calls Start, and TapFor
 * delivers one hit and then runs one frame of the starter. The handlers, the current content and
 * the session are shared static state, so each test ends with OnDestroy and TearDown clears the
 * rest.
 */
#include "Game/Creatures/Common/Encounter.h"
#include "Game/Creatures/Progress/PlayerProgress.h"
#include "Game/Screens/ActiveContent.h"
#include "Game/TapLoop/GameplayLocks.h"
#include "Game/TapLoop/StageRun.h"
#include "Game/TapLoop/StageRunStarter.h"
#include "Game/TapLoop/TapHit.h"
#include "Game/TapLoop/TapModel.h"
#include "Game/TapLoop/TuningTable.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace stage_run_starter_tests
{
using KestrumEngine::GameObject;

// A running game, and the battle's starter over an enemy body and a health bar's fill. The
// starter's run is ended in every test, so no encounter stays on the class-wide events.
class StageRunStarterTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        // The first stage's ordinary enemy.
        m_Installed->values->stage1EnemyHealths = corvane::Array<int32_t>::New(1);
        // The value must be in place before a test calls Start; the full health of 20 in the first
        // test comes from here.
        m_Installed->values->stage1EnemyHealths->UncheckedAt(0) = 20;
        m_Body = GameObject::New(corvane::String::New("Enemy"));
        m_Fill = GameObject::New(corvane::String::New("Fill"));
        m_Starter = GameObject::New(corvane::String::New("Battle"))->AddComponent<StageRunStarter>();
        m_Starter->enemyBody = m_Body;
        m_Starter->healthFill = m_Fill->get_transform();
    }
    void TearDown() override
    {
        // The events and the content holder below are static and outlive the fixture, so anything
        // left on them would reach the next test.
        m_Progress->get_TapModel()->Release();
        TapModel::HitDelivered = nullptr;
        GameplayLocks::Changed = nullptr;
        ActiveContent::instance = nullptr;
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        GameFixture::TearDown();
    }
    // A manual tap, as the tap input reports it, and the frame after it.
    void TapFor(double damage)
    {
        TapHit* hit = TapHit::New(1, false, damage);
        // An event without handlers is a null pointer, hence the checks before Invoke. The damage
        // is reported first and the delivery second, and the starter's frame runs last, so checks
        // after TapFor see the settled state.
        if (TapModel::TapDamage != nullptr)
            TapModel::TapDamage->Invoke(hit);
        if (TapModel::HitDelivered != nullptr)
            TapModel::HitDelivered->Invoke(hit);
        m_Starter->Update();
    }
    float FillScale() { return m_Fill->get_transform()->get_localScale().x; }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    GameObject* m_Body = nullptr;
    GameObject* m_Fill = nullptr;
    StageRunStarter* m_Starter = nullptr;
};

TEST_F(StageRunStarterTest, TheCurrentStagesEnemyTakesTheHitsShowsItsHealthAndIsDefeatedOnce)
{
    m_Starter->partCount = 1;
    m_Starter->Start();
    Encounter* enemy = m_Starter->get_Encounter();
    ASSERT_NE(enemy, nullptr);
    ASSERT_EQ(m_Starter->get_Run()->get_CurrentEncounter(), enemy);
    const double full = 20.0;
    EXPECT_EQ(enemy->get_TotalHealth(), full);
    EXPECT_EQ(FillScale(), 1.0f);

    TapFor(1.0);
    EXPECT_EQ(enemy->get_RemainingHealth(), full - 1.0);
    // 19 of 20 gives a scale of 0.95, which has no exact binary form, so this check allows
    // rounding; the scales 1 and 0 are compared exactly.
    EXPECT_FLOAT_EQ(FillScale(), static_cast<float>((full - 1.0) / full));
    EXPECT_EQ(EntriesContaining("Stage run: a tap hit for 1"), 1);
    EXPECT_TRUE(m_Body->get_activeSelf());

    // The hit of 20 is larger than the 19 left, so this also shows that the health stops at 0 and
    // does not become -1.
    TapFor(full);
    EXPECT_EQ(enemy->get_RemainingHealth(), 0.0);
    EXPECT_EQ(FillScale(), 0.0f);
    EXPECT_FALSE(m_Body->get_activeSelf()) << "a defeated enemy's body goes away";
    // This is the third tap, yet the log keeps two hits and one defeat.
    TapFor(1.0);
    EXPECT_EQ(EntriesContaining("Stage run: the enemy is defeated"), 1);
    EXPECT_EQ(EntriesContaining("Stage run: a tap hit for"), 2) << "a hit after the defeat meets no enemy";

    m_Starter->OnDestroy();
    EXPECT_EQ(TapModel::TapDamage, nullptr) << "the destroyed starter left its handlers behind";
    EXPECT_EQ(Encounter::Defeated, nullptr);
    EXPECT_EQ(TapModel::HitDelivered, nullptr) << "and its run ended";
    EXPECT_FALSE(enemy->get_Active());
}

// The heroes' damage goes to the encounter the content holder serves: the started enemy, until the
// starter goes.
TEST_F(StageRunStarterTest, TheStartedEnemyIsTheCurrentEncounterUntilTheStarterIsDestroyed)
{
    m_Starter->Start();
    Encounter* enemy = m_Starter->get_Encounter();
    EXPECT_EQ(ActiveContent::get_Instance()->Query(), enemy);
    m_Starter->OnDestroy();
    EXPECT_EQ(ActiveContent::get_Instance()->Query(), nullptr);

    // Another encounter made current meanwhile stays current.
    m_Starter->Start();
    // The same starter can start again after OnDestroy and makes a new encounter. If it reused the
    // old one, the check below could not tell whose encounter stayed current.
    ASSERT_NE(m_Starter->get_Encounter(), enemy);
    ActiveContent::get_Instance()->SetCurrent(enemy);
    m_Starter->OnDestroy();
    EXPECT_EQ(ActiveContent::get_Instance()->Query(), enemy);
}

TEST_F(StageRunStarterTest, WithoutAGameSessionTheStageDoesNotStartAndTheErrorIsLogged)
{
    // Takes back the session that SetUp installed. TearDown still works because it reaches the tap
    // model through m_Progress.
    kestrum::test::InstalledGameData::Run(nullptr);
    EXPECT_ANY_THROW(m_Starter->Start()) << "the engine logs what Start raises and the player goes on";
    EXPECT_EQ(ErrorsContaining("no game session runs"), 1);
    EXPECT_EQ(m_Starter->get_Run(), nullptr);
    EXPECT_EQ(TapModel::HitDelivered, nullptr);
    // A failed Start leaves no run behind, and both calls have to cope with that: an exception
    // from either would fail the test.
    m_Starter->Update();
    m_Starter->OnDestroy();
}
}
