// A warp request in the battle: the stage being played gives way to the warp, which counts to its
// target, credits its coins once and leaves the player at the target with nothing locked.

#include "Tests/Game/Views/Screens/StageWarp/StageWarpFixture.h"

#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/StageWarp/StageWarp.h"
#include "Game/Model/Screens/StageWarp/WarpStageChange.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Model/TapLoop/StageWarpRequest.h"
#include "Game/Model/TapLoop/WarpRequestEvent.h"
#include "Game/Views/Screens/StageWarp/StageWarpView.h"
#include "Game/Views/TapLoop/StageRunStarter.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/AnimationCurve.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/FakeNatives.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <vector>

namespace stage_warp_request_tests
{
using KestrumEngine::GameObject;
using Notes = kestrum::test::StageWarpNotes;

// The battle's start on stage 5 of 60, a roster that reaches stage 30 (a warp from 6 to 28 with
// the minimum skip 5 and the margin 2) and a one-second linear warp counter at a quarter second a
// frame.
class StageWarpRequestTest : public kestrum::test::StageWarpFixture
{
protected:
    void SetUp() override
    {
        StageWarpFixture::SetUp();
        m_FrameTimes.Add<float()>("KestrumEngine.Time::get_deltaTime", [] { return 0.25f; });
        ListenToWarps();
        ReachStage(30);
        SetWarpSettings(5, 2);
        ActiveContent::instance = nullptr;
        m_Progress->get_StageProgress()->SetStage(StageRef::New(0, 5), 1, false);
        GameObject* counter = DestroyedAtTearDown(GameObject::New(corvane::String::New("Warp Counter")));
        StageWarpView* view = counter->AddComponent<StageWarpView>();
        auto* keys = corvane::Array<KestrumEngine::Keyframe>::New(2);
        (*keys)[0] = KestrumEngine::Keyframe{0, 0, 1, 1};
        (*keys)[1] = KestrumEngine::Keyframe{1, 1, 1, 1};
        view->curve = KestrumEngine::AnimationCurve::New(keys);
        view->duration = 1.0f;
        view->counterLabel = counter->AddComponent<::Text>();
        m_Starter =
            DestroyedAtTearDown(GameObject::New(corvane::String::New("Battle")))->AddComponent<StageRunStarter>();
        m_Loop->RunFrame();
    }
    void TearDown() override
    {
        WarpRequestEvent::Requested = nullptr;
        StageWarpView::instance = nullptr;
        if (ActiveContent::instance != nullptr)
        {
            ActiveContent::instance->Clear();
            ActiveContent::instance->Unsubscribe();
        }
        ActiveContent::instance = nullptr;
        StageWarpFixture::TearDown();
    }
    // Frames of the loop with the game clock's tick, until no warp change is current.
    int FramesUntilTheWarpIsOver()
    {
        int frames = 0;
        while (frames < 300 && IsWarping())
        {
            SessionClock::RaiseTicked(0.25f);
            m_Loop->RunFrame();
            ++frames;
        }
        return frames;
    }
    static bool IsWarping()
    {
        return dynamic_cast<WarpStageChange*>(ActiveContent::get_Instance()->get_CurrentPlay()) != nullptr;
    }
    int32_t CurrentStage() { return m_Progress->get_StageProgress()->get_CurrentStage()->get_Number(); }
    double Coins() { return m_Progress->get_Wallet()->get_Coins()->get_Balance(); }

    kestrum::test::FakeNatives m_FrameTimes;
    StageRunStarter* m_Starter = nullptr;
};

TEST_F(StageWarpRequestTest, ARequestWithArmedWarpsWarpsTheBattleToTheTargetOnce)
{
    ASSERT_NE(ActiveContent::get_Instance()->get_CurrentPlay(), nullptr);
    ASSERT_FALSE(IsWarping());
    const double coinsBefore = Coins();
    StageWarp::Enable();
    WarpRequestEvent::Raise();
    ASSERT_TRUE(IsWarping()) << "the stage gave way to the warp";
    EXPECT_EQ(ActiveContent::get_Instance()->get_CurrentPlay()->Stage->get_Number(), 6);

    const int frames = FramesUntilTheWarpIsOver();
    EXPECT_LT(frames, 300);
    ASSERT_EQ(Notes::s_Started.size(), 1u) << "the counter runs once";
    ASSERT_EQ(Notes::s_Finished.size(), 1u);
    StageWarp* warp = Notes::s_Finished[0];
    EXPECT_EQ(warp->get_FromStage(), 6);
    EXPECT_EQ(warp->get_ToStage(), 28);
    EXPECT_EQ(CurrentStage(), 28);
    EXPECT_EQ(ActiveContent::get_Instance()->get_CurrentPlay()->Stage->get_Number(), 28);
    ASSERT_NE(warp->get_Reward(), nullptr);
    EXPECT_GT(warp->get_Reward()->coins, 0.0);
    EXPECT_DOUBLE_EQ(Coins() - coinsBefore, warp->get_Reward()->coins) << "credited once";
    EXPECT_FALSE(StageWarp::IsEnabled());
    EXPECT_FALSE(StageWarp::IsRunning());
    EXPECT_FALSE(m_Progress->get_GameplayLocks()->get_IsLocked());

    // Steps on: nothing more is counted or credited.
    for (int i = 0; i < 20; ++i)
    {
        SessionClock::RaiseTicked(0.25f);
        m_Loop->RunFrame();
    }
    EXPECT_EQ(Notes::s_Started.size(), 1u);
    EXPECT_DOUBLE_EQ(Coins() - coinsBefore, warp->get_Reward()->coins);
    EXPECT_EQ(CurrentStage(), 28);
}

TEST_F(StageWarpRequestTest, ARequestThatCannotWarpLeavesTheStageBeingPlayed)
{
    StagePlay* playing = ActiveContent::get_Instance()->get_CurrentPlay();
    const struct
    {
        const char* why;
        bool armed;
        int32_t reachable;
        int expectedWarnings;
    } rows[] = {
        {"not armed", false, 30, 0},
        {"too small a gap", true, 9, 1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.why);
        ReachStage(row.reachable);
        StageWarp::SetEnabled(row.armed);
        const int warningsBefore = EntriesContaining(StageWarpRequest::kNoWarpMessage);
        WarpRequestEvent::Raise();
        EXPECT_EQ(ActiveContent::get_Instance()->get_CurrentPlay(), playing);
        EXPECT_EQ(CurrentStage(), 5);
        EXPECT_EQ(EntriesContaining(StageWarpRequest::kNoWarpMessage) - warningsBefore, row.expectedWarnings);
    }
    EXPECT_TRUE(Notes::s_Started.empty());
}

TEST_F(StageWarpRequestTest, ABattleThatEndedNoLongerAnswers)
{
    KestrumEngine::Object::DestroyImmediate(m_Starter->get_gameObject());
    EXPECT_EQ(WarpRequestEvent::Requested, nullptr);
}
}
