// The natives of the script API's web request and its handlers, called as script code calls them:
// what each call does in each state of the request, and which exception it raises when it refuses.

#include "NativeTestSupport.h"

#include "Platform/Corvane/InternalCalls.h"
#include "Platform/Corvane/String.h"
#include "Runtime/CoreServices/Threads/AsyncOperation.h"
#include "Runtime/Networking/WebRequest/DownloadHandler.h"
#include "Runtime/Networking/WebRequest/KestrumWebRequest.h"
#include "Runtime/Networking/WebRequest/WebRequestModule.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Tests/Runtime/Scripting/ObjectServiceTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/LoopbackHttpServer.h"
#include "Tests/Support/WebRequestTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using kestrum::test::LogEntryRecorder;
using kestrum::test::LoopbackHttpServer;
using kestrum::test::LoopbackResponse;
using kestrum::test::RaisedBy;
typedef ScriptingObjectPtr Ptr;

// Names passed to Call are therefore short, such as "DownloadHandler::InternalDestroy".
// AsyncOperation sits outside this namespace, which is why DestroyOperation does its own lookup.
constexpr const char kPrefix[] = "KestrumEngine.Experimental.Networking.";
// Expected for a null self as well as for a request that was destroyed or never got its native
// record.
constexpr const char kDestroyed[] = "NullReferenceException: KestrumWebRequest has already been destroyed";

// Finds a native by its registered name and calls it through a pointer type deduced from the
// arguments. The compiler can't check that type against the native, so each argument must already
// have the exact parameter type: a null object is written Ptr(), and Result must be spelled out,
// as with int64_t for the response code. An unknown name fails the test and yields a default
// Result instead of jumping through null.
template<class Result, class... Args>
Result Call(const std::string& name, Args... args)
{
    const void* function = corvane::LookupInternalCall((kPrefix + name).c_str());
    EXPECT_NE(function, nullptr) << name;
    if (function == nullptr)
        return Result();
    // The lookup returns a pointer to const, which reinterpret_cast may not strip, hence the
    // const_cast first.
    return reinterpret_cast<Result (*)(Args...)>(const_cast<void*>(function))(args...);
}

ScriptingStringPtr Text(const char* text)
{
    return corvane::String::New(text);
}

// A null string becomes "(null)", so a comparison can tell it from an empty one.
std::string Utf8(ScriptingStringPtr text)
{
    return text != nullptr ? ScriptingStringToStdString(text) : "(null)";
}

// The script AsyncOperation's finaliser.
void DestroyOperation(Ptr operation)
{
    const void* function = corvane::LookupInternalCall("KestrumEngine.AsyncOperation::InternalDestroy");
    // ASSERT leaves only this helper; the calling test carries on after the failure is recorded.
    ASSERT_NE(function, nullptr);
    reinterpret_cast<void (*)(Ptr)>(const_cast<void*>(function))(operation);
}

// Requests and handlers use the same holder class. It starts without a native record; the
// InternalCreate calls attach one and InternalDestroy takes it away.
Ptr NewHolder()
{
    return corvane::NewObject(corvane::ClassOf<NativesTestClasses::RecordHolder>());
}

// The holder must still have its record, since the pointer is dereferenced untested. Call this
// before InternalDestroy, not after.
KestrumWebRequest& RequestOf(Ptr self)
{
    return *static_cast<KestrumWebRequest*>(GetNativeRecord(self));
}

// Gives each test a running web request module and a loopback server with two routes, one that
// answers and one that stays silent. Natives are reached by name, so everything they need is
// registered in SetUp.
class WebRequestNativesTest : public ObjectServiceTest
{
protected:
    LoopbackHttpServer server;
    // Handlers made by SentRequest, kept so that TearDown can destroy them. A test that creates a
    // handler itself has to destroy it itself.
    std::vector<Ptr> m_Handlers;

    void SetUp() override
    {
        ObjectServiceTest::SetUp();
        RegisterAllInternalCalls();
        SetFirstScriptAssemblyImageFunction(
            []() -> ScriptingImagePtr { return &ScriptingTestClasses::ScriptingTestsAssembly().GetImage(); });
        // Must come before the first InternalCreate: without the module a request gets no native
        // record, as the last test shows.
        InitializeWebRequestModule();
        server.Route("/ok", LoopbackResponse{200, "OK", {{"X-Answer", "42"}}, "hello"});
        // A route that never answers holds a request in its sending state for as long as a test
        // needs it there.
        LoopbackResponse silence;
        silence.silent = true;
        server.Route("/silent", silence);
    }

