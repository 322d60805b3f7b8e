#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GeometryJobs.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceWorker.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace kestrum::test;

namespace
{
std::atomic<int> s_FinishedJobs{0};

// Long enough that a wait which waits for nothing returns before it ends.
void SlowJob(GfxJobOutput*, const void*)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    s_FinishedJobs.fetch_add(1);
}
}

TEST(GfxDeviceClientGeometryJobs, WaitingForAJobTheClientNumberedWaitsForItOnTheRealDevice)
{
    EnsureMemoryManagerStarted();
    ScopedJobQueue queue(2);
    for (const bool threaded : {false, true})
    {
        SCOPED_TRACE(threaded ? "threaded" : "unthreaded");
        s_FinishedJobs = 0;
        auto* real = KS_NEW(RecordingGfxDevice, MemoryLabel::GfxDevice)();
        auto client =
            std::make_unique<GfxDeviceClient>(threaded, threaded ? uint32_t(kGfxCreateThreaded) : uint32_t(0));
        client->AttachRealDevice(client->GetWorker()->Start(real, threaded));
        GfxJobOutput output;
        GfxBufferJobRequest request;
        request.jobId = client->AllocateGfxJobId();
        request.output = &output;
        client->ScheduleGfxJobs(&SlowJob, &request, 1);
        client->WaitForGfxJob(request.jobId);
        // Everything written before it has run once the synchronous call returns.
        client->FinishRendering();
        EXPECT_EQ(s_FinishedJobs.load(), 1);
        // The id is given back: a second wait asks the real device for nothing.
        client->WaitForGfxJob(request.jobId);
        EXPECT_FALSE(client->FreeGfxJobId(request.jobId));
        client.reset();
    }
}
