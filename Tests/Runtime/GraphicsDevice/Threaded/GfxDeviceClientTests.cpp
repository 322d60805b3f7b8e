/*
 * Checks what a GfxDeviceClient writes or forwards while no worker consumes its stream. A threaded
 * client's commands stay in the ring, where the tests count command ids and read operands at their
 * aligned offsets; an unthreaded client reaches the recording device itself, so the tests look
 * there. As nothing replays the ring, objects that the worker would free, such as deleted buffer
 * proxies, constant buffer boxes and list references, are freed by the tests.
 */
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GfxDisplayList.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/GraphicsDevice/Threaded/ThreadedBuffer.h"
#include "Runtime/GraphicsDevice/Threaded/ThreadedGPUSkinPoseBuffer.h"
#include "Runtime/GraphicsDevice/VertexDeclarationCache.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/GraphicsDevice/Threaded/GfxDeviceClientTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
// Counts the pose-buffer deletions that reach the real device.
class PoseCountingDevice : public RecordingGfxDevice
{
public:
    void DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer*) override { ++poseDeletes; }
    int poseDeletes = 0;
};

// A device that is lost until it is recovered, counting its frames.
class LostDevice : public RecordingGfxDevice
{
public:
    // Invalid from the start, as lost begins as true; one HandleInvalidState makes it valid for
    // good.
    bool IsValidState() const override { return !lost; }
    bool HandleInvalidState() override
    {
        lost = false;
        return true;
    }
    // Counts and then forwards, so the base device's own frame state stays right.
    void BeginFrame() override
    {
        ++begins;
        RecordingGfxDevice::BeginFrame();
    }
    void EndFrame() override
    {
        ++ends;
        RecordingGfxDevice::EndFrame();
    }
    bool lost = true;
    int begins = 0;
    int ends = 0;
};

// The real device is a plain member here, attached without a worker that would own it. It has to
// outlive the client, which TearDown therefore destroys first.
class GfxDeviceClientTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureMemoryManagerStarted(); }

    // A threaded client without worker in front of a recording device.
    void MakeThreadedClient()
    {
        m_Client = MakeClientWithoutWorker(true);
        m_Client->AttachRealDevice(&m_Real);
    }
    // Searches the stream the client writes to at the moment: during a recording that is the
    // recording's own stream, not the ring.
    int Count(uint32_t id) const { return CountCommandWords(m_Client->GetCommandStream(), id); }
    uint32_t Written() const { return m_Client->GetCommandStream().GetWritePosition(); }

    void TearDown() override { m_Client.reset(); }

    // Drops the reference each list call in the ring holds, as the worker would at the list's end.
    void ReleaseListsInRing()
    {
        // Walks the ring word by word, as commands start on 4-byte bounds. Call it once per test,
        // since a second pass would drop the same references again.
        const CommandStreamBuffer& stream = m_Client->GetCommandStream();
        // A list call takes up to 16 bytes: the id, up to 4 bytes of padding and the 8-byte
        // pointer. The bound keeps the pointer read within the written bytes.
        for (uint32_t offset = 0; offset + 16 <= stream.GetWritePosition(); offset += 4)
        {
            uint32_t word;
            memcpy(&word, stream.GetBuffer() + offset, 4);
            if (word != kGfxCmd_CallDisplayList)
                continue;
            GfxDisplayList* list;
            // The pointer sits on the next 8-byte bound after the id: for an id at 8 it is 19 & ~7
            // = 16, for one at 12 it is 23 & ~7 = 16 as well.
            memcpy(&list, stream.GetBuffer() + ((offset + 4 + 7) & ~7u), sizeof(list));
            list->Release(MemoryLabel::GfxDevice);
        }
    }

    PoseCountingDevice m_Real;
    std::unique_ptr<GfxDeviceClient> m_Client;
};
}

