/*
 * Checks how the challenge widget and the challenge card follow one bound Challenge from showing
 * to lapse or claim. The fixture runs a game at stage 7, and Running makes challenges whose flags
 * are set by hand, so no test waits for a real timeout. Lapses and claims are announced by
 * invoking the static events Challenge::Failed and Challenge::Rewarded; a view also hears them for
 * challenges that are not its own and must tell these apart. The card's fixture builds on the
 * widget's, so the widget is live in its tests too.
 */
#include "Game/Model/Creatures/Common/DropEntryTable.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Rewards/RewardItem.h"
#include "Game/Model/SceneFlow/Countdown.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Views/NamedObjectRegistry.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/TapLoop/Challenge.h"
#include "Game/Model/TapLoop/ChallengeModel.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Scenes/Views/NamedObject.h"
#include "Game/Views/Screens/Quests/ChallengeCard.h"
#include "Game/Views/Screens/Quests/ChallengeWidget.h"
#include "Game/Views/Screens/Quests/QuestButton.h"
#include "Game/Views/Screens/Quests/QuestSlotView.h"
#include "Game/Views/TapLoop/PulseEffect.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Controls/Slider.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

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
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Progress->get_StageProgress()->currentStage = 7;
        GameObject* host = DestroyedAtTearDown(GameObject::New(Str("Challenge Widget")));
        // The widget's texts are wired while the object is inactive, so it first becomes active
        // with both in place.
        host->SetActive(false);
        m_Widget = host->AddComponent<ChallengeWidget>();
        m_Widget->progressText = host->AddComponent<::Text>();
        GameObject* countdown = GameObject::New(Str("Countdown"));
        countdown->get_transform()->SetParent(host->get_transform(), false);
        m_Widget->countdownText = countdown->AddComponent<::Text>();
        host->SetActive(true);
    }
    // The current challenge is let go while the game is still running, and the installed data goes
    // only after Run(nullptr) has taken the progress away.
    void TearDown() override
    {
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
        // Only the flag is set: a lapsed challenge made here still has its whole half hour on the
        // timer.
        challenge->failed = lapsed;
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
    const struct
    {
        int32_t target;
        // Stage 7 against the target: min(7, 12) = 7 and min(7, 5) = 5, so a stage beyond the
        // target does not read 7/5.
        const char* text;
    } cases[] = {{12, "7/12"}, {7, "7/7"}, {5, "5/5"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.target);
        m_Widget->Show(Running(c.target));
        EXPECT_EQ(Progress(), c.text);
        EXPECT_EQ(m_Widget->countdownText->get_text()->ToUtf8().substr(0, 3), "30:")
            << m_Widget->countdownText->get_text()->ToUtf8();
    }
}

TEST_F(ChallengeWidgetTest, AChallengeLapsedWhenShownIsLetGoAtOnceWithOneLogLine)
{
    m_Widget->Show(Running(12, false, true));
    EXPECT_EQ(m_Widget->get_Bound(), nullptr);
    EXPECT_EQ(EntriesContaining(ChallengeWidget::kLapsedLog), 1);
}

TEST_F(ChallengeWidgetTest, ALapseWhileAScreenIsOpenWaitsForItToCloseAndOneSecondMore)
{
    Challenge* challenge = Running(12);
    m_Widget->Show(challenge);
    kestrum::test::NotingScreen* screen = OpenAndArrive("Other Screen", nullptr);
    // The flag and the event are separate: the test sets failed itself, then raises the event that
    // the widget listens to.
    challenge->failed = true;
    Challenge::Failed->Invoke(challenge);
    Challenge::Failed->Invoke(Running(20)); // another challenge: only the log line
    // One line for each event, the other challenge's included: the log is not filtered by the
    // bound challenge, the release is.
    EXPECT_EQ(EntriesContaining(ChallengeWidget::kLapsedLog), 2);
    // Several frames go by under the open screen to show that time alone does not release the
    // challenge.
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(m_Widget->get_Bound(), challenge) << "the screen is still open";
    screen->CloseNow(false);
    Frame();
    Frame();
    EXPECT_EQ(m_Widget->get_Bound(), challenge) << "a second passes after the screens close";
    // The limit of 400 frames makes a challenge that is not released fail the test instead of
    // hanging it.
    EXPECT_TRUE(RunFramesUntil([&] { return m_Widget->get_Bound() == nullptr; }, 400));
}

