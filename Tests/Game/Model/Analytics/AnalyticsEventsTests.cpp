#include "Game/Base/GameAssembly.h"
#include "Game/Model/Analytics/AnalyticsDispatcher.h"
#include "Game/Model/Analytics/AnalyticsEvents.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Scenes/Progress/CurrencyAccountEvents.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Game/Model/TapLoop/LevelledEntry.h"
#include "Game/Model/TapLoop/LevelledEntryTable.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/Clock.h"
#include "Platform/Services/ProductAnalyticsStandIn.h"
#include "Tests/Game/Model/Analytics/AnalyticsEventsFixture.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace analytics_events_tests
{
using services::ProductAnalyticsStandIn;

TEST_F(AnalyticsEventsTest, SendsOfOneNameWithinTheIntervalAreHeldBackAndCountedIntoTheNextSend)
{
    const struct
    {
        const char* label;
        double interval;
        // Times count from the first send, not from the previous one. With 1, 2 and 6 seconds the
        // first two are held back, and the one at 6 goes out with suppressed 2. Exactly 5 seconds
        // is already enough.
        std::vector<double> secondsAfterFirst;
        std::vector<std::string> sent;
    } cases[] = {
        {"4.9 s is too soon, 5 s is not", 5.0, {4.9, 5.0}, {"{}", "{\"suppressed\":\"1\"}"}},
        {"two held back", 5.0, {1.0, 2.0, 6.0}, {"{}", "{\"suppressed\":\"2\"}"}},
        {"no interval never holds back", 0.0, {0.0, 0.0}, {"{}", "{}", "{}"}},
        {"a clock 1.5 s back sends", 5.0, {-1.5}, {"{}", "{}"}},
        {"a clock 0.5 s back is within the interval", 5.0, {-0.5, 5.0}, {"{}", "{\"suppressed\":\"1\"}"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        ProductAnalyticsStandIn::Get().Reset();
        ProductAnalyticsStandIn::Get().Initialise("events-tests");
        // Every case begins with no remembered sends and the clock back at the start, otherwise
        // the first send would be measured against the previous case.
        AnalyticsEvents::throttle = nullptr;
        corvane::SetClockForTests(kStart);
        AnalyticsEvents::Send(EventsText("tapped"), AnalyticsEvents::Parameters::New(), c.interval);
        for (double seconds : c.secondsAfterFirst)
        {
            // Seconds become ticks, so 4.9 is 49,000,000. Negative values put the clock before the
            // first send: half a second back is still held, one and a half seconds back sends
            // without a suppressed count.
            corvane::SetClockForTests(kStart + static_cast<int64_t>(seconds * 10000000.0));
            AnalyticsEvents::Send(EventsText("tapped"), AnalyticsEvents::Parameters::New(), c.interval);
        }
        EXPECT_EQ(Sent("tapped"), c.sent);
    }
    // The throttle still remembers the last case's send of tapped, yet a different name goes out
    // at once.
    AnalyticsEvents::Send(EventsText("other"), AnalyticsEvents::Parameters::New(), 5.0);
    EXPECT_EQ(Sent("other").size(), 1u) << "the limit is per name";
    // The cases hold back 1 + 2 + 1 = 4 sends, and each one leaves its own log line.
    EXPECT_GE(EntriesContaining(AnalyticsEvents::kSuppressedMiddle), 4);
}

TEST_F(AnalyticsEventsTest, TheDeviceHashAndTheSafeLogarithmGiveTheirKnownValues)
{
    EXPECT_EQ(AnalyticsEvents::HashedId(EventsText("abc"))->ToUtf8(), "kAFQmDzST7DWlj99KOF_cg==");
    // A single id might lack + and / by chance, so 200 different ones are tried. Those are the
    // characters in which standard Base64 differs from its URL-safe form.
    for (int i = 0; i < 200; ++i)
    {
        const std::string hashed =
            AnalyticsEvents::HashedId(EventsText(("device-" + std::to_string(i)).c_str()))->ToUtf8();
        ASSERT_EQ(hashed.find_first_of("+/"), std::string::npos) << hashed;
    }
    BackendSessionState::AdvertisingId = EventsText("abc");
    EXPECT_EQ(AnalyticsEvents::HashedDeviceId()->ToUtf8(), "kAFQmDzST7DWlj99KOF_cg==");
    // The advertising id is static and this fixture's teardown does not clear it, so the test puts
    // it back itself.
    BackendSessionState::AdvertisingId = nullptr;
    // Amounts up to 1 give 0. The plain logarithm would be negative for 0.5, minus infinity for 0
    // and not a number for -3.
    const struct
    {
        double amount;
        double log;
    } logs[] = {{1.0, 0.0}, {0.5, 0.0}, {-3.0, 0.0}, {0.0, 0.0}, {1000.0, 3.0}, {10.0, 1.0}};
    for (const auto& c : logs)
        EXPECT_DOUBLE_EQ(AnalyticsEvents::SafeLog10(c.amount), c.log) << c.amount;
}

TEST_F(AnalyticsEventsTest, PropertiesEightAndNineAddNothingButTheEmptyBagIsStillSent)
{
    // Calls are compared with the count before, so that the one empty bag is told apart from no
    // call at all.
    const size_t before = ProductAnalyticsStandIn::Get().UserPropertyCalls().size();
    AnalyticsEvents::RefreshProperties({8, 9});
    ASSERT_EQ(ProductAnalyticsStandIn::Get().UserPropertyCalls().size(), before + 1);
    EXPECT_EQ(ProductAnalyticsStandIn::Get().UserPropertyCalls().back(), "{}");
    BackendSessionState::AdvertisingId = EventsText("abc");
    // Id 2 is the hashed advertising id. It needs no running game, unlike the properties read from
    // the progress.
    AnalyticsEvents::RefreshProperty(2);
    EXPECT_EQ(ProductAnalyticsStandIn::Get().UserProperties().at(AnalyticsEvents::kDeviceKey),
              "kAFQmDzST7DWlj99KOF_cg==");
    BackendSessionState::AdvertisingId = nullptr;
}

TEST_F(AnalyticsEventsTest, ANewHighestStageIsReportedOnceWithThePlayersStandardState)
{
    StartProgress();
    AnalyticsEvents::Enable();
    ReachStage(4, true);
    StageProgressModel::HighestStageChanged->Invoke();
    // A full minute passes so that the rate limit cannot be what stops the repeat. Only the
    // remembered stage can explain why nothing is sent.
    corvane::SetClockForTests(kStart + 60 * 10000000LL);
    StageProgressModel::HighestStageChanged->Invoke();
    // The current stage drops to 3 while the highest stays 4, so the notification brings nothing
    // new.
    ReachStage(3, false);
    StageProgressModel::HighestStageChanged->Invoke();
    const std::vector<std::string> sent = Sent(AnalyticsEvents::kStageRecordEvent);
    ASSERT_EQ(sent.size(), 1u) << "the same stage again, or a stage below the highest, sends nothing";
    // The snapshot is on in this test and adds its own keys, so the event is searched for
    // fragments instead of being compared whole. Keys without a value here are checked for
    // presence only.
    for (const char* fragment :
         {"\"stage_group\":\"Main\"", "\"stage\":\"4\"", "\"heroes\":\"", "\"hero_damage_log\":\"", "\"tap_log\":\"",
          "\"currency1\":\"", "\"currency0\":\"", "\"count0\":\"0\""})
        EXPECT_NE(sent[0].find(fragment), std::string::npos) << fragment << " in " << sent[0];
    EXPECT_EQ(ProductAnalyticsStandIn::Get().UserProperties().at(AnalyticsEvents::kHighestStageKey), "4");

    // Stage 5 exceeds the last reported 4, so a second record goes out.
    ReachStage(5, true);
    corvane::SetClockForTests(kStart + 120 * 10000000LL);
    StageProgressModel::HighestStageChanged->Invoke();
    EXPECT_EQ(Sent(AnalyticsEvents::kStageRecordEvent).size(), 2u);
}

TEST_F(AnalyticsEventsTest, ABuilderWithoutARunningGameLosesItsEventAndLeavesTheNotificationWhole)
{
    // Enabled twice on purpose: with a doubled handler the failing builder would log two errors.
    AnalyticsEvents::Enable();
    AnalyticsEvents::Enable();
    int32_t raised = 0;
    EXPECT_NO_THROW({
        StageProgressModel::HighestStageChanged->Invoke();
        ++raised;
    });
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(ErrorsContaining(AnalyticsEvents::kBuilderFailed), 1) << "one handler, though enabled twice";
    EXPECT_TRUE(Sent(AnalyticsEvents::kStageRecordEvent).empty());
    AnalyticsEvents::Disable();
    // With the last handler removed the notification is null again, so nothing of the second
    // Enable is left behind.
    EXPECT_EQ(StageProgressModel::HighestStageChanged, nullptr);
}
}

namespace analytics_events_tests
{
// Purchases are summed per entry and sent when the entry changes or the screens close. The static
// sum has to be emptied by each send, which the second close at the end checks.
TEST_F(AnalyticsEventsTest, LevelPurchasesOfOneEntryAreSummedUntilAnotherEntryOrTheScreensClose)
{
    StartProgress();
    AnalyticsEvents::Enable();
    LevelledEntriesModel* model = m_Progress->get_LevelledEntries();
    model->EnsureEntries();
    LevelledEntry* first = model->GetEntry(0);
    LevelledEntry* second = model->GetEntry(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    LevelledEntryDefinition* definition = FrostSigilDefinition();
    definition->maximumLevel = 50;
    // Only the first entry gets the known prices. The second keeps its own definition, so only its
    // number of purchases is checked.
    first->definition = definition;
    // price(n) = ceil(price(n - 1) ^ 1.5 + 1) from 10: 33, 191.
    EXPECT_EQ(first->Cost(0), 10.0);
    EXPECT_EQ(first->Cost(1), 33.0);
    EXPECT_EQ(first->Cost(2), 191.0);

    // The level goes up before the notification, as the builder reports the level reached and adds
    // up the price of that level.
    auto buy = [](LevelledEntry* entry) {
        ++entry->level;
        LevelledEntriesModel::EntryLevelled->Invoke(entry);
    };
    buy(first);
    EXPECT_TRUE(Sent(AnalyticsEvents::kEntryPurchasesEvent).empty()) << "the first purchase never sends alone";
    buy(first);
    // Buying the other entry sends the first one's sum: level 2, two purchases, 33 + 191 = 224.
    // The second entry's own purchase opens a new sum.
    buy(second);
    std::vector<std::string> sent = Sent(AnalyticsEvents::kEntryPurchasesEvent);
    ASSERT_EQ(sent.size(), 1u);
    // A search from position 0 that returns 0 means the text starts with the fragment. What the
    // snapshot and the standard state add after it is left open.
    EXPECT_EQ(sent[0].rfind(
                  "{\"level\":\"2\",\"purchases\":\"2\",\"purchase_total\":\"224\",\"entry_kind\":\"FrostSigil\"", 0),
              0u)
        << sent[0];
    // One second passes, so the second send of this name does not fall on the same instant as the
    // first.
    corvane::SetClockForTests(kStart + 10000000LL);
    AnalyticsEvents::OnEntriesScreenClosed();
    sent = Sent(AnalyticsEvents::kEntryPurchasesEvent);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[1].find("\"purchases\":\"1\""), std::string::npos) << sent[1];
    AnalyticsEvents::OnEntriesScreenClosed();
    EXPECT_EQ(Sent(AnalyticsEvents::kEntryPurchasesEvent).size(), 2u) << "nothing summed, nothing sent";
}
}

namespace analytics_events_tests
{
TEST_F(AnalyticsEventsTest, OnlySpendsAndAddsAboveZeroOfKindsZeroAndSixAreReported)
{
    StartProgress();
    AnalyticsEvents::Enable();
    const struct
    {
        int32_t kind;
        double amount;
        const char* spentEvent;
        const char* addedEvent;
    } cases[] = {
        {0, 3.0, AnalyticsEvents::kCurrency0SpentEvent, AnalyticsEvents::kCurrency0AddedEvent},
        {6, 2.0, AnalyticsEvents::kCurrency6SpentEvent, AnalyticsEvents::kCurrency6AddedEvent},
        {0, 0.0, nullptr, nullptr},
        {1, 3.0, nullptr, nullptr},
        {5, 3.0, nullptr, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.kind) + " by " + std::to_string(c.amount));
        ProductAnalyticsStandIn::Get().Reset();
        ProductAnalyticsStandIn::Get().Initialise("events-tests");
        CurrencyAccount* account = CurrencyAccount::New(m_Progress->get_CurrencyBalances(), c.kind, EventsText("gems"));
        // The handlers are called directly, so every kind can be tried with chosen balances. Here
        // the balance goes from 10 to 10 - amount, and spend_before reports the 10.
        AnalyticsEvents::OnCurrencySpent(
            CurrencySpentEvent::New(account, c.amount, EventsText("shop"), EventsText("hat"), 10.0, 10.0 - c.amount));
        AnalyticsEvents::OnCurrencyAdded(
            CurrencyAddedEvent::New(account, c.amount, EventsText("quest"), 1.0, 1.0 + c.amount));
        const auto& events = ProductAnalyticsStandIn::Get().Events();
        if (c.spentEvent == nullptr)
        {
            EXPECT_TRUE(events.empty());
            continue;
        }
        // ASSERT because both elements are read below. The spend was handed in first, so it has to
        // be the first event.
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].first, c.spentEvent);
        EXPECT_EQ(events[1].first, c.addedEvent);
        EXPECT_NE(events[0].second.find("\"spend_before\":\"10\""), std::string::npos) << events[0].second;
        EXPECT_NE(events[0].second.find("\"purpose\":\"shop\",\"context\":\"hat\""), std::string::npos)
            << events[0].second;
        EXPECT_NE(events[1].second.find("\"reason\":\"quest\""), std::string::npos) << events[1].second;
        EXPECT_NE(events[1].second.find("\"stage_group\":\"Main\""), std::string::npos) << events[1].second;
    }
    // Through the account's own notification.
    ProductAnalyticsStandIn::Get().Reset();
    ProductAnalyticsStandIn::Get().Initialise("events-tests");
    // Goes through the wallet this time, proving that Enable attached the handler. The clock has
    // not moved since the first case sent the same event, so the event is also shown to have no
    // rate limit.
    m_Progress->get_Wallet()->get_CurrencyKind0()->Add(EventsText("gift"), 4.0);
    ASSERT_EQ(ProductAnalyticsStandIn::Get().Events().size(), 1u);
    EXPECT_EQ(ProductAnalyticsStandIn::Get().Events()[0].first, AnalyticsEvents::kCurrency0AddedEvent);
}
}

