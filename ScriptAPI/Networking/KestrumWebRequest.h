#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/GenericDictionary.h"

#include <cstdint>

namespace corvane
{
class String;
}

namespace System::Text::RegularExpressions
{
class Regex;
}

namespace KestrumEngine
{
class AsyncOperation;
}

namespace KestrumEngine::Experimental::Networking
{
class DownloadHandler;
class UploadHandler;

// One HTTP request of the engine: made with a URL (resolved against the local base address), a
// method and handlers, changed only until Send, then read for its answer. Dispose destroys the
// engine's request and the handlers the request owns; the finaliser leaves the handlers to theirs.
class KestrumWebRequest : public corvane::Object
{
    CORVANE_CLASS(KestrumWebRequest, corvane::Object)

    using MethodTable = System::Collections::Generic::Dictionary<corvane::String*, int32_t>;

    // The method codes the engine knows; any other name is sent as a custom method.
    enum MethodCode : int32_t
    {
        kGet = 0,
        kPost = 1,
        kPut = 2,
        kHead = 3,
        kCustom = 4,
    };

    static KestrumWebRequest* New(corvane::String* url, corvane::String* method, DownloadHandler* downloadHandler,
                                  UploadHandler* uploadHandler);
    // A GET into a new in-memory download handler.
    static KestrumWebRequest* Get(corvane::String* url);

    void set_url(corvane::String* value);
    // Case does not matter; null or empty raises the argument exception.
    void set_method(corvane::String* value);
    // An operation a coroutine can yield; it completes when the request has finished.
    AsyncOperation* Send();
    corvane::String* get_error();
    bool get_isError();
    // -1 until the request has ended, 0 when no answer arrived, else the last answer's status.
    int64_t get_responseCode();
    // At most 128; a negative limit means none.
    void set_redirectLimit(int32_t limit);
    corvane::String* GetResponseHeader(corvane::String* name);
    DownloadHandler* get_downloadHandler();
    void set_downloadHandler(DownloadHandler* handler);
    UploadHandler* get_uploadHandler();
    void set_uploadHandler(UploadHandler* handler);
    // Whether Dispose also disposes the handler (both true after construction).
    bool get_ownsDownloadHandler() { return ownsDownloadHandler; }
    void set_ownsDownloadHandler(bool value) { ownsDownloadHandler = value; }
    bool get_ownsUploadHandler() { return ownsUploadHandler; }
    void set_ownsUploadHandler(bool value) { ownsUploadHandler = value; }

    void Dispose();
    void Finalize() override;

    // The absolute address that the URL setter makes of a value; malformed text raises
    // System.UriFormatException.
    static corvane::String* MakeAbsolute(corvane::String* value);

    static void Initialize();

    // Where relative URLs point; script code on a device reaches the host it runs on.
    static constexpr char kLocalBase[] = "http://localhost/";
    // A host name (with a dot, or localhost) and maybe a port at the start, and nothing that makes
    // it a scheme: "example.com/a", "localhost:8080".
    static constexpr char kBareHostPattern[] = "^(localhost|[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+)(:[0-9]{1,5})?([/?#]|$)";
    static constexpr char kEmptyMethodMessage[] = "Cannot set a method to an empty or null string";

    // Made by the class initialiser and on the first method change.
    static inline System::Text::RegularExpressions::Regex* domainRegex = nullptr;
    static inline MethodTable* methodTable = nullptr;

    // The engine's request; must stay the first field.
    void* m_Ptr = nullptr;
    bool ownsDownloadHandler = true;
    bool ownsUploadHandler = true;

private:
    void InternalCreate();
    void InternalDestroy();
    void InternalSetUrl(corvane::String* url);
    void InternalSetMethod(int32_t code);
    void InternalSetCustomMethod(corvane::String* method);
};
}