TEST_F(ChallengeWidgetTest, TheQuestPanelShowsTheCurrentChallengeAndHidesTheWidgetWithout)
{
    GameObject* panel = DestroyedAtTearDown(GameObject::New(Str("Quest Panel")));
    panel->SetActive(false);
    auto* button = panel->AddComponent<QuestButton>();
    // An empty array, so the panel has no slot views to fill and the widget is what it shows.
    button->slots = corvane::Array<QuestSlotView*>::New(0);
    button->challengeWidget = m_Widget;
    Challenge* challenge = Running(12);
    m_Progress->get_Challenge()->set_Current(challenge);
    // Activation is what makes the panel hand the current challenge to the widget, so Current is
    // set before it.
    panel->SetActive(true);
    EXPECT_EQ(m_Widget->get_Bound(), challenge);
    EXPECT_TRUE(m_Widget->get_gameObject()->get_activeSelf());
    m_Progress->get_Challenge()->set_Current(nullptr);
    button->Refresh();
    EXPECT_FALSE(m_Widget->get_gameObject()->get_activeSelf());
}

TEST_F(ChallengeWidgetTest, AClaimOfTheShownChallengeDismissesTheWidget)
{
    Challenge* challenge = Running(7, true);
    m_Widget->Show(challenge);
    Challenge::Rewarded->Invoke(Running(9, true), corvane::Array<RewardItem*>::New(0));
    EXPECT_EQ(m_Widget->get_Bound(), challenge) << "another challenge's claim";
    // The empty reward list shows that the dismissal does not depend on what was paid.
    Challenge::Rewarded->Invoke(challenge, corvane::Array<RewardItem*>::New(0));
    EXPECT_EQ(m_Widget->get_Bound(), nullptr);
}

// The card of the quests screen beside the widget, with its texts, bar and result object, and the
// main screen's two counters that pulse for a claim.
class ChallengeCardTest : public ChallengeWidgetTest
{
protected:
    // The base comes first, because it sets up the running game that the card reads its stage
    // from. The two counters are made after the card is active, so the card cannot have taken them
    // when it was activated; it reaches them later by name.
    void SetUp() override
    {
        ChallengeWidgetTest::SetUp();
        GameObject* host = DestroyedAtTearDown(GameObject::New(Str("Challenge Card")));
        host->SetActive(false);
        m_Card = host->AddComponent<ChallengeCard>();
        m_Card->titleText = Child<::Text>(host, "Title");
        m_Card->progressText = Child<::Text>(host, "Progress");
        m_Card->countdownText = Child<::Text>(host, "Countdown");
        m_Card->secondCurrencyText = Child<::Text>(host, "Second Currency");
        m_Card->progressBar = Child<Slider>(host, "Bar");
        m_Card->resultObject = GameObject::New(Str("Result"));
        m_Card->resultObject->get_transform()->SetParent(host->get_transform(), false);
        host->SetActive(true);
        m_CoinPulse = Pulse(ChallengeCard::kCoinPulseName);
        m_CurrencyPulse = Pulse(ChallengeCard::kCurrencyPulseName);
    }
    // Gives each part an object of its own under the host, which lets one card hold several texts.
    template<class T>
    static T* Child(GameObject* host, const char* name)
    {
        GameObject* child = GameObject::New(Str(name));
        child->get_transform()->SetParent(host->get_transform(), false);
        return child->AddComponent<T>();
    }
    // The name has to be one of the card's constants, since the card finds the counter through it.
    PulseEffect* Pulse(const char* name)
    {
        GameObject* counter = DestroyedAtTearDown(GameObject::New(Str(name)));
        NamedObject::Attach(counter, Str(name));
        return counter->AddComponent<PulseEffect>();
    }
    // A granted reward of the drop kind and currency, worth the amount.
    static RewardItem* Granted(int32_t kind, int32_t currency, double amount)
    {
        auto* row = static_cast<DropEntry*>(corvane::NewObject(corvane::ClassOf<DropEntry>()));
        row->kind = kind;
        row->subKind = currency;
        RewardItem* reward = RewardItem::New(row);
        // The amount goes into the cache marked as present, so the reward has its value without
        // working it out from the drop row.
        reward->cachedAmount = OptionalDouble{amount, true};
        return reward;
    }

