#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/TimeSpan.h"

class KeyValueStore;

// Takes (true on pause, false on quit).
class GoingAwayHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(GoingAwayHandler, System::MulticastDelegate)
    void Invoke(bool paused);
};

// Takes (the frame's seconds).
class GameClockTick : public System::MulticastDelegate
{
    CORVANE_CLASS(GameClockTick, System::MulticastDelegate)
    void Invoke(float seconds);
};

// Takes whether the game came back from the background (false at the first start).
class GameClockResumed : public System::MulticastDelegate
{
    CORVANE_CLASS(GameClockResumed, System::MulticastDelegate)
    void Invoke(bool fromBackground);
};

// Takes (true when the application paused, false when it resumed).
class GameClockPaused : public System::MulticastDelegate
{
    CORVANE_CLASS(GameClockPaused, System::MulticastDelegate)
    void Invoke(bool paused);
};

// Takes nothing: the application quits.
class GameClockQuitting : public System::MulticastDelegate
{
    CORVANE_CLASS(GameClockQuitting, System::MulticastDelegate)
    void Invoke();
};

// The game-wide keeper of session times: launches, when the game last went to the background,
// when the current session started, and so how long the game was away, how long the previous
// session lasted and the total play time; and the clock's events. The times live in the store
// registered under the game store's name; the state is class-level so that any code can ask
// without a reference.
//
// The game clock component (one per process, on a host object that survives scene loads) drives
// it from the engine's frame and application messages: Ticked every frame, Resumed at the first
// start and on every return, GoingAway on pause and on quit before the times are saved, Paused on
// every pause change and Quitting on quit.
class SessionClock : public corvane::Object
{
    CORVANE_CLASS(SessionClock, corvane::Object)

    using ClockStarter = void (*)();

    // Makes sure the clock component runs, through the starter its class installs; nothing without one.
    static void EnsureRunning();

    // The later of UTC now and the session start: a clock turned back never gives a time before it.
    static System::DateTime Now();
    // The start of the current span (the session) when it lies before now, else now; and now less
    // that start, zero for a start ahead of now or before the first session.
    static System::DateTime GetSpanStart();
    static System::TimeSpan GetCurrentSpan();
    // The previous session's length, the session start and the times loaded, in this order.
    static void RefreshTimes();
    // The previous session ran from the stored session start to the stored background time, when
    // both are stored, in that order and before now; zero otherwise.
    static void ComputePreviousSession();
    // The stored play time plus the current session's seconds. Without the store: a warning and
    // the stored part is 0.
    static double GetTotalPlayTime();
    // Stores GetTotalPlayTime and saves the store; without the store a warning and false.
    static bool SavePlayTime();
    // Stores the count of launches read plus one and answers the count read; without the store a
    // warning and -1.
    static int32_t IncrementLaunchCount();
    // Raises GoingAway, saves the background time and the play time, then every registered store.
    static void GoAway(bool paused);
    // Raises Resumed with the flag.
    static void RaiseResumed(bool fromBackground);
    // The device clock was turned back more than a second at the last load.
    static bool HasRolledBack() { return lastRollbackSeconds > 1.0f; }
    static bool IsFirstLaunch() { return launchCount == 0; }
    // Seconds since the session started (the last activation); 0 when that moment is not past.
    static double GetSecondsSinceActivated();
    // The clock's counter: the seconds the device clock was found turned back, over all runs.
    static float GetCounter() { return totalRollbackSeconds; }

    // The away time measured at the last load of the times (never negative), with the moment the
    // game went away and the moment the session started; the times are loaded first when they are
    // not yet.
    static System::TimeSpan GetAwayTime(System::DateTime& lastBackground, System::DateTime& start);
    static System::TimeSpan GetAwayTime(System::DateTime& lastBackground);
    // Store UTC now as the background time or as the start of a new session, and save the store.
    // Without the store: a warning and false.
    static bool SaveBackgroundTime();
    static bool SaveSessionStart();
    // Reads both times back and derives the away time (zero when no background time is stored).
    // A background time after the session start, in the whole seconds the store keeps, means the
    // device clock was turned back: the jump is noted, added to the stored total when it is longer
    // than kRollbackTolerance, and the away time is zero. Without the store both times are now,
    // the away time is zero, a warning is logged and the answer is false.
    static bool LoadTimes();

    // What the clock's per-frame update does: raises Ticked with the frame's seconds when it has
    // listeners.
    static void RaiseTicked(float seconds);

    static constexpr char kLaunchCountKey[] = "clockLaunchCount";
    static constexpr char kPlayTimeKey[] = "clockPlayTimeSeconds";
    static constexpr char kBackgroundTimeKey[] = "clockBackgroundTime";
    static constexpr char kSessionStartKey[] = "clockSessionStart";
    static constexpr char kRollbackKey[] = "clockRollbackSeconds";
    static constexpr char kNoStoreWarning[] = "The game clock has no store: session times are not kept";
    static constexpr char kRollbackMessage[] = "The device clock was turned back; away seconds: ";
    static constexpr float kRollbackTolerance = 5.0f;
    // A longer backward jump is counted as this many seconds.
    static constexpr double kLongestRollbackSeconds = 1e10;

    static inline bool timesLoaded = false;
    static inline System::DateTime lastBackgroundTime = System::DateTime::get_MinValue();
    static inline System::DateTime sessionStart = System::DateTime::get_MinValue();
    static inline System::TimeSpan awayTime = System::TimeSpan::get_Zero();
    static inline GoingAwayHandler* GoingAway = nullptr;
    // Raised once per frame after the frame's updates.
    static inline GameClockTick* LateTicked = nullptr;
    // The game's one per-frame event.
    static inline GameClockTick* Ticked = nullptr;
    static inline GameClockResumed* Resumed = nullptr;
    static inline GameClockPaused* Paused = nullptr;
    static inline GameClockQuitting* Quitting = nullptr;
    static inline System::TimeSpan previousSessionLength = System::TimeSpan::get_Zero();
    // Launches before the current one.
    static inline int32_t launchCount = 0;
    static inline float totalRollbackSeconds = 0.0f;
    static inline float lastRollbackSeconds = 0.0f;

    // Installed by the clock component's class.
    static inline ClockStarter startClock = nullptr;

private:
    // The registered game store; null (after the warning) when none is registered.
    static KeyValueStore* Store();
};
