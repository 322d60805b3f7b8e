#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/Delegate.h"

// Takes whether the backend's time was learned.
class TimeSyncCompleted : public System::MulticastDelegate
{
    CORVANE_CLASS(TimeSyncCompleted, System::MulticastDelegate)
    void Invoke(bool succeeded);
};

// Takes the backend's time to keep under the strict settings.
class ServerTimeKeeper : public System::MulticastDelegate
{
    CORVANE_CLASS(ServerTimeKeeper, System::MulticastDelegate)
    void Invoke(System::DateTime serverTime);
};

// One synchronisation with the backend's clock, waiting for its answer under the time-sync wait.
class TimeSyncRequest : public corvane::Object
{
    CORVANE_CLASS(TimeSyncRequest, corvane::Object)

    // The keeper, when given, keeps a time that came back under the strict settings.
    static TimeSyncRequest* New(ServerTimeKeeper* keeper, TimeSyncCompleted* completion);
    // Ends the wait on every outcome. A time that came back moves the server clock (and, under the
    // strict settings, goes to the keeper); without one the game goes on with the device's time.
    // The completion hears the outcome last.
    void OnServerTime(bool success, System::DateTime serverTime);
    // Yields to the end of each frame while the time-sync wait runs.
    static corvane::Enumerator WaitForTimeSync();

    static constexpr char kTimeSyncWait[] = "timeSync";

    static constexpr char kSyncedBreadcrumb[] = "The clock follows the backend's time";
    static constexpr char kFailedBreadcrumb[] = "The backend's time could not be learned; the device's time is used";
    static constexpr char kNoSettingsError[] = "The settings could not be read; the backend's time is applied as usual";

    ServerTimeKeeper* keeper = nullptr;
    TimeSyncCompleted* completion = nullptr;

private:
    static bool IsStrict();
};
