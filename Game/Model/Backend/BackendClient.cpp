/*
 * Sends the game's backend requests and handles their outcome. The GET and POST methods first
 * check the authorisation header, then hand the request to the shared transport, which is created
 * on first use. Finished sendings come back through Dispatch, which builds the response, reports a
 * failure and calls the callback last. The list helpers read a successful answer's body and turn
 * exceptions into log entries, and RedactUrl prepares the URLs for those logs.
 */
#include "Game/Model/Backend/BackendClient.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/Coroutines.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Backend/BackendJson.h"
#include "Game/Model/Backend/BackendText.h"
#include "Game/Model/Backend/HttpTransport.h"
#include "Game/Model/Backend/RequestRecord.h"
#include "Game/Model/Stats/AppSettingsData.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/System/Uri.h"
#include "ScriptAPI/Coroutines/Coroutine.h"
#include "ScriptAPI/Logging/Debug.h"

using BackendText::Of;
using BackendText::Utf8;

namespace
{
constexpr char kGetRefusedName[] = "BackendClient.SendAuthorized";
constexpr char kPostRefusedName[] = "BackendClient.PostAuthorized";
constexpr char kEmptyAuthorizationReason[] = "The authorisation header is present but empty";
constexpr char kNotSentText[] = "Not sent: the account has no identifier yet";
constexpr char kCompletionPrefix[] = "Backend ";
constexpr char kCompletionUrlSeparator[] = " ";
constexpr char kCompletionErrorPrefix[] = " failed: ";
constexpr char kFailureStatus[] = "Backend request failed with status ";
constexpr char kFailureError[] = ", error ";
constexpr char kFailureUrl[] = ", url ";
constexpr char kAnswerBodyPrefix[] = "Backend answer: ";
constexpr char kFailureReportName[] = "BackendRequestFailed";
constexpr char kListError[] = "Backend list could not be read under the key ";
constexpr char kListIndex[] = " at index ";
constexpr char kListUrl[] = " from ";
constexpr char kListException[] = "Backend list item conversion, key ";
// Single characters, so they can be searched for and appended. In a sum, one of the first two
// operands must be a std::string, or their character codes are added instead.
constexpr char kQueryOpening = '?';
constexpr char kQueryPairing = '=';
constexpr char kQueryJoining = '&';

// A null callback is allowed and means that nobody waits for the answer.
void InvokeCallback(BackendResponseCallback* callback, BackendResponse* response)
{
    if (callback != nullptr)
        callback->Invoke(response);
}
}

const char* BackendClient::MethodLabel(RequestRecord* record)
{
    // A null record counts as a GET.
    return record != nullptr && record->Body != nullptr ? kPostLabel : kGetLabel;
}

IBackendTransport* BackendClient::get_Transport()
{
    // Setting the transport to null later makes the next call create a new HttpTransport.
    if (transport == nullptr)
        transport = HttpTransport::New();
    return transport;
}

AppSettingsData* BackendClient::GetEndpoint()
{
    // A build without settings has no backend: its requests fail like any unreachable one.
    return AppSettingsData::Find();
}

corvane::String* BackendClient::get_BaseAddress()
{
    AppSettingsData* endpoint = GetEndpoint();
    if (endpoint == nullptr || endpoint->backendBaseAddress == nullptr)
        return corvane::String::Empty();
    return endpoint->backendBaseAddress;
}

corvane::String* BackendClient::Url(corvane::String* path)
{
    // The slash is added without trimming, so a base address that ends in one gives two in a row.
    // With no base address the result is just "/" and the path.
    return Of(Utf8(get_BaseAddress()) + "/" + Utf8(path));
}

corvane::String* BackendClient::EscapeValue(corvane::String* text)
{
    return text != nullptr ? System::Uri::EscapeDataString(text) : corvane::String::Empty();
}

