/*
 * Follows a frame from the engine's render surfaces through the display connection to the system
 * framebuffer, using the real rendering device. The fixture installs the device and the screen
 * manager as globals, and Connect then builds a connection on the same GL context. Tests rebuild
 * the surface with chosen parameters, clear the render framebuffer, present, and read pixels back
 * from the system framebuffer. Because the probe and the device share one context, the device's
 * cached state has to be invalidated after direct GL calls before the device is used again.
 * Further tests cover object leaks, context sharing and the way from the device's present to the
 * application controller.
 */
#include "Classes/Kestrum/DisplayConnection.h"
#include "Classes/Kestrum/DisplayEngineSurfacesGLES.h"
#include "Classes/Kestrum/GlesHelper.h"
#include "Classes/Kestrum/KestrumAppController.h"
#include "Classes/Kestrum/RenderPluginDelegate.h"
#include "Classes/Kestrum/RenderingAPISelection.h"
#include "Classes/Kestrum/ShellState.h"
#include "Classes/ScreenManagerIPhone.h"
#include "Platform/Shell/GLESContext.h"
#include "Platform/Shell/HeadlessHost.h"
#include "Platform/Shell/Screen.h"
#include "Runtime/GraphicsDevice/GLES/GLESTranslationTables.h"
#include "Runtime/GraphicsDevice/GLES/GLHeaders.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/GraphicsCapsGLES.h"
#include "Runtime/GraphicsDevice/GLES/RenderSurfaceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TextureIdMap.h"
#include "Runtime/Player/LowerResBlitTexture.h"
#include "Tests/Classes/Kestrum/DisplayProbeGL.h"
#include "Tests/Classes/Kestrum/RecordingPlayer.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <EGL/egl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
// A real OpenGL ES device on the host's main context, made the engine's device, with the phone
// screen manager; a display connection of its own renders on the same context.
class DisplayEngineSurfacesGLESTest : public testing::Test
{
protected:
    void SetUp() override
    {
        kestrum::test::EnsureMemoryManagerStarted();
        kestrum::test::EnsureObjectModelStarted();
        // The capabilities are global, so they go back to their defaults before the new device's
        // Init; values from an earlier test's device would otherwise carry over.
        GetGraphicsCaps() = GraphicsCapabilities();
        ForgetProcessWideTranslationValues();
        CreateTextureIDMap();
        m_Device = std::make_unique<GfxDeviceGLES>(GetMainPlatformContextGLES());
        if (!m_Device->Init(m_Level))
        {
            // The device is dropped before the skip because TearDown runs after a skip too, and
            // tells by the null pointer that no device was installed.
            m_Device.reset();
            GTEST_SKIP() << "no OpenGL ES context of that level on this machine";
        }
        SetGfxDevice(m_Device.get());
        m_ScreenManager = std::make_unique<ScreenManagerIPhone>();
        SetScreenManager(m_ScreenManager.get());
        // Taken from the context after Init, so the connection is set up for the version the
        // context really has, on OpenGL ES 2 as well as 3.
        m_Api = shell::GetMainGLESContextVersion();
    }

    void TearDown() override
    {
        // The connection goes first, while the device and the GL objects it wraps are still there.
        // The globals are cleared before the objects they point to are destroyed.
        m_Connection.reset();
        SetScreenManager(nullptr);
        m_ScreenManager.reset();
        if (m_Device != nullptr)
            SetGfxDevice(nullptr);
        m_Device.reset();
        DestroyTextureIDMap();
        GetGraphicsCaps() = GraphicsCapabilities();
    }

    // Replaces the fixture's connection, which destroys the previous one, so a reference from an
    // earlier call must not be used after the next. The surface has no buffers to render into
    // until the caller runs RecreateSurface.
    DisplayConnection& Connect()
    {
        m_Connection = std::make_unique<DisplayConnection>(m_Screen);
        m_Connection->CreateWithLayer(m_Layer);
        m_Connection->InitRendering(m_Api, shell::GetMainGLESContext());
        return *m_Connection;
    }

    // One size serves for both sides; -1 stands for the system size, which is the layer's 64 by 64
    // here.
    static RenderingSurfaceParams Params(int32_t size, int32_t samples, bool noDepthStencil)
    {
        RenderingSurfaceParams params;
        params.requestedSamples = samples;
        params.requestedWidth = params.requestedHeight = size;
        params.wantNoDepthStencil = noDepthStencil ? 1 : 0;
        return params;
    }

