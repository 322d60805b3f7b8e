/*
 * Drives the game-wide clock from engine messages and passes them on as static events. Awake
 * claims the single instance and refreshes the times, then Start counts the launch and raises the
 * first Resumed; pause messages are ignored until that is done. Pause and quit both go through
 * GoAway, which tells listeners, stamps the times and saves the stores, while a return refreshes
 * the times before Resumed goes out. The times and events are class-level, so they do not depend
 * on which component is alive.
 */
#include "Game/Creatures/Common/GameClock.h"

#include "Game/GameAssembly.h"
#include "Game/SaveData/StoreRegistry.h"
#include "Game/Services/GameLog.h"
#include "Game/Stats/GameTime.h"
#include "Game/TapLoop/NumberFormat.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Time.h"

namespace
{
corvane::String* ClockText(const char* text)
{
    return corvane::String::New(text);
}
}

void GameClockResumed::Invoke(bool fromBackground)
{
    // Value arguments travel by address. The array points at this call's own parameter, which
    // lives until Invoke returns.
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
    // The event has no parameters, so there is no argument array to pass.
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

void GameClock::RaiseTicked(float seconds)
{
    // An event without listeners is a null pointer, so each raise in this class tests it first.
    if (Ticked != nullptr)
        Ticked->Invoke(seconds);
}

CORVANE_DEFINE_CLASS(GoingAwayHandler, GameAssembly, "", "GoingAwayHandler",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(bool)>("Invoke"))
GameClock* GameClock::get_Instance()
{
    if (!KestrumEngine::Object::op_Equality(instance, nullptr))
        return instance;
    // Nothing in this method assigns instance: the return below relies on Awake having set it
    // while the component was added.
    auto* host = KestrumEngine::GameObject::New(corvane::String::New(kHostName));
    host->AddComponent<GameClock>();
    return instance;
}

void GameClock::Awake()
{
    // A second clock removes its whole host object and returns before it touches the instance, the
    // GameTime clock or the stored times.
    if (!KestrumEngine::Object::op_Equality(instance, nullptr) && instance != this)
    {
        KestrumEngine::Object::Destroy(get_gameObject());
        return;
    }
    instance = this;
    KestrumEngine::Object::DontDestroyOnLoad(get_gameObject());
    started = false;
    GameTime::SetClock(this);
    // Has to happen before Start, which logs the away time.
    RefreshTimes();
}

void GameClock::OnDestroy()
{
    // Both tests compare with this, so a rejected second clock that is destroyed leaves the
    // running one registered.
    if (GameTime::get_Clock() == this)
        GameTime::SetClock(nullptr);
    if (instance == this)
        instance = nullptr;
}

void GameClock::Start()
{
    // A second clock is on its way out with its host: only the one clock speaks.
    if (instance != this)
        return;
    // Counted first, so that the breadcrumb below shows the number of this launch.
    launchCount = IncrementLaunchCount();
    GameLog::Breadcrumb(corvane::String::Concat(ClockText(kLaunchMessage), NumberFormat::ToInvariantText(launchCount)));
    GameLog::Breadcrumb(
        corvane::String::Concat(ClockText(kAwayMessage), NumberFormat::ToInvariantText(awayTime.get_TotalSeconds())));
    RaiseResumed(false);
    // Set only after the first Resumed, so a listener hears Resumed(false) before Paused or a
    // Resumed(true) from a pause message.
    started = true;
}

void GameClock::Update()
{
    // A second clock may still get updates before its host is gone; without this test listeners
    // would be ticked twice in a frame.
    if (instance == this)
        RaiseTicked(KestrumEngine::Time::get_deltaTime());
}

void GameClock::LateUpdate()
{
    if (instance == this && LateTicked != nullptr)
        LateTicked->Invoke(KestrumEngine::Time::get_deltaTime());
}

void GameClock::OnApplicationPause(bool paused)
{
    if (!started)
        return;
    if (paused)
        GoAway(true);
    else
    {
        // The times are refreshed first, so that Resumed listeners read the away time of this
        // return and not the previous one.
        RefreshTimes();
        RaiseResumed(true);
    }
    // Comes last in both directions: after the stores are saved on a pause, and after Resumed on a
    // return.
    if (Paused != nullptr)
        Paused->Invoke(paused);
}

void GameClock::OnApplicationQuit()
{
    // Quitting is raised after the save, so what its listeners change is not covered by the
    // SaveAll in GoAway.
    GoAway(false);
    if (Quitting != nullptr)
        Quitting->Invoke();
}

void GameClock::GoAway(bool paused)
{
    // Listeners run before anything is written, so values they put into registered stores are
    // still part of SaveAll. The background time and play time are stamped next for the same
    // reason.
    if (GoingAway != nullptr)
        GoingAway->Invoke(paused);
    SaveBackgroundTime();
    SavePlayTime();
    StoreRegistry::SaveAll();
}

void GameClock::RaiseResumed(bool fromBackground)
{
    if (Resumed != nullptr)
        Resumed->Invoke(fromBackground);
}

double GameClock::GetSecondsSinceActivated()
{
    // The session start is the minimum date, with 0 ticks, until it is set; without this test the
    // answer would be the seconds since year 1.
    if (sessionStart.get_Ticks() <= 0)
        return 0.0;
    // A session started at 12:00:00 gives 90 at 12:01:30. If the device clock has been set back to
    // 11:59:50 the difference is -10, and the answer is 0.
    const double seconds = (System::DateTime::get_UtcNow() - sessionStart).get_TotalSeconds();
    return seconds > 0.0 ? seconds : 0.0;
}

// Each event type is registered with the signature of its Invoke, and the two must agree.
// GameClock is registered as a BoostClock, and NowOfInstance appears under the name Now beside the
// method that already has it.
CORVANE_DEFINE_CLASS(GameClockTick, GameAssembly, "", "GameClockTick", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(float)>("Invoke"))
CORVANE_DEFINE_CLASS(GameClockResumed, GameAssembly, "", "GameClockResumed",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(bool)>("Invoke"))
CORVANE_DEFINE_CLASS(GameClockPaused, GameAssembly, "", "GameClockPaused",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(bool)>("Invoke"))
CORVANE_DEFINE_CLASS(GameClockQuitting, GameAssembly, "", "GameClockQuitting",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void()>("Invoke"))
CORVANE_DEFINE_CLASS(
    GameClock, GameAssembly, "", "GameClock", corvane::kClassPublic, corvane::Implements<BoostClock>(),
    CORVANE_STATIC_FIELD(timesLoaded, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(lastBackgroundTime, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(sessionStart, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(awayTime, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(GoingAway, corvane::kFieldPublic), CORVANE_STATIC_FIELD(LateTicked, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(Ticked, corvane::kFieldPublic), CORVANE_METHOD(RaiseTicked),
    CORVANE_STATIC_FIELD(Resumed, corvane::kFieldPublic), CORVANE_STATIC_FIELD(Paused, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(Quitting, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(previousSessionLength, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(launchCount, corvane::kFieldPrivate), CORVANE_FIELD(started, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(totalRollbackSeconds, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(lastRollbackSeconds, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(instance, corvane::kFieldPrivate), CORVANE_METHOD(SaveBackgroundTime),
    CORVANE_METHOD(SaveSessionStart), CORVANE_METHOD(LoadTimes), CORVANE_METHOD(get_Instance), CORVANE_METHOD(Awake),
    CORVANE_METHOD(OnDestroy), CORVANE_METHOD(Start), CORVANE_METHOD(Update), CORVANE_METHOD(LateUpdate),
    CORVANE_METHOD(Now), CORVANE_METHOD_NAMED("Now", &GameClock::NowOfInstance), CORVANE_METHOD(SetPaused),
    CORVANE_METHOD(RefreshTimes), CORVANE_METHOD(ComputePreviousSession), CORVANE_METHOD(GetTotalPlayTime),
    CORVANE_METHOD(SavePlayTime), CORVANE_METHOD(IncrementLaunchCount), CORVANE_METHOD(GoAway),
    CORVANE_METHOD(RaiseResumed), CORVANE_METHOD(HasRolledBack), CORVANE_METHOD(IsFirstLaunch),
    CORVANE_METHOD(OnApplicationPause), CORVANE_METHOD(OnApplicationQuit), CORVANE_METHOD(GetSecondsSinceActivated),
    CORVANE_METHOD(GetCounter))
