/*
 * Checks the state a GfxDeviceClient keeps on its own side and the commands its setters write. The
 * fixture builds a threaded client without a worker, so commands stay in the stream, where the
 * tests count them or compare the write position, while getters are answered without a round trip.
 * A recording device is attached so that the preset states get their descriptions. The last test
 * uses an unthreaded client instead, whose setters reach the recording device directly and leave
 * the stream empty.
 */
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/GraphicsDevice/Threaded/ClientRenderSurface.h"
#include "Tests/Runtime/GraphicsDevice/Threaded/GfxDeviceClientTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kestrum::test;

namespace
{
class GfxDeviceClientMirrorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureMemoryManagerStarted();
        m_Client = MakeClientWithoutWorker(true);
        // The presets take their descriptions when a real device makes their states.
        m_Client->AttachRealDevice(&m_Real);
    }
    void TearDown() override
    {
        // The client goes first because its bound targets may still point at the records freed
        // below.
        m_Client.reset();
        // The worker frees surface records; without one the test does.
        for (ClientRenderSurface* surface : m_Surfaces)
            KS_FREE(surface, MemoryLabel::GfxDevice);
    }

    // Nothing empties the stream during a test, so counts are running totals since the client was
    // made.
    int Count(uint32_t id) const { return CountCommandWords(m_Client->GetCommandStream(), id); }
    uint32_t Written() const { return m_Client->GetCommandStream().GetWritePosition(); }

    // The record gets its size by hand because no worker creates a real surface for it. It is also
    // remembered for TearDown, which frees it, so a test must not free it itself.
    ClientRenderSurface* Surface(int32_t width, int32_t height, bool color)
    {
        auto* surface = static_cast<ClientRenderSurface*>(m_Client->AllocRenderSurface(color));
        surface->width = width;
        surface->height = height;
        m_Surfaces.push_back(surface);
        return surface;
    }

    // The offset sits in row 0, column 3, so multiplying two of these matrices adds their offsets.
    static Matrix4x4f Translation(float x)
    {
        Matrix4x4f matrix;
        matrix.SetIdentity();
        matrix.Get(0, 3) = x;
        return matrix;
    }

    // Declared before the client, so it is destroyed after the client that points at it.
    RecordingGfxDevice m_Real;
    std::unique_ptr<GfxDeviceClient> m_Client;
    std::vector<ClientRenderSurface*> m_Surfaces;
};

// Every other field is zero, which makes the state match a preset for its write mask. Tests change
// one field afterwards to get a state that is not a preset.
GfxBlendState PassThroughBlend(int32_t mask)
{
    GfxBlendState state = {};
    state.renderTargetWriteMask = mask;
    state.sourceBlend = 1;
    state.sourceBlendAlpha = 1;
    return state;
}
}

TEST_F(GfxDeviceClientMirrorTest, BlendStatesComeFromThePresetsOrAreCreatedOnceEach)
{
    DeviceBlendState* preset = m_Client->CreateBlendState(PassThroughBlend(7));
    EXPECT_EQ(Count(kGfxCmd_CreateBlendState), 0);
    EXPECT_EQ(m_Client->CreateBlendState(PassThroughBlend(7)), preset);
    // The handle handed out is really the client's own record, which is why its description can be
    // read here without asking the real device.
    EXPECT_EQ(reinterpret_cast<ClientDeviceBlendState*>(preset)->description.renderTargetWriteMask, 7);

    GfxBlendState additive = PassThroughBlend(7);
    // One changed factor takes the state out of the presets: the first request writes a create
    // command, and the second finds the stored state and returns the same pointer.
    additive.sourceBlend = 5;
    DeviceBlendState* created = m_Client->CreateBlendState(additive);
    EXPECT_NE(created, preset);
    EXPECT_EQ(Count(kGfxCmd_CreateBlendState), 1);
    EXPECT_EQ(m_Client->CreateBlendState(additive), created);
    EXPECT_EQ(Count(kGfxCmd_CreateBlendState), 1);
}

