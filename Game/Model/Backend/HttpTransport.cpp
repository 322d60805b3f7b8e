/*
 * Sends backend requests over the engine's WWW object and reports each outcome to a callback. Get
 * and PostForm add the transport's headers, keep what was sent in a RequestRecord and call
 * StartSend, which runs the sending as a coroutine with a timer beside it. If the download ends
 * first, the coroutine stops the timer and dispatches the answer; if the timer fires first,
 * OnTimeout reports a 408. Both share one HttpSending, whose callback is cleared before use so
 * that only one of them calls it. RetryLater builds a new request from the record and goes through
 * StartSend again.
 */
#include "Game/Model/Backend/HttpTransport.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/Coroutines.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/BackendText.h"
#include "Game/Model/Backend/RequestRecord.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Game/Model/PlatformServices/BuildConstants.h"
#include "Game/Model/Stats/AppSettingsData.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/Convert.h"
#include "ScriptAPI/Coroutines/Coroutine.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Networking/WWW.h"
#include "ScriptAPI/Networking/WebFormData.h"

#include <charconv>
#include <vector>

using BackendText::Of;
using BackendText::Utf8;

namespace
{
constexpr char kSendingPrefix[] = "Backend sending ";
constexpr char kTimeoutPrefix[] = "Backend request to ";
constexpr char kTimeoutSuffix[] = " timed out";
constexpr char kShortStatusLine[] = "Backend status line too short: ";
constexpr char kBadStatusCode[] = "Backend status code unreadable: ";
constexpr char kBadStatusLine[] = " in ";

// The transport's two headers on a copy of the given ones.
BackendHeaders* WithTransportHeaders(BackendHeaders* headers)
{
    auto* sent = BackendHeaders::New();
    for (auto pair : corvane::Required(headers))
        sent->Add(pair.key, pair.value);
    AccountRecord::get_Instance();
    corvane::String* application = AccountRecord::s_ApplicationId;
    // Setting, unlike adding, replaces an entry the given headers already hold under this key
    // instead of raising on the duplicate. A missing identifier goes out as an empty text, so the
    // header is present either way.
    sent->set_Item(corvane::String::New(BackendProtocol::kApplicationIdHeader),
                   application != nullptr ? application : corvane::String::Empty());
    sent->set_Item(corvane::String::New(BackendProtocol::kClientVersionHeader),
                   corvane::String::New(BuildConstants::kClientVersion));
    return sent;
}

corvane::Enumerator RunSending(HttpSending* sending)
{
    sending->timedOut = false;
    // The timer starts before the coroutine waits on the request, so the wait is covered from its
    // beginning. The handle is kept to stop it once the download ends.
    sending->timeoutHandle = Coroutines::InvokeAfter(
        static_cast<System::Action*>(System::MulticastDelegate::New(
            corvane::ClassOf<System::Action>(), sending, *corvane::ClassOf<HttpSending>().FindMethod("OnTimeout", 0))),
        HttpTransport::TimeoutSeconds());
    GameLog::Breadcrumb(Of(kSendingPrefix + std::string(BackendClient::MethodLabel(sending->record)) + " " +
                           Utf8(BackendClient::RedactUrl(sending->record->Url))));
    co_yield sending->request;
    // OnTimeout has already disposed of the request and dealt with the callback, so nothing of the
    // request may be read from here on.
    if (sending->timedOut)
        co_return;
    // Stopped before the request is disposed of below; a timer left running would fire later and
    // reach for a finished request.
    Coroutines::Stop(sending->timeoutHandle);
    sending->timeoutHandle = nullptr;
    KestrumEngine::WWW* request = sending->request;
    // Everything the answer needs is taken out before Dispose, which ends the use of the request.
    BackendHeaders* headers = request->get_responseHeaders();
    corvane::String* url = request->get_url();
    corvane::String* error = request->get_error();
    corvane::String* text = request->get_text();
    request->Dispose();
    BackendClient::LogCompletion(url, error, sending->record);
    BackendResponseCallback* callback = sending->callback;
    if (callback == nullptr)
        co_return;
    // Cleared before the dispatch, as OnTimeout does it: whichever path takes the callback leaves
    // null for the other.
    sending->callback = nullptr;
    BackendClient::Dispatch(url, HttpTransport::StatusFromHeaders(headers, error), text, error, headers, callback,
                            sending->record);
}

corvane::Enumerator RetryAfterPause(BackendResponseCallback* callback, RequestRecord* record)
{
    co_yield KestrumEngine::WaitForSeconds::New(HttpTransport::kRetryDelaySeconds);
    // A new WWW is needed because the earlier one was disposed of when its sending ended. The
    // recorded headers already hold the transport's two, so they are not added again, and the same
    // record goes along for a further retry.
    HttpTransport::StartSend(KestrumEngine::WWW::New(record->Url, record->Body, record->Headers), callback, record);
}
}

