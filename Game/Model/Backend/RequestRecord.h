#pragma once

#include "Game/Model/Backend/BackendResponse.h"
#include "Platform/Corvane/Array.h"

// One sent request as it went out, kept so that it can be sent again unchanged: its own copies of
// the body and of the headers (the transport's among them), so later changes of the caller's
// objects never reach it.
class RequestRecord : public corvane::Object
{
    CORVANE_CLASS(RequestRecord, corvane::Object)

    static RequestRecord* New(corvane::String* url, corvane::Array<uint8_t>* body, BackendHeaders* headers,
                              BackendResponseCallback* callback);

    // The authorisation header carries the current account identifier (added when absent).
    void RefreshAuthorization();
    // The authorisation header is present and equals the current account identifier.
    bool HasCurrentAuthorization();

    corvane::String* get_Url() { return Url; }
    corvane::Array<uint8_t>* get_Body() { return Body; }
    BackendHeaders* get_Headers() { return Headers; }
    int32_t get_RetryCount() { return RetryCount; }
    void set_RetryCount(int32_t value) { RetryCount = value; }
    BackendResponseCallback* get_Callback() { return Callback; }

    corvane::String* Url = nullptr;
    corvane::Array<uint8_t>* Body = nullptr;
    BackendHeaders* Headers = nullptr;
    int32_t RetryCount = 0;
    BackendResponseCallback* Callback = nullptr;
};