    ChallengeCard* m_Card = nullptr;
    PulseEffect* m_CoinPulse = nullptr;
    PulseEffect* m_CurrencyPulse = nullptr;
};

TEST_F(ChallengeCardTest, TheCardShowsTheBoundChallengesProgressAndTimeLeft)
{
    m_Card->SetChallenge(Running(14));
    EXPECT_EQ(m_Card->progressText->get_text()->ToUtf8(), "7/14");
    // Stage 7 of 14 fills half the bar.
    EXPECT_FLOAT_EQ(m_Card->progressBar->get_value(), 0.5f);
    EXPECT_EQ(m_Card->countdownText->get_text()->ToUtf8().substr(0, 3), "30:");
    EXPECT_FALSE(m_Card->titleText->get_text()->ToUtf8().empty()) << "the default title without a content";
    m_Card->SetChallenge(nullptr);
    EXPECT_EQ(m_Card->get_Bound(), nullptr);
}

TEST_F(ChallengeCardTest, AClaimShowsTheResultObjectOnlyWhenItPaidTheSecondCurrency)
{
    const struct
    {
        const char* what;
        std::vector<RewardItem*> rewards;
        // Also tells whether the currency counter should pulse: both follow from a reward of kind
        // kCurrency whose subKind is kSecondCurrency, so 5 of currency 3 does not count.
        bool result;
        const char* secondCurrency;
    } cases[] = {
        {"coins only", {Granted(DropEntry::kStageCoins, 0, 40.0)}, false, ""},
        {"another currency", {Granted(DropEntry::kCurrency, 3, 5.0)}, false, ""},
        {"coins and the second currency",
         {Granted(DropEntry::kStageCoins, 0, 40.0),
          Granted(DropEntry::kCurrency, ChallengeCard::kSecondCurrency, 250.0)},
         true,
         "250"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // One card and one pair of counters serve all cases, so what an earlier claim left behind
        // is cleared first. The result object is not reset here; hiding it is up to the card.
        m_Card->secondCurrencyText->set_text(Str(""));
        m_CoinPulse->running = false;
        m_CurrencyPulse->running = false;
        Challenge* challenge = Running(7, true);
        m_Card->SetChallenge(challenge);
        auto* rewards = corvane::Array<RewardItem*>::New(static_cast<int64_t>(c.rewards.size()));
        for (size_t i = 0; i < c.rewards.size(); ++i)
            (*rewards)[i] = c.rewards[i];
        Challenge::Rewarded->Invoke(challenge, rewards);
        EXPECT_EQ(m_Card->resultObject->get_activeSelf(), c.result);
        EXPECT_EQ(m_Card->secondCurrencyText->get_text()->ToUtf8(), c.secondCurrency);
        // Expected in each case, even the one that paid no coins: the coin counter pulses for the
        // claim itself.
        EXPECT_TRUE(m_CoinPulse->get_IsRunning());
        EXPECT_EQ(m_CurrencyPulse->get_IsRunning(), c.result);
    }
}

TEST_F(ChallengeCardTest, ALapseOfTheBoundChallengeLetsItGo)
{
    Challenge* challenge = Running(12);
    m_Card->SetChallenge(challenge);
    // The event reaches the card though the challenge is not its own, and the card must compare
    // before letting go.
    Challenge::Failed->Invoke(Running(20));
    EXPECT_EQ(m_Card->get_Bound(), challenge) << "another challenge lapsed";
    Challenge::Failed->Invoke(challenge);
    EXPECT_EQ(m_Card->get_Bound(), nullptr);
}

TEST_F(ChallengeCardTest, APulseSwellsForItsDurationAndGivesTheScaleBack)
{
    m_CoinPulse->Start(0.5f);
    bool swelled = false;
    EXPECT_TRUE(RunFramesUntil(
        [&] {
            // Sampled in each frame and remembered, since the scale is back at 1 by the end and
            // one look there would miss the swelling.
            swelled = swelled || m_CoinPulse->get_transform()->get_localScale().x > 1.0f;
            return !m_CoinPulse->get_IsRunning();
        },
        200));
    EXPECT_TRUE(swelled);
    EXPECT_FLOAT_EQ(m_CoinPulse->get_transform()->get_localScale().x, 1.0f);
}
}
