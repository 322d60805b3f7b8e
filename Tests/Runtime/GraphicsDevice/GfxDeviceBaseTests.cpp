/*
 * Checks the behaviour that graphics devices share whatever the platform: built-in shader
 * parameters, frame statistics, render surfaces, default vertex streams, buffer lists, ids, the
 * dynamic vertex buffer and plugin events. The recording device stands in for a working platform
 * and logs the calls that reach it, so a test can tell whether something was passed on; the null
 * device shows the answers given when the platform supports nothing. Tests that change the caps,
 * the current device or the list of plugins put them back before they end, because that state
 * outlives the fixture.
 */
#include "Runtime/GraphicsDevice/GfxDevice.h"

#include "Runtime/CoreServices/Jobs/JobTypes.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/PluginDeviceEvents.h"

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/GraphicsDevice/NullGfxDevice.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace kestrum::test;

namespace
{
typedef RecordingGfxDevice::CallKind CallKind;

// Slots in the built-in parameter block: the first two index vectors and the last indexes
// matrices, which are numbered separately. They must agree with the numbering the device uses when
// it writes them.
constexpr int kProjectionParams = 38;
constexpr int kLODFade = 60;
constexpr int kProjectionMatrix = 1;

class GfxDeviceBaseTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureMemoryManagerStarted(); }
    RecordingGfxDevice m_Device;
};

// Copies the data of a recorded call into 32-bit words in the host's byte order. Up to three bytes
// left over at the end are dropped.
std::vector<uint32_t> BufferWords(const RecordingGfxDevice::Call& call)
{
    std::vector<uint32_t> words(call.data.size() / 4);
    memcpy(words.data(), call.data.data(), words.size() * 4);
    return words;
}

TEST_F(GfxDeviceBaseTest, InvertingTheProjectionTwiceFlipsItOnceAndUninvertingRestoresIt)
{
    BuiltinShaderParamValues& block = m_Device.GetBuiltinParamValues();
    Matrix4x4f projection;
    // The values 1 to 16 are all different and none is zero, so a swapped element shows and so
    // does a missing sign change, which zero would hide.
    for (int i = 0; i < 16; ++i)
        projection.m_Data[i] = static_cast<float>(i + 1);
    block.SetMatrixParam(kProjectionMatrix, projection);
    block.SetVectorParam(kProjectionParams, Vector4f(1.0f, 0.3f, 1000.0f, 0.001f));

    m_Device.SetInvertProjectionMatrix(true);
    // The second call asks for the state already in force and must change nothing; flipping again
    // would undo the first.
    m_Device.SetInvertProjectionMatrix(true);
    const Matrix4x4f& inverted = block.GetMatrixParam(kProjectionMatrix);
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            // Within row 1 just columns 1 and 3 change sign. The elements at (1,0) and (1,2) are
            // non-zero here and must stay as they were.
            const bool flipped = row == 1 && (column == 1 || column == 3);
            EXPECT_EQ(inverted.Get(row, column), (flipped ? -1.0f : 1.0f) * projection.Get(row, column))
                << row << "," << column;
        }
    }
    EXPECT_EQ(block.GetVectorParam(kProjectionParams).x, -1.0f);
    EXPECT_EQ(block.GetVectorParam(kProjectionParams).y, 0.3f) << "only x carries the flip";
    EXPECT_TRUE(m_Device.GetInvertProjectionMatrix());

    m_Device.SetInvertProjectionMatrix(false);
    // A comparison of raw bytes is fair because changing a float's sign twice gives back the same
    // bits.
    EXPECT_EQ(memcmp(block.GetMatrixParam(kProjectionMatrix).m_Data, projection.m_Data, sizeof(projection.m_Data)), 0);
    EXPECT_EQ(block.GetVectorParam(kProjectionParams).x, 1.0f);
}

