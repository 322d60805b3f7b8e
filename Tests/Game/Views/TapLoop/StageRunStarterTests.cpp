/*
 * Drives the battle's StageRunStarter by hand and checks the bodies, the health bar and the log
 * lines it gives for the encounter in play. A test calls Start, then Play puts a run of hand-made
 * encounters into ActiveContent, and the next Update makes the starter take up the run's current
 * encounter. TapFor raises the two tap events and runs one more Update, so the damage reaches the
 * encounter first and the bar after it. Start has to come before Play because it sets a play of
 * its own. The content's instance and the events are static, so TearDown resets them.
 */
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/EncounterPart.h"
#include "Game/Model/Creatures/Common/EnemyVisual.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Model/TapLoop/StageRun.h"
#include "Game/Model/TapLoop/TapHit.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Game/Views/Creatures/Common/EnemyView.h"
#include "Game/Views/TapLoop/StageRunStarter.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Clock.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScopedCommandLine.h"

#include <gtest/gtest.h>

#include <memory>

namespace stage_run_starter_tests
{
using KestrumEngine::GameObject;

// A running game whose content holds a run of two encounters of 20 health, each at an anchor of
// its own, and the battle's starter over body templates and a health bar's fill. Every object
// made is destroyed and the run ended at the end.
class StageRunStarterTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        // The instance is dropped first so that get_Instance builds a new one with this test's
        // progress in place, not one left from an earlier test.
        ActiveContent::instance = nullptr;
        m_Content = ActiveContent::get_Instance();
        m_Starter = Made("Battle")->AddComponent<StageRunStarter>();
        m_Starter->enemyBody = Made("Enemy Body");
        // The templates are inactive, so an active body in a test is one the starter copied and
        // switched on.
        m_Starter->enemyBody->SetActive(false);
        m_Starter->bossBody = Made("Boss Body");
        m_Starter->bossBody->SetActive(false);
        m_Fill = Made("Fill");
        m_Starter->healthFill = m_Fill->get_transform();
    }
    void TearDown() override
    {
        // The content is cleared and unsubscribed while it can still be reached, before its
        // instance is dropped. The static events are set to null after it so that no handler
        // reaches the next test.
        m_Content->Clear();
        m_Content->Unsubscribe();
        ActiveContent::instance = nullptr;
        for (GameObject* made : m_Made)
            KestrumEngine::Object::DestroyImmediate(made);
        m_Progress->get_TapModel()->Release();
        TapModel::HitDelivered = nullptr;
        GameplayLocks::Changed = nullptr;
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        GameFixture::TearDown();
    }
    GameObject* Made(const char* name)
    {
        GameObject* made = GameObject::New(corvane::String::New(name));
        m_Made.push_back(made);
        return made;
    }
    // A boss gets the least time limit, a second.
    Encounter* NewEncounter(bool isBoss = false)
    {
        auto* definition =
            static_cast<EncounterDefinition*>(corvane::NewObject(corvane::ClassOf<EncounterDefinition>()));
        definition->partCount = 1;
        // The health of 20.0 is what the tests' numbers rest on: 5 damage leaves 15, which is 0.75
        // of the bar. Attach gives the encounter the anchor that Reset is then handed, so the two
        // calls cannot change places.
        Encounter* encounter = Encounter::New(definition, nullptr, 1, isBoss, nullptr, false, 0, 20.0, 1.0, 0.0);
        encounter->Attach(Made("Anchor")->get_transform());
        encounter->Reset(encounter->anchor);
        return encounter;
    }
    // The content's current play: a run of the stage in the mode over the encounters.
    StageRun* Play(int32_t mode, std::initializer_list<Encounter*> list)
    {
        auto* encounters = StageRun::EncounterArray::New(list.size());
        size_t i = 0;
        for (Encounter* encounter : list)
            encounters->UncheckedAt(i++) = encounter;
        // Begin hands over the encounters and Advance brings the first one into play. The run is
        // then put straight into the content in place of whatever play was there, which is not
        // ended here.
        StageRun* run = StageRun::New(StageRef::New(0, 2), mode);
        run->Begin(encounters);
        run->Advance();
        m_Content->play = run;
        return run;
    }
    // A manual tap, as the tap input reports it, and the frame after it.
    void TapFor(double damage)
    {
        TapHit* hit = TapHit::New(1, false, damage);
        // An event without handlers is null, hence the checks. Both events carry the same hit, and
        // the Update that follows is the frame in which the starter shows the result, so a test
        // can check the bar and the log right after the call.
        if (TapModel::TapDamage != nullptr)
            TapModel::TapDamage->Invoke(hit);
        if (TapModel::HitDelivered != nullptr)
            TapModel::HitDelivered->Invoke(hit);
        m_Starter->Update();
    }
    float FillScale() { return m_Fill->get_transform()->get_localScale().x; }
    static GameObject* BodyAt(Encounter* encounter)
    {
        // Gives null for two bodies as well as for none, so a test that finds a body has also
        // shown that there is just one.
        return encounter->anchor->get_childCount() == 1 ? encounter->anchor->GetChild(0)->get_gameObject() : nullptr;
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    ActiveContent* m_Content = nullptr;
    GameObject* m_Fill = nullptr;
    StageRunStarter* m_Starter = nullptr;
    corvane::RootedVector<GameObject*> m_Made;
};

