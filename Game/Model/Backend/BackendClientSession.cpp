/*
 * Decides whether a backend answer ends the player's session and tells the game about it.
 * HandleUnauthorized reads the error code from the answer's body, logs the account out when that
 * code means an expired session, and passes on to RaiseSessionError, which logs a report and then
 * calls the SessionError delegate with a localized message. ReadErrorCode shares the same parser
 * for callers that only need the number.
 */
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/BackendJson.h"
#include "Game/Model/Backend/BackendText.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Game/Model/Presentation/Localization.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/System/Convert.h"

// The session side of the backend client: answers that end the session, and the session error.

using BackendText::Of;
using BackendText::Utf8;

namespace
{
constexpr char kUnauthorizedPrefix[] = "Backend answered unauthorised: ";
constexpr char kUnreadableUnauthorized[] = "The unauthorised answer's error code could not be read";
constexpr char kExpiredPrefix[] = "Backend session expired: ";
constexpr char kSessionErrorPrefix[] = "Backend session error: ";
constexpr char kSessionReportUrl[] = " url ";
constexpr char kSessionReportError[] = " error ";
constexpr char kSessionReportStatus[] = " status ";
constexpr char kSessionErrorName[] = "BackendSessionError";
constexpr char kNoErrorCode[] = "The backend answer holds no error code: ";

// Raises a script exception when the text is not a JSON object or lacks the key, so both callers
// wrap it in a try block.
int32_t ErrorCodeOf(corvane::String* text)
{
    BackendJson::JsonObject* body = BackendJson::ReadObject(text);
    return System::Convert::ToInt32(body->get_Item(corvane::String::New(BackendProtocol::kErrorCodeKey)));
}
}

void BackendClient::HandleUnauthorized(BackendResponse* response)
{
    corvane::String* text = response->Text;
    // A body that does not mention the key is dropped before parsing, so it leaves no exception in
    // the log.
    if (text == nullptr || !text->Contains(corvane::String::New(BackendProtocol::kErrorCodeKey)))
        return;
    GameLog::Info(Of(kUnauthorizedPrefix + Utf8(text)));
    int32_t code = -1;
    try
    {
        code = ErrorCodeOf(text);
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // An unreadable body does not end the session, and the request's caller still hears it.
        GameLog::LogException(corvane::String::New(kUnreadableUnauthorized), thrown.GetException());
        return;
    }
    if (code != BackendProtocol::kErrorSessionExpired)
        return;
    AccountRecord* account = AccountRecord::get_Instance();
    if (!account->HasAccountId())
        return;
    // Logout comes first, so SessionError handlers run after the account has been logged out.
    account->Logout();
    RaiseSessionError(corvane::String::New(kSessionExpiredKey), response, true);
}

void BackendClient::RaiseSessionError(corvane::String* messageKey, BackendResponse* response, bool fatal)
{
    // Compares the key's text, not its address. An expired session is logged as a warning, while
    // any other key is reported as an exception.
    const bool expired = Utf8(messageKey) == kSessionExpiredKey;
    const std::string report = (expired ? kExpiredPrefix : kSessionErrorPrefix) + Utf8(messageKey) + kSessionReportUrl +
                               Utf8(RedactUrl(response->Url)) + kSessionReportError + Utf8(response->Error) +
                               kSessionReportStatus + std::to_string(response->StatusCode);
    if (expired)
        GameLog::Warning(Of(report));
    else
        GameLog::ReportException(corvane::String::New(kSessionErrorName), Of(report), corvane::String::Empty());
    corvane::String* message = Localization::Get(messageKey);
    if (SessionError != nullptr)
        SessionError->Invoke(message, response, fatal);
}

// An unreadable body gives -1, which a caller cannot tell from a real code of -1.
int32_t BackendClient::ReadErrorCode(BackendResponse* response)
{
    try
    {
        return ErrorCodeOf(response->Text);
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        GameLog::Info(Of(kNoErrorCode + Utf8(thrown.GetException()->get_Message())));
        return -1;
    }
}
