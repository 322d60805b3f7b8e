/*
 * Reports ad outcomes to analytics and to the crash log. Each Send method turns its values into
 * text, logs an event through AnalyticsDispatcher and then leaves a breadcrumb in GameLog, with a
 * crash event in between for the two result methods. No state is kept between calls, so totals
 * such as the view count must come from the caller.
 */
#include "Game/Model/Ads/AdAnalytics.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Ads/AdResult.h"
#include "Game/Model/Analytics/AnalyticsDispatcher.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Application/Application.h"

#include <iterator>
#include <string>

namespace
{
corvane::String* AdText(const char* text)
{
    return corvane::String::New(text);
}

corvane::String* AdText(const std::string& text)
{
    // Passes the length along instead of relying on a terminating zero.
    return corvane::String::New(text.c_str(), text.size());
}

std::string AdUtf8(corvane::String* text)
{
    // Null becomes empty text, so breadcrumbs can be joined without testing the placement.
    return text != nullptr ? text->ToUtf8() : std::string();
}

EventParameters* AdParameters(std::initializer_list<std::pair<const char*, corvane::String*>> pairs)
{
    auto* parameters = EventParameters::New();
    // A null value is sent as empty text, so its key still appears in the event.
    for (const auto& [key, value] : pairs)
        parameters->set_Item(AdText(key), value != nullptr ? value : corvane::String::Empty());
    return parameters;
}

corvane::String* AdReachabilityName()
{
    // Read when the report is made, so it describes the connection at that moment, not when the ad
    // was requested.
    return AdAnalytics::ReachabilityName(KestrumEngine::Application::get_internetReachability());
}

corvane::String* AdDecimal(int32_t value)
{
    return AdText(std::to_string(value));
}
}

corvane::String* AdAnalytics::ResultName(AdResult result)
{
    // The numeric values of AdResult index this table, so the order must match the enum: 0 gives
    // NoInternet and 9 gives Capped. A new result needs its name at the same position.
    static constexpr const char* kNames[] = {"NoInternet", "NotInitialized", "NotAvailable", "AvailabilityUnknown",
                                             "NotAllowed", "ShowFailed",     "Completed",    "Closed",
                                             "TimedOut",   "Capped"};
    // The unsigned cast turns a negative value into a very large one, so one comparison covers
    // both ends: -1 and 10 both give Unknown.
    const auto index = static_cast<size_t>(result);
    return AdText(index < std::size(kNames) ? kNames[index] : "Unknown");
}

corvane::String* AdAnalytics::ReachabilityName(int32_t reachability)
{
    switch (reachability)
    {
    case 1: return AdText("ReachableViaCarrierDataNetwork");
    case 2: return AdText("ReachableViaLocalAreaNetwork");
    // Takes 0 and every code not listed above.
    default: return AdText("NotReachable");
    }
}

void AdAnalytics::SendInterstitialResult(corvane::String* placement, AdResult result)
{
    // Made once and shared by the event, the crash event and the breadcrumb, so the three agree.
    corvane::String* name = ResultName(result);
    AnalyticsDispatcher::LogEvent(
        AdText(kInterstitialResultEvent),
        AdParameters(
            {{kInterstitialPlacementKey, placement}, {kResultKey, name}, {kReachabilityKey, AdReachabilityName()}}));
    // The crash event has its own key names and leaves out the reachability.
    GameLog::CrashEvent(AdText(kCrashInterstitialEvent),
                        AdParameters({{kCrashPlacementKey, placement}, {kCrashResultKey, name}}));
    // Placement "Shop" with Completed reads "Interstitial ad Shop: Completed".
    GameLog::Breadcrumb(AdText(kInterstitialCrumb + AdUtf8(placement) + kResultSeparator + AdUtf8(name)));
}

void AdAnalytics::SendRewardedResult(corvane::String* placement, AdResult result, int32_t totalViews)
{
    corvane::String* name = ResultName(result);
    AnalyticsDispatcher::LogEvent(AdText(kRewardedResultEvent),
                                  AdParameters({{kRewardedPlacementKey, placement},
                                                {kResultKey, name},
                                                {kViewsKey, AdDecimal(totalViews)},
                                                {kReachabilityKey, AdReachabilityName()}}));
    // The view count goes to analytics and the breadcrumb, but not into the crash event.
    GameLog::CrashEvent(AdText(kCrashRewardedEvent),
                        AdParameters({{kCrashRewardedPlacementKey, placement}, {kCrashResultKey, name}}));
    // Placement "Shop", Completed and 3 views read "Rewarded ad Shop: Completed, views 3".
    GameLog::Breadcrumb(AdText(kRewardedCrumb + AdUtf8(placement) + kResultSeparator + AdUtf8(name) + kViewsSeparator +
                               std::to_string(totalViews)));
}

void AdAnalytics::SendLimitReached(corvane::String* placement, int32_t totalViews)
{
    // Shares the placement and views keys with SendRewardedResult, so the two events can be
    // matched on the same parameters.
    AnalyticsDispatcher::LogEvent(AdText(kLimitReachedEvent), AdParameters({{kRewardedPlacementKey, placement},
                                                                            {kViewsKey, AdDecimal(totalViews)}}));
    GameLog::Breadcrumb(AdText(kLimitCrumb + AdUtf8(placement) + kViewsSeparator + std::to_string(totalViews)));
}

void AdAnalytics::SendAvailabilityLost(int32_t rewardedCloses)
{
    // The count is the only parameter, as this event belongs to no single placement.
    AnalyticsDispatcher::LogEvent(AdText(kAvailabilityLostEvent),
                                  AdParameters({{kCountKey, AdDecimal(rewardedCloses)}}));
    GameLog::Breadcrumb(AdText(kAvailabilityLostCrumb + std::to_string(rewardedCloses)));
}

CORVANE_DEFINE_CLASS(AdAnalytics, GameAssembly, "", "AdAnalytics", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_METHOD(SendInterstitialResult), CORVANE_METHOD(SendRewardedResult),
                     CORVANE_METHOD(SendLimitReached), CORVANE_METHOD(SendAvailabilityLost))