// Splits the URL at the first "?" and treats both halves separately. For example,
// "/list?id=7&name=Al" becomes "/list?id=***&name=***".
corvane::String* BackendClient::RedactUrl(corvane::String* url)
{
    std::string text = Utf8(url);
    const size_t queryStart = text.find(kQueryOpening);
    // Without a query queryStart is npos, and substr then takes the whole text.
    std::string path = text.substr(0, queryStart);
    const size_t token = path.find(BackendProtocol::kTokenPiece);
    // Cuts right after the token piece, so all later path segments vanish behind one mark. The -1
    // leaves out the terminating zero that sizeof counts.
    if (token != std::string::npos)
        path = path.substr(0, token + sizeof(BackendProtocol::kTokenPiece) - 1) + kRedactedMark;
    if (queryStart == std::string::npos)
        return Of(path);
    // Every value of the query may be private; the keys say enough.
    std::string query;
    size_t at = queryStart + 1;
    // The bound includes the size itself, so an empty piece after a trailing "&" gets a pass of
    // its own. find then gives npos, substr gives empty text, and at moves past the size, which
    // ends the loop.
    while (at <= text.size())
    {
        size_t end = text.find(kQueryJoining, at);
        if (end == std::string::npos)
            end = text.size();
        const std::string pair = text.substr(at, end - at);
        const size_t pairing = pair.find(kQueryPairing);
        // Keeps the key and its "=" and replaces the rest. A piece without "=" counts as a key and
        // stays whole.
        query += pairing == std::string::npos ? pair : pair.substr(0, pairing + 1) + kRedactedMark;
        if (end < text.size())
            query += kQueryJoining;
        at = end + 1;
    }
    return Of(path + kQueryOpening + query);
}

// Returns true when the request was refused; the callback has then already been called and the
// caller must send nothing. A missing header passes, as does one with text; only a header that is
// present and empty is refused.
bool BackendClient::RefusedForEmptyAuthorization(corvane::String* url, BackendHeaders* headers,
                                                 BackendResponseCallback* callback, const char* reportName)
{
    corvane::String* value = nullptr;
    // TryGetValue must come first, as it fills the value that the second test reads.
    if (!corvane::Required(headers).TryGetValue(corvane::String::New(BackendProtocol::kAuthorizationHeader), &value) ||
        !corvane::String::IsNullOrEmpty(value))
        return false;
    GameLog::ReportException(corvane::String::New(reportName), corvane::String::New(kEmptyAuthorizationReason),
                             corvane::String::Empty());
    // A made-up answer with status 400, delivered before the sending method returns. It does not
    // pass through Dispatch, so ReportFailure adds no second report.
    InvokeCallback(callback, BackendResponse::New(url, 400, corvane::String::New(kNotSentText), nullptr));
    return true;
}

void BackendClient::SendAuthorized(corvane::String* url, BackendHeaders* headers, BackendResponseCallback* callback)
{
    if (RefusedForEmptyAuthorization(url, headers, callback, kGetRefusedName))
        return;
    get_Transport()->Get(url, headers, callback);
}

void BackendClient::SendAuthorized(corvane::String* url, BackendResponseCallback* callback)
{
    // A new header set has no authorisation entry, so the check lets it pass.
    SendAuthorized(url, BackendHeaders::New(), callback);
}

void BackendClient::PostAuthorized(corvane::String* url, BackendFields* fields, BackendHeaders* headers,
                                   BackendResponseCallback* callback)
{
    if (RefusedForEmptyAuthorization(url, headers, callback, kPostRefusedName))
        return;
    get_Transport()->PostForm(url, fields, headers, callback);
}

void BackendClient::PostAuthorized(corvane::String* url, BackendFields* fields, BackendResponseCallback* callback)
{
    PostAuthorized(url, fields, BackendHeaders::New(), callback);
}

void BackendClient::GetWithQuery(corvane::String* url, Parameters* parameters, BackendHeaders* headers,
                                 BackendResponseCallback* callback)
{
    // The URL must not have a query yet, since "?" is always added. The pairs a=1 and b="x y" give
    // "?a=1&b=x%20y&"; the last "&" stays, and no pairs at all leave a bare "?".
    std::string text = Utf8(url) + kQueryOpening;
    for (auto pair : corvane::Required(parameters))
        text += Utf8(EscapeValue(pair.key)) + kQueryPairing + Utf8(EscapeValue(pair.value)) + kQueryJoining;
    SendAuthorized(Of(text), headers, callback);
}

KestrumEngine::Coroutine* BackendClient::Resend(RequestRecord* record, BackendResponseCallback* callback)
{
    // Counted before the transport gets the record, so RetryLater already sees the new number: 1
    // on the first resend of a record that started at 0.
    record->RetryCount += 1;
    return Coroutines::Start(get_Transport()->RetryLater(callback, record));
}

void BackendClient::LogCompletion(corvane::String* url, corvane::String* error, RequestRecord* record)
{
    // The label is wrapped in a std::string because two character pointers cannot be added. A
    // failed sending reads like "Backend POST /save?id=*** failed: timeout".
    std::string line =
        kCompletionPrefix + std::string(MethodLabel(record)) + kCompletionUrlSeparator + Utf8(RedactUrl(url));
    if (!corvane::String::IsNullOrEmpty(error))
        line += kCompletionErrorPrefix + Utf8(error);
    GameLog::Breadcrumb(Of(line));
}

