#include "Game/Base/GameAssembly.h"
#include "Game/Model/Analytics/AnalyticsDispatcher.h"
#include "Game/Model/Analytics/ExchangeRates.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/Backend/ProfileUpload.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Game/Model/Purchasing/Flow/PurchaseFlow.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/String.h"
#include "Platform/Services/AttributionTrackerStandIns.h"
#include "Platform/Services/CrashReporterStandIn.h"
#include "Platform/Services/ProductAnalyticsStandIn.h"
#include "Platform/Services/SocialClientStandIn.h"
#include "Tests/Game/Model/Backend/BackendTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace PurchaseReportProbe
{
// What every client had been told when the dispatcher's listener heard of the purchase.
class ListenerSnapshot : public corvane::Object
{
    CORVANE_CLASS(ListenerSnapshot, corvane::Object)
    static void Heard(EventParameters* parameters);
    static inline std::vector<std::string> s_Seen;
    // Borrowed from the running fixture, which sets it in SetUp and clears it in TearDown. It is
    // static because the listener delegate is made without a target object, so Heard has no
    // instance to read from.
    static inline BackendFixtures::RecordingTransport* s_Transport = nullptr;
};

// Notes each rate callback as "success currency rate".
class RateNotes : public corvane::Object
{
    CORVANE_CLASS(RateNotes, corvane::Object)
    static void Heard(bool success, corvane::String* currency, float rate);
    static inline std::vector<std::string> s_Heard;
};
}

