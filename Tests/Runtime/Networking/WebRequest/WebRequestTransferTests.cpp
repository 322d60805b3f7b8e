// Web requests carried to the loopback server and back: results, states, response codes, the
// body, and what the server saw on every hop of a redirect.

#include "Classes/Kestrum/WebURLConnection.h"
#include "Runtime/CoreServices/Utilities/EngineVersion.h"
#include "Runtime/Networking/WebRequest/DownloadHandler.h"
#include "Runtime/Networking/WebRequest/KestrumWebRequest.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/LoopbackHttpServer.h"
#include "Tests/Support/WebRequestTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using kestrum::test::LogEntryRecorder;
using kestrum::test::LoopbackHttpServer;
using kestrum::test::LoopbackRequest;
using kestrum::test::LoopbackResponse;
using kestrum::test::NewWebRequest;
using kestrum::test::ReceivedText;
using kestrum::test::WaitUntilEnded;

LoopbackResponse Redirect(int status, const std::string& location)
{
    LoopbackResponse response{status, "Redirect", {}, "redirect body"};
    if (!location.empty())
        response.fields.emplace_back("Location", location);
    return response;
}

// "METHOD target [body] auth cookie" of one request the server received.
std::string HopOf(const LoopbackRequest& request)
{
    std::string hop = request.method + " " + request.target;
    if (!request.body.empty())
        hop += " [" + request.body + "]";
    if (request.Field("Authorization") != nullptr)
        hop += " auth";
    if (request.Field("Cookie") != nullptr)
        hop += " cookie";
    return hop;
}

class WebRequestTransferTest : public kestrum::test::WebRequestTest
{
protected:
    LoopbackHttpServer server;
    LoopbackHttpServer elsewhere;

    void SetUp() override
    {
        WebRequestTest::SetUp();
        const LoopbackResponse echo = {200, "OK", {{"X-Answer", "42"}}, "hello"};
        server.Route("/ok", echo);
        server.Route("/nolength", LoopbackResponse{200, "OK", {}, "streamed to the end", false});
        server.Route("/missing", LoopbackResponse{404, "Not Found", {}, "missing"});
        server.Route("/notmodified", LoopbackResponse{304, "Not Modified", {}, ""});
        server.Route("/continue", LoopbackResponse{100, "Continue", {}, ""});
        server.Route("/target", [](const LoopbackRequest& request) {
            return LoopbackResponse{200, "OK", {}, request.method + " arrived"};
        });
        server.Route("/moved", Redirect(301, "/target"));
        server.Route("/found", Redirect(302, "/target"));
        server.Route("/seeother", Redirect(303, "/target"));
        server.Route("/temporary", Redirect(307, "/target"));
        server.Route("/loop", Redirect(302, "/loop"));
        server.Route("/nolocation", Redirect(302, ""));
        server.Route("/tofile", Redirect(302, "file:///etc/hosts"));
        server.Route("/elsewhere", Redirect(302, elsewhere.URL("/target")));
        server.Route("/huge", LoopbackResponse{200, "OK", {{"Content-Length", "4294967296"}}, "short", false});
        elsewhere.Route("/target", [](const LoopbackRequest& request) {
            return LoopbackResponse{200, "OK", {}, request.method + " arrived elsewhere"};
        });
    }
};

