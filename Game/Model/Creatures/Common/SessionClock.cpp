/*
 * Raises the session clock's events and runs the save sequence for leaving the game. Each Invoke
 * hands its parameter, if it has one, to the shared MulticastDelegate call through an argument
 * array. The static event fields start out null, so the Raise methods and GoAway test them first,
 * whereas the Invoke methods expect a live delegate. The state is static, and nothing here locks
 * it.
 */
#include "Game/Model/Creatures/Common/SessionClock.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/StoreRegistry.h"

void GameClockResumed::Invoke(bool fromBackground)
{
    // A value argument is passed by the address of the parameter, which stays valid only until
    // this Invoke returns.
    void* arguments[] = {&fromBackground};
    MulticastDelegate::Invoke(arguments);
}

void GameClockPaused::Invoke(bool paused)
{
    void* arguments[] = {&paused};
    MulticastDelegate::Invoke(arguments);
}

void GameClockQuitting::Invoke()
{
    MulticastDelegate::Invoke(nullptr);
}

void GoingAwayHandler::Invoke(bool paused)
{
    void* arguments[] = {&paused};
    MulticastDelegate::Invoke(arguments);
}

void GameClockTick::Invoke(float seconds)
{
    void* arguments[] = {&seconds};
    MulticastDelegate::InvokeInto(arguments, nullptr);
}

void SessionClock::EnsureRunning()
{
    // A call made before the starter is installed is not remembered, so an early caller has to ask
    // again.
    if (startClock != nullptr)
        startClock();
}

void SessionClock::RaiseTicked(float seconds)
{
    if (Ticked != nullptr)
        Ticked->Invoke(seconds);
}

void SessionClock::GoAway(bool paused)
{
    // Listeners run before anything is saved, so what they write to a registered store is still
    // caught by SaveAll at the end. Raising the event after the saves would leave such changes out
    // of them.
    if (GoingAway != nullptr)
        GoingAway->Invoke(paused);
    // These two calls each save the game store on their own; SaveAll then covers the other
    // registered stores too.
    SaveBackgroundTime();
    SavePlayTime();
    StoreRegistry::SaveAll();
}

void SessionClock::RaiseResumed(bool fromBackground)
{
    if (Resumed != nullptr)
        Resumed->Invoke(fromBackground);
}

double SessionClock::GetSecondsSinceActivated()
{
    // Before any session start the field holds the minimum date-time, whose tick count is 0;
    // without this test the answer would be the seconds since year 1.
    if (sessionStart.get_Ticks() <= 0)
        return 0.0;
    const double seconds = (System::DateTime::get_UtcNow() - sessionStart).get_TotalSeconds();
    // With a start at 12:00:00 and the clock set back to 11:59:50, the difference of -10 is
    // answered as 0.
    return seconds > 0.0 ? seconds : 0.0;
}

CORVANE_DEFINE_CLASS(GoingAwayHandler, GameAssembly, "", "GoingAwayHandler",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(bool)>("Invoke"))
CORVANE_DEFINE_CLASS(GameClockTick, GameAssembly, "", "GameClockTick", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(float)>("Invoke"))
CORVANE_DEFINE_CLASS(GameClockResumed, GameAssembly, "", "GameClockResumed",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(bool)>("Invoke"))
CORVANE_DEFINE_CLASS(GameClockPaused, GameAssembly, "", "GameClockPaused",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(bool)>("Invoke"))
CORVANE_DEFINE_CLASS(GameClockQuitting, GameAssembly, "", "GameClockQuitting",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void()>("Invoke"))
CORVANE_DEFINE_CLASS(
    SessionClock, GameAssembly, "", "SessionClock", corvane::kClassPublic,
    CORVANE_STATIC_FIELD(timesLoaded, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(lastBackgroundTime, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(sessionStart, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(awayTime, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(GoingAway, corvane::kFieldPublic), CORVANE_STATIC_FIELD(LateTicked, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(Ticked, corvane::kFieldPublic), CORVANE_METHOD(RaiseTicked),
    CORVANE_STATIC_FIELD(Resumed, corvane::kFieldPublic), CORVANE_STATIC_FIELD(Paused, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(Quitting, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(previousSessionLength, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(launchCount, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(totalRollbackSeconds, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(lastRollbackSeconds, corvane::kFieldPrivate), CORVANE_METHOD(SaveBackgroundTime),
    CORVANE_METHOD(SaveSessionStart), CORVANE_METHOD(LoadTimes), CORVANE_METHOD(Now), CORVANE_METHOD(RefreshTimes),
    CORVANE_METHOD(ComputePreviousSession), CORVANE_METHOD(GetTotalPlayTime), CORVANE_METHOD(SavePlayTime),
    CORVANE_METHOD(IncrementLaunchCount), CORVANE_METHOD(GoAway), CORVANE_METHOD(RaiseResumed),
    CORVANE_METHOD(HasRolledBack), CORVANE_METHOD(IsFirstLaunch), CORVANE_METHOD(GetSecondsSinceActivated),
    CORVANE_METHOD(GetCounter))
