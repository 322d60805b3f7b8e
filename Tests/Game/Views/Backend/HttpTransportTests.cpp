#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/HttpTransport.h"
#include "Game/Model/Backend/RequestRecord.h"
#include "Game/Model/PlatformServices/BuildConstants.h"
#include "Game/Views/Stats/AppSettings.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Networking/WWW.h"
#include "Tests/Game/Model/Backend/BackendTestSupport.h"
#include "Tests/Support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

using BackendFixtures::BackendTest;
using BackendFixtures::ResponseRecorder;
using kestrum::test::LoopbackHttpServer;
using kestrum::test::LoopbackRequest;
using kestrum::test::LoopbackResponse;

namespace
{
class HttpTransportTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        BackendClient::set_Transport(HttpTransport::New());
        m_Settings->data->backendTimeoutSeconds = 3.0f;
    }
    corvane::String* At(const std::string& path) { return Text(m_Server.URL(path)); }
    // Runs frames (the downloads finish on their own threads) until the recorder heard count
    // answers; whether it did.
    bool WaitForAnswers(ResponseRecorder* recorder, int count, int maxFrames = 400)
    {
        return RunFramesUntil([&] { return recorder->Count() >= count; }, maxFrames,
                              [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
    }
    void RunFramesFor(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            m_Loop->RunFrame();
        }
    }

    LoopbackHttpServer m_Server;
};

TEST_F(HttpTransportTest, StatusLinesNeedThreeWordsAndCountOnlyWithAnError)
{
    const struct
    {
        const char* line;
        int status;
        int warnings;
    } rows[] = {
        {"HTTP/1.1 200 OK", 200, 0},
        {"HTTP/1.1 404 Not Found", 404, 0},
        {"HTTP/1.1 404", 0, 1},
        {"HTTP/1.1 abc Broken", 0, 1},
        {"", 0, 1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.line);
        const int before = EntriesContaining("Backend status");
        EXPECT_EQ(HttpTransport::ParseStatusLine(Text(row.line)), row.status);
        EXPECT_EQ(EntriesContaining("Backend status") - before, row.warnings);
    }
    auto* headers = BackendHeaders::New();
    headers->Add(Text(KestrumEngine::WWW::kStatusKey), Text("HTTP/1.1 500 Internal Server Error"));
    EXPECT_EQ(HttpTransport::StatusFromHeaders(headers, nullptr), 200) << "no error: the line is not read";
    EXPECT_EQ(HttpTransport::StatusFromHeaders(headers, Text("failed")), 500);
    EXPECT_EQ(HttpTransport::StatusFromHeaders(BackendHeaders::New(), Text("failed")), 0);
}

TEST_F(HttpTransportTest, AGetCarriesTheTransportsHeadersWithoutChangingTheCallersAndAnswersOnce)
{
    m_Server.Route("/items", LoopbackResponse{200, "OK", {}, R"({"status":100})"});
    ResponseRecorder* recorder = ResponseRecorder::New();
    BackendHeaders* headers = Authorization("acc-1");
    BackendClient::SendAuthorized(At("/items"), headers, recorder->Callback());
    BackendClient::SendAuthorized(At("/missing"), headers, recorder->Callback());
    EXPECT_EQ(headers->get_Count(), 1) << "the caller's dictionary is not written into";
    ASSERT_TRUE(WaitForAnswers(recorder, 2));
    RunFramesFor(20);
    ASSERT_EQ(recorder->Count(), 2) << "each sending answers once, the time-out never";
    const std::vector<LoopbackRequest> seen = m_Server.Requests();
    ASSERT_EQ(seen.size(), 2u);
    for (const LoopbackRequest& request : seen)
    {
        EXPECT_EQ(request.method, "GET");
        ASSERT_NE(request.Field(BackendProtocol::kAuthorizationHeader), nullptr);
        EXPECT_EQ(*request.Field(BackendProtocol::kAuthorizationHeader), "acc-1");
        ASSERT_NE(request.Field(BackendProtocol::kApplicationIdHeader), nullptr);
        EXPECT_EQ(*request.Field(BackendProtocol::kApplicationIdHeader), "app-7");
        ASSERT_NE(request.Field(BackendProtocol::kClientVersionHeader), nullptr);
        EXPECT_EQ(*request.Field(BackendProtocol::kClientVersionHeader), BuildConstants::kClientVersion);
    }
    BackendResponse* done =
        recorder->At(0)->Url->ToUtf8().find("/items") != std::string::npos ? recorder->At(0) : recorder->At(1);
    BackendResponse* missing = done == recorder->At(0) ? recorder->At(1) : recorder->At(0);
    EXPECT_EQ(done->StatusCode, 200);
    EXPECT_EQ(done->get_Text()->ToUtf8(), R"({"status":100})");
    EXPECT_EQ(missing->StatusCode, 404);
    EXPECT_NE(missing->Request, nullptr);
}