TEST_F(GfxDeviceClientTest, OwnershipNestsAndOnlyTheOutermostPairTalksToTheWorker)
{
    MakeThreadedClient();
    // The names are from the client's side, the commands from the worker's: when the client
    // acquires, the worker is told to release, and the other way round. Attaching the device
    // already makes one such pair, so the checks below count from there.
    const int acquiresAtAttach = Count(kGfxCmd_ReleaseThreadOwnership);
    const int releasesAtAttach = Count(kGfxCmd_AcquireThreadOwnership);
    EXPECT_EQ(acquiresAtAttach, 1);
    EXPECT_EQ(releasesAtAttach, 1);

    m_Client->AcquireThreadOwnership();
    m_Client->AcquireThreadOwnership();
    // Two acquires and one release leave one level open, so the client still owns the device and
    // no command goes out for the inner pair.
    m_Client->ReleaseThreadOwnership();
    EXPECT_FALSE(m_Client->IsSerializing());
    EXPECT_EQ(Count(kGfxCmd_ReleaseThreadOwnership), acquiresAtAttach + 1);
    EXPECT_EQ(Count(kGfxCmd_AcquireThreadOwnership), releasesAtAttach);
    // Meanwhile the serialize-gated calls reach the real device directly.
    m_Client->SetViewport(RectInt{1, 2, 3, 4});
    EXPECT_EQ(m_Real.GetViewport(), (RectInt{1, 2, 3, 4}));

    m_Client->ReleaseThreadOwnership();
    EXPECT_TRUE(m_Client->IsSerializing());
    EXPECT_EQ(Count(kGfxCmd_AcquireThreadOwnership), releasesAtAttach + 1);
}

TEST_F(GfxDeviceClientTest, FramesEndOnlyInsideAFrameAndPresentsAskForOneSignal)
{
    MakeThreadedClient();
    const uint32_t before = Written();
    // No frame is open, so nothing may be written, not even a command that the worker could
    // ignore.
    m_Client->EndFrame();
    EXPECT_EQ(Written(), before);

    m_Client->BeginFrame();
    m_Client->EndFrame();
    m_Client->PresentFrame();
    m_Client->PresentFrame();
    EXPECT_EQ(Count(kGfxCmd_BeginFrame), 1);
    EXPECT_EQ(Count(kGfxCmd_EndFrame), 1);
    EXPECT_EQ(Count(kGfxCmd_PresentFrame), 2);
    // The first present asks to be signalled, the second does not.
    const CommandStreamBuffer& stream = m_Client->GetCommandStream();
    int signalled = 0;
    // A present is its id followed by a flag byte at offset + 4. The flags 1 and 0 add up to 1,
    // and the bound of 8 keeps the flag byte within the written part.
    for (uint32_t offset = 0; offset + 8 <= stream.GetWritePosition(); offset += 4)
    {
        uint32_t word;
        memcpy(&word, stream.GetBuffer() + offset, 4);
        if (word == kGfxCmd_PresentFrame)
            signalled += stream.GetBuffer()[offset + 4];
    }
    EXPECT_EQ(signalled, 1);
}

TEST_F(GfxDeviceClientTest, FencesAreCountedAndOnesNeverIssuedAreReported)
{
    MakeThreadedClient();
    // Peeks without counting: the first insert below still gets 1.
    EXPECT_EQ(m_Client->GetNextCPUFence(), 1u);
    EXPECT_EQ(m_Client->InsertCPUFence(), 1u);
    EXPECT_EQ(m_Client->InsertCPUFence(), 2u);
    EXPECT_EQ(Count(kGfxCmd_InsertCPUFence), 2);

    struct Case
    {
        uint32_t fence;
        int errors;
    };
    // The last fence issued is 2, and what counts is the unsigned distance from it back to the
    // asked one. 3 lies ahead, so 2 - 3 wraps to 0xFFFFFFFF and is reported. A distance of
    // 0x80000000 is still accepted, 0x80000001 is not.
    const Case cases[] = {{2, 0}, {3, 1}, {2u - 0x80000000u, 0}, {2u - 0x80000001u, 1}};
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.fence);
        // Made anew for each case, so messages from an earlier fence are not counted again.
        ConsoleCapture console;
        m_Client->WaitOnCPUFence(item.fence);
        EXPECT_EQ(console.Count("CPU fence is invalid or very old!"), item.errors);
    }
}

TEST_F(GfxDeviceClientTest, WithoutARenderThreadFencesAreZero)
{
    m_Client = MakeClientWithoutWorker(false);
    m_Client->AttachRealDevice(&m_Real);
    EXPECT_EQ(m_Client->InsertCPUFence(), 0u);
    EXPECT_EQ(m_Client->GetNextCPUFence(), 0u);
}

