#include "Tests/Game/Views/Screens/StageWarp/StageWarpFixture.h"

#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/StageWarp/StageWarp.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Views/Screens/MessageScreen.h"
#include "Game/Views/Screens/StageWarp/StageWarpView.h"
#include "Game/Views/Screens/StageWarp/WarpButton.h"
#include "Game/Views/Screens/StageWarp/WarpTutorialStep.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/EventListeners.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

namespace warp_tutorial_step_tests
{
using KestrumEngine::GameObject;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// The warp button with its root and hint on the game screen, its tutorial step beside it and a
// pointer prefab in the configuration; the roster can skip stages from the next stage on.
class WarpTutorialStepTest : public kestrum::test::StageWarpFixture
{
protected:
    void SetUp() override
    {
        StageWarpFixture::SetUp();
        ListenToWarps();
        ReachStage(30);
        SetWarpSettings(5, 2);
        m_Progress->get_StageProgress()->currentStage = 4;
        auto* config = KestrumEngine::ScriptableObject::CreateInstance<GameConfig>();
        m_Pointer = DestroyedAtTearDown(GameObject::New(Str("Pointer Prefab")));
        config->tapHintPrefab = m_Pointer;
        GameConfig::instance = config;

        GameObject* host = DestroyedAtTearDown(GameObject::New(Str("Warp Button")));
        m_Root = GameObject::New(Str("Warp Root"));
        m_Root->get_transform()->SetParent(host->get_transform(), false);
        m_Root->SetActive(false);
        GameObject* hint = GameObject::New(Str("Warp Hint"));
        hint->get_transform()->SetParent(host->get_transform(), false);
        hint->SetActive(false);
        m_Button = host->AddComponent<WarpButton>();
        m_Button->root = m_Root;
        m_Button->label = host->AddComponent<::Text>();
        m_Button->hint = hint->AddComponent<KestrumEngine::RectTransform>();
        m_StepHost = DestroyedAtTearDown(GameObject::New(Str("Warp Tutorial")));
        m_Step = m_StepHost->AddComponent<WarpTutorialStep>();
        m_Step->button = m_Button;
        m_Button->tutorial = m_Step;
    }
    void TearDown() override
    {
        // Its destroy message asks the running game for its locks.
        KestrumEngine::Object::DestroyImmediate(m_StepHost);
        InputFocus::Release();
        ActiveContent::instance = nullptr;
        StageWarpView::instance = nullptr;
        GameConfig::instance = nullptr;
        StageWarpFixture::TearDown();
    }

    bool Locked() { return m_Progress->get_GameplayLocks()->IsHeld(m_Step->get_LockKey()); }
    GameObject* Hint() { return m_Button->hint->get_gameObject(); }
    int PointersShown() { return m_Button->hint->get_transform()->get_childCount(); }
    // The dialog line the step waits for is shown and dismissed. The dialog's scene stays loaded:
    // each later line shows the same screen again.
    void DismissDialog()
    {
        if (m_Dialog == nullptr)
        {
            ASSERT_TRUE(RunFramesUntil([&] { return m_SceneLoads.LoadsOf(MessageScreen::kSceneName) > 0; }, 200))
                << "the first dialog line opens";
            m_Dialog = Arrive(MessageScreen::kSceneName, true);
            DestroyedAtTearDown(m_Dialog->get_gameObject());
            Frame();
        }
        ASSERT_TRUE(RunFramesUntil([&] { return m_Dialog->get_IsVisible(); }, 200)) << "a dialog line shows";
        ++m_Dialogs;
        m_Dialog->CloseNow(true);
        Frame();
    }
    // Once the step listens to the warp's event, the event is raised.
    void RaiseWarpEvent(StageWarpEvent*& event)
    {
        ASSERT_TRUE(RunFramesUntil([&] { return kestrum::test::HasListener(event, m_Step); }, 20));
        event->Invoke(StageWarp::New(5));
    }

