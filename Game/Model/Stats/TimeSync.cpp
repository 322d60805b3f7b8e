/*
 * Applies the answer of a backend time request to the game's clocks and lets coroutines wait until
 * that answer is in. The wait goes by a shared name in WaitTracker: OnServerTime ends it and
 * WaitForTimeSync polls it, so a waiting coroutine needs no reference to the request.
 */
#include "Game/Model/Stats/TimeSync.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Backend/ServerClock.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Game/Model/PlatformServices/WaitTracker.h"
#include "Game/Model/Stats/AppSettingsData.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"

void TimeSyncCompleted::Invoke(bool succeeded)
{
    // A value argument is passed by its address, so the array points at the parameter itself,
    // which lives until the call returns.
    void* arguments[] = {&succeeded};
    MulticastDelegate::Invoke(arguments);
}

void ServerTimeKeeper::Invoke(System::DateTime serverTime)
{
    void* arguments[] = {&serverTime};
    MulticastDelegate::Invoke(arguments);
}

TimeSyncRequest* TimeSyncRequest::New(ServerTimeKeeper* keeper, TimeSyncCompleted* completion)
{
    auto* request = static_cast<TimeSyncRequest*>(corvane::NewObject(corvane::ClassOf<TimeSyncRequest>()));
    request->keeper = keeper;
    request->completion = completion;
    return request;
}

bool TimeSyncRequest::IsStrict()
{
    try
    {
        AppSettingsData* data = AppSettingsData::Load();
        // Settings that load as null count as not strict, the same result as a load that throws.
        return data != nullptr && data->strict;
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // Without settings the time is applied as usual; the game must not stop over it.
        GameLog::LogException(corvane::String::New(kNoSettingsError), thrown.GetException());
        return false;
    }
}

void TimeSyncRequest::OnServerTime(bool success, System::DateTime serverTime)
{
    // Ended before the clocks and handlers run, so that an exception from one of them cannot leave
    // WaitForTimeSync yielding without end.
    WaitTracker::End(corvane::String::New(kTimeSyncWait));
    if (success)
    {
        ServerClock::SetServerTime(serverTime);
        AccountRecord::get_Instance()->SetServerTime(serverTime);
        // IsStrict is asked first, so the settings are loaded after each successful answer, even
        // when no keeper was given.
        if (IsStrict() && keeper != nullptr)
            keeper->Invoke(serverTime);
        GameLog::Breadcrumb(corvane::String::New(kSyncedBreadcrumb));
    }
    else
    {
        GameLog::Breadcrumb(corvane::String::New(kFailedBreadcrumb));
    }
    // By now the clocks are set, so a completion that reads the time gets the new one.
    if (completion != nullptr)
        completion->Invoke(success);
}

CORVANE_DEFINE_CLASS(TimeSyncCompleted, GameAssembly, "", "TimeSyncCompleted",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(bool)>("Invoke"))
corvane::Enumerator TimeSyncRequest::WaitForTimeSync()
{
    // The wait is checked before the first yield, so a caller that finds none running goes on
    // without losing a frame.
    while (WaitTracker::IsWaiting(corvane::String::New(kTimeSyncWait)))
        co_yield KestrumEngine::WaitForEndOfFrame::New();
}

CORVANE_DEFINE_CLASS(ServerTimeKeeper, GameAssembly, "", "ServerTimeKeeper",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(System::DateTime)>("Invoke"))
CORVANE_DEFINE_CLASS(TimeSyncRequest, GameAssembly, "", "TimeSyncRequest",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(keeper, corvane::kFieldPrivate),
                     CORVANE_FIELD(completion, corvane::kFieldPrivate), CORVANE_METHOD(OnServerTime),
                     CORVANE_METHOD(WaitForTimeSync))
