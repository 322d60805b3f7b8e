#pragma once

#include "Game/Base/SaveData/PersistedFields.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/Delegate.h"

class Countdown;
namespace corvane
{
class Enumerator;
}
namespace KestrumEngine::iOS
{
class LocalNotification;
}

// Takes (the countdown that ran out).
class CountdownExpired : public System::MulticastDelegate
{
    CORVANE_CLASS(CountdownExpired, System::MulticastDelegate)
    void Invoke(Countdown* countdown);
};

// A span of whole seconds that runs from a start time on the UTC clock. While it runs, a local
// notification is scheduled for its end, and Expired is raised once when the run is over (watched
// from the coroutine runner, frame by frame).
class Countdown : public corvane::Object
{
    CORVANE_CLASS(Countdown, corvane::Object)

    // Duration = ((days x 24 + hours) x 60 + minutes) x 60 + seconds, then Reset.
    static Countdown* New(int32_t seconds, int32_t minutes, int32_t hours, int32_t days);
    // Durations are computed in 64 bits; one outside the int32 range is clamped to it, with a
    // warning, rather than wrapping round to a negative span.
    void SetDuration(int32_t days, int32_t hours, int32_t minutes, int32_t seconds);
    // Starts now when not running; whether it started.
    bool Start();
    // Stopped: the start goes back to the earliest date and the notification is cancelled.
    void Reset();
    // While running with a positive duration the end is scheduled again, else it is cancelled.
    void Rearm();
    bool IsRunning();
    bool HasEnded() { return !IsRunning(); }
    // End - now while running, never more than the duration (a clock moved back would otherwise
    // stretch the wait); zero once ended.
    System::TimeSpan GetRemaining();
    int32_t get_Duration() { return duration; }
    System::DateTime get_StartTime() { return startTime; }
    // A stored start (such as one read back from save data); Rearm schedules its end.
    void set_StartTime(System::DateTime value) { startTime = value; }

    // What a saved countdown keeps: its start and its span; Rearm watches a restored run again.
    static auto PersistedFields()
    {
        return std::tuple{Persist("startTime", &Countdown::startTime), Persist("duration", &Countdown::duration)};
    }

    static inline CountdownExpired* Expired = nullptr;

    static constexpr char kClampedMessage[] = "Countdown duration does not fit in 32 bits; it is clamped to ";

    System::DateTime startTime{};
    int32_t duration = 0;
    KestrumEngine::iOS::LocalNotification* endNotification = nullptr;
    // Counts the runs, so that the watch of a run that was reset or restarted raises nothing.
    int32_t run = 0;

private:
    static int32_t ClampedSeconds(int64_t seconds);
    int64_t EndTicks();
    void ScheduleEnd();
    void CancelEnd();
    void RaiseExpired();
    // Each frame until the run is over; raises Expired then, unless another run began meanwhile.
    corvane::Enumerator WatchEnd(int32_t watchedRun);
};
