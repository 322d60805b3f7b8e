// The download object and the web request over the loopback server: what script code sends, how it
// reads the answer, and the managed rules of each (URL forms, method names, handler ownership).

#include "Game/Base/Services/Coroutines.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Networking/WebRequest/WebRequestModule.h"
#include "ScriptAPI/Coroutines/AsyncOperation.h"
#include "ScriptAPI/Networking/KestrumWebRequest.h"
#include "ScriptAPI/Networking/WWW.h"
#include "ScriptAPI/Networking/WebFormData.h"
#include "ScriptAPI/Networking/WebRequestHandlers.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/LoopbackHttpServer.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

namespace web_transfer_script_tests
{
// The assembly that DownloadWaiter is registered in by the class definition at the end of the
// file.
CORVANE_ASSEMBLY(WebTransferTestsAssembly, "ScriptAPIWebTransferTests.dll")

using kestrum::test::LoopbackHttpServer;
using kestrum::test::LoopbackRequest;
using kestrum::test::LoopbackResponse;
using kestrum::test::RaisedExceptionName;
using kestrum::test::RaisedExceptionText;
using KestrumEngine::WebFormData;
using KestrumEngine::WWW;
using KestrumEngine::Experimental::Networking::DownloadHandler;
using KestrumEngine::Experimental::Networking::DownloadHandlerBuffer;
using KestrumEngine::Experimental::Networking::KestrumWebRequest;

// Passes a NUL-terminated string on, so text after an embedded zero byte would be cut off.
corvane::String* Text(const std::string& text)
{
    return corvane::String::New(text.c_str());
}

// A null string becomes "(null)", so a failed expectation prints it instead of crashing on the
// call.
std::string Utf8(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : "(null)";
}

class WebTransferScriptTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Brought up after the game fixture and shut down before it in TearDown, the reverse
        // order.
        InitializeWebRequestModule();
    }
    void TearDown() override
    {
        ShutdownWebRequestModule();
        GameFixture::TearDown();
    }

    // Runs frames until the condition holds (transfers end on their own threads); whether it did.
    bool WaitFor(const std::function<bool()>& done)
    {
        // The pause keeps the loop from spinning through its frames while a transfer is still
        // running on another thread.
        return RunFramesUntil(done, 1000, [] { std::this_thread::sleep_for(std::chrono::milliseconds(3)); });
    }
    // Returns its argument so that it can wrap WWW::New in one expression. A wait that runs out is
    // recorded as a failure but does not stop the test, so the caller still gets the unfinished
    // download.
    WWW* Finished(WWW* download)
    {
        EXPECT_TRUE(WaitFor([&] { return download->get_isDone(); }));
        return download;
    }
    corvane::String* At(const std::string& path) { return Text(m_Server.URL(path)); }

    // A member, so it is built before SetUp and destroyed after TearDown, and outlives the web
    // request module. Each test has its own fixture object and so starts with a fresh server.
    LoopbackHttpServer m_Server;
};

