/*
 * Checks the functions that build, resolve, present and release the GL buffers of one display
 * surface, without a display connection or the engine's device. The fixture makes a context
 * current and fills the global capabilities from the driver's extensions, and a test then
 * describes a surface record and builds the system, target and depth buffers from it. The
 * capabilities steer what a build creates, so some tests change them between setup and build, and
 * TearDown restores them. The main check runs on OpenGL ES 3 and, through a derived fixture, on
 * OpenGL ES 2. The last test needs no context, because it supplies its own extension lookup.
 */
#include "Classes/Kestrum/DisplaySurfaceGLES.h"
#include "Classes/Kestrum/RenderingAPISelection.h"
#include "Platform/Shell/GLESContext.h"
#include "Runtime/GraphicsDevice/GLES/GLHeaders.h"
#include "Tests/Classes/Kestrum/DisplayProbeGL.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <EGL/egl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace
{
// The OpenGL ES 2 driver's extension list, searched word by word.
bool DriverHasExtension(const char* name)
{
    const auto getString = kestrum::test::LookUpGL<PFNGLGETSTRINGPROC>("glGetString");
    const auto* list = reinterpret_cast<const char*>(getString(GL_EXTENSIONS));
    // The spaces around list and name make only whole words match, so a name that is the beginning
    // of a longer extension name is not found by mistake. A null list counts as empty.
    const std::string padded = " " + std::string(list != nullptr ? list : "") + " ";
    return padded.find(" " + std::string(name) + " ") != std::string::npos;
}

class DisplaySurfaceGLESTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!shell::CreateMainGLESContext(m_Api))
            GTEST_SKIP() << "no OpenGL ES " << m_Api << " on this machine";
        SetCurrentGLContext(shell::GetMainGLESContext());
        // Saved before InitRenderingGLES fills the global, so TearDown can undo that call and any
        // change a test makes itself.
        m_Saved = surfaceCapabilities;
        InitRenderingGLES(m_Api, &DriverHasExtension);
    }

    void TearDown() override
    {
        surfaceCapabilities = m_Saved;
        SetCurrentGLContext(nullptr);
    }

    // Only describes the surface; no GL object exists until BuildAll. The system size is the
    // layer's 64, so a targetSize of 64 needs no separate target, while 32 does.
    KestrumDisplaySurfaceGLES MakeSurface(uint32_t targetSize, int32_t samples, bool noDepthStencil)
    {
        KestrumDisplaySurfaceGLES surface;
        surface.api = m_Api;
        surface.context = shell::GetMainGLESContext();
        surface.layer = &m_Layer;
        surface.systemWidth = surface.systemHeight = static_cast<uint32_t>(m_Layer.width);
        surface.targetWidth = surface.targetHeight = targetSize;
        surface.sampleCount = samples;
        surface.noDepthStencil = noDepthStencil ? 1 : 0;
        return surface;
    }

    // The depth buffer comes last because it is attached to the framebuffer the engine renders
    // into, and the first two builds decide which one that is.
    static void BuildAll(KestrumDisplaySurfaceGLES& surface)
    {
        BuildSystemBuffersGLES(surface);
        BuildTargetBuffersGLES(surface);
        BuildDepthBufferGLES(surface);
    }

    static void ReleaseAll(KestrumDisplaySurfaceGLES& surface)
    {
        ReleaseSystemBuffersGLES(surface);
        ReleaseTargetBuffersGLES(surface);
        ReleaseDepthBufferGLES(surface);
    }

    void CheckEachSetup();

    // The draw binding, and on OpenGL ES 3 the read binding, are both the framebuffer.
    void ExpectFramebufferBindings(uint32_t framebuffer) const
    {
        const auto getIntegerv = kestrum::test::LookUpGL<PFNGLGETINTEGERVPROC>("glGetIntegerv");
        // On OpenGL ES 3 this query returns the draw binding only, which is why the read binding
        // is asked for separately below. OpenGL ES 2 has a single binding and no such second
        // query.
        GLint draw = 0;
        getIntegerv(GL_FRAMEBUFFER_BINDING, &draw);
        EXPECT_EQ(draw, static_cast<GLint>(framebuffer));
        if (m_Api < kShellRenderingAPIGLES3)
            return;
        GLint read = 0;
        getIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
        EXPECT_EQ(read, static_cast<GLint>(framebuffer));
    }

    int32_t m_Api = kShellRenderingAPIGLES3;
    SystemLayerGLES m_Layer{64, 64, false};
    SurfaceCapabilitiesGLES m_Saved;
    kestrum::test::DisplayProbeGL gl;
};

