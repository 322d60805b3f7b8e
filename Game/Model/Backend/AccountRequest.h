#pragma once

#include "Game/Model/Backend/BackendJson.h"
#include "Platform/Corvane/System/Delegate.h"

class BackendResponse;

// How a request for the signed-in account ended.
enum class AccountRequestResult : int32_t
{
    Success = 0,
    NotFound = 1,
    BadRequest = 2,
    Gone = 3,
    NoAccount = 4,
    Failed = 5,
};
CORVANE_DECLARE_ENUM(AccountRequestResult)

// Takes the result and the answer's value (null unless the result is Success).
class AccountRequestCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(AccountRequestCallback, System::MulticastDelegate)
    void Invoke(AccountRequestResult result, corvane::Object* value);
};

// One value posted for the signed-in account, waiting for its answer: the caller's callback and
// the conversion of the answer's body.
class AccountRequest : public corvane::Object
{
    CORVANE_CLASS(AccountRequest, corvane::Object)

    using Conversion = corvane::Object* (*)(corvane::String* text);

    // Without an account identifier the callback hears NoAccount at once and nothing is sent.
    // Otherwise the value goes to the account path with the identifier as authorisation.
    static void Send(corvane::Object* value, AccountRequestCallback* callback, Conversion convert);
    // Only the conversion is guarded: a caller's callback that raises is logged and not called
    // again, so that one answer never reports both success and failure.
    void OnResponse(BackendResponse* response);

    static constexpr char kUnconvertibleBody[] = "The account answer could not be converted: ";
    static constexpr char kConversionContext[] = "Account request conversion";
    static constexpr char kCallbackContext[] = "Account request callback";

    AccountRequestCallback* callback = nullptr;
    Conversion convert = nullptr;
};
