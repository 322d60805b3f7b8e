/*
 * Records when the player joined a time-limited event and derives the event's state from that
 * moment, the window and the clock. TryJoin relies on CanJoin, stores the server's now and raises
 * Joined; the event then counts as active while both the join time and the present lie in the
 * window.
 */
#include "Game/Model/Screens/TimedEvents/TimedEventEntry.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Backend/ServerClock.h"

void TimedEventJoined::Invoke(TimedEventEntry* entry)
{
    void* arguments[] = {entry};
    MulticastDelegate::Invoke(arguments);
}

TimedEventEntry* TimedEventEntry::New()
{
    return static_cast<TimedEventEntry*>(corvane::NewObject(corvane::ClassOf<TimedEventEntry>()));
}

TimedEventEntry* TimedEventEntry::New(System::DateTime joined, TimedEventWindow eventWindow)
{
    TimedEventEntry* entry = New();
    entry->joinTime = joined;
    entry->set_Window(eventWindow);
    return entry;
}

void TimedEventEntry::set_Window(TimedEventWindow value)
{
    window = value;
    hasWindow = true;
}

std::optional<System::DateTime> TimedEventEntry::GetNow()
{
    if (UseLocalClock)
        return ServerClock::get_Now();
    // May be empty, and callers then answer with the cautious default: not active, not over, zero
    // time.
    return ServerClock::NowOrNone();
}

bool TimedEventEntry::get_JoinedInWindow()
{
    // The minimum date means never joined. The join is tested against the current window, so once
    // set_Window brings in a later one, the old join no longer counts and the player can join
    // again.
    return hasWindow && joinTime != System::DateTime::get_MinValue() && Within(joinTime);
}

std::optional<System::DateTime> TimedEventEntry::GetNowIfJoined()
{
    if (!get_JoinedInWindow())
        return std::nullopt;
    const std::optional<System::DateTime> now = GetNow();
    if (!now.has_value() || !Within(*now))
        return std::nullopt;
    return now;
}

System::TimeSpan TimedEventEntry::get_TimeLeft()
{
    const std::optional<System::DateTime> now = GetNowIfJoined();
    return now.has_value() ? End() - *now : System::TimeSpan::get_Zero();
}

System::TimeSpan TimedEventEntry::get_TimeUntilStart()
{
    if (get_IsActive())
        return System::TimeSpan::get_Zero();
    const std::optional<System::DateTime> now = GetNow();
    if (!now.has_value() || Start() <= *now)
        return System::TimeSpan::get_Zero();
    return Start() - *now;
}

bool TimedEventEntry::get_IsOver()
{
    const std::optional<System::DateTime> now = GetNow();
    return now.has_value() && *now >= End();
}

bool TimedEventEntry::CanJoin(std::optional<System::DateTime>& serverNow)
{
    serverNow = std::nullopt;
    if (!hasWindow || get_JoinedInWindow())
        return false;
    serverNow = ServerClock::NowOrNone();
    // serverNow can hold a time even when the result is false, namely when the server's now lies
    // outside the window, so callers must go by the result.
    return serverNow.has_value() && Within(*serverNow);
}

bool TimedEventEntry::CanJoin()
{
    std::optional<System::DateTime> ignored;
    return CanJoin(ignored);
}

bool TimedEventEntry::TryJoin()
{
    std::optional<System::DateTime> serverNow;
    if (!CanJoin(serverNow))
        return false;
    // Stores the very moment CanJoin checked; a second look at the clock could give one past the
    // end. It is set before Joined is raised, so listeners already see the entry as joined.
    joinTime = *serverNow;
    if (Joined != nullptr)
        Joined->Invoke(this);
    return true;
}

CORVANE_DEFINE_CLASS(TimedEventJoined, GameAssembly, "", "TimedEventJoined",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(TimedEventEntry*)>("Invoke"))
CORVANE_DEFINE_CLASS(TimedEventEntry, GameAssembly, "", "TimedEventEntry", corvane::kClassPublic,
                     CORVANE_FIELD(joinTime, corvane::kFieldPrivate), CORVANE_FIELD(window, corvane::kFieldPrivate),
                     CORVANE_FIELD(hasWindow, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Joined, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(UseLocalClock, corvane::kFieldPublic), CORVANE_METHOD(get_JoinedInWindow),
                     CORVANE_METHOD(get_IsActive), CORVANE_METHOD(get_IsOver), CORVANE_METHOD(TryJoin))