TEST_F(StageRunStarterTest, TheServedEncounterGetsABodyAtItsAnchorAndTheBarFollowsItsHealth)
{
    // The lines it reads are a verbose run's.
    const kestrum::test::ScopedCommandLine verbose({"verbose"});
    // Starting plays the current stage; the test's run stands in for it once the location shows.
    m_Starter->Start();
    ASSERT_NE(m_Content->get_CurrentPlay(), nullptr);
    EXPECT_EQ(m_Content->get_CurrentPlay()->Stage->get_Number(), 1);
    Encounter* first = NewEncounter();
    Encounter* second = NewEncounter();
    StageRun* run = Play(1, {first, second});
    EXPECT_EQ(m_Content->Query(), first) << "the gameplay (the heroes' damage, bursts) reaches the play's encounter";
    m_Starter->Update();
    EXPECT_EQ(m_Starter->get_Encounter(), first);
    GameObject* body = BodyAt(first);
    ASSERT_NE(body, nullptr) << "a copy of the enemy's template under the encounter's anchor";
    EXPECT_TRUE(body->get_activeSelf());
    EXPECT_EQ(FillScale(), 1.0f);
    EXPECT_EQ(EntriesContaining("Stage run: an enemy of health 20"), 1);

    // The bar's scale is the share of health left: 20 less 5 is 15, and 15 / 20 is 0.75. The
    // second tap's 20 is more than the 15 left and still counts as one defeat.
    TapFor(5.0);
    EXPECT_FLOAT_EQ(FillScale(), 0.75f);
    EXPECT_EQ(EntriesContaining("Stage run: the enemy's health is 15 of 20"), 1);
    TapFor(20.0);
    EXPECT_FALSE(body->get_activeSelf()) << "a defeated enemy's body goes away";
    EXPECT_EQ(EntriesContaining("Stage run: the enemy is defeated"), 1);

    m_Starter->Update();
    EXPECT_EQ(run->get_CurrentEncounter(), second) << "the run went on to its next encounter";
    EXPECT_EQ(m_Starter->get_Encounter(), second);
    EXPECT_NE(BodyAt(second), nullptr);
    EXPECT_EQ(FillScale(), 1.0f) << "the next enemy's full bar";
    TapFor(1.0);
    // The count covers the taps of 5, 20 and 1, the deadly one included.
    EXPECT_EQ(EntriesContaining("Stage run: a tap hit for"), 3);

    m_Starter->OnDestroy();
    EXPECT_EQ(TapModel::TapDamage, nullptr) << "the destroyed starter left its handlers behind";
    EXPECT_EQ(Encounter::Defeated, nullptr) << "and the content's run ended";
    EXPECT_EQ(m_Content->get_CurrentPlay(), nullptr);
}

TEST_F(StageRunStarterTest, WithoutVerboseOnlyTheStageAndTheBossAreLoggedNotTheTapsOrCommonEnemies)
{
    m_Starter->Start();
    Play(1, {NewEncounter()});
    m_Starter->Update();
    TapFor(5.0);
    TapFor(20.0);
    EXPECT_EQ(EntriesContaining("Stage run: an enemy"), 0);
    EXPECT_EQ(EntriesContaining("Stage run: a tap hit"), 0);
    EXPECT_EQ(EntriesContaining("Stage run: the enemy"), 0);
    // The encounter is made like the common one above, without the boss flag; mode 3 alone makes
    // its lines those of a boss, and they are logged without verbose.
    Play(3, {NewEncounter()});
    m_Starter->Update();
    TapFor(20.0);
    EXPECT_EQ(EntriesContaining("Stage run: the boss of health 20"), 1);
    EXPECT_EQ(EntriesContaining("Stage run: the boss is defeated"), 1);
    m_Starter->OnDestroy();
}

TEST_F(StageRunStarterTest, AnEncounterWhosePartHasALookStandsInItsPooledBodyAndGetsNoTemplateCopy)
{
    // The lines it reads are a verbose run's.
    const kestrum::test::ScopedCommandLine verbose({"verbose"});
    m_Starter->Start();
    Encounter* looked = NewEncounter();
    // The look is given after the reset, so no pooled body is spawned here: the anchor stays empty
    // unless the starter copies its template.
    (*looked->parts)[0]->visual = static_cast<EnemyVisual*>(corvane::NewObject(corvane::ClassOf<EnemyVisual>()));
    Encounter* plain = NewEncounter();
    Play(1, {looked, plain});
    m_Starter->Update();
    EXPECT_EQ(m_Starter->get_Encounter(), looked);
    EXPECT_EQ(looked->anchor->get_childCount(), 0) << "no second body beside the pooled one";
    EXPECT_EQ(EntriesContaining("Stage run: an enemy of health 20"), 1);
    // Exactly the health of the encounter, which is enough for a defeat; the run then goes on to
    // the one without a look.
    TapFor(20.0);
    m_Starter->Update();
    EXPECT_EQ(m_Starter->get_Encounter(), plain);
    EXPECT_NE(BodyAt(plain), nullptr) << "an encounter without a look still gets the template's copy";
}

