#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"

// What the models ask of the boot scene's start-up component (AppBootstrap), which sits above them
// and installs these functions before main. Without them no component is awake.
class StartupComponent : public corvane::Object
{
    CORVANE_CLASS(StartupComponent, corvane::Object)

    // Whether a start-up component is awake (none before one wakes and once it is destroyed).
    static bool IsAwake();
    // The operating system's major version the awake component read; -1 without one.
    static int32_t get_OsMajorVersion();
    // The backend's time the awake component keeps; the earliest date without one.
    static System::DateTime get_ServerTime();
    // Asks the backend for its time under the time-sync wait, for the awake component; nothing
    // without one.
    static void SyncServerTime();

    static inline bool (*isAwake)() = nullptr;
    static inline int32_t (*osMajorVersion)() = nullptr;
    static inline System::DateTime (*serverTime)() = nullptr;
    static inline void (*syncServerTime)() = nullptr;
};
