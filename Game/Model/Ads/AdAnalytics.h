#pragma once

#include "Platform/Corvane/DeclarationKit.h"

enum class AdResult : int32_t;
namespace corvane
{
class String;
}

// The ad manager's four analytics events. Each goes to the analytics dispatcher with text
// parameters and leaves a breadcrumb of the crash reports; the two result events also make a
// custom event of the crash reports.
class AdAnalytics : public corvane::Object
{
    CORVANE_CLASS(AdAnalytics, corvane::Object)

    static void SendInterstitialResult(corvane::String* placement, AdResult result);
    static void SendRewardedResult(corvane::String* placement, AdResult result, int32_t totalViews);
    static void SendLimitReached(corvane::String* placement, int32_t totalViews);
    static void SendAvailabilityLost(int32_t rewardedCloses);

    static corvane::String* ResultName(AdResult result);
    // The name of the device's internet reachability.
    static corvane::String* ReachabilityName(int32_t reachability);

    static constexpr char kInterstitialResultEvent[] = "ad_interstitial_result";
    static constexpr char kRewardedResultEvent[] = "ad_rewarded_result";
    static constexpr char kLimitReachedEvent[] = "ad_limit_reached";
    static constexpr char kAvailabilityLostEvent[] = "ad_rewarded_availability_lost";
    static constexpr char kInterstitialPlacementKey[] = "interstitial_placement";
    static constexpr char kRewardedPlacementKey[] = "rewarded_placement";
    static constexpr char kResultKey[] = "result";
    static constexpr char kViewsKey[] = "views";
    static constexpr char kReachabilityKey[] = "reachability";
    static constexpr char kCountKey[] = "closes";

    static constexpr char kCrashInterstitialEvent[] = "Interstitial ad";
    static constexpr char kCrashRewardedEvent[] = "Rewarded ad";
    static constexpr char kCrashPlacementKey[] = "Placement";
    static constexpr char kCrashRewardedPlacementKey[] = "Rewarded placement";
    static constexpr char kCrashResultKey[] = "Result";

    static constexpr char kInterstitialCrumb[] = "Interstitial ad ";
    static constexpr char kRewardedCrumb[] = "Rewarded ad ";
    static constexpr char kLimitCrumb[] = "Rewarded ad limit reached ";
    static constexpr char kAvailabilityLostCrumb[] = "Rewarded ads no longer available after closes: ";
    static constexpr char kResultSeparator[] = ": ";
    static constexpr char kViewsSeparator[] = ", views ";
};
