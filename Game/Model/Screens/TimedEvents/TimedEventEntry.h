#pragma once

#include "Game/Model/Scenes/Progress/TimedEventTable.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/TimeSpan.h"

#include <optional>

class TimedEventEntry;

// Takes the entry the player joined.
class TimedEventJoined : public System::MulticastDelegate
{
    CORVANE_CLASS(TimedEventJoined, System::MulticastDelegate)
    void Invoke(TimedEventEntry* entry);
};

// Whether and when the player joined one time-limited event, and what the event screens ask of
// it: is it running for the player, how long is left or until it starts, is it over, may the
// player join now. A join needs the server's time; the running checks fall back to the device
// clock while UseLocalClock is set. Both ends of the window belong to it.
class TimedEventEntry : public corvane::Object
{
    CORVANE_CLASS(TimedEventEntry, corvane::Object)

public:
    static TimedEventEntry* New();
    static TimedEventEntry* New(System::DateTime joinTime, TimedEventWindow window);

    void set_Window(TimedEventWindow value);
    TimedEventWindow get_Window() { return window; }
    bool get_HasWindow() { return hasWindow; }
    System::DateTime get_JoinTime() { return joinTime; }

    static std::optional<System::DateTime> GetNow();
    bool get_JoinedInWindow();
    std::optional<System::DateTime> GetNowIfJoined();
    bool get_IsActive() { return GetNowIfJoined().has_value(); }
    System::TimeSpan get_TimeLeft();
    System::TimeSpan get_TimeUntilStart();
    bool get_IsOver();
    // The server's now when the player may join now (never the device clock).
    bool CanJoin(std::optional<System::DateTime>& serverNow);
    bool CanJoin();
    bool TryJoin();

    static inline TimedEventJoined* Joined = nullptr;
    static inline bool UseLocalClock = true;

    System::DateTime joinTime = System::DateTime::get_MinValue();
    TimedEventWindow window{};
    bool hasWindow = false;

private:
    System::DateTime Start() { return System::DateTime::FromTicks(window.startDate); }
    System::DateTime End() { return System::DateTime::FromTicks(window.endDate); }
    bool Within(System::DateTime moment) { return Start() <= moment && moment <= End(); }
};