TEST_F(GfxDeviceClientTest, AVertexDeclarationIsRequestedOncePerLayout)
{
    MakeThreadedClient();
    VertexChannelsLayout layout = {};
    layout.channels[0].dimension = 3;
    VertexDeclaration* first = m_Client->GetVertexDeclaration(layout);
    // The second request has to be answered from what the client remembers: the same pointer, and
    // no further command in the ring.
    EXPECT_EQ(m_Client->GetVertexDeclaration(layout), first);
    EXPECT_EQ(Count(kGfxCmd_GetVertexDeclaration), 1);
}

TEST_F(GfxDeviceClientTest, APoseBufferWithoutARealBufferIsFreedWithoutADeviceCall)
{
    m_Client = MakeClientWithoutWorker(false);
    m_Client->AttachRealDevice(&m_Real);
    GPUSkinPoseBuffer* poses = m_Client->CreateGPUSkinPoseBuffer();
    ASSERT_NE(poses, nullptr);
    // Creating the pose buffer made only the client's own object. Deleting it must therefore free
    // that object without passing a null buffer on to the device.
    EXPECT_EQ(static_cast<ThreadedGPUSkinPoseBuffer*>(poses)->m_RealBuffer, nullptr);
    m_Client->DeleteGPUSkinPoseBuffer(poses);
    EXPECT_EQ(m_Real.poseDeletes, 0);
}

TEST_F(GfxDeviceClientTest, BufferWritesStageTheWholeBufferAndSendOnlyWhatWasWritten)
{
    MakeThreadedClient();
    GfxBuffer* buffer = m_Client->CreateVertexBuffer();
    EXPECT_EQ(Count(kGfxCmd_CreateVertexBuffer), 1);
    // Null data only sets the size, which the following write without a length relies on.
    m_Client->UpdateBuffer(buffer, 0, 0, 64, nullptr, 0);
    // A length of 0 means the whole buffer, so the staging memory is 64 bytes.
    auto* staging = static_cast<uint8_t*>(m_Client->BeginBufferWrite(buffer, 0, 0));
    ASSERT_NE(staging, nullptr);
    EXPECT_EQ(static_cast<ThreadedBuffer*>(buffer)->m_WriteLength, 64u);
    memset(staging, 7, 64);
    // Ending with 0 bytes written sends no command, yet the staging memory is still dropped.
    m_Client->EndBufferWrite(buffer, 0);
    EXPECT_EQ(Count(kGfxCmd_EndBufferWrite), 0);
    EXPECT_EQ(static_cast<ThreadedBuffer*>(buffer)->m_WriteData, nullptr);

    // Bytes 16 to 31 this time, reported as written, so exactly one command goes out.
    m_Client->BeginBufferWrite(buffer, 16, 16);
    m_Client->EndBufferWrite(buffer, 16);
    EXPECT_EQ(Count(kGfxCmd_EndBufferWrite), 1);
    m_Client->DeleteBuffer(buffer);
    EXPECT_EQ(Count(kGfxCmd_DeleteBuffer), 1);
    // The worker frees a deleted proxy; without one the test does.
    KS_DELETE(static_cast<ThreadedBuffer*>(buffer), MemoryLabel::GfxThread);
}

TEST_F(GfxDeviceClientTest, AnUnthreadedClientPassesTheRealBuffersToTheDevice)
{
    m_Client = MakeClientWithoutWorker(false);
    m_Client->AttachRealDevice(&m_Real);
    GfxBuffer* buffer = m_Client->CreateIndexBuffer();
    // Fetched while the proxy is alive, because it cannot be asked after DeleteBuffer. The last
    // check only compares this address and does not touch the buffer.
    GfxBuffer* real = GetRealBuffer(buffer);
    ASSERT_NE(real, nullptr);
    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    m_Client->UpdateBuffer(buffer, 0, 0, sizeof(bytes), bytes, 0);
    ASSERT_EQ(m_Real.CountCalls(RecordingGfxDevice::CallKind::kUpdateBuffer), 1u);
    EXPECT_EQ(m_Real.GetCallsOfKind(RecordingGfxDevice::CallKind::kUpdateBuffer)[0].buffer, real);
    m_Client->DeleteBuffer(buffer);
    ASSERT_EQ(m_Real.CountCalls(RecordingGfxDevice::CallKind::kDeleteBuffer), 1u);
    EXPECT_EQ(m_Real.GetCallsOfKind(RecordingGfxDevice::CallKind::kDeleteBuffer)[0].buffer, real);
}