    void TearDown() override
    {
        // Script code disposes what it made; a handler bound to its script object lives until then.
        for (Ptr handler : m_Handlers)
            Call<void>("DownloadHandler::InternalDestroy", handler);
        // Runs a second time after the test that shuts the module down itself, so the shutdown has
        // to tolerate being repeated. The base fixture goes last because SetUp started it first.
        ShutdownWebRequestModule();
        SetFirstScriptAssemblyImageFunction(nullptr);
        ObjectServiceTest::TearDown();
    }

    // A created request for the path, as the script constructor makes it.
    Ptr NewRequest(const char* path)
    {
        Ptr request = NewHolder();
        Call<void>("KestrumWebRequest::InternalCreate", request);
        Call<void>("KestrumWebRequest::InternalSetUrl", request, Text(server.URL(path).c_str()));
        return request;
    }

    // A request with a buffer download handler, begun and (unless it is left sending) ended.
    Ptr SentRequest(const char* path, bool waitForTheEnd, Ptr* downloadHandler = nullptr)
    {
        // The handler must be attached before InternalBegin, because a sent request refuses a new
        // one.
        Ptr request = NewRequest(path);
        Ptr handler = NewHolder();
        Call<void>("DownloadHandler::InternalCreateString", handler);
        Call<void>("KestrumWebRequest::set_downloadHandler", request, handler);
        m_Handlers.push_back(handler);
        if (downloadHandler != nullptr)
            *downloadHandler = handler;
        Ptr operation = Call<Ptr>("KestrumWebRequest::InternalBegin", request);
        EXPECT_NE(operation, nullptr);
        if (waitForTheEnd)
            kestrum::test::WaitUntilEnded(RequestOf(request));
        // Only the script's operation object goes here. With waitForTheEnd false the request is
        // still under way at this point and keeps sending without it.
        DestroyOperation(operation);
        return request;
    }
};

