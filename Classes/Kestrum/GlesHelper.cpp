#include "Classes/Kestrum/GlesHelper.h"

#include "Platform/Shell/GLESContext.h"
#include "Runtime/CoreServices/Logging/LogSink.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>

namespace
{
constexpr int32_t kES3SurfaceSize = 256;
constexpr int32_t kES2SurfaceSize = 128;
constexpr GLenum kRGBA8 = 0x8058;
constexpr GLenum kDepth24Stencil8 = 0x88F0;
constexpr GLenum kDepthStencilAttachment = 0x821A;

// The few GL functions the main surface needs, from the current context's driver.
struct SurfaceFunctions
{
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus;

    bool Load()
    {
        genFramebuffers = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(eglGetProcAddress("glGenFramebuffers"));
        bindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(eglGetProcAddress("glBindFramebuffer"));
        deleteFramebuffers = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(eglGetProcAddress("glDeleteFramebuffers"));
        genRenderbuffers = reinterpret_cast<PFNGLGENRENDERBUFFERSPROC>(eglGetProcAddress("glGenRenderbuffers"));
        bindRenderbuffer = reinterpret_cast<PFNGLBINDRENDERBUFFERPROC>(eglGetProcAddress("glBindRenderbuffer"));
        deleteRenderbuffers =
            reinterpret_cast<PFNGLDELETERENDERBUFFERSPROC>(eglGetProcAddress("glDeleteRenderbuffers"));
        renderbufferStorage =
            reinterpret_cast<PFNGLRENDERBUFFERSTORAGEPROC>(eglGetProcAddress("glRenderbufferStorage"));
        framebufferRenderbuffer =
            reinterpret_cast<PFNGLFRAMEBUFFERRENDERBUFFERPROC>(eglGetProcAddress("glFramebufferRenderbuffer"));
        checkFramebufferStatus =
            reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(eglGetProcAddress("glCheckFramebufferStatus"));
        return genFramebuffers != nullptr && bindFramebuffer != nullptr && deleteFramebuffers != nullptr &&
               genRenderbuffers != nullptr && bindRenderbuffer != nullptr && deleteRenderbuffers != nullptr &&
               renderbufferStorage != nullptr && framebufferRenderbuffer != nullptr &&
               checkFramebufferStatus != nullptr;
    }
};

struct MainSurfaceObjects
{
    MainSurfaceGLES surface;
    GLuint colorRenderbuffer = 0;
    GLuint depthRenderbuffer = 0;
};

MainSurfaceObjects s_Main;
SurfaceFunctions s_Functions = {};

bool MakeCurrent(void* context)
{
    void* display = shell::GetMainGLESDisplay();
    return display != nullptr && eglMakeCurrent(static_cast<EGLDisplay>(display), EGL_NO_SURFACE, EGL_NO_SURFACE,
                                                static_cast<EGLContext>(context)) == EGL_TRUE;
}

GLuint MakeRenderbuffer(GLenum format, int32_t size)
{
    GLuint renderbuffer = 0;
    s_Functions.genRenderbuffers(1, &renderbuffer);
    s_Functions.bindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    s_Functions.renderbufferStorage(GL_RENDERBUFFER, format, size, size);
    return renderbuffer;
}

void DeleteMainSurface()
{
    if (s_Main.surface.framebuffer != 0)
        s_Functions.deleteFramebuffers(1, &s_Main.surface.framebuffer);
    for (GLuint* renderbuffer : {&s_Main.colorRenderbuffer, &s_Main.depthRenderbuffer})
    {
        if (*renderbuffer != 0)
            s_Functions.deleteRenderbuffers(1, renderbuffer);
    }
    s_Main = MainSurfaceObjects();
}

bool BuildMainSurface(int32_t apiVersion)
{
    if (!s_Functions.Load())
        return false;
    const int32_t size = apiVersion >= 3 ? kES3SurfaceSize : kES2SurfaceSize;
    s_Main.colorRenderbuffer = MakeRenderbuffer(kRGBA8, size);
    s_Main.depthRenderbuffer = MakeRenderbuffer(kDepth24Stencil8, size);
    s_Functions.genFramebuffers(1, &s_Main.surface.framebuffer);
    s_Functions.bindFramebuffer(GL_FRAMEBUFFER, s_Main.surface.framebuffer);
    s_Functions.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                        s_Main.colorRenderbuffer);
    if (apiVersion >= 3)
        s_Functions.framebufferRenderbuffer(GL_FRAMEBUFFER, kDepthStencilAttachment, GL_RENDERBUFFER,
                                            s_Main.depthRenderbuffer);
    else
    {
        // OpenGL ES 2 attaches the packed buffer to both points.
        s_Functions.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                            s_Main.depthRenderbuffer);
        s_Functions.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                            s_Main.depthRenderbuffer);
    }
    const GLenum status = s_Functions.checkFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
    {
        ErrorStringF("The main OpenGL ES surface is incomplete (status 0x%04X)", status);
        DeleteMainSurface();
        return false;
    }
    s_Main.surface.width = size;
    s_Main.surface.height = size;
    return true;
}

class MainPlatformContextGLES final : public PlatformContextGLES
{
public:
    bool AcquireMainContext(int32_t apiVersion) override { return AcquireMainContextGLES(apiVersion); }
    bool MakeMainContextCurrent() override { return MakeMainContextCurrentGLES(); }
    void ClearCurrentContext() override { ClearCurrentContextGLES(); }
    void ReleaseMainContext() override { ReleaseMainContextGLES(); }
    void Present() override { PresentMainContextGLES(); }
    MainSurfaceGLES GetMainSurface() const override { return GetMainSurfaceGLES(); }
};
}

bool AcquireMainContextGLES(int32_t apiVersion)
{
    if (shell::GetMainGLESContext() == nullptr || shell::GetMainGLESContextVersion() != apiVersion)
    {
        if (!shell::CreateMainGLESContext(apiVersion))
            return false;
        // The surface of an earlier context went with it.
        s_Main = MainSurfaceObjects();
    }
    if (!MakeCurrent(shell::GetMainGLESContext()))
        return false;
    if (s_Main.surface.framebuffer == 0 && !BuildMainSurface(apiVersion))
        return false;
    return true;
}

bool MakeMainContextCurrentGLES()
{
    return MakeCurrent(shell::GetMainGLESContext());
}

void ClearCurrentContextGLES()
{
    if (void* display = shell::GetMainGLESDisplay())
        eglMakeCurrent(static_cast<EGLDisplay>(display), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

void ReleaseMainContextGLES()
{
    if (MakeMainContextCurrentGLES())
        DeleteMainSurface();
    ClearCurrentContextGLES();
    shell::DestroyMainGLESContext();
}

void PresentMainContextGLES() {}

MainSurfaceGLES GetMainSurfaceGLES()
{
    return s_Main.surface;
}

PlatformContextGLES& GetMainPlatformContextGLES()
{
    static MainPlatformContextGLES context;
    return context;
}
