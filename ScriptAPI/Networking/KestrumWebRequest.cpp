/*
 * Wraps an engine web request as a script object. New creates the engine side, sets the address,
 * method and handlers, and Send then starts the request; results are read through the getters.
 * Addresses are completed to absolute form and methods are mapped to engine codes before the
 * engine sees them. The request ends through Dispose, which can also dispose the handlers, or
 * through the finalizer, which releases only the engine side.
 */
#include "ScriptAPI/Networking/KestrumWebRequest.h"

#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Regex.h"
#include "Platform/Corvane/System/Uri.h"
#include "ScriptAPI/Bindings/FinalizerChain.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/Coroutines/AsyncOperation.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Networking/WebRequestHandlers.h"

namespace KestrumEngine::Experimental::Networking
{
namespace
{
#define KS_REQUEST_CALL(name, ...)                                                                                     \
    KS_INTERNAL_CALL("KestrumEngine.Experimental.Networking.KestrumWebRequest::" name, __VA_ARGS__)

corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

// Separates a badly formed address from other script exceptions, so that MakeAbsolute retries only
// in the first case.
bool IsMalformed(const corvane::ScriptThrow& thrown)
{
    return thrown.GetException()->GetClass().IsSubclassOf(corvane::ClassOf<System::UriFormatException>(), false);
}

// Keys are in upper case because set_method converts a name to upper case before looking it up.
void FillMethodTable()
{
    auto* table = KestrumWebRequest::MethodTable::New(4);
    table->Add(Text("GET"), KestrumWebRequest::kGet);
    table->Add(Text("POST"), KestrumWebRequest::kPost);
    table->Add(Text("PUT"), KestrumWebRequest::kPut);
    table->Add(Text("HEAD"), KestrumWebRequest::kHead);
    // Published last, so an exception while adding entries leaves methodTable null and the next
    // set_method builds it again.
    KestrumWebRequest::methodTable = table;
}
}

// Runs as the class initializer named in the registration below; MakeAbsolute depends on the
// expression built here.
void KestrumWebRequest::Initialize()
{
    domainRegex = System::Text::RegularExpressions::Regex::New(Text(kBareHostPattern));
}

KestrumWebRequest* KestrumWebRequest::New(corvane::String* url, corvane::String* method,
                                          DownloadHandler* downloadHandler, UploadHandler* uploadHandler)
{
    auto* made = static_cast<KestrumWebRequest*>(corvane::NewObject(corvane::ClassOf<KestrumWebRequest>()));
    // Comes before the setters, since each of them ends in an engine call on this request.
    made->InternalCreate();
    // Both flags start as true, so Dispose also disposes the handlers unless the caller clears
    // them.
    made->ownsDownloadHandler = true;
    made->ownsUploadHandler = true;
    made->set_url(url);
    made->set_method(method);
    made->set_downloadHandler(downloadHandler);
    made->set_uploadHandler(uploadHandler);
    return made;
}

KestrumWebRequest* KestrumWebRequest::Get(corvane::String* url)
{
    // A GET sends no body here, so the upload handler is null, and the response is collected by a
    // new buffer handler.
    return New(url, Text("GET"), DownloadHandlerBuffer::New(), nullptr);
}

// Completes shortened addresses from a local base, then parses the result. "//host/a" gets the
// base's scheme, "/a" gets its scheme and host, and text that matches the bare-host pattern gets a
// scheme and "://".
corvane::String* KestrumWebRequest::MakeAbsolute(corvane::String* value)
{
    // This static method may run before any request exists, and domainRegex is null until the
    // class initializer has run.
    corvane::EnsureClassInitialized(corvane::ClassOf<KestrumWebRequest>());
    System::Uri* base = System::Uri::New(Text(kLocalBase));
    corvane::String* text = &corvane::Required(value);
    // Has to be tested before the single slash, which would match this form too. Once rewritten,
    // the text starts with a scheme and the next test no longer applies.
    if (text->StartsWith(Text("//")))
        text = corvane::String::Concat(base->get_Scheme(), Text(":"), text);
    if (text->StartsWith(Text("/")))
        text =
            corvane::String::Concat(corvane::String::Concat(base->get_Scheme(), Text("://")), base->get_Host(), text);
    if (domainRegex->IsMatch(text))
        text = corvane::String::Concat(base->get_Scheme(), Text("://"), text);
    try
    {
        // Returns the address as Uri writes it, which may differ from the text passed in.
        return System::Uri::New(text, System::UriKind::Absolute)->get_AbsoluteUri();
    }
    catch (const corvane::ScriptThrow& absolute)
    {
        // Only a format error leads to the second attempt; other exceptions go on to the caller.
        if (!IsMalformed(absolute))
            throw;
        try
        {
            // Text that is not absolute on its own, such as "a/b", is resolved against the base.
            return System::Uri::New(base, text)->get_AbsoluteUri();
        }
        catch (const corvane::ScriptThrow& relative)
        {
            // When both attempts fail, the caller gets the first error, which concerns the text
            // itself. A plain rethrow here would pass on the second one instead.
            if (IsMalformed(relative))
                throw corvane::ScriptThrow(absolute);
            throw;
        }
    }
}

void KestrumWebRequest::set_url(corvane::String* value)
{
    // MakeAbsolute runs first, so if it throws, the engine keeps the address it had.
    InternalSetUrl(MakeAbsolute(value));
}

// Known names go to the engine as a code and others as text: "get" becomes "GET" and is sent as
// kGet, while "patch" is not in the table and is sent as the custom method "PATCH".
void KestrumWebRequest::set_method(corvane::String* value)
{
    if (value == nullptr || value->GetLength() == 0)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException", kEmptyMethodMessage);
    // The table is built on first use and then shared by all requests.
    if (methodTable == nullptr)
        FillMethodTable();
    // The invariant culture: a method name is the same on every machine.
    corvane::String* upper = value->ToUpperInvariant();
    int32_t code = kCustom;
    if (methodTable->TryGetValue(upper, &code))
        InternalSetMethod(code);
    else
        InternalSetCustomMethod(upper);
}

AsyncOperation* KestrumWebRequest::Send()
{
    return KS_REQUEST_CALL("InternalBegin()", AsyncOperation * (KestrumWebRequest*))(this);
}

corvane::String* KestrumWebRequest::get_error()
{
    return KS_REQUEST_CALL("get_error()", corvane::String * (KestrumWebRequest*))(this);
}

bool KestrumWebRequest::get_isError()
{
    return KS_REQUEST_CALL("get_isError()", bool(KestrumWebRequest*))(this);
}

int64_t KestrumWebRequest::get_responseCode()
{
    return KS_REQUEST_CALL("get_responseCode()", int64_t(KestrumWebRequest*))(this);
}

void KestrumWebRequest::set_redirectLimit(int32_t limit)
{
    KS_REQUEST_CALL("set_redirectLimit(System.Int32)", void(KestrumWebRequest*, int32_t))(this, limit);
}

corvane::String* KestrumWebRequest::GetResponseHeader(corvane::String* name)
{
    return KS_REQUEST_CALL("GetResponseHeader(System.String)",
                           corvane::String * (KestrumWebRequest*, corvane::String*))(this, name);
}

DownloadHandler* KestrumWebRequest::get_downloadHandler()
{
    return KS_REQUEST_CALL("get_downloadHandler()", DownloadHandler * (KestrumWebRequest*))(this);
}

void KestrumWebRequest::set_downloadHandler(DownloadHandler* handler)
{
    KS_REQUEST_CALL("set_downloadHandler(KestrumEngine.Experimental.Networking.DownloadHandler)",
                    void(KestrumWebRequest*, DownloadHandler*))
    (this, handler);
}

UploadHandler* KestrumWebRequest::get_uploadHandler()
{
    return KS_REQUEST_CALL("get_uploadHandler()", UploadHandler * (KestrumWebRequest*))(this);
}

void KestrumWebRequest::set_uploadHandler(UploadHandler* handler)
{
    KS_REQUEST_CALL("set_uploadHandler(KestrumEngine.Experimental.Networking.UploadHandler)",
                    void(KestrumWebRequest*, UploadHandler*))
    (this, handler);
}

void KestrumWebRequest::Dispose()
{
    // Handlers are fetched through the request, so they must be disposed before InternalDestroy. A
    // handler whose flag was cleared is left to its owner, and a null one is skipped.
    if (ownsDownloadHandler)
    {
        if (DownloadHandler* handler = get_downloadHandler())
            handler->Dispose();
    }
    if (ownsUploadHandler)
    {
        if (UploadHandler* handler = get_uploadHandler())
            handler->Dispose();
    }
    InternalDestroy();
    // The engine side is gone by now; without this the finalizer would call InternalDestroy a
    // second time.
    corvane::SuppressFinalize(this);
}

void KestrumWebRequest::Finalize()
{
    // Unlike Dispose, leaves the handlers alone whatever the ownership flags say.
    FinalizeThenBase(*this, [this] { InternalDestroy(); });
}

void KestrumWebRequest::InternalCreate()
{
    KS_REQUEST_CALL("InternalCreate()", void(KestrumWebRequest*))(this);
}

void KestrumWebRequest::InternalDestroy()
{
    KS_REQUEST_CALL("InternalDestroy()", void(KestrumWebRequest*))(this);
}

void KestrumWebRequest::InternalSetUrl(corvane::String* url)
{
    KS_REQUEST_CALL("InternalSetUrl(System.String)", void(KestrumWebRequest*, corvane::String*))(this, url);
}

void KestrumWebRequest::InternalSetMethod(int32_t code)
{
    KS_REQUEST_CALL("InternalSetMethod(System.Int32)", void(KestrumWebRequest*, int32_t))(this, code);
}

void KestrumWebRequest::InternalSetCustomMethod(corvane::String* method)
{
    KS_REQUEST_CALL("InternalSetCustomMethod(System.String)", void(KestrumWebRequest*, corvane::String*))(this, method);
}
}

