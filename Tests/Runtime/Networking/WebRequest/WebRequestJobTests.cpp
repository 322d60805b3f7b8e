// The request object and its transfer job over a scripted platform transport: creation, states,
// references, interim responses, aborts, progress, completion on the main thread and shutdown.

#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Networking/WebRequest/DownloadHandler.h"
#include "Runtime/Networking/WebRequest/KestrumWebRequest.h"
#include "Runtime/Networking/WebRequest/KestrumWebRequestAsyncOperation.h"
#include "Runtime/Networking/WebRequest/WebRequestModule.h"
#include "Runtime/Networking/WebRequest/WebRequestRegistry.h"
#include "Runtime/Networking/WebRequest/WebRequestResultCodes.h"
#include "Tests/Runtime/Networking/WebRequest/ScriptedWebTransport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/WebRequestTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{
using kestrum::test::LogEntryRecorder;
using kestrum::test::NewWebRequest;
using kestrum::test::ReceivedText;
using kestrum::test::ScriptedTransfer;
using kestrum::test::ScriptedWebTransport;
using kestrum::test::WaitUntilEnded;

constexpr const char kURL[] = "http://example.invalid/start";

void AnswerOK(ScriptedTransfer& transfer)
{
    transfer.Response(200, 2, "Status: HTTP/1.1 200 OK\n");
    transfer.Data("ok", 2);
    transfer.Finished();
}

