// The transport record against a scripted platform transport: what it asks the platform for and
// how the platform's callbacks change the response record and the handlers.

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Networking/WebRequest/DownloadHandler.h"
#include "Runtime/Networking/WebRequest/HeaderHelper.h"
#include "Runtime/Networking/WebRequest/ResponseHelper.h"
#include "Runtime/Networking/WebRequest/TransportiPhone.h"
#include "Runtime/Networking/WebRequest/UploadHandler.h"
#include "Runtime/Networking/WebRequest/WebRequestResultCodes.h"
#include "Tests/Runtime/Networking/WebRequest/ScriptedWebTransport.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using kestrum::test::LogEntryRecorder;
using kestrum::test::ScriptedTransfer;
using kestrum::test::ScriptedWebTransport;

constexpr const char kURL[] = "http://example.invalid/";

// Handlers released at the end of the scope.
struct Handlers
{
    UploadHandlerRaw* upload = nullptr;
    DownloadHandlerBuffer* download = KS_NEW(DownloadHandlerBuffer, MemoryLabel::WebRequest)();

    // An empty body leaves upload null, which stands for a request without an upload handler. The
    // download buffer is made in either case.
    explicit Handlers(const std::string& body = std::string())
    {
        if (!body.empty())
            upload = KS_NEW(UploadHandlerRaw, MemoryLabel::WebRequest)(body.data(), body.size());
    }
    Handlers(const Handlers&) = delete;
    Handlers& operator=(const Handlers&) = delete;
    // Drops the references this scope owns. The tests declare Handlers before the transport, so
    // the transport is destroyed first.
    ~Handlers()
    {
        if (upload != nullptr)
            upload->Release();
        download->Release();
    }
    std::string Received() const
    {
        // Built from pointer and size, because the buffer is raw bytes and not a terminated
        // string.
        return std::string(reinterpret_cast<const char*>(download->GetData()), download->GetSize());
    }
};

void AnswerNotFound(ScriptedTransfer& transfer)
{
    // The error comes before the response and the body, so the test shows that a positive code
    // neither stops the status and headers from being recorded nor keeps the body from the
    // handler.
    transfer.Error(404, "Not Found");
    transfer.Response(404, 4, "Status: HTTP/1.1 404 Not Found\nContent-Length: 4\n");
    transfer.Data("gone", 4);
    transfer.Finished();
}

