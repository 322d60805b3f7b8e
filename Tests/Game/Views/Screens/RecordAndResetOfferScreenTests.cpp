/*
 * Drives the record reward screen and the reset offer screen through a running game built on small
 * test tables. Each test queues an open request, builds the screen object by hand as its scene
 * would, and runs a frame so that the screen takes the request and fills its views. The effects
 * are then read from the wallet, the screen's texts, the list of open screens and the closings
 * noted in TaggedArgs::s_Heard. The tables must be installed before the screens open, because
 * rewards and the reset requirement come from them. Much of this state is static, so set-up and
 * tear-down clear it between tests.
 */
#include "Game/Model/Creatures/Common/DropEntryTable.h"
#include "Game/Model/Creatures/Common/DropTable.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/Creatures/Rewards/RewardItem.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Presentation/LocalizedString.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Scenes/Progress/ProgressResetModel.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Progress/ZoneBestTimes.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/Sharing/ShareConfig.h"
#include "Game/Model/Screens/Sharing/ShareService.h"
#include "Game/Model/Screens/TimeFormat.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatEntry.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Game/Views/Screens/RecordRewardScreen.h"
#include "Game/Views/Screens/ResetOfferScreen.h"
#include "Game/Views/Screens/Sharing/ShareButton.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/CurrencyTestSupport.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace record_reset_offer_tests
{
using kestrum::test::TaggedArgs;
using KestrumEngine::GameObject;

corvane::String* OfferText(const char* text)
{
    return corvane::String::New(text);
}

// Matches any part of a message, so surrounding text in the log entry does not matter. With no
// entries recorded the answer is false.
bool OfferLogHas(const kestrum::test::LogEntryRecorder& log, const std::string& part)
{
    for (const auto& entry : log.Entries())
        if (entry.message.find(part) != std::string::npos)
            return true;
    return false;
}

// The run-variant drop picks one of three stage-coin entries worth 4, 5 and 6 times the stage's coin
// reward.
void InstallRunVariantDrops(GameData* data)
{
    // The number only has to be the same in the drop row and in the entries below, and differ from
    // the 0 given to the other rows.
    constexpr int32_t kGroup = 7;
    // Rows are found by their position, so the table must reach index kRunVariantDrop. That makes
    // the run-variant row the last one.
    const int32_t count = StageProgressModel::kRunVariantDrop + 1;
    auto* drops = static_cast<DropTable*>(corvane::NewObject(corvane::ClassOf<DropTable>()));
    drops->rows = corvane::Array<DropTableRow*>::New(count);
    for (int32_t i = 0; i < count; ++i)
    {
        auto* row = static_cast<DropTableRow*>(corvane::NewObject(corvane::ClassOf<DropTableRow>()));
        // Only the last row leads to the three entries. The rows before it are fillers whose group
        // 0 matches no entry here.
        row->groupKey = i == count - 1 ? kGroup : 0;
        row->tierWeights = corvane::Array<float>::New(1);
        (*row->tierWeights)[0] = 1.0f;
        (*drops->rows)[static_cast<size_t>(i)] = row;
    }
    auto* table = static_cast<DropEntryTable*>(corvane::NewObject(corvane::ClassOf<DropEntryTable>()));
    table->rows = corvane::Array<DropEntry*>::New(3);
    for (int32_t i = 0; i < 3; ++i)
    {
        auto* entry = static_cast<DropEntry*>(corvane::NewObject(corvane::ClassOf<DropEntry>()));
        entry->id = i;
        entry->groupKey = kGroup;
        entry->kind = DropEntry::kStageCoins;
        // The target is the multiplier on the stage's coins: i = 0, 1, 2 gives 4, 5, 6. Equal
        // weights favour none of them, so a test must not count on a particular one.
        entry->target = 4 + i;
        entry->weight = 1.0f;
        (*table->rows)[static_cast<size_t>(i)] = entry;
    }
    data->dropTable = drops;
    data->dropEntryTable = table;
}

// A running game whose reset needs stage 60 and pays into the kind-1 account.
class RecordAndResetOfferScreenTest : public kestrum::test::ScreenFixture
{
protected:
    // The tables go in before the progress is created and set running, so whatever it reads from
    // them on the way finds the test values.
    void SetUp() override
    {
        ScreenFixture::SetUp();
        auto* texts = Localization::Texts::New();
        // The {0} is where the screen puts the formatted duration. The tests compare the whole
        // sentence, so this wording and theirs must change together.
        texts->set_Item(OfferText(ResetOfferScreen::kTimeKey), OfferText("Last run: {0}"));
        texts->set_Item(OfferText("share.stage.text"), OfferText("I cleared stage $stage!"));
        kestrum::test::UseLocalizedTexts(texts);
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        (*m_Installed->values->rows)[Progression::kRepeatedGrowthStartRow]->value = 60.0;
        InstallRunVariantDrops(m_Installed->data);
        m_Currencies = std::make_unique<kestrum::test::InstalledCurrencies>(
            m_Installed->data, std::initializer_list<kestrum::test::CurrencyRowValues>{{101}});
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        // The list is static and would otherwise still hold closings from an earlier test.
        TaggedArgs::s_Heard.clear();
    }
    // Takes things down in the reverse of set-up: the running progress is released and unset while
    // its data is still installed, and the currencies go before the game data they were built on.
    void TearDown() override
    {
        // A static callback: a handler left in it would carry over into the next test.
        ProgressResetModel::ResetDone = nullptr;
        m_Progress->get_TapModel()->Release();
        m_Progress->get_Heroes()->Release();
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Currencies.reset();
        m_Installed.reset();
        kestrum::test::ForgetLocalization();
        ScreenFixture::TearDown();
    }

    // Builds one view of a screen as a child of the host. It is not registered for tear-down
    // itself, since it hangs under a host that is.
    template<class T>
    T* Part(const char* name, GameObject* parent)
    {
        GameObject* host = GameObject::New(OfferText(name));
        host->AddComponent<KestrumEngine::RectTransform>()->SetParent(parent->get_transform(), false);
        host->AddComponent<KestrumEngine::CanvasRenderer>();
        return host->AddComponent<T>();
    }
    // Makes the bare screen object and leaves it inactive, so the caller can fill the view fields
    // before the screen starts. The caller must activate the host and run a frame afterwards.
    template<class T>
    T* Arrive(const char* name)
    {
        GameObject* host = DestroyedAtTearDown(GameObject::New(OfferText(name)));
        host->SetActive(false);
        auto* screen = host->AddComponent<T>();
        screen->keepSceneLoaded = true;
        screen->unloadUnusedAssets = false;
        return screen;
    }
    // The request comes first and the screen object second: the arriving screen serves the request
    // that is already waiting. Activation comes last because showing the screen uses the amount
    // text, the button, the burst and the share button.
    RecordRewardScreen* OpenRecord()
    {
        RecordRewardScreen::Open();
        auto* screen = Arrive<RecordRewardScreen>("Record");
        GameObject* host = screen->get_gameObject();
        screen->amountText = Part<Text>("Amount", host);
        screen->claimButton = Part<Selectable>("Claim", host);
        screen->burst = Part<AttachToAnchor>("Burst", host);
        // The burst gets no anchor in these tests, so hiding for want of one has to be off for the
        // claim test to see it shown.
        screen->burst->hideWithoutAnchor = false;
        screen->shareButton = Part<ShareButton>("Share", host);
        // Must equal the key of the entry in StageShareConfig, or the button finds no entry to
        // post.
        screen->shareButton->entryKey = OfferText("stage");
        screen->shareButton->configOverride = StageShareConfig();
        host->SetActive(true);
        Frame();
        return screen;
    }
    // Takes arguments of any screen type, since one test passes a foreign type on purpose. The
    // returned screen may already be closed, because a refusal happens within the frame run here;
    // callers check ScreenLoader::IsOpen.
    ResetOfferScreen* OpenResetOffer(ScreenArgs* args)
    {
        ResetOfferScreen::Open(args);
        auto* screen = Arrive<ResetOfferScreen>("Reset Offer");
        GameObject* host = screen->get_gameObject();
        screen->rewardText = Part<Text>("Reward", host);
        screen->timeText = Part<Text>("Time", host);
        host->SetActive(true);
        Frame();
        return screen;
    }
    // One entry, "stage", whose posted text names the stage.
    static ShareConfig* StageShareConfig()
    {
        auto* entry = static_cast<ShareEntry*>(corvane::NewObject(corvane::ClassOf<ShareEntry>()));
        entry->Key = OfferText("stage");
        entry->ShareText = LocalizedString::New(OfferText("share.stage.text"));
        entry->WithScreenshot = false;
        auto* config = KestrumEngine::ScriptableObject::CreateInstance<ShareConfig>();
        config->entries = System::Collections::Generic::List<ShareEntry*>::New();
        config->entries->Add(entry);
        return config;
    }
    // The screen's scene unloaded: the next open gets a screen of its own.
    void Gone(SceneScreen* screen)
    {
        KestrumEngine::Object::DestroyImmediate(screen->get_gameObject());
        Frame();
    }
    // Writes the field directly, so a test can move the stage down as well as up.
    void SetStage(int32_t stage) { m_Progress->get_StageProgress()->currentStage = stage; }
    // Entry 39 scales the reset reward. At stage 60 a value of 1 pays 90, and 0.5 / 90 pays 0.5.
    void SetStat39(float value) { m_Progress->get_Stats()->SetEntry(StatEntry::New(39, value, 0.0f, true)); }
    // A fresh progress may have no full-run record yet, so one is created on first use and later
    // calls only change its time.
    void SetLastFullRun(float seconds)
    {
        ZoneBestTimes* times = m_Progress->get_ZoneBestTimes();
        if (times->get_FullRun() == nullptr)
            times->fullRun = FullRunTimeRecord::New();
        times->get_FullRun()->lastTime = seconds;
    }
    double Coins() { return m_Progress->get_Wallet()->get_Coins()->get_Amount(); }
    double ResetCurrency() { return m_Progress->get_Wallet()->get_CurrencyKind1()->get_Balance(); }
    static std::string Shown(Text* text) { return text->get_text()->ToUtf8(); }

    // Must outlive m_Currencies, which was built on its data; TearDown resets the two in that
    // order.
    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    std::unique_ptr<kestrum::test::InstalledCurrencies> m_Currencies;
    PlayerProgress* m_Progress = nullptr;
};

TEST_F(RecordAndResetOfferScreenTest, TheRecordRewardIsTheRunsPickAndADoublePressCreditsItOnce)
{
    StageProgressModel* stages = m_Progress->get_StageProgress();
    // A fixed seed keeps the picked entry the same from run to run.
    stages->runSeed = 3;
    stages->pendingRecordNotice = true;
    ASSERT_TRUE(stages->get_ShouldShowRecordNotice());
    RecordRewardScreen* screen = OpenRecord();
    ASSERT_NE(screen->reward, nullptr) << "picked when shown";
    // The value is taken from the reward picked by the screen, so the test holds for whichever of
    // the three multipliers came up.
    const double value = screen->reward->GetCoinValue();
    ASSERT_GT(value, 0.0);
    EXPECT_EQ(Shown(screen->amountText), NumberFormat::ToInvariantText(value)->ToUtf8());

    const double before = Coins();
    // Two presses in the same frame and a third one a frame later must together credit the reward
    // once.
    screen->OnClaimPressed();
    screen->OnClaimPressed();
    Frame();
    screen->OnClaimPressed();
    EXPECT_FALSE(screen->claimButton->get_interactable());
    EXPECT_DOUBLE_EQ(Coins() - before, value) << "credited once";
    EXPECT_FALSE(stages->get_ShouldShowRecordNotice()) << "the notice is marked shown";
    EXPECT_TRUE(screen->burst->shown);
    // The burst count is the coin value with its fraction cut off.
    EXPECT_EQ(screen->burst->shownCount, static_cast<int32_t>(value));
    // Closed two seconds after the claim (a frame is a quarter second here).
    for (int frame = 0; frame < 6; ++frame)
        Frame();
    // Seven frames have passed since the claim, one before the loop and six in it: 7 × 0.25 = 1.75
    // seconds, still short of two.
    EXPECT_TRUE(ScreenLoader::IsOpen(screen));
    // Three more frames make 2.5 seconds, which leaves some slack past the two-second mark.
    Frame();
    Frame();
    Frame();
    EXPECT_FALSE(ScreenLoader::IsOpen(screen));
    EXPECT_DOUBLE_EQ(Coins() - before, value);
}

// The share button of the screen gets the stage the player stands on when the screen is shown,
// so that its posted text names that stage; a press before would post nothing.
TEST_F(RecordAndResetOfferScreenTest, TheShareButtonPostsTheStageThePlayerStandsOn)
{
    for (const int32_t stage : {1, 37})
    {
        SCOPED_TRACE(stage);
        SetStage(stage);
        RecordRewardScreen* screen = OpenRecord();
        ASSERT_NE(screen->shareButton->formatArgs, nullptr) << "given when shown";
        // Builds the message from the button's own entry and arguments, so both the key lookup and
        // the $stage replacement are covered.
        ShareMessage* message = NewShareMessage(screen->shareButton->GetEntry(), screen->shareButton->formatArgs);
        EXPECT_EQ(message->Text->ToUtf8(), "I cleared stage " + std::to_string(stage) + "!");
        Gone(screen);
    }
    EXPECT_EQ(RecordRewardScreen::ShareArgs(12)->get_Item(OfferText(ShareArgKeys::kStage))->ToUtf8(), "12");
}

TEST_F(RecordAndResetOfferScreenTest, APressOnAClaimButtonThatIsOffCreditsNothing)
{
    RecordRewardScreen* screen = OpenRecord();
    const double before = Coins();
    screen->claimButton->set_interactable(false);
    screen->OnClaimPressed();
    // Twelve frames are three seconds, longer than the two-second delay after a claim, so a claim
    // taken by mistake would have closed the screen by now.
    for (int frame = 0; frame < 12; ++frame)
        Frame();
    EXPECT_DOUBLE_EQ(Coins(), before);
    EXPECT_TRUE(ScreenLoader::IsOpen(screen));
}

// The offer needs both an allowed reset and a reward of at least one. For stage 61, 90^1.005 is
// about 92.05, plus 20 is 112.05, rounded up to 113.
TEST_F(RecordAndResetOfferScreenTest, TheResetOfferClosesAtOnceWithoutAResetOrForARewardBelowOne)
{
    const struct
    {
        const char* label;
        int32_t stage;
        float stat39;
        bool stays;
        // Null stands for the 0.5 case, whose expected text is formatted in the loop instead of
        // being written out.
        const char* reward;
    } cases[] = {
        {"stage 60 pays 90", 60, 1.0f, true, "+90"},
        {"stage 61 pays ceil(90^1.005 + 20)", 61, 1.0f, true, "+113"},
        {"below the required stage", 59, 1.0f, false, "+0"},
        {"a reward of 0.5", 60, 0.5f / 90.0f, false, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        TaggedArgs::s_Heard.clear();
        SetStage(c.stage);
        SetStat39(c.stat39);
        // Created inside the loop and before the open, so each case sees only its own entries,
        // including those logged while the screen arrives.
        kestrum::test::LogEntryRecorder log;
        ResetOfferScreen* screen = OpenResetOffer(TaggedArgs::New("offer"));
        EXPECT_EQ(ScreenLoader::IsOpen(screen), c.stays);
        EXPECT_EQ(OfferLogHas(log, ResetOfferScreen::kNotAllowedError), !c.stays);
        // A refused offer reports its close with false at once. One that stays has reported
        // nothing yet.
        EXPECT_EQ(TaggedArgs::s_Heard, c.stays ? std::vector<std::string>{} : std::vector<std::string>{"offer false"});
        const std::string reward =
            c.reward != nullptr
                ? c.reward
                : "+" + NumberFormat::FormatShort(OfferText(ResetOfferScreen::kRewardFormat), 0.5)->ToUtf8();
        // The reward text is filled in even when the offer closes at once.
        EXPECT_EQ(Shown(screen->rewardText), reward);
        // The foreign arguments are dropped as data, yet their close callback still runs, as the
        // refused cases show.
        EXPECT_EQ(screen->get_Args(), nullptr) << "arguments of another type are not kept";
        if (c.stays)
            screen->CloseNow(false);
        Gone(screen);
    }
}

TEST_F(RecordAndResetOfferScreenTest, TheLastFullRunsTimeShowsOnlyWhenARunWasRecorded)
{
    // Stage 60 and a factor of 1 keep the offer open, so only the recorded time varies between the
    // cases.
    SetStage(60);
    SetStat39(1.0f);
    const struct
    {
        float seconds;
        bool shown;
    } cases[] = {{0.0f, false}, {3725.0f, true}, {42.0f, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.seconds);
        SetLastFullRun(c.seconds);
        ResetOfferScreen* screen = OpenResetOffer(ResetOfferArgs::New());
        EXPECT_NE(screen->get_Args(), nullptr);
        // A time of 0 means that no full run was recorded, and it hides the whole text object.
        EXPECT_EQ(screen->timeText->get_gameObject()->get_activeSelf(), c.shown);
        const std::string duration =
            TimeFormat::FormatDuration(System::TimeSpan::FromSeconds(c.seconds), 3, 2, false)->ToUtf8();
        // The text is written even while its object is hidden. The expected duration comes from
        // the same formatter call, so this checks the key and the arguments, and the last line of
        // the test checks the format itself.
        EXPECT_EQ(Shown(screen->timeText), "Last run: " + duration);
        screen->CloseNow(false);
        Gone(screen);
    }
    // Set after the loop so that the cases above run with the fixture's texts. 3725 seconds are 1
    // hour, 2 minutes and 5 seconds; with two units shown, the seconds drop out.
    kestrum::test::UseShortTimeLabels();
    EXPECT_EQ(TimeFormat::FormatDuration(System::TimeSpan::FromSeconds(3725.0), 3, 2, false)->ToUtf8(), "1h 2m");
}

TEST_F(RecordAndResetOfferScreenTest, ConfirmingResetsOnceAndClosesWithTrueAndARefusedResetStaysOpen)
{
    SetStage(60);
    SetStat39(1.0f);
    ResetOfferScreen* screen = OpenResetOffer(TaggedArgs::New("offer"));
    ASSERT_TRUE(ScreenLoader::IsOpen(screen));
    // The stage falls below the requirement meanwhile: the reset is refused and the offer stays.
    SetStage(10);
    // The requirement is checked again on confirming, not just on opening: stage 10 is below 60,
    // so nothing is paid and the screen can be used again.
    screen->Confirm();
    EXPECT_TRUE(ScreenLoader::IsOpen(screen));
    EXPECT_EQ(ResetCurrency(), 0.0);
    SetStage(60);
    screen->Confirm();
    EXPECT_FALSE(ScreenLoader::IsOpen(screen));
    EXPECT_EQ(ResetCurrency(), 90.0);
    EXPECT_EQ(m_Progress->get_ProgressReset()->get_ResetCount(), 1);
    // A single entry proves that the refused attempt reported no close.
    EXPECT_EQ(TaggedArgs::s_Heard, std::vector<std::string>{"offer true"});
}
}
