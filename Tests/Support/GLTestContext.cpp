/*
 * Makes a GL context without a window or any surface, through EGL. One display is shared by the
 * contexts of the whole program, while each object owns its context. The constructor gives up at
 * the first step that fails and leaves the object invalid instead of raising an error.
 */
#include "Tests/Support/GLTestContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace kestrum::test
{
namespace
{
EGLDisplay SurfacelessDisplay()
{
    // The static runs this once, so a failure is remembered too and later contexts fail at once.
    static EGLDisplay display = [] {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay == nullptr)
            return EGL_NO_DISPLAY;
        EGLDisplay made = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (made == EGL_NO_DISPLAY || eglInitialize(made, nullptr, nullptr) != EGL_TRUE)
            return EGL_NO_DISPLAY;
        return made;
    }();
    return display;
}
}

GLTestContext::GLTestContext(API api, int32_t majorVersion, int32_t minorVersion)
{
    EGLDisplay display = SurfacelessDisplay();
    if (display == EGL_NO_DISPLAY)
        return;
    const bool desktop = api == API::kDesktopCore;
    // The bound API is state of the calling thread and decides which kind of context
    // eglCreateContext makes, so it is set first.
    if (eglBindAPI(desktop ? EGL_OPENGL_API : EGL_OPENGL_ES_API) != EGL_TRUE)
        return;
    // For OpenGL ES, major version 3 asks for the ES3 bit and 2 for the ES2 bit; desktop GL
    // ignores the version here.
    const EGLint renderable = desktop ? EGL_OPENGL_BIT : majorVersion >= 3 ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_ES2_BIT;
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, renderable, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // EGL reports success even when no config matches, so the count is checked as well.
    if (eglChooseConfig(display, configAttributes, &config, 1, &count) != EGL_TRUE || count < 1)
        return;
    const EGLint coreAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                     majorVersion,
                                     EGL_CONTEXT_MINOR_VERSION,
                                     minorVersion,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                     EGL_NONE};
    const EGLint esAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, majorVersion, EGL_CONTEXT_MINOR_VERSION, minorVersion,
                                   EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, desktop ? coreAttributes : esAttributes);
    if (context == EGL_NO_CONTEXT)
        return;
    if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) != EGL_TRUE)
    {
        eglDestroyContext(display, context);
        return;
    }
    // Stored only once the context is current: each earlier return leaves both members null, which
    // is what IsValid tests.
    m_Display = display;
    m_Context = context;
}

GLTestContext::~GLTestContext()
{
    if (m_Context == nullptr)
        return;
    // Released first, because EGL puts off destroying a context for as long as it is current.
    eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(m_Display, m_Context);
    // The other API's binding is left as the shell expects it.
    eglBindAPI(EGL_OPENGL_ES_API);
}
}