void BackendClient::Dispatch(corvane::String* url, int32_t status, corvane::String* text, corvane::String* error,
                             BackendHeaders* headers, BackendResponseCallback* callback, RequestRecord* record)
{
    BackendResponse* response = nullptr;
    // The error text decides, not the status. Without an error the response carries 200 whatever
    // status was passed in, so a 204 also arrives as 200.
    if (corvane::String::IsNullOrEmpty(error))
        response = BackendResponse::New(url, 200, text, headers);
    else
    {
        response = BackendResponse::New(url, status, text, error, headers);
        // Attached before the report, so that both the failure handling and the callback can reach
        // the record.
        response->Request = record;
        ReportFailure(response);
    }
    // Comes last, so the failure is logged and an unauthorised session handled before the caller
    // reacts.
    InvokeCallback(callback, response);
}

void BackendClient::ReportFailure(BackendResponse* response)
{
    // An unauthorised answer goes to the session handling alone and skips the log entries below.
    if (response->StatusCode == 401)
    {
        HandleUnauthorized(response);
        return;
    }
    GameLog::Warning(Of(kFailureStatus + std::to_string(response->StatusCode) + kFailureError + Utf8(response->Error) +
                        kFailureUrl + Utf8(RedactUrl(response->Url))));
    KestrumEngine::Debug::LogWarning(Of(kAnswerBodyPrefix + Utf8(response->Text)));
    // Status 0 means that no HTTP status came back. Such a failure is only logged as a warning,
    // while a 500 is also reported as an exception.
    if (response->StatusCode != 0)
        GameLog::ReportException(corvane::String::New(kFailureReportName), response->Error, corvane::String::Empty());
}

// Gives null for a failed answer, a body without the done status or a body that raises while being
// read. Only the last of these is logged here. ParseList turns null into an empty list.
BackendClient::Items* BackendClient::ReadListItems(BackendResponse* response, corvane::String* key)
{
    if (!corvane::Required(response).get_IsSuccess())
        return nullptr;
    try
    {
        BackendJson::JsonObject* body = BackendJson::ReadObject(response->Text);
        if (!BackendJson::HasDoneStatus(body))
            return nullptr;
        return BackendJson::AsList(body->get_Item(key));
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // The index -1 says that the whole list failed and not a single item.
        LogSkippedItem(response, key, -1, thrown.GetException());
        return nullptr;
    }
}

void BackendClient::LogSkippedItem(BackendResponse* response, corvane::String* key, int32_t index,
                                   System::Exception* exception)
{
    std::string line = kListError + Utf8(key);
    // Index 0 is a real item, so only negative values leave the position out. The third item under
    // "stores" logs "under the key stores at index 2".
    if (index >= 0)
        line += kListIndex + std::to_string(index);
    GameLog::Error(Of(line + kListUrl + Utf8(RedactUrl(response->Url))));
    KestrumEngine::Debug::LogWarning(Of(kAnswerBodyPrefix + Utf8(response->Text)));
    GameLog::LogException(Of(kListException + Utf8(key)), exception);
}

void BackendSessionError::Invoke(corvane::String* message, BackendResponse* response, bool fatal)
{
    // The array is untyped, so its order and the address taken of the bool must match the
    // signature registered below.
    void* arguments[] = {message, response, &fatal};
    MulticastDelegate::Invoke(arguments);
}

CORVANE_DEFINE_CLASS(BackendSessionError, GameAssembly, "", "BackendSessionError",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(corvane::String*, BackendResponse*, bool)>("Invoke"))
CORVANE_DEFINE_CLASS(BackendClient, GameAssembly, "", "BackendClient", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(transport, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(SessionError, corvane::kFieldPublic), CORVANE_METHOD(get_BaseAddress),
                     CORVANE_METHOD(Url), CORVANE_METHOD(EscapeValue), CORVANE_METHOD(RedactUrl),
                     CORVANE_METHOD(GetWithQuery), CORVANE_METHOD(Resend), CORVANE_METHOD(LogCompletion),
                     CORVANE_METHOD(Dispatch), CORVANE_METHOD(ReportFailure), CORVANE_METHOD(HandleUnauthorized),
                     CORVANE_METHOD(RaiseSessionError), CORVANE_METHOD(ReadErrorCode))
