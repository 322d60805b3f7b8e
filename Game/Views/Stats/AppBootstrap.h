#pragma once

#include "Platform/Corvane/System/DateTime.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class TimeSyncCompleted;

// The start-up component of the boot scene: the operating system's major version, read once when
// it wakes, whether the application is paused, and the synchronisation with the backend's clock.
class AppBootstrap : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(AppBootstrap, KestrumEngine::CorvaneBehaviour)

    // Null before one wakes and once it is destroyed.
    static AppBootstrap* get_Instance();
    int32_t get_OsMajorVersion() { return osMajorVersion; }
    bool get_IsPaused() { return IsPaused; }

    void Awake();
    void OnDestroy();
    // A resume clears the pause through Resume.
    void OnApplicationPause(bool paused);
    // Back from a pause: the pause cleared, time at its normal pace, and the waits that the pause
    // broke off ended (the server-time wait, answered on its own, is kept).
    void Resume();

    // Asks the backend for its time under the time-sync wait (see TimeSyncRequest); the completion,
    // when given, hears whether the time was learned.
    static void SyncServerTime(AppBootstrap* instance, TimeSyncCompleted* completion);
    // The backend's time as last learned under the strict settings; the earliest date until then.
    System::DateTime get_ServerTime() { return serverTime; }
    // Keeps the time while this component is not destroyed.
    void KeepServerTime(System::DateTime time);

    // The first whole number in the text; -1 when it has none or when it does not fit in 32 bits.
    static int32_t ParseMajorVersion(corvane::String* systemText);

    static constexpr char kTimeRequestNotSent[] = "The backend's time could not be asked for";

    static inline AppBootstrap* s_Instance = nullptr;
    int32_t osMajorVersion = -1;
    bool IsPaused = false;
    System::DateTime serverTime{};
};
