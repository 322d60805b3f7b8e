/*
 * Holds the outcome of a backend request and lets callers read fields from it or send the request
 * again. The New overloads settle the error text and URL, so later code can rely on them.
 * ReadTimeField and ReadIntField both go through ReadBodyField, which turns unreadable bodies into
 * a fallback value. TryRetry passes the recorded request to BackendClient::Resend, so it works
 * only once Request has been set.
 */
#include "Game/Model/Backend/BackendResponse.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/BackendJson.h"
#include "Game/Model/Backend/BackendText.h"
#include "Game/Model/Backend/RequestRecord.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Convert.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Logging/Debug.h"

using BackendText::Of;
using BackendText::Utf8;

namespace
{
// Sent at most six times: the first sending and five retries.
constexpr int32_t kMaxRetryCount = 4;
constexpr int32_t kNotReachable = 0;
constexpr char kFieldError[] = "Backend answer field ";
constexpr char kFieldErrorUrl[] = " could not be read from ";
constexpr char kFieldBody[] = "Backend answer: ";
constexpr char kFieldException[] = "Backend answer field ";

// The value of the field of a done body, through the conversion; the fallback for any other body.
// A body that cannot be read is logged and gives the fallback too.
template<class T, class Convert>
T ReadBodyField(BackendResponse* response, corvane::String* key, T fallback, Convert&& convert)
{
    // Stands outside the try block, so a null response raises to the caller instead of giving the
    // fallback.
    corvane::Required(response);
    // A status other than 200, like a body that is not done below, gives the fallback without a
    // log entry.
    if (response->StatusCode != 200)
        return fallback;
    try
    {
        BackendJson::JsonObject* body = BackendJson::ReadObject(response->Text);
        if (!BackendJson::HasDoneStatus(body))
            return fallback;
        // The conversion runs inside the try block, so a missing key or a value of the wrong type
        // is logged and gives the fallback too.
        return convert(body->get_Item(key));
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        GameLog::Error(Of(kFieldError + Utf8(key) + kFieldErrorUrl + Utf8(BackendClient::RedactUrl(response->Url))));
        KestrumEngine::Debug::LogWarning(Of(kFieldBody + Utf8(response->Text)));
        GameLog::LogException(Of(kFieldException + Utf8(key)), thrown.GetException());
        return fallback;
    }
}
}

void BackendResponseCallback::Invoke(BackendResponse* response)
{
    void* arguments[] = {response};
    MulticastDelegate::Invoke(arguments);
}

BackendResponse* BackendResponse::New(corvane::String* url, int32_t code, corvane::String* text,
                                      BackendHeaders* headers)
{
    return New(url, code, text, nullptr, headers);
}

BackendResponse* BackendResponse::New(corvane::String* url, int32_t code, corvane::String* text, corvane::String* error,
                                      BackendHeaders* headers)
{
    auto* made = static_cast<BackendResponse*>(corvane::NewObject(corvane::ClassOf<BackendResponse>()));
    made->StatusCode = code;
    made->Text = text;
    // An error passed along with code 200 is dropped. For example, code 404 with an empty error
    // gets the shared failure text, while code 200 leaves Error null whatever was passed.
    if (code != 200)
        made->Error = corvane::String::IsNullOrEmpty(error) ? corvane::String::New(kGenericError) : error;
    // Url is never null after this, so the logging code can redact it without a check.
    made->Url = url != nullptr ? url : corvane::String::Empty();
    made->Headers = headers;
    return made;
}

bool BackendResponse::TryRetry(BackendResponseCallback* callback, bool refreshAuthorization)
{
    // The null test must come first because the next one reads the record. A RetryCount of 4 still
    // passes, since 4 > 4 is false, and 5 is refused. On refusal the callback is not called, so
    // the caller must deal with the failure itself.
    if (Request == nullptr || Request->RetryCount > kMaxRetryCount ||
        KestrumEngine::Application::get_internetReachability() == kNotReachable)
        return false;
    // Must happen before Resend, so that the repeated request carries the refreshed authorisation.
    if (refreshAuthorization)
        Request->RefreshAuthorization();
    BackendClient::Resend(Request, callback);
    return true;
}

System::DateTime BackendResponse::ReadTimeField(BackendResponse* response, corvane::String* key)
{
    return ReadBodyField(response, key, System::DateTime::get_MinValue(), [](corvane::Object* value) {
        // A null member counts as no time and gives the minimum without a log entry; a value that
        // is not a text raises, and ReadBodyField logs it.
        if (value == nullptr)
            return System::DateTime::get_MinValue();
        if (&value->GetClass() != &corvane::ClassOf<corvane::String>())
            corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidCastException",
                                    "The backend's time field is not a text");
        return System::DateTime::Parse(static_cast<corvane::String*>(value)).ToUniversalTime();
    });
}

// A result of 0 may be the field's real value or the fallback; callers cannot tell which.
int32_t BackendResponse::ReadIntField(BackendResponse* response, corvane::String* key)
{
    return ReadBodyField(response, key, 0, [](corvane::Object* value) { return System::Convert::ToInt32(value); });
}

CORVANE_DEFINE_CLASS(BackendResponseCallback, GameAssembly, "", "BackendResponseCallback",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(BackendResponse*)>("Invoke"))
CORVANE_DEFINE_CLASS(BackendResponse, GameAssembly, "", "BackendResponse", corvane::kClassPublic,
                     CORVANE_FIELD(StatusCode, corvane::kFieldPublic), CORVANE_FIELD(Text, corvane::kFieldPublic),
                     CORVANE_FIELD(Error, corvane::kFieldPublic), CORVANE_FIELD(Url, corvane::kFieldPublic),
                     CORVANE_FIELD(Headers, corvane::kFieldPublic), CORVANE_FIELD(Request, corvane::kFieldPublic),
                     CORVANE_METHOD(get_IsSuccess), CORVANE_METHOD(get_Text), CORVANE_METHOD(TryRetry),
                     CORVANE_METHOD(ReadTimeField), CORVANE_METHOD(ReadIntField))