using KestrumEngine::Experimental::Networking::KestrumWebRequest;

// WithFinalizer and WithInitializer connect Finalize and Initialize to the runtime. The two static
// fields are listed beside the instance fields because they hold script objects shared by all
// requests.
CORVANE_DEFINE_CLASS(
    KestrumWebRequest, KestrumEngine::KestrumEngineAssembly, "KestrumEngine.Experimental.Networking",
    "KestrumWebRequest", corvane::kClassPublic | corvane::kClassSealed, corvane::WithFinalizer(),
    CORVANE_FIELD(m_Ptr, corvane::kFieldPrivate), CORVANE_FIELD(ownsDownloadHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(ownsUploadHandler, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(domainRegex, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(methodTable, corvane::kFieldPrivate), corvane::WithInitializer(&KestrumWebRequest::Initialize),
    CORVANE_METHOD(New), CORVANE_METHOD(Get), CORVANE_METHOD(set_url), CORVANE_METHOD(set_method), CORVANE_METHOD(Send),
    CORVANE_METHOD(get_error), CORVANE_METHOD(get_isError), CORVANE_METHOD(get_responseCode),
    CORVANE_METHOD(set_redirectLimit), CORVANE_METHOD(GetResponseHeader), CORVANE_METHOD(get_downloadHandler),
    CORVANE_METHOD(set_downloadHandler), CORVANE_METHOD(get_uploadHandler), CORVANE_METHOD(set_uploadHandler),
    CORVANE_METHOD(get_ownsDownloadHandler), CORVANE_METHOD(set_ownsDownloadHandler),
    CORVANE_METHOD(get_ownsUploadHandler), CORVANE_METHOD(set_ownsUploadHandler), CORVANE_METHOD(Dispose))