TEST(TransportiPhoneTest, SendsTheBodyAndTheMethodAndReadsAnHttpErrorAsUnknown)
{
    // The custom text is sent as it stands for kCustom, and a method number outside the known
    // ones, such as 7, goes out as "unknown".
    const struct
    {
        int32_t method;
        const char* custom;
        const char* name;
    } rows[] = {
        {TransportiPhone::kGet, nullptr, "GET"},      {TransportiPhone::kPost, nullptr, "POST"},
        {TransportiPhone::kPut, nullptr, "PUT"},      {TransportiPhone::kHead, nullptr, "HEAD"},
        {TransportiPhone::kCustom, "PATCH", "PATCH"}, {7, nullptr, "unknown"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ScriptedWebTransport platform(&AnswerNotFound);
        Handlers handlers("score=5");
        ResponseHelper response;
        {
            // The inner scope destroys the transport before the calls are checked. That is what
            // puts "destroy" at the end of the list; tests that read the calls while the transport
            // is alive do not see it.
            TransportiPhone transport;
            EXPECT_EQ(transport.Send(kURL, TransportiPhone::kCompleteOnFinish, row.method, row.custom, nullptr,
                                     handlers.upload, handlers.download, &response, false),
                      kWebRequestUnknownError)
                << "a 404 is an unknown error to the transfer";
            EXPECT_EQ(transport.GetResponseCode(), 404);
            EXPECT_EQ(transport.GetErrorText(), "Not Found");
            // The text is flattened again from the header map, so Content-Length precedes Status
            // although it arrived second, and the lines end in CR LF instead of LF.
            EXPECT_EQ(transport.GetResponseHeaderText(), "Content-Length: 4\r\nStatus: HTTP/1.1 404 Not Found\r\n");
        }
        EXPECT_EQ(platform.Calls(), (std::vector<std::string>{std::string("create ") + row.name, "start", "destroy"}));
        EXPECT_EQ(platform.Transfers()[0].body, "score=5");
        EXPECT_FALSE(platform.Transfers()[0].hadHeaders);
        EXPECT_TRUE(handlers.download->IsDone()) << "completion mode -1 completes the handler";
        EXPECT_EQ(handlers.Received(), "gone") << "an error's body still arrives";
    }
}

TEST(TransportiPhoneTest, CompletionModeZeroOnlyForgetsTheHandler)
{
    ScriptedWebTransport platform([](ScriptedTransfer& transfer) {
        transfer.Response(200, 0, "Status: HTTP/1.1 200 OK\n");
        transfer.Data("body", 0);
        transfer.Finished();
        // Nothing reaches the handler once the transfer has finished.
        transfer.Data("late", 0);
    });
    Handlers handlers;
    ResponseHelper response;
    TransportiPhone transport;
    EXPECT_EQ(transport.Send(kURL, TransportiPhone::kCompletedByCaller, TransportiPhone::kGet, nullptr, nullptr,
                             nullptr, handlers.download, &response, true),
              kWebRequestOK);
    EXPECT_FALSE(handlers.download->IsDone());
    // The scripted transfer holds back callbacks only after a cancel, so "late" does reach the
    // transport here. It is the transport that drops it, having let go of the handler when the
    // transfer finished.
    EXPECT_EQ(handlers.Received(), "body");
    EXPECT_TRUE(platform.Transfers()[0].blocking);
}

TEST(TransportiPhoneTest, ARedirectsBodyNeverReachesTheHandler)
{
    // The script ends without calling Finished, and Send still answers kWebRequestOK.
    ScriptedWebTransport platform([](ScriptedTransfer& transfer) {
        transfer.Response(302, 0, "Status: HTTP/1.1 302 Found\nLocation: http://example.invalid/next\n");
        transfer.Data("moved", 0);
    });
    Handlers handlers;
    ResponseHelper response;
    TransportiPhone transport;
    EXPECT_EQ(transport.Send(kURL, TransportiPhone::kCompletedByCaller, TransportiPhone::kGet, nullptr, nullptr,
                             nullptr, handlers.download, &response, true),
              kWebRequestOK);
    // The 302 alone keeps "moved" out of the buffer, while the response record still holds the
    // Location field for whoever follows the redirect.
    EXPECT_EQ(handlers.Received(), "");
    std::string location;
    EXPECT_TRUE(response.GetHeader("location", location));
    EXPECT_EQ(location, "http://example.invalid/next");
}

TEST(TransportiPhoneTest, AConnectionErrorLeavesTheNegativeCodeAndItsTranslation)
{
    // Send returns the translated code and the response status keeps the platform's own: for the
    // first row Send answers 38 while GetStatusCode still gives -1009.
    const struct
    {
        int32_t platformCode;
        int32_t result;
    } rows[] = {{-1009, 38}, {-1004, 8}, {-72007, 14}, {-1202, 23}, {-1005, 2}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.platformCode);
        // Capturing the row by reference is fine because the script runs inside Send, within the
        // same loop pass.
        ScriptedWebTransport platform([&](ScriptedTransfer& transfer) {
            transfer.Error(row.platformCode, "the connection failed");
            transfer.Finished();
        });
        ResponseHelper response;
        TransportiPhone transport;
        EXPECT_EQ(transport.Send(kURL, TransportiPhone::kCompletedByCaller, TransportiPhone::kGet, nullptr, nullptr,
                                 nullptr, nullptr, &response, true),
                  row.result);
        EXPECT_EQ(response.status.GetStatusCode(), row.platformCode);
        EXPECT_EQ(transport.GetErrorText(), "the connection failed");
    }
}

TEST(TransportiPhoneTest, AnAbortedRecordAnswersAbortedWithoutAskingThePlatform)
{
    ScriptedWebTransport platform(&AnswerNotFound);
    Handlers handlers;
    TransportiPhone transport;
    // The abort comes before Send and must stick. Send then returns at once, and the empty call
    // list shows that not even a create reached the platform.
    transport.Abort();
    EXPECT_EQ(transport.GetError(), kWebRequestAborted);
    EXPECT_EQ(transport.Send(kURL, TransportiPhone::kCompleteOnFinish, TransportiPhone::kGet, nullptr, nullptr, nullptr,
                             handlers.download, nullptr, false),
              kWebRequestAborted);
    EXPECT_TRUE(platform.Calls().empty());
}

TEST(TransportiPhoneTest, AnAbortDuringTheTransferCancelsItAndFailsTheHandler)
{
    // The platform has to be installed before the transport sends, so the script reaches the
    // transport through this pointer. It is captured by reference and filled in below, before Send
    // runs the script.
    TransportiPhone* aborted = nullptr;
    ScriptedWebTransport platform([&](ScriptedTransfer& transfer) {
        transfer.Response(200, 10, "Status: HTTP/1.1 200 OK\n");
        // This abort happens inside Send, on the same stack. It ends in the platform's Cancel,
        // which sets the transfer's cancelled flag, so the Data and Finished calls that follow
        // deliver nothing.
        aborted->Abort();
        transfer.Data("late", 10);
        transfer.Finished();
    });
    Handlers handlers;
    ResponseHelper response;
    TransportiPhone transport;
    aborted = &transport;
    EXPECT_EQ(transport.Send(kURL, TransportiPhone::kCompleteOnFinish, TransportiPhone::kGet, nullptr, nullptr, nullptr,
                             handlers.download, &response, true),
              kWebRequestAborted);
    EXPECT_EQ(handlers.Received(), "");
    // kCompleteOnFinish would complete the handler after a normal end; an aborted transfer leaves
    // it not done, so a partial body cannot pass for a whole one.
    EXPECT_FALSE(handlers.download->IsDone());
    EXPECT_EQ(platform.Calls(), (std::vector<std::string>{"create GET", "start", "cancel"}));
}

