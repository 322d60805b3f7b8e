#include "Game/Creatures/Common/GameClock.h"

#include "Game/GameAssembly.h"
#include "Game/SaveData/KeyValueStore.h"
#include "Game/SaveData/StoreRegistry.h"
#include "Game/Services/GameLog.h"
#include "Game/TapLoop/NumberFormat.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Time.h"

#include <algorithm>

namespace
{
corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}
}

void GameClockResumed::Invoke(bool fromBackground)
{
    void* arguments[] = {&fromBackground};
    MulticastDelegate::Invoke(arguments);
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
    if (Ticked != nullptr)
        Ticked->Invoke(seconds);
}

KeyValueStore* GameClock::Store()
{
    KeyValueStore* store = StoreRegistry::Find(StoreRegistry::GameStoreName());
    if (store == nullptr)
        GameLog::Warning(Text(kNoStoreWarning));
    return store;
}

System::TimeSpan GameClock::GetAwayTime(System::DateTime& lastBackground, System::DateTime& start)
{
    if (!timesLoaded)
        LoadTimes();
    lastBackground = lastBackgroundTime;
    start = sessionStart;
    return awayTime;
}

System::TimeSpan GameClock::GetAwayTime(System::DateTime& lastBackground)
{
    System::DateTime start;
    return GetAwayTime(lastBackground, start);
}

bool GameClock::SaveBackgroundTime()
{
    KeyValueStore* store = Store();
    if (store == nullptr)
        return false;
    store->SetDateTime(Text(kBackgroundTimeKey), System::DateTime::get_UtcNow());
    store->Save();
    return true;
}

bool GameClock::SaveSessionStart()
{
    KeyValueStore* store = Store();
    if (store == nullptr)
        return false;
    sessionStart = System::DateTime::get_UtcNow();
    store->SetDateTime(Text(kSessionStartKey), sessionStart);
    store->Save();
    return true;
}

bool GameClock::LoadTimes()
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
    sessionStart = std::min(store->GetDateTime(Text(kSessionStartKey), now), now);
    lastBackgroundTime = store->GetDateTime(Text(kBackgroundTimeKey), now);
    totalRollbackSeconds = store->GetPrimitive(Text(kRollbackKey), 0.0f);
    awayTime = sessionStart - lastBackgroundTime;
    const double seconds = awayTime.get_TotalSeconds();
    if (seconds < 0.0)
    {
        GameLog::Info(corvane::String::Concat(Text(kRollbackMessage), NumberFormat::ToInvariantText(seconds)));
        lastRollbackSeconds = static_cast<float>(std::max(1.0, -std::max(seconds, -kLongestRollbackSeconds)));
        if (lastRollbackSeconds > kRollbackTolerance)
        {
            totalRollbackSeconds += lastRollbackSeconds;
            store->SetPrimitive(Text(kRollbackKey), totalRollbackSeconds);
            store->Save();
        }
    }
    else
        lastRollbackSeconds = 0.0f;
    timesLoaded = true;
    return true;
}

CORVANE_DEFINE_CLASS(GoingAwayHandler, GameAssembly, "", "GoingAwayHandler",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(bool)>("Invoke"))
GameClock* GameClock::get_Instance()
{
    if (!KestrumEngine::Object::op_Equality(instance, nullptr))
        return instance;
    auto* host = KestrumEngine::GameObject::New(corvane::String::New(kHostName));
    KestrumEngine::Object::DontDestroyOnLoad(host);
    instance = host->AddComponent<GameClock>();
    return instance;
}

void GameClock::Start()
{
    SaveSessionStart();
    LoadTimes();
    GameLog::Breadcrumb(
        corvane::String::Concat(Text(kAwayMessage), NumberFormat::ToInvariantText(awayTime.get_TotalSeconds())));
    if (Resumed != nullptr)
        Resumed->Invoke(false);
}

void GameClock::Update()
{
    RaiseTicked(KestrumEngine::Time::get_deltaTime());
}

void GameClock::LateUpdate()
{
    if (LateTicked != nullptr)
        LateTicked->Invoke(KestrumEngine::Time::get_deltaTime());
}

void GameClock::OnApplicationPause(bool paused)
{
    if (paused)
    {
        SaveBackgroundTime();
        if (GoingAway != nullptr)
            GoingAway->Invoke(true);
        return;
    }
    SaveSessionStart();
    LoadTimes();
    if (Resumed != nullptr)
        Resumed->Invoke(true);
}

void GameClock::OnApplicationQuit()
{
    SaveBackgroundTime();
    if (GoingAway != nullptr)
        GoingAway->Invoke(false);
}

double GameClock::GetSecondsSinceActivated()
{
    if (sessionStart.get_Ticks() <= 0)
        return 0.0;
    const double seconds = (System::DateTime::get_UtcNow() - sessionStart).get_TotalSeconds();
    return seconds > 0.0 ? seconds : 0.0;
}

CORVANE_DEFINE_CLASS(GameClockTick, GameAssembly, "", "GameClockTick", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(float)>("Invoke"))
CORVANE_DEFINE_CLASS(GameClockResumed, GameAssembly, "", "GameClockResumed",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(bool)>("Invoke"))
CORVANE_DEFINE_CLASS(GameClock, GameAssembly, "", "GameClock", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(timesLoaded, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(lastBackgroundTime, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(sessionStart, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(awayTime, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(GoingAway, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(LateTicked, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(Ticked, corvane::kFieldPublic), CORVANE_METHOD(RaiseTicked),
                     CORVANE_STATIC_FIELD(Resumed, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(totalRollbackSeconds, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(lastRollbackSeconds, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(instance, corvane::kFieldPrivate), CORVANE_METHOD(SaveBackgroundTime),
                     CORVANE_METHOD(SaveSessionStart), CORVANE_METHOD(LoadTimes), CORVANE_METHOD(get_Instance),
                     CORVANE_METHOD(Start), CORVANE_METHOD(Update), CORVANE_METHOD(LateUpdate),
                     CORVANE_METHOD(OnApplicationPause), CORVANE_METHOD(OnApplicationQuit),
                     CORVANE_METHOD(GetSecondsSinceActivated))
