/*
 * Spreads a purchase over the tracking services and logs purchase, achievement and milestone
 * events through AnalyticsDispatcher. ReportPurchase is the centre: unless tracking is blocked, it
 * hands the purchase to the services one after another, uploads two timestamps, calls the listener
 * and starts the revenue report. PurchaseRevenue then asks ExchangeRates for a rate and finishes
 * in its OnRate callback. Calls to the social client are skipped while that client is not
 * initialised.
 */
#include "Game/Model/Analytics/AnalyticsPurchases.h"
#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Base/Services/NativeServices.h"
#include "Game/Model/Analytics/AnalyticsDispatcher.h"
#include "Game/Model/Analytics/ExchangeRates.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/Backend/ProfileUpload.h"
#include "Game/Model/Purchasing/Flow/PurchaseFlow.h"
#include "Game/Model/Stats/StartupComponent.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Services/AttributionTrackerStandIns.h"
#include "Platform/Services/CrashReporterStandIn.h"
#include "Platform/Services/ProductAnalyticsStandIn.h"
#include "Platform/Services/SocialClientStandIn.h"
#include "ScriptAPI/Application/Application.h"

#include <iterator>
#include <map>
#include <string>

namespace
{
corvane::String* PurchaseText(const char* text)
{
    return corvane::String::New(text);
}

// Null turns into an empty string, so optional texts such as a currency code can be passed without
// a check at the call.
std::string Utf8(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : std::string();
}

EventParameters* Pairs(std::initializer_list<std::pair<const char*, corvane::String*>> pairs)
{
    auto* parameters = EventParameters::New();
    for (const auto& [key, value] : pairs)
        parameters->Add(PurchaseText(key), value);
    return parameters;
}

void Breadcrumb(const char* prefix, corvane::String* id)
{
    GameLog::Breadcrumb(corvane::String::New((prefix + Utf8(id)).c_str()));
}

// Folds the initialised check into the pointer: callers test for null and need no second question.
services::SocialClientStandIn* InitialisedSocialClient()
{
    services::SocialClientStandIn& client = services::SocialClientStandIn::Get();
    return client.IsInitialised() ? &client : nullptr;
}

// The event, then the social network's own event when its client is up.
void LogContentEvent(const char* eventName, const char* key, const char* socialEventName, corvane::String* id)
{
    // The dispatcher gets the event whether or not the social client is up. The social copy has
    // its own event name and puts the id under the shared kSocialContentKey instead of the
    // caller's key.
    AnalyticsDispatcher::LogEvent(PurchaseText(eventName), Pairs({{key, id}}));
    if (auto* social = InitialisedSocialClient())
        social->LogAppEvent(socialEventName, {{AnalyticsDispatcher::kSocialContentKey, Utf8(id)}});
}

const char* ReachabilityName()
{
    const int32_t reachability = KestrumEngine::Application::get_internetReachability();
    const auto count = static_cast<int32_t>(std::size(AnalyticsDispatcher::kReachabilityNames));
    // A value below 0 or past the end of the table falls back to entry 0, so the index stays
    // inside the table. With three names, 2 picks the last, while 3 and -1 both pick the first.
    return AnalyticsDispatcher::kReachabilityNames[reachability >= 0 && reachability < count ? reachability : 0];
}

void MeasurePurchase(const std::string& id, double price, corvane::String* currency)
{
    services::MeasurementTrackerStandIn::Item item{id, price, 1, price};
    services::MeasurementTrackerStandIn::Get().Measure(
        {AnalyticsDispatcher::kPurchaseEvent, price, Utf8(currency), {item}});
}

void LogSocialPurchase(corvane::String* id, double price, corvane::String* currency)
{
    auto* social = InitialisedSocialClient();
    if (social == nullptr)
        return;
    // The id is cut to its first kSocialProductLength characters, and one of exactly that length
    // goes out whole. With a limit of 10, an id of 11 loses its last character. The test keeps
    // Substring from being asked for more than the id holds. Unlike the currency, the id is
    // dereferenced here and must not be null.
    corvane::String* product = id->get_Length() >= AnalyticsDispatcher::kSocialProductLength + 1
                                   ? id->Substring(0, AnalyticsDispatcher::kSocialProductLength)
                                   : id;
    // The price is narrowed to float for this client, so 4.99 becomes the nearest float. The
    // measurement tracker gets the double, and the crash reporter and rich event get the price as
    // text.
    social->LogPurchase(static_cast<float>(price), Utf8(currency),
                        {{AnalyticsDispatcher::kSocialProductKey, Utf8(product)}});
}

void SendRichPurchase(PurchaseRecord* record)
{
    const std::string currency = Utf8(record->currencyCode);
    auto& tracker = services::RichEventTrackerStandIn::Get();
    // The currency is set on the tracker before the event goes out, and is also sent as a
    // parameter of the event itself.
    tracker.SetCurrencyCode(currency);
    tracker.SendRichEvent(AnalyticsDispatcher::kPurchaseEvent,
                          {{AnalyticsDispatcher::kCurrencyKey, currency},
                           {AnalyticsDispatcher::kPriceKey, record->price.ToUtf8()},
                           {AnalyticsDispatcher::kPurchaseKindKey, AnalyticsDispatcher::kPurchaseKind}});
}

void SendPurchaseTimes()
{
    auto* dates = ProfileUpload::Fields::New();
    // Both times are held in locals because Box is given their addresses. They come from two
    // clocks, local and server, and are uploaded together under separate keys.
    const System::DateTime now = System::DateTime::get_Now();
    const System::DateTime server = StartupComponent::get_ServerTime();
    dates->Add(PurchaseText(AnalyticsDispatcher::kLocalTimeKey),
               corvane::Box(corvane::ClassOf<System::DateTime>(), &now));
    dates->Add(PurchaseText(AnalyticsDispatcher::kServerTimeKey),
               corvane::Box(corvane::ClassOf<System::DateTime>(), &server));
    ProfileUpload::Upload(dates);
}
}