TEST_F(HttpTransportTest, AFormPostAppendsTheCallersValueToTheFormsHeaderAndIsRetriedExactlyAsSent)
{
    int answered = 0;
    m_Server.Route("/form", [&](const LoopbackRequest&) {
        ++answered;
        return answered == 1 ? LoopbackResponse{500, "Internal Server Error", {}, "busy"}
                             : LoopbackResponse{200, "OK", {}, R"({"status":100})"};
    });
    ResponseRecorder* recorder = ResponseRecorder::New();
    auto* fields = BackendFields::New();
    fields->Add(Text("name"), Text("Ada Lovelace&co"));
    fields->Add(Text("level"), nullptr);
    auto* headers = BackendHeaders::New();
    headers->Add(Text("Content-Type"), Text("; charset=utf-8"));
    headers->Add(Text("X-Extra"), Text("1"));
    BackendClient::PostAuthorized(At("/form"), fields, headers, recorder->Callback());
    ASSERT_TRUE(WaitForAnswers(recorder, 1));
    ASSERT_EQ(recorder->At(0)->StatusCode, 500);
    headers->set_Item(Text("X-Extra"), Text("2"));
    fields->set_Item(Text("name"), Text("changed"));
    ASSERT_TRUE(recorder->At(0)->TryRetry(recorder->Callback(), false));
    RunFramesFor(12);
    EXPECT_EQ(m_Server.RequestCount(), 1u) << "the retry waits five seconds of game time";
    ASSERT_TRUE(WaitForAnswers(recorder, 2));
    EXPECT_EQ(recorder->At(1)->StatusCode, 200);
    const std::vector<LoopbackRequest> seen = m_Server.Requests();
    ASSERT_EQ(seen.size(), 2u);
    for (const LoopbackRequest& request : seen)
    {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.body, "name=Ada+Lovelace%26co&level=");
        ASSERT_NE(request.Field("Content-Type"), nullptr);
        EXPECT_EQ(*request.Field("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
        ASSERT_NE(request.Field("X-Extra"), nullptr);
        EXPECT_EQ(*request.Field("X-Extra"), "1");
    }
}

TEST_F(HttpTransportTest, ATimeOutAnswers408WithItsRecordAndTheLateEndOfTheRequestAddsNothing)
{
    m_Settings->data->backendTimeoutSeconds = 1.0f;
    LoopbackResponse silent;
    silent.silent = true;
    m_Server.Route("/slow", silent);
    ResponseRecorder* recorder = ResponseRecorder::New();
    BackendClient::SendAuthorized(At("/slow?token=t-5"), BackendHeaders::New(), recorder->Callback());
    ASSERT_TRUE(WaitForAnswers(recorder, 1));
    BackendResponse* response = recorder->At(0);
    EXPECT_EQ(response->StatusCode, 408);
    EXPECT_STREQ(response->Error->ToUtf8().c_str(), HttpTransport::kTimeoutError);
    ASSERT_NE(response->Request, nullptr) << "so that the caller can retry";
    EXPECT_EQ(response->Request->Url->ToUtf8(), m_Server.URL("/slow?token=t-5"));
    RunFramesFor(40);
    EXPECT_EQ(recorder->Count(), 1);
    EXPECT_EQ(EntriesContaining("timed out"), 1);
    EXPECT_EQ(EntriesContaining("t-5"), 0);
}

TEST_F(HttpTransportTest, WhicheverOfTheRequestAndItsTimeOutRunsFirstAnswersAndTheOtherDoesNothing)
{
    m_Server.Route("/items", LoopbackResponse{200, "OK", {}, R"({"status":100})"});
    for (const bool completionFirst : {false, true})
    {
        SCOPED_TRACE(completionFirst ? "the request's end came first" : "the time-out came first");
        ResponseRecorder* recorder = ResponseRecorder::New();
        auto* request = KestrumEngine::WWW::New(At("/items"), nullptr, BackendHeaders::New());
        RequestRecord* record = RequestRecord::New(At("/items"), nullptr, BackendHeaders::New(), recorder->Callback());
        HttpSending* sending = HttpSending::New(request, recorder->Callback(), record);
        RunFramesUntil([&] { return request->get_isDone(); }, 400,
                       [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
        if (completionFirst)
            sending->callback = nullptr; // what the sending's coroutine does before it dispatches
        const int warningsBefore = EntriesContaining("timed out");
        sending->OnTimeout();
        EXPECT_TRUE(sending->timedOut);
        EXPECT_EQ(recorder->Count(), completionFirst ? 0 : 1);
        EXPECT_EQ(EntriesContaining("timed out") - warningsBefore, completionFirst ? 0 : 1);
        EXPECT_THROW(request->get_isDone(), corvane::ScriptThrow) << "the request is disposed either way";
    }
}
}
