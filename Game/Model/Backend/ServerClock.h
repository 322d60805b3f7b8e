#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/DateTime.h"

#include <optional>

namespace System
{
class Action;
}

// The backend's idea of now: the device's UTC now moved by the offset learned at the last
// synchronisation with the backend (none until then, or after a reset).
class ServerClock : public corvane::Object
{
    CORVANE_CLASS(ServerClock, corvane::Object)

public:
    static System::DateTime get_Now();
    // No value until the clock has been synchronised.
    static std::optional<System::DateTime> NowOrNone();
    // The backend's time now: the offset is learned, logged and told to the listeners in order.
    static void SetServerTime(System::DateTime serverTime);
    // Back to unsynchronised; the listeners stay.
    static void Reset();
    static bool get_IsSynced() { return isSynced; }
    static void set_IsSynced(bool value) { isSynced = value; }
    static System::TimeSpan get_Offset() { return System::TimeSpan::FromTicks(offsetTicks); }

    static inline System::DateTime serverTime{};
    static inline System::DateTime syncedAt{};
    static inline int64_t offsetTicks = 0;
    static inline bool isSynced = false;
    // Told, without arguments, after each synchronisation.
    static inline System::Action* Synced = nullptr;
};