namespace
{
using services::CrashReporterStandIn;
using services::MeasurementTrackerStandIn;
using services::ProductAnalyticsStandIn;
using services::RichEventTrackerStandIn;
using services::SocialClientStandIn;

// Counts the recorded social calls that begin with the prefix. Searching backwards from position 0
// can match only at the very start, so a prefix found later in a call does not count.
size_t SocialCallsStartingWith(const std::string& prefix)
{
    size_t count = 0;
    for (const std::string& call : SocialClientStandIn::Get().Calls())
        count += call.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

class AnalyticsPurchaseTest : public BackendFixtures::BackendTest
{
protected:
    void SetUp() override
    {
        // The base goes first, since its transport is handed to the probe further down.
        BackendTest::SetUp();
        ResetClients();
        ProductAnalyticsStandIn::Get().Initialise("key-1");
        CrashReporterStandIn::Get().Start();
        // Tracking on, a device identifier and an account together let the account update go out.
        // Tests take one of them away to see what stops.
        BackendSessionState::AdvertisingTrackingEnabled = true;
        BackendSessionState::AdvertisingId = Text("device-9");
        AccountRecord::get_Instance()->accountId = Text("acc-1");
        AnalyticsDispatcher::listener = nullptr;
        PurchaseReportProbe::ListenerSnapshot::s_Seen.clear();
        PurchaseReportProbe::ListenerSnapshot::s_Transport = m_Transport;
        PurchaseReportProbe::RateNotes::s_Heard.clear();
    }
    void TearDown() override
    {
        // These statics outlive the fixture, so they are put back here, and the probe lets go of
        // the transport before the base is torn down.
        ResetClients();
        AnalyticsDispatcher::listener = nullptr;
        PurchaseReportProbe::ListenerSnapshot::s_Transport = nullptr;
        BackendSessionState::AdvertisingTrackingEnabled = false;
        BackendSessionState::AdvertisingId = nullptr;
        BackendTest::TearDown();
    }
    static void ResetClients()
    {
        ProductAnalyticsStandIn::Get().Reset();
        CrashReporterStandIn::Get().Reset();
        SocialClientStandIn::Get().Reset();
        MeasurementTrackerStandIn::Get().Reset();
        RichEventTrackerStandIn::Get().Reset();
    }
    static void StartSocialClient()
    {
        // Initialise is followed by Pump, and only then is the client expected to be started. A
        // failed assertion here leaves this helper, not the calling test.
        SocialClientStandIn::Get().Initialise([] {});
        SocialClientStandIn::Get().Pump();
        ASSERT_TRUE(SocialClientStandIn::Get().IsInitialised());
    }
    // Builds the record by hand, with no store behind it. The price is parsed from decimal text,
    // so 4.99 is held exactly and not as the nearest binary fraction.
    static PurchaseRecord* Record(const char* id, const char* price, const char* currency)
    {
        PurchaseRecord* record = PurchaseRecord::New(Text(id), nullptr);
        record->price = System::Decimal::Parse(Text(price));
        record->currencyCode = Text(currency);
        return record;
    }
    // Looks the handler up by name and argument count and wraps it in a delegate with a null
    // target, so the method must be static. The lookup result is dereferenced at once: name and
    // count must match a method registered at the end of the file.
    static void ListenWith(const char* method, int arguments)
    {
        AnalyticsDispatcher::listener = static_cast<AnalyticsListener*>(System::MulticastDelegate::New(
            corvane::ClassOf<AnalyticsListener>(), nullptr,
            *corvane::ClassOf<PurchaseReportProbe::ListenerSnapshot>().FindMethod(method, arguments)));
    }
    // Works as ListenWith does, with a count of 3 for the success flag, the currency and the rate.
    static ExchangeRateCallback* RateCallback()
    {
        return static_cast<ExchangeRateCallback*>(
            System::MulticastDelegate::New(corvane::ClassOf<ExchangeRateCallback>(), nullptr,
                                           *corvane::ClassOf<PurchaseReportProbe::RateNotes>().FindMethod("Heard", 3)));
    }
    // Counts by address, because rate requests travel over the same transport and would be
    // included in its plain count.
    int UpdateRequests() const
    {
        int count = 0;
        for (int index = 0; index < m_Transport->Count(); ++index)
            count += m_Transport->UrlAt(index).find(BackendProtocol::kAccountUpdatePath) != std::string::npos ? 1 : 0;
        return count;
    }
};

TEST_F(AnalyticsPurchaseTest, APurchaseReachesEveryClientInOrderAndItsRevenueLast)
{
    StartSocialClient();
    ListenWith("Heard", 1);
    AnalyticsDispatcher::ReportPurchase(Record("kestrum.game.coins_100", "4.99", ExchangeRates::kDefaultTarget));

    // The snapshot was taken inside the listener call, so revenue=0 there and one revenue further
    // down together prove the order. The product id has already lost its "kestrum.game." prefix at
    // this point.
    ASSERT_EQ(PurchaseReportProbe::ListenerSnapshot::s_Seen.size(), 1u);
    EXPECT_EQ(PurchaseReportProbe::ListenerSnapshot::s_Seen[0],
              "product_id=coins_100 measured=1 social=1 crash=1 rich=1 updates=1 revenue=0")
        << "the listener hears of it after the other clients and before the revenue";

    const auto& measured = MeasurementTrackerStandIn::Get().Events();
    ASSERT_EQ(measured.size(), 1u);
    EXPECT_EQ(measured[0].currency, "USD");
    EXPECT_DOUBLE_EQ(measured[0].revenue, 4.99);
    ASSERT_EQ(measured[0].items.size(), 1u);
    EXPECT_EQ(measured[0].items[0].name, "coins_100");
    EXPECT_EQ(measured[0].items[0].quantity, 1);
    EXPECT_DOUBLE_EQ(measured[0].items[0].unitPrice, 4.99);

    const auto crash = CrashReporterStandIn::Get().Purchases();
    ASSERT_EQ(crash.size(), 1u);
    EXPECT_EQ(crash[0].price, "4.99");
    EXPECT_TRUE(crash[0].success);
    EXPECT_EQ(crash[0].itemId, "coins_100");
    EXPECT_EQ(crash[0].itemName, "");

    const auto& rich = RichEventTrackerStandIn::Get().Events();
    ASSERT_EQ(rich.size(), 1u);
    EXPECT_EQ(rich[0].currency, "USD");
    EXPECT_EQ(rich[0].values.at(AnalyticsDispatcher::kPriceKey), "4.99");
    EXPECT_EQ(rich[0].values.at(AnalyticsDispatcher::kCurrencyKey), "USD");

    ASSERT_EQ(UpdateRequests(), 1);
    // Only the presence of the two times is checked, not their values. Index 0 is the update, the
    // first request of the test.
    EXPECT_NE(m_Transport->FieldAt(0, AnalyticsDispatcher::kServerTimeKey), "<none>");
    EXPECT_NE(m_Transport->FieldAt(0, AnalyticsDispatcher::kLocalTimeKey), "<none>");

    // The record's currency equals the default target, so the revenue is there without any request
    // being answered.
    const auto& revenues = ProductAnalyticsStandIn::Get().Revenues();
    ASSERT_EQ(revenues.size(), 1u) << "the reference currency needs no lookup";
    EXPECT_EQ(revenues[0].productId, "kestrum.game.coins_100") << "revenue keeps the whole product id";
    EXPECT_EQ(revenues[0].quantity, 1);
    EXPECT_DOUBLE_EQ(revenues[0].price, 4.99);
}

TEST_F(AnalyticsPurchaseTest, TheSocialClientTakesAtMost39CharactersAndOnlyOnceStarted)
{
    const std::string id39(39, 'a');
    // Ids of 40 and 42 characters are both cut to 39. The prefixed row shows that the prefix goes
    // before the cut: its 13 + 40 characters still give 39 letters, while cutting first would have
    // left only 26.
    const struct
    {
        std::string id;
        bool socialStarted;
        std::string sent;
    } rows[] = {
        {id39, true, id39},         {id39 + "b", true, id39},
        {id39 + "bcd", true, id39}, {"kestrum.game." + id39 + "b", true, id39},
        {"short", false, ""},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.id);
        // Clears the calls of the row before and returns the client to its unstarted state, which
        // the last row relies on.
        SocialClientStandIn::Get().Reset();
        if (row.socialStarted)
            StartSocialClient();
        AnalyticsDispatcher::ReportPurchase(Record(row.id.c_str(), "1.5", "USD"));
        // The purchase is expected as the last call, so whatever starting the client recorded does
        // not matter here.
        const auto& calls = SocialClientStandIn::Get().Calls();
        if (row.socialStarted)
        {
            ASSERT_FALSE(calls.empty());
            EXPECT_EQ(calls.back(), "purchase 1.5 USD product=" + row.sent);
        }
        EXPECT_EQ(SocialCallsStartingWith("purchase"), row.socialStarted ? 1u : 0u);
    }
}

TEST_F(AnalyticsPurchaseTest, AnotherCurrencysRevenueWaitsForTheRateAndIsDroppedWhenThereIsNone)
{
    // Only the first row leads to a revenue: 3.00 EUR at a rate of 0.5 gives 1.5. A rate of zero
    // is treated like a missing one, so no revenue of 0 is recorded.
    const struct
    {
        const char* name;
        int status;
        const char* body;
        bool revenue;
    } rows[] = {
        {"a rate", 200, R"({"rate":0.5})", true},
        {"a rate of zero", 200, R"({"rate":0})", false},
        {"no rate member", 200, R"({"other":1})", false},
        {"a body that is no object", 200, "[1]", false},
        {"a server failure", 500, "", false},
        {"no answer", 0, "", false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Empties the revenues so that the sizes below belong to this row alone. The transport
        // keeps its requests across rows, which is why the indexes are counted from before.
        ProductAnalyticsStandIn::Get().Reset();
        ProductAnalyticsStandIn::Get().Initialise("key-1");
        const int before = m_Transport->Count();
        AnalyticsDispatcher::ReportPurchase(Record("gems_5", "3.00", "EUR"));
        ASSERT_EQ(m_Transport->Count(), before + 2) << "the update and the rate request";
        // The account update is sent first and takes index before, so the rate request is the one
        // after it.
        const int rateIndex = before + 1;
        EXPECT_NE(m_Transport->UrlAt(rateIndex).find(BackendProtocol::kExchangeRatePath), std::string::npos);
        EXPECT_NE(m_Transport->UrlAt(rateIndex).find("from=EUR&to=USD"), std::string::npos);
        EXPECT_TRUE(ProductAnalyticsStandIn::Get().Revenues().empty()) << "nothing before the rate";
        m_Transport->Answer(rateIndex, row.status, row.body, row.status == 200 ? "" : "failed");
        ASSERT_EQ(ProductAnalyticsStandIn::Get().Revenues().size(), row.revenue ? 1u : 0u);
        if (row.revenue)
        {
            EXPECT_DOUBLE_EQ(ProductAnalyticsStandIn::Get().Revenues()[0].price, 1.5);
        }
    }
}

TEST_F(AnalyticsPurchaseTest, WithTrackingOffNoClientHearsOfAPurchaseAndOnlyTheSocialClientOfAnAchievement)
{
    // The social client is started and a listener is set, so their silence below can come only
    // from the tracking switch.
    StartSocialClient();
    ListenWith("Heard", 1);
    BackendSessionState::AdvertisingTrackingEnabled = false;
    // EUR would also need a rate request, so a transport count of 0 rules out that request as well
    // as the account update.
    AnalyticsDispatcher::ReportPurchase(Record("coins_100", "4.99", "EUR"));
    AnalyticsDispatcher::LogPurchaseSucceeded(Text("coins_100"));
    AnalyticsDispatcher::LogAchievementUnlocked(Text("first_boss"));
    EXPECT_TRUE(MeasurementTrackerStandIn::Get().Events().empty());
    EXPECT_TRUE(RichEventTrackerStandIn::Get().Events().empty());
    EXPECT_TRUE(CrashReporterStandIn::Get().Purchases().empty());
    EXPECT_TRUE(ProductAnalyticsStandIn::Get().Events().empty());
    EXPECT_TRUE(ProductAnalyticsStandIn::Get().Revenues().empty());
    EXPECT_TRUE(PurchaseReportProbe::ListenerSnapshot::s_Seen.empty());
    EXPECT_EQ(m_Transport->Count(), 0);
    EXPECT_EQ(SocialCallsStartingWith("purchase"), 0u);
    EXPECT_EQ(SocialCallsStartingWith("app-event"), 1u) << "the social network's own event is not tracking";
}

TEST_F(AnalyticsPurchaseTest, TheUpdateIsSkippedWithoutAnAccountOrADeviceIdentifier)
{
    // An empty device identifier counts as missing, just like null. The first row is the control
    // in which the update does go out.
    const struct
    {
        const char* account;
        const char* device;
        int sent;
    } rows[] = {{"acc-1", "device-9", 1}, {nullptr, "device-9", 0}, {"acc-1", "", 0}, {"acc-1", nullptr, 0}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.account ? row.account : "-") + "/" + (row.device ? row.device : "-"));
        AccountRecord::get_Instance()->accountId = row.account ? Text(row.account) : nullptr;
        BackendSessionState::AdvertisingId = row.device ? Text(row.device) : nullptr;
        const int before = UpdateRequests();
        // Log entries add up over the rows, so the number before the report is taken off
        // afterwards. The two reasons are summed: a row either sends one update or logs one
        // reason, hence 1 - row.sent.
        const int skipped = EntriesContaining(ProfileUpload::kNoAccount) + EntriesContaining(ProfileUpload::kNoDevice);
        AnalyticsDispatcher::ReportPurchase(Record("coins_100", "1", "USD"));
        EXPECT_EQ(UpdateRequests() - before, row.sent);
        EXPECT_EQ(EntriesContaining(ProfileUpload::kNoAccount) + EntriesContaining(ProfileUpload::kNoDevice) - skipped,
                  1 - row.sent);
    }
}