    // Clears what the engine renders the display into, behind the device's back, and tells the
    // device its GL state is no longer what it cached.
    void ClearRenderFramebuffer(const KestrumDisplaySurfaceGLES& surface, float red, float green, float blue)
    {
        gl.bindFramebuffer(GL_FRAMEBUFFER, RenderFramebufferGLES(surface));
        // glClear is clipped by the scissor rectangle, so a scissor test left on by the device
        // would leave part of the buffer uncleared.
        gl.disable(GL_SCISSOR_TEST);
        gl.clearColor(red, green, blue, 1.0f);
        gl.clear(GL_COLOR_BUFFER_BIT);
        m_Device->InvalidateState();
    }

    void CheckEachSetup();

    uint32_t m_Level = kGfxLevelES3;
    int32_t m_Api = 0;
    shell::Screen m_Screen;
    SystemLayerGLES m_Layer{64, 64, false};
    std::unique_ptr<GfxDeviceGLES> m_Device;
    std::unique_ptr<ScreenManagerIPhone> m_ScreenManager;
    std::unique_ptr<DisplayConnection> m_Connection;
    kestrum::test::DisplayProbeGL gl;
};

// Mesa takes its version override once per process: this runs in a process of its own started
// with MESA_GLES_VERSION_OVERRIDE=2.0.
class DisplayEngineSurfacesES2Test : public DisplayEngineSurfacesGLESTest
{
protected:
    void SetUp() override
    {
        const char* override = std::getenv("MESA_GLES_VERSION_OVERRIDE");
        if (override == nullptr || std::string(override) != "2.0")
            GTEST_SKIP() << "runs with MESA_GLES_VERSION_OVERRIDE=2.0 from the start of the process";
        // Has to be set before the base SetUp, which creates the device at this level.
        m_Level = kGfxLevelES2;
        DisplayEngineSurfacesGLESTest::SetUp();
    }
};

// A requested surface and what should come of it: target means a separate smaller image that is
// copied to the system buffer, msaa a multisampled buffer that is resolved first.
struct WrapCase
{
    const char* name;
    int32_t size;
    int32_t samples;
    bool target;
    bool msaa;
};

// Runs four setups, each with and without a depth buffer, so eight surfaces in all. For each it
// checks which GL object the engine's handles refer to, then sends a green frame through a present
// and looks for it in the system framebuffer.
void DisplayEngineSurfacesGLESTest::CheckEachSetup()
{
    const WrapCase cases[] = {
        {"same size", -1, 0, false, false},
        {"same size, 4 samples", -1, 4, false, true},
        {"smaller target", 32, 0, true, false},
        {"smaller target, 4 samples", 32, 4, true, true},
    };
    for (const WrapCase& c : cases)
    {
        for (const bool noDepthStencil : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (noDepthStencil ? ", no depth" : ""));
            DisplayConnection& connection = Connect();
            connection.RecreateSurface(Params(c.size, c.samples, noDepthStencil));
            const KestrumDisplaySurfaceGLES& surface = *connection.Surface();
            // The checks below follow what the driver gave: on an OpenGL ES 2 context without
            // multisampling, a case asking for 4 samples is checked as a plain one.
            const bool msaa = c.msaa && surface.msaaFramebuffer != 0;
            // OpenGL ES 2 multisamples only where the driver has the extensions.
            EXPECT_TRUE(surface.msaaFramebuffer == 0 || c.msaa);
            if (m_Api >= kShellRenderingAPIGLES3)
            {
                EXPECT_EQ(surface.msaaFramebuffer != 0, c.msaa);
            }

            ASSERT_NE(surface.renderColorBuffer, nullptr);
            // The depth handle exists even when no depth buffer was asked for; it is then a
            // storageless surface, as checked below.
            ASSERT_NE(surface.renderDepthBuffer, nullptr);
            const auto* color = static_cast<const RenderSurfaceGLES*>(surface.renderColorBuffer);
            EXPECT_EQ(color->width, c.target ? 32 : 64);
            // The engine renders into the multisampled buffer, else the target, else the system one.
            const uint32_t expectedRenderbuffer = msaa       ? surface.msaaColorRenderbuffer
                                                  : c.target ? 0u
                                                             : surface.systemColorRenderbuffer;
            EXPECT_EQ(color->renderbuffer, expectedRenderbuffer);
            // A target is a texture, so when it is rendered into directly the engine's handle has
            // a valid texture ID and renderbuffer name 0. With multisampling the engine sees a
            // renderbuffer instead.
            EXPECT_EQ(color->textureID.IsValid(), c.target && !msaa);
            EXPECT_EQ(IsStoragelessSurface(*surface.renderDepthBuffer), noDepthStencil);
            // Rendering straight into the system buffer needs no engine handle on it.
            EXPECT_EQ(surface.systemColorBuffer != nullptr, c.target || msaa);
            EXPECT_EQ(surface.systemDepthBuffer != nullptr, c.target || msaa);
            // Only a multisampled surface with a target needs this middle step: the samples
            // resolve into the 32 by 32 target, which is then copied to the system buffer.
            EXPECT_EQ(surface.resolvedTargetBuffer != nullptr, c.target && msaa);

            ClearRenderFramebuffer(surface, 0.0f, 1.0f, 0.0f);
            connection.Present();
            // Two opposite corners and an inner point. With a 32 by 32 target, (63, 63) lies
            // outside the target's own range, so green there means the copy was stretched over the
            // whole system buffer.
            for (const auto& [x, y] : {std::pair{0, 0}, std::pair{63, 63}, std::pair{31, 40}})
                EXPECT_EQ(gl.ReadPixel(surface.systemFramebuffer, x, y), 0x00FF00FFu) << x << ", " << y;
            // ReadPixel leaves the system framebuffer bound without the device knowing, and the
            // next round works with the same device.
            m_Device->InvalidateState();
        }
    }
}