TEST_F(WebRequestNativesTest, EveryCallChecksDestroyedThenStateThenArgument)
{
    // Each row holds one call and the exception expected on a request not yet sent and on one sent
    // and ended, with "none" for no exception. The two redirect limit rows fix the order of the
    // checks: 200 is refused as an argument before sending, but after sending the state is
    // reported instead. A limit of -5 is accepted before sending.
    const struct
    {
        const char* name;
        std::function<void(Ptr)> call;
        const char* created;
        const char* sent;
    } rows[] = {
        {"begin",
         [](Ptr self) {
             // Begin hands back an operation only when it succeeds, and that one has to be
             // destroyed here because nothing else keeps it.
             if (Ptr operation = Call<Ptr>("KestrumWebRequest::InternalBegin", self))
                 DestroyOperation(operation);
         },
         "none",
         "InvalidOperationException: KestrumWebRequest has already been sent; cannot begin sending the request again"},
        {"method", [](Ptr self) { Call<void>("KestrumWebRequest::InternalSetMethod", self, 1); }, "none",
         "InvalidOperationException: KestrumWebRequest has already been sent and its request method can no longer be "
         "altered"},
        {"custom method",
         [](Ptr self) { Call<void>("KestrumWebRequest::InternalSetCustomMethod", self, Text("PATCH")); }, "none",
         "InvalidOperationException: KestrumWebRequest has already been sent and its request method can no longer be "
         "altered"},
        {"url", [](Ptr self) { Call<void>("KestrumWebRequest::InternalSetUrl", self, Text("http://127.0.0.1/")); },
         "none", "InvalidOperationException: KestrumWebRequest has already been sent and its URL cannot be altered"},
        {"redirect limit 200", [](Ptr self) { Call<void>("KestrumWebRequest::set_redirectLimit", self, 200); },
         "ArgumentException: Cannot set a redirect limit higher than 128 redirects",
         "InvalidOperationException: KestrumWebRequest has already been sent and its redirect limit cannot be altered"},
        {"redirect limit -5", [](Ptr self) { Call<void>("KestrumWebRequest::set_redirectLimit", self, -5); }, "none",
         "InvalidOperationException: KestrumWebRequest has already been sent and its redirect limit cannot be altered"},
        {"upload handler", [](Ptr self) { Call<void>("KestrumWebRequest::set_uploadHandler", self, Ptr()); }, "none",
         "InvalidOperationException: KestrumWebRequest has already been sent; cannot modify the upload handler"},
        {"download handler", [](Ptr self) { Call<void>("KestrumWebRequest::set_downloadHandler", self, Ptr()); },
         "none",
         "InvalidOperationException: KestrumWebRequest has already been sent; cannot modify the download handler"},
        {"error", [](Ptr self) { Call<ScriptingStringPtr>("KestrumWebRequest::get_error", self); }, "none", "none"},
        {"response code", [](Ptr self) { Call<int64_t>("KestrumWebRequest::get_responseCode", self); }, "none", "none"},
        {"is error", [](Ptr self) { Call<bool>("KestrumWebRequest::get_isError", self); }, "none", "none"},
        {"response header",
         [](Ptr self) { Call<ScriptingStringPtr>("KestrumWebRequest::GetResponseHeader", self, Text("X-Answer")); },
         "none", "none"},
        {"upload handler getter", [](Ptr self) { Call<Ptr>("KestrumWebRequest::get_uploadHandler", self); }, "none",
         "none"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Each row gets fresh requests, since a row such as "begin" changes the state that the
        // next one would start from.
        Ptr created = NewRequest("/ok");
        EXPECT_EQ(RaisedBy([&] { row.call(created); }), row.created);
        Call<void>("KestrumWebRequest::InternalDestroy", created);

        Ptr sent = SentRequest("/ok", true);
        EXPECT_EQ(RaisedBy([&] { row.call(sent); }), row.sent);
        Call<void>("KestrumWebRequest::InternalDestroy", sent);

        // Destroyed: the null-reference test comes before any other; a second destroy does nothing.
        EXPECT_EQ(RaisedBy([&] { Call<void>("KestrumWebRequest::InternalDestroy", sent); }), "none");
        EXPECT_EQ(RaisedBy([&] { row.call(sent); }), kDestroyed);
        // A null self is refused with the same message as a destroyed request, so script code sees
        // one error for both.
        EXPECT_EQ(RaisedBy([&] { row.call(Ptr()); }), kDestroyed);
    }
}

TEST_F(WebRequestNativesTest, ASentRequestReportsItsOutcome)
{
    Ptr handler = nullptr;
    Ptr request = SentRequest("/ok", true, &handler);
    EXPECT_EQ(Call<int64_t>("KestrumWebRequest::get_responseCode", request), 200);
    EXPECT_FALSE(Call<bool>("KestrumWebRequest::get_isError", request));
    EXPECT_EQ(Call<ScriptingStringPtr>("KestrumWebRequest::get_error", request), nullptr);
    // The server sends "X-Answer" and the lookup asks for "x-answer": header names match without
    // regard to case. A header that was not received gives null, not an empty string.
    EXPECT_EQ(Utf8(Call<ScriptingStringPtr>("KestrumWebRequest::GetResponseHeader", request, Text("x-answer"))), "42");
    EXPECT_EQ(Call<ScriptingStringPtr>("KestrumWebRequest::GetResponseHeader", request, Text("X-None")), nullptr);
    // The getter returns the very script object that was set, not a new wrapper around the native
    // handler.
    EXPECT_EQ(Call<Ptr>("KestrumWebRequest::get_downloadHandler", request), handler);
    EXPECT_EQ(Call<Ptr>("KestrumWebRequest::get_uploadHandler", request), nullptr);
    // The body is read from the native handler with its explicit size, so nothing here relies on a
    // terminating zero.
    const auto* buffer = static_cast<DownloadHandler*>(GetNativeRecord(handler));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer->GetData()), buffer->GetSize()), "hello");
    Call<void>("KestrumWebRequest::InternalDestroy", request);
}

