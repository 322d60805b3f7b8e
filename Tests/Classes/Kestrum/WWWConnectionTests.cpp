// The URL transport against a loopback server: the exact callbacks of each kind of transfer,
// logins, redirects, cancels, certificates, file URLs and the header texts.

#include "Classes/Kestrum/PlatformServices.h"
#include "Classes/Kestrum/URLConnectionExtended.h"
#include "Classes/Kestrum/WWWConnection.h"
#include "Classes/Kestrum/WWWConnectionDelegate.h"
#include "Classes/Kestrum/WebOperationQueue.h"
#include "Classes/Kestrum/WebTransportErrors.h"
#include "Classes/Kestrum/WebURLConnection.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Networking/WebTransportClient.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/LoopbackHttpServer.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

namespace
{
using kestrum::test::LogEntryRecorder;
using kestrum::test::LoopbackHttpServer;
using kestrum::test::LoopbackRequest;
using kestrum::test::LoopbackResponse;
using kestrum::test::RunWithDeadline;
using kestrum::test::TemporaryFolder;

// Writes every callback as one line of text.
class RecordingClient : public WebTransportClient
{
public:
    void TransportOnResponse(int64_t status, uint64_t estimatedLength, const char* headerText) override
    {
        Add("response " + std::to_string(status) + " " + std::to_string(estimatedLength) + " " +
            (headerText != nullptr ? std::string(headerText) : "(null)"));
    }
    void TransportOnData(const void* bytes, uint32_t length, uint32_t) override
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Data.append(static_cast<const char*>(bytes), length);
        if (m_Events.empty() || m_Events.back() != "data")
            m_Events.push_back("data");
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof(name));
        m_ThreadName = name;
    }
    void TransportOnError(int32_t code, const char* text) override
    {
        Add("error " + std::to_string(code) + (code >= 400 ? std::string(" ") + text : std::string()));
    }
    void TransportOnFinished() override { Add("finished"); }
    void TransportOnBodySent(int64_t written, int64_t expected) override
    {
        Add("sent " + std::to_string(written) + "/" + std::to_string(expected));
    }

    std::vector<std::string> Events() const
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Events;
    }
    std::string Data() const
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Data;
    }
    std::string ThreadName() const
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_ThreadName;
    }

private:
    void Add(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Events.push_back(event);
    }

    mutable std::mutex m_Lock;
    std::vector<std::string> m_Events;
    std::string m_Data;
    std::string m_ThreadName;
};

// Creates, starts and waits for one transfer; the handle is destroyed at the end.
struct Transfer
{
    RecordingClient client;
    WebTransportHandle handle = nullptr;

    Transfer(const std::string& method, const std::string& url, const WebTransportHeaders* headers = nullptr)
    {
        handle = WebTransportCreate(&client, method.c_str(), headers, url.c_str());
    }
    ~Transfer() { WebTransportDestroy(handle); }

    void Run(const std::string& body = std::string(), bool blocking = false)
    {
        RunWithDeadline(30, "a loopback transfer", [&] {
            WebTransportStart(handle, body.empty() ? nullptr : body.data(), static_cast<uint32_t>(body.size()),
                              blocking);
            WebTransportWait(handle);
        });
    }
};

std::string BasicLogin(const std::string& user, const std::string& password)
{
    // Base64 of the few logins the tests use.
    if (user == "player" && password == "s3cret")
        return "Basic cGxheWVyOnMzY3JldA==";
    return "";
}

class WWWConnectionTest : public ::testing::Test
{
protected:
    LoopbackHttpServer server;
    LogEntryRecorder log;

    void SetUp() override
    {
        server.Route("/hello", LoopbackResponse{200, "OK", {}, "hello"});
        LoopbackResponse unsized{200, "OK", {}, "no length"};
        unsized.sendContentLength = false;
        server.Route("/unsized", unsized);
        server.Route("/missing", LoopbackResponse{404, "Not Found", {}, "<p>gone</p>"});
        server.Route("/redirect", LoopbackResponse{302, "Found", {{"Location", "/hello"}}, "moved"});
        server.Route("/tofile", LoopbackResponse{302, "Found", {{"Location", "file:///etc/hostname"}}, ""});
        server.Route("/echo", [](const LoopbackRequest& request) {
            const std::string* length = request.Field("Content-Length");
            return LoopbackResponse{
                200, "OK", {}, request.method + " " + (length ? *length : "-") + " " + request.body};
        });
        server.Route("/secret", [](const LoopbackRequest& request) {
            const std::string* login = request.Field("Authorization");
            if (login != nullptr && *login == BasicLogin("player", "s3cret"))
                return LoopbackResponse{200, "OK", {}, "welcome"};
            return LoopbackResponse{401, "Unauthorized", {{"WWW-Authenticate", "Basic realm=\"game\""}}, "who?"};
        });
    }

