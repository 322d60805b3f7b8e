#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/TimeSpan.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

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

// The game-wide keeper of session times: when the game last went to the background, when the
// current session started, and so how long the game was away. The times live in the store
// registered under the game store's name; the state is class-level so that any code can ask
// without a reference.
//
// Its component, one per process on a host object that survives scene loads, turns the engine's
// frame and application messages into the clock's events: Ticked every frame, Resumed at the first
// start and on every return, GoingAway on pause and on quit, with the times saved first.
class GameClock : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(GameClock, KestrumEngine::CorvaneBehaviour)

    // The running component, made with its host object when there is none.
    static GameClock* get_Instance();
    void Start();
    void Update();
    // Raises LateTicked once the frame's updates have run.
    void LateUpdate();
    void OnApplicationPause(bool paused);
    void OnApplicationQuit();
    // Seconds since the session started (the last activation); 0 when that moment is not past.
    static double GetSecondsSinceActivated();

    // The away time measured at the last load of the times, with the moment the game went away
    // and the moment the session started; the times are loaded first when they are not yet.
    static System::TimeSpan GetAwayTime(System::DateTime& lastBackground, System::DateTime& start);
    static System::TimeSpan GetAwayTime(System::DateTime& lastBackground);
    // Store UTC now as the background time or as the start of a new session, and save the store.
    // Without the store: a warning and false.
    static bool SaveBackgroundTime();
    static bool SaveSessionStart();
    // Reads both times back and derives the away time. A background time after the session start
    // means the device clock was turned back: the jump is noted, and added to the stored total
    // when it is longer than kRollbackTolerance. Without the store both times are now, the away
    // time is zero, a warning is logged and the answer is false.
    static bool LoadTimes();

    // What the clock's per-frame update does: raises Ticked with the frame's seconds when it has
    // listeners.
    static void RaiseTicked(float seconds);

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
    static inline float totalRollbackSeconds = 0.0f;
    static inline float lastRollbackSeconds = 0.0f;
    static inline GameClock* instance = nullptr;
    static constexpr char kHostName[] = "GameClock";
    static constexpr char kAwayMessage[] = "The game starts after seconds away: ";

private:
    // The registered game store; null (after the warning) when none is registered.
    static KeyValueStore* Store();
};