void AnalyticsDispatcher::LogEvent(corvane::String* name)
{
    // Passes a new empty bag rather than null, so an event without parameters takes the same path
    // as one with them.
    LogEvent(name, EventParameters::New());
}

void AnalyticsDispatcher::ReportPurchase(PurchaseRecord* record)
{
    // Comes before the tracking check, so the record is put through Required even when tracking is
    // blocked.
    corvane::Required(record);
    if (IsTrackingBlocked())
        return;
    // The stripped id goes to the measurement, social and crash services and to the listener.
    // SendRichPurchase and PurchaseRevenue receive the whole record, and the revenue report uses
    // its productId with the prefix still on.
    corvane::String* id = StripProductPrefix(record->productId);
    const double price = record->price.ToDouble();
    MeasurePurchase(Utf8(id), price, record->currencyCode);
    LogSocialPurchase(id, price, record->currencyCode);
    services::CrashReporterStandIn::Get().LogPurchase(
        {record->price.ToUtf8(), Utf8(record->currencyCode), true, std::string(), std::string(), Utf8(id)});
    SendRichPurchase(record);
    SendPurchaseTimes();
    if (listener != nullptr)
        listener->Invoke(Pairs({{kProductKey, id}}));
    // The revenue itself goes out from OnRate, which may run after this method has returned.
    PurchaseRevenue::Report(record);
    NativeServices::get_Instance()->ReportEvent(PurchaseText(kPurchaseEvent));
}

void AnalyticsDispatcher::LogPurchaseSucceeded(corvane::String* productId)
{
    // Success and failure share one event name, so kStatusKey is what separates them.
    LogEvent(PurchaseText(kPurchaseEvent),
             Pairs({{kProductKey, productId}, {kStatusKey, PurchaseText(kSuccessStatus)}}));
    Breadcrumb(kPurchaseSucceededCrumb, productId);
}

void AnalyticsDispatcher::LogPurchaseFailed(corvane::String* productId, corvane::String* reason)
{
    // A failure also carries the reason and the network reachability, the latter read now, at
    // logging time, not when the purchase was attempted.
    LogEvent(PurchaseText(kPurchaseEvent), Pairs({{kProductKey, productId},
                                                  {kStatusKey, PurchaseText(kFailureStatus)},
                                                  {kReasonKey, reason},
                                                  {kReachabilityKey, PurchaseText(ReachabilityName())}}));
    Breadcrumb(kPurchaseFailedCrumb, productId);
}

void AnalyticsDispatcher::LogAchievementUnlocked(corvane::String* achievementId)
{
    LogContentEvent(kAchievementEvent, kAchievementKey, kSocialAchievementEvent, achievementId);
}

void AnalyticsDispatcher::LogMilestone(corvane::String* milestoneId)
{
    LogContentEvent(kMilestoneEvent, kMilestoneKey, kSocialMilestoneEvent, milestoneId);
}

void AnalyticsDispatcher::IdentifyUser(int32_t, int32_t, int32_t, int32_t, corvane::String* userId)
{
    if (IsTrackingBlocked())
        return;
    // The line shows the stored advertising id, not the userId argument.
    GameLog::Info(corvane::String::New((kIdentifyLine + Utf8(BackendSessionState::AdvertisingId)).c_str()));
    // An empty or null id skips the call, which leaves any crash user id set earlier in place.
    if (!corvane::String::IsNullOrEmpty(userId))
        GameLog::SetCrashUserId(userId);
}

void PurchaseRevenue::Report(PurchaseRecord* record)
{
    auto* revenue = static_cast<PurchaseRevenue*>(corvane::NewObject(corvane::ClassOf<PurchaseRevenue>()));
    // Stored before the lookup starts, so OnRate finds its record even if the answer comes at
    // once.
    revenue->record = record;
    // The delegate is bound to this revenue object, and its method is looked up by the text OnRate
    // and a count of three parameters. A rename or a changed parameter list must be carried over
    // here and to the class definition below.
    ExchangeRates::LookupRate(static_cast<ExchangeRateCallback*>(System::MulticastDelegate::New(
                                  corvane::ClassOf<ExchangeRateCallback>(), revenue,
                                  *corvane::ClassOf<PurchaseRevenue>().FindMethod("OnRate", 3))),
                              record);
}

void PurchaseRevenue::OnRate(bool success, corvane::String*, float rate)
{
    // Without a rate nothing is reported. Otherwise the price is converted by multiplication: a
    // price of 10 at a rate of 1.5 is logged as revenue of 15. The rate is widened to double
    // first, so the product is not rounded to float.
    if (success)
        services::ProductAnalyticsStandIn::Get().LogRevenue(Utf8(record->productId), 1,
                                                            static_cast<double>(rate) * record->price.ToDouble());
}

CORVANE_DEFINE_CLASS(PurchaseRevenue, GameAssembly, "", "PurchaseRevenue",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(record, corvane::kFieldPrivate),
                     CORVANE_METHOD(OnRate))
