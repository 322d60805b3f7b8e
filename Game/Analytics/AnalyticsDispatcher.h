#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

enum class CloudSyncState : int32_t;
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

    // The product analytics' user properties by name (null clears one). Values may be
    // identifiers: they are kept, never logged (a line names the keys only).
    using UserProperties = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>;
    // The properties of one call, a later entry of a key replacing an earlier one.
    using PropertyBag = UserProperties;
    // A bag of the one pair, sent at once.
    static void SetUserProperty(corvane::String* name, corvane::String* value);
    static UserProperties* get_UserProperties();
    static inline UserProperties* userProperties = nullptr;

    // Once at start-up: listens to the analytics client's start and to the social login.
    static void Init();
    // Tracking is blocked while the device's advertising-tracking flag is off.
    static bool IsTrackingBlocked();
    // Blocked: neither the listener nor the client hears of it. A null dictionary raises.
    static void LogEvent(corvane::String* name, EventParameters* parameters);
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

    static constexpr char kInitLine[] = "Analytics: dispatcher started";
    static constexpr char kFriendCountKey[] = "friend_count";
    static constexpr char kGenderKey[] = "gender";
    static constexpr char kBirthdayKey[] = "birthday";
    static constexpr char kProductPrefixSeparator[] = ".";
    static inline AnalyticsListener* listener = nullptr;
};

// Starts the product-analytics client with the scene's key, then tells the dispatcher.
class AnalyticsBootstrap : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(AnalyticsBootstrap, KestrumEngine::CorvaneBehaviour)

    void Start();
    static constexpr char kStartLine[] = "Analytics: client started";

    corvane::String* unused = nullptr;
    corvane::String* clientKey = nullptr;
    static inline System::Action* Initialised = nullptr;
};
