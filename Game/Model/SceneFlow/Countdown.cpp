/*
 * Runs a span of seconds against the UTC clock and announces its end through a scheduled local
 * notification and the Expired delegate. No running flag is stored: IsRunning compares the clock
 * with start plus duration, so a restored countdown knows its state from those two fields. Each
 * scheduled run gets a number and a watcher coroutine, which gives up once the number has moved
 * on. Restoring the fields schedules nothing by itself, so Rearm has to follow.
 */
#include "Game/Model/SceneFlow/Countdown.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/Coroutines.h"
#include "Game/Base/Services/GameLog.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/iOS/LocalNotification.h"
#include "ScriptAPI/iOS/NotificationServices.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace
{
constexpr char kWatchContext[] = "Countdown.Expired";

// Widening days first makes the whole sum 64-bit. One day, 2 hours, 3 minutes and 4 seconds give
// ((24 + 2) * 60 + 3) * 60 + 4 = 93,784.
int64_t TotalSeconds(int32_t days, int32_t hours, int32_t minutes, int32_t seconds)
{
    return ((static_cast<int64_t>(days) * 24 + hours) * 60 + minutes) * 60 + seconds;
}
}

void CountdownExpired::Invoke(Countdown* countdown)
{
    void* arguments[] = {countdown};
    MulticastDelegate::Invoke(arguments);
}

Countdown* Countdown::New(int32_t seconds, int32_t minutes, int32_t hours, int32_t days)
{
    auto* countdown = static_cast<Countdown*>(corvane::NewObject(corvane::ClassOf<Countdown>()));
    // The order of the units turns round here: New takes seconds first, SetDuration takes days
    // first.
    countdown->SetDuration(days, hours, minutes, seconds);
    countdown->Reset();
    return countdown;
}

int32_t Countdown::ClampedSeconds(int64_t seconds)
{
    constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t highest = std::numeric_limits<int32_t>::max();
    if (seconds >= lowest && seconds <= highest)
        return static_cast<int32_t>(seconds);
    const int32_t clamped = static_cast<int32_t>(std::clamp(seconds, lowest, highest));
    const std::string message = std::string(kClampedMessage) + std::to_string(clamped) + " seconds";
    GameLog::Warning(corvane::String::New(message.c_str()));
    return clamped;
}

// A change during a run moves the end that IsRunning sees, but the notification keeps its old date
// until Rearm.
void Countdown::SetDuration(int32_t days, int32_t hours, int32_t minutes, int32_t seconds)
{
    duration = ClampedSeconds(TotalSeconds(days, hours, minutes, seconds));
}

bool Countdown::Start()
{
    if (IsRunning())
        return false;
    startTime = System::DateTime::get_UtcNow();
    // Raised before ScheduleEnd, which hands the number to the new watcher.
    ++run;
    ScheduleEnd();
    return true;
}

void Countdown::Reset()
{
    // Even the longest duration, about 68 years, ends far in the past when counted from the
    // earliest date, so IsRunning turns false.
    startTime = System::DateTime::get_MinValue();
    ++run;
    CancelEnd();
}

void Countdown::Rearm()
{
    if (IsRunning() && duration > 0)
    {
        // The new number retires the watcher already waiting, so arming twice still raises Expired
        // once.
        ++run;
        ScheduleEnd();
    }
    else
        CancelEnd();
}

int64_t Countdown::EndTicks()
{
    // Ticks, not dates: an end past the calendar's last day must not raise.
    return startTime.get_Ticks() + static_cast<int64_t>(duration) * System::DateTime::kTicksPerSecond;
}

bool Countdown::IsRunning()
{
    return System::DateTime::get_UtcNow().get_Ticks() < EndTicks();
}

System::TimeSpan Countdown::GetRemaining()
{
    if (!IsRunning())
        return System::TimeSpan::get_Zero();
    const int64_t left = EndTicks() - System::DateTime::get_UtcNow().get_Ticks();
    // If a 60-second countdown has just started and the clock is moved back an hour, 3,660 seconds
    // are left by the clock and 60 are returned.
    return System::TimeSpan::FromTicks(
        std::min(left, static_cast<int64_t>(duration) * System::DateTime::kTicksPerSecond));
}

void Countdown::ScheduleEnd()
{
    // Drops the earlier notification, so that one countdown has at most one pending.
    CancelEnd();
    // The end may lie past the last date a DateTime can hold, so it is capped before a date is
    // made from it.
    const int64_t end = std::min(EndTicks(), System::DateTime::kMaxTicks);
    endNotification = KestrumEngine::iOS::LocalNotification::New();
    endNotification->set_fireDate(System::DateTime::FromTicks(end, System::DateTime::kUtc));
    KestrumEngine::iOS::NotificationServices::ScheduleLocalNotification(endNotification);
    Coroutines::Start(WatchEnd(run));
}

void Countdown::CancelEnd()
{
    if (endNotification == nullptr)
        return;
    KestrumEngine::iOS::NotificationServices::CancelLocalNotification(endNotification);
    endNotification->Destroy();
    // Cleared so that a second call returns early instead of cancelling a destroyed object.
    endNotification = nullptr;
}

corvane::Enumerator Countdown::WatchEnd(int32_t watchedRun)
{
    while (run == watchedRun && IsRunning())
        co_yield nullptr;
    // The loop also ends when the run was reset or replaced, so the number is tested again before
    // anything is raised.
    if (run == watchedRun)
        RaiseExpired();
}

void Countdown::RaiseExpired()
{
    // The system has shown the notification by now; it is no longer pending.
    CancelEnd();
    // The delegate is static and shared by all countdowns; handlers tell them apart by the
    // argument.
    CountdownExpired* handlers = Expired;
    if (handlers == nullptr)
        return;
    try
    {
        // The old notification is already gone here, so a handler may start this countdown again
        // without losing the new one.
        handlers->Invoke(this);
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        GameLog::LogException(corvane::String::New(kWatchContext), thrown.GetException());
    }
}

CORVANE_DEFINE_CLASS(CountdownExpired, GameAssembly, "", "CountdownExpired",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(Countdown*)>("Invoke"))
CORVANE_DEFINE_CLASS(Countdown, GameAssembly, "", "Countdown", corvane::kClassPublic,
                     CORVANE_FIELD(startTime, corvane::kFieldPrivate), CORVANE_FIELD(duration, corvane::kFieldPrivate),
                     CORVANE_FIELD(endNotification, corvane::kFieldPrivate), CORVANE_FIELD(run, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Expired, corvane::kFieldPublic), CORVANE_METHOD(SetDuration),
                     CORVANE_METHOD(Start), CORVANE_METHOD(Reset), CORVANE_METHOD(Rearm), CORVANE_METHOD(IsRunning),
                     CORVANE_METHOD(HasEnded), CORVANE_METHOD(GetRemaining), CORVANE_METHOD(get_Duration))
