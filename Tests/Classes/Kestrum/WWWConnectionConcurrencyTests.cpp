// Transfers cancelled and destroyed from the main thread while their queue threads report: no
// callback reaches a client after its transfer was let go.

#include "Classes/Kestrum/WWWConnection.h"
#include "Classes/Kestrum/WebOperationQueue.h"
#include "Runtime/Networking/WebRequest/WWW.h"
#include "Runtime/Networking/WebRequest/WebTransportClient.h"
#include "Tests/Support/LoopbackHttpServer.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace
{
using kestrum::test::LoopbackHttpServer;
using kestrum::test::LoopbackResponse;
using kestrum::test::RunWithDeadline;

// Counts what it hears; a call after it was marked released fails the test.
class CountingClient final : public WebTransportClient
{
public:
    void TransportOnResponse(int64_t, uint64_t, const char*) override { Hear(); }
    void TransportOnData(const void*, uint32_t length, uint32_t) override
    {
        Hear();
        bytes.fetch_add(length);
    }
    void TransportOnError(int32_t, const char*) override { Hear(); }
    void TransportOnFinished() override { Hear(); }
    void TransportOnBodySent(int64_t, int64_t) override { Hear(); }

    void Hear()
    {
        EXPECT_FALSE(released.load()) << "a callback after the transfer was let go";
        calls.fetch_add(1);
    }

    std::atomic<bool> released{false};
    std::atomic<int> calls{0};
    std::atomic<uint32_t> bytes{0};
};

TEST(WWWConnectionConcurrencyTest, TransfersLetGoAtAnyPointReportNothingAfterwards)
{
    LoopbackHttpServer server(LoopbackHttpServer::Security::kPlain, 256);
    LoopbackResponse slow{200, "OK", {}, std::string(600, 'd')};
    slow.pieceSize = 20;
    slow.pauseMilliseconds = 2;
    server.Route("/slow", slow);

    constexpr int kTransfers = 48;
    std::vector<std::unique_ptr<CountingClient>> clients;
    std::vector<WebTransportHandle> handles;
    const std::string url = server.URL("/slow");
    for (int i = 0; i < kTransfers; ++i)
    {
        clients.push_back(std::make_unique<CountingClient>());
        handles.push_back(WebTransportCreate(clients.back().get(), i % 3 == 0 ? "POST" : "GET", nullptr, url.c_str()));
        const char body[] = "payload";
        WebTransportStart(handles.back(), i % 3 == 0 ? body : nullptr, i % 3 == 0 ? 7 : 0, false);
    }

    std::mt19937 random(1234);
    RunWithDeadline(60, "letting the transfers go", [&] {
        for (int i = 0; i < kTransfers; ++i)
        {
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
            if (i % 2 == 0)
                WebTransportCancel(handles[i]);
            WebTransportDestroy(handles[i]);
            clients[i]->released.store(true);
        }
    });
    // The queue threads still finishing their connections must stay silent.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (const auto& client : clients)
        EXPECT_LE(client->bytes.load(), 600u);
}

TEST(WWWConnectionConcurrencyTest, DownloadsArePolledWhileTheyReceiveAndReleasedMidway)
{
    LoopbackHttpServer server(LoopbackHttpServer::Security::kPlain, 64);
    LoopbackResponse slow{200, "OK", {{"X-Piece", "20"}}, std::string(400, 'w')};
    slow.pieceSize = 20;
    slow.pauseMilliseconds = 1;
    server.Route("/slow", slow);
    RunWithDeadline(60, "polling downloads", [&] {
        for (int round = 0; round < 12; ++round)
        {
            WWW* www = WWW::Create(server.URL("/slow").c_str(), "x", round % 2 == 0 ? 1 : -1, nullptr);
            for (int poll = 0; poll < 40 + round * 10 && !www->IsDone(); ++poll)
            {
                EXPECT_LE(www->GetProgress(), 1.0f);
                EXPECT_GE(www->GetTimeLeft(), 0.0);
                EXPECT_GE(www->GetUploadProgress(), 0.0f);
                www->GetResponseHeaders();
                www->GetError();
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
            if (www->IsDone())
            {
                EXPECT_EQ(www->GetDataLength(), 400u);
            }
            WWW::Destroy(www, round % 3 == 0);
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

// At exit a queue waits for the transfer that runs, drops the queued ones and takes no new ones;
// a transfer still running at the limit is reported.
TEST(WebOperationQueueExit, TheRunningOperationIsWaitedForAndTheQueuedOnesAreDropped)
{
    for (const bool finishesInTime : {true, false})
    {
        SCOPED_TRACE(finishesInTime ? "finishes in time" : "still running at the limit");
        WebOperationQueue queue("com.kestrum3d.ExitTest", 1);
        std::atomic<bool> started{false};
        std::atomic<bool> release{false};
        std::atomic<int> ran{0};
        queue.AddOperation([&] {
            started = true;
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++ran;
        });
        queue.AddOperation([&] { ran += 10; });
        while (!started)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::thread releaser([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(finishesInTime ? 50 : 400));
            release = true;
        });
        EXPECT_EQ(queue.StopAndWaitForRunning(std::chrono::milliseconds(finishesInTime ? 5000 : 100)), finishesInTime);
        releaser.join();
        queue.AddOperation([&] { ran += 100; });
        // The queue's end waits for its threads: only the running operation ever ran.
        while (ran == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(ran, 1);
    }
}
}
