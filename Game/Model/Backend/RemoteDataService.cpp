/*
 * Fetches the backend's clock and reports it through a callback as a success flag and a universal
 * time. FetchServerTime puts the callback into a new ServerTimeRequest and binds that object's
 * OnResponse as the completion, so overlapping calls keep their callbacks apart. OnResponse turns
 * the body into a time, and ServerTimeCallback::Invoke passes the result on to the delegate.
 */
#include "Game/Model/Backend/RemoteDataService.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/BackendJson.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/Exceptions.h"

void ServerTimeCallback::Invoke(bool success, System::DateTime serverTime)
{
    // Both parameters are values, so their addresses are passed; the pointers are good only for
    // the duration of this call.
    void* arguments[] = {&success, &serverTime};
    MulticastDelegate::Invoke(arguments);
}

void ServerTimeRequest::OnResponse(BackendResponse* response)
{
    bool success = false;
    System::DateTime time = System::DateTime::get_MinValue();
    if (response->get_IsSuccess())
    {
        try
        {
            corvane::Object* value = BackendJson::ReadObject(response->Text)
                                         ->get_Item(corvane::String::New(BackendProtocol::kServerTimeKey));
            // The class must be exactly String. A null or a number raises here, and the catch
            // below turns that into an ordinary failure.
            if (value == nullptr || &value->GetClass() != &corvane::ClassOf<corvane::String>())
                corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidCastException",
                                        "The backend's time is not a text");
            // An offset in the text is resolved here: 12:00 at +02:00 is handed on as 10:00
            // universal time. The flag is set after the parse, so a text that does not parse
            // leaves it false.
            time = System::DateTime::Parse(static_cast<corvane::String*>(value)).ToUniversalTime();
            success = true;
        }
        catch (const corvane::ScriptThrow& thrown)
        {
            GameLog::LogException(corvane::String::New(RemoteDataService::kUnreadableTime), thrown.GetException());
            time = System::DateTime::get_MinValue();
        }
    }
    // The callback runs outside the try, so an exception thrown by a listener is not logged as an
    // unreadable time.
    if (callback != nullptr)
        callback->Invoke(success, time);
}

void RemoteDataService::FetchServerTime(ServerTimeCallback* callback)
{
    auto* request = static_cast<ServerTimeRequest*>(corvane::NewObject(corvane::ClassOf<ServerTimeRequest>()));
    request->callback = callback;
    // OnResponse is found by name and parameter count, so the text here and the method entry in
    // the class definition below must stay in step.
    auto* completion = static_cast<BackendResponseCallback*>(
        System::MulticastDelegate::New(corvane::ClassOf<BackendResponseCallback>(), request,
                                       *corvane::ClassOf<ServerTimeRequest>().FindMethod("OnResponse", 1)));
    BackendClient::SendAuthorized(BackendClient::Url(corvane::String::New(BackendProtocol::kTimePath)),
                                  BackendHeaders::New(), completion);
}

CORVANE_DEFINE_CLASS(ServerTimeCallback, GameAssembly, "", "ServerTimeCallback",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(bool, System::DateTime)>("Invoke"))
CORVANE_DEFINE_CLASS(ServerTimeRequest, GameAssembly, "", "ServerTimeRequest",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(callback, corvane::kFieldPrivate),
                     CORVANE_METHOD(OnResponse))
CORVANE_DEFINE_CLASS(RemoteDataService, GameAssembly, "", "RemoteDataService",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(FetchServerTime))
