// The engine's records of a web transfer: body source and sink, the response header map and the
// transport record against a scripted platform transport.

#include "Runtime/Networking/DownloadHandler.h"
#include "Runtime/Networking/HeaderHelper.h"
#include "Runtime/Networking/ResponseHelper.h"
#include "Runtime/Networking/TransportiPhone.h"
#include "Runtime/Networking/UploadHandler.h"
#include "Runtime/Networking/WebRequestResultCodes.h"
#include "Runtime/Networking/WebTransportPlatform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
TEST(UploadHandlerRawTest, ReadsInPiecesAndRewinds)
{
    auto* handler = new UploadHandlerRaw("0123456789", 10);
    char piece[4];
    std::vector<uint32_t> reads;
    // Ten bytes in pieces of four come as 4, 4, 2 and then 0 at the end. After the second read 8
    // of 10 bytes are gone, hence 0.8.
    for (int i = 0; i < 4; ++i)
    {
        reads.push_back(handler->Read(piece, 1, 4));
        if (i == 1)
        {
            EXPECT_FLOAT_EQ(handler->GetProgress(), 0.8f);
        }
    }
    EXPECT_EQ(reads, (std::vector<uint32_t>{4, 4, 2, 0}));
    handler->Rewind();
    EXPECT_EQ(handler->GetRemaining(), 10u);
    handler->Release();

    // A length of 0 means no body, whatever the pointer. Read then answers kNoBody, not the 0 that
    // marks the end of a body, and progress is 1 since nothing is left to send.
    auto* empty = new UploadHandlerRaw("x", 0);
    EXPECT_EQ(empty->Read(piece, 1, 4), UploadHandler::kNoBody);
    EXPECT_EQ(empty->GetProgress(), 1.0f);
    empty->Release();
}

TEST(DownloadHandlerBufferTest, ProgressFollowsTheAnnouncedLengthWithoutReservingAServersClaim)
{
    auto* buffer = new DownloadHandlerBuffer;
    EXPECT_EQ(buffer->GetProgress(), 0.5f) << "nothing announced, nothing received";
    buffer->OnExpectLength(1000);
    const std::string quarter(250, 'q');
    EXPECT_EQ(buffer->OnReceiveData(quarter.data(), 250), 250u);
    EXPECT_FLOAT_EQ(buffer->GetProgress(), 0.25f);

    // A claim of 4 GiB is kept for the progress only; the buffer grows with what really arrives.
    buffer->OnExpectLength(4ull << 30);
    // The shift needs a 64-bit operand: 4 << 30 is 2^32, one more than 32 bits can hold.
    EXPECT_EQ(buffer->GetExpectedLength(), 4ull << 30);
    EXPECT_EQ(buffer->OnReceiveData(quarter.data(), 250), 250u);
    EXPECT_EQ(buffer->GetSize(), 500u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer->GetData()), 500), quarter + quarter);
    // Completion sets the progress to 1 although only 500 bytes of the announced 4 GiB came.
    buffer->OnComplete();
    EXPECT_EQ(buffer->GetProgress(), 1.0f);
    buffer->Release();
}

TEST(HeaderHelperTest, ParsesTheTransportsTextAndFlattensInNameOrder)
{
    // Lines may end in LF or CRLF, the blank line in the middle does not end the parsing, and the
    // line without a colon is dropped.
    const char text[] = "Status: HTTP/1.1 200 OK\nx-b:   three  \n\r\nContent-Type: text/plain\nEmpty:\nno colon\n";
    HeaderHelper headers;
    headers.ParseHeaders(text, strlen(text));
    ASSERT_NE(headers.Get("STATUS"), nullptr);
    EXPECT_EQ(*headers.Get("status"), "HTTP/1.1 200 OK");
    EXPECT_EQ(*headers.Get("X-B"), "three  ") << "leading blanks go, trailing ones stay";
    EXPECT_EQ(*headers.Get("empty"), "");
    // The name is matched without regard to case, so this replaces the value of x-b and keeps the
    // spelling that came first.
    headers.SetUnchecked("X-B", "four");
    EXPECT_EQ(headers.ToString(), "Content-Type: text/plain\r\nEmpty: \r\nStatus: HTTP/1.1 200 OK\r\nx-b: four\r\n");
}

// Installs a platform transport (or none) for the scope, then puts the previous one back.
class ScopedWebTransportPlatform
{
public:
    // The member is initialised before the body runs, so it holds the platform that was installed
    // before this one.
    explicit ScopedWebTransportPlatform(IWebTransportPlatform* platform) : m_Previous(GetWebTransportPlatform())
    {
        SetWebTransportPlatform(platform);
    }
    ~ScopedWebTransportPlatform() { SetWebTransportPlatform(m_Previous); }
    // A copy would put the previous platform back a second time, perhaps over a newer one.
    ScopedWebTransportPlatform(const ScopedWebTransportPlatform&) = delete;
    ScopedWebTransportPlatform& operator=(const ScopedWebTransportPlatform&) = delete;

private:
    IWebTransportPlatform* m_Previous;
};