    std::string Status(int status, const char* reason, const std::string& fields) const
    {
        return "Status: HTTP/1.1 " + std::to_string(status) + " " + reason + "\n" + fields;
    }
};

TEST_F(WWWConnectionTest, EachKindOfTransferMakesItsExactCallbacks)
{
    const std::string closing = "Connection: close\n";
    const struct
    {
        const char* name;
        const char* method;
        std::string path;
        std::string body;
        bool blocking;
        std::vector<std::string> events;
        std::string data;
    } rows[] = {
        {"200 with a length",
         "GET",
         "/hello",
         "",
         false,
         {"response 200 5 " + Status(200, "OK", "Content-Length: 5\n" + closing), "data", "finished"},
         "hello"},
        {"200 without a length",
         "GET",
         "/unsized",
         "",
         false,
         {"response 200 0 " + Status(200, "OK", closing), "data", "finished"},
         "no length"},
        {"404 with a body",
         "GET",
         "/missing",
         "",
         false,
         {"error 404 Not Found", "response 404 11 " + Status(404, "Not Found", "Content-Length: 11\n" + closing),
          "data", "finished"},
         "<p>gone</p>"},
        {"302 followed by the transport",
         "GET",
         "/redirect",
         "",
         false,
         {"response 200 5 " + Status(200, "OK", "Content-Length: 5\n" + closing), "data", "finished"},
         "hello"},
        {"302 reported to a blocking caller",
         "GET",
         "/redirect",
         "",
         true,
         {"response 302 0 " +
          Status(302, "Found", "Location: " + server.URL("/hello") + "\nContent-Length: 5\n" + closing)},
         ""},
        {"POST with 5 bytes",
         "POST",
         "/echo",
         "abcde",
         false,
         {"sent 5/5", "response 200 12 " + Status(200, "OK", "Content-Length: 12\n" + closing), "data", "finished"},
         "POST 5 abcde"},
        {"POST with no body",
         "POST",
         "/echo",
         "",
         false,
         {"response 200 7 " + Status(200, "OK", "Content-Length: 7\n" + closing), "data", "finished"},
         "POST - "},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        Transfer transfer(row.method, server.URL(row.path));
        ASSERT_NE(transfer.handle, nullptr);
        transfer.Run(row.body, row.blocking);
        EXPECT_TRUE(WebTransportIsDone(transfer.handle));
        EXPECT_EQ(transfer.client.Events(), row.events);
        EXPECT_EQ(transfer.client.Data(), row.data);
    }
    // The first row and the followed redirect asked for "/hello"; the blocking redirect did not.
    size_t helloRequests = 0;
    for (const LoopbackRequest& request : server.Requests())
        helloRequests += request.target == "/hello";
    EXPECT_EQ(helloRequests, 2u);
}

TEST_F(WWWConnectionTest, LoginOfTheURLAnswersOneChallengeAndKeepsTheQuery)
{
    Transfer transfer("GET", "http://player:s3cret@127.0.0.1:" + std::to_string(server.Port()) + "/secret?level=3#top");
    transfer.Run();
    EXPECT_EQ(transfer.client.Data(), "welcome");
    EXPECT_EQ(transfer.client.Events().back(), "finished");
    const std::vector<LoopbackRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Field("Authorization"), nullptr) << "the login waits for the challenge";
    EXPECT_EQ(requests[0].target, "/secret?level=3");
    EXPECT_EQ(requests[1].target, "/secret?level=3");
    // Neither the login nor the URL that carries it reaches the log.
    for (const auto& entry : log.Entries())
        EXPECT_EQ(entry.message.find("s3cret"), std::string::npos) << entry.message;
}

