#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

class BackendResponse;
class BackendResponseCallback;

// A self-check of the backend client's status codes: for each code a GET of the status path and
// a POST to the other one, each answered with that code, must come back with it.
class BackendStatusCheck : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BackendStatusCheck, KestrumEngine::CorvaneBehaviour)

public:
    static constexpr int32_t kCodes[] = {200, 403, 410, 404, 500, 408};
    static constexpr char kExpectedText[] = "Backend status check: expected ";
    static constexpr char kActualText[] = ", got ";

    void Start();
    corvane::Enumerator Run();
    void OnResponse(BackendResponse* response) { lastResponse = response; }

    // The status request's URL for the code, by GET (the code in the path) or by POST.
    static corvane::String* StatusUrl(int32_t code);
    static corvane::String* StatusPostUrl();

    BackendResponse* lastResponse = nullptr;

private:
    void AssertStatus(int32_t expected);
    BackendResponseCallback* m_Callback = nullptr;
};

// A self-check of the backend client's resend rule: a GET that keeps timing out is resent until
// the client stops, which must be after exactly five resends, each counted by the request itself.
class BackendResendCheck : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BackendResendCheck, KestrumEngine::CorvaneBehaviour)

public:
    static constexpr int32_t kTimedOutCode = 408;
    static constexpr int32_t kExpectedResends = 5;

    void Start();
    void OnResponse(BackendResponse* response);

    int32_t resendCount = 0;

private:
    BackendResponseCallback* m_Callback = nullptr;
};
