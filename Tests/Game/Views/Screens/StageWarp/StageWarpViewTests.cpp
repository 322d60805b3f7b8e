#include "Tests/Game/Views/Screens/StageWarp/StageWarpFixture.h"

#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/StageWarp/StageWarp.h"
#include "Game/Model/TapLoop/WarpRequestEvent.h"
#include "Game/Views/Screens/StageWarp/StageWarpView.h"
#include "Game/Views/Screens/StageWarp/WarpButton.h"
#include "Game/Views/Screens/StageWarp/WarpResultsPanel.h"
#include "Game/Views/Screens/StageWarp/WarpTutorialStep.h"
#include "Game/Views/Screens/StepBehaviour.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Math/AnimationCurve.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/FakeNatives.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stage_warp_view_tests
{
using kestrum::test::NoteHandler;
using KestrumEngine::GameObject;
using Notes = kestrum::test::StageWarpNotes;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

class StageWarpViewTest : public kestrum::test::StageWarpFixture
{
protected:
    void SetUp() override
    {
        StageWarpFixture::SetUp();
        m_FrameTimes.Add<float()>("KestrumEngine.Time::get_deltaTime", [this] { return m_Delta; });
        ListenToWarps();
    }
    void TearDown() override
    {
        WarpRequestEvent::Requested = nullptr;
        StageBehaviourCleanup();
        StageWarpFixture::TearDown();
    }
    void StageBehaviourCleanup()
    {
        if (KestrumEngine::Object::op_Implicit(m_ViewHost))
            KestrumEngine::Object::DestroyImmediate(m_ViewHost);
        StageWarpView::instance = nullptr;
    }

    StageWarpView* MakeView(KestrumEngine::AnimationCurve* curve)
    {
        m_ViewHost = DestroyedAtTearDown(GameObject::New(Str("Warp Counter")));
        StageWarpView* view = m_ViewHost->AddComponent<StageWarpView>();
        view->curve = curve;
        view->duration = 1.0f;
        view->counterLabel = m_ViewHost->AddComponent<::Text>();
        return view;
    }

    kestrum::test::FakeNatives m_FrameTimes;
    float m_Delta = 0.25f;
    GameObject* m_ViewHost = nullptr;
};

KestrumEngine::AnimationCurve* CurveOf(std::initializer_list<KestrumEngine::Keyframe> keys)
{
    auto* array = corvane::Array<KestrumEngine::Keyframe>::New(static_cast<int64_t>(keys.size()));
    std::copy(keys.begin(), keys.end(), array->begin());
    return KestrumEngine::AnimationCurve::New(array);
}

TEST_F(StageWarpViewTest, TheCounterReportsEachNewStageOncePerFrameAndStopsAtTheTarget)
{
    const struct
    {
        const char* name;
        std::initializer_list<KestrumEngine::Keyframe> keys;
        float delta;
        std::vector<int32_t> counted;
        int finishingFrame;
    } rows[] = {
        {"linear, halves to even", {{0, 0, 1, 1}, {1, 1, 1, 1}}, 0.25f, {12, 15, 18, 20}, 4},
        {"overshooting: clamped at the target", {{0, 0, 0, 0}, {0.5f, 1.5f, 0, 0}, {1, 1, 0, 0}}, 0.25f, {18, 20}, 2},
        {"a frame that jumps several stages", {{0, 0, 1, 1}, {1, 1, 1, 1}}, 0.6f, {16, 20}, 2},
        {"a curve without keys counts linearly", {}, 0.5f, {15, 20}, 2},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        Notes::Clear();
        StageWarpView* view = MakeView(CurveOf(row.keys));
        ASSERT_EQ(StageWarpView::get_Instance(), view);
        m_Delta = row.delta;
        view->Play(10, 20, NoteHandler<WarpStageCounted>("OnCounted", 1), NoteHandler<System::Action>("OnDone", 0));
        int frame = 0;
        while (view->get_IsRunning() && frame < 10)
        {
            view->Update();
            ++frame;
        }
        EXPECT_EQ(Notes::s_Counted, row.counted);
        EXPECT_EQ(frame, row.finishingFrame);
        EXPECT_EQ(Notes::s_Done, 1);
        view->Update();
        EXPECT_EQ(Notes::s_Done, 1) << "an idle counter does nothing";
        EXPECT_EQ(view->counterLabel->get_text()->ToUtf8(), StageWarpView::kCounterKey)
            << "the counter's text is its key until a table has it";
        StageBehaviourCleanup();
    }
}

TEST_F(StageWarpViewTest, AWarpPlaysOnTheViewAndEndsWhenTheViewIsDestroyedMidCount)
{
    ReachStage(30);
    SetWarpSettings(5, 2);
    StageWarpView* view = MakeView(CurveOf({{0, 0, 1, 1}, {1, 1, 1, 1}}));
    StageWarp::Enable();
    StageWarp* warp = StageWarp::New(5);
    ASSERT_TRUE(warp->get_Available());
    warp->Start(NoteHandler<WarpStageCounted>("OnCounted", 1), NoteHandler<System::Action>("OnDone", 0));
    EXPECT_TRUE(StageWarp::IsRunning());
    EXPECT_EQ(Notes::s_Started, std::vector<StageWarp*>{warp});
    view->Update();
    ASSERT_EQ(Notes::s_Counted.size(), 1u);

    KestrumEngine::Object::DestroyImmediate(m_ViewHost);
    EXPECT_EQ(StageWarpView::get_Instance(), nullptr);
    EXPECT_EQ(Notes::s_Done, 1) << "the warp's own done callback ran";
    EXPECT_NE(warp->get_Reward(), nullptr);
    EXPECT_FALSE(StageWarp::IsRunning());
    EXPECT_EQ(Notes::s_Finished, std::vector<StageWarp*>{warp});
}

TEST_F(StageWarpViewTest, AFinishedWarpShowsItsResultsUnderTheViewAndAPanelWithoutAnOfferGoes)
{
    StageWarpView* view = MakeView(nullptr);
    GameObject* prefabHost = DestroyedAtTearDown(GameObject::New(Str("Results")));
    auto* prefab = prefabHost->AddComponent<WarpResultsPanel>();
    prefab->titleLabel = prefabHost->AddComponent<::Text>();
    view->resultsPrefab = prefab;
    ReachStage(30);
    StageWarp* warp = StageWarp::New(5);
    warp->set_ToStage(16);
    SetStat(StageWarp::kBonusStat, 1.0f);
    warp->ComputeReward();

    ASSERT_EQ(view->get_transform()->get_childCount(), 1);
    auto* shown = view->get_transform()->GetChild(0)->get_gameObject()->GetComponent<WarpResultsPanel>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->titleLabel->get_text()->ToUtf8(), WarpResultsPanel::kTitleKey);

    shown->Setup(nullptr);
    Frame();
    EXPECT_FALSE(KestrumEngine::Object::op_Implicit(shown)) << "a panel without an offer destroys itself";
    EXPECT_EQ(WarpResultsPanel::Show(nullptr, view->get_transform(), warp), nullptr);
    EXPECT_EQ(WarpResultsPanel::Show(prefab, view->get_transform(), nullptr), nullptr);
    EXPECT_EQ(view->get_transform()->get_childCount(), 0);
}