// A transfer that waits (on the job's thread) until it is cancelled.
void HangUntilCancelled(ScriptedTransfer& transfer)
{
    while (!transfer.cancelled.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A buffer that counts how its transfers ended.
class CountingDownloadHandler final : public DownloadHandlerBuffer
{
public:
    static std::atomic<int> s_Failed;
    static std::atomic<int> s_Destroyed;
    void OnFailed() override { ++s_Failed; }

protected:
    ~CountingDownloadHandler() override { ++s_Destroyed; }
};
std::atomic<int> CountingDownloadHandler::s_Failed{0};
std::atomic<int> CountingDownloadHandler::s_Destroyed{0};

using WebRequestJobTest = kestrum::test::WebRequestTest;

TEST(WebRequestModuleTest, RequestsNeedTheModuleAndItsFrameStep)
{
    ShutdownWebRequestModule();
    {
        LogEntryRecorder log;
        EXPECT_EQ(KestrumWebRequest::Create(), nullptr);
        ASSERT_EQ(log.Count(), 1);
        EXPECT_EQ(log.Entries()[0].message, "Cannot create web request without initializing the system");
    }
    InitializeWebRequestModule();
    InitializeWebRequestModule();
    EXPECT_TRUE(IsWebRequestModuleInitialized());
    EXPECT_EQ(GetPlayerLoopHooks().webRequestsUpdate, &UpdateWebRequests);
    KestrumWebRequest* request = KestrumWebRequest::Create();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetState(), KestrumWebRequest::kCreated);
    EXPECT_EQ(request->GetRedirects().GetRedirectLimit(), 32);
    EXPECT_EQ(request->GetMethod(), 0);
    request->Release();
    ShutdownWebRequestModule();
    EXPECT_EQ(GetPlayerLoopHooks().webRequestsUpdate, nullptr);
    EXPECT_FALSE(IsWebRequestModuleInitialized());
}

TEST_F(WebRequestJobTest, ASecondBeginIsRefusedAndTheFirstTransferGoesOn)
{
    ScriptedWebTransport platform(&AnswerOK);
    KestrumWebRequest* request = NewWebRequest(kURL);
    ASSERT_EQ(request->Begin(), 0);
    EXPECT_EQ(request->Begin(), kWebRequestAlreadySent);
    WaitUntilEnded(*request);
    EXPECT_EQ(request->Begin(), kWebRequestAlreadySent);
    EXPECT_EQ(request->GetState(), KestrumWebRequest::kDone);
    EXPECT_EQ(ReceivedText(*request), "ok");
    EXPECT_EQ(platform.Transfers().size(), 1u);
    EXPECT_EQ(request->SetDownloadHandler(nullptr), kWebRequestCannotModifyRequest);
    EXPECT_EQ(request->SetUploadHandler(nullptr), kWebRequestCannotModifyRequest);
    EXPECT_EQ(request->SetRequestHeader("X-Late", "1"), kWebRequestCannotModifyRequest);
    request->Release();
}

TEST_F(WebRequestJobTest, InterimResponsesAreSentAgainToTheSameURL)
{
    std::atomic<int> sends{0};
    ScriptedWebTransport platform([&](ScriptedTransfer& transfer) {
        const int send = sends++;
        if (send == 0)
            transfer.Response(100, 0, "Status: HTTP/1.1 100 Continue\n");
        else if (send == 1)
            transfer.Response(101, 0, "Status: HTTP/1.1 101 Switching Protocols\n");
        else
            AnswerOK(transfer);
    });
    KestrumWebRequest* request = NewWebRequest(kURL, TransportiPhone::kPost, "body");
    ASSERT_EQ(request->Begin(), 0);
    WaitUntilEnded(*request);
    EXPECT_EQ(request->GetResultCode(), 0);
    EXPECT_EQ(request->GetResponseCode(), 200);
    const std::vector<ScriptedTransfer> transfers = platform.Transfers();
    ASSERT_EQ(transfers.size(), 3u);
    for (const ScriptedTransfer& transfer : transfers)
    {
        EXPECT_EQ(transfer.url, kURL);
        EXPECT_EQ(transfer.method, "POST");
        EXPECT_EQ(transfer.body, "body") << "no redirect: the body goes again";
        EXPECT_TRUE(transfer.blocking) << "the job follows redirects itself";
    }
    request->Release();
}

TEST_F(WebRequestJobTest, ARequestDestroyedWhileSendingEndsAbortedAndIsFreedAfterTheJob)
{
    CountingDownloadHandler::s_Failed = 0;
    CountingDownloadHandler::s_Destroyed = 0;
    ScriptedWebTransport platform(&HangUntilCancelled);
    KestrumWebRequest* request = KestrumWebRequest::Create();
    request->SetUrl(kURL);
    auto* handler = KS_NEW(CountingDownloadHandler, MemoryLabel::WebRequest)();
    request->SetDownloadHandler(handler);
    handler->Release();
    const size_t live = WebRequestRegistry::Count();
    request->Retain(); // the test's look at the request after the script let go
    ASSERT_EQ(request->Begin(), 0);
    while (platform.Transfers().empty() || !platform.Transfers()[0].started)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The script side's destroy: abort, then release.
    request->Abort();
    request->Release();
    WaitUntilEnded(*request);
    EXPECT_EQ(request->GetResultCode(), kWebRequestAborted);
    EXPECT_EQ(request->GetState(), KestrumWebRequest::kFailed);
    EXPECT_STREQ(request->GetErrorMessage(), "Request aborted");
    EXPECT_GE(CountingDownloadHandler::s_Failed.load(), 1);
    // The job's reference goes when it returns; the test's is the last one.
    while (request->GetRefCount() > 1)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(CountingDownloadHandler::s_Destroyed.load(), 0);
    request->Release();
    EXPECT_EQ(CountingDownloadHandler::s_Destroyed.load(), 1);
    EXPECT_EQ(WebRequestRegistry::Count(), live - 1);
}

TEST_F(WebRequestJobTest, ARequestAbortedBeforeItsJobRunsNeverReachesThePlatform)
{
    ScriptedWebTransport platform(&AnswerOK);
    KestrumWebRequest* request = NewWebRequest(kURL);
    request->Abort();
    ASSERT_EQ(request->Begin(), 0);
    WaitUntilEnded(*request);
    EXPECT_EQ(request->GetResultCode(), kWebRequestAborted);
    EXPECT_EQ(request->GetResponseCode(), 0) << "no response arrived";
    EXPECT_TRUE(platform.Calls().empty());
    request->Release();
}

// Records the clean-up of a coroutine bound to an operation.
int s_CleanupRuns = 0;
void CountCleanup(void*)
{
    ++s_CleanupRuns;
}

TEST_F(WebRequestJobTest, TheOperationCompletesOnTheMainThreadAndTracksProgress)
{
    ScriptedWebTransport platform([](ScriptedTransfer& transfer) {
        transfer.Response(200, 0, "Status: HTTP/1.1 200 OK\n");
        transfer.Finished();
    });
    KestrumWebRequest* request = NewWebRequest(kURL, TransportiPhone::kGet, "", /* withDownloadHandler */ false);
    auto* operation = KS_NEW(KestrumWebRequestAsyncOperation, MemoryLabel::NewDelete)(*request);
    request->SetAsyncOperation(operation);
    operation->Retain();
    s_CleanupRuns = 0;
    operation->SetCoroutineCallback([](Object*, void*) {}, 0, nullptr, &CountCleanup);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(operation->GetProgress(), 0.0f) << "no download handler: 0 before the end";
    ASSERT_EQ(request->Begin(), 0);
    WaitUntilEnded(*request);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(operation->GetProgress(), 1.0f);
    EXPECT_EQ(request->GetAsyncOperation(), nullptr) << "handed to the main thread";
    EXPECT_EQ(s_CleanupRuns, 0) << "nothing runs before the frame step";
    EXPECT_EQ(operation->GetRefCount(), 2);
    GetPlayerLoopHooks().webRequestsUpdate();
    EXPECT_EQ(s_CleanupRuns, 1);
    EXPECT_EQ(operation->GetRefCount(), 1) << "the request's reference went";
    UpdateWebRequests();
    EXPECT_EQ(s_CleanupRuns, 1) << "once";
    request->Release();
    operation->Release();
}

TEST_F(WebRequestJobTest, ShutdownAbortsEverySendingRequest)
{
    ScriptedWebTransport platform(&HangUntilCancelled);
    std::vector<KestrumWebRequest*> requests;
    for (int i = 0; i < 4; ++i)
    {
        requests.push_back(NewWebRequest(kURL));
        ASSERT_EQ(requests.back()->Begin(), 0);
    }
    KestrumWebRequest* unsent = NewWebRequest(kURL);
    while (platform.Transfers().size() < requests.size())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ShutdownWebRequestModule();
    for (KestrumWebRequest* request : requests)
    {
        EXPECT_EQ(request->GetState(), KestrumWebRequest::kFailed);
        EXPECT_EQ(request->GetResultCode(), kWebRequestAborted);
        request->Release();
    }
    EXPECT_EQ(unsent->GetState(), KestrumWebRequest::kCreated);
    unsent->Release();
}
}