    kestrum::test::NotingScreen* m_Dialog = nullptr;
    int m_Dialogs = 0;
    GameObject* m_Pointer = nullptr;
    GameObject* m_Root = nullptr;
    GameObject* m_StepHost = nullptr;
    WarpButton* m_Button = nullptr;
    WarpTutorialStep* m_Step = nullptr;
};

TEST_F(WarpTutorialStepTest, TheFirstPossibleWarpLocksThePlayerOntoTheButtonUntilWarpsAreArmed)
{
    m_Button->Refresh();
    ASSERT_TRUE(m_Step->get_IsRunning()) << "the button hands the first warp to the tutorial";
    EXPECT_TRUE(Locked());
    EXPECT_TRUE(m_Root->get_activeSelf());
    EXPECT_EQ(InputFocus::Owner, Hint());
    EXPECT_FALSE(Hint()->get_activeSelf()) << "the hint waits a second";
    ASSERT_TRUE(RunFramesUntil([&] { return Hint()->get_activeSelf(); }, 200));
    EXPECT_EQ(PointersShown(), 1);
    KestrumEngine::Transform* pointer = m_Button->hint->get_transform()->GetChild(0);
    EXPECT_FLOAT_EQ(pointer->get_localPosition().y, -20.0f);
    EXPECT_EQ(m_Button->label->get_text()->ToUtf8(), WarpTutorialStep::kButtonCountKey);
    for (int i = 0; i < 100; ++i)
        Frame();
    EXPECT_TRUE(Locked()) << "the step waits for the press";

    m_Button->Refresh();
    EXPECT_TRUE(m_Step->get_IsRunning()) << "a refresh leaves the running tutorial alone";
    m_Button->OnClick();
    EXPECT_TRUE(StageWarp::IsEnabled()) << "the press the tutorial asks for arms warps";
    ASSERT_TRUE(RunFramesUntil([&] { return !Locked(); }, 200));
    EXPECT_EQ(InputFocus::Owner, nullptr);
    EXPECT_FALSE(Hint()->get_activeSelf());
    EXPECT_FALSE(m_Root->get_activeSelf());
    EXPECT_TRUE(StepBehaviour::IsDone(WarpTutorialStep::kKind));
    Frame();
    EXPECT_EQ(PointersShown(), 0) << "the pointer went with the press";

    DismissDialog();
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_TRUE(m_Step->get_IsRunning()) << "the step waits for the warp to start";
    RaiseWarpEvent(StageWarp::Started);
    RaiseWarpEvent(StageWarp::Finished);
    DismissDialog();
    DismissDialog();
    ASSERT_TRUE(RunFramesUntil([&] { return !m_Step->get_IsRunning(); }, 20));
    EXPECT_EQ(m_Dialogs, 3);
    EXPECT_FALSE(kestrum::test::HasListener(StageWarp::Started, m_Step)) << "the step left the warp's events";
    EXPECT_FALSE(kestrum::test::HasListener(StageWarp::Finished, m_Step));
}

TEST_F(WarpTutorialStepTest, ArmedWarpsShowNoPointerAndARunningViewSkipsTheWaitForTheStart)
{
    StageWarp::Enable();
    GameObject* viewHost = DestroyedAtTearDown(GameObject::New(Str("Warp Counter")));
    StageWarpView* view = viewHost->AddComponent<StageWarpView>();
    view->duration = 1000.0f;
    view->Play(5, 28, nullptr, nullptr);
    ASSERT_TRUE(m_Step->TryStart());
    ASSERT_TRUE(RunFramesUntil([&] { return !Locked(); }, 400)) << "the step proceeds after its timer";
    EXPECT_EQ(PointersShown(), 0);
    DismissDialog();
    RaiseWarpEvent(StageWarp::Finished);
    DismissDialog();
    DismissDialog();
    ASSERT_TRUE(RunFramesUntil([&] { return !m_Step->get_IsRunning(); }, 20));
    EXPECT_FALSE(kestrum::test::HasListener(StageWarp::Started, m_Step)) << "it stopped listening for the start";
}

// The press starts the warp at once: a short warp is over within the second the step waits after
// the press, and the step still goes on to its three lines instead of waiting for a start.
TEST_F(WarpTutorialStepTest, AWarpOverBeforeTheStepLetsGoStillLeadsToAllItsLines)
{
    StageWarp::Enable();
    ASSERT_TRUE(m_Step->TryStart());
    RaiseWarpEvent(StageWarp::Started);
    RaiseWarpEvent(StageWarp::Finished);
    EXPECT_TRUE(Locked()) << "the warp ended while the step still held the player";
    ASSERT_TRUE(RunFramesUntil([&] { return !Locked(); }, 400));
    DismissDialog();
    DismissDialog();
    DismissDialog();
    ASSERT_TRUE(RunFramesUntil([&] { return !m_Step->get_IsRunning(); }, 20)) << "the step ends";
    EXPECT_EQ(m_Dialogs, 3);
    EXPECT_FALSE(kestrum::test::HasListener(StageWarp::Started, m_Step));
    EXPECT_FALSE(kestrum::test::HasListener(StageWarp::Finished, m_Step));
}

TEST_F(WarpTutorialStepTest, AStepDestroyedWhileItHoldsThePlayerLetsGoOfLockAndFocus)
{
    ASSERT_TRUE(m_Step->TryStart());
    ASSERT_TRUE(RunFramesUntil([&] { return Hint()->get_activeSelf(); }, 200));
    ASSERT_TRUE(Locked());
    KestrumEngine::Object::DestroyImmediate(m_StepHost);
    EXPECT_FALSE(Locked());
    EXPECT_FALSE(m_Progress->get_GameplayLocks()->get_IsLocked());
    EXPECT_EQ(InputFocus::Owner, nullptr);
    EXPECT_FALSE(StepBehaviour::IsDone(WarpTutorialStep::kKind)) << "the tutorial stays open for a later warp";
}
}
