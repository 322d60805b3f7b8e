#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/Delegate.h"

class BackendResponse;
class ScheduleParser;
class ScheduleResultCallback;

// Takes whether the backend's time was read and that time (universal; the minimum date-time when
// it was not).
class ServerTimeCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(ServerTimeCallback, System::MulticastDelegate)
    void Invoke(bool success, System::DateTime serverTime);
};

// One time request waiting for its answer.
class ServerTimeRequest : public corvane::Object
{
    CORVANE_CLASS(ServerTimeRequest, corvane::Object)

    // The callback hears (true, time) for a readable answer; any failure, an unreadable body among
    // them (logged), gives (false, minimum date-time).
    void OnResponse(BackendResponse* response);

    ServerTimeCallback* callback = nullptr;
};

// Requests for data the backend keeps for every player.
class RemoteDataService : public corvane::Object
{
    CORVANE_CLASS(RemoteDataService, corvane::Object)

    // Asks the backend for its current time, without the authorisation header; the callback is
    // called once.
    static void FetchServerTime(ServerTimeCallback* callback);
    // Asks for the schedule of the client version in the selected language, without the
    // authorisation header; the callback is told once (see ScheduleRequest).
    static void FetchSchedule(ScheduleParser* parser, corvane::String* clientVersion, ScheduleResultCallback* callback);

    static constexpr char kUnreadableTime[] = "The backend's time could not be read";
};