TEST_F(WebRequestTransferTest, ScenariosEndWithTheirCodesResponsesBodiesAndHops)
{
    const struct
    {
        const char* name;
        const char* path;
        int32_t method;
        const char* body;
        int32_t redirectLimit;
        int32_t result;
        int64_t responseCode;
        const char* received;
        std::vector<std::string> hops;
    } rows[] = {
        {"200 with a length", "/ok", 0, "", 32, 0, 200, "hello", {"GET /ok"}},
        {"200 without a length", "/nolength", 0, "", 32, 0, 200, "streamed to the end", {"GET /nolength"}},
        {"404 with a body", "/missing", 0, "", 32, 2, 404, "missing", {"GET /missing"}},
        {"304 is final", "/notmodified", 0, "", 32, 0, 304, "", {"GET /notmodified"}},
        {"an interim 100 and no final response", "/continue", 0, "", 32, 2, -1005, "", {"GET /continue"}},
        {"301 after a POST", "/moved", 1, "a=1", 32, 0, 200, "POST arrived", {"POST /moved [a=1]", "POST /target"}},
        {"302 after a POST", "/found", 1, "a=1", 32, 0, 200, "GET arrived", {"POST /found [a=1]", "GET /target"}},
        {"303 after a POST", "/seeother", 1, "a=1", 32, 0, 200, "GET arrived", {"POST /seeother [a=1]", "GET /target"}},
        {"307 after a POST",
         "/temporary",
         1,
         "a=1",
         32,
         0,
         200,
         "POST arrived",
         {"POST /temporary [a=1]", "POST /target [a=1]"}},
        {"limit 0", "/found", 0, "", 0, 18, 302, "", {"GET /found"}},
        {"a redirect without Location", "/nolocation", 0, "", 32, 30, 302, "", {"GET /nolocation"}},
        {"a redirect to a local file", "/tofile", 0, "", 32, 30, 302, "", {"GET /tofile"}},
        {"an announced 4 GiB with a short body", "/huge", 0, "", 32, 2, -1005, "short", {"GET /huge"}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const size_t before = server.RequestCount();
        KestrumWebRequest* request = NewWebRequest(server.URL(row.path), row.method, row.body);
        ASSERT_EQ(request->SetRedirectLimit(row.redirectLimit), 0);
        EXPECT_EQ(request->GetResponseCode(), -1) << "before sending";
        ASSERT_EQ(request->Begin(), 0);
        WaitUntilEnded(*request);

        EXPECT_EQ(request->GetResultCode(), row.result);
        EXPECT_EQ(request->GetState(), row.result == 0 ? KestrumWebRequest::kDone : KestrumWebRequest::kFailed);
        EXPECT_EQ(request->GetResponseCode(), row.responseCode);
        EXPECT_EQ(ReceivedText(*request), row.received);
        const std::vector<LoopbackRequest> received = server.Requests();
        std::vector<std::string> hops;
        for (size_t i = before; i < received.size(); ++i)
        {
            hops.push_back(HopOf(received[i]));
            const std::string* version = received[i].Field("X-Kestrum-Version");
            EXPECT_TRUE(version != nullptr && *version == kEngineVersionText) << "on every hop";
        }
        EXPECT_EQ(hops, row.hops);
        // A server's announced length reserves no more than the cap.
        EXPECT_LE(static_cast<DownloadHandlerBuffer*>(request->GetDownloadHandler())->GetCapacity(),
                  DownloadHandlerBuffer::kMaxReservation);
        request->Release();
    }
}

TEST_F(WebRequestTransferTest, ResponseHeadersOfTheLastResponseAreReadable)
{
    KestrumWebRequest* request = NewWebRequest(server.URL("/ok"));
    std::string value;
    EXPECT_FALSE(request->GetResponseHeader("X-Answer", value)) << "no response yet";
    ASSERT_EQ(request->Begin(), 0);
    WaitUntilEnded(*request);
    ASSERT_TRUE(request->GetResponseHeader("x-answer", value));
    EXPECT_EQ(value, "42");
    ASSERT_TRUE(request->GetResponseHeader("Status", value));
    EXPECT_EQ(value, "HTTP/1.1 200 OK");
    EXPECT_EQ(request->GetErrorMessage(), nullptr);
    request->Release();
}

TEST_F(WebRequestTransferTest, ARedirectLoopEndsAtTheLimit)
{
    const struct
    {
        int32_t limit;
        size_t requests;
    } rows[] = {{0, 1}, {3, 4}, {32, 33}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.limit);
        const size_t before = server.RequestCount();
        KestrumWebRequest* request = NewWebRequest(server.URL("/loop"));
        ASSERT_EQ(request->SetRedirectLimit(row.limit), 0);
        ASSERT_EQ(request->Begin(), 0);
        WaitUntilEnded(*request);
        EXPECT_EQ(request->GetResultCode(), 18);
        EXPECT_STREQ(request->GetErrorMessage(), "Redirect limit exceeded");
        EXPECT_EQ(request->GetResponseCode(), 302);
        EXPECT_EQ(server.RequestCount() - before, row.requests);
        request->Release();
    }
}

