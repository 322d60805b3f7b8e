#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Model/Creatures/Wallet/CurrencyAmount.h"
#include "Game/Model/PlatformServices/GameNotifications.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Rewards/CoinGrant.h"
#include "Game/Model/Scenes/Rewards/RewardPresenter.h"
#include "Game/Model/Screens/ScreenEvents.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/Screens/StageWarp/WarpStageChange.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Views/PlatformServices/LocalNotifications.h"
#include "Game/Views/Screens/NotificationPromptScreen.h"
#include "Game/Views/TapLoop/LevelledEntryScreen.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Game/Model/Analytics/AnalyticsEventsFixture.h"
#include "Tests/Support/CurrencyTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace analytics_grant_events_tests
{
using analytics_events_tests::AnalyticsEventsTest;
using analytics_events_tests::EventsText;
using services::ProductAnalyticsStandIn;

// The player's state every standard event ends with, at stage 4 with nothing owned.
const std::string kGrantStandardAtStage4 = R"("stage_group":"Main","stage":"4","heroes":"0","hero_damage_log":"0",)"
                                           R"("tap_log":"0","currency1":"0","currency0":"0","count0":"0"})";

// The four notifications start empty (what other tests left on them is put back after), and the
// wallet's accounts have their currencies, so that balances show.
class AnalyticsGrantEventsTest : public AnalyticsEventsTest
{
protected:
    void SetUp() override
    {
        AnalyticsEventsTest::SetUp();
        m_KeptStateChanged = StagePlay::StateChanged;
        StagePlay::StateChanged = nullptr;
        CurrencyAccount::CurrencyKind1Granted = nullptr;
        RewardPresenter::GrantAccepted = nullptr;
        GameNotifications::Toggled = nullptr;
        GameNotifications::PromptAccepted = nullptr;
        ScreenEvents::EntriesScreenHidden = nullptr;
        LocalNotifications::ResetForNewRun();
    }
    void TearDown() override
    {
        AnalyticsEventsTest::TearDown();
        m_Currencies.reset();
        LocalNotifications::ResetForNewRun();
        CurrencyAccount::CurrencyKind1Granted = nullptr;
        RewardPresenter::GrantAccepted = nullptr;
        GameNotifications::Toggled = nullptr;
        GameNotifications::PromptAccepted = nullptr;
        ScreenEvents::EntriesScreenHidden = nullptr;
        StagePlay::StateChanged = m_KeptStateChanged;
    }
    void StartProgressWithCurrencies()
    {
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Currencies = std::make_unique<kestrum::test::InstalledCurrencies>(
            m_Installed->data,
            std::initializer_list<kestrum::test::CurrencyRowValues>{{100}, {101}, {102}, {103}, {104}, {106}});
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        ReachStage(4, true);
    }
    static std::string LastPropertyBag()
    {
        const auto& calls = ProductAnalyticsStandIn::Get().UserPropertyCalls();
        return calls.empty() ? std::string("(none)") : calls.back();
    }
    static void Advance(double seconds)
    {
        corvane::SetClockForTests(kStart + static_cast<int64_t>(seconds * 10000000.0));
    }
    static StagePlay* Play(int32_t mode, int32_t result, int32_t state, int32_t stage)
    {
        auto* play = static_cast<StagePlay*>(corvane::NewObject(corvane::ClassOf<StagePlay>()));
        play->Mode = mode;
        play->Result = result;
        play->State = state;
        play->Stage = StageRef::New(0, stage);
        return play;
    }

    std::unique_ptr<kestrum::test::InstalledCurrencies> m_Currencies;
    StagePlayStateChanged* m_KeptStateChanged = nullptr;
};

// Only a grant of the first currency above 0 is reported, after it is in the account (through the
// wallet or straight into the account): the coins'
// size (log10), the new balance and the first keyed count; the current stage and the keyed count
// are refreshed first.
TEST_F(AnalyticsGrantEventsTest, AGrantOfTheFirstCurrencyReportsTheCoinsAndItsNewBalance)
{
    StartProgressWithCurrencies();
    Wallet* wallet = m_Progress->get_Wallet();
    ASSERT_TRUE(wallet->Add(CurrencyAmount::New(static_cast<int32_t>(CurrencyKind::Coins), 1000.0), EventsText("x")));
    EnableBuilders();
    const struct
    {
        const char* name;
        double at;
        CurrencyKind kind;
        double amount;
        const char* sent;
    } cases[] = {
        {"kind 1", 0.0, CurrencyKind::EffectFreeze, 25.0,
         R"({"amount_log":"3","currency1_balance":"25","count0":"0"})"},
        {"kind 1, nothing", 0.0, CurrencyKind::EffectFreeze, 0.0, nullptr},
        {"kind 0", 0.0, CurrencyKind::EffectBurn, 5.0, nullptr},
        {"coins", 0.0, CurrencyKind::Coins, 9000.0, nullptr},
        // Past the interval of 5 seconds the name goes through again.
        {"kind 1 again", 6.0, CurrencyKind::EffectFreeze, 5.0,
         R"({"amount_log":"4","currency1_balance":"30","count0":"0"})"},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Advance(c.at);
        ASSERT_TRUE(wallet->Add(CurrencyAmount::New(static_cast<int32_t>(c.kind), c.amount), EventsText("gift")));
        if (c.sent != nullptr)
        {
            expected.push_back(c.sent);
            EXPECT_EQ(LastPropertyBag(), R"({"current_stage":"4","count0":"0"})");
        }
        EXPECT_EQ(Sent(AnalyticsEvents::kCurrency1GrantedEvent), expected);
    }
    // Straight into the account, as the progress reset pays its reward.
    Advance(12.0);
    wallet->get_CurrencyKind1()->Add(EventsText("reset"), 10.0);
    expected.push_back(R"({"amount_log":"4","currency1_balance":"40","count0":"0"})");
    EXPECT_EQ(Sent(AnalyticsEvents::kCurrency1GrantedEvent), expected);
}

// The reward presenter tells what the player took once it is given: the record's amount (halves to
// even) and count, the open shop's source, then the player's state. A grant that gives nothing is
// not told; the interval of a tenth of a second holds back a second grant at once.
TEST_F(AnalyticsGrantEventsTest, AnAcceptedGrantIsReportedWithItsRecordOnceGiven)
{
    StartProgressWithCurrencies();
    EnableBuilders();
    auto grantOf = [](int32_t kind, double fixedAmount, int32_t count, corvane::String* key) {
        auto* grant = static_cast<CoinGrant*>(corvane::NewObject(corvane::ClassOf<CoinGrant>()));
        grant->record = static_cast<CoinGrantRecord*>(corvane::NewObject(corvane::ClassOf<CoinGrantRecord>()));
        grant->record->kind = kind;
        grant->record->fixedAmount = fixedAmount;
        grant->record->count = count;
        grant->record->definitionKey = key;
        return grant;
    };
    CurrencyDefinition* crystals = kestrum::test::InstalledCurrencies::Currency(106);
    RewardPresenter::PresentGrant(grantOf(CoinGrantRecord::kCoins, 120.5, 0, nullptr), EventsText("test"), nullptr);
    const std::string coins = R"({"grant_amount":"120","grant_count":"0","source":"",)" + kGrantStandardAtStage4;
    EXPECT_EQ(Sent(AnalyticsEvents::kCoinGrantAcceptedEvent), std::vector<std::string>{coins});

    RewardPresenter::PresentGrant(grantOf(CoinGrantRecord::kCurrency, 0.0, 3, crystals->Key), EventsText("test"),
                                  nullptr);
    EXPECT_EQ(Sent(AnalyticsEvents::kCoinGrantAcceptedEvent).size(), 1u) << "held back within a tenth of a second";

    Advance(0.2);
    RewardPresenter::PresentGrant(grantOf(7, 5.0, 1, nullptr), EventsText("test"), nullptr);
    RewardPresenter::PresentGrant(grantOf(CoinGrantRecord::kCurrency, 0.0, 2, EventsText("NoSuchCurrency")),
                                  EventsText("test"), nullptr);
    RewardPresenter::PresentGrant(nullptr, EventsText("test"), nullptr);
    EXPECT_EQ(Sent(AnalyticsEvents::kCoinGrantAcceptedEvent).size(), 1u) << "nothing given, nothing told";

    RewardPresenter::PresentGrant(grantOf(CoinGrantRecord::kCurrency, 0.0, 2, crystals->Key), EventsText("test"),
                                  nullptr);
    EXPECT_EQ(Sent(AnalyticsEvents::kCoinGrantAcceptedEvent),
              (std::vector<std::string>{coins, R"({"grant_amount":"0","grant_count":"2","source":"",)"
                                               R"("stage_group":"Main","stage":"4","heroes":"0",)"
                                               R"("hero_damage_log":"0","tap_log":"0","currency1":"0",)"
                                               R"("currency0":"0","count0":"0","suppressed":"1"})"}));
}

// Changing the switch sends the choice made in the settings with the player's state, after the
// switch's property; writing the value it already has is no change and sends nothing.
TEST_F(AnalyticsGrantEventsTest, ChangingTheNotificationsSwitchReportsTheSettingsChoice)
{
    StartProgressWithCurrencies();
    StoreRegistry::Register(StoreRegistry::SettingsStoreName(), m_LocalStore);
    EnableBuilders();
    const std::string choice = R"({"choice":"settings",)" + kGrantStandardAtStage4;

    GameNotifications::set_Enabled(false);
    EXPECT_EQ(Sent(AnalyticsEvents::kNotificationChoiceEvent), std::vector<std::string>{choice});
    EXPECT_EQ(LastPropertyBag(), R"({"notifications":"False"})");

    Advance(10.0);
    GameNotifications::set_Enabled(false);
    EXPECT_EQ(Sent(AnalyticsEvents::kNotificationChoiceEvent).size(), 1u) << "the switch did not change";

    GameNotifications::set_Enabled(true);
    EXPECT_EQ(Sent(AnalyticsEvents::kNotificationChoiceEvent), (std::vector<std::string>{choice, choice}));
    EXPECT_EQ(LastPropertyBag(), R"({"notifications":"True"})");
}

// Allowing notifications at the prompt is the prompt's choice, sent with whether the player had
// been asked before, after the switch's property.
TEST_F(AnalyticsGrantEventsTest, AllowingNotificationsAtThePromptReportsThePromptsChoice)
{
    StartProgressWithCurrencies();
    StoreRegistry::Register(StoreRegistry::GameStoreName(), m_ProgressStore);
    EnableBuilders();
    const auto allow = [] {
        auto* prompt = KestrumEngine::GameObject::New(EventsText("Prompt"))->AddComponent<NotificationPromptScreen>();
        prompt->unloadUnusedAssets = false;
        prompt->keepSceneLoaded = true;
        prompt->Allow();
    };
    allow();
    EXPECT_EQ(Sent(AnalyticsEvents::kNotificationChoiceEvent),
              std::vector<std::string>{R"({"prompt_asked":"0","choice":"prompt",)" + kGrantStandardAtStage4});
    EXPECT_EQ(LastPropertyBag(), R"({"notifications":"True"})");

    GameNotifications::MarkPermissionAsked();
    Advance(10.0);
    allow();
    EXPECT_EQ(Sent(AnalyticsEvents::kNotificationChoiceEvent).back(),
              R"({"prompt_asked":"1","choice":"prompt",)" + kGrantStandardAtStage4);
}

// A stage play's state change: a finished play of mode 3 reports the play's own stage (not the
// current one) with whether the state was 2; a play still going on with another refreshes the
// current stage instead.
TEST_F(AnalyticsGrantEventsTest, AFinishedModeThreePlayReportsItsStageResult)
{
    StartProgressWithCurrencies();
    EnableBuilders();
    const std::string tail = R"("stage_group":"Main","stage":"9","currency1":"0","currency0":"0","heroes":"0",)"
                             R"("count0":"0"})";
    const struct
    {
        const char* name;
        int32_t mode;
        int32_t result;
        int32_t state;
        const char* flag;
    } cases[] = {
        {"finished, state 2", 3, 1, 2, "True"},
        {"finished, state 0", 3, 1, 0, "False"},
        {"running", 3, 0, 2, nullptr},
        {"another mode", 2, 1, 2, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProductAnalyticsStandIn::Get().Reset();
        ProductAnalyticsStandIn::Get().Initialise("events-tests");
        AnalyticsEvents::throttle = nullptr;
        Play(c.mode, c.result, c.state, 9)->RaiseStateChanged();
        std::vector<std::string> expected;
        if (c.flag != nullptr)
            expected.push_back(std::string(R"({"result_flag":")") + c.flag +
                               R"(","hero_damage_log":"0","tap_log":"0",)" + tail);
        EXPECT_EQ(Sent(AnalyticsEvents::kStageResultEvent), expected);
        EXPECT_TRUE(ProductAnalyticsStandIn::Get().UserPropertyCalls().empty()) << "the plain play goes on with none";
    }

    // A warp's change wants the play after it: unfinished it refreshes the current stage only.
    ProductAnalyticsStandIn::Get().Reset();
    ProductAnalyticsStandIn::Get().Initialise("events-tests");
    auto* warp = static_cast<WarpStageChange*>(corvane::NewObject(corvane::ClassOf<WarpStageChange>()));
    warp->Mode = WarpStageChange::kWarpMode;
    warp->Stage = StageRef::New(0, 9);
    warp->RaiseStateChanged();
    EXPECT_TRUE(Sent(AnalyticsEvents::kStageResultEvent).empty());
    EXPECT_EQ(ProductAnalyticsStandIn::Get().UserPropertyCalls(), std::vector<std::string>{R"({"current_stage":"4"})"});
}

// The entry screen going away ends the sum of the levels bought on it (33 + 191): one event, then
// nothing more.
TEST_F(AnalyticsGrantEventsTest, ClosingTheEntryScreenSendsTheLevelsBoughtOnIt)
{
    StartProgressWithCurrencies();
    EnableBuilders();
    LevelledEntriesModel* model = m_Progress->get_LevelledEntries();
    model->EnsureEntries();
    LevelledEntry* entry = model->GetEntry(0);
    entry->definition = FrostSigilDefinition();
    entry->definition->maximumLevel = 50;
    for (int32_t bought = 0; bought < 2; ++bought)
    {
        ++entry->level;
        LevelledEntriesModel::EntryLevelled->Invoke(entry);
    }
    EXPECT_TRUE(Sent(AnalyticsEvents::kEntryPurchasesEvent).empty());
    ASSERT_NE(ScreenEvents::EntriesScreenHidden, nullptr);
    ScreenEvents::EntriesScreenHidden->Invoke();
    ScreenEvents::EntriesScreenHidden->Invoke();
    EXPECT_EQ(Sent(AnalyticsEvents::kEntryPurchasesEvent),
              std::vector<std::string>{R"({"level":"2","purchases":"2","purchase_total":"224",)"
                                       R"("entry_kind":"FrostSigil","active_entries":"1","count0":"0"})"});
}

TEST_F(AnalyticsGrantEventsTest, WithoutARunningGameTheGrantBuildersLoseTheirEventsOnly)
{
    EnableBuilders();
    ASSERT_NE(CurrencyAccount::CurrencyKind1Granted, nullptr);
    ASSERT_NE(RewardPresenter::GrantAccepted, nullptr);
    ASSERT_NE(GameNotifications::Toggled, nullptr);
    ASSERT_NE(StagePlay::StateChanged, nullptr);
    auto* record = static_cast<CoinGrantRecord*>(corvane::NewObject(corvane::ClassOf<CoinGrantRecord>()));
    EXPECT_NO_THROW({
        CurrencyAccount::CurrencyKind1Granted->Invoke();
        RewardPresenter::GrantAccepted->Invoke(record);
        RewardPresenter::GrantAccepted->Invoke(nullptr);
        GameNotifications::Toggled->Invoke();
        Play(3, 1, 2, 9)->RaiseStateChanged();
    });
    EXPECT_EQ(ErrorsContaining(AnalyticsEvents::kBuilderFailed), 5);
    EXPECT_TRUE(ProductAnalyticsStandIn::Get().Events().empty());
}
}
