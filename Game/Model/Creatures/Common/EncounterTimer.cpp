/*
 * Measures a time limit by storing the moment it ends rather than counting ticks, so nothing has
 * to update it. While it runs, the remaining time is the deadline minus the present; a pause
 * freezes that difference in remainingAtPause, and resuming builds a new deadline from it. Until
 * Start the queries answer as for a full, unexpired limit.
 */
#include "Game/Model/Creatures/Common/EncounterTimer.h"

#include "Game/Base/GameAssembly.h"

#include <algorithm>

namespace
{
System::DateTime TimerNow()
{
    return System::DateTime::get_UtcNow();
}
}

EncounterTimer* EncounterTimer::New(double seconds)
{
    auto* timer = static_cast<EncounterTimer*>(corvane::NewObject(corvane::ClassOf<EncounterTimer>()));
    timer->duration = seconds;
    return timer;
}

EncounterTimer* EncounterTimer::New(int32_t minutes, int32_t seconds)
{
    return New(static_cast<double>(minutes) * 60.0 + seconds);
}

EncounterTimer* EncounterTimer::New(int32_t hours, int32_t minutes, int32_t seconds)
{
    // 1, 2, 3 gives (60 + 2) * 60 + 3 = 3723 seconds.
    return New((static_cast<double>(hours) * 60.0 + minutes) * 60.0 + seconds);
}

void EncounterTimer::Reset()
{
    running = false;
    paused = false;
}

// Calling it on a running or paused timer begins again with the full duration.
void EncounterTimer::Start()
{
    deadline = TimerNow().AddSeconds(duration);
    running = true;
    paused = false;
}

void EncounterTimer::Pause()
{
    // A second pause must not measure again, or the time spent paused would be taken off the
    // remainder.
    if (paused)
        return;
    paused = true;
    // May be negative when the deadline has already passed; the timer then stays expired while
    // paused.
    remainingAtPause = running ? (deadline - TimerNow()).get_TotalSeconds() : duration;
}

void EncounterTimer::Resume()
{
    if (!paused)
        return;
    paused = false;
    // Paused with 20 seconds left and resumed an hour later, the timer ends 20 seconds from now.
    deadline = TimerNow().AddSeconds(remainingAtPause);
}

void EncounterTimer::SetPaused(bool flag)
{
    if (flag)
        Pause();
    else
        Resume();
}

bool EncounterTimer::IsExpired()
{
    if (!running)
        return false;
    if (paused)
        return remainingAtPause <= 0.0;
    return (deadline - TimerNow()).get_TotalSeconds() <= 0.0;
}

System::TimeSpan EncounterTimer::GetRemaining()
{
    if (!running)
        return System::TimeSpan::FromSeconds(duration);
    if (paused)
        return System::TimeSpan::FromSeconds(remainingAtPause);
    return deadline - TimerNow();
}

double EncounterTimer::GetFraction()
{
    if (!running)
        return 1.0;
    const double share = GetRemaining().get_TotalSeconds() / duration;
    // A zero duration can make the share NaN, which fails the comparison and gives 0. The upper
    // limit matters when the system clock is set back.
    return share >= 0.0 ? std::min(share, 1.0) : 0.0;
}

CORVANE_DEFINE_CLASS(EncounterTimer, GameAssembly, "", "EncounterTimer", corvane::kClassPublic,
                     CORVANE_FIELD(duration, corvane::kFieldPrivate), CORVANE_FIELD(running, corvane::kFieldPrivate),
                     CORVANE_FIELD(deadline, corvane::kFieldPrivate), CORVANE_FIELD(paused, corvane::kFieldPrivate),
                     CORVANE_FIELD(remainingAtPause, corvane::kFieldPrivate), CORVANE_METHOD(Setup),
                     CORVANE_METHOD(get_Duration), CORVANE_METHOD(Reset), CORVANE_METHOD(Start), CORVANE_METHOD(Pause),
                     CORVANE_METHOD(Resume), CORVANE_METHOD(SetPaused), CORVANE_METHOD(IsExpired),
                     CORVANE_METHOD(GetFraction))
