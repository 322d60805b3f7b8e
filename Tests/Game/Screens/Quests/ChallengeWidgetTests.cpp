/*
 * Drives a ChallengeWidget against a running game at stage 7 and checks what it shows, which
 * challenge it is bound to and when it lets that challenge go. Challenges come from Running, with
 * flags set directly instead of by play. A test either hands one to Show or makes it current and
 * lets the quest panel pass it on. Results are read from the widget's texts, from get_Bound and
 * from the number of logged lapse lines.
 */
#include "Game/Creatures/Progress/PlayerProgress.h"
#include "Game/SceneFlow/Countdown.h"
#include "Game/Scenes/Progress/StageProgressModel.h"
#include "Game/Screens/ActiveContent.h"
#include "Game/Screens/Quests/ChallengeWidget.h"
#include "Game/Screens/Quests/QuestButton.h"
#include "Game/Screens/Quests/QuestSlotView.h"
#include "Game/TapLoop/Challenge.h"
#include "Game/TapLoop/ChallengeModel.h"
#include "Game/TapLoop/TapModel.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>

namespace challenge_widget_tests
{
using KestrumEngine::GameObject;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// A running game at stage 7 with the challenge widget (progress and countdown texts) on the game
// scene.
class ChallengeWidgetTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // The game data goes in before the progress is created and made the running one. TearDown
        // undoes this in the opposite order, so the running game is cleared before its data is
        // released.
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Progress->get_StageProgress()->currentStage = 7;
        GameObject* host = DestroyedAtTearDown(GameObject::New(Str("Challenge Widget")));
        // The host stays inactive until both texts are assigned, so the widget first becomes
        // active with its fields set.
        host->SetActive(false);
        m_Widget = host->AddComponent<ChallengeWidget>();
        m_Widget->progressText = host->AddComponent<::Text>();
        GameObject* countdown = GameObject::New(Str("Countdown"));
        countdown->get_transform()->SetParent(host->get_transform(), false);
        m_Widget->countdownText = countdown->AddComponent<::Text>();
        host->SetActive(true);
    }
    void TearDown() override
    {
        // The current challenge is cleared while m_Progress is still the running game, so no
        // challenge made here stays current for the next test.
        m_Progress->get_Challenge()->set_Current(nullptr);
        ActiveContent::instance = nullptr;
        m_Progress->get_TapModel()->Release();
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        ScreenFixture::TearDown();
    }

    // A challenge to reach the target stage, its half hour running.
    static Challenge* Running(int32_t target, bool reached = false, bool lapsed = false)
    {
        auto* challenge = static_cast<Challenge*>(corvane::NewObject(corvane::ClassOf<Challenge>()));
        challenge->targetStage = target;
        challenge->completed = reached;
        challenge->failed = lapsed;
        // The minutes go in the second argument. Starting the timer here is why a freshly shown
        // challenge reads just about its full time.
        challenge->timer = Countdown::New(0, Challenge::kMinutes, 0, 0);
        challenge->timer->Start();
        return challenge;
    }
    std::string Progress() { return m_Widget->progressText->get_text()->ToUtf8(); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    ChallengeWidget* m_Widget = nullptr;
};

TEST_F(ChallengeWidgetTest, TheProgressReadsTheStageReachedCappedAtTheTarget)
{
    // The shown stage is the smaller of the current stage and the target. At stage 7 a target of
    // 12 gives 7/12, while a target of 5 gives 5/5 and not 7/5.
    const struct
    {
        int32_t target;
        const char* text;
    } cases[] = {{12, "7/12"}, {7, "7/7"}, {5, "5/5"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.target);
        m_Widget->Show(Running(c.target));
        EXPECT_EQ(Progress(), c.text);
        // Only the minutes and the colon are compared, so the check does not depend on the seconds
        // part. The whole text is printed on failure.
        EXPECT_EQ(m_Widget->countdownText->get_text()->ToUtf8().substr(0, 3), "30:")
            << m_Widget->countdownText->get_text()->ToUtf8();
    }
}

TEST_F(ChallengeWidgetTest, AChallengeLapsedWhenShownIsLetGoAtOnceWithOneLogLine)
{
    m_Widget->Show(Running(12, false, true));
    // No frame runs between Show and this check, so the release has to happen inside Show itself.
    EXPECT_EQ(m_Widget->get_Bound(), nullptr);
    EXPECT_EQ(EntriesContaining(ChallengeWidget::kLapsedLog), 1);
}

TEST_F(ChallengeWidgetTest, ALapseWhileAScreenIsOpenWaitsForItToCloseAndOneSecondMore)
{
    Challenge* challenge = Running(12);
    m_Widget->Show(challenge);
    kestrum::test::NotingScreen* screen = OpenAndArrive("Other Screen", nullptr);
    challenge->failed = true;
    Challenge::Failed->Invoke(challenge);
    // Failed is shared by all challenges, so the widget hears this one too. It logs both lapses,
    // hence the count of 2, but must stay bound to its own challenge.
    Challenge::Failed->Invoke(Running(20)); // another challenge: only the log line
    EXPECT_EQ(EntriesContaining(ChallengeWidget::kLapsedLog), 2);
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(m_Widget->get_Bound(), challenge) << "the screen is still open";
    screen->CloseNow(false);
    // Two frames fall short of the required second, so the challenge is still bound. The wait
    // below then allows up to 400 frames for the release.
    Frame();
    Frame();
    EXPECT_EQ(m_Widget->get_Bound(), challenge) << "a second passes after the screens close";
    EXPECT_TRUE(RunFramesUntil([&] { return m_Widget->get_Bound() == nullptr; }, 400));
}

TEST_F(ChallengeWidgetTest, TheQuestPanelShowsTheCurrentChallengeAndHidesTheWidgetWithout)
{
    GameObject* panel = DestroyedAtTearDown(GameObject::New(Str("Quest Panel")));
    panel->SetActive(false);
    auto* button = panel->AddComponent<QuestButton>();
    // An empty slot array leaves the button with no quest slots to fill, so only the challenge
    // part matters.
    button->slots = corvane::Array<QuestSlotView*>::New(0);
    button->challengeWidget = m_Widget;
    Challenge* challenge = Running(12);
    m_Progress->get_Challenge()->set_Current(challenge);
    panel->SetActive(true);
    EXPECT_EQ(m_Widget->get_Bound(), challenge);
    EXPECT_TRUE(m_Widget->get_gameObject()->get_activeSelf());
    m_Progress->get_Challenge()->set_Current(nullptr);
    // The widget is expected to hide after an explicit Refresh. The test does not claim that
    // clearing the current challenge hides it alone.
    button->Refresh();
    EXPECT_FALSE(m_Widget->get_gameObject()->get_activeSelf());
}
}