TEST_F(GfxDeviceClientTest, RecordingSerializesUntilItEndsAndThreadedClientsKeepSerializing)
{
    MakeThreadedClient();
    // Taken before BeginRecording, since GetCommandStream returns the recording's stream while one
    // is open.
    const CommandStreamBuffer& ring = m_Client->GetCommandStream();
    const uint32_t ringBefore = ring.GetWritePosition();
    EXPECT_TRUE(m_Client->BeginRecording());
    EXPECT_TRUE(m_Client->IsSerializing());
    EXPECT_TRUE(m_Client->IsRecording());
    // The recording goes to its own growable stream, not the ring.
    m_Client->SetViewport(RectInt{0, 0, 8, 8});
    EXPECT_EQ(ring.GetWritePosition(), ringBefore);
    EXPECT_NE(&m_Client->GetCommandStream(), &ring);
    EXPECT_EQ(CountCommandWords(m_Client->GetCommandStream(), kGfxCmd_SetViewport), 1);

    ShaderPropertySheet sheet(MemoryLabel::Shader);
    GfxDisplayList* list = nullptr;
    EXPECT_TRUE(m_Client->EndRecording(&list, sheet));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(m_Client->IsSerializing());
    EXPECT_FALSE(m_Client->IsRecording());
    // The list's one play went into the ring, holding a reference for the worker.
    EXPECT_EQ(Count(kGfxCmd_CallDisplayList), 1);
    EXPECT_EQ(list->GetRefCount(), 2);
    // Two references to drop: the test's own and the one that the queued call holds for the
    // worker. The ring still contains the pointer afterwards, so it must not be replayed.
    list->Release(MemoryLabel::GfxDevice);
    list->Release(MemoryLabel::GfxDevice);
}

TEST_F(GfxDeviceClientTest, ARecordingWithAnUploadGivesNoListButItsCallStillGoesOut)
{
    MakeThreadedClient();
    m_Client->BeginRecording();
    GfxTextureUpload upload;
    const uint8_t pixels[4] = {9, 9, 9, 9};
    upload.data = pixels;
    upload.size = sizeof(pixels);
    EXPECT_TRUE(m_Client->UploadTexture2D(TextureID{21}, upload));
    ShaderPropertySheet sheet(MemoryLabel::Shader);
    // Starts as a pointer that is not null, so the check below proves that EndRecording clears it
    // when it gives no list. It is never dereferenced.
    GfxDisplayList* list = reinterpret_cast<GfxDisplayList*>(&sheet);
    EXPECT_FALSE(m_Client->EndRecording(&list, sheet));
    EXPECT_EQ(list, nullptr);
    // The played list holds its last reference until the worker's end command; without a worker the
    // ring's record is the only trace of it.
    EXPECT_EQ(Count(kGfxCmd_CallDisplayList), 1);
    ReleaseListsInRing();
}

TEST_F(GfxDeviceClientTest, RecoveringALostDeviceInsideAFrameEndsAndRestartsTheFrame)
{
    LostDevice lost;
    m_Client = MakeClientWithoutWorker(false);
    m_Client->AttachRealDevice(&lost);
    m_Client->BeginFrame();
    EXPECT_FALSE(m_Client->IsValidState());
    EXPECT_TRUE(m_Client->HandleInvalidState());
    // The client began one frame; recovery ended it and began another, which makes one end and two
    // begins and leaves the frame open.
    EXPECT_EQ(lost.ends, 1);
    EXPECT_EQ(lost.begins, 2);
    EXPECT_TRUE(m_Client->IsInsideFrame());
    // A valid device is left alone.
    EXPECT_TRUE(m_Client->HandleInvalidState());
    EXPECT_EQ(lost.begins, 2);
    // The device is a local of this test and TearDown runs after the body, so the client has to go
    // before it.
    m_Client.reset();
}

