// The download object against a loopback server: method, headers, errors, progress, the time
// estimate and destruction while its transfer runs.

#include "Classes/iPhoneWWW.h"
#include "Runtime/CoreServices/Utilities/EngineVersion.h"
#include "Runtime/Networking/HeaderHelper.h"
#include "Tests/Support/LoopbackHttpServer.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

namespace
{
using kestrum::test::LoopbackHttpServer;
using kestrum::test::LoopbackRequest;
using kestrum::test::LoopbackResponse;
using kestrum::test::RunWithDeadline;

// One reference to a download, dropped at the end of the scope.
class Download
{
public:
    // The defaults, a null body with length -1, make a plain GET.
    Download(const std::string& url, const char* body = nullptr, int32_t length = -1,
             const HeaderHelper* headers = nullptr)
        : m_WWW(WWW::Create(url.c_str(), body, length, headers))
    {
    }
    // Gives back the reference that Create returned; the pointer must not be used after this
    // scope.
    ~Download() { m_WWW->Release(); }
    WWW* operator->() const { return m_WWW; }
    WWW& operator*() const { return *m_WWW; }

    void WaitUntilDone() const
    {
        // The deadline turns a transfer that never ends into a failure, where a bare polling loop
        // would hang the test run.
        RunWithDeadline(20, "a download", [this] {
            while (!m_WWW->IsDone())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
    }

private:
    WWW* m_WWW;
};

// Built from pointer and length, so zero bytes in the data do not cut the text short.
std::string Bytes(const WWW& www)
{
    return std::string(reinterpret_cast<const char*>(www.GetData()), www.GetDataLength());
}

class iPhoneWWWTest : public ::testing::Test
{
protected:
    LoopbackHttpServer server;

    void SetUp() override
    {
        server.Route("/echo", [](const LoopbackRequest& request) {
            // The received header is sent back as X-Seen, which lets a test see what went over the
            // wire.
            const std::string* version = request.Field("X-Kestrum-Version");
            return LoopbackResponse{
                200, "OK", {{"X-Seen", version != nullptr ? *version : "none"}}, request.method + ":" + request.body};
        });
        server.Route("/missing", LoopbackResponse{404, "Not Found", {}, "error page"});
    }
};

TEST_F(iPhoneWWWTest, ABodyMakesAPostAndNoBodyAGet)
{
    // The method depends on there being bytes to send: a body of length 0 goes out as a GET, just
    // like a null one.
    const struct
    {
        const char* name;
        const char* body;
        int32_t length;
        const char* received;
    } rows[] = {
        {"body", "score=5", 7, "POST:score=5"},
        {"no body", nullptr, -1, "GET:"},
        {"empty body", "", 0, "GET:"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        Download download(server.URL("/echo"), row.body, row.length);
        download.WaitUntilDone();
        EXPECT_EQ(Bytes(*download), row.received);
        EXPECT_EQ(download->GetError(), "");
        EXPECT_EQ(download->GetKind(), 1);
        EXPECT_EQ(download->GetProgress(), 1.0f);
        EXPECT_EQ(download->GetUploadProgress(), 1.0f) << "the download has started";
        EXPECT_EQ(download->GetTimeLeft(), 0.0);
    }
}

TEST_F(iPhoneWWWTest, ResponseHeadersCarryTheStatusAndWebURLsTheEngineVersion)
{
    HeaderHelper headers;
    // The caller's value must lose: the engine's own version replaces it for a web URL.
    headers.SetUnchecked("X-Kestrum-Version", "forged");
    Download download(server.URL("/echo"), nullptr, -1, &headers);
    download.WaitUntilDone();
    // The fields come out in name order, with the status line among them as a Status field. The
    // length 4 is that of the echoed "GET:".
    EXPECT_EQ(download->GetResponseHeaders(),
              std::string("Connection: close\r\nContent-Length: 4\r\nStatus: HTTP/1.1 200 OK\r\nX-Seen: ") +
                  kEngineVersionText + "\r\n");
}

TEST_F(iPhoneWWWTest, A404EndsDoneWithItsErrorTextAndBody)
{
    Download download(server.URL("/missing"));
    download.WaitUntilDone();
    // The error is the reason phrase of the response, and the body is kept beside it.
    EXPECT_EQ(download->GetError(), "Not Found");
    EXPECT_EQ(Bytes(*download), "error page");
    EXPECT_TRUE(download->IsDataComplete());
}

TEST_F(iPhoneWWWTest, AFailedConnectionEndsDoneWithTheFailure)
{
    std::string url;
    {
        // A port that was just given up refuses the connection.
        LoopbackHttpServer closed;
        url = closed.URL("/none");
    }
    Download download(url);
    download.WaitUntilDone();
    EXPECT_FALSE(download->GetError().empty());
    EXPECT_EQ(download->GetDataLength(), 0u);
}

TEST(WWWEstimateTest, TimeLeftIsTheRemainderOverTheRateSoFar)
{
    const double inf = INFINITY;
    // The remainder is divided by the average rate: 250 of 1000 bytes in 2 s is 125 a second, so
    // the other 750 take 6 s. With no bytes yet the estimate is infinite, unless none are
    // expected; receiving more than expected gives 0 and not a negative time.
    const struct
    {
        uint64_t received;
        uint64_t expected;
        double elapsed;
        double seconds;
    } rows[] = {
        {500, 1000, 1.0, 1.0},
        {250, 1000, 2.0, 6.0},
        {1000, 1000, 3.0, 0.0},
        {1200, 1000, 3.0, 0.0},
        // The elapsed time counts as at least 0.1 s.
        {100, 300, 0.0, 0.2},
        {100, 300, 0.05, 0.2},
        {0, 300, 1.0, inf},
        {0, 0, 1.0, 0.0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.received << " of " << row.expected << " after " << row.elapsed);
        // Starting at 10 and not at 0 shows that the elapsed time is the difference of the two
        // clock values.
        EXPECT_DOUBLE_EQ(WWW::EstimateRemainingTime(row.received, row.expected, 10.0, 10.0 + row.elapsed), row.seconds);
    }
}

TEST_F(iPhoneWWWTest, ReleasingARunningDownloadStopsItsCallbacks)
{
    // 400 bytes in pieces of 4 with 5 ms pauses make 100 pieces and about half a second, long
    // enough to be released midway.
    LoopbackResponse slow{200, "OK", {}, std::string(400, 'z')};
    slow.pieceSize = 4;
    slow.pauseMilliseconds = 5;
    server.Route("/slow", slow);
    for (int round = 0; round < 8; ++round)
    {
        // Held as a raw pointer, because Destroy ends it here and a Download would release it a
        // second time.
        WWW* www = WWW::Create(server.URL("/slow").c_str(), nullptr, -1, nullptr);
        // Odd rounds wait for the first bytes, even ones destroy the download right after its
        // creation.
        if (round % 2 == 1)
        {
            RunWithDeadline(10, "the first bytes", [www] {
                while (www->GetDataLength() == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
            EXPECT_GT(www->GetTimeLeft(), 0.0);
            EXPECT_LT(www->GetProgress(), 1.0f);
        }
        // The flag is true in rounds 0, 1, 4 and 5, so both of its values meet both stages of the
        // transfer, twice each.
        WWW::Destroy(www, round % 4 < 2);
    }
    // Whatever was still on its way reaches nothing that was freed.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

TEST_F(iPhoneWWWTest, CancelEndsTheDownloadAtOnce)
{
    LoopbackResponse silent;
    silent.silent = true;
    server.Route("/silent", silent);
    Download download(server.URL("/silent"));
    EXPECT_FALSE(download->IsDone());
    download->Cancel();
    // Checked without any wait: Cancel itself must leave the download done.
    EXPECT_TRUE(download->IsDone());
    // Blocking on a cancelled download must return, not wait for a response that will not be
    // taken.
    RunWithDeadline(5, "waiting on a cancelled download", [&] { download->BlockUntilDone(); });
}
}
