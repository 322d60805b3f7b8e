/*
 * These functions let scripts create, configure, begin and read a web request and attach handlers
 * to it. Native pointers are kept in the script objects' native records and are reference counted,
 * so each destroy function empties the record and then releases its reference. Setters go through
 * CreatedRequestOf, which admits changes only before the request is sent, while getters use
 * RequestOf and work in any state. Result codes from the native request become script exceptions
 * through RaiseResultCode.
 */
#include "Bindings/AsyncOperationNatives.h"
#include "Bindings/NativeFamilies.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Networking/WebRequest/DownloadHandler.h"
#include "Runtime/Networking/WebRequest/KestrumWebRequest.h"
#include "Runtime/Networking/WebRequest/KestrumWebRequestAsyncOperation.h"
#include "Runtime/Networking/WebRequest/UploadHandler.h"
#include "Runtime/Networking/WebRequest/WebRequestResultCodes.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"

#include <string>

// The script API's web request and its handlers. Every call checks first that the native object
// still exists, then the request's state, then its arguments; refusals are script exceptions.
namespace
{
typedef ScriptingObjectPtr Ptr;

constexpr const char kRequestDestroyed[] = "KestrumWebRequest has already been destroyed";
constexpr const char kAlreadySentBegin[] =
    "KestrumWebRequest has already been sent; cannot begin sending the request again";
// Shared by the setters for the numbered and the custom method.
constexpr const char kAlreadySentMethod[] =
    "KestrumWebRequest has already been sent and its request method can no longer be altered";
constexpr const char kAlreadySentUrl[] = "KestrumWebRequest has already been sent and its URL cannot be altered";
constexpr const char kAlreadySentRedirectLimit[] =
    "KestrumWebRequest has already been sent and its redirect limit cannot be altered";
constexpr const char kAlreadySentUploadHandler[] =
    "KestrumWebRequest has already been sent; cannot modify the upload handler";
constexpr const char kAlreadySentDownloadHandler[] =
    "KestrumWebRequest has already been sent; cannot modify the download handler";
// The number in this text is fixed, while the test uses RedirectHelper::kMaxRedirectLimit, so the
// two have to be changed together.
constexpr const char kRedirectLimitTooHigh[] = "Cannot set a redirect limit higher than 128 redirects";
constexpr const char kUploadHandlerDestroyed[] = "UploadHandler has already been destroyed";
constexpr const char kDownloadHandlerDestroyed[] = "DownloadHandler has already been destroyed";

KestrumWebRequest& RequestOf(Ptr self)
{
    return *static_cast<KestrumWebRequest*>(RequireNativeRecord(self, kRequestDestroyed));
}

// The request, when it is still created; otherwise the message is raised.
KestrumWebRequest& CreatedRequestOf(Ptr self, const char* alreadySentMessage)
{
    // Looked up first, so a destroyed request is reported as destroyed, not as already sent.
    KestrumWebRequest& request = RequestOf(self);
    if (request.GetState() != KestrumWebRequest::kCreated)
        RaiseInvalidOperationExceptionFormat("%s", alreadySentMessage);
    return request;
}

// Never returns, so callers must give up any reference they hold before calling it. A code without
// a message still raises, with empty text.
[[noreturn]] void RaiseResultCode(int32_t code)
{
    const char* message = GetWebRequestErrorMessage(code);
    RaiseInvalidOperationExceptionFormat("%s", message != nullptr ? message : "");
}

// A request that left the created state while its argument was converted is not changed.
void RequireStillCreated(const KestrumWebRequest& request)
{
    if (request.GetState() != KestrumWebRequest::kCreated)
        RaiseResultCode(kWebRequestCannotModifyRequest);
}

// Tells two cases apart for the script: no handler set gives null, while a handler whose script
// object has been unbound raises the destroyed message. DestroyHandler causes the second case when
// the request still has the handler.
template<class Handler>
Ptr ScriptObjectOfHandler(Handler* handler, const char* destroyedMessage)
{
    if (handler == nullptr)
        return nullptr;
    Ptr object = handler->GetScriptObject();
    if (object == nullptr)
        RaiseNullReferenceExceptionFormat("%s", destroyedMessage);
    return object;
}

// The script-side destroy of a handler: its script object and the native handler part.
template<class Handler>
void DestroyHandler(Ptr self)
{
    auto* handler = static_cast<Handler*>(GetNativeRecord(self));
    if (handler == nullptr)
        return;
    // Unbinding has to come before Release, which may drop the last reference and with it the
    // handler.
    handler->BindScriptObject(nullptr);
    SetNativeRecord(self, nullptr);
    handler->Release();
}

void KestrumWebRequest_InternalCreate(Ptr self)
{
    KestrumWebRequest* request = KestrumWebRequest::Create();
    if (request == nullptr)
    {
        // Failure is logged, not raised, and no record is stored.
        ErrorString("Unable to initialize KestrumWebRequest");
        return;
    }
    SetNativeRecord(self, request);
}

void KestrumWebRequest_InternalDestroy(Ptr self)
{
    // The record is read without being required, so a second destroy is a silent no-op.
    auto* request = static_cast<KestrumWebRequest*>(GetNativeRecord(self));
    if (request == nullptr)
        return;
    // Emptied first, so that the request is never released twice.
    SetNativeRecord(self, nullptr);
    // Aborting needs a live request, so it comes before the release that may free it.
    request->Abort();
    request->Release();
}

Ptr KestrumWebRequest_InternalBegin(Ptr self)
{
    KestrumWebRequest& request = CreatedRequestOf(self, kAlreadySentBegin);
    // The operation's first reference is the request's; the second is the script object's.
    auto* operation = KS_NEW(KestrumWebRequestAsyncOperation, MemoryLabel::NewDelete)(request);
    // Attached before Begin, so the request already has its operation when the transfer starts.
    request.SetAsyncOperation(operation);
    // Taken before Begin, so this function's pointer stays valid even if the request lets go of
    // its own reference during the call.
    operation->Retain();
    const int32_t code = request.Begin();
    if (code != kWebRequestOK)
    {
        // No script object will be made, so its reference is given back here; the request keeps
        // its own. This must come first because RaiseResultCode does not return.
        operation->Release();
        RaiseResultCode(code);
    }
    // The reference taken by Retain passes to the script object here, so it is not released in
    // this function.
    return NewAsyncOperationScriptObject(operation);
}

void KestrumWebRequest_InternalSetMethod(Ptr self, int32_t method)
{
    // An integer needs no conversion, so the state cannot change between check and call and one
    // check is enough.
    CreatedRequestOf(self, kAlreadySentMethod).SetMethod(method);
}

void KestrumWebRequest_InternalSetCustomMethod(Ptr self, ScriptingStringPtr method)
{
    KestrumWebRequest& request = CreatedRequestOf(self, kAlreadySentMethod);
    // Converted into a local in its own statement so that the state can be checked again between
    // the conversion and the change. Passing the conversion straight to the setter would leave no
    // place for that second check.
    const std::string text = ScriptStringArg(method).ToUTF8();
    RequireStillCreated(request);
    request.SetCustomMethod(text);
}

ScriptingStringPtr KestrumWebRequest_get_error(Ptr self)
{
    const char* message = RequestOf(self).GetErrorMessage();
    // A request without an error message gives null, not an empty string.
    return message != nullptr ? ScriptingStringNew(message) : nullptr;
}

void KestrumWebRequest_InternalSetUrl(Ptr self, ScriptingStringPtr url)
{
    KestrumWebRequest& request = CreatedRequestOf(self, kAlreadySentUrl);
    const std::string text = ScriptStringArg(url).ToUTF8();
    // The same order as for the custom method: convert, check again, then change.
    RequireStillCreated(request);
    request.SetUrl(text);
}

int64_t KestrumWebRequest_get_responseCode(Ptr self)
{
    return RequestOf(self).GetResponseCode();
}

bool KestrumWebRequest_get_isError(Ptr self)
{
    // Looks at the request's state alone; the response code is not consulted.
    return RequestOf(self).GetState() == KestrumWebRequest::kFailed;
}

void KestrumWebRequest_set_redirectLimit(Ptr self, int32_t limit)
{
    KestrumWebRequest& request = CreatedRequestOf(self, kAlreadySentRedirectLimit);
    // Only the upper bound is tested here, and the maximum itself is allowed: with a maximum of
    // 128, 128 passes and 129 raises. A negative limit goes on to SetRedirectLimit, whose result
    // code decides.
    if (limit > RedirectHelper::kMaxRedirectLimit)
        RaiseArgumentExceptionFormat("%s", kRedirectLimitTooHigh);
    const int32_t code = request.SetRedirectLimit(limit);
    if (code == kWebRequestOK)
        return;
    // If the request has left the created state, that is the error reported; otherwise the
    // setter's own code is raised.
    RequireStillCreated(request);
    RaiseResultCode(code);
}

ScriptingStringPtr KestrumWebRequest_GetResponseHeader(Ptr self, ScriptingStringPtr name)
{
    KestrumWebRequest& request = RequestOf(self);
    std::string value;
    // A header that is not found gives null, whereas one found with an empty value gives an empty
    // string.
    if (!request.GetResponseHeader(ScriptStringArg(name).ToUTF8(), value))
        return nullptr;
    // Passing the length keeps the whole value even if it holds a zero byte.
    return ScriptingStringNewLength(value.data(), value.size());
}

Ptr KestrumWebRequest_get_uploadHandler(Ptr self)
{
    return ScriptObjectOfHandler(RequestOf(self).GetUploadHandler(), kUploadHandlerDestroyed);
}

void KestrumWebRequest_set_uploadHandler(Ptr self, Ptr handler)
{
    KestrumWebRequest& request = CreatedRequestOf(self, kAlreadySentUploadHandler);
    // The script object is only a carrier: the native handler is taken from its record and given
    // to the request, and a refusal comes back as a code.
    const int32_t code = request.SetUploadHandler(static_cast<UploadHandler*>(GetNativeRecord(handler)));
    if (code != kWebRequestOK)
        RaiseResultCode(code);
}

Ptr KestrumWebRequest_get_downloadHandler(Ptr self)
{
    return ScriptObjectOfHandler(RequestOf(self).GetDownloadHandler(), kDownloadHandlerDestroyed);
}

void KestrumWebRequest_set_downloadHandler(Ptr self, Ptr handler)
{
    KestrumWebRequest& request = CreatedRequestOf(self, kAlreadySentDownloadHandler);
    const int32_t code = request.SetDownloadHandler(static_cast<DownloadHandler*>(GetNativeRecord(handler)));
    if (code != kWebRequestOK)
        RaiseResultCode(code);
}

void UploadHandler_InternalDestroy(Ptr self)
{
    DestroyHandler<UploadHandler>(self);
}

// Links both ways: the record leads from the script object to the handler, and BindScriptObject
// leads back, which get_downloadHandler needs to return the same script object. The script
// object's reference is given up in DestroyHandler.
void DownloadHandler_InternalCreateString(Ptr self)
{
    auto* handler = KS_NEW(DownloadHandlerBuffer, MemoryLabel::WebRequest)();
    SetNativeRecord(self, handler);
    handler->BindScriptObject(self);
}

void DownloadHandler_InternalDestroy(Ptr self)
{
    DestroyHandler<DownloadHandler>(self);
}

// NATIVE(UploadHandler, InternalDestroy) gives
// "KestrumEngine.Experimental.Networking.UploadHandler::InternalDestroy" and the address of
// UploadHandler_InternalDestroy, so a function has to be named type, underscore, name to be
// listed.
#define NATIVE(type, name)                                                                                             \
    {                                                                                                                  \
        "KestrumEngine.Experimental.Networking." #type "::" #name, reinterpret_cast<const void*>(&type##_##name)       \
    }
// A new function above is reachable through this family only once it has an entry here.
const InternalCallEntry kWebRequestNatives[] = {
    NATIVE(KestrumWebRequest, InternalCreate),
    NATIVE(KestrumWebRequest, InternalDestroy),
    NATIVE(KestrumWebRequest, InternalBegin),
    NATIVE(KestrumWebRequest, InternalSetMethod),
    NATIVE(KestrumWebRequest, InternalSetCustomMethod),
    NATIVE(KestrumWebRequest, get_error),
    NATIVE(KestrumWebRequest, InternalSetUrl),
    NATIVE(KestrumWebRequest, get_responseCode),
    NATIVE(KestrumWebRequest, get_isError),
    NATIVE(KestrumWebRequest, set_redirectLimit),
    NATIVE(KestrumWebRequest, GetResponseHeader),
    NATIVE(KestrumWebRequest, get_uploadHandler),
    NATIVE(KestrumWebRequest, set_uploadHandler),
    NATIVE(KestrumWebRequest, get_downloadHandler),
    NATIVE(KestrumWebRequest, set_downloadHandler),
    NATIVE(UploadHandler, InternalDestroy),
    NATIVE(DownloadHandler, InternalCreateString),
    NATIVE(DownloadHandler, InternalDestroy),
};
#undef NATIVE
}

InternalCallFamily GetWebRequestNatives()
{
    return MakeInternalCallFamily(kWebRequestNatives);
}
