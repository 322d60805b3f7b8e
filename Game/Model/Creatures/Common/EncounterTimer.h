#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/TimeSpan.h"

// A boss's time limit on the UTC wall clock, so it keeps running while the application is
// suspended unless it was paused.
class EncounterTimer : public corvane::Object
{
    CORVANE_CLASS(EncounterTimer, corvane::Object)

    static EncounterTimer* New(double seconds);
    static EncounterTimer* New(int32_t minutes, int32_t seconds);
    static EncounterTimer* New(int32_t hours, int32_t minutes, int32_t seconds);

    void Setup(double seconds) { duration = seconds; }
    double get_Duration() { return duration; }
    // Not running, not paused.
    void Reset();
    void Start();
    void Pause();
    void Resume();
    void SetPaused(bool flag);
    bool IsExpired();
    // The full duration before the start; past the deadline it is negative.
    System::TimeSpan GetRemaining();
    // 1 before the start, then the remaining share of the duration, 0 once past the deadline.
    double GetFraction();

    double duration = 0.0;
    bool running = false;
    System::DateTime deadline{};
    bool paused = false;
    double remainingAtPause = 0.0;
};
