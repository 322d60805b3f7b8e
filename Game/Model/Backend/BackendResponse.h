#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericDictionary.h"

class BackendResponse;
class RequestRecord;

using BackendHeaders = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>;

// Receives the outcome of one backend request, exactly once.
class BackendResponseCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(BackendResponseCallback, System::MulticastDelegate)
    void Invoke(BackendResponse* response);
};

// The outcome of one backend request: the status (200 done; 0 no answer at all; 400, 403 and 408
// made here when nothing was sent or the answer never came), the body text, the error (null only
// for 200), the URL, the answer's headers and, on failures of a sending, the request for sending
// it again.
class BackendResponse : public corvane::Object
{
    CORVANE_CLASS(BackendResponse, corvane::Object)

    // The error is the shared failure text unless the code is 200.
    static BackendResponse* New(corvane::String* url, int32_t code, corvane::String* text, BackendHeaders* headers);
    // The given error, or the shared failure text when it is null or empty; none for 200.
    static BackendResponse* New(corvane::String* url, int32_t code, corvane::String* text, corvane::String* error,
                                BackendHeaders* headers);

    bool get_IsSuccess() { return StatusCode == 200; }
    corvane::String* get_Text() { return Text; }

    // Sends the recorded request again after a pause, the callback hearing its outcome: refused
    // (false) without a record, after five retries or without a network. With refresh the record
    // first carries the current account identifier.
    bool TryRetry(BackendResponseCallback* callback, bool refreshAuthorization);

    // One field of a done body (status 200, body status 100): a date-time in universal time, or
    // the minimum date-time; an integer, or 0. A body that cannot be read is logged.
    static System::DateTime ReadTimeField(BackendResponse* response, corvane::String* key);
    static int32_t ReadIntField(BackendResponse* response, corvane::String* key);

    static constexpr char kGenericError[] = "The backend request failed";

    int32_t StatusCode = 0;
    corvane::String* Text = nullptr;
    corvane::String* Error = nullptr;
    corvane::String* Url = nullptr;
    BackendHeaders* Headers = nullptr;
    RequestRecord* Request = nullptr;
};