TEST_F(WWWConnectionTest, ARefusedLoginIsCancelledAtTheSecondChallenge)
{
    const struct
    {
        const char* name;
        std::string login;
        size_t requests;
    } rows[] = {
        {"wrong password", "player:wrong@", 2},
        {"no login at all", "", 1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const size_t before = server.RequestCount();
        Transfer transfer("GET", "http://" + row.login + "127.0.0.1:" + std::to_string(server.Port()) + "/secret");
        transfer.Run();
        EXPECT_EQ(transfer.client.Events(),
                  (std::vector<std::string>{"error " + std::to_string(kWebTransportErrorUserCancelledAuthentication),
                                            "finished"}));
        EXPECT_EQ(server.RequestCount() - before, row.requests);
    }
}

TEST_F(WWWConnectionTest, AFileURLRunsOnTheFileQueueAndReportsAPlainResponse)
{
    TemporaryFolder folder;
    const std::string path = folder.Path() + "/save.json";
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fputs("{\"coins\":12}", file);
    fclose(file);

    Transfer transfer("GET", "file://" + path);
    transfer.Run();
    EXPECT_EQ(transfer.client.Events(), (std::vector<std::string>{"response 200 0 (null)", "data", "finished"}));
    EXPECT_EQ(transfer.client.Data(), "{\"coins\":12}");
    EXPECT_EQ(transfer.client.ThreadName(), std::string("com.kestrum3d.FileOperationQueue").substr(0, 15));

    Transfer missing("GET", "file://" + folder.Path() + "/none");
    missing.Run();
    EXPECT_EQ(missing.client.Events(),
              (std::vector<std::string>{"error " + std::to_string(kWebTransportErrorFileDoesNotExist), "finished"}));
}

TEST_F(WWWConnectionTest, QueuesAllowFiveTransfersPerProcessorAndOneFilePerProcessor)
{
    EXPECT_EQ(GetWebTransportWebQueue().GetMaxConcurrentOperations(), 5 * GetProcessorCount());
    EXPECT_EQ(GetWebTransportFileQueue().GetMaxConcurrentOperations(), GetProcessorCount());
    EXPECT_STREQ(GetWebTransportWebQueue().GetName(), "com.kestrum3d.WebOperationQueue");
    EXPECT_STREQ(GetWebTransportFileQueue().GetName(), "com.kestrum3d.FileOperationQueue");
}

TEST_F(WWWConnectionTest, CancelEndsTheWaitAtOnceAndNothingIsReportedAfterwards)
{
    LoopbackResponse slow{200, "OK", {}, std::string(200, 'x')};
    slow.pieceSize = 1;
    slow.pauseMilliseconds = 20;
    server.Route("/slow", slow);
    Transfer transfer("GET", server.URL("/slow"));
    WebTransportStart(transfer.handle, nullptr, 0, false);
    RunWithDeadline(10, "the first byte", [&] {
        while (transfer.client.Data().empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    std::thread waiter([&] { WebTransportWait(transfer.handle); });
    WebTransportCancel(transfer.handle);
    RunWithDeadline(2, "the waiter after a cancel", [&] { waiter.join(); });
    EXPECT_TRUE(WebTransportIsDone(transfer.handle));

    const std::vector<std::string> events = transfer.client.Events();
    const std::string data = transfer.client.Data();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(transfer.client.Events(), events);
    EXPECT_EQ(transfer.client.Data(), data);
    EXPECT_LT(data.size(), 200u);
}

TEST_F(WWWConnectionTest, ASilentPeerEndsInATimeout)
{
    const WebTransportTimeouts before = GetWebTransportTimeouts();
    SetWebTransportTimeouts({2, 1});
    LoopbackResponse silent;
    silent.silent = true;
    server.Route("/silent", silent);
    Transfer transfer("GET", server.URL("/silent"));
    transfer.Run();
    SetWebTransportTimeouts(before);
    EXPECT_EQ(transfer.client.Events(),
              (std::vector<std::string>{"error " + std::to_string(kWebTransportErrorTimedOut), "finished"}));
}

TEST_F(WWWConnectionTest, ARedirectToALocalFileIsRefused)
{
    Transfer transfer("GET", server.URL("/tofile"));
    transfer.Run();
    EXPECT_EQ(transfer.client.Events(),
              (std::vector<std::string>{"error " + std::to_string(kWebTransportErrorRedirectToNonExistentLocation),
                                        "finished"}));
    EXPECT_EQ(transfer.client.Data(), "");
}

TEST_F(WWWConnectionTest, LineBreaksNeverSplitAHeaderField)
{
    server.Route("/evil", LoopbackResponse{200, "OK", {{"X-Note", "a\rInjected: yes"}}, ""});
    Transfer response("GET", server.URL("/evil"));
    response.Run();
    ASSERT_FALSE(response.client.Events().empty());
    const std::string reported = response.client.Events().front();
    EXPECT_NE(reported.find("X-Note: aInjected: yes\n"), std::string::npos) << reported;
    EXPECT_EQ(reported.find("\nInjected"), std::string::npos) << reported;

    const WebTransportHeaders fields = {{"X-Good", "1"}, {"X-Bad", "2\r\nInjected: 1"}};
    Transfer request("GET", server.URL("/echo"), &fields);
    request.Run();
    const LoopbackRequest sent = server.Requests().back();
    EXPECT_NE(sent.Field("X-Good"), nullptr);
    EXPECT_EQ(sent.Field("X-Bad"), nullptr);
    EXPECT_EQ(sent.Field("Injected"), nullptr);
}

TEST_F(WWWConnectionTest, ClassSettingsThatNameNoClassFailTheirAssertions)
{
    const struct
    {
        const char** setting;
        const char* assertion;
    } rows[] = {
        {&ConnectionDelegateClassName, "You MUST subclass KestrumWWWConnectionDelegate"},
        {&RequestProviderClassName, "You MUST implement KestrumWWWRequestProvider protocol"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.assertion);
        const char* kept = *row.setting;
        *row.setting = "NoSuchClass";
        RecordingClient client;
        EXPECT_EQ(WebTransportCreate(&client, "GET", nullptr, server.URL("/hello").c_str()), nullptr);
        *row.setting = kept;
        int assertions = 0;
        for (const auto& entry : log.Entries())
            assertions += entry.message == row.assertion && (entry.mode & kLogModeAssert) != 0;
        EXPECT_EQ(assertions, 1);
    }
}

TEST_F(WWWConnectionTest, PlainHttpIsLoggedOnce)
{
    Transfer plain("GET", server.URL("/hello"));
    int warnings = 0;
    for (const auto& entry : log.Entries())
        warnings += entry.message.find("You are using download over http.") == 0;
    EXPECT_EQ(warnings, 1);
}

class WWWConnectionTLSTest : public ::testing::Test
{
protected:
    LoopbackHttpServer server{LoopbackHttpServer::Security::kTLS};
};

TEST_F(WWWConnectionTLSTest, ASelfSignedCertificateFailsUnderEitherDelegateClass)
{
    server.Route("/hello", LoopbackResponse{200, "OK", {}, "hello"});
    for (const char* delegateClass : {"KestrumWWWConnectionDelegate", "KestrumWWWConnectionSelfSignedCertDelegate"})
    {
        SCOPED_TRACE(delegateClass);
        const char* kept = ConnectionDelegateClassName;
        ConnectionDelegateClassName = delegateClass;
        Transfer transfer("GET", server.URL("/hello"));
        ConnectionDelegateClassName = kept;
        transfer.Run();
        EXPECT_EQ(transfer.client.Events(),
                  (std::vector<std::string>{"error " + std::to_string(kWebTransportErrorServerCertificateUntrusted),
                                            "finished"}));
        EXPECT_EQ(transfer.client.Data(), "");
    }
    EXPECT_EQ(server.RequestCount(), 0u) << "no request goes over an untrusted connection";
}

TEST_F(WWWConnectionTest, APluginRequestCompletesOnTheQueueWithResponseAndData)
{
    auto request =
        KestrumWWWRequestDefaultProvider().AllocRequestForHTTPMethod("GET", server.URL("/redirect"), nullptr);
    std::mutex lock;
    std::condition_variable done;
    bool completed = false;
    WebURLResult result;
    CustomSendAsynchronousRequest(request, GetWebTransportWebQueue(), [&](const WebURLResult& received) {
        std::lock_guard<std::mutex> guard(lock);
        result = received;
        completed = true;
        done.notify_one();
    });
    RunWithDeadline(20, "a plugin request", [&] {
        std::unique_lock<std::mutex> guard(lock);
        done.wait(guard, [&] { return completed; });
    });
    EXPECT_EQ(result.statusCode, 200);
    EXPECT_EQ(std::string(result.data.begin(), result.data.end()), "hello");
    EXPECT_EQ(result.errorCode, 0);
    EXPECT_EQ(result.headerText.rfind("Status: HTTP/1.1 200 OK\n", 0), 0u);
}
}