TEST_F(GfxDeviceBaseTest, LODFadeStoresTheValueAndItsSixteenthsWithFifteenSixteenthsAsTheLastStep)
{
    struct Case
    {
        float value;
        float quantised;
    };
    // The step is the value times 16, rounded down and capped at 15, then divided by 16. 0.07
    // gives 1.12, so 1/16 = 0.0625; 0.03 gives 0.48, so 0; 1.0 and 3.0 would reach 16 and 48 and
    // stop at 15/16. Sixteenths are exact in a float, so they can be compared for equality.
    const Case cases[] = {{1.0f, 0.9375f},  {0.5f, 0.5f},     {0.03f, 0.0f},
                          {0.99f, 0.9375f}, {0.07f, 0.0625f}, {3.0f, 0.9375f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        m_Device.SetLODFade(c.value);
        const Vector4f& fade = m_Device.GetBuiltinParamValues().GetVectorParam(kLODFade);
        // The value itself is stored without a cap, so 3.0 stays 3.0 here.
        EXPECT_EQ(fade.x, c.value);
        EXPECT_EQ(fade.y, c.quantised);
        EXPECT_EQ(fade.z, 0.0f);
        EXPECT_EQ(fade.w, 0.0f);
    }
}

TEST_F(GfxDeviceBaseTest, ScreenMemoryCountsFrontBufferAndEverySampleOfBackBufferAndDepth)
{
    GfxDeviceStats& stats = m_Device.GetFrameStats();
    // The starting values cost 12 bytes a pixel, so 49152 bytes are 4096 pixels; the same 12 bytes
    // at 1024 x 768 give the 9437184 below.
    EXPECT_EQ(stats.screenMemoryBytes, 49152);
    stats.SetScreenParams(1024, 768, -1, -1, -1, -1);
    EXPECT_EQ(stats.screenMemoryBytes, 9437184);
    stats.SetScreenParams(100, 10, 4, 2, 0, 4);
    // The front buffer's 2 bytes count once and the other formats once per sample: 1000 * (2 + 4 *
    // 4) = 18000 bytes.
    EXPECT_EQ(stats.screenMemoryBytes, 100 * 10 * (2 + 4 * (4 + 0)));
    stats.SetScreenParams(100, 10, -1, -1, -1, -1);
    EXPECT_EQ(stats.antiAliasingSamples, 4) << "negative values keep what was stored";
    EXPECT_EQ(stats.screenMemoryBytes, 100 * 10 * (2 + 4 * (4 + 0)));
}

TEST_F(GfxDeviceBaseTest, StatisticsAreCountedSavedResetAndRestoredWithoutTheScreenValues)
{
    m_Device.AddBatchingStats(10, 30, 2);
    m_Device.AddBatchingStatsB(4, 8, 3);
    m_Device.AddSetPassCall();
    m_Device.AddSetPassCall();
    // A reference into the live statistics, so the checks after the reset and the restore see the
    // changed values without fetching them again.
    const GfxFrameCounters& counters = m_Device.GetFrameStats().counters;
    // Slot 0 counts the call itself, slot 1 takes the third argument, and slots 2 and 3 take the
    // first two. The static counters below follow the same order.
    EXPECT_EQ(std::vector<int32_t>(counters.dynamicBatching, counters.dynamicBatching + 4),
              (std::vector<int32_t>{1, 2, 10, 30}));
    EXPECT_EQ(std::vector<int32_t>(counters.staticBatching, counters.staticBatching + 4),
              (std::vector<int32_t>{1, 3, 4, 8}));
    EXPECT_EQ(counters.setPassCalls, 2);

    m_Device.SaveStats();
    m_Device.ResetFrameStats();
    EXPECT_EQ(counters.setPassCalls, 0);
    EXPECT_EQ(counters.dynamicBatching[0], 0);
    // Changed between the save and the restore, so that a restore which also brought back the
    // screen values would be seen.
    m_Device.GetFrameStats().SetScreenParams(32, 32, -1, -1, -1, -1);
    m_Device.RestoreStats();
    EXPECT_EQ(counters.setPassCalls, 2);
    EXPECT_EQ(counters.staticBatching[3], 8);
    EXPECT_EQ(m_Device.GetFrameStats().screenWidth, 32) << "the screen values are not restored";

    m_Device.BeginStatsTiming();
    EXPECT_TRUE(m_Device.GetFrameStats().timingActive);
    m_Device.EndStatsTiming();
    EXPECT_FALSE(m_Device.GetFrameStats().timingActive);
    // The two timing calls may fall within one tick of the clock, so zero is a valid result.
    EXPECT_GE(m_Device.GetFrameStats().timedSeconds, 0.0f);
}

TEST_F(GfxDeviceBaseTest, RenderSurfacesAreMadeThroughThePlatformAndBackBufferSurfacesOutliveDestroy)
{
    RenderSurfaceBase* color = m_Device.CreateRenderColorSurface(TextureID{7}, 64, 32, 1, 4, 2, 0, 0x2);
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->textureID.value, 7u);
    EXPECT_EQ(color->width, 64);
    EXPECT_EQ(color->height, 32);
    EXPECT_EQ(color->samples, 4);
    EXPECT_EQ(color->dimension, 2);
    EXPECT_EQ(color->flags, 0x2u);
    EXPECT_EQ(color->colorSurface, 1);
    // There is no sample argument here, unlike for colour surfaces.
    RenderSurfaceBase* depth = m_Device.CreateRenderDepthSurface(TextureID{7}, 64, 32, 1, 2, 3, 0);
    EXPECT_EQ(depth->samples, 1) << "depth surfaces always have one sample";
    EXPECT_EQ(depth->colorSurface, 0);

    m_Device.SetBackBufferColorDepthSurface(color, depth);
    RenderSurfaceBase* backBuffer = m_Device.GetBackBufferColorSurface();
    ASSERT_NE(backBuffer, nullptr);
    EXPECT_EQ(backBuffer->width, 64);
    EXPECT_EQ(backBuffer->backBuffer, 1);
    m_Device.ClearCalls();
    // DestroyRenderSurface takes the pointer by reference and sets it to null once the surface is
    // gone, so an unchanged pointer means that it was left alone.
    RenderSurfaceBase* reference = backBuffer;
    m_Device.DestroyRenderSurface(reference);
    EXPECT_EQ(reference, backBuffer) << "back-buffer surfaces are never destroyed";
    EXPECT_EQ(m_Device.CountCalls(CallKind::kDestroyRenderSurface), 0u);
    RenderSurfaceBase* none = nullptr;
    // A null surface is accepted and does not reach the platform.
    m_Device.DestroyRenderSurface(none);
    EXPECT_EQ(m_Device.CountCalls(CallKind::kDestroyRenderSurface), 0u);

    // The given surfaces were marked as back buffer too; a fresh surface goes.
    RenderSurfaceBase* fresh = m_Device.CreateRenderColorSurface(TextureID{8}, 4, 4, 1, 1, 2, 0, 0);
    m_Device.DestroyRenderSurface(fresh);
    EXPECT_EQ(fresh, nullptr);
    EXPECT_EQ(m_Device.CountCalls(CallKind::kDestroyRenderSurface), 1u);
    // These two still carry the back-buffer mark, so DestroyRenderSurface would leave them; they
    // are released directly instead.
    m_Device.DeallocRenderSurface(color);
    m_Device.DeallocRenderSurface(depth);
}

