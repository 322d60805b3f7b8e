/*
 * Checks what CreateGfxDevice hands back for different flags: a client without a worker, a client
 * whose worker runs on its own thread or on the caller's, the bare real device, or null when that
 * device cannot be made. A counting factory takes the place of the GLES one, and the fixture
 * resets its state before a test and removes it afterwards. The tests delete what they receive
 * with the graphics-device label.
 */
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceWorker.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
// The factory is a plain function pointer and can carry no state, so the switch and the counter
// live at file scope and must be reset in SetUp.
bool s_ClientFactoryFails = false;
int s_ClientFactoryCalls = 0;

// The worker owns and destroys the real device: it is made with the graphics-device label.
GfxDevice* MakeWorkerOwnedDevice(int32_t)
{
    // Counted before the failure check, so an attempt that returns null counts too.
    ++s_ClientFactoryCalls;
    return s_ClientFactoryFails ? nullptr : KS_NEW(RecordingGfxDevice, MemoryLabel::GfxDevice)();
}

class GfxDeviceClientCreationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureMemoryManagerStarted();
        s_ClientFactoryFails = false;
        s_ClientFactoryCalls = 0;
        SetGfxDeviceFactoryGLES(&MakeWorkerOwnedDevice);
    }
    void TearDown() override { SetGfxDeviceFactoryGLES(nullptr); }
};
}

TEST_F(GfxDeviceClientCreationTest, WithoutAWorkerTheClientHasNoRealDeviceAndRendererZero)
{
    GfxDevice* device = CreateGfxDevice(kGfxRendererOpenGLES3x, kGfxCreateNoWorker);
    ASSERT_NE(device, nullptr);
    auto* client = static_cast<GfxDeviceClient*>(device);
    // The client reports 0 although OpenGL ES was asked for, since there is no real device behind
    // it.
    EXPECT_EQ(client->GetRenderer(), 0);
    EXPECT_EQ(client->GetAuxiliaryInt(), 1);
    EXPECT_EQ(client->GetRealDevice(), nullptr);
    EXPECT_EQ(client->GetWorker(), nullptr);
    EXPECT_EQ(s_ClientFactoryCalls, 0);
    KS_DELETE(client, MemoryLabel::GfxDevice);
}

TEST_F(GfxDeviceClientCreationTest, TheWorkerMakesTheRealDeviceOnItsThreadOrOnTheCallersAsTheFlagsSay)
{
    struct Case
    {
        uint32_t flags;
        bool threadedClient;
        bool workerThread;
    };
    // Without flags there is still a worker, but it runs on the caller's thread. With both flags
    // the client stays threaded while its worker starts no thread, so the two IsThreaded answers
    // differ.
    const Case cases[] = {
        {kGfxCreateThreaded, true, true},
        {0, false, false},
        {kGfxCreateThreaded | kGfxCreateNoThread, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flags);
        GfxDevice* device = CreateGfxDevice(kGfxRendererOpenGLES3x, c.flags);
        ASSERT_NE(device, nullptr);
        auto* client = static_cast<GfxDeviceClient*>(device);
        ASSERT_NE(client->GetWorker(), nullptr);
        EXPECT_EQ(client->IsThreaded(), c.threadedClient);
        EXPECT_EQ(client->GetWorker()->IsThreaded(), c.workerThread);
        EXPECT_EQ(client->GetRealDevice(), client->GetWorker()->GetDevice());
        EXPECT_EQ(GetRealGfxDevice(), client->GetRealDevice());
        // A synchronous command is answered, by the render thread or on this one.
        client->FinishRendering();
        KS_DELETE(client, MemoryLabel::GfxDevice);
        // Deleting the client must also clear the global real device, so that the next case does
        // not start with a dangling one.
        EXPECT_EQ(GetRealGfxDevice(), nullptr);
    }
    EXPECT_EQ(s_ClientFactoryCalls, 3);
}

TEST_F(GfxDeviceClientCreationTest, ARealDeviceThatCannotBeMadeGivesNullAndNoClient)
{
    LogEntryRecorder log;
    s_ClientFactoryFails = true;
    EXPECT_EQ(CreateGfxDevice(kGfxRendererOpenGLES3x, kGfxCreateThreaded), nullptr);
    EXPECT_EQ(s_ClientFactoryCalls, 1);
    EXPECT_EQ(log.Count(), 1);
    EXPECT_EQ(GetRealGfxDevice(), nullptr);
}

TEST_F(GfxDeviceClientCreationTest, WithNoClientTheRealDeviceComesBackItself)
{
    // The threaded flag is passed as well to show that it brings no client back once
    // kGfxCreateNoClient is set.
    GfxDevice* device = CreateGfxDevice(kGfxRendererOpenGLES3x, kGfxCreateNoClient | kGfxCreateThreaded);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(dynamic_cast<GfxDeviceClient*>(device), nullptr);
    EXPECT_EQ(dynamic_cast<RecordingGfxDevice*>(device), device);
    KS_DELETE(device, MemoryLabel::GfxDevice);
}
