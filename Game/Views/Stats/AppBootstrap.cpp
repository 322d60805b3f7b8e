/*
 * Holds the one awake start-up component and answers the models' questions about it through
 * function pointers set before main. Awake publishes the instance and reads the system version;
 * OnDestroy withdraws it. A time synchronisation opens a named wait, sends the request and lets
 * the reply store the time in the component, and Resume spares that same wait when it ends the
 * others.
 */
#include "Game/Views/Stats/AppBootstrap.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Backend/RemoteDataService.h"
#include "Game/Model/PlatformServices/WaitTracker.h"
#include "Game/Model/Stats/StartupComponent.h"
#include "Game/Model/Stats/TimeSync.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Screen/SystemInfo.h"
#include "ScriptAPI/Services/Time.h"

#include <cstdint>
#include <string>

AppBootstrap* AppBootstrap::get_Instance()
{
    // Also covers an object that the engine has destroyed while the pointer is still set.
    return KestrumEngine::Object::op_Implicit(s_Instance) ? s_Instance : nullptr;
}

void AppBootstrap::Awake()
{
    s_Instance = this;
    osMajorVersion = ParseMajorVersion(KestrumEngine::SystemInfo::get_operatingSystem());
}

void AppBootstrap::OnDestroy()
{
    // If a newer component has taken over the instance, destroying the older one must not clear
    // it.
    if (s_Instance == this)
        s_Instance = nullptr;
}

void AppBootstrap::OnApplicationPause(bool paused)
{
    if (paused)
        IsPaused = true;
    else
        Resume();
}

void AppBootstrap::Resume()
{
    IsPaused = false;
    KestrumEngine::Time::set_timeScale(1.0f);
    // The wait's name must be the one that SyncServerTime begins, or a resume would end a
    // synchronisation still under way.
    auto* keep = corvane::Array<corvane::String*>::New(1);
    (*keep)[0] = corvane::String::New(TimeSyncRequest::kTimeSyncWait);
    WaitTracker::EndAllExcept(keep);
}

void AppBootstrap::KeepServerTime(System::DateTime time)
{
    // The reply can arrive after the component was destroyed; the time is then dropped.
    if (KestrumEngine::Object::op_Implicit(this))
        serverTime = time;
}

void AppBootstrap::SyncServerTime(AppBootstrap* instance, TimeSyncCompleted* completion)
{
    WaitTracker::Begin(corvane::String::New(TimeSyncRequest::kTimeSyncWait));
    // Without an instance there is nowhere to keep the time, but the request still goes out and
    // the completion can still be told.
    ServerTimeKeeper* keeper = instance != nullptr
                                   ? static_cast<ServerTimeKeeper*>(System::MulticastDelegate::New(
                                         corvane::ClassOf<ServerTimeKeeper>(), instance,
                                         *corvane::ClassOf<AppBootstrap>().FindMethod("KeepServerTime", 1)))
                                   : nullptr;
    TimeSyncRequest* request = TimeSyncRequest::New(keeper, completion);
    try
    {
        RemoteDataService::FetchServerTime(static_cast<ServerTimeCallback*>(
            System::MulticastDelegate::New(corvane::ClassOf<ServerTimeCallback>(), request,
                                           *corvane::ClassOf<TimeSyncRequest>().FindMethod("OnServerTime", 2))));
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // A request that could not even be made must still end the wait, or start-up waits forever.
        GameLog::LogException(corvane::String::New(kTimeRequestNotSent), thrown.GetException());
        // Reports failure through the same method as a real reply, with the earliest date as a
        // filler for the time.
        request->OnServerTime(false, System::DateTime::get_MinValue());
    }
}

namespace
{
// The models reach the awake component through StartupComponent. Installed before main: the game's
// layer is linked whole, so every program with the models has this file too.
struct StartupComponentRegistrar
{
    StartupComponentRegistrar()
    {
        // The version and time answers use the instance without a check, so they may be asked only
        // after isAwake has said true. The synchronisation accepts a null instance.
        StartupComponent::isAwake = [] { return AppBootstrap::get_Instance() != nullptr; };
        StartupComponent::osMajorVersion = [] { return AppBootstrap::get_Instance()->get_OsMajorVersion(); };
        StartupComponent::serverTime = [] { return AppBootstrap::get_Instance()->get_ServerTime(); };
        StartupComponent::syncServerTime = [] { AppBootstrap::SyncServerTime(AppBootstrap::get_Instance(), nullptr); };
    }
} s_StartupComponentRegistrar;
}

// Skips to the first digit and reads up to the next non-digit, so "iOS 17.2" gives 17.
int32_t AppBootstrap::ParseMajorVersion(corvane::String* systemText)
{
    if (systemText == nullptr)
        return -1;
    const std::string text = systemText->ToUtf8();
    const size_t start = text.find_first_of("0123456789");
    if (start == std::string::npos)
        return -1;
    int64_t value = 0;
    for (size_t i = start; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    {
        value = value * 10 + (text[i] - '0');
        // Tested after every digit, so the 64-bit value cannot itself overflow on a long run of
        // digits: 2147483647 passes, 2147483648 gives -1.
        if (value > INT32_MAX)
            return -1;
    }
    return static_cast<int32_t>(value);
}

CORVANE_DEFINE_CLASS(AppBootstrap, GameAssembly, "", "AppBootstrap", corvane::kClassPublic,
                     CORVANE_FIELD(osMajorVersion, corvane::kFieldPrivate),
                     CORVANE_FIELD(IsPaused, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(s_Instance, corvane::kFieldPrivate), CORVANE_METHOD(get_Instance),
                     CORVANE_METHOD(get_OsMajorVersion), CORVANE_METHOD(get_IsPaused), CORVANE_METHOD(Awake),
                     CORVANE_METHOD(OnDestroy), CORVANE_METHOD(OnApplicationPause), CORVANE_METHOD(Resume),
                     CORVANE_METHOD(ParseMajorVersion), CORVANE_METHOD(SyncServerTime), CORVANE_METHOD(KeepServerTime),
                     CORVANE_FIELD(serverTime, corvane::kFieldPrivate), CORVANE_METHOD(get_ServerTime))