TEST_F(WebRequestTransferTest, CredentialsStayWithTheirOrigin)
{
    const struct
    {
        const char* path;
        std::vector<std::string> firstHops;
        std::vector<std::string> elsewhereHops;
    } rows[] = {
        {"/found", {"GET /found auth cookie", "GET /target auth cookie"}, {}},
        {"/elsewhere", {"GET /elsewhere auth cookie"}, {"GET /target"}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.path);
        const size_t before = server.RequestCount();
        const size_t beforeElsewhere = elsewhere.RequestCount();
        KestrumWebRequest* request = NewWebRequest(server.URL(row.path));
        ASSERT_EQ(request->SetRequestHeader("Authorization", "Basic c2VjcmV0"), 0);
        ASSERT_EQ(request->SetRequestHeader("Cookie", "session=1"), 0);
        ASSERT_EQ(request->Begin(), 0);
        WaitUntilEnded(*request);
        EXPECT_EQ(request->GetResultCode(), 0);
        std::vector<std::string> hops;
        for (size_t i = before; i < server.Requests().size(); ++i)
            hops.push_back(HopOf(server.Requests()[i]));
        EXPECT_EQ(hops, row.firstHops);
        std::vector<std::string> elsewhereHops;
        for (size_t i = beforeElsewhere; i < elsewhere.Requests().size(); ++i)
            elsewhereHops.push_back(HopOf(elsewhere.Requests()[i]));
        EXPECT_EQ(elsewhereHops, row.elsewhereHops);
        request->Release();
    }
}

TEST_F(WebRequestTransferTest, ARefusedConnectionAndASilentPeerFailWithTheirCodes)
{
    std::string closedPort;
    {
        LoopbackHttpServer gone;
        closedPort = gone.URL("/ok");
    }
    KestrumWebRequest* refused = NewWebRequest(closedPort);
    ASSERT_EQ(refused->Begin(), 0);
    WaitUntilEnded(*refused);
    EXPECT_EQ(refused->GetResultCode(), 8);
    EXPECT_EQ(refused->GetResponseCode(), -1004);
    EXPECT_STREQ(refused->GetErrorMessage(), "Cannot connect to destination host");
    refused->Release();

    // A peer that takes the request and never answers frees its worker through the timeouts.
    const WebTransportTimeouts before = GetWebTransportTimeouts();
    SetWebTransportTimeouts({2, 1});
    LoopbackResponse silence;
    silence.silent = true;
    server.Route("/silent", silence);
    KestrumWebRequest* silent = NewWebRequest(server.URL("/silent"));
    ASSERT_EQ(silent->Begin(), 0);
    WaitUntilEnded(*silent);
    SetWebTransportTimeouts(before);
    EXPECT_EQ(silent->GetResultCode(), 14);
    EXPECT_STREQ(silent->GetErrorMessage(), "Request timeout");
    silent->Release();
}

TEST_F(WebRequestTransferTest, TheBodyGoesWithAContentTypeOnlyWhenThereIsOne)
{
    const struct
    {
        const char* body;
        const char* contentType;
    } rows[] = {{"payload", "application/octet-stream"}, {"", nullptr}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.body);
        KestrumWebRequest* request = NewWebRequest(server.URL("/target"), 2, row.body);
        ASSERT_EQ(request->Begin(), 0);
        WaitUntilEnded(*request);
        const LoopbackRequest sent = server.Requests().back();
        EXPECT_EQ(sent.method, "PUT");
        EXPECT_EQ(sent.body, row.body);
        const std::string* contentType = sent.Field("Content-Type");
        EXPECT_EQ(contentType != nullptr ? contentType->c_str() : "(none)",
                  std::string(row.contentType != nullptr ? row.contentType : "(none)"));
        request->Release();
    }
}

TEST_F(WebRequestTransferTest, AGetRedirectWithoutADownloadHandlerIsLogged)
{
    LogEntryRecorder log;
    KestrumWebRequest* request = NewWebRequest(server.URL("/seeother"), 1, "a=1", /* withDownloadHandler */ false);
    ASSERT_EQ(request->Begin(), 0);
    WaitUntilEnded(*request);
    EXPECT_EQ(request->GetResultCode(), 0);
    bool warned = false;
    for (const auto& entry : log.Entries())
        warned = warned || entry.message == "Redirect to " + server.URL("/target") +
                                                " expects a GET, but DownloadHandler is not set";
    EXPECT_TRUE(warned);
    request->Release();
}
}
