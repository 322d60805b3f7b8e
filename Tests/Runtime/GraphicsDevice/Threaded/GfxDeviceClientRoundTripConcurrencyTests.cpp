/*
 * Plays the same device calls on a recording device directly and through a GfxDeviceClient, then
 * compares what the recording device ended up with. Run puts one case from the table on a fresh
 * device along one path and copies the result into a RoundTripOutcome, which the parameterised
 * test checks against the direct run. The ThreadedClientTest cases keep one client with a live
 * render thread and check ordering, presents, display lists and oversized chunks. That thread
 * writes the recording device, so the tests read it only after a call that waits for the stream,
 * such as FinishRendering.
 */
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GfxDisplayList.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace kestrum::test;

namespace
{
typedef RecordingGfxDevice::CallKind RoundTripCallKind;

// How each device path reaches the recording device.
enum class RoundTripPath
{
    kDirect,
    kUnthreadedClient,
    kThreadedClient,
};

// What the recording device ended up with: its calls (without the addresses, which differ between
// paths) and the state it keeps.
struct RoundTripOutcome
{
    struct CallSummary
    {
        RoundTripCallKind kind;
        uint32_t texture;
        std::vector<uint8_t> data;
        std::vector<uint8_t> vertexBytes;
        std::string name;
        uint64_t offset;
        uint64_t size;
        int32_t primitives;
        // Just how many ranges the call had; their contents take no part in the comparison.
        size_t ranges;
        // Defaulted, so a member added above is compared without further code once Of fills it.
        bool operator==(const CallSummary&) const = default;
    };
    std::vector<CallSummary> calls;
    RectInt viewport;
    bool scissor;
    RectInt scissorRect;
    bool wireframe;
    bool sRGB;
    bool backface;
    int32_t cull;
    int32_t auxiliary;
    float depthBias;
    bool invertProjection;
    float view[16];
    float projection[16];
    bool insideFrame;
    int32_t targetCount;
    uint32_t targetTexture;