namespace analytics_events_tests
{
TEST_F(AnalyticsEventsTest, ASlottedEntryAndANewSlotLimitAreReportedAtOnceWithTheActiveEntries)
{
    StartProgress();
    // The snapshot is left out so that the limit event can be compared as a whole.
    EnableBuilders();
    LevelledEntriesModel* model = m_Progress->get_LevelledEntries();
    model->EnsureEntries();
    model->set_Slots(3);
    LevelledEntriesModel::SlotUnlocked->Invoke();
    // The same entry is taken twice at one instant, and both notifications must come through.
    LevelledEntriesModel::EntryTaken->Invoke(model->GetEntry(0));
    LevelledEntriesModel::EntryTaken->Invoke(model->GetEntry(0));
    const std::vector<std::string> limits = Sent(AnalyticsEvents::kSlotLimitEvent);
    ASSERT_EQ(limits.size(), 1u);
    // Three slots are open but no entry has a level yet, so active_entries is 0: it does not count
    // slots.
    EXPECT_EQ(limits[0], "{\"slot_limit\":\"3\",\"active_entries\":\"0\",\"count0\":\"0\"}");
    EXPECT_EQ(Sent(AnalyticsEvents::kEntrySlottedEvent).size(), 2u) << "no interval: both are sent";
    EXPECT_EQ(ProductAnalyticsStandIn::Get().UserProperties().at(AnalyticsEvents::kSlotLimitKey), "3");
}
}