TEST_F(GfxDeviceBaseTest, ASurfaceWhosePlatformStorageFailsComesBackMarked)
{
    NullGfxDevice device;
    RenderSurfaceBase* surface = device.CreateRenderColorSurface(TextureID{3}, 8, 8, 1, 1, 2, 0, 0x4);
    ASSERT_NE(surface, nullptr);
    // The flag passed in is kept and the failure is added to it. The caller gets a surface either
    // way, so it must look at the flags and not just for null.
    EXPECT_EQ(surface->flags, 0x4u | kRenderSurfacePlatformFailed);
    // A surface marked as failed still has to be destroyed by its owner.
    device.DestroyRenderSurface(surface);
    EXPECT_EQ(surface, nullptr);
}

TEST_F(GfxDeviceBaseTest, DefaultVertexStreamsHoldAtLeastOneVertexAndGrowToPowersOfTwo)
{
    uint32_t stride = 0;
    // Asking for no vertices still makes a buffer for one, whose 8 bytes are the two words checked
    // below.
    GfxBuffer* white = m_Device.GetDefaultVertexStream(0, 0, &stride);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(stride, 8u);
    ASSERT_EQ(m_Device.CountCalls(CallKind::kUpdateBuffer), 1u);
    const RecordingGfxDevice::Call& first = m_Device.GetCalls().back();
    EXPECT_EQ(BufferWords(first), (std::vector<uint32_t>{0xFFFFFFFFu, 0u}));
    EXPECT_EQ(first.usage, 0);
    EXPECT_EQ(first.mode, 1);

    // Five vertices round up to eight, so the same buffer is filled again with 8 * 8 = 64 bytes.
    // Callers keep a valid pointer while the contents grow.
    EXPECT_EQ(m_Device.GetDefaultVertexStream(0, 5, &stride), white);
    const RecordingGfxDevice::Call& grown = m_Device.GetCalls().back();
    ASSERT_EQ(grown.kind, CallKind::kUpdateBuffer);
    EXPECT_EQ(grown.data.size(), 8u * 8u);
    EXPECT_EQ(m_Device.GetDefaultVertexStreamCapacity(0), 8u);
    m_Device.GetDefaultVertexStream(0, 8, &stride);
    EXPECT_EQ(m_Device.CountCalls(CallKind::kUpdateBuffer), 2u) << "eight vertices fit already";

    // Stream 1 has a buffer of its own. Three vertices round up to four of two words each, so word
    // 7 is the second word of the last vertex.
    GfxBuffer* normals = m_Device.GetDefaultVertexStream(1, 3, &stride);
    EXPECT_NE(normals, white);
    const std::vector<uint32_t> words = BufferWords(m_Device.GetCalls().back());
    EXPECT_EQ(words.size(), 8u);
    EXPECT_EQ(words[0], 0x00FF0000u);
    EXPECT_EQ(words[7], 0x000000FFu);
    // One buffer for each of the two streams used: growing the first did not register another.
    EXPECT_EQ(m_Device.CountRegisteredBuffers(GfxBuffer::kVertexBufferKind), 2u);
}