TEST_F(DisplayEngineSurfacesGLESTest, EachSetupWrapsItsBuffersAndTheFrameReachesTheSystemBuffer)
{
    CheckEachSetup();
}

TEST_F(DisplayEngineSurfacesES2Test, EachSetupWrapsItsBuffersAndTheFrameReachesTheSystemBuffer)
{
    CheckEachSetup();
}

TEST_F(DisplayEngineSurfacesGLESTest, TheCopyGoesThroughTheBlitTextureAtTheTargetsSize)
{
    DisplayConnection& connection = Connect();
    connection.RecreateSurface(Params(16, 0, false));
    const KestrumDisplaySurfaceGLES& surface = *connection.Surface();
    ClearRenderFramebuffer(surface, 1.0f, 0.0f, 0.0f);
    connection.Present();

    LowerResBlitTexture* texture = GetLowerResBlitTexture(*m_ScreenManager);
    EXPECT_EQ(texture->GetDataWidth(), 16);
    EXPECT_EQ(texture->GetDataHeight(), 16);
    EXPECT_FLOAT_EQ(texture->GetTexelSizeX(), 1.0f / 16.0f);
    EXPECT_EQ(texture->GetHideFlags(), 61);
    // The blit texture's native name is the target's own texture, so the copy samples the rendered
    // image directly and not a duplicate.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(m_Device->GetNativeTexturePointer(texture->GetTextureID())),
              surface.targetColorTexture);
    // Column 63 is beyond the 16 texels of the target, so red there shows the copy was scaled up.
    EXPECT_EQ(gl.ReadPixel(surface.systemFramebuffer, 63, 0), 0xFF0000FFu);
}

TEST_F(DisplayEngineSurfacesGLESTest, RotatingAndChangingResolutionLeavesNoObjectsOrRegistrationsBehind)
{
    DisplayConnection& connection = Connect();
    connection.RecreateSurface(Params(-1, 4, false));
    FramebufferGLES& framebuffers = m_Device->GetCurrentFramebuffer();
    size_t registered = 0;
    int liveFramebuffers = 0;
    int liveRenderbuffers = 0;
    int liveTextures = 0;
    for (int round = 0; round < 200; ++round)
    {
        // Rotations swap the layer's sides; resolution requests alternate with the system size.
        if (round % 2 == 0)
            m_Layer = SystemLayerGLES{m_Layer.height, m_Layer.width, m_Layer.opaque};
        // The requests run in cycles of four rounds: rounds 0 and 1 ask for 40 by 24, rounds 2 and
        // 3 for the system size.
        connection.RequestRenderingResolution(round % 4 < 2 ? 40.0 : -1.0, round % 4 < 2 ? 24.0 : -1.0);
        connection.RecreateSurface(Params(-1, 4, false));
        ClearRenderFramebuffer(*connection.Surface(), 0.0f, 0.0f, 1.0f);
        connection.Present();
        // The baseline is taken at the end of the first full cycle, when both kinds of request
        // have been made. The last round, 199, is at the same place in its cycle (199 % 4 is 3),
        // so the counts compare like with like and any growth is a leak.
        if (round == 3)
        {
            registered = framebuffers.GetCachedFramebufferCount();
            liveFramebuffers = gl.CountLive(gl.isFramebuffer);
            liveRenderbuffers = gl.CountLive(gl.isRenderbuffer);
            liveTextures = gl.CountLive(gl.isTexture);
        }
    }
    EXPECT_EQ(framebuffers.GetCachedFramebufferCount(), registered);
    EXPECT_EQ(gl.CountLive(gl.isFramebuffer), liveFramebuffers);
    EXPECT_EQ(gl.CountLive(gl.isRenderbuffer), liveRenderbuffers);
    EXPECT_EQ(gl.CountLive(gl.isTexture), liveTextures);
    EXPECT_EQ(gl.ReadPixel(connection.Surface()->systemFramebuffer, 1, 1), 0x0000FFFFu);
}

