/*
 * Tests the step that introduces the quest panel once the player is past stage ten, from the stage
 * event that starts it to the release of its locks. A test raises StagePlay::LocationAttached
 * through StartStage and then runs frames until the step reaches the awaited state, because the
 * step moves on over several frames. Results are read from shared state: the gameplay locks,
 * InputFocus, HintPointer and the introduced flag in the progress. Stage eleven takes the long
 * path with message, hints and quests screen, while a later stage just plays the intro. TearDown
 * resets the shared state, which would otherwise leak into the next test.
 */
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/HintPointer.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/SceneFlow/PanelVisibility.h"
#include "Game/Views/Screens/Quests/QuestButton.h"
#include "Game/Views/Screens/Quests/QuestIntroStep.h"
#include "Game/Views/Screens/Quests/QuestSlotView.h"
#include "Game/Views/Screens/Quests/QuestsScreen.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/EventListeners.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>

namespace quest_intro_step_tests
{
using KestrumEngine::GameObject;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// A running game with the quest panel, the message panel and the introduction step on the game
// scene; the step listens from the start.
class QuestIntroStepTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        GameObject* panel = DestroyedAtTearDown(GameObject::New(Str("Quest Panel")));
        // Added before the button, so that the panel's transform is the rect the second hint
        // points at.
        panel->AddComponent<KestrumEngine::RectTransform>();
        m_Button = panel->AddComponent<QuestButton>();
        m_Button->slots = corvane::Array<QuestSlotView*>::New(0);

        GameObject* host = DestroyedAtTearDown(GameObject::New(Str("Quest Intro")));
        // Inactive until the step has its button, message and hint target, since the step begins
        // to listen for stages once its object is active.
        host->SetActive(false);
        m_Step = host->AddComponent<QuestIntroStep>();
        m_Step->questButton = m_Button;
        GameObject* messageHost = GameObject::New(Str("Message"));
        messageHost->get_transform()->SetParent(host->get_transform(), false);
        // Hidden at the start, so a message seen by a test was shown by the step.
        messageHost->SetActive(false);
        m_Step->messagePanel = messageHost->AddComponent<PanelVisibility>();
        m_Step->message = messageHost->AddComponent<::Text>();
        GameObject* target = GameObject::New(Str("Hint Target"));
        target->get_transform()->SetParent(host->get_transform(), false);
        m_Step->hintTarget = target->AddComponent<KestrumEngine::RectTransform>();
        host->SetActive(true);
    }
    void TearDown() override
    {
        // The delegate is static and may still hold this test's step; left alone, the next
        // StartStage would call into a destroyed object.
        StagePlay::LocationAttached = nullptr;
        HintPointer::Hide();
        // Owner and lock are separate states, as the stage eleven test shows, so each is reset on
        // its own.
        InputFocus::Release();
        InputFocus::set_Locked(false);
        ActiveContent::instance = nullptr;
        m_Progress->get_TapModel()->Release();
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        ScreenFixture::TearDown();
    }

    // A stage of the number starts; the highest stage reached is the one given.
    void StartStage(int32_t stage, int32_t highest)
    {
        // Written before the event is raised, so that listeners already see the new highest stage.
        m_Progress->get_StageProgress()->highestStage = highest;
        auto* play = static_cast<StagePlay*>(corvane::NewObject(corvane::ClassOf<StagePlay>()));
        play->Stage = StageRef::New(stage);
        // The delegate is null when nobody listens, for instance after a finished step has
        // unsubscribed.
        if (StagePlay::LocationAttached != nullptr)
            StagePlay::LocationAttached->Invoke(play);
    }
    // Asks for the step's own key, whereas get_IsLocked, used further down, also covers locks held
    // under other keys.
    bool Locked() { return m_Progress->get_GameplayLocks()->IsHeld(m_Step->get_LockKey()); }
    // The quests screen arrives as its loaded scene's behaviour and starts.
    QuestsScreen* ArriveQuestsScreen()
    {
        // Open records the request for the screen; the object the scene would bring is then made
        // by hand under the scene's name.
        QuestsScreen::Open(QuestsScreenArgs::New());
        auto* screen =
            DestroyedAtTearDown(GameObject::New(Str(QuestsScreen::kSceneName)))->AddComponent<QuestsScreen>();
        // The new screen starts within this frame, so callers get one that is already up.
        Frame();
        return screen;
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    QuestButton* m_Button = nullptr;
    QuestIntroStep* m_Step = nullptr;
};

TEST_F(QuestIntroStepTest, OnlyAStageBeyondTenStartsTheStep)
{
    const struct
    {
        // The cases share one step, so the stage that starts it comes last; placed earlier, it
        // would leave the step running for the cases after it.
        int32_t stage;
        bool starts;
    } cases[] = {{1, false}, {10, false}, {11, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stage);
        StartStage(c.stage, c.stage);
        EXPECT_EQ(m_Step->get_IsRunning(), c.starts);
    }
}