TEST_F(GfxDeviceBaseTest, BuffersJoinTheListOfTheirKindAndLeaveItWhenDeleted)
{
    GfxBuffer* indices = m_Device.CreateIndexBuffer();
    GfxBuffer* vertices = m_Device.CreateVertexBuffer();
    // A buffer joins its list on creation, before it has any contents.
    EXPECT_TRUE(indices->IsRegistered());
    EXPECT_EQ(m_Device.CountRegisteredBuffers(GfxBuffer::kIndexBufferKind), 1u);
    EXPECT_EQ(m_Device.CountRegisteredBuffers(GfxBuffer::kVertexBufferKind), 1u);
    m_Device.DeleteBuffer(indices);
    EXPECT_EQ(m_Device.CountRegisteredBuffers(GfxBuffer::kIndexBufferKind), 0u);
    m_Device.DeleteBuffer(vertices);
    EXPECT_EQ(m_Device.CountRegisteredBuffers(GfxBuffer::kVertexBufferKind), 0u);
}

TEST_F(GfxDeviceBaseTest, UnsupportedOperationsDoNothingAndAnswerNullZeroOrFalse)
{
    NullGfxDevice device;
    EXPECT_EQ(device.CreateIndexBuffer(), nullptr);
    EXPECT_EQ(device.CreateVertexBuffer(), nullptr);
    EXPECT_EQ(device.BeginBufferWrite(nullptr, 0, 16), nullptr);
    uint32_t stride = 0;
    EXPECT_EQ(device.GetDefaultVertexStream(0, 4, &stride), nullptr) << "no vertex buffers, no default stream";
    EXPECT_EQ(device.CreateGPUSkinPoseBuffer(), nullptr);
    EXPECT_EQ(device.GetNativeDevicePointer(), nullptr);
    EXPECT_EQ(device.GetNativeTexturePointer(TextureID{1}), nullptr);
    EXPECT_EQ(device.GetDynamicVBO(), nullptr);
    EXPECT_FALSE(device.HasRandomWriteTargets());
    EXPECT_FALSE(device.CreateComputeProgram(nullptr, 0).IsValid());
    EXPECT_FALSE(device.BeginDynamicBatching(1, 3, 3, 0));
    EXPECT_EQ(device.InsertCPUFence(), 0u);
    EXPECT_EQ(device.GetNextCPUFence(), 0u);
    EXPECT_EQ(device.GetAPILevel(), 0);
    EXPECT_EQ(device.GetDefaultRTFormat(), 0);
    // Some fallbacks are deliberately not zero or false: this format, the two calls that answer
    // true, and the tile size below.
    EXPECT_EQ(device.GetDefaultHDRRTFormat(), 2);
    EXPECT_TRUE(device.DeviceQueryA());
    EXPECT_EQ(device.DeviceQueryB(nullptr), 0u);
    EXPECT_EQ(device.DeviceQueryC(), 0u);
    EXPECT_TRUE(device.HandleInvalidState());
    // The tile is 1 x 1 and not 0 x 0, so dividing a texture's size by it stays defined.
    const SparseTextureTileSize tile = device.CreateSparseTexture(TextureID{1}, 256, 256, 4, 1);
    EXPECT_EQ(tile.width, 1);
    EXPECT_EQ(tile.height, 1);
    EXPECT_FALSE(device.UploadTexture2D(TextureID{1}, GfxTextureUpload()));
}