namespace analytics_events_tests
{
// A handler of the stage notification that is not the builders'.
class ForeignStageListener : public corvane::Object
{
    // Gives the listener a class of its own in the runtime's type data, so that a delegate can be
    // made from one of its methods.
    CORVANE_CLASS(ForeignStageListener, corvane::Object)

public:
    // Static, because the delegate below is made with a null target.
    static void OnStage() { ++s_Calls; }
    static inline int s_Calls = 0;
};
}

// Registers OnStage under its name. Without this entry FindMethod would not find it, and the test
// could not build its delegate.
CORVANE_DEFINE_CLASS(analytics_events_tests::ForeignStageListener, GameAssembly, "Tests", "ForeignStageListener",
                     corvane::kClassPublic, CORVANE_METHOD(OnStage))

namespace analytics_events_tests
{
TEST_F(AnalyticsEventsTest, DisablingRemovesTheBuildersOwnHandlersOnlyAndEnablingAgainAttachesThemOnce)
{
    // The counter is static and keeps its value between runs in one process.
    ForeignStageListener::s_Calls = 0;
    // Set before the builders are enabled, so their handler has to be combined with one already
    // there and later taken out from beside it.
    StageProgressModel::HighestStageChanged = static_cast<System::Action*>(
        System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), nullptr,
                                       *corvane::ClassOf<ForeignStageListener>().FindMethod("OnStage", 0)));
    AnalyticsEvents::Enable();
    AnalyticsEvents::Disable();
    AnalyticsEvents::Enable();
    StageProgressModel::HighestStageChanged->Invoke();
    EXPECT_EQ(ForeignStageListener::s_Calls, 1);
    // No game runs, so each run of the builder logs exactly one error. One error after enable,
    // disable and enable again means one attached handler.
    EXPECT_EQ(ErrorsContaining(AnalyticsEvents::kBuilderFailed), 1) << "the builder, attached once, ran once";

    AnalyticsEvents::Disable();
    ASSERT_NE(StageProgressModel::HighestStageChanged, nullptr) << "the other handler stays";
    StageProgressModel::HighestStageChanged->Invoke();
    // The foreign listener has now run twice while the error count stays at 1, so only the
    // builder's handler was removed.
    EXPECT_EQ(ForeignStageListener::s_Calls, 2);
    EXPECT_EQ(ErrorsContaining(AnalyticsEvents::kBuilderFailed), 1) << "no builder any more";
    EXPECT_EQ(AnalyticsEvents::handlers, nullptr);
    // The fixture takes off only the builders' handlers, so the foreign one has to be removed here
    // or it would stay for later tests.
    StageProgressModel::HighestStageChanged = nullptr;
}
}

