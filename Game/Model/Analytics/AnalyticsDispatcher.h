#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"

enum class CloudSyncState : int32_t;
class PurchaseRecord;
namespace System
{
class Action;
}

using EventParameters = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>;

// Takes an event's parameters before they are sent; it may add to them.
class AnalyticsListener : public System::MulticastDelegate
{
    CORVANE_CLASS(AnalyticsListener, System::MulticastDelegate)
    void Invoke(EventParameters* parameters);
};

// The game's analytics events. This build has no analytics service to send them to: each one is
// kept in the order reported and left as a breadcrumb of the game log.
class AnalyticsDispatcher : public corvane::Object
{
    CORVANE_CLASS(AnalyticsDispatcher, corvane::Object)

    // Once per process: listens to the game's synchronisation and reset events.
    static void Initialize();
    static void ReportSessionStart();
    static void OnSyncStarted(bool flag);
    static void OnSyncFinished(bool success, CloudSyncState state);
    static void OnGameplayReset();

    static constexpr char kSessionStart[] = "Analytics: session started";
    static constexpr char kSyncStarted[] = "Analytics: cloud sync started";
    static constexpr char kSyncSucceeded[] = "Analytics: cloud sync succeeded";
    static constexpr char kSyncFailed[] = "Analytics: cloud sync failed";
    static constexpr char kGameplayReset[] = "Analytics: gameplay reset";

    using EventList = System::Collections::Generic::List<corvane::String*>;
    static EventList* get_Reported();

    static inline bool initialized = false;
    static inline EventList* reported = nullptr;

    // The product analytics' user properties by name (null clears one): texts, or boxed numbers and
    // booleans, which reach the client as JSON numbers and booleans. Values may be identifiers:
    // they are kept, never logged (a line names the keys only).
    using UserProperties = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;
    // The properties of one call, a later entry of a key replacing an earlier one.
    using PropertyBag = UserProperties;
    // A bag of the one pair, sent at once.
    static void SetUserProperty(corvane::String* name, corvane::Object* value);
    static void SetFriendCount(int32_t count);
    static UserProperties* get_UserProperties();
    static inline UserProperties* userProperties = nullptr;

    // Once at start-up: listens to the analytics client's start and to the social login.
    static void Init();
    // Tracking is blocked while the device's advertising-tracking flag is off.
    static bool IsTrackingBlocked();
    // Blocked: neither the listener nor the client hears of it. A null dictionary raises.
    static void LogEvent(corvane::String* name, EventParameters* parameters);
    static void LogEvent(corvane::String* name);
    // The bag goes to the product-analytics client at once, an empty one too; a null bag raises.
    static void SetUserProperties(PropertyBag* properties);
    static constexpr char kPropertiesNotKept[] =
        "Analytics: the product-analytics client is not started; user properties not kept: ";
    // The install identifier, when there is one, as the install's property.
    static void SetIdentityProperties();
    static void OnClientInitialised();
    static void OnSocialInitialised(bool loggedIn);
    static void OnProfileLoaded(bool ok);
    static void OnFriendsReceived(bool ok);
    // Every occurrence of the application identifier's prefix is removed.
    static corvane::String* StripProductPrefix(corvane::String* productId);

    // A completed purchase to every client that measures purchases, in a fixed order; its revenue
    // reaches the product-analytics client once the rate into the reference currency is known.
    static void ReportPurchase(PurchaseRecord* record);
    static void LogPurchaseSucceeded(corvane::String* productId);
    static void LogPurchaseFailed(corvane::String* productId, corvane::String* reason);
    static void LogAchievementUnlocked(corvane::String* achievementId);
    static void LogMilestone(corvane::String* milestoneId);
    // A user id, when given, becomes the crash reporter's user identifier.
    static void IdentifyUser(int32_t genderCode, int32_t year, int32_t month, int32_t day, corvane::String* userId);

    static constexpr char kPurchaseEvent[] = "purchase";
    static constexpr char kProductKey[] = "product_id";
    static constexpr char kStatusKey[] = "status";
    static constexpr char kSuccessStatus[] = "success";
    static constexpr char kFailureStatus[] = "failure";
    static constexpr char kReasonKey[] = "reason";
    static constexpr char kReachabilityKey[] = "reachability";
    static constexpr const char* kReachabilityNames[] = {"not_reachable", "carrier_network", "local_network"};
    static constexpr char kPurchaseSucceededCrumb[] = "Purchase succeeded: ";
    static constexpr char kPurchaseFailedCrumb[] = "Purchase failed: ";
    static constexpr char kAchievementEvent[] = "achievement_unlocked";
    static constexpr char kAchievementKey[] = "achievement_id";
    static constexpr char kSocialAchievementEvent[] = "social_achievement_unlocked";
    static constexpr char kMilestoneEvent[] = "milestone_reached";
    static constexpr char kMilestoneKey[] = "milestone_id";
    static constexpr char kSocialMilestoneEvent[] = "social_milestone_reached";
    static constexpr char kSocialContentKey[] = "content_id";
    static constexpr char kSocialProductKey[] = "product";
    // The social client takes product texts of at most this many characters.
    static constexpr int32_t kSocialProductLength = 39;
    static constexpr char kCurrencyKey[] = "currency";
    static constexpr char kPriceKey[] = "price";
    static constexpr char kPurchaseKindKey[] = "kind";
    static constexpr char kPurchaseKind[] = "in_app_purchase";
    static constexpr char kLocalTimeKey[] = "local_time";
    static constexpr char kServerTimeKey[] = "server_time";
    static constexpr char kIdentifyLine[] = "Analytics: device ";

    static constexpr char kInitLine[] = "Analytics: dispatcher started";
    static constexpr char kFriendCountKey[] = "friend_count";
    static constexpr char kGenderKey[] = "gender";
    static constexpr char kBirthdayKey[] = "birthday";
    static constexpr char kProductPrefixSeparator[] = ".";
    static inline AnalyticsListener* listener = nullptr;
    // Raised by the client's start-up component once the client runs; Init listens to it.
    static inline System::Action* ClientInitialised = nullptr;
};
