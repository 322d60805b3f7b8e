#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"

#include <vector>

// A game clock for tests: reads the time it was set to and notes every pause request.
class StatsTestClock : public corvane::Object
{
    CORVANE_CLASS(StatsTestClock, corvane::Object)

    static StatsTestClock* New(System::DateTime now);
    System::DateTime Now() { return now; }
    void SetPaused(bool paused) { s_Pauses.push_back(paused); }
    void Advance(double seconds) { now = now.AddSeconds(seconds); }

    static inline std::vector<bool> s_Pauses;
    System::DateTime now{};
};