TEST_F(AnalyticsPurchaseTest, PurchaseResultsShareOneEventNameAndLeaveTheirBreadcrumbs)
{
    AnalyticsDispatcher::LogPurchaseSucceeded(Text("coins_100"));
    // Set between the two calls because only the failure event carries the reachability, here
    // reported as carrier_network.
    s_Reachability = 1;
    AnalyticsDispatcher::LogPurchaseFailed(Text("gems_5"), Text("UserCancelled"));
    const auto& events = ProductAnalyticsStandIn::Get().Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].first, "purchase");
    EXPECT_EQ(events[0].second, R"({"product_id":"coins_100","status":"success"})");
    EXPECT_EQ(events[1].first, "purchase");
    EXPECT_EQ(
        events[1].second,
        R"({"product_id":"gems_5","status":"failure","reason":"UserCancelled","reachability":"carrier_network"})");
    // The breadcrumbs are searched rather than indexed, so others may stand before, between or
    // after these two.
    const auto crumbs = CrashReporterStandIn::Get().Breadcrumbs();
    EXPECT_NE(std::find(crumbs.begin(), crumbs.end(), "Purchase succeeded: coins_100"), crumbs.end());
    EXPECT_NE(std::find(crumbs.begin(), crumbs.end(), "Purchase failed: gems_5"), crumbs.end());
}