TEST_F(WebRequestNativesTest, TheErrorIsNullWhileSendingAndTheRequestsTextOnceFailed)
{
    Ptr sending = SentRequest("/silent", false);
    // The code is -1 until a response has arrived.
    EXPECT_EQ(Call<int64_t>("KestrumWebRequest::get_responseCode", sending), -1);
    EXPECT_EQ(Call<ScriptingStringPtr>("KestrumWebRequest::get_error", sending), nullptr);
    EXPECT_FALSE(Call<bool>("KestrumWebRequest::get_isError", sending));
    // The script's destroy of a sending request aborts it: the job ends it failed.
    KestrumWebRequest& observed = RequestOf(sending);
    // The test's own reference keeps the native request alive after the script object lets go of
    // it. It must be taken before InternalDestroy and is given back by Release once the outcome
    // has been read.
    observed.Retain();
    Call<void>("KestrumWebRequest::InternalDestroy", sending);
    // The abort is carried out by the job, not inside InternalDestroy, so the state and message
    // may be read only after this wait.
    kestrum::test::WaitUntilEnded(observed);
    EXPECT_EQ(observed.GetState(), KestrumWebRequest::kFailed);
    EXPECT_STREQ(observed.GetErrorMessage(), "Request aborted");
    observed.Release();

    std::string closed;
    {
        // The server lives only in this block. Once it has gone, its URL names a port where
        // nothing accepts the connection, which makes the failure repeatable.
        LoopbackHttpServer gone;
        closed = gone.URL("/ok");
    }
    // Built by hand because NewRequest always points at the fixture's running server.
    Ptr refused = NewHolder();
    Call<void>("KestrumWebRequest::InternalCreate", refused);
    Call<void>("KestrumWebRequest::InternalSetUrl", refused, Text(closed.c_str()));
    Ptr operation = Call<Ptr>("KestrumWebRequest::InternalBegin", refused);
    kestrum::test::WaitUntilEnded(RequestOf(refused));
    EXPECT_TRUE(Call<bool>("KestrumWebRequest::get_isError", refused));
    EXPECT_EQ(Utf8(Call<ScriptingStringPtr>("KestrumWebRequest::get_error", refused)),
              "Cannot connect to destination host");
    DestroyOperation(operation);
    Call<void>("KestrumWebRequest::InternalDestroy", refused);
}

TEST_F(WebRequestNativesTest, AHandlerWhoseScriptObjectIsGoneLivesOnForItsRequest)
{
    Ptr request = NewRequest("/ok");
    Ptr handler = NewHolder();
    Call<void>("DownloadHandler::InternalCreateString", handler);
    // Fetched while the script object still has its record. The pointer stays valid after the
    // script's destroy only because the request holds a reference.
    auto* buffer = static_cast<DownloadHandler*>(GetNativeRecord(handler));
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->GetScriptObject(), handler);
    Call<void>("KestrumWebRequest::set_downloadHandler", request, handler);
    // One reference belongs to the script object and one to the request.
    EXPECT_EQ(buffer->GetRefCount(), 2);

    Call<void>("DownloadHandler::InternalDestroy", handler);
    // The second destroy finds no record and must not release again: the count goes from 2 to 1,
    // not to 0, which would free the handler under the request.
    Call<void>("DownloadHandler::InternalDestroy", handler);
    EXPECT_EQ(GetNativeRecord(handler), nullptr);
    EXPECT_EQ(buffer->GetRefCount(), 1) << "the request still holds it";
    // The request still has a handler but no script object to return for it, so the getter raises.
    // That differs from a request with no handler set, where the upload getter returns null.
    EXPECT_EQ(RaisedBy([&] { Call<Ptr>("KestrumWebRequest::get_downloadHandler", request); }),
              "NullReferenceException: DownloadHandler has already been destroyed");
    Call<void>("UploadHandler::InternalDestroy", Ptr());
    // This gives up the last counted reference, so buffer must not be used below.
    Call<void>("KestrumWebRequest::InternalDestroy", request);
}

TEST_F(WebRequestNativesTest, CreatingBeforeTheModuleStartsLogsAndLeavesTheObjectEmpty)
{
    ShutdownWebRequestModule();
    // Created after the shutdown, so that the two entries counted below come from the create call
    // alone.
    LogEntryRecorder log;
    Ptr request = NewHolder();
    // A failed create raises nothing; the log and the empty holder are its only signs, and later
    // calls treat the object as destroyed.
    EXPECT_EQ(RaisedBy([&] { Call<void>("KestrumWebRequest::InternalCreate", request); }), "none");
    EXPECT_EQ(GetNativeRecord(request), nullptr);
    ASSERT_EQ(log.Count(), 2);
    EXPECT_EQ(log.Entries()[0].message, "Cannot create web request without initializing the system");
    EXPECT_EQ(log.Entries()[1].message, "Unable to initialize KestrumWebRequest");
    EXPECT_EQ(RaisedBy([&] { Call<Ptr>("KestrumWebRequest::InternalBegin", request); }), kDestroyed);
}
}
