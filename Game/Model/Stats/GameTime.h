#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"

// What the game clock offers the timers of boosts: its current time (UTC) and pausing. A clock
// declares the interface among its class's pieces and lists Now and SetPaused.
struct BoostClock
{
    CORVANE_INTERFACE(BoostClock)
};

// The clock the stats read time through. Until a game clock is installed, the time is UTC now and
// nothing can be paused.
class GameTime : public corvane::Object
{
    CORVANE_CLASS(GameTime, corvane::Object)

    // A clock that does not implement BoostClock raises ArgumentException and changes nothing;
    // null uninstalls the clock.
    static void SetClock(corvane::Object* clock);
    static corvane::Object* get_Clock() { return s_Clock; }
    static System::DateTime Now();
    // Without a clock this is logged as a warning: there is nothing to pause.
    static void SetPaused(bool paused);

    static constexpr char kNoClockToPause[] = "No game clock is installed: boost timers cannot be paused";

    static inline corvane::Object* s_Clock = nullptr;
};