// A platform transport that records what it is asked and delivers a scripted response.
class ScriptedPlatform final : public IWebTransportPlatform
{
public:
    Connection Create(WebTransportClient* client, const char* method, const WebTransportHeaders*, const char*) override
    {
        calls.push_back(std::string("create ") + method);
        m_Client = client;
        // The connection is only a handle here; no other method looks at it.
        return this;
    }
    // Plays the whole transfer before it returns, so Wait has nothing to do and IsDone can answer
    // true. Create has to come first, as it stores the client that is called here. The 404 is
    // reported as an error, and its headers and body still follow.
    void Start(Connection, const void* body, uint32_t length, bool) override
    {
        calls.push_back("start " + std::string(static_cast<const char*>(body), length));
        m_Client->TransportOnError(404, "Not Found");
        m_Client->TransportOnResponse(404, 4, "Status: HTTP/1.1 404 Not Found\nContent-Length: 4\n");
        m_Client->TransportOnData("gone", 4, 4);
        m_Client->TransportOnFinished();
    }
    void Wait(Connection) override {}
    bool IsDone(Connection) override { return true; }
    void Cancel(Connection) override { calls.push_back("cancel"); }
    void Destroy(Connection) override { calls.push_back("destroy"); }
    WWW* NewDownload(const char*, const void*, int32_t, const HeaderHelper&, const WWWCacheParameters&) override
    {
        return nullptr;
    }

    std::vector<std::string> calls;

private:
    WebTransportClient* m_Client = nullptr;
    // Has to stay the last member: it is built after the others and destroyed before them, so the
    // platform is installed only while calls and m_Client exist.
    ScopedWebTransportPlatform m_Installed{this};
};

TEST(TransportiPhoneTest, SendsTheBodyAndCompletesTheBufferWhenTheTransferFinishes)
{
    ScriptedPlatform platform;
    auto* upload = new UploadHandlerRaw("score=5", 7);
    auto* download = new DownloadHandlerBuffer;
    ResponseHelper response;
    {
        // The inner scope ends the transport before the calls are compared, so the list can
        // include the destroy.
        TransportiPhone transport;
        // The method number 7 has no name, which is why the platform is asked to create "unknown".
        EXPECT_EQ(transport.Send("http://example.invalid/", TransportiPhone::kCompleteOnFinish, 7, nullptr, nullptr,
                                 upload, download, &response, false),
                  kWebRequestUnknownError)
            << "a 404 is an unknown error to the transfer";
        EXPECT_EQ(transport.GetResponseCode(), 404);
        EXPECT_EQ(transport.GetErrorText(), "Not Found");
        // The text is rebuilt from the parsed headers: in name order, with CRLF where the platform
        // gave LF.
        EXPECT_EQ(transport.GetResponseHeaderText(), "Content-Length: 4\r\nStatus: HTTP/1.1 404 Not Found\r\n");
    }
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"create unknown", "start score=5", "destroy"}));
    EXPECT_TRUE(download->IsDone());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(download->GetData()), download->GetSize()), "gone");
    upload->Release();
    download->Release();
}

TEST(TransportiPhoneTest, AnAbortedRecordAnswersAbortedWithoutAskingThePlatform)
{
    ScriptedPlatform platform;
    TransportiPhone transport;
    // An abort before Send is remembered: Send answers with it and the platform sees no call, not
    // even a create.
    transport.Abort();
    EXPECT_EQ(transport.GetError(), kWebRequestAborted);
    EXPECT_EQ(transport.Send("http://example.invalid/", TransportiPhone::kCompletedByCaller, TransportiPhone::kGet,
                             nullptr, nullptr, nullptr, nullptr, nullptr, false),
              kWebRequestAborted);
    EXPECT_TRUE(platform.calls.empty());
}

TEST(TransportiPhoneTest, NoPlatformTransportEndsTheTransferFailedAndComplete)
{
    ScopedWebTransportPlatform none(nullptr);
    auto* download = new DownloadHandlerBuffer;
    TransportiPhone transport;
    EXPECT_EQ(transport.Send("http://example.invalid/", TransportiPhone::kCompleteOnFinish, TransportiPhone::kGet,
                             nullptr, nullptr, nullptr, download, nullptr, false),
              kWebRequestUnknownError);
    // The buffer is completed even though nothing was transferred, so code that waits for IsDone
    // does not wait for ever.
    EXPECT_TRUE(download->IsDone());
    EXPECT_TRUE(transport.IsDone());
    download->Release();
}
}