TEST_F(StageWarpViewTest, TheButtonOffersTheWarpAndArmsItOnceWhenPressed)
{
    ReachStage(30);
    SetWarpSettings(5, 2);
    StepBehaviour::MarkDone(WarpTutorialStep::kKind);
    m_Progress->get_StageProgress()->currentStage = 4;
    GameObject* host = DestroyedAtTearDown(GameObject::New(Str("Warp Button")));
    GameObject* root = GameObject::New(Str("Warp Root"));
    root->get_transform()->SetParent(host->get_transform(), false);
    auto* button = host->AddComponent<WarpButton>();
    button->root = root;
    button->label = root->AddComponent<::Text>();
    WarpRequestEvent::Requested = NoteHandler<System::Action>("OnDone", 0);

    button->Refresh();
    EXPECT_TRUE(button->get_Shown());
    EXPECT_TRUE(root->get_activeSelf());

    button->OnClick();
    EXPECT_TRUE(StageWarp::IsEnabled());
    EXPECT_FALSE(root->get_activeSelf());
    EXPECT_EQ(Notes::s_Done, 1) << "the warp request was raised once";

    root->SetActive(true);
    button->OnClick();
    EXPECT_TRUE(root->get_activeSelf()) << "pressed again with warps armed, nothing changes";
    EXPECT_EQ(Notes::s_Done, 1);

    button->Refresh();
    EXPECT_FALSE(button->get_Shown()) << "an armed warp hides the button";
    EXPECT_FALSE(root->get_activeSelf());
    StageWarp::Reset();
    ReachStage(6);
    button->Refresh();
    EXPECT_FALSE(button->get_Shown()) << "nothing to skip from the next stage";
    button->OnClick();
    EXPECT_FALSE(StageWarp::IsEnabled()) << "a hidden button arms nothing";
}

TEST_F(StageWarpViewTest, AButtonEnabledWhileTheRosterCanSkipOffersTheWarpWithoutAStatsChange)
{
    ReachStage(30);
    SetWarpSettings(5, 2);
    StepBehaviour::MarkDone(WarpTutorialStep::kKind);
    m_Progress->get_StageProgress()->currentStage = 4;
    GameObject* host = DestroyedAtTearDown(GameObject::New(Str("Warp Button")));
    host->SetActive(false);
    GameObject* root = GameObject::New(Str("Warp Root"));
    root->get_transform()->SetParent(host->get_transform(), false);
    root->SetActive(false);
    auto* button = host->AddComponent<WarpButton>();
    button->root = root;
    host->SetActive(true);
    EXPECT_TRUE(button->get_Shown()) << "the battle opened after the stats last changed";
    EXPECT_TRUE(root->get_activeSelf());
}
}