    // Copies everything by value, so the outcome stays valid after cleanup and after the device is
    // gone. The device must not be written by another thread while this reads it.
    static RoundTripOutcome Of(const RecordingGfxDevice& device)
    {
        RoundTripOutcome outcome = {};
        for (const RecordingGfxDevice::Call& call : device.GetCalls())
        {
            // Positional initialisation: the order here has to follow the member order of
            // CallSummary.
            outcome.calls.push_back(CallSummary{call.kind, call.texture.value, call.data, call.vertexBytes, call.name,
                                                call.offset, call.size, call.primitives, call.ranges.size()});
        }
        outcome.viewport = device.GetViewport();
        outcome.scissor = device.IsScissorEnabled();
        outcome.scissorRect = device.GetScissorRect();
        outcome.wireframe = device.GetWireframe();
        outcome.sRGB = device.GetSRGBWrite();
        outcome.backface = device.GetUserBackfaceMode();
        outcome.cull = device.GetForcedCullMode();
        outcome.auxiliary = device.GetAuxiliaryInt();
        outcome.depthBias = device.GetGlobalDepthBias();
        outcome.invertProjection = device.GetInvertProjectionMatrix();
        // Copies 16 floats, 64 bytes; the test later compares the same bytes with memcmp.
        memcpy(outcome.view, device.GetViewMatrix().m_Data, sizeof(outcome.view));
        memcpy(outcome.projection, device.GetProjectionMatrix().m_Data, sizeof(outcome.projection));
        outcome.insideFrame = device.IsInsideFrame();
        outcome.targetCount = device.GetActiveRenderTargetCount();
        const RenderSurfaceBase* target = device.GetActiveRenderColorSurface(0);
        // Cases that bind no target give 0 here, so this field can be compared for them too.
        outcome.targetTexture = target != nullptr ? target->textureID.value : 0;
        return outcome;
    }
};

// Fills the matrix with sixteen consecutive values, so a transposed, shifted or cut copy differs
// from the source. The seeds used below, 1 and 40, give 1 to 16 and 40 to 55: no value occurs in
// both, and a view matrix mistaken for the projection shows up.
Matrix4x4f RoundTripMatrix(float seed)
{
    Matrix4x4f matrix;
    for (int i = 0; i < 16; ++i)
        matrix[i] = seed + static_cast<float>(i);
    return matrix;
}

// A vertex buffer of 12 bytes.
GfxBuffer* MakeTriangleBuffer(GfxDevice& device)
{
    GfxBuffer* buffer = device.CreateVertexBuffer();
    const uint8_t bytes[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // The byte array ends with this function, so a client that defers the update must have taken
    // the bytes before the call returns. The caller owns the buffer and has to pass it to
    // DeleteBuffer.
    device.UpdateBuffer(buffer, 0, 0, sizeof(bytes), bytes, 0);
    return buffer;
}

void DrawTriangleBuffer(GfxDevice& device, GfxBuffer* buffer)
{
    // Three vertices of 4 bytes use up exactly the 12 bytes that MakeTriangleBuffer uploads.
    VertexStreamSource stream{buffer, 4};
    DrawBuffersRange range;
    range.vertexCount = 3;
    ShaderChannelAssignments assignments;
    assignments.Clear();
    VertexChannelsLayout layout = {};
    layout.channels[0].dimension = 1;
    device.DrawBuffers(nullptr, &stream, 1, &range, 1, device.GetVertexDeclaration(layout), assignments);
}

// The delete is issued right behind the draw, so a path that defers calls has to keep their order
// or the draw would lose its buffer. It also serves the recording test that expects no list.
void DrawOneTriangle(GfxDevice& device)
{
    GfxBuffer* buffer = MakeTriangleBuffer(device);
    DrawTriangleBuffer(device, buffer);
    device.DeleteBuffer(buffer);
}

// One named sequence of calls. It takes a plain GfxDevice, so the same function runs on the
// recording device and on a client. The default cleanup does nothing, which lets Run call it
// unconditionally; an empty std::function would throw.
struct RoundTripCase
{
    const char* name;
    std::function<void(GfxDevice&)> call;
    // Runs after the outcome was taken, on the same device.
    std::function<void(GfxDevice&)> cleanup = [](GfxDevice&) {};
};

// Unbinds and destroys the surfaces a case bound.
void DestroyBoundSurfaces(GfxDevice& device)
{
    // Both pointers are taken while the surfaces are still bound, because the unbinding below
    // changes what the getters report. Destroying comes last, so no bound surface is destroyed.
    RenderSurfaceBase* color = device.GetActiveRenderColorSurface(0);
    RenderSurfaceBase* depth = device.GetActiveRenderDepthSurface();
    device.SetRenderTargets(RenderTargetSetup());
    device.DestroyRenderSurface(color);
    device.DestroyRenderSurface(depth);
}

// The table is built on first use and then shared by all runs. Each case is played several times,
// directly and through a client, so a case must not keep state of its own between runs.
const std::vector<RoundTripCase>& RoundTripCases()
{
    static const std::vector<RoundTripCase> cases = {
        {"viewport",
         [](GfxDevice& d) {
             d.SetViewport(RectInt{1, 2, 300, 400});
         }},
        {"scissor",
         [](GfxDevice& d) {
             d.SetScissorRect(RectInt{5, 6, 7, 8});
         }},
        {"scissor off",
         [](GfxDevice& d) {
             // Set before disabling, so the outcome compares both the cleared flag and the
             // rectangle that is left behind.
             d.SetScissorRect(RectInt{5, 6, 7, 8});
             d.DisableScissor();
         }},
        {"wireframe and sRGB",
         [](GfxDevice& d) {
             d.SetWireframe(true);
             d.SetSRGBWrite(true);
         }},
        {"backface and cull",
         [](GfxDevice& d) {
             d.SetUserBackfaceMode(true);
             d.SetForceCullMode(2);
         }},
        {"device value and depth bias",
         [](GfxDevice& d) {
             d.SetAuxiliaryInt(17);
             d.SetGlobalDepthBias(0.5f, 2.0f);
         }},
        {"matrices",
         [](GfxDevice& d) {
             d.SetViewMatrix(RoundTripMatrix(1.0f));
             d.SetProjectionMatrix(RoundTripMatrix(40.0f));
         }},
        {"inverted projection", [](GfxDevice& d) { d.SetInvertProjectionMatrix(true); }},
        {"frame",
         [](GfxDevice& d) {
             // No EndFrame follows: the outcome is taken inside the open frame, which puts
             // insideFrame to the test.
             d.BeginFrame();
             d.Clear(kGfxClearAll, ColorRGBAf(0.5f, 0.25f, 0.125f, 1.0f), 1.0f, 0);
         }},
        {"texture parameters", [](GfxDevice& d) { d.SetTextureParams(TextureID{31}, 2, 1, 1, 4, true, 1, 0.5f, 2); }},
        {"texture upload",
         [](GfxDevice& d) {
             // 2 by 2 pixels with 16 bytes are 4 bytes a pixel. The array lives on this lambda's
             // stack, so a client that replays later has to copy the pixels or wait before it
             // returns.
             const uint8_t pixels[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
             GfxTextureUpload upload;
             upload.data = pixels;
             upload.size = sizeof(pixels);
             upload.width = upload.height = 2;
             upload.mipCount = 1;
             // Different texture ids keep the two uploads apart in the recorded calls, although
             // they share the same pixels.
             d.UploadTexture2D(TextureID{32}, upload);
             d.UploadTextureCube(TextureID{33}, upload);
         }},
        {"texture name", [](GfxDevice& d) { d.SetTextureName(TextureID{34}, "round trip"); }},
        {"mapped buffer write",
         [](GfxDevice& d) {
             GfxBuffer* buffer = d.CreateIndexBuffer();
             // Null data gives the buffer its size of 32 bytes without contents. The mapped write
             // then covers bytes 8 to 15, and the returned pointer stands at the start of that
             // range: bytes[0], with value 40, belongs at offset 8 and bytes[7], with 47, at
             // offset 15.
             d.UpdateBuffer(buffer, 0, 0, 32, nullptr, 0);
             auto* bytes = static_cast<uint8_t*>(d.BeginBufferWrite(buffer, 8, 8));
             for (int i = 0; i < 8; ++i)
                 bytes[i] = static_cast<uint8_t>(40 + i);
             // The count says how many bytes were really written; with 0 a threaded client would
             // send nothing.
             d.EndBufferWrite(buffer, 8);
             d.DeleteBuffer(buffer);
         }},
        {"draw", &DrawOneTriangle},
        {"batching statistics",
         [](GfxDevice& d) {
             d.AddBatchingStats(10, 20, 3);
             d.AddBatchingStatsB(4, 8, 2);
         }},
        {"render surface",
         [](GfxDevice& d) {
             // Never bound, so it can be destroyed at once and the case needs no cleanup.
             RenderSurfaceBase* surface = d.CreateRenderColorSurface(TextureID{35}, 16, 16, 1, 1, 2, 0, 0);
             d.DestroyRenderSurface(surface);
         }},
        {"render target",
         [](GfxDevice& d) {
             // Leaves both surfaces bound when the case ends, since the outcome reads the active
             // target count and the bound colour texture. That is why destroying them is left to
             // the cleanup.
             RenderTargetSetup setup;
             setup.color[0] = d.CreateRenderColorSurface(TextureID{36}, 16, 16, 1, 1, 2, 0, 0);
             setup.depth = d.CreateRenderDepthSurface(TextureID{37}, 16, 16, 1, 2, 1, 0);
             setup.colorCount = 1;
             d.SetRenderTargets(setup);
         },
         &DestroyBoundSurfaces},
        {"immediate triangle",
         [](GfxDevice& d) {
             d.ImmediateBegin(kPrimitiveTriangles, nullptr);
             d.ImmediateColor(1.0f, 0.5f, 0.25f, 1.0f);
             d.ImmediateVertex(0.0f, 0.0f, 0.0f);
             d.ImmediateVertex(1.0f, 0.0f, 0.0f);
             d.ImmediateVertex(0.0f, 1.0f, 0.0f);
             d.ImmediateEnd();
         }},
        {"dynamic vertex buffer",
         [](GfxDevice& d) {
             DynamicVBO* buffer = d.GetDynamicVBO();
             DynamicVBOChunkHandle handle;
             // 3 vertices of 4 bytes make the 12 bytes filled below. A failed ASSERT leaves only
             // this lambda; Run still goes on to take the outcome.
             ASSERT_TRUE(buffer->GetChunk(4, 3, 0, 0, handle));
             for (int i = 0; i < 12; ++i)
                 static_cast<uint8_t*>(handle.vertexPointer)[i] = static_cast<uint8_t>(100 + i);
             // Ends the writing and says that all 3 vertices are used. The handle, not the
             // pointer, is what the later draw needs.
             buffer->ReleaseChunk(handle, 3, 0);
             ShaderChannelAssignments assignments;
             assignments.Clear();
             buffer->DrawChunk(handle, assignments, 1, nullptr, nullptr, 0);
         }},
    };
    return cases;
}

// A recording device that notes what it had received when its native texture was asked for, and
// counts its presents.
class NativeTextureDevice : public RecordingGfxDevice
{
public:
    // Notes the viewport at the very moment of the question, which shows whether earlier commands
    // had already run. The returned pointer is just the id as an address, 5 becoming address 5, to
    // be compared and never dereferenced.
    void* GetNativeTexturePointer(TextureID texture) override
    {
        viewportWhenAsked = GetViewport();
        return reinterpret_cast<void*>(static_cast<uintptr_t>(texture.value));
    }
    // Still forwards to the base, so the present is handled as on a plain recording device.
    void PresentFrame() override
    {
        ++presents;
        RecordingGfxDevice::PresentFrame();
    }
    RectInt viewportWhenAsked;
    // A plain int written where the commands are replayed; read it only after FinishRendering.
    int presents = 0;
};

// A client whose worker replays on its own render thread into a recording device.
class ThreadedClientTest : public ::testing::Test
{
protected:
    // The memory manager has to run before KS_NEW allocates. The client comes next because it
    // supplies the worker, and what the worker's Start returns is then attached as the client's
    // real device.
    void SetUp() override
    {
        EnsureMemoryManagerStarted();
        m_Real = KS_NEW(NativeTextureDevice, MemoryLabel::GfxDevice)();
        m_Client = std::make_unique<GfxDeviceClient>(true, uint32_t(kGfxCreateThreaded));
        m_Client->AttachRealDevice(m_Client->GetWorker()->Start(m_Real, true));
    }
    // Destroying the client takes the worker and its real device along, so m_Real dangles from
    // here on.
    void TearDown() override { m_Client.reset(); }

    // Not owned: the worker destroys it. The render thread writes to it, so a test has to wait for
    // the stream before reading.
    NativeTextureDevice* m_Real;
    std::unique_ptr<GfxDeviceClient> m_Client;
};

class GfxDeviceClientRoundTrip : public ::testing::TestWithParam<RoundTripPath>
{
protected:
    void SetUp() override { EnsureMemoryManagerStarted(); }

    // Runs the call on a fresh recording device through the path and returns what it received.
    static RoundTripOutcome Run(RoundTripPath path, const RoundTripCase& item)
    {
        if (path == RoundTripPath::kDirect)
        {
            // A stack device is enough here because no worker takes ownership. The outcome is
            // copied before the cleanup changes the device.
            RecordingGfxDevice device;
            item.call(device);
            const RoundTripOutcome outcome = RoundTripOutcome::Of(device);
            item.cleanup(device);
            return outcome;
        }
        // The worker owns the real device and destroys it with itself.
        auto* real = KS_NEW(RecordingGfxDevice, MemoryLabel::GfxDevice)();
        // Picks both the creation flags and how the worker is started; the two have to agree.
        const bool threaded = path == RoundTripPath::kThreadedClient;
        auto client =
            std::make_unique<GfxDeviceClient>(threaded, threaded ? uint32_t(kGfxCreateThreaded) : uint32_t(0));
        client->AttachRealDevice(client->GetWorker()->Start(real, threaded));
        item.call(*client);
        // Everything written before it has run once the synchronous call returns.
        client->FinishRendering();
        // The snapshot reads the real device from this thread, so ownership is held just for that.
        // It is given back before the cleanup, because while it is held the client calls the
        // device directly instead of writing to its stream.
        client->AcquireThreadOwnership();
        const RoundTripOutcome outcome = RoundTripOutcome::Of(*real);
        client->ReleaseThreadOwnership();
        item.cleanup(*client);
        return outcome;
    }
};
}

// Takes the direct run as the expectation, so no expected values are written down per case. A new
// case in the table is covered on both client paths without changes here.
TEST_P(GfxDeviceClientRoundTrip, EveryCaseReachesTheRealDeviceAsItWouldDirectly)
{
    for (const RoundTripCase& item : RoundTripCases())
    {
        // Names the case in a failure message; the EXPECT checks let the remaining cases run on.
        SCOPED_TRACE(item.name);
        const RoundTripOutcome direct = Run(RoundTripPath::kDirect, item);
        const RoundTripOutcome through = Run(GetParam(), item);
        EXPECT_EQ(through.calls, direct.calls);
        EXPECT_EQ(through.viewport, direct.viewport);
        EXPECT_EQ(through.scissor, direct.scissor);
        EXPECT_EQ(through.scissorRect, direct.scissorRect);
        EXPECT_EQ(through.wireframe, direct.wireframe);
        EXPECT_EQ(through.sRGB, direct.sRGB);
        EXPECT_EQ(through.backface, direct.backface);
        EXPECT_EQ(through.cull, direct.cull);
        EXPECT_EQ(through.auxiliary, direct.auxiliary);
        // Exact float equality is right here: the value should be handed on unchanged, not
        // computed again.
        EXPECT_EQ(through.depthBias, direct.depthBias);
        EXPECT_EQ(through.invertProjection, direct.invertProjection);
        // Compares the bytes, which is stricter than comparing floats: 0 and -0 would count as
        // different.
        EXPECT_EQ(memcmp(through.view, direct.view, sizeof(direct.view)), 0);
        EXPECT_EQ(memcmp(through.projection, direct.projection, sizeof(direct.projection)), 0);
        EXPECT_EQ(through.insideFrame, direct.insideFrame);
        EXPECT_EQ(through.targetCount, direct.targetCount);
        EXPECT_EQ(through.targetTexture, direct.targetTexture);
    }
}

// kDirect is left out, since it would only compare the direct run with itself.
INSTANTIATE_TEST_SUITE_P(ClientPaths, GfxDeviceClientRoundTrip,
                         ::testing::Values(RoundTripPath::kUnthreadedClient, RoundTripPath::kThreadedClient));

TEST_F(ThreadedClientTest, TheNativeTextureIsAskedForOnlyAfterEverythingBeforeItRan)
{
    // Only queued for the render thread at this point. If the client asked the real device without
    // waiting, viewportWhenAsked could still hold an older rectangle.
    m_Client->SetViewport(RectInt{7, 7, 70, 70});
    EXPECT_EQ(m_Client->GetNativeTexturePointer(TextureID{5}), reinterpret_cast<void*>(uintptr_t(5)));
    EXPECT_EQ(m_Real->viewportWhenAsked, (RectInt{7, 7, 70, 70}));
}

TEST_F(ThreadedClientTest, AFrameWaitsForThePreviousPresentOnce)
{
    m_Client->BeginFrame();
    m_Client->EndFrame();
    m_Client->PresentFrame();
    // A second present before the next frame asks for no signal: the frame below waits once.
    m_Client->PresentFrame();
    // Uses up the one signal that the first of the two presents asked for.
    m_Client->BeginFrame();
    m_Client->EndFrame();
    // No present lies between this frame and the one before it, so a client that waited again here
    // would have no signal to end the wait.
    m_Client->BeginFrame();
    m_Client->FinishRendering();
    EXPECT_EQ(m_Real->presents, 2);
}

TEST_F(ThreadedClientTest, ARecordingWithAnUploadRunsOnceAndGivesNoList)
{
    m_Client->BeginRecording();
    const uint8_t pixels[4] = {1, 2, 3, 4};
    GfxTextureUpload upload;
    upload.data = pixels;
    upload.size = sizeof(pixels);
    m_Client->UploadTexture2D(TextureID{41}, upload);
    ShaderPropertySheet sheet(MemoryLabel::Shader);
    GfxDisplayList* list = nullptr;
    EXPECT_FALSE(m_Client->EndRecording(&list, sheet));
    EXPECT_EQ(list, nullptr);
    m_Client->FinishRendering();
    // Exactly one: EndRecording plays the recorded commands once even though it hands out no list.
    EXPECT_EQ(m_Real->CountCalls(RecordingGfxDevice::CallKind::kUploadTexture2D), 1u);
}

TEST_F(ThreadedClientTest, ARecordedListPlaysEveryTimeItIsCalled)
{
    // Made before BeginRecording, because a recording that creates or frees buffers gives no list.
    GfxBuffer* buffer = MakeTriangleBuffer(*m_Client);
    m_Client->BeginRecording();
    DrawTriangleBuffer(*m_Client, buffer);
    ShaderPropertySheet sheet(MemoryLabel::Shader);
    GfxDisplayList* list = nullptr;
    ASSERT_TRUE(m_Client->EndRecording(&list, sheet));
    list->Call(sheet);
    list->Call(sheet);
    // The two calls may still be waiting in the stream. Each holds its own reference, so the test
    // can give up its reference at once.
    list->Release(MemoryLabel::GfxDevice);
    m_Client->DeleteBuffer(buffer);
    m_Client->FinishRendering();
    // One play from EndRecording itself and two from the calls make three draws.
    EXPECT_EQ(m_Real->CountCalls(RecordingGfxDevice::CallKind::kDrawBuffers), 3u);
}

TEST_F(ThreadedClientTest, AListCalledInsideAnotherLivesAsLongAsTheListThatCallsIt)
{
    GfxBuffer* buffer = MakeTriangleBuffer(*m_Client);
    ShaderPropertySheet sheet(MemoryLabel::Shader);
    m_Client->BeginRecording();
    DrawTriangleBuffer(*m_Client, buffer);
    GfxDisplayList* inner = nullptr;
    ASSERT_TRUE(m_Client->EndRecording(&inner, sheet));
    m_Client->BeginRecording();
    // Called while recording, so the call becomes part of the outer list, which then keeps a
    // reference to inner for as long as it lives.
    inner->Call(sheet);
    GfxDisplayList* outer = nullptr;
    ASSERT_TRUE(m_Client->EndRecording(&outer, sheet));
    for (int play = 0; play < 3; ++play)
        outer->Call(sheet);
    m_Client->FinishRendering();
    // Ours and the one the outer list's recorded call holds, untouched by the plays.
    EXPECT_EQ(inner->GetRefCount(), 2);
    // The references that the three plays took are gone once FinishRendering has returned; only
    // the test's own is left.
    EXPECT_EQ(outer->GetRefCount(), 1);
    // Inner at its recording, at the outer recording's end and in each of the three plays.
    EXPECT_EQ(m_Real->CountCalls(RecordingGfxDevice::CallKind::kDrawBuffers), 5u);
    // The outer list's last reference: freeing it drops its hold on inner, whose count falls from
    // 2 to 1.
    outer->Release(MemoryLabel::GfxDevice);
    EXPECT_EQ(inner->GetRefCount(), 1);
    // The last reference: the leak checker sees the list freed.
    inner->Release(MemoryLabel::GfxDevice);
    // Deleted only after both lists that draw from it have been released.
    m_Client->DeleteBuffer(buffer);
    m_Client->FinishRendering();
}

TEST_F(ThreadedClientTest, ARecordingThatMakesOrFreesBuffersGivesNoListButRunsOnce)
{
    m_Client->BeginRecording();
    // Creates, draws and deletes within the recording. A second play would use a buffer that the
    // first one had already deleted.
    DrawOneTriangle(*m_Client);
    ShaderPropertySheet sheet(MemoryLabel::Shader);
    GfxDisplayList* list = nullptr;
    EXPECT_FALSE(m_Client->EndRecording(&list, sheet));
    EXPECT_EQ(list, nullptr);
    m_Client->FinishRendering();
    EXPECT_EQ(m_Real->CountCalls(RecordingGfxDevice::CallKind::kDrawBuffers), 1u);
    // The delete is played too, so the buffer does not outlive the refused recording.
    EXPECT_EQ(m_Real->CountCalls(RecordingGfxDevice::CallKind::kDeleteBuffer), 1u);
}

TEST_F(ThreadedClientTest, ADynamicChunkLargerThanTheRingArrivesWhole)
{
    // At 16 bytes a vertex, the extra 4096 vertices bring the chunk about 65536 bytes above
    // kMainStreamSize, so it cannot fit into the ring in one piece.
    const uint32_t vertices = GfxDeviceClient::kMainStreamSize / 16 + 4096;
    DynamicVBO* buffer = m_Client->GetDynamicVBO();
    DynamicVBOChunkHandle handle;
    ASSERT_TRUE(buffer->GetChunk(16, vertices, 0, 0, handle));
    auto* bytes = static_cast<uint8_t*>(handle.vertexPointer);
    // i * 7 alone repeats every 256 bytes; i / 4099 adds one more every 4099 bytes, so swapped or
    // repeated pieces are noticed. Byte 256 gives 1792, which is 0 as a byte, while byte 4352
    // gives 30464 + 1, which is 1.
    for (uint32_t i = 0; i < vertices * 16; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 4099);
    // Copied while the chunk is still open, because the pointer must not be used after
    // ReleaseChunk.
    std::vector<uint8_t> expected(bytes, bytes + size_t(vertices) * 16);
    buffer->ReleaseChunk(handle, vertices, 0);
    ShaderChannelAssignments assignments;
    assignments.Clear();
    buffer->DrawChunk(handle, assignments, 1, nullptr, nullptr, 0);
    m_Client->FinishRendering();
    const auto draws = m_Real->GetCallsOfKind(RecordingGfxDevice::CallKind::kDrawBuffers);
    // One draw with all the bytes: the size must not split it. ASSERT also guards the access to
    // draws[0].
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].vertexBytes, expected);
}
