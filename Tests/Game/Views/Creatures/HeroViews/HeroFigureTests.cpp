// The battle figure of a hero over a running progress: its binding to the owned hero, the model of
// the hero's tier, attacks on the hero's due attacks and the tier-up sequence.

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroStage.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Creatures/HeroViews/HeroFigure.h"
#include "Game/Views/Creatures/HeroViews/HeroModel.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Game/Views/Creatures/HeroViews/HeroViewFixture.h"
#include "Tests/Game/Views/Creatures/HeroViews/RecordingHeroAnimator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hero_view_tests
{
// Notes the heroes the tap loop was told hit.
class HeroHitNotes : public corvane::Object
{
    CORVANE_CLASS(HeroHitNotes, corvane::Object)
    static void OnHit(HeroState* hero) { s_Hits.push_back(hero->get_Definition()->id->ToUtf8()); }
    // Static, as OnHit is called without an instance. The list outlives a test and is emptied in
    // SetUp.
    static inline std::vector<std::string> s_Hits;
};
}

// Registering OnHit lets the attack test find it by its name and argument count and attach it to
// an event.
CORVANE_DEFINE_CLASS(hero_view_tests::HeroHitNotes, GameAssembly, "Tests", "HeroHitNotes", corvane::kClassPublic,
                     CORVANE_METHOD(OnHit))

namespace hero_view_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Object;

class HeroFigureTest : public HeroViewFixture
{
protected:
    void SetUp() override
    {
        HeroViewFixture::SetUp();
        HeroHitNotes::s_Hits.clear();
        m_Line = Track(GameObject::New(corvane::String::New("Line")));
    }
    void TearDown() override
    {
        // Both events are static. Without the reset, a listener left by one test would be called
        // in the next.
        TapModel::HeroAttacked = nullptr;
        HeroState::AttackDue = nullptr;
        HeroViewFixture::TearDown();
    }
    // Takes an index into m_Heroes. The figure is tracked by the fixture like the line it stands
    // under.
    HeroFigure* NewFigure(int32_t hero)
    {
        HeroFigure* figure = HeroFigure::Create(m_Heroes[hero], m_Line->get_transform());
        Track(figure->get_gameObject());
        return figure;
    }
    // The name of the prefab the figure's model was cloned from ("Stage0" for tier 0).
    static std::string ModelSource(HeroFigure* figure)
    {
        // The conversion is false for a null reference and for a destroyed object alike, so both
        // read as "none".
        if (!Object::op_Implicit(figure->model))
            return "none";
        return figure->model->get_gameObject()->get_name()->ToUtf8();
    }
    // Inactive models are counted too, so a replaced model that was merely hidden would still show
    // up.
    static int32_t LiveModels(HeroFigure* figure)
    {
        return figure->get_gameObject()->GetComponentsInChildren<HeroModel>(true)->get_Length();
    }

    GameObject* m_Line = nullptr;
};