TEST_F(StageRunStarterTest, ABossFightShowsTheBossesBodyAndNoPlayShowsNothing)
{
    m_Starter->Start();
    // Start has set up a play of its own, so that one is released first to get a frame without
    // any.
    m_Content->ReleaseCurrent();
    m_Starter->Update();
    EXPECT_EQ(m_Starter->get_Encounter(), nullptr);
    Encounter* boss = NewEncounter();
    Play(3, {boss});
    m_Starter->Update();
    GameObject* body = BodyAt(boss);
    ASSERT_NE(body, nullptr);
    // The engine adds "(Clone)" to the name of a copy, so the name tells which template the body
    // was made from.
    EXPECT_EQ(body->get_name()->ToUtf8(), "Boss Body(Clone)");
    EXPECT_EQ(EntriesContaining("Stage run: the boss of health 20"), 1);
    TapFor(20.0);
    EXPECT_EQ(EntriesContaining("Stage run: the boss is defeated"), 1);
    m_Starter->OnDestroy();
}

// A boss of the crowned look stands in the boss body with its part's ordinary look hidden beside
// it; a boss of any other look stands in that look, raised by the boss's scale.
TEST_F(StageRunStarterTest, ABossOfTheCrownedLookShowsTheBossBodyAndAnyOtherItsOwnLookRaised)
{
    m_Starter->crownedLook = corvane::String::New("enemy_slime");
    m_Starter->bossLookScale = 1.5f;
    m_Starter->Start();
    const struct
    {
        const char* look;
        bool crowned;
    } cases[] = {{"enemy_slime", true}, {"enemy_yeti", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.look);
        Encounter* boss = NewEncounter(true);
        EncounterPart* part = (*boss->parts)[0];
        part->visual = static_cast<EnemyVisual*>(corvane::NewObject(corvane::ClassOf<EnemyVisual>()));
        part->visual->key = corvane::String::New(c.look);
        // The pooled body is made by hand and is not placed under the anchor, so BodyAt sees only
        // a template's copy. The starter can reach this body through the part's view.
        GameObject* pooled = Made("Pooled Body");
        pooled->get_transform()->set_localScale(KestrumEngine::Vector3{0.4f, 0.4f, 1.0f});
        auto* view = pooled->AddComponent<EnemyView>();
        view->set_Visual(part->visual);
        part->view = view;
        Play(3, {boss});
        m_Starter->Update();
        GameObject* body = BodyAt(boss);
        // Read after Update: a look of its own is raised from 0.4 by the scale of 1.5 to 0.6,
        // while the hidden one of the crowned boss stays at 0.4.
        const KestrumEngine::Vector3 scale = pooled->get_transform()->get_localScale();
        if (c.crowned)
        {
            ASSERT_NE(body, nullptr) << "the boss body stands at the boss's anchor";
            EXPECT_EQ(body->get_name()->ToUtf8(), "Boss Body(Clone)");
            EXPECT_TRUE(body->get_activeSelf());
            EXPECT_FALSE(pooled->get_activeSelf()) << "the ordinary look of the part is not shown beside it";
            EXPECT_FLOAT_EQ(scale.x, 0.4f);
        }
        else
        {
            EXPECT_EQ(body, nullptr) << "no boss body beside the boss's own look";
            EXPECT_TRUE(pooled->get_activeSelf());
            EXPECT_FLOAT_EQ(scale.x, 0.6f);
            EXPECT_FLOAT_EQ(scale.y, 0.6f);
        }
    }
    m_Starter->OnDestroy();
}

TEST_F(StageRunStarterTest, ABossWhoseTimeIsUpLosesItsBody)
{
    constexpr int64_t kStart = 638000000000000000;
    // Set before the boss is made, so that the one second it is allowed counts from kStart.
    corvane::SetClockForTests(kStart);
    m_Starter->Start();
    Encounter* boss = NewEncounter(true);
    Play(3, {boss});
    m_Starter->Update();
    GameObject* body = BodyAt(boss);
    ASSERT_NE(body, nullptr);
    // Two seconds on, past the boss's limit of one. The boss is ticked directly and the starter
    // gets no Update after it, so the body has to go away through what the tick itself sets off.
    // The real clock is back before the checks.
    corvane::SetClockForTests(kStart + 2 * 10000000);
    boss->Tick(0.0f);
    corvane::ClearClockForTests();
    EXPECT_FALSE(body->get_activeSelf()) << "the boss left";
    EXPECT_EQ(EntriesContaining("Stage run: the boss's time is up"), 1);
    EXPECT_EQ(EntriesContaining("Stage run: the boss is defeated"), 0);
    m_Starter->OnDestroy();
}
}