TEST_F(GfxDeviceClientMirrorTest, OnlyTheTwelfthBlendByteIsLeftOutOfTheDefaultTest)
{
    GfxBlendState padded = PassThroughBlend(15);
    // Index 11 is the twelfth byte. A plain memcmp of the two descriptions would see 0x5A here and
    // wrongly call the state non-default.
    reinterpret_cast<uint8_t*>(&padded)[11] = 0x5A;
    EXPECT_TRUE(IsDefaultBlendDescription(padded, MakePresetBlendDescription(15)));
    GfxBlendState masked = PassThroughBlend(15);
    // The counterpart: a difference in a real field must still be noticed, so the test cannot pass
    // by ignoring too much.
    masked.alphaToMask = 1;
    EXPECT_FALSE(IsDefaultBlendDescription(masked, MakePresetBlendDescription(15)));
}

TEST_F(GfxDeviceClientMirrorTest, RasterAndDepthPresetsCoverOnlyTheStatesWithoutBias)
{
    struct Case
    {
        GfxRasterState state;
        int expectedCreates;
    };
    // The expected numbers are running totals. The first state is a preset; a nonzero second field
    // and then a nonzero third field each add a create; the last case repeats the second and is
    // found again, so the total stays at 2.
    const Case cases[] = {{{2, 0, 0.0f}, 0}, {{2, 1, 0.0f}, 1}, {{0, 0, 0.5f}, 2}, {{2, 1, 0.0f}, 2}};
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.state.depthBias);
        m_Client->CreateRasterState(item.state);
        EXPECT_EQ(Count(kGfxCmd_CreateRasterState), item.expectedCreates);
    }
    const auto* depth = reinterpret_cast<ClientDeviceDepthState*>(m_Client->CreateDepthState(GfxDepthState{1, 4}));
    EXPECT_EQ(depth->description.depthWrite, 1);
    EXPECT_EQ(depth->description.depthFunction, 4);
    EXPECT_EQ(Count(kGfxCmd_CreateDepthState), 0);
}

TEST_F(GfxDeviceClientMirrorTest, ViewMatrixResetsTheWorldMatrixAndFeedsTheWorldViewMatrix)
{
    // Set before the view matrix so that the reset has something to undo; with an untouched world
    // matrix the loop below would prove nothing.
    m_Client->SetWorldMatrix(Translation(3.0f));
    m_Client->SetViewMatrix(Translation(-2.0f));
    Matrix4x4f identity;
    identity.SetIdentity();
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(m_Client->GetWorldMatrix()[i], identity[i]);
        EXPECT_EQ(m_Client->GetWorldViewMatrix()[i], Translation(-2.0f)[i]);
    }
    m_Client->SetWorldMatrix(Translation(1.0f));
    // View times world: -2 + 1 = -1. If the old world matrix were still mixed in, the offset would
    // come out differently.
    EXPECT_EQ(m_Client->GetWorldViewMatrix().Get(0, 3), -1.0f);
    // Two calls, two commands: the reset done by SetViewMatrix writes no world matrix command of
    // its own, so whoever runs the stream has to reset it as part of the view command.
    EXPECT_EQ(Count(kGfxCmd_SetWorldMatrix), 2);
    EXPECT_EQ(Count(kGfxCmd_SetViewMatrix), 1);
}

TEST_F(GfxDeviceClientMirrorTest, InvertingTheProjectionWithTheCurrentValueWritesNothing)
{
    // The write position is compared rather than a command count, so that a write of whatever kind
    // would be noticed. False is the value a new client starts with.
    const uint32_t before = Written();
    m_Client->SetInvertProjectionMatrix(false);
    EXPECT_EQ(Written(), before);
    m_Client->SetInvertProjectionMatrix(true);
    EXPECT_EQ(Count(kGfxCmd_SetInvertProjectionMatrix), 1);
    EXPECT_TRUE(m_Client->GetInvertProjectionMatrix());
}