TEST_F(AnalyticsPurchaseTest, AchievementsAndMilestonesReachTheSocialClientOnlyOnceItStarted)
{
    AnalyticsDispatcher::LogAchievementUnlocked(Text("first_boss"));
    EXPECT_EQ(SocialCallsStartingWith("app-event"), 0u);
    StartSocialClient();
    AnalyticsDispatcher::LogAchievementUnlocked(Text("first_boss"));
    AnalyticsDispatcher::LogMilestone(Text("hero_3"));
    const auto& calls = SocialClientStandIn::Get().Calls();
    // Takes the last two calls and so skips those made while the client was starting.
    EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
              (std::vector<std::string>{"app-event social_achievement_unlocked content_id=first_boss",
                                        "app-event social_milestone_reached content_id=hero_3"}));
    const auto& events = ProductAnalyticsStandIn::Get().Events();
    // Three events, although the social client got two calls: the first achievement was logged
    // before that client had started and still reached product analytics. The milestone is
    // therefore at index 2.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2].first, "milestone_reached");
    EXPECT_EQ(events[2].second, R"({"milestone_id":"hero_3"})");
}

TEST_F(AnalyticsPurchaseTest, IdentifyingAUserSetsTheCrashReportersUserOnlyWithAnId)
{
    // Without an id the crash reporter's user stays empty, yet the device line is still logged.
    AnalyticsDispatcher::IdentifyUser(0, -1, -1, -1, nullptr);
    EXPECT_EQ(CrashReporterStandIn::Get().UserId(), "");
    EXPECT_EQ(EntriesContaining("Analytics: device device-9"), 1);
    AnalyticsDispatcher::IdentifyUser(1, 1990, 4, 2, Text("player-4"));
    EXPECT_EQ(CrashReporterStandIn::Get().UserId(), "player-4");
    // With tracking off the new id is ignored and the user set before stays in place.
    BackendSessionState::AdvertisingTrackingEnabled = false;
    AnalyticsDispatcher::IdentifyUser(1, 1990, 4, 2, Text("player-5"));
    EXPECT_EQ(CrashReporterStandIn::Get().UserId(), "player-4");
}