namespace analytics_events_tests
{
// Tries the three states in turn: no game, a game with a stopped client, and both ready. In the
// first two nothing may be sent, not even an empty bag.
TEST_F(AnalyticsEventsTest, EveryUserPropertyIsSetOnceBothTheGameAndTheClientAreThere)
{
    const size_t before = ProductAnalyticsStandIn::Get().UserPropertyCalls().size();
    AnalyticsEvents::RefreshAllPropertiesWhenReady();
    EXPECT_EQ(ProductAnalyticsStandIn::Get().UserPropertyCalls().size(), before) << "no game runs";
    StartProgress();
    // Reset stops the client that SetUp started, which leaves the game as the only condition met.
    ProductAnalyticsStandIn::Get().Reset();
    AnalyticsEvents::RefreshAllPropertiesWhenReady();
    EXPECT_TRUE(ProductAnalyticsStandIn::Get().UserPropertyCalls().empty()) << "the client has not started";
    ProductAnalyticsStandIn::Get().Initialise("events-tests");
    AnalyticsEvents::RefreshAllPropertiesWhenReady();
    ASSERT_EQ(ProductAnalyticsStandIn::Get().UserPropertyCalls().size(), 1u) << "one bag";
    for (const char* key : {AnalyticsEvents::kSavedVersionKey, AnalyticsEvents::kHighestStageKey,
                            AnalyticsEvents::kActiveEntriesPropertyKey, AnalyticsEvents::kSubscriptionKey})
        EXPECT_EQ(ProductAnalyticsStandIn::Get().UserProperties().count(key), 1u) << key;
    // Every property was built from the running game without a failure, so no key is missing
    // because of a caught error.
    EXPECT_EQ(ErrorsContaining(AnalyticsEvents::kBuilderFailed), 0);
}
}