HttpSending* HttpSending::New(KestrumEngine::WWW* request, BackendResponseCallback* callback, RequestRecord* record)
{
    auto* made = static_cast<HttpSending*>(corvane::NewObject(corvane::ClassOf<HttpSending>()));
    made->request = request;
    made->callback = callback;
    made->record = record;
    return made;
}

void HttpSending::OnTimeout()
{
    // Read first, since the request is disposed of on the next line.
    corvane::String* url = request->get_url();
    request->Dispose();
    // Set even when there is no callback, because the coroutine tests this flag, not the callback,
    // to learn that the request is gone.
    timedOut = true;
    if (callback == nullptr)
        return;
    GameLog::Warning(Of(kTimeoutPrefix + Utf8(BackendClient::RedactUrl(url)) + kTimeoutSuffix));
    // This path calls the callback directly and not through BackendClient::Dispatch, so the
    // response is built here and given its record by hand. There are no headers to pass on.
    BackendResponse* response = BackendResponse::New(url, 408, corvane::String::New(HttpTransport::kTimeoutText),
                                                     corvane::String::New(HttpTransport::kTimeoutError), nullptr);
    response->Request = record;
    // The field is emptied before the call, so nothing the callback sets off can reach it through
    // this object a second time.
    BackendResponseCallback* called = callback;
    callback = nullptr;
    called->Invoke(response);
}

HttpTransport* HttpTransport::New()
{
    return static_cast<HttpTransport*>(corvane::NewObject(corvane::ClassOf<HttpTransport>()));
}

KestrumEngine::Coroutine* HttpTransport::Get(corvane::String* url, BackendHeaders* headers,
                                             BackendResponseCallback* callback)
{
    BackendHeaders* sent = WithTransportHeaders(headers);
    RequestRecord* record = RequestRecord::New(url, nullptr, sent, callback);
    return StartSend(KestrumEngine::WWW::New(url, nullptr, sent), callback, record);
}

KestrumEngine::Coroutine* HttpTransport::PostForm(corvane::String* url, BackendFields* fields, BackendHeaders* headers,
                                                  BackendResponseCallback* callback)
{
    // Checked here because WithTransportHeaders below gets the form's headers, not the caller's,
    // and would not notice a null. Null fields are allowed and give a form without entries.
    corvane::Required(headers);
    auto* form = KestrumEngine::WebFormData::New();
    if (fields != nullptr)
    {
        for (auto pair : *fields)
            form->AddTextField(pair.key, pair.value != nullptr ? System::Convert::ToString(pair.value)
                                                               : corvane::String::Empty());
    }
    BackendHeaders* formHeaders = form->get_headers();
    for (auto pair : *headers)
    {
        corvane::String* existing = nullptr;
        if (formHeaders->TryGetValue(pair.key, &existing))
            formHeaders->set_Item(pair.key, corvane::String::Concat(existing, pair.value));
        else
            formHeaders->Add(pair.key, pair.value);
    }
    BackendHeaders* sent = WithTransportHeaders(formHeaders);
    // The body is taken from the form once, and the record and the request share it, so a retry
    // sends the same bytes.
    corvane::Array<uint8_t>* body = form->get_data();
    RequestRecord* record = RequestRecord::New(url, body, sent, callback);
    return StartSend(KestrumEngine::WWW::New(url, body, sent), callback, record);
}