TEST_F(AnalyticsPurchaseTest, TheRateLookupAlwaysReportsTheTargetOnceAndAsksOnlyForAnotherCurrency)
{
    // A status of -1 marks the row where no request is expected. The heard text names the target
    // currency EUR, not the record's own, and a failed lookup reports a rate of -1.
    const struct
    {
        const char* name;
        const char* currency;
        int status;
        const char* body;
        const char* heard;
    } rows[] = {
        {"the same currency", "EUR", -1, "", "1 EUR 1"},
        {"another case is another currency", "eur", 200, R"({"rate":0.9})", "1 EUR 0.9"},
        {"a rate of zero", "GBP", 200, R"({"rate":0})", "0 EUR -1"},
        {"a server failure", "GBP", 500, "", "0 EUR -1"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        PurchaseReportProbe::RateNotes::s_Heard.clear();
        const int before = m_Transport->Count();
        ExchangeRates::LookupRate(RateCallback(), Record("x", "1", row.currency), Text("EUR"));
        if (row.status < 0)
        {
            EXPECT_EQ(m_Transport->Count(), before) << "no request";
        }
        else
        {
            ASSERT_EQ(m_Transport->Count(), before + 1);
            // Nothing may be reported before the answer arrives. The comparison with a list of one
            // entry below then also proves that the callback ran just once.
            EXPECT_TRUE(PurchaseReportProbe::RateNotes::s_Heard.empty());
            m_Transport->Answer(before, row.status, row.body, row.status == 200 ? "" : "failed");
        }
        EXPECT_EQ(PurchaseReportProbe::RateNotes::s_Heard, std::vector<std::string>{row.heard});
    }
}
}

// Writes the event's parameters and then the number of calls each client has had so far. The
// wording and order of the parts must match the text expected by the purchase order test.
void PurchaseReportProbe::ListenerSnapshot::Heard(EventParameters* parameters)
{
    std::string seen;
    for (auto entry : *parameters)
        seen += entry.key->ToUtf8() + "=" + entry.value->ToUtf8() + " ";
    // Only purchases are counted, since the social client's list can hold other calls such as app
    // events.
    size_t socialPurchases = 0;
    for (const std::string& call : SocialClientStandIn::Get().Calls())
        socialPurchases += call.rfind("purchase", 0) == 0 ? 1 : 0;
    seen += "measured=" + std::to_string(MeasurementTrackerStandIn::Get().Events().size()) +
            " social=" + std::to_string(socialPurchases) +
            " crash=" + std::to_string(CrashReporterStandIn::Get().Purchases().size()) +
            " rich=" + std::to_string(RichEventTrackerStandIn::Get().Events().size()) +
            " updates=" + std::to_string(s_Transport->Count()) +
            " revenue=" + std::to_string(ProductAnalyticsStandIn::Get().Revenues().size());
    s_Seen.push_back(seen);
}

void PurchaseReportProbe::RateNotes::Heard(bool success, corvane::String* currency, float rate)
{
    // %g keeps six significant digits, so the float 0.9, which widens to about 0.89999998, is
    // written as 0.9, and whole rates as 1 or -1. A null currency becomes empty text.
    char rateText[32];
    std::snprintf(rateText, sizeof rateText, "%g", static_cast<double>(rate));
    s_Heard.push_back(std::to_string(success ? 1 : 0) + " " + (currency ? currency->ToUtf8() : "") + " " + rateText);
}

// Registering Heard is what lets ListenWith and RateCallback find it by name.
CORVANE_DEFINE_CLASS(PurchaseReportProbe::ListenerSnapshot, GameAssembly, "Tests", "ListenerSnapshot",
                     corvane::kClassPublic, CORVANE_METHOD(Heard))
CORVANE_DEFINE_CLASS(PurchaseReportProbe::RateNotes, GameAssembly, "Tests", "RateNotes", corvane::kClassPublic,
                     CORVANE_METHOD(Heard))