// The same surfaces on an OpenGL ES 2 context. Mesa takes its version override once per process,
// so this runs in a process of its own started with MESA_GLES_VERSION_OVERRIDE=2.0.
class DisplaySurfaceES2Test : public DisplaySurfaceGLESTest
{
protected:
    void SetUp() override
    {
        const char* override = std::getenv("MESA_GLES_VERSION_OVERRIDE");
        if (override == nullptr || std::string(override) != "2.0")
            GTEST_SKIP() << "runs with MESA_GLES_VERSION_OVERRIDE=2.0 from the start of the process";
        // Set before the base SetUp, which creates the context and fills the capabilities for this
        // API.
        m_Api = kShellRenderingAPIGLES2;
        DisplaySurfaceGLESTest::SetUp();
    }
};

struct SetupCase
{
    const char* name;
    uint32_t targetSize;
    int32_t samples;
    bool expectTarget;
    bool expectMSAA;
};

// Takes eight surfaces, four setups with and without depth, through a whole frame: build, clear to
// red, resolve, present, discard and release. The order is that of a real frame, and the bindings
// are checked after the resolve and again after the discard.
void DisplaySurfaceGLESTest::CheckEachSetup()
{
    // Sample counts 0 and 1 both mean no multisampling; only the cases with 4 expect a
    // multisampled framebuffer.
    const SetupCase cases[] = {
        {"same size", 64, 1, false, false},
        {"same size, 4 samples", 64, 4, false, true},
        {"smaller target", 32, 0, true, false},
        {"smaller target, 4 samples", 32, 4, true, true},
    };
    for (const SetupCase& setup : cases)
    {
        for (const bool noDepthStencil : {false, true})
        {
            SCOPED_TRACE(std::string(setup.name) + (noDepthStencil ? ", no depth" : ""));
            KestrumDisplaySurfaceGLES surface = MakeSurface(setup.targetSize, setup.samples, noDepthStencil);
            BuildAll(surface);

            // The layer starts out not opaque, so the build is what sets this.
            EXPECT_TRUE(m_Layer.opaque);
            EXPECT_EQ(surface.glColorFormat, 0x8058u);
            EXPECT_NE(surface.systemFramebuffer, 0u);
            EXPECT_EQ(surface.targetFramebuffer != 0, setup.expectTarget);
            EXPECT_EQ(surface.targetColorTexture != 0, setup.expectTarget);
            // OpenGL ES 2 multisamples only with both the multisample and the discard extension.
            const bool msaaPossible = m_Api >= kShellRenderingAPIGLES3 ||
                                      (surfaceCapabilities.supportsMSAA && surfaceCapabilities.supportsDiscard);
            EXPECT_EQ(surface.msaaFramebuffer != 0, setup.expectMSAA && msaaPossible);
            EXPECT_EQ(surface.depthRenderbuffer != 0, !noDepthStencil);

            const uint32_t render = RenderFramebufferGLES(surface);
            gl.bindFramebuffer(GL_FRAMEBUFFER, render);
            EXPECT_EQ(gl.status(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
            // Without a depth buffer the field is 0, and so is the name read from the empty
            // attachment point, so one comparison covers both cases.
            EXPECT_EQ(gl.AttachedObject(render, GL_DEPTH_ATTACHMENT), static_cast<GLint>(surface.depthRenderbuffer));
            const bool packed = surfaceCapabilities.supportsPackedDepthStencil;
            EXPECT_EQ(surface.glDepthFormat, noDepthStencil ? 0u : packed ? 0x88F0u : 0x81A6u);
            // A packed buffer is attached at both points under the same name. Otherwise the
            // stencil point stays empty.
            EXPECT_EQ(gl.AttachedObject(render, GL_STENCIL_ATTACHMENT),
                      packed ? static_cast<GLint>(surface.depthRenderbuffer) : 0);

            gl.bindFramebuffer(GL_FRAMEBUFFER, render);
            gl.clearColor(1.0f, 0.0f, 0.0f, 1.0f);
            gl.clear(GL_COLOR_BUFFER_BIT);
            ResolveAndDiscardGLES(surface);
            // The rendering device keeps reading and drawing by the bindings it made.
            ExpectFramebufferBindings(render);
            // Without a target the frame is in the system framebuffer; with one it waits in the
            // target for the copy.
            const uint32_t shown = setup.expectTarget ? surface.targetFramebuffer : surface.systemFramebuffer;
            // For the multisampled setups, red here also proves that the samples were resolved,
            // since they were drawn into another framebuffer.
            EXPECT_EQ(gl.ReadPixel(shown, 5, 5), 0xFF0000FFu);
            // ReadPixel has left another framebuffer bound. The render framebuffer is bound again
            // so that the check after the discard shows what presenting does to the binding.
            gl.bindFramebuffer(GL_FRAMEBUFFER, render);
            PresentSystemBufferGLES(surface);
            DiscardAfterPresentGLES(surface);
            ExpectFramebufferBindings(render);
            // Once presented, the frame is read from the system buffers: what was rendered into
            // may have been discarded.
            if (!setup.expectTarget)
            {
                int32_t width = 0;
                int32_t height = 0;
                std::vector<uint8_t> pixels;
                ASSERT_TRUE(ReadSystemBufferGLES(surface, width, height, pixels));
                EXPECT_EQ(width, m_Layer.width);
                EXPECT_EQ(height, m_Layer.height);
                // Four bytes for each pixel with no row padding: 64 * 64 * 4 = 16384.
                ASSERT_EQ(pixels.size(), static_cast<size_t>(width * height * 4));
                EXPECT_EQ((std::vector<uint8_t>{pixels[0], pixels[1], pixels[2], pixels[3]}),
                          (std::vector<uint8_t>{255, 0, 0, 255}));
            }

            ReleaseAll(surface);
            // The names are combined with a bitwise or, so the result is 0 only if every one of
            // them was reset.
            EXPECT_EQ(surface.systemFramebuffer | surface.systemColorRenderbuffer | surface.targetFramebuffer |
                          surface.targetColorTexture | surface.msaaFramebuffer | surface.msaaColorRenderbuffer |
                          surface.depthRenderbuffer,
                      0u);
        }
    }
}

TEST_F(DisplaySurfaceGLESTest, EachSetupRendersIntoTheRightFramebufferAndTheClearReachesWhatIsShown)
{
    CheckEachSetup();
}

TEST_F(DisplaySurfaceES2Test, EachSetupRendersIntoTheRightFramebufferAndTheClearReachesWhatIsShown)
{
    CheckEachSetup();
}

TEST_F(DisplaySurfaceGLESTest, WithoutPackedDepthStencilTheDepthBufferHasNoStencilAttachment)
{
    // Changed after SetUp has filled the capabilities and before the build reads them, so the
    // driver's real support does not matter here.
    surfaceCapabilities.supportsPackedDepthStencil = false;
    KestrumDisplaySurfaceGLES surface = MakeSurface(64, 0, false);
    BuildAll(surface);
    EXPECT_EQ(surface.glDepthFormat, 0x81A6u);
    EXPECT_EQ(gl.AttachedObject(surface.systemFramebuffer, GL_DEPTH_ATTACHMENT),
              static_cast<GLint>(surface.depthRenderbuffer));
    EXPECT_EQ(gl.AttachedObject(surface.systemFramebuffer, GL_STENCIL_ATTACHMENT), 0);
    ReleaseAll(surface);
}

// The software rasterizer's fast path for simple draws takes only B, G, R, A targets: the system
// buffer gets such storage where the context offers it, and the driver then reads it back in that
// order without a conversion.
TEST_F(DisplaySurfaceGLESTest, TheSystemBufferTakesBGRAStorageWhereTheContextOffersIt)
{
    const char* eglNames = eglQueryString(eglGetCurrentDisplay(), EGL_EXTENSIONS);
    // All three are needed: the texture format, the GL side of EGL images, and the EGL side that
    // makes an image from a texture. If one is missing, the expected read format is not BGRA.
    const bool offered = DriverHasExtension("GL_EXT_texture_format_BGRA8888") &&
                         DriverHasExtension("GL_OES_EGL_image") &&
                         shell::ExtensionListHolds(eglNames, "EGL_KHR_gl_texture_2D_image");
    KestrumDisplaySurfaceGLES surface = MakeSurface(64, 0, true);
    BuildAll(surface);
    const auto getIntegerv = kestrum::test::LookUpGL<PFNGLGETINTEGERVPROC>("glGetIntegerv");
    gl.bindFramebuffer(GL_FRAMEBUFFER, surface.systemFramebuffer);
    GLint readFormat = 0;
    getIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &readFormat);
    EXPECT_EQ(readFormat == GL_BGRA_EXT, offered);
    EXPECT_EQ(surface.glColorFormat, 0x8058u) << "the engine's view of the format stays RGBA8";
    ReleaseAll(surface);
}

TEST_F(DisplaySurfaceGLESTest, OpenGLES2MultisamplingWithoutDiscardFallsBackToNoMultisampling)
{
    surfaceCapabilities = {false, true, true};
    KestrumDisplaySurfaceGLES surface = MakeSurface(64, 4, false);
    // The context is still OpenGL ES 3. The build goes by the surface's own api field, so this is
    // enough to reach the OpenGL ES 2 rules.
    surface.api = kShellRenderingAPIGLES2;
    BuildAll(surface);
    // The build writes the fallback into the record, so later steps see 0 samples instead of the 4
    // requested.
    EXPECT_EQ(surface.sampleCount, 0);
    EXPECT_EQ(surface.msaaFramebuffer, 0u);
    gl.bindFramebuffer(GL_FRAMEBUFFER, RenderFramebufferGLES(surface));
    EXPECT_EQ(gl.status(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    ReleaseAll(surface);
}

TEST_F(DisplaySurfaceGLESTest, RebuildingManyTimesLeavesNoGLObjectsBehind)
{
    KestrumDisplaySurfaceGLES surface = MakeSurface(32, 4, false);
    std::set<uint32_t> framebuffers;
    std::set<uint32_t> renderbuffers;
    for (int round = 0; round < 50; ++round)
    {
        // Alternate the target between a smaller size and the system size, as orientation and
        // resolution changes do.
        surface.targetWidth = surface.targetHeight = (round % 2 == 0) ? 32 : 64;
        // A build may change the sample count, as the fallback in the test above does, so every
        // round asks for 4 again.
        surface.sampleCount = 4;
        // Nothing is released between rounds, so each build has to free the objects of the one
        // before.
        BuildAll(surface);
        // A surface without a target puts 0 into the set. That does no harm, as glIsFramebuffer is
        // false for 0.
        for (uint32_t name : {surface.systemFramebuffer, surface.targetFramebuffer, surface.msaaFramebuffer})
            framebuffers.insert(name);
        for (uint32_t name :
             {surface.systemColorRenderbuffer, surface.msaaColorRenderbuffer, surface.depthRenderbuffer})
            renderbuffers.insert(name);
    }
    ReleaseAll(surface);
    // Covers the names of every round, not just the last, so an object lost in an early rebuild is
    // found as well.
    for (uint32_t name : framebuffers)
        EXPECT_FALSE(gl.isFramebuffer(name)) << "framebuffer " << name;
    for (uint32_t name : renderbuffers)
        EXPECT_FALSE(gl.isRenderbuffer(name)) << "renderbuffer " << name;
}

TEST_F(DisplaySurfaceGLESTest, GLErrorsArePrintedWithTheirPlaceAndWorkGoesOn)
{
    kestrum::test::ConsoleCapture console;
    // 0x1234 is not a texture target, so GL records an invalid enum error, 0x0500.
    gl.bindTexture(0x1234, 1);
    CheckGLError("Surface.cpp", 42);
    // The first check has taken the error out of GL, so this one must print nothing.
    CheckGLError("Surface.cpp", 43);
    EXPECT_EQ(console.Count("OpenGLES error 0x0500 in Surface.cpp:42\n"), 1);
    EXPECT_EQ(console.Count("Surface.cpp:43"), 0);
}

TEST(DisplaySurfaceCapabilitiesTest, OpenGLES2ReadsEachExtensionAndOpenGLES3HasThemAll)
{
    const SurfaceCapabilitiesGLES saved = surfaceCapabilities;
    // Static, so that the lambda can read it without a capture and still convert to a plain
    // function such as DriverHasExtension.
    static std::set<std::string> offered;
    const HasExtensionFunction lookUp = [](const char* name) { return offered.count(name) != 0; };

    offered = {"GL_EXT_discard_framebuffer", "GL_OES_packed_depth_stencil"};
    InitRenderingGLES(kShellRenderingAPIGLES2, lookUp);
    EXPECT_TRUE(surfaceCapabilities.supportsDiscard);
    EXPECT_FALSE(surfaceCapabilities.supportsMSAA);
    EXPECT_TRUE(surfaceCapabilities.supportsPackedDepthStencil);

    // The reverse of the first set: each flag has to flip, which shows that every call sets all
    // three anew and keeps nothing from the last.
    offered = {"GL_APPLE_framebuffer_multisample"};
    InitRenderingGLES(kShellRenderingAPIGLES2, lookUp);
    EXPECT_FALSE(surfaceCapabilities.supportsDiscard);
    EXPECT_TRUE(surfaceCapabilities.supportsMSAA);
    EXPECT_FALSE(surfaceCapabilities.supportsPackedDepthStencil);

    // With no extension on offer, OpenGL ES 3 still reports all three features, so there they do
    // not depend on the lookup.
    offered.clear();
    InitRenderingGLES(kShellRenderingAPIGLES3, lookUp);
    EXPECT_TRUE(surfaceCapabilities.supportsDiscard && surfaceCapabilities.supportsMSAA &&
                surfaceCapabilities.supportsPackedDepthStencil);
    // No fixture does this here, so the test itself restores the global for the tests that follow.
    surfaceCapabilities = saved;
}
}