TEST_F(GfxDeviceClientTest, AnUnthreadedRecordingKeepsStateCallsButDrawsAtOnce)
{
    m_Client = MakeClientWithoutWorker(false);
    m_Client->AttachRealDevice(&m_Real);
    m_Client->BeginRecording();
    EXPECT_TRUE(m_Client->IsSerializing());
    m_Client->SetViewport(RectInt{3, 3, 3, 3});
    ShaderChannelAssignments assignments;
    assignments.Clear();
    DrawBuffersRange range;
    range.vertexCount = 3;
    // Reaches the device during the recording, while the viewport set before it stays in the
    // recording's stream. The checks below therefore see the draw but not the viewport.
    m_Client->DrawBuffers(nullptr, nullptr, 0, &range, 1, nullptr, assignments);
    EXPECT_EQ(m_Real.CountCalls(RecordingGfxDevice::CallKind::kDrawBuffers), 1u);
    EXPECT_NE(m_Real.GetViewport(), (RectInt{3, 3, 3, 3}));
    EXPECT_EQ(CountCommandWords(m_Client->GetCommandStream(), kGfxCmd_SetViewport), 1);
}

TEST_F(GfxDeviceClientTest, ComputeConstantBuffersAreNamedByBoxesAndRefusedPastSixteen)
{
    MakeThreadedClient();
    // Seventeen entries, so the refused call below is still given arrays as long as its count; the
    // sizes after the second are 0.
    const uint32_t sizes[17] = {16, 32};
    uint32_t ids[17] = {};
    m_Client->CreateComputeConstantBuffers(2, sizes, ids);
    EXPECT_EQ(ids[0], 1u);
    EXPECT_EQ(ids[1], 2u);
    EXPECT_EQ(Count(kGfxCmd_CreateComputeConstantBuffers), 1);

    {
        ConsoleCapture console;
        m_Client->CreateComputeConstantBuffers(17, sizes, ids);
        EXPECT_EQ(console.Count("Cannot create 17 compute constant buffers"), 1);
        // Still one command, from the first call: the refused one wrote nothing.
        EXPECT_EQ(Count(kGfxCmd_CreateComputeConstantBuffers), 1);
    }

    // The destroyed box goes to the worker, which frees it; its id is free again.
    const CommandStreamBuffer& ring = m_Client->GetCommandStream();
    // Marks where the destroy command will start. After its id and count, 8 bytes, the box pointer
    // follows on the next 8-byte bound: from 40 that is 48, from 44 it is 56.
    const uint32_t destroyAt = ring.GetWritePosition();
    m_Client->DestroyComputeConstantBuffers(1, ids);
    void* box;
    memcpy(&box, ring.GetBuffer() + ((destroyAt + 8 + 7) & ~7u), sizeof(box));
    // The worker would free the box after the destroy command; here the test takes its place.
    KS_FREE(box, MemoryLabel::GfxThread);
    uint32_t again = 0;
    m_Client->CreateComputeConstantBuffers(1, sizes, &again);
    // The freed id 1 is given out again rather than 3.
    EXPECT_EQ(again, 1u);
}

TEST_F(GfxDeviceClientTest, AnUnthreadedTargetWithoutASurfaceBindsTheRealBackBuffer)
{
    RenderSurfaceBase* screen = m_Real.AllocRenderSurface(true);
    screen->width = 64;
    m_Real.SetBackBufferColorDepthSurface(screen, nullptr);
    m_Client = MakeClientWithoutWorker(false);
    m_Client->AttachRealDevice(&m_Real);
    // One colour target is counted but no surface is put into the setup, which stands for the back
    // buffer. The client has to replace it with the real device's own surface before passing the
    // setup on.
    RenderTargetSetup setup;
    setup.colorCount = 1;
    m_Client->SetRenderTargets(setup);
    EXPECT_EQ(m_Real.GetActiveRenderColorSurface(0), m_Real.GetBackBufferColorSurface());
    EXPECT_EQ(m_Real.GetActiveRenderTargetCount(), 1);
    // The test allocated the surface itself, so it also gives it back.
    m_Real.DeallocRenderSurface(screen);
}
