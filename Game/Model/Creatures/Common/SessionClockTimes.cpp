/*
 * Keeps the session start, background time, play time, launch count and rollback total in the game
 * store, and derives the away time and the previous session from them. Operations that need the
 * store look it up again through Store, so one registered later is picked up by the next call.
 * Static fields hold the last loaded times for questions that need no store. Saving the background
 * time changes only the store, so lastBackgroundTime stays as it was until LoadTimes runs.
 */
#include "Game/Model/Creatures/Common/SessionClock.h"

#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Base/SaveData/UnixTime.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Platform/Corvane/String.h"

#include <algorithm>

// The clock's stored times: every read and write goes through the registered game store.

namespace
{
corvane::String* StoredText(const char* text)
{
    return corvane::String::New(text);
}
}

KeyValueStore* SessionClock::Store()
{
    KeyValueStore* store = StoreRegistry::Find(StoreRegistry::GameStoreName());
    if (store == nullptr)
        GameLog::Warning(StoredText(kNoStoreWarning));
    return store;
}

System::TimeSpan SessionClock::GetAwayTime(System::DateTime& lastBackground, System::DateTime& start)
{
    // timesLoaded is set only by a load that found the store, so until one does, each call tries
    // again and logs the warning again.
    if (!timesLoaded)
        LoadTimes();
    lastBackground = lastBackgroundTime;
    start = sessionStart;
    return awayTime;
}

System::TimeSpan SessionClock::GetAwayTime(System::DateTime& lastBackground)
{
    System::DateTime start;
    return GetAwayTime(lastBackground, start);
}

bool SessionClock::SaveBackgroundTime()
{
    KeyValueStore* store = Store();
    if (store == nullptr)
        return false;
    store->SetDateTime(StoredText(kBackgroundTimeKey), System::DateTime::get_UtcNow());
    store->Save();
    return true;
}

bool SessionClock::SaveSessionStart()
{
    KeyValueStore* store = Store();
    if (store == nullptr)
        return false;
    // Set only once the store is found, so a failed save leaves the running session's start as it
    // was.
    sessionStart = System::DateTime::get_UtcNow();
    store->SetDateTime(StoredText(kSessionStartKey), sessionStart);
    store->Save();
    return true;
}

bool SessionClock::LoadTimes()
{
    const System::DateTime now = System::DateTime::get_UtcNow();
    KeyValueStore* store = Store();
    if (store == nullptr)
    {
        sessionStart = lastBackgroundTime = now;
        awayTime = System::TimeSpan::get_Zero();
        totalRollbackSeconds = lastRollbackSeconds = 0.0f;
        return false;
    }
    // A start read back ahead of now, by rounding or because the clock was set back, is brought
    // down to now.
    sessionStart = std::min(store->GetDateTime(StoredText(kSessionStartKey), now), now);
    // Without a stored background time the game was never away.
    lastBackgroundTime = store->GetDateTime(StoredText(kBackgroundTimeKey), sessionStart);
    totalRollbackSeconds = store->GetPrimitive(StoredText(kRollbackKey), 0.0f);
    awayTime = sessionStart < lastBackgroundTime ? System::TimeSpan::get_Zero() : sessionStart - lastBackgroundTime;
    // The store keeps the nearest whole second, so a moment ago may read up to half a second ahead
    // of now: the clock counts as turned back only when the stored seconds go backwards.
    const double seconds =
        static_cast<double>(UnixTime::ToUnixSeconds(sessionStart) - UnixTime::ToUnixSeconds(lastBackgroundTime));
    // A clock turned back is recorded as the rollback; nobody reads a negative absence.
    if (seconds < 0.0)
    {
        GameLog::Info(corvane::String::Concat(StoredText(kRollbackMessage), NumberFormat::ToInvariantText(seconds)));
        // Kept between 1 and 1e10 seconds. A start of 1000 against a background time of 1010 gives
        // -10, so 10 is recorded and, being over 5, added to the stored total; a jump of 3 is
        // recorded here only.
        lastRollbackSeconds = static_cast<float>(std::max(1.0, -std::max(seconds, -kLongestRollbackSeconds)));
        if (lastRollbackSeconds > kRollbackTolerance)
        {
            totalRollbackSeconds += lastRollbackSeconds;
            store->SetPrimitive(StoredText(kRollbackKey), totalRollbackSeconds);
            store->Save();
        }
    }
    else
        lastRollbackSeconds = 0.0f;
    timesLoaded = true;
    return true;
}

System::DateTime SessionClock::Now()
{
    const System::DateTime now = System::DateTime::get_UtcNow();
    return now < sessionStart ? sessionStart : now;
}

// The opposite choice to Now: with a start at 12:00 and the clock reading 11:58, Now gives 12:00
// and this gives 11:58.
System::DateTime SessionClock::GetSpanStart()
{
    const System::DateTime now = System::DateTime::get_UtcNow();
    return sessionStart < now ? sessionStart : now;
}

System::TimeSpan SessionClock::GetCurrentSpan()
{
    // Before the first session starts there is no span, rather than one from the zero date-time.
    const System::DateTime now = System::DateTime::get_UtcNow();
    const bool started = sessionStart > System::DateTime::get_MinValue();
    return started && sessionStart < now ? now - sessionStart : System::TimeSpan::get_Zero();
}

void SessionClock::RefreshTimes()
{
    // The order matters. With a stored start of 100, a background time of 400 and a refresh at
    // 1000, the previous session is 300 seconds and the away time 600; saving the start first
    // would replace 100 and lose that session.
    ComputePreviousSession();
    SaveSessionStart();
    LoadTimes();
}

void SessionClock::ComputePreviousSession()
{
    previousSessionLength = System::TimeSpan::get_Zero();
    KeyValueStore* store = Store();
    if (store == nullptr)
        return;
    // The largest date-time stands for a missing value: as a start it lies before no end, and as
    // an end it is not before now, so either gap leaves the length at zero.
    const System::DateTime never = System::DateTime::get_MaxValue();
    const System::DateTime start = store->GetDateTime(StoredText(kSessionStartKey), never);
    const System::DateTime end = store->GetDateTime(StoredText(kBackgroundTimeKey), never);
    if (start < end && end < System::DateTime::get_UtcNow())
        previousSessionLength = end - start;
}

double SessionClock::GetTotalPlayTime()
{
    KeyValueStore* store = Store();
    const double stored = store == nullptr ? 0.0 : store->GetPrimitive(StoredText(kPlayTimeKey), 0.0);
    const System::DateTime now = System::DateTime::get_UtcNow();
    return stored + (sessionStart < now ? (now - sessionStart).get_TotalSeconds() : 0.0);
}

bool SessionClock::SavePlayTime()
{
    const double total = GetTotalPlayTime();
    KeyValueStore* store = Store();
    if (store == nullptr)
        return false;
    store->SetPrimitive(StoredText(kPlayTimeKey), total);
    store->Save();
    return true;
}

// A store without the count answers 0 and then holds 1. launchCount is not assigned here; that is
// left to the caller.
int32_t SessionClock::IncrementLaunchCount()
{
    KeyValueStore* store = Store();
    if (store == nullptr)
        return -1;
    const int32_t count = store->GetPrimitive(StoredText(kLaunchCountKey), 0);
    store->SetPrimitive(StoredText(kLaunchCountKey), count + 1);
    store->Save();
    return count;
}