// A handler that keeps nothing past a few bytes, as a buffer does when memory runs out.
class FullDownloadHandler final : public DownloadHandlerBuffer
{
public:
    uint32_t OnReceiveData(const void* bytes, uint32_t length) override
    {
        // Returning 0 tells the transport that the bytes were not kept. The first piece makes 0 +
        // 5 and is stored; the second would make 5 + 5 = 10, over the limit of 8, and is refused.
        return GetSize() + length > 8 ? 0 : DownloadHandlerBuffer::OnReceiveData(bytes, length);
    }
};

TEST(TransportiPhoneTest, AHandlerThatCannotKeepTheBytesEndsTheTransferOutOfMemory)
{
    ScriptedWebTransport platform([](ScriptedTransfer& transfer) {
        transfer.Response(200, 0, "Status: HTTP/1.1 200 OK\n");
        transfer.Data("12345", 0);
        transfer.Data("67890", 0);
        transfer.Data("never", 0);
        transfer.Finished();
    });
    auto* handler = KS_NEW(FullDownloadHandler, MemoryLabel::WebRequest)();
    ResponseHelper response;
    TransportiPhone transport;
    EXPECT_EQ(transport.Send(kURL, TransportiPhone::kCompleteOnFinish, TransportiPhone::kGet, nullptr, nullptr, nullptr,
                             handler, &response, true),
              kWebRequestOutOfMemory);
    // The refusal makes the transport cancel the connection, so "never" and Finished are not
    // delivered and the buffer stays at the five bytes of the first piece.
    EXPECT_EQ(platform.Calls(), (std::vector<std::string>{"create GET", "start", "cancel"}));
    EXPECT_EQ(handler->GetSize(), 5u);
    EXPECT_FALSE(handler->IsDone());
    handler->Release();
}

TEST(TransportiPhoneTest, HeaderFieldsAreUnfoldedAndInjectedLinesLeftOut)
{
    ScriptedWebTransport platform([](ScriptedTransfer& transfer) { transfer.Finished(); });
    // The fields are put unchecked because SetHeader would refuse X-Injected with a code, and the
    // test needs it to reach Send. Its line break is not followed by a blank, so it is no fold,
    // and the whole field is left out, not just its second line.
    HeaderHelper headers;
    headers.SetUnchecked("X-Folded", "first\r\n second");
    headers.SetUnchecked("X-Injected", "1\r\nX-Admin: yes");
    headers.SetUnchecked("X-Plain", "plain");
    LogEntryRecorder log;
    TransportiPhone transport;
    EXPECT_EQ(transport.Send(kURL, TransportiPhone::kCompletedByCaller, TransportiPhone::kGet, nullptr, &headers,
                             nullptr, nullptr, nullptr, true),
              kWebRequestOK);
    // Transfers() returns a temporary vector, so the element is copied; a reference to it would
    // dangle after this statement.
    const ScriptedTransfer sent = platform.Transfers()[0];
    ASSERT_TRUE(sent.hadHeaders);
    EXPECT_EQ(sent.headers, (WebTransportHeaders{{"X-Folded", "first second"}, {"X-Plain", "plain"}}));
    // One entry for the one field left out; the folded field is repaired without a message.
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "A request header field has no name or holds a line break; it is not sent");
}

TEST(TransportiPhoneTest, NoPlatformTransportEndsTheTransferFailedAndComplete)
{
    ScriptedWebTransport platform(&AnswerNotFound);
    // Takes away the platform that the constructor above has just installed. The object is still
    // needed, since its destructor puts back the transport that was there before the test.
    SetWebTransportPlatform(nullptr);
    Handlers handlers;
    TransportiPhone transport;
    EXPECT_EQ(transport.Send(kURL, TransportiPhone::kCompleteOnFinish, TransportiPhone::kGet, nullptr, nullptr, nullptr,
                             handlers.download, nullptr, false),
              kWebRequestUnknownError);
    // With no platform there are no callbacks to finish the transfer, so Send must complete the
    // handler and the record itself, or code that polls IsDone would wait forever.
    EXPECT_TRUE(handlers.download->IsDone());
    EXPECT_TRUE(transport.IsDone());
}
}
