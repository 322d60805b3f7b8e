/*
 * Feeds SessionClock from the engine's messages and lets a single component speak for the process.
 * Static initialisation gives SessionClock a starter function; running it makes the host, and
 * Awake then claims the static instance and registers with GameTime. Start reports the launch,
 * after which frame messages become tick events and pause messages become leaving and returning.
 * Start, Update and LateUpdate compare themselves with the instance before they act, while the
 * started flag holds pause handling back until the launch is reported.
 */
#include "Game/Views/Creatures/Common/GameClock.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Stats/GameTime.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Time.h"

namespace
{
corvane::String* ClockText(const char* text)
{
    return corvane::String::New(text);
}

// The returned component is dropped: the call is made only so that a clock exists afterwards.
void StartClock()
{
    GameClock::get_Instance();
}

// Code below the component makes sure the clock runs through the session clock, from the program's
// start (the layers are linked whole).
[[maybe_unused]] const bool s_ClockStarterInstalled = (SessionClock::startClock = &StartClock, true);
}

System::DateTime GameClock::NowOfInstance()
{
    return SessionClock::Now();
}

GameClock* GameClock::get_Instance()
{
    if (!KestrumEngine::Object::op_Equality(instance, nullptr))
        return instance;
    auto* host = KestrumEngine::GameObject::New(corvane::String::New(kHostName));
    // Awake has to run within AddComponent, since it is what sets the instance returned below.
    host->AddComponent<GameClock>();
    return instance;
}

void GameClock::Awake()
{
    // A second clock leaves here before it touches shared state, so the instance and GameTime keep
    // pointing at the first.
    if (!KestrumEngine::Object::op_Equality(instance, nullptr) && instance != this)
    {
        KestrumEngine::Object::Destroy(get_gameObject());
        return;
    }
    instance = this;
    KestrumEngine::Object::DontDestroyOnLoad(get_gameObject());
    started = false;
    GameTime::SetClock(this);
    SessionClock::RefreshTimes();
}

void GameClock::OnDestroy()
{
    // Both tests go by identity: a refused second clock also gets here when its host is destroyed,
    // and it must not clear what belongs to the first.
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
    // Stored before RaiseResumed, so listeners to the first resume already read the new count.
    SessionClock::launchCount = SessionClock::IncrementLaunchCount();
    GameLog::Breadcrumb(
        corvane::String::Concat(ClockText(kLaunchMessage), NumberFormat::ToInvariantText(SessionClock::launchCount)));
    GameLog::Breadcrumb(corvane::String::Concat(
        ClockText(kAwayMessage), NumberFormat::ToInvariantText(SessionClock::awayTime.get_TotalSeconds())));
    SessionClock::RaiseResumed(false);
    // Set last, so a pause message that arrives while the launch is being reported is still
    // ignored.
    started = true;
}

void GameClock::Update()
{
    if (instance == this)
        SessionClock::RaiseTicked(KestrumEngine::Time::get_deltaTime());
}

void GameClock::LateUpdate()
{
    if (instance == this && SessionClock::LateTicked != nullptr)
        SessionClock::LateTicked->Invoke(KestrumEngine::Time::get_deltaTime());
}

void GameClock::OnApplicationPause(bool paused)
{
    if (!started)
        return;
    if (paused)
        SessionClock::GoAway(true);
    else
    {
        // The times are renewed before either event, so listeners to the resume and to Paused see
        // the values of this return.
        SessionClock::RefreshTimes();
        SessionClock::RaiseResumed(true);
    }
    if (SessionClock::Paused != nullptr)
        SessionClock::Paused->Invoke(paused);
}

void GameClock::OnApplicationQuit()
{
    // Going away comes first, so Quitting listeners run after the session clock has dealt with the
    // departure.
    SessionClock::GoAway(false);
    if (SessionClock::Quitting != nullptr)
        SessionClock::Quitting->Invoke();
}

CORVANE_DEFINE_CLASS(GameClock, GameAssembly, "", "GameClock", corvane::kClassPublic, corvane::Implements<BoostClock>(),
                     CORVANE_FIELD(started, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(instance, corvane::kFieldPrivate), CORVANE_METHOD(get_Instance),
                     CORVANE_METHOD(Awake), CORVANE_METHOD(OnDestroy), CORVANE_METHOD(Start), CORVANE_METHOD(Update),
                     CORVANE_METHOD(LateUpdate), CORVANE_METHOD_NAMED("Now", &GameClock::NowOfInstance),
                     CORVANE_METHOD(SetPaused), CORVANE_METHOD(OnApplicationPause), CORVANE_METHOD(OnApplicationQuit))