TEST_F(GfxDeviceClientMirrorTest, ViewportAndScissorAreAnsweredFromTheMirrors)
{
    EXPECT_FALSE(m_Client->IsScissorEnabled());
    m_Client->SetViewport(RectInt{1, 2, 30, 40});
    m_Client->SetScissorRect(RectInt{5, 6, 7, 8});
    EXPECT_EQ(m_Client->GetViewport(), (RectInt{1, 2, 30, 40}));
    EXPECT_EQ(m_Client->GetScissorRect(), (RectInt{5, 6, 7, 8}));
    // Setting a scissor rectangle also turns the scissor on; there is no separate enable call.
    EXPECT_TRUE(m_Client->IsScissorEnabled());
    m_Client->DisableScissor();
    EXPECT_FALSE(m_Client->IsScissorEnabled());
    EXPECT_EQ(Count(kGfxCmd_SetViewport) + Count(kGfxCmd_SetScissorRect) + Count(kGfxCmd_DisableScissor), 3);
}

TEST_F(GfxDeviceClientMirrorTest, SwitchingToFewerTargetsMarksTheLeftSurfacesAndClearsTheirSlots)
{
    m_Client->SetSurfaceTracking(true);
    RenderTargetSetup four;
    for (int i = 0; i < 4; ++i)
        four.color[i] = Surface(64, 64, true);
    four.colorCount = 4;
    m_Client->SetRenderTargets(four);
    m_Client->Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
    // The clear marked the bound surfaces as cleared. This one is put back to fresh by hand, so
    // that the switch meets one cleared and one fresh surface among those it leaves.
    static_cast<ClientRenderSurface*>(four.color[3])->m_UseState = ClientRenderSurface::kFresh;

    RenderTargetSetup two = four;
    // The copy still holds pointers in slots 2 and 3. The client must go by colorCount and not by
    // the array, or the surfaces left behind would still look bound.
    two.colorCount = 2;
    m_Client->SetRenderTargets(two);
    EXPECT_EQ(static_cast<ClientRenderSurface*>(four.color[0])->m_UseState, ClientRenderSurface::kCleared);
    EXPECT_EQ(static_cast<ClientRenderSurface*>(four.color[2])->m_UseState, ClientRenderSurface::kSwitchedAway);
    // A fresh surface has nothing to lose.
    EXPECT_EQ(static_cast<ClientRenderSurface*>(four.color[3])->m_UseState, ClientRenderSurface::kFresh);
    EXPECT_EQ(m_Client->GetActiveRenderTargetCount(), 2);
    for (int slot = 2; slot < RenderTargetSetup::kMaxColorSurfaces; ++slot)
        EXPECT_EQ(m_Client->GetActiveRenderColorSurface(slot), nullptr);
    EXPECT_EQ(Count(kGfxCmd_SetRenderTargets), 2);
}

TEST_F(GfxDeviceClientMirrorTest, MismatchedColorAndDepthSizesAreReportedOncePerBindAndStillBound)
{
    RenderTargetSetup setup;
    setup.color[0] = Surface(512, 512, true);
    setup.depth = Surface(512, 256, false);
    setup.colorCount = 1;
    ConsoleCapture console;
    m_Client->SetRenderTargets(setup);
    m_Client->SetRenderTargets(setup);
    // The same setup is bound twice and reported twice, so the client does not remember what it
    // has already reported.
    EXPECT_EQ(console.Count("Dimensions of color surface does not match dimensions of depth surface"), 2);
    EXPECT_EQ(m_Client->GetActiveRenderColorSurface(0), setup.color[0]);
    EXPECT_EQ(m_Client->GetActiveRenderDepthSurface(), setup.depth);

    setup.depth = Surface(512, 512, false);
    console.Clear();
    m_Client->SetRenderTargets(setup);
    EXPECT_EQ(console.Count("Dimensions of color surface"), 0);
}

