#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/Delegate.h"

class AppBootstrap;

// Takes whether the backend's time was learned.
class TimeSyncCompleted : public System::MulticastDelegate
{
    CORVANE_CLASS(TimeSyncCompleted, System::MulticastDelegate)
    void Invoke(bool succeeded);
};

// One synchronisation with the backend's clock, waiting for its answer under the time-sync wait.
class TimeSyncRequest : public corvane::Object
{
    CORVANE_CLASS(TimeSyncRequest, corvane::Object)

    static TimeSyncRequest* New(AppBootstrap* instance, TimeSyncCompleted* completion);
    // Ends the wait on every outcome. A time that came back moves the server clock (and, under the
    // strict settings, is kept by the start-up component); without one the game goes on with the
    // device's time. The completion hears the outcome last.
    void OnServerTime(bool success, System::DateTime serverTime);

    static constexpr char kSyncedBreadcrumb[] = "The clock follows the backend's time";
    static constexpr char kFailedBreadcrumb[] = "The backend's time could not be learned; the device's time is used";
    static constexpr char kNoSettingsError[] = "The settings could not be read; the backend's time is applied as usual";

    AppBootstrap* instance = nullptr;
    TimeSyncCompleted* completion = nullptr;

private:
    static bool IsStrict();
};