TEST_F(HeroFigureTest, AFigureIsCreatedHiddenUnderItsParentAndNamedAfterItsHero)
{
    HeroFigure* figure = NewFigure(0);
    EXPECT_FALSE(figure->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(figure->shown);
    EXPECT_EQ(figure->get_gameObject()->get_name()->ToUtf8(), "Hero_Aldric");
    EXPECT_EQ(figure->get_transform()->get_parent(), m_Line->get_transform());
}

TEST_F(HeroFigureTest, ShowingBindsTheOwnedHeroAndBuildsTheModelOfItsTierOnce)
{
    // A level 3 hero is in tier 0, so both calls below ask for the tier already built and have to
    // keep the same model.
    HeroState* hero = Owned(0, 3);
    HeroFigure* figure = NewFigure(0);
    figure->Show();
    EXPECT_TRUE(figure->get_gameObject()->get_activeSelf());
    EXPECT_EQ(figure->get_Hero(), hero);
    EXPECT_EQ(ModelSource(figure), "Stage0(Clone)");
    HeroModel* first = figure->model;
    figure->SetStage(0);
    figure->RefreshStage();
    EXPECT_EQ(figure->model, first) << "the same tier builds nothing";
    EXPECT_EQ(LiveModels(figure), 1);

    figure->Hide();
    EXPECT_FALSE(figure->get_gameObject()->get_activeSelf());
    EXPECT_EQ(figure->get_Hero(), nullptr);
}

TEST_F(HeroFigureTest, AFigureShownForAHeroNotOwnedBindsNoneAndBuildsNoModel)
{
    // Hero 1 was never added to the roster. Showing still succeeds, but without an owned hero
    // there is no tier to build a model for.
    HeroFigure* figure = NewFigure(1);
    figure->Show();
    EXPECT_TRUE(figure->shown);
    EXPECT_EQ(figure->get_Hero(), nullptr);
    EXPECT_EQ(ModelSource(figure), "none");
}

TEST_F(HeroFigureTest, AnotherTierReplacesTheModelAndAPrefabThatDoesNotLoadLeavesNone)
{
    Owned(0, 3);
    HeroFigure* figure = NewFigure(0);
    figure->Show();
    HeroModel* first = figure->model;
    figure->SetStage(1);
    EXPECT_EQ(ModelSource(figure), "Stage1(Clone)");
    // The old model counts as destroyed once a frame has run, so both checks below wait for it.
    m_Loop->RunFrame();
    EXPECT_FALSE(Object::op_Implicit(first)) << "the old model is destroyed";
    EXPECT_EQ(LiveModels(figure), 1);

    (*m_Heroes[0]->stages)[0]->prefabPath = corvane::String::New("Missing");
    // The figure is at tier 1, so asking for tier 0 forces a load from the path just changed. The
    // load fails, the earlier model goes as well, and one error is logged.
    figure->SetStage(0);
    EXPECT_EQ(ModelSource(figure), "none");
    EXPECT_EQ(ErrorsContaining(HeroFigure::kMissingPrefabError), 1);
}

TEST_F(HeroFigureTest, TheHerosDueAttackPlaysTheModelsAttackWhoseHitReachesTheTapLoop)
{
    Listen(TapModel::HeroAttacked, corvane::ClassOf<HeroHitNotes>().FindMethod("OnHit", 1));
    HeroState* aldric = Owned(0, 3);
    // Brenna is owned too, so the figure can refuse her attack only by comparing heroes, not by
    // ownership.
    HeroState* brenna = Owned(1, 3);
    HeroFigure* figure = NewFigure(0);
    figure->Show();
    RecordingHeroAnimator* animator = figure->model->get_gameObject()->GetComponent<RecordingHeroAnimator>();

    HeroState::AttackDue->Invoke(brenna);
    EXPECT_EQ(animator->Last(), HeroModel::kIdleState) << "another hero's attack";
    HeroState::AttackDue->Invoke(aldric);
    EXPECT_EQ(animator->Last(), HeroModel::kAttackState);
    EXPECT_TRUE(HeroHitNotes::s_Hits.empty()) << "the hit comes with the animation";
    // Called by hand in place of the animation's hit moment. It shows that the attack starts on
    // one event and the hit is reported on a later one.
    figure->model->OnShoot();
    EXPECT_EQ(HeroHitNotes::s_Hits, std::vector<std::string>{"Aldric"});

    figure->Hide();
    figure->Show();
    // The figure is shown again first, so that it is listening. Disabling its object directly,
    // without Hide, then has to remove the last listener and leave the event null.
    figure->get_gameObject()->SetActive(false);
    EXPECT_EQ(HeroState::AttackDue, nullptr) << "a disabled figure stops listening";
}

TEST_F(HeroFigureTest, TierUpAnswersFalseForAnotherOrAnUnownedHero)
{
    HeroState* brenna = Owned(1, 3);
    HeroFigure* figure = NewFigure(0);
    EXPECT_FALSE(figure->PlayTierUp(nullptr, nullptr));
    EXPECT_FALSE(figure->PlayTierUp(brenna, nullptr));
    // The definition is the figure's own hero, but level 0 means not owned, so the sequence is
    // refused.
    EXPECT_FALSE(figure->PlayTierUp(HeroState::New(m_Heroes[0], 0), nullptr));
}

TEST_F(HeroFigureTest, TierUpOfAnInactiveFigureSwitchesTheStageAtOnce)
{
    HeroState* hero = Owned(0, 3);
    HeroFigure* figure = NewFigure(0);
    figure->Show();
    // Moves the figure off the hero's real tier. A level 3 hero belongs to tier 0, so the return
    // to Stage0 is a visible change.
    figure->SetStage(1);
    figure->get_gameObject()->SetActive(false);
    // No frame is run after this call, so the switch has to happen inside it.
    EXPECT_TRUE(figure->PlayTierUp(hero, nullptr));
    EXPECT_EQ(ModelSource(figure), "Stage0(Clone)") << "back to the hero's own tier";
}

TEST_F(HeroFigureTest, TierUpHoldsTheModelSpawnsTheEffectThenSwitchesAndReleases)
{
    HeroState* hero = Owned(0, 3);
    HeroFigure* figure = NewFigure(0);
    figure->Show();
    figure->SetStage(1);
    GameObject* effect = Track(GameObject::New(corvane::String::New("Burst")));
    effect->SetActive(false);
    ASSERT_TRUE(figure->PlayTierUp(hero, effect));
    // Attacks are held from the start of the sequence, and Attack answers false until the switch
    // releases them.
    EXPECT_TRUE(figure->model->attacksHeld);
    EXPECT_FALSE(figure->model->Attack(nullptr));
    m_Loop->RunFrame(); // 0.25 s: the effect
    // Two children: the model that is still shown and the effect's copy, which was added after it
    // and so stands at index 1.
    ASSERT_EQ(figure->get_transform()->get_childCount(), 2);
    EXPECT_EQ(figure->get_transform()->GetChild(1)->get_gameObject()->get_name()->ToUtf8(), "Burst(Clone)");
    EXPECT_EQ(ModelSource(figure), "Stage1(Clone)");
    // One frame has already run, so five more of 0.25 s make 1.5 s in all.
    m_Loop->RunFrames(5); // 1.5 s: past the switch
    EXPECT_EQ(ModelSource(figure), "Stage0(Clone)");
    EXPECT_FALSE(figure->model->attacksHeld);
}
}
