/*
 * Follows the gameplay lock that the challenge step holds around a challenge's screen. Starting a
 * challenge through the challenge model makes the step run and take the lock under its own key;
 * the lock goes when the screen has closed, or when the screen turns out not to load. Frames are
 * run by hand, so the tests can tell what happens at the start itself from what needs a few
 * frames. Much of the state involved is static, which is why TearDown clears events and instances
 * one by one.
 */
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/SceneFlow/Countdown.h"
#include "Game/Model/Scenes/Content/ContentCatalog.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/TapLoop/Challenge.h"
#include "Game/Model/TapLoop/ChallengeModel.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Screens/ChallengeScreen.h"
#include "Game/Views/TapLoop/ChallengeStep.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Clock.h"
#include "Platform/Services/NotificationServiceStandIn.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/SceneManagerTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace challenge_step_tests
{
using KestrumEngine::GameObject;

// A running game at stage 52 with one challenge 5 stages ahead, an armed challenge model and the
// challenge step listening.
class ChallengeStepTest : public kestrum::test::ScreenFixture
{
protected:
    // Order matters: the clock is fixed before the progress is created, the game runs before the
    // model is armed, and the content is in the catalog before Arm. The step comes last, so it
    // meets a model that is ready but has not started anything.
    void SetUp() override
    {
        ScreenFixture::SetUp();
        services::NotificationServiceStandIn::Get().Reset();
        corvane::SetClockForTests(
            System::DateTime::Create(2026, 12, 19, 12, 0, 0, 0, System::DateTime::kUtc).get_Ticks());
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>(80);
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Progress->get_StageProgress()->currentStage = 52;
        // The content belongs to stage 57, which is the current stage 52 plus the 5 stages ahead.
        m_Content = ChallengeContent::New(corvane::String::New("ridge"), 57, corvane::String::New("the Ridge"));
        ContentCatalog::get_Instance()->Add(m_Content);
        m_Progress->get_Challenge()->Arm();
        m_Step = DestroyedAtTearDown(GameObject::New(corvane::String::New("Step")))->AddComponent<ChallengeStep>();
    }
    void TearDown() override
    {
        // The current challenge, if a test started one, gives up its subscriptions before the
        // model is released.
        ChallengeModel* model = m_Progress->get_Challenge();
        if (model->get_Current() != nullptr)
            model->get_Current()->Unsubscribe();
        model->Release();
        m_Progress->get_TapModel()->Release();
        // These events are static; a listener left in them would be called by the next test that
        // raises them.
        Challenge::Failed = Challenge::Completed = Challenge::Started = nullptr;
        Challenge::Rewarded = nullptr;
        Countdown::Expired = nullptr;
        StageProgressModel::HighestStageChanged = nullptr;
        // Not every test need have created the active content, so the instance is checked and not
        // fetched, as fetching could create one.
        if (ActiveContent::instance != nullptr)
            ActiveContent::instance->Unsubscribe();
        ActiveContent::instance = nullptr;
        ContentCatalog::instance = nullptr;
        kestrum::test::InstalledGameData::Run(nullptr);
        m_GameData.reset();
        corvane::ClearClockForTests();
        services::NotificationServiceStandIn::Get().Reset();
        ScreenFixture::TearDown();
    }
    // Asks for the step's own key, so a lock held under another key does not count.
    bool Locked() { return m_Progress->get_GameplayLocks()->IsHeld(m_Step->get_LockKey()); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    PlayerProgress* m_Progress = nullptr;
    ChallengeContent* m_Content = nullptr;
    ChallengeStep* m_Step = nullptr;
};

TEST_F(ChallengeStepTest, AStartedChallengeHoldsGameplayWhileItsScreenComesAndGoes)
{
    ASSERT_TRUE(m_Progress->get_Challenge()->TryStartNew());
    EXPECT_TRUE(m_Step->get_IsRunning());
    // No frame has run yet, so the lock must be taken within TryStartNew itself.
    EXPECT_TRUE(Locked()) << "held from the start";

    // The screen object is built by hand, then given three frames to open and receive its
    // controller.
    GameObject* host = GameObject::New(corvane::String::New("Challenge"));
    auto* screen = host->AddComponent<ChallengeScreen>();
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    ASSERT_NE(screen->controller, nullptr) << "opened with the challenge's content";
    EXPECT_EQ(screen->controller->content, m_Content);
    EXPECT_TRUE(Locked()) << "held while the screen is up";

    screen->CloseNow(true);
    KestrumEngine::Object::DestroyImmediate(host);
    // The release may take some frames after the screen is gone, but no more than 5.
    EXPECT_TRUE(RunFramesUntil([&] { return !Locked(); }, 5));
    EXPECT_FALSE(m_Step->get_IsRunning());
}

TEST_F(ChallengeStepTest, AScreenThatCannotLoadLetsGameplayGoAtOnce)
{
    // The build list must be replaced before the challenge starts, as the start is what asks for
    // the screen. It names the boot scene alone, so the challenge's scene cannot be found.
    kestrum::test::TestSceneBuildList withoutTheScreen{{"Assets/Scenes/Boot.scene"}};
    ASSERT_TRUE(m_Progress->get_Challenge()->TryStartNew());
    EXPECT_TRUE(RunFramesUntil([&] { return !Locked(); }, 5)) << "never held for a screen that is not coming";
    EXPECT_FALSE(m_Step->get_IsRunning());
    // Exactly one error is expected: a second would mean the step had tried the load again.
    EXPECT_EQ(ErrorsContaining(std::string(ScreenLoader::kNotLoadedBefore) + ChallengeScreenController::kSceneName), 1);
}
}