TEST_F(GfxDeviceBaseTest, PluginEventsAndInvalidationResetTheCullState)
{
    NullGfxDevice device;
    device.SetUserBackfaceMode(true);
    device.SetForceCullMode(2);
    // Static, because the callback is passed as a plain function pointer and a lambda that
    // converts to one cannot capture a local.
    static int s_Received = -1;
    device.IssuePluginEvent([](int32_t id) { s_Received = id; }, 42);
    EXPECT_EQ(s_Received, 42);
    EXPECT_FALSE(device.GetUserBackfaceMode());
    // -1 means that no cull mode is forced.
    EXPECT_EQ(device.GetForcedCullMode(), -1);
}

TEST_F(GfxDeviceBaseTest, WorldMatrixAndTypeMirrorsForTransformTypeBitTwo)
{
    NullGfxDevice device;
    Matrix4x4f world;
    world.SetIdentity();
    world.Get(0, 3) = 5.0f;
    // 4 has bit 2 set, while the 3 used below has bits 0 and 1 but not bit 2. The matrix is a
    // plain translation, so the mirroring is taken from the type and not worked out from the
    // matrix.
    device.SetWorldMatrixAndType(world, 4);
    EXPECT_TRUE(device.IsWorldMirrored());
    EXPECT_EQ(device.GetWorldMatrix().Get(0, 3), 5.0f);
    device.SetWorldMatrixAndType(world, 3);
    EXPECT_FALSE(device.IsWorldMirrored());
}

TEST_F(GfxDeviceBaseTest, DeviceProjectionMapsClipDepthToZeroOneAndFlipsWhenAsked)
{
    Matrix4x4f projection;
    for (int i = 0; i < 16; ++i)
        projection.m_Data[i] = static_cast<float>(i);
    Matrix4x4f unchanged = projection;
    // With the first flag true the matrix is kept even though the second one asks for a flip.
    m_Device.CalculateDeviceProjectionMatrix(unchanged, true, true);
    EXPECT_EQ(memcmp(unchanged.m_Data, projection.m_Data, sizeof(projection.m_Data)), 0) << "OpenGL-style keeps it";

    Matrix4x4f adjusted = projection;
    m_Device.CalculateDeviceProjectionMatrix(adjusted, false, true);
    for (int column = 0; column < 4; ++column)
    {
        EXPECT_EQ(adjusted.Get(0, column), projection.Get(0, column));
        // The whole row changes sign here, unlike SetInvertProjectionMatrix, which touches two of
        // its elements.
        EXPECT_EQ(adjusted.Get(1, column), -projection.Get(1, column));
        // Half of z plus half of w moves clip depth from the range -w to w into 0 to w: z = -w
        // gives 0, and z = w gives w.
        EXPECT_EQ(adjusted.Get(2, column), 0.5f * projection.Get(2, column) + 0.5f * projection.Get(3, column));
        EXPECT_EQ(adjusted.Get(3, column), projection.Get(3, column));
    }
}

TEST_F(GfxDeviceBaseTest, TextureIdsComeFromOneProcessWideCounter)
{
    NullGfxDevice other;
    const TextureID first = m_Device.CreateTextureID();
    const TextureID second = other.CreateTextureID();
    EXPECT_NE(first.value, 0u);
    // The ids follow each other although they come from different devices. This holds as long as
    // nothing else in the process makes an id between the two calls.
    EXPECT_EQ(second.value, first.value + 1);
    // Compute buffer ids are shared between devices in the same way.
    const uint32_t compute = m_Device.CreateComputeBufferID();
    EXPECT_EQ(other.CreateComputeBufferID(), compute + 1);
}

TEST_F(GfxDeviceBaseTest, BuiltinParamsAreCopiedBetweenDevices)
{
    NullGfxDevice other;
    other.GetBuiltinParamValues().SetVectorParam(70, Vector4f(1.0f, 2.0f, 3.0f, 4.0f));
    m_Device.CopyBuiltinParams(other);
    EXPECT_EQ(m_Device.GetBuiltinParamValues().GetVectorParam(70).z, 3.0f);
}

