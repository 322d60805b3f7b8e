#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"

enum class CloudSyncState : int32_t;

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
    // identifiers: they are kept, never logged.
    using UserProperties = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>;
    static void SetUserProperty(corvane::String* name, corvane::String* value);
    static UserProperties* get_UserProperties();
    static inline UserProperties* userProperties = nullptr;
};
