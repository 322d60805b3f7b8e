/*
 * Checks, on a real OpenGL ES 3 context, how a display connection sizes and replaces the surface
 * the engine renders into. The fixture makes the shell's main context current and fills the global
 * surface capabilities before a test; afterwards it restores the capabilities and leaves no
 * context current. A test takes a connection through its layer, its rendering setup and a surface
 * rebuild, in that order, and compares the sizes in the surface record with the size GL itself
 * reports.
 */
#include "Classes/Kestrum/DisplayConnection.h"
#include "Classes/Kestrum/RenderingAPISelection.h"
#include "Platform/Shell/GLESContext.h"
#include "Platform/Shell/Screen.h"
#include "Runtime/GraphicsDevice/GLES/GLHeaders.h"

#include <EGL/egl.h>
#include <gtest/gtest.h>

namespace
{
class DisplayConnectionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!shell::CreateMainGLESContext(3))
            GTEST_SKIP() << "no OpenGL ES 3 on this machine";
        SetCurrentGLContext(shell::GetMainGLESContext());
        // InitRenderingGLES overwrites this global, so the copy has to be taken first for TearDown
        // to restore.
        m_Saved = surfaceCapabilities;
        InitRenderingGLES(kShellRenderingAPIGLES3, nullptr);
    }

    void TearDown() override
    {
        surfaceCapabilities = m_Saved;
        SetCurrentGLContext(nullptr);
    }

    // The width of the colour image the engine renders into.
    static GLint RenderWidth(const KestrumDisplaySurfaceGLES& surface)
    {
        auto bind = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(eglGetProcAddress("glBindFramebuffer"));
        auto status = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(eglGetProcAddress("glCheckFramebufferStatus"));
        auto getInteger = reinterpret_cast<PFNGLGETINTEGERVPROC>(eglGetProcAddress("glGetIntegerv"));
        auto bindTexture = reinterpret_cast<PFNGLBINDTEXTUREPROC>(eglGetProcAddress("glBindTexture"));
        auto levelParameter =
            reinterpret_cast<PFNGLGETTEXLEVELPARAMETERIVPROC>(eglGetProcAddress("glGetTexLevelParameteriv"));
        auto renderbufferParameter =
            reinterpret_cast<PFNGLGETRENDERBUFFERPARAMETERIVPROC>(eglGetProcAddress("glGetRenderbufferParameteriv"));
        auto bindRenderbuffer = reinterpret_cast<PFNGLBINDRENDERBUFFERPROC>(eglGetProcAddress("glBindRenderbuffer"));
        bind(GL_FRAMEBUFFER, RenderFramebufferGLES(surface));
        EXPECT_EQ(status(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        GLint width = 0;
        // The width is asked of the object that holds the pixels: the target texture when there is
        // a target without multisampling, else the multisampled renderbuffer, else the system one.
        if (surface.targetColorTexture != 0 && surface.msaaFramebuffer == 0)
        {
            bindTexture(GL_TEXTURE_2D, surface.targetColorTexture);
            levelParameter(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
            return width;
        }
        GLint renderbuffer = 0;
        getInteger(GL_RENDERBUFFER_BINDING, &renderbuffer);
        bindRenderbuffer(GL_RENDERBUFFER, surface.msaaFramebuffer != 0 ? surface.msaaColorRenderbuffer
                                                                       : surface.systemColorRenderbuffer);
        renderbufferParameter(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
        return width;
    }

    shell::Screen m_Screen;
    SystemLayerGLES m_Layer{128, 72, false};
    SurfaceCapabilitiesGLES m_Saved;
};

TEST_F(DisplayConnectionTest, AResolutionRequestAppliesAfterTheNextPresentAndMinusOneReturnsToTheSystemSize)
{
    DisplayConnection connection(m_Screen);
    connection.CreateWithLayer(m_Layer);
    connection.InitRendering(kShellRenderingAPIGLES3, shell::GetMainGLESContext());
    connection.RecreateSurface(RenderingSurfaceParams());
    // The reference is read again after presents and a rebuild, so the record has to stay at the
    // same address.
    KestrumDisplaySurfaceGLES& surface = *connection.Surface();
    EXPECT_EQ(RenderWidth(surface), 128);

    connection.RequestRenderingResolution(64, 36);
    EXPECT_EQ(surface.targetWidth, 128u) << "nothing changes before the present";
    connection.Present();
    EXPECT_EQ(surface.targetWidth, 64u);
    EXPECT_EQ(surface.targetHeight, 36u);
    EXPECT_EQ(connection.RequestedWidth(), 64.0);
    EXPECT_EQ(connection.RequestedHeight(), 36.0);
    EXPECT_EQ(RenderWidth(surface), 64);

    // A second present keeps the size.
    connection.Present();
    EXPECT_EQ(surface.targetWidth, 64u);

    // Default parameters drop the 64 by 36 target: the width is 128 again and the target
    // framebuffer name is 0, so rendering goes straight into the system buffer.
    connection.RecreateSurface(RenderingSurfaceParams());
    EXPECT_EQ(surface.targetWidth, 128u);
    EXPECT_EQ(surface.targetFramebuffer, 0u);
    EXPECT_EQ(RenderWidth(surface), 128);
}

TEST_F(DisplayConnectionTest, MakingRenderingTwiceKeepsTheFirstSurface)
{
    DisplayConnection connection(m_Screen);
    connection.CreateWithLayer(m_Layer);
    connection.InitRendering(kShellRenderingAPIGLES3, shell::GetMainGLESContext());
    KestrumDisplaySurfaceGLES* first = connection.Surface();
    // The second call differs in both API and context, so a replaced record would show as another
    // pointer or as OpenGL ES 2.
    connection.InitRendering(kShellRenderingAPIGLES2, nullptr);
    EXPECT_EQ(connection.Surface(), first);
    EXPECT_EQ(first->api, kShellRenderingAPIGLES3);
}
}