// A device whose dynamic vertex buffer counts the frames it is told of.
class FrameCountingDevice : public RecordingGfxDevice
{
public:
    class CountingVBO : public DynamicVBO
    {
    public:
        // Keeps a reference to the device's list, not a copy, so the recorded frames outlive the
        // buffer when it is released. The list must in turn outlive any EndFrame call.
        explicit CountingVBO(std::vector<uint16_t>& frames) : m_Frames(frames) {}
        void EndFrame(uint16_t frameNumber) override { m_Frames.push_back(frameNumber); }

    private:
        std::vector<uint16_t>& m_Frames;
    };

    DynamicVBO* CreateDynamicVBO() override
    {
        ++made;
        return KS_NEW(CountingVBO, MemoryLabel::GfxDevice)(frames);
    }

    std::vector<uint16_t> frames;
    int made = 0;
};

TEST_F(GfxDeviceBaseTest, TheDynamicVertexBufferIsMadeOnFirstRequestAndToldOfEachFrameEnd)
{
    FrameCountingDevice device;
    // Nothing has asked for the buffer yet, so ending the first frame makes it, and the second
    // finds it already there.
    device.EndDynamicVBOFrame(0x12345);
    device.EndDynamicVBOFrame(7);
    EXPECT_EQ(device.made, 1);
    EXPECT_EQ(device.frames, (std::vector<uint16_t>{0x2345, 7})) << "the low 16 bits of the frame number";
    device.ReleaseDynamicVBO();
    device.GetDynamicVBO();
    EXPECT_EQ(device.made, 2) << "a released buffer is made afresh";
    // The frame counter belongs to the process and not to this device, so the test compares two
    // readings and expects no particular number.
    const uint32_t before = AdvanceDynamicVBOFrame();
    EXPECT_EQ(AdvanceDynamicVBOFrame(), before + 1);
}

TEST_F(GfxDeviceBaseTest, PluginDeviceEventsReachEveryRegisteredPluginBetweenInvalidations)
{
    static std::vector<int32_t> s_Events;
    // Static data survives from one run of the test to the next within a process, so it is emptied
    // first.
    s_Events.clear();
    const PluginDeviceEventCallback callback = [](int32_t event) { s_Events.push_back(event); };
    RegisterPluginDeviceEventCallback(callback);
    m_Device.NotifyPluginsOfDeviceEvent(1);
    EXPECT_TRUE(s_Events.empty()) << "no device exists yet";
    SetGfxDevice(&m_Device);
    // Set just before the event, so that finding it false afterwards proves the invalidation.
    m_Device.SetUserBackfaceMode(true);
    m_Device.NotifyPluginsOfDeviceEvent(2);
    // The current device is a plain pointer to the fixture's member, so it is cleared before that
    // member is destroyed.
    SetGfxDevice(nullptr);
    UnregisterPluginDeviceEventCallback(callback);
    EXPECT_EQ(s_Events, std::vector<int32_t>{2});
    EXPECT_FALSE(m_Device.GetUserBackfaceMode()) << "the device's state was invalidated around the callback";
}

TEST_F(GfxDeviceBaseTest, AsyncWorkRunsAfterItsFenceAndTargetSizesFollowTheCaps)
{
    static int s_Runs = 0;
    JobFence clear;
    int one = 1;
    // The null fence here and the empty one below both mean that there is nothing to wait for.
    m_Device.ExecuteAsync([](void* data) { s_Runs += *static_cast<int*>(data); }, &one, nullptr);
    int three = 3;
    m_Device.ExecuteAsync([](void* data) { s_Runs += *static_cast<int*>(data); }, &three, &clear);
    // 1 + 3: both functions have finished by the time ExecuteAsync returns, so passing the
    // addresses of locals is fine in this test.
    EXPECT_EQ(s_Runs, 4);

    // The caps are shared by the whole process. The checks below do not stop the test when they
    // fail, so the saved limit is put back in either case.
    GraphicsCapabilities& caps = GetGraphicsCaps();
    const int32_t saved = caps.maxRenderTextureSize;
    caps.maxRenderTextureSize = 2048;
    // A size equal to the limit is still valid; one more, in the height alone, is not.
    EXPECT_TRUE(m_Device.IsRenderTargetSizeValid(2048, 16, 0, 0));
    EXPECT_FALSE(m_Device.IsRenderTargetSizeValid(16, 2049, 0, 0));
    caps.maxRenderTextureSize = saved;
}
}
