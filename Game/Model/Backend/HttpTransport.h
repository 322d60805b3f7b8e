#pragma once

#include "Game/Model/Backend/BackendTransport.h"

namespace KestrumEngine
{
class WWW;
}

// One sending in flight: the request, the callback until it has been called, the record, and
// whether the time-out answered first.
class HttpSending : public corvane::Object
{
    CORVANE_CLASS(HttpSending, corvane::Object)

    static HttpSending* New(KestrumEngine::WWW* request, BackendResponseCallback* callback, RequestRecord* record);
    // The time-out came first: the request is aborted and the callback hears 408 (with the record,
    // so that the caller may retry).
    void OnTimeout();

    KestrumEngine::WWW* request = nullptr;
    BackendResponseCallback* callback = nullptr;
    RequestRecord* record = nullptr;
    bool timedOut = false;
    KestrumEngine::Coroutine* timeoutHandle = nullptr;
};

// The backend's HTTP transport over the engine's download object: each sending runs in a
// coroutine on the global runner, races the endpoint's time-out and reports once to
// BackendClient. The application identifier and client version headers go with every request;
// the caller's dictionaries are never changed.
class HttpTransport : public IBackendTransport
{
    CORVANE_CLASS(HttpTransport, IBackendTransport)

    static HttpTransport* New();

    KestrumEngine::Coroutine* Get(corvane::String* url, BackendHeaders* headers,
                                  BackendResponseCallback* callback) override;
    KestrumEngine::Coroutine* PostForm(corvane::String* url, BackendFields* fields, BackendHeaders* headers,
                                       BackendResponseCallback* callback) override;
    // Waits kRetryDelaySeconds, then sends the record's URL, body and headers exactly as recorded.
    corvane::Object* RetryLater(BackendResponseCallback* callback, RequestRecord* record) override;

    static KestrumEngine::Coroutine* StartSend(KestrumEngine::WWW* request, BackendResponseCallback* callback,
                                               RequestRecord* record);
    // 200 without an error; else the status line's code, 0 without one.
    static int32_t StatusFromHeaders(BackendHeaders* headers, corvane::String* error);
    // The code of "protocol code reason"; 0 (with a warning) for anything else.
    static int32_t ParseStatusLine(corvane::String* line);
    // The endpoint's time-out of one request.
    static float TimeoutSeconds();

    static constexpr float kRetryDelaySeconds = 5.0f;
    static constexpr float kDefaultTimeoutSeconds = 15.0f;
    static constexpr char kTimeoutText[] = "The backend did not answer in time";
    static constexpr char kTimeoutError[] = "Request timed out";
};
