// Web requests under load: many transfers at once, script-side destroys at any point of a transfer
// and module shutdown while transfers run. Each object is freed once and after its last use, and
// every request ends done or aborted.

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Networking/WebRequest/DownloadHandler.h"
#include "Runtime/Networking/WebRequest/KestrumWebRequest.h"
#include "Runtime/Networking/WebRequest/KestrumWebRequestAsyncOperation.h"
#include "Runtime/Networking/WebRequest/WebRequestModule.h"
#include "Runtime/Networking/WebRequest/WebRequestResultCodes.h"
#include "Tests/Support/LoopbackHttpServer.h"
#include "Tests/Support/ThreadTestSupport.h"
#include "Tests/Support/WebRequestTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

namespace
{
using kestrum::test::LoopbackHttpServer;
using kestrum::test::LoopbackResponse;

constexpr int kRequestCount = 200;
constexpr int kAtOnce = 16;

// A buffer that counts its lives.
class CountedBuffer final : public DownloadHandlerBuffer
{
public:
    static std::atomic<int> s_Alive;
    CountedBuffer() { ++s_Alive; }

protected:
    ~CountedBuffer() override { --s_Alive; }
};
std::atomic<int> CountedBuffer::s_Alive{0};

// One request as script code holds it: the request, and the operation it waits on.
struct ScriptHeld
{
    KestrumWebRequest* request = nullptr;
    KestrumWebRequestAsyncOperation* operation = nullptr;
    // Kept past the script's destroy, to read how the request ended.
    KestrumWebRequest* observed = nullptr;
};

ScriptHeld StartRequest(const std::string& url)
{
    ScriptHeld held;
    held.request = KestrumWebRequest::Create();
    held.request->SetUrl(url);
    auto* buffer = KS_NEW(CountedBuffer, MemoryLabel::WebRequest)();
    held.request->SetDownloadHandler(buffer);
    buffer->Release();
    held.operation = KS_NEW(KestrumWebRequestAsyncOperation, MemoryLabel::NewDelete)(*held.request);
    held.request->SetAsyncOperation(held.operation);
    held.operation->Retain();
    held.request->Retain();
    held.observed = held.request;
    EXPECT_EQ(held.request->Begin(), 0);
    return held;
}

void DestroyByScript(ScriptHeld& held)
{
    if (held.request == nullptr)
        return;
    held.request->Abort();
    held.request->Release();
    held.request = nullptr;
}

// Done, or failed because it was aborted.
void ExpectEndedCleanly(const KestrumWebRequest& request)
{
    const KestrumWebRequest::State state = request.GetState();
    if (state == KestrumWebRequest::kDone)
    {
        EXPECT_EQ(request.GetResultCode(), kWebRequestOK);
    }
    else
        EXPECT_EQ(request.GetResultCode(), kWebRequestAborted) << "state " << state;
}

void ReleaseAll(std::vector<ScriptHeld>& batch)
{
    for (ScriptHeld& held : batch)
    {
        DestroyByScript(held);
        held.operation->Release();
        held.observed->Release();
    }
    batch.clear();
}

class WebRequestConcurrencyTest : public kestrum::test::WebRequestTest
{
protected:
    LoopbackHttpServer server{LoopbackHttpServer::Security::kPlain, 2 * kRequestCount};

    void SetUp() override
    {
        WebRequestTest::SetUp();
        LoopbackResponse slow{200, "OK", {}, std::string(4000, 's')};
        slow.pieceSize = 500;
        slow.pauseMilliseconds = 2;
        server.Route("/slow", slow);
    }
};

TEST_F(WebRequestConcurrencyTest, RequestsDestroyedAtAnyPointEndCleanlyAndAreFreedOnce)
{
    std::mt19937 random(139);
    std::uniform_int_distribution<int> pause(0, 12);
    kestrum::test::RunWithDeadline(240, "200 web requests", [&] {
        for (int started = 0; started < kRequestCount; started += kAtOnce)
        {
            std::vector<ScriptHeld> batch;
            for (int i = 0; i < kAtOnce; ++i)
                batch.push_back(StartRequest(server.URL("/slow")));
            for (ScriptHeld& held : batch)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
                UpdateWebRequests();
                if (random() % 2 == 0)
                    DestroyByScript(held);
            }
            for (ScriptHeld& held : batch)
            {
                kestrum::test::WaitUntilEnded(*held.observed);
                ExpectEndedCleanly(*held.observed);
                // The job hands the operation over just after the request ends.
                while (held.observed->GetAsyncOperation() != nullptr)
                    std::this_thread::yield();
            }
            // A job lets go of its request just after handing the operation over.
            while (KestrumWebRequest::GetRunningJobCount() > 0)
                std::this_thread::yield();
            UpdateWebRequests();
            for (ScriptHeld& held : batch)
                EXPECT_EQ(held.operation->GetRefCount(), 1) << "completed once, on the main thread";
            ReleaseAll(batch);
        }
    });
    EXPECT_EQ(CountedBuffer::s_Alive.load(), 0);
}

TEST_F(WebRequestConcurrencyTest, ShutdownWhileTransfersRunAbortsThemAll)
{
    std::vector<ScriptHeld> batch;
    for (int i = 0; i < kAtOnce; ++i)
        batch.push_back(StartRequest(server.URL("/slow")));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    kestrum::test::RunWithDeadline(60, "shutdown", [] { ShutdownWebRequestModule(); });
    EXPECT_EQ(KestrumWebRequest::GetRunningJobCount(), 0) << "no transfer job outlives the shutdown";
    for (ScriptHeld& held : batch)
    {
        EXPECT_NE(held.observed->GetState(), KestrumWebRequest::kSending);
        ExpectEndedCleanly(*held.observed);
    }
    ReleaseAll(batch);
    EXPECT_EQ(CountedBuffer::s_Alive.load(), 0);
}
}
