/*
 * Posts one value for the signed-in account and turns the answer into a result code and a
 * converted object. Send stores the callback and conversion in an AccountRequest and binds its
 * OnResponse to the post made through BackendClient. OnResponse maps the status, converts the body
 * of a successful answer and then calls the callback.
 */
#include "Game/Model/Backend/AccountRequest.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/BackendText.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/Exceptions.h"

namespace
{
// Statuses without a case of their own, such as 500, become Failed. So does 200, which OnResponse
// replaces once the conversion has worked.
AccountRequestResult ResultOfFailure(int32_t status)
{
    switch (status)
    {
    case 404: return AccountRequestResult::NotFound;
    case 400: return AccountRequestResult::BadRequest;
    case 410: return AccountRequestResult::Gone;
    default: return AccountRequestResult::Failed;
    }
}
}

void AccountRequestCallback::Invoke(AccountRequestResult result, corvane::Object* value)
{
    // The result is a value and goes in by address; the object goes in as its own pointer, which
    // may be null.
    void* arguments[] = {&result, value};
    MulticastDelegate::Invoke(arguments);
}

void AccountRequest::Send(corvane::Object* value, AccountRequestCallback* callback, Conversion convert)
{
    auto* request = static_cast<AccountRequest*>(corvane::NewObject(corvane::ClassOf<AccountRequest>()));
    request->callback = callback;
    request->convert = convert;
    corvane::String* url = BackendClient::Url(corvane::String::New(BackendProtocol::kAccountValuePath));
    corvane::String* accountId = corvane::Required(AccountRecord::get_Instance()).get_AccountId();
    // Has to come before the post: BackendClient refuses an empty authorisation header with status
    // 400, which would reach the caller as BadRequest instead of NoAccount.
    if (corvane::String::IsNullOrEmpty(accountId))
    {
        // This answer arrives before Send returns, unlike one that waits for the network.
        corvane::Required(callback).Invoke(AccountRequestResult::NoAccount, nullptr);
        return;
    }
    auto* headers = BackendHeaders::New();
    headers->Add(corvane::String::New(BackendProtocol::kAuthorizationHeader), accountId);
    auto* fields = BackendFields::New();
    fields->Add(corvane::String::New(BackendProtocol::kValueField), value);
    // The delegate carries the request object, which is how OnResponse gets back to the callback
    // and conversion. The method is looked up by name and parameter count, so renaming it means
    // changing this text too.
    BackendClient::PostAuthorized(url, fields, headers,
                                  static_cast<BackendResponseCallback*>(System::MulticastDelegate::New(
                                      corvane::ClassOf<BackendResponseCallback>(), request,
                                      *corvane::ClassOf<AccountRequest>().FindMethod("OnResponse", 1))));
}

void AccountRequest::OnResponse(BackendResponse* response)
{
    corvane::Required(response);
    // Set for the failing case first; only a finished conversion overwrites it with Success.
    AccountRequestResult result = ResultOfFailure(response->StatusCode);
    corvane::Object* value = nullptr;
    if (response->get_IsSuccess())
    {
        try
        {
            // If the conversion raises, value stays null and Success is never set. A conversion
            // that returns null without raising still counts as Success, so callbacks must expect
            // that pair.
            value = convert(response->Text);
            result = AccountRequestResult::Success;
        }
        catch (const corvane::ScriptThrow& thrown)
        {
            GameLog::Error(corvane::String::Concat(corvane::String::New(kUnconvertibleBody), response->Text));
            GameLog::LogException(corvane::String::New(kConversionContext), thrown.GetException());
            result = AccountRequestResult::Failed;
        }
    }
    // Stopping the exception here keeps a failing callback from unwinding into the client code
    // that delivered the answer.
    try
    {
        corvane::Required(callback).Invoke(result, value);
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        GameLog::LogException(corvane::String::New(kCallbackContext), thrown.GetException());
    }
}

// The value names are listed by hand, so a new result needs an entry here as well as in the enum.
CORVANE_DEFINE_ENUM(AccountRequestResult, GameAssembly, "", "AccountRequestResult", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(Success), CORVANE_ENUM_VALUE(NotFound), CORVANE_ENUM_VALUE(BadRequest),
                    CORVANE_ENUM_VALUE(Gone), CORVANE_ENUM_VALUE(NoAccount), CORVANE_ENUM_VALUE(Failed))
CORVANE_DEFINE_CLASS(AccountRequestCallback, GameAssembly, "", "AccountRequestCallback",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(AccountRequestResult, corvane::Object*)>("Invoke"))
CORVANE_DEFINE_CLASS(AccountRequest, GameAssembly, "", "AccountRequest", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_FIELD(callback, corvane::kFieldPrivate), CORVANE_METHOD(OnResponse))