TEST_F(WebTransferScriptTest, TheTextIsDecodedByTheCharsetOfTheContentType)
{
    const struct
    {
        const char* name;
        const char* contentType;
        // A std::string with an explicit length, because the UTF-16 body holds zero bytes:
        // "h\0i\0" is 4 bytes and decodes to "hi".
        std::string body;
        const char* text;
        int unknownCharsetLogs;
    } rows[] = {
        {"quoted and followed by a parameter", "text/plain; charset=\"ISO-8859-1\"; x", "caf\xE9", "caf\xC3\xA9", 0},
        {"no charset", "text/plain", "caf\xC3\xA9", "caf\xC3\xA9", 0},
        {"unknown charset", "text/plain; charset=klingon", "caf\xC3\xA9", "caf\xC3\xA9", 1},
        {"utf-16", "text/plain; charset=utf-16", std::string("h\0i\0", 4), "hi", 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The same path is given a new answer for each row, so the route must be set before the
        // download starts.
        m_Server.Route("/text", LoopbackResponse{200, "OK", {{"Content-Type", row.contentType}}, row.body});
        WWW* download = Finished(WWW::New(At("/text")));
        // Entries of earlier rows stay in the log, so each row is judged by the difference from
        // this count.
        const int before = EntriesContaining("Unsupported charset");
        // The byte E9 is é in ISO-8859-1 and comes out as C3 A9 in UTF-8. With no charset, or an
        // unknown one, the body is read as UTF-8.
        EXPECT_EQ(Utf8(download->get_text()), row.text);
        EXPECT_EQ(EntriesContaining("Unsupported charset") - before, row.unknownCharsetLogs);
        // A second read warns again: for the unknown charset the difference goes from 1 to 2, for
        // the other rows it stays 0.
        download->get_text();
        EXPECT_EQ(EntriesContaining("Unsupported charset") - before, 2 * row.unknownCharsetLogs)
            << "logged once per read";
        download->Dispose();
    }
}

TEST_F(WebTransferScriptTest, TheAnswersHeadersComeUpperCasedWithTheStatusLine)
{
    m_Server.Route("/h", LoopbackResponse{201, "Created", {{"X-Answer", "42"}}, "body"});
    WWW* download = Finished(WWW::New(At("/h")));
    WWW::Headers* headers = download->get_responseHeaders();
    // Sent as X-Answer and found as x-answer, so the lookup does not depend on case.
    EXPECT_EQ(Utf8(headers->get_Item(Text("x-answer"))), "42");
    // The status line sits in the same dictionary as the headers, under a key of its own.
    EXPECT_EQ(Utf8(headers->get_Item(Text(WWW::kStatusKey))), "HTTP/1.1 201 Created");
    download->Dispose();
}

TEST_F(WebTransferScriptTest, TextAndHeadersRaiseUntilTheDownloadIsDone)
{
    LoopbackResponse silence;
    // The answer is withheld, so the download cannot finish between its start and the two reads
    // below.
    silence.silent = true;
    m_Server.Route("/silent", silence);
    WWW* download = WWW::New(At("/silent"));
    EXPECT_EQ(RaisedExceptionText([&] { download->get_text(); }),
              std::string("KestrumException: ") + WWW::kTextNotDoneMessage);
    EXPECT_EQ(RaisedExceptionText([&] { download->get_responseHeaders(); }),
              std::string("KestrumException: ") + WWW::kHeadersNotDoneMessage);
    download->Dispose();
}

TEST_F(WebTransferScriptTest, AFormIsPostedWithItsBodyAndContentType)
{
    m_Server.Route("/form", LoopbackResponse{200, "OK", {}, "thanks"});
    WebFormData* form = WebFormData::New();
    form->AddTextField(Text("a b"), Text("x&y"));
    form->AddTextField(Text("n"), Text("\xC3\xA9"));
    WWW* download = Finished(WWW::New(At("/form"), form));
    // An assertion, because front() on an empty list is undefined.
    ASSERT_EQ(m_Server.RequestCount(), 1u);
    const LoopbackRequest sent = m_Server.Requests().front();
    EXPECT_EQ(sent.method, "POST");
    // A space becomes +, & becomes %26, and é is escaped as its two UTF-8 bytes with lower-case
    // hex digits. Fields keep the order in which they were added.
    EXPECT_EQ(sent.body, "a+b=x%26y&n=%c3%a9");
    ASSERT_NE(sent.Field("Content-Type"), nullptr);
    EXPECT_EQ(*sent.Field("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(Utf8(download->get_text()), "thanks");
    download->Dispose();
    // The cast names the overload that takes a form; a null form raises instead of being sent as a
    // plain request.
    EXPECT_EQ(RaisedExceptionName([] { WWW::New(Text("http://127.0.0.1/"), static_cast<WebFormData*>(nullptr)); }),
              "NullReferenceException");
}

// Waits for the download it yields, then notes whether it was done when the coroutine went on.
class DownloadWaiter : public corvane::Object
{
    CORVANE_CLASS(DownloadWaiter, corvane::Object)
    corvane::Enumerator Wait(WWW* download)
    {
        co_yield download;
        resumed = true;
        // Noted at the moment of resuming. If the test asked later, the download could have
        // finished in the meantime and hidden an early resume.
        doneWhenResumed = download->get_isDone();
    }
    bool resumed = false;
    bool doneWhenResumed = false;
};

TEST_F(WebTransferScriptTest, ACoroutineThatYieldsADownloadResumesWhenItIsDone)
{
    m_Server.Route("/slow", LoopbackResponse{200, "OK", {}, "late", true, 2, 20});
    auto* waiter = static_cast<DownloadWaiter*>(corvane::NewObject(corvane::ClassOf<DownloadWaiter>()));
    WWW* download = WWW::New(At("/slow"));
    Coroutines::Start(waiter->Wait(download));
    // The slow route keeps the transfer under way, so the coroutine must still be waiting at its
    // yield.
    EXPECT_FALSE(waiter->resumed);
    ASSERT_TRUE(WaitFor([&] { return waiter->resumed; }));
    EXPECT_TRUE(waiter->doneWhenResumed);
    EXPECT_EQ(Utf8(download->get_text()), "late");
    download->Dispose();
}

TEST_F(WebTransferScriptTest, UrlsResolveAgainstTheLocalBase)
{
    const struct
    {
        const char* value;
        const char* absolute;
    } rows[] = {
        {"//h/p", "http://h/p"},
        {"/p", "http://localhost/p"},
        {"example.com/a", "http://example.com/a"},
        {"localhost:8080", "http://localhost:8080/"},
        {"a/b", "http://localhost/a/b"},
        {"https://example.com/x?y=1", "https://example.com/x?y=1"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(Utf8(KestrumWebRequest::MakeAbsolute(Text(row.value))), row.absolute);
    }
    EXPECT_EQ(RaisedExceptionName([] { KestrumWebRequest::MakeAbsolute(nullptr); }), "NullReferenceException");
}

TEST_F(WebTransferScriptTest, MethodNamesAreMappedWithoutRegardToCaseAndOthersSentUpperCased)
{
    m_Server.Route("/m", LoopbackResponse{200, "OK", {}, ""});
    // Three spellings of a known method and one that is sent upper-cased as it stands.
    const char* names[] = {"get", "Get", "GET", "patch"};
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        KestrumWebRequest* request =
            KestrumWebRequest::New(At("/m"), Text(name), DownloadHandlerBuffer::New(), nullptr);
        KestrumEngine::AsyncOperation* operation = request->Send();
        // Each request ends before the next is sent, which fixes the order of the server's list
        // that is checked below.
        ASSERT_TRUE(WaitFor([&] { return operation->get_isDone(); }));
        EXPECT_EQ(request->get_responseCode(), 200);
        request->Dispose();
    }
    const std::vector<LoopbackRequest> seen = m_Server.Requests();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].method + seen[1].method + seen[2].method + seen[3].method, "GETGETGETPATCH");
    for (const char* empty : {"", static_cast<const char*>(nullptr)})
    {
        KestrumWebRequest* request = KestrumWebRequest::Get(At("/m"));
        // A null name is passed as a null string object and kept away from Text, whose std::string
        // cannot be built from a null pointer.
        EXPECT_EQ(RaisedExceptionText([&] { request->set_method(empty != nullptr ? Text(empty) : nullptr); }),
                  std::string("ArgumentException: ") + KestrumWebRequest::kEmptyMethodMessage);
        request->Dispose();
    }
}

TEST_F(WebTransferScriptTest, ARedirectLimitOfZeroEndsAtTheFirstRedirect)
{
    // The redirect is held back until the code while sending has been read.
    std::promise<void> codeRead;
    // Shared, because the route's handler captures it by copy and a plain future can only be
    // moved.
    const std::shared_future<void> answer = codeRead.get_future().share();
    m_Server.Route("/moved", [answer](const LoopbackRequest&) {
        answer.wait();
        return LoopbackResponse{302, "Found", {{"Location", "/m"}}, ""};
    });
    // The target exists and answers 200, so a redirect that was followed would show both in the
    // request count and in the code.
    m_Server.Route("/m", LoopbackResponse{200, "OK", {}, ""});
    KestrumWebRequest* request = KestrumWebRequest::Get(At("/moved"));
    request->set_redirectLimit(0);
    KestrumEngine::AsyncOperation* operation = request->Send();
    // Must be read before the promise is fulfilled; after that the answer may arrive at any moment
    // and change the code.
    EXPECT_EQ(request->get_responseCode(), -1) << "while sending";
    codeRead.set_value();
    ASSERT_TRUE(WaitFor([&] { return operation->get_isDone(); }));
    EXPECT_EQ(m_Server.RequestCount(), 1u) << "the redirect is not followed";
    EXPECT_NE(request->get_responseCode(), 200);
    request->Dispose();
}

TEST_F(WebTransferScriptTest, TheRedirectLimitIsCappedAndNothingChangesAfterSend)
{
    m_Server.Route("/m", LoopbackResponse{200, "OK", {{"X-Answer", "42"}}, ""});
    KestrumWebRequest* request = KestrumWebRequest::Get(At("/m"));
    // The limit is inclusive: 129 is refused and 128 accepted.
    EXPECT_EQ(RaisedExceptionText([&] { request->set_redirectLimit(129); }),
              "ArgumentException: Cannot set a redirect limit higher than 128 redirects");
    request->set_redirectLimit(128);
    KestrumEngine::AsyncOperation* operation = request->Send();
    ASSERT_TRUE(WaitFor([&] { return operation->get_isDone(); }));
    EXPECT_EQ(Utf8(request->GetResponseHeader(Text("X-Answer"))), "42");
    // Success is reported as a null error, not as an empty string.
    EXPECT_EQ(request->get_error(), nullptr);
    EXPECT_FALSE(request->get_isError());
    // The request has finished by now, so the setters stay closed after completion and not just
    // during the transfer.
    EXPECT_EQ(RaisedExceptionText([&] { request->set_redirectLimit(3); }),
              "InvalidOperationException: KestrumWebRequest has already been sent and its redirect limit cannot be "
              "altered");
    EXPECT_EQ(RaisedExceptionText([&] { request->set_url(Text("/other")); }),
              "InvalidOperationException: KestrumWebRequest has already been sent and its URL cannot be altered");
    EXPECT_EQ(RaisedExceptionText([&] { request->set_method(Text("patch")); }),
              "InvalidOperationException: KestrumWebRequest has already been sent and its request method can no "
              "longer be altered");
    request->Dispose();
    // After Dispose even a plain read raises.
    EXPECT_EQ(RaisedExceptionText([&] { request->get_responseCode(); }),
              "NullReferenceException: KestrumWebRequest has already been destroyed");
}

TEST_F(WebTransferScriptTest, DisposingDestroysOnlyTheHandlersTheRequestOwns)
{
    const struct
    {
        const char* name;
        bool ownsDownloadHandler;
        bool handlerDestroyed;
    } rows[] = {
        {"owned", true, true},
        {"not owned", false, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        DownloadHandlerBuffer* handler = DownloadHandlerBuffer::New();
        KestrumWebRequest* request = KestrumWebRequest::New(At("/m"), Text("GET"), handler, nullptr);
        // Both flags start out true, even though no upload handler was given.
        EXPECT_TRUE(request->get_ownsDownloadHandler());
        EXPECT_TRUE(request->get_ownsUploadHandler());
        request->set_ownsDownloadHandler(row.ownsDownloadHandler);
        // Giving up ownership does not detach the handler; it only decides what Dispose does to
        // it.
        EXPECT_EQ(request->get_downloadHandler(), handler);
        request->Dispose();
        // A destroyed handler is recognised by its null engine pointer.
        EXPECT_EQ(handler->m_Ptr == nullptr, row.handlerDestroyed);
        if (!row.handlerDestroyed)
        {
            // The second request keeps the default ownership, so disposing it destroys the handler
            // that the first one left alive.
            KestrumWebRequest* next = KestrumWebRequest::New(At("/m"), Text("GET"), handler, nullptr);
            EXPECT_EQ(next->get_downloadHandler(), handler) << "still usable by another request";
            next->Dispose();
            EXPECT_EQ(handler->m_Ptr, nullptr);
        }
    }
}
}

// Stands outside the namespace and so spells the names in full. It completes the CORVANE_CLASS
// declaration and lists both fields for the runtime.
CORVANE_DEFINE_CLASS(web_transfer_script_tests::DownloadWaiter, web_transfer_script_tests::WebTransferTestsAssembly,
                     "Tests", "DownloadWaiter", corvane::kClassPublic, CORVANE_FIELD(resumed, corvane::kFieldPublic),
                     CORVANE_FIELD(doneWhenResumed, corvane::kFieldPublic))