TEST_F(QuestIntroStepTest, AnOpenScreenHoldsTheStepBeforeItLocksAnything)
{
    // Open before the stage starts, so the step meets the screen at its very first wait.
    kestrum::test::NotingScreen* other = OpenAndArrive("Other Screen", nullptr);
    StartStage(12, 12);
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_FALSE(Locked());
    EXPECT_FALSE(InputFocus::get_Locked());
    // Still unset after five frames: the step has been started but has not yet introduced the
    // panel, so waiting leaves no trace in the progress.
    EXPECT_FALSE(m_Progress->get_IdFlags()->Contains(QuestButton::kIntroducedFlag));
    other->CloseNow(false);
    // An assertion, because the flag below means nothing while the step is still running.
    ASSERT_TRUE(RunFramesUntil([&] { return !m_Step->get_IsRunning(); }, 10));
    EXPECT_TRUE(m_Progress->get_IdFlags()->Contains(QuestButton::kIntroducedFlag));
    EXPECT_TRUE(QuestIntroStep::IsStepDone());
}

TEST_F(QuestIntroStepTest, ALaterFirstRunOnlyPlaysTheIntroAndLetsGo)
{
    StartStage(14, 14);
    ASSERT_TRUE(RunFramesUntil([&] { return !m_Step->get_IsRunning(); }, 10));
    EXPECT_FALSE(Locked());
    // No lock under any key may remain, not just the step's own.
    EXPECT_FALSE(m_Progress->get_GameplayLocks()->get_IsLocked());
    EXPECT_FALSE(InputFocus::get_Locked());
    EXPECT_EQ(HintPointer::get_Pending(), nullptr);
    EXPECT_FALSE(m_Step->messagePanel->get_IsShown());
    EXPECT_TRUE(QuestIntroStep::IsStepDone());
    // A finished step drops its subscription, so a later stage cannot start it again.
    EXPECT_FALSE(kestrum::test::HasListener(StagePlay::LocationAttached, m_Step)) << "a done step listens no more";
}

TEST_F(QuestIntroStepTest, StageElevenLeadsThePlayerToTheQuestsScreenAndLetsGoOnceItCloses)
{
    StartStage(11, 11);
    // The first hint marks the moment when the locks and the message are in place, so the checks
    // below wait for it.
    ASSERT_TRUE(RunFramesUntil([&] { return HintPointer::get_Pending() != nullptr; }, 5));
    EXPECT_TRUE(Locked());
    EXPECT_TRUE(InputFocus::get_Locked());
    EXPECT_TRUE(m_Step->messagePanel->get_IsShown());
    EXPECT_EQ(HintPointer::get_Pending()->target, m_Step->hintTarget);

    // Waits for the hint to move to another target. The null check comes first because no hint may
    // be pending for a while between the two. The limit of 400 frames has to outlast the five
    // seconds of the message.
    ASSERT_TRUE(RunFramesUntil(
        [&] {
            return HintPointer::get_Pending() != nullptr && HintPointer::get_Pending()->target != m_Step->hintTarget;
        },
        400))
        << "the message stays five seconds";
    EXPECT_EQ(HintPointer::get_Pending()->target, m_Button->get_transform());
    EXPECT_FALSE(InputFocus::get_Locked());
    // The general input lock gives way to an owner: the panel's object now holds the input focus,
    // while gameplay itself stays locked.
    EXPECT_EQ(InputFocus::Owner, m_Button->get_gameObject());
    EXPECT_TRUE(Locked()) << "gameplay stays locked until the quests screen is up";

    // The test ends the intro itself. The message has to vanish within this call, as no frame runs
    // before the check.
    m_Button->OnIntroDone();
    EXPECT_FALSE(m_Step->messagePanel->get_IsShown()) << "the end of the intro takes the message away";

    QuestsScreen* screen = ArriveQuestsScreen();
    // The arrival of the screen, not its closing, ends the lock, the hint and the focus; the step
    // itself runs on until the screen closes.
    ASSERT_TRUE(RunFramesUntil([&] { return !Locked(); }, 5));
    EXPECT_EQ(HintPointer::get_Pending(), nullptr);
    EXPECT_EQ(InputFocus::Owner, nullptr);
    EXPECT_TRUE(m_Step->get_IsRunning()) << "the guide waits for the quests screen to close";
    screen->CloseNow(false);
    ASSERT_TRUE(RunFramesUntil([&] { return !m_Step->get_IsRunning(); }, 10));
    EXPECT_FALSE(m_Progress->get_GameplayLocks()->get_IsLocked());
}
}
