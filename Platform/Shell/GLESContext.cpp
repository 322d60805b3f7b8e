/*
 * Keeps one EGL display and one main OpenGL ES context for the process, and makes further contexts
 * that can share a parent's objects. Both creating functions go through CreateContextLocked, which
 * gets the display on first need, picks a config and asks for the context. The display, the main
 * context and its version are shared state under s_Lock: the exported context functions take the
 * lock, and the helpers rely on it being held.
 */
#include "Platform/Shell/GLESContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <mutex>
#include <string_view>

namespace shell
{
namespace
{
// The mutex is not recursive, so code that holds it must use the helpers above the exported
// functions; calling GetMainGLESContext from there would lock it twice.
std::mutex s_Lock;
EGLDisplay s_Display = EGL_NO_DISPLAY;
EGLContext s_Context = EGL_NO_CONTEXT;
int32_t s_Version = 0;

// The surfaceless display, initialised once; EGL_NO_DISPLAY when the platform offers none.
EGLDisplay AcquireDisplay()
{
    if (s_Display != EGL_NO_DISPLAY)
        return s_Display;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr)
        return EGL_NO_DISPLAY;
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || eglInitialize(display, nullptr, nullptr) != EGL_TRUE)
        return EGL_NO_DISPLAY;
    // Stored only once eglInitialize has succeeded, so a failed attempt is not remembered and the
    // next caller tries again.
    s_Display = display;
    return s_Display;
}

// The caller holds the lock. Handle and version are cleared together, so a missing main context
// goes with version 0.
void DestroyContextLocked()
{
    if (s_Context != EGL_NO_CONTEXT)
        eglDestroyContext(s_Display, s_Context);
    s_Context = EGL_NO_CONTEXT;
    s_Version = 0;
}

// A context of the major version sharing the parent's objects (none without a parent);
// EGL_NO_CONTEXT when it cannot be made. The caller holds the lock.
EGLContext CreateContextLocked(EGLContext parent, int32_t majorVersion)
{
    const EGLDisplay display = AcquireDisplay();
    if (display == EGL_NO_DISPLAY || eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE)
        return EGL_NO_CONTEXT;
    const EGLint renderableType = majorVersion >= 3 ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_ES2_BIT;
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, renderableType, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    if (eglChooseConfig(display, configAttributes, &config, 1, &configCount) != EGL_TRUE || configCount < 1)
        return EGL_NO_CONTEXT;
    // Where the driver offers reset notification, a context asks for it, so that the renderer can
    // tell a lost context from a working one; a driver that refuses it gets a plain context.
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    if (ExtensionListHolds(extensions, "EGL_EXT_create_context_robustness"))
    {
        const EGLint robustAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, majorVersion,
                                           EGL_CONTEXT_OPENGL_RESET_NOTIFICATION_STRATEGY_EXT,
                                           EGL_LOSE_CONTEXT_ON_RESET_EXT, EGL_NONE};
        const EGLContext robust = eglCreateContext(display, config, parent, robustAttributes);
        if (robust != EGL_NO_CONTEXT)
            return robust;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, majorVersion, EGL_NONE};
    return eglCreateContext(display, config, parent, contextAttributes);
}
}

bool ExtensionListHolds(const char* list, std::string_view name)
{
    std::string_view rest = list != nullptr ? list : "";
    while (!rest.empty())
    {
        const size_t blank = rest.find(' ');
        // Whole words are compared, because a substring search would find "EGL_KHR_image" inside
        // "EGL_KHR_image_base". The last word has no blank after it: blank is then npos, substr
        // takes all that is left, and the empty rest ends the loop.
        if (rest.substr(0, blank) == name)
            return true;
        rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    }
    return false;
}

bool CreateMainGLESContext(int32_t majorVersion)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    // The new context is made before the old one is destroyed, so on failure the earlier main
    // context and its version stay in use.
    const EGLContext context = CreateContextLocked(EGL_NO_CONTEXT, majorVersion);
    if (context == EGL_NO_CONTEXT)
        return false;
    DestroyContextLocked();
    s_Context = context;
    s_Version = majorVersion;
    return true;
}

void* CreateSharedGLESContext(void* parent, int32_t majorVersion)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    const EGLContext context =
        CreateContextLocked(parent != nullptr ? static_cast<EGLContext>(parent) : EGL_NO_CONTEXT, majorVersion);
    return context != EGL_NO_CONTEXT ? context : nullptr;
}

void DestroyGLESContext(void* context)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    // The main context is refused here because destroying it would leave s_Context holding a dead
    // handle; DestroyMainGLESContext clears both.
    if (context != nullptr && context != s_Context && s_Display != EGL_NO_DISPLAY)
        eglDestroyContext(s_Display, static_cast<EGLContext>(context));
}

void* GetMainGLESDisplay()
{
    std::lock_guard<std::mutex> lock(s_Lock);
    return s_Context != EGL_NO_CONTEXT ? s_Display : nullptr;
}

void* GetMainGLESContext()
{
    std::lock_guard<std::mutex> lock(s_Lock);
    return s_Context;
}

int32_t GetMainGLESContextVersion()
{
    std::lock_guard<std::mutex> lock(s_Lock);
    return s_Version;
}

void DestroyMainGLESContext()
{
    std::lock_guard<std::mutex> lock(s_Lock);
    DestroyContextLocked();
}
}
