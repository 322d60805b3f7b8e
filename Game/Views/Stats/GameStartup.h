#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class BackendResponse;

namespace System
{
class MulticastDelegate;
}

// The first thing the game does when its first scene wakes: the one-time progress wipe, the
// advertising values for the backend, the default stores, and their save data brought to this
// build's version. It then
// hears the backend's session errors for as long as the process runs.
class GameStartup : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(GameStartup, KestrumEngine::CorvaneBehaviour)

    void Awake() { Run(); }
    void Run();
    // Logged, and shown to the player.
    static void OnSessionError(corvane::String* message, BackendResponse* response, bool fatal);
    // The device's identifier for the backend: the advertising identifier, or, when the device
    // gives none, a random one made once and kept in the preferences.
    static corvane::String* DeviceIdentifier();

    static constexpr char kAdvertisingIdLabel[] = "Advertising id: ";
    static constexpr char kTrackingLabel[] = ", tracking enabled: ";
    static constexpr char kBlankLabel[] = ", blank id: ";
    static constexpr char kStoresKeptMessage[] = "The default stores are registered already; they are kept";
    static constexpr char kSessionErrorMessage[] = "The backend ended the session: ";
    static constexpr char kKeptDeviceIdKey[] = "device_identifier";

    // The analytics dispatcher is wired once per process.
    static inline bool s_AnalyticsStarted = false;
    // The saved data is checked for the one-time wipe once per process.
    static inline bool s_ProgressWipeChecked = false;

    // One handler for the process, whichever start-up added it.
    static inline System::MulticastDelegate* s_SessionErrorHandler = nullptr;
};
