#pragma once

#include "Platform/Corvane/DeclarationKit.h"

enum class CloudSyncState : int32_t;

// The game's analytics events. This build sends them nowhere: each one is a line of the game log.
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

    static inline bool initialized = false;
};