TEST_F(DisplayEngineSurfacesGLESTest, ApplyingTheMainSurfaceSetsTheScreenSizeAndTheBackBuffer)
{
    DisplayConnection& connection = Connect();
    connection.RecreateSurface(Params(48, 0, false));
    const KestrumDisplaySurfaceGLES& surface = *connection.Surface();
    ApplyMainSurfaceToEngine(surface.renderColorBuffer, surface.renderDepthBuffer);
    // The screen takes the requested render size, 48, and not the 64 of the layer.
    EXPECT_EQ(m_ScreenManager->GetWidth(), 48);
    EXPECT_EQ(m_ScreenManager->GetHeight(), 48);
    // The device renders into its back buffer: the main display's render framebuffer.
    FramebufferGLES& framebuffers = m_Device->GetCurrentFramebuffer();
    EXPECT_EQ(m_Device->GetActiveRenderColorSurface(0), &framebuffers.GetBackBufferColor());
    EXPECT_EQ(framebuffers.GetBackBufferFramebuffer(), GetMainSurfaceGLES().framebuffer);
}

TEST_F(DisplayEngineSurfacesGLESTest, ASharedContextSeesTheParentsObjects)
{
    DisplayConnection& connection = Connect();
    connection.RecreateSurface(Params(32, 0, false));
    const uint32_t texture = connection.Surface()->targetColorTexture;
    // One context shares objects with the main context and the other shares with none, so the same
    // texture name should be known in the first and unknown in the second.
    void* shared = CreateSharedContext(shell::GetMainGLESContext(), m_Api);
    void* alone = CreateSharedContext(nullptr, m_Api);
    ASSERT_NE(shared, nullptr);
    ASSERT_NE(alone, nullptr);
    {
        ScopedGLContext scope(shared);
        EXPECT_EQ(GetCurrentGLContext(), shared);
        EXPECT_EQ(gl.isTexture(texture), GL_TRUE);
    }
    {
        ScopedGLContext scope(alone);
        EXPECT_EQ(gl.isTexture(texture), GL_FALSE);
    }
    // Both scopes have to put the earlier context back, which also means neither extra context is
    // current when it is destroyed.
    EXPECT_EQ(GetCurrentGLContext(), shell::GetMainGLESContext());
    shell::DestroyGLESContext(shared);
    shell::DestroyGLESContext(alone);
}

class ResolveCountingDelegate : public RenderPluginDelegate
{
public:
    void onFrameResolved() override { ++resolved; }
    int resolved = 0;
};

// Accepts every OpenGL ES version without making a context and refuses Metal, so OpenGL ES is the
// only API the controller can settle on.
class PresentProbe : public IRenderingAPIProbe
{
public:
    bool CreateGLESContext(int32_t) override { return true; }
    bool CreateMetalDevice() override { return false; }
};

// The device's present goes to the application's controller, which presents the main display
// unless presenting is held back or the application is inactive.
TEST_F(DisplayEngineSurfacesGLESTest, TheDevicesPresentGoesThroughTheControllerWhichCanHoldItBack)
{
    shell::HeadlessHost host;
    kestrum::test::RecordingPlayer player;
    PresentProbe probe;
    // Declared after the host, the player and the probe it is given, so it is destroyed before
    // them.
    KestrumAppController controller(host, player, probe, "/bundle");
    host.SetDelegate(&controller);
    auto delegate = std::make_shared<ResolveCountingDelegate>();
    controller.setRenderDelegate(delegate);
    const struct
    {
        const char* name;
        bool suppress;
        bool resigned;
        int presented;
    } rows[] = {
        {"a frame to show", false, false, 1},
        {"presenting held back", true, false, 0},
        {"an inactive application", false, true, 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Both flags are globals the present path reads. They are set afresh for each row and
        // cleared after the loop, so later tests can present.
        suppressPresent = row.suppress;
        resignedActive = row.resigned;
        delegate->resolved = 0;
        // The controller's count runs on across the rows, so only the difference over one present
        // is compared.
        const int64_t before = controller.GetPresentedFrameCount();
        m_Device->PresentFrame();
        EXPECT_EQ(delegate->resolved, row.presented);
        EXPECT_EQ(controller.GetPresentedFrameCount() - before, row.presented);
    }
    suppressPresent = resignedActive = false;
    // The host outlives the controller, so it has to let go of the pointer before the controller
    // is destroyed.
    host.SetDelegate(nullptr);
}
}
