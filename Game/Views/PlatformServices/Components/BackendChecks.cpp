/*
 * Two components that test the backend client with real requests and report through SelfCheck.
 * Each gives the client a delegate bound to its own OnResponse, and results come back through
 * that. The status check is a coroutine that sends one request at a time and waits for
 * lastResponse to be filled. The resend check has no coroutine: its callback either asks for
 * another try or judges the final count.
 */
#include "Game/Views/PlatformServices/Components/BackendChecks.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/BackendResponse.h"
#include "Game/Model/Backend/BackendTransport.h"
#include "Game/Model/Backend/RequestRecord.h"
#include "Game/Views/PlatformServices/SelfCheck.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"

#include <string>

namespace
{
// Finds the handler by name and parameter count, so OnResponse must stay registered with one
// parameter in both class definitions below.
BackendResponseCallback* CheckCallback(corvane::Object* target, const corvane::Class& klass)
{
    return static_cast<BackendResponseCallback*>(System::MulticastDelegate::New(
        corvane::ClassOf<BackendResponseCallback>(), target, *klass.FindMethod("OnResponse", 1)));
}

std::string ServicePath(const char* path)
{
    return std::string(BackendProtocol::kServiceSegment) + "/" + path;
}
}

corvane::String* BackendStatusCheck::StatusUrl(int32_t code)
{
    return BackendClient::Url(
        corvane::String::New((ServicePath(BackendProtocol::kStatusGetPath) + std::to_string(code)).c_str()));
}

corvane::String* BackendStatusCheck::StatusPostUrl()
{
    return BackendClient::Url(corvane::String::New(ServicePath(BackendProtocol::kStatusPostPath).c_str()));
}

void BackendStatusCheck::Start()
{
    StartCoroutine(Run());
}

// Expecting 403 and receiving 500 gives the text "Backend status check: expected 403, got 500".
// The caller must have waited for a response first, since lastResponse is read without a test.
void BackendStatusCheck::AssertStatus(int32_t expected)
{
    const int32_t actual = lastResponse->StatusCode;
    const std::string message = kExpectedText + std::to_string(expected) + kActualText + std::to_string(actual);
    SelfCheck::Assert(get_gameObject(), actual == expected, corvane::String::New(message.c_str()));
}

corvane::Enumerator BackendStatusCheck::Run()
{
    // One delegate serves all twelve requests, a GET and a POST for each of the six codes.
    if (m_Callback == nullptr)
        m_Callback = CheckCallback(this, corvane::ClassOf<BackendStatusCheck>());
    for (const int32_t code : kCodes)
    {
        // Null means "not answered yet". It is set before the send, so that a response delivered
        // during the send call itself is not wiped out.
        lastResponse = nullptr;
        BackendClient::SendAuthorized(StatusUrl(code), m_Callback);
        while (lastResponse == nullptr)
            co_yield nullptr;
        AssertStatus(code);

        // Without this second clearing the GET's response would end the wait for the POST at once
        // and be checked in its place.
        lastResponse = nullptr;
        auto* fields = BackendFields::New();
        fields->Add(corvane::String::New(BackendProtocol::kStatusCodeField),
                    corvane::String::New(std::to_string(code).c_str()));
        BackendClient::PostAuthorized(StatusPostUrl(), fields, m_Callback);
        while (lastResponse == nullptr)
            co_yield nullptr;
        AssertStatus(code);
    }
    SelfCheck::Pass(get_gameObject());
}

void BackendResendCheck::Start()
{
    resendCount = 0;
    m_Callback = CheckCallback(this, corvane::ClassOf<BackendResendCheck>());
    BackendClient::SendAuthorized(BackendStatusCheck::StatusUrl(kTimedOutCode), m_Callback);
}

void BackendResendCheck::OnResponse(BackendResponse* response)
{
    if (response == nullptr || response->get_IsSuccess())
        return;
    // The same callback goes along with the retry, so the answer to a resend arrives here again.
    // With five resends this method runs six times: five calls count up, and the sixth is refused
    // a retry and goes on to the verdict.
    if (response->TryRetry(m_Callback, false))
    {
        ++resendCount;
        return;
    }
    KestrumEngine::GameObject* object = get_gameObject();
    // A missing request record gives -1, which no resend count can equal, so it cannot pass for a
    // request with zero retries.
    const int32_t counted = response->Request != nullptr ? response->Request->RetryCount : -1;
    SelfCheck::Assert(object, resendCount > 0, corvane::String::New("The request was never resent"));
    SelfCheck::Assert(object, resendCount == counted,
                      corvane::String::New("The resends differ from the request's own count"));
    SelfCheck::Assert(object, counted == kExpectedResends,
                      corvane::String::New("The request was not resent exactly five times"));
    SelfCheck::Pass(object);
}

CORVANE_DEFINE_CLASS(BackendStatusCheck, GameAssembly, "", "BackendStatusCheck", corvane::kClassPublic,
                     CORVANE_FIELD(lastResponse, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Callback, corvane::kFieldPrivate), CORVANE_METHOD(Start),
                     CORVANE_METHOD(OnResponse))
CORVANE_DEFINE_CLASS(BackendResendCheck, GameAssembly, "", "BackendResendCheck", corvane::kClassPublic,
                     CORVANE_FIELD(resendCount, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Callback, corvane::kFieldPrivate), CORVANE_METHOD(Start),
                     CORVANE_METHOD(OnResponse))