TEST_F(GfxDeviceClientMirrorTest, DiscardingResetsTheUseStateEvenWithoutTracking)
{
    RenderSurfaceBase* surface = Surface(8, 8, true);
    // Set by hand, because surface tracking is not switched on in this test and drawing is not
    // what is being tested.
    static_cast<ClientRenderSurface*>(surface)->m_UseState = ClientRenderSurface::kDrawn;
    m_Client->DiscardContents(surface);
    EXPECT_EQ(static_cast<ClientRenderSurface*>(surface)->m_UseState, ClientRenderSurface::kFresh);
    EXPECT_EQ(Count(kGfxCmd_DiscardContents), 1);
}

TEST_F(GfxDeviceClientMirrorTest, TargetSizeFallsBackToTheRealSurfaceOfTheBoundRecord)
{
    RenderSurfaceBase real = {};
    real.width = 320;
    real.height = 200;
    // A width and height of 0 make the client look at the real surface behind the record.
    ClientRenderSurface* record = Surface(0, 0, true);
    record->m_RealSurface = &real;
    RenderTargetSetup setup;
    setup.color[0] = record;
    setup.colorCount = 1;
    m_Client->SetRenderTargets(setup);
    EXPECT_EQ(m_Client->GetCurrentTargetWidth(), 320);
    EXPECT_EQ(m_Client->GetCurrentTargetHeight(), 200);
    // As soon as the record has a width of its own it wins over the 320 of the real surface.
    record->width = 64;
    EXPECT_EQ(m_Client->GetCurrentTargetWidth(), 64);
    // The real surface lives on this function's stack while the record lives until TearDown, so
    // the link is cut before it would dangle.
    record->m_RealSurface = nullptr;
}

TEST(GfxDeviceClientForwarding, AnUnthreadedClientSetsTheRealDeviceAndReadsItsOwnMirrors)
{
    EnsureMemoryManagerStarted();
    RecordingGfxDevice real;
    std::unique_ptr<GfxDeviceClient> client = MakeClientWithoutWorker(false);
    client->AttachRealDevice(&real);
    // An unthreaded client passes calls on at once, so the real device's getters can be compared
    // right after the setters, with no submit or wait between them.
    EXPECT_FALSE(client->IsSerializing());
    EXPECT_EQ(client->GetCommandStream().GetWritePosition(), 0u);

    client->SetViewport(RectInt{4, 5, 6, 7});
    client->SetScissorRect(RectInt{1, 1, 2, 2});
    client->SetWireframe(true);
    client->SetSRGBWrite(true);
    Matrix4x4f view;
    view.SetIdentity();
    view.Get(1, 3) = 9.0f;
    client->SetViewMatrix(view);
    client->SetTextureParams(TextureID{12}, 2, 1, 0, 1, false, 0, 0.0f, 0);
    GfxTextureUpload upload;
    const uint8_t pixels[4] = {1, 2, 3, 4};
    upload.data = pixels;
    upload.size = sizeof(pixels);
    upload.width = upload.height = 1;
    EXPECT_TRUE(client->UploadTexture2D(TextureID{12}, upload));

    EXPECT_EQ(real.GetViewport(), (RectInt{4, 5, 6, 7}));
    EXPECT_TRUE(real.IsScissorEnabled());
    EXPECT_TRUE(real.GetWireframe());
    EXPECT_TRUE(real.GetSRGBWrite());
    EXPECT_EQ(real.GetViewMatrix().Get(1, 3), 9.0f);
    EXPECT_EQ(real.CountCalls(RecordingGfxDevice::CallKind::kSetTextureParams), 1u);
    ASSERT_EQ(real.CountCalls(RecordingGfxDevice::CallKind::kUploadTexture2D), 1u);
    // The recorded call kept its own copy of the pixels, so the contents are compared and not just
    // the number of calls.
    EXPECT_EQ(real.GetCallsOfKind(RecordingGfxDevice::CallKind::kUploadTexture2D)[0].data,
              std::vector<uint8_t>(pixels, pixels + 4));
    // Nothing went through a stream.
    EXPECT_EQ(client->GetCommandStream().GetWritePosition(), 0u);
    client.reset();
}