corvane::Object* HttpTransport::RetryLater(BackendResponseCallback* callback, RequestRecord* record)
{
    return RetryAfterPause(callback, record);
}

KestrumEngine::Coroutine* HttpTransport::StartSend(KestrumEngine::WWW* request, BackendResponseCallback* callback,
                                                   RequestRecord* record)
{
    return Coroutines::Start(RunSending(HttpSending::New(request, callback, record)));
}

int32_t HttpTransport::StatusFromHeaders(BackendHeaders* headers, corvane::String* error)
{
    // The absence of an error alone decides on 200; the status line is not looked at in that case.
    if (error == nullptr)
        return 200;
    corvane::String* line = nullptr;
    if (headers == nullptr || !headers->TryGetValue(corvane::String::New(KestrumEngine::WWW::kStatusKey), &line))
        return 0;
    return ParseStatusLine(line);
}

int32_t HttpTransport::ParseStatusLine(corvane::String* line)
{
    const std::string text = Utf8(line);
    std::vector<std::string> parts;
    size_t at = 0;
    // Cuts the line at each space: "HTTP/1.1 404 Not Found" gives four parts, and the second,
    // "404", is the code. Two spaces in a row give an empty part between them.
    for (size_t space = text.find(' '); space != std::string::npos; space = text.find(' ', at))
    {
        parts.push_back(text.substr(at, space - at));
        at = space + 1;
    }
    // The rest after the last space, or the whole text when it has none. "HTTP/1.1 404" therefore
    // ends with two parts and is refused as too short.
    parts.push_back(text.substr(at));
    if (parts.size() < 3)
    {
        GameLog::Warning(Of(kShortStatusLine + text));
        return 0;
    }
    int32_t code = 0;
    const std::string& digits = parts[1];
    const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
    // The end has to be compared as well, because from_chars stops at the first character that is
    // no digit and still reports success: "404x" would pass as 404. A number too large for int32_t
    // sets the failure.
    if (digits.empty() || failure != std::errc() || end != digits.data() + digits.size())
    {
        GameLog::Warning(Of(kBadStatusCode + digits + kBadStatusLine + text));
        return 0;
    }
    return code;
}

float HttpTransport::TimeoutSeconds()
{
    AppSettingsData* endpoint = BackendClient::GetEndpoint();
    // A missing endpoint and a time-out of zero or less both fall back to the default of 15
    // seconds, so a sending is not timed out at once by an unset value.
    return endpoint != nullptr && endpoint->backendTimeoutSeconds > 0.0f ? endpoint->backendTimeoutSeconds
                                                                         : kDefaultTimeoutSeconds;
}

// OnTimeout has to stay listed for HttpSending below, since RunSending looks it up by name for the
// timer's delegate.
CORVANE_DEFINE_CLASS(IBackendTransport, GameAssembly, "", "IBackendTransport",
                     corvane::kClassPublic | corvane::kClassAbstract)
CORVANE_DEFINE_CLASS(HttpSending, GameAssembly, "", "HttpSending", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_FIELD(request, corvane::kFieldPrivate), CORVANE_FIELD(callback, corvane::kFieldPrivate),
                     CORVANE_FIELD(record, corvane::kFieldPrivate), CORVANE_FIELD(timedOut, corvane::kFieldPrivate),
                     CORVANE_FIELD(timeoutHandle, corvane::kFieldPrivate), CORVANE_METHOD(OnTimeout))
CORVANE_DEFINE_CLASS(HttpTransport, GameAssembly, "", "HttpTransport", corvane::kClassPublic, CORVANE_METHOD(StartSend),
                     CORVANE_METHOD(StatusFromHeaders), CORVANE_METHOD(ParseStatusLine))
