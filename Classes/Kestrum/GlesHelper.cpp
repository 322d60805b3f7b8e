#include "Classes/Kestrum/GlesHelper.h"

#include "Classes/Kestrum/DisplayConnection.h"
#include "Classes/Kestrum/DisplayEngineSurfacesGLES.h"
#include "Classes/Kestrum/DisplayManager.h"
#include "Classes/Kestrum/KestrumAppController.h"
#include "Platform/Shell/GLESContext.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Utilities/CommandLine.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>

namespace
{
constexpr int32_t kES3SurfaceSize = 256;
constexpr int32_t kES2SurfaceSize = 128;

// The main display's layer stand-in. Never destroyed: at process exit the memory manager and the GL
// context may already be gone, so the buffers are released by ReleaseMainContextGLES only.
SystemLayerGLES& MainLayer()
{
    static SystemLayerGLES* const layer = new SystemLayerGLES();
    return *layer;
}

DisplayConnection* MainConnection()
{
    return DisplayManager::Instance().MainDisplay();
}

bool MakeCurrent(void* context)
{
    void* display = shell::GetMainGLESDisplay();
    return display != nullptr && eglMakeCurrent(static_cast<EGLDisplay>(display), EGL_NO_SURFACE, EGL_NO_SURFACE,
                                                static_cast<EGLContext>(context)) == EGL_TRUE;
}

// The main context's extensions, asked before the device's call layer exists: OpenGL ES 2 lists
// them in one blank-separated string. "-no-extensions" hides them all.
bool MainContextHasExtension(const char* name)
{
    if (HasCommandLineOption("no-extensions"))
        return false;
    static const auto getString = reinterpret_cast<PFNGLGETSTRINGPROC>(eglGetProcAddress("glGetString"));
    const auto* list = getString != nullptr ? reinterpret_cast<const char*>(getString(GL_EXTENSIONS)) : nullptr;
    return shell::ExtensionListHolds(list, name);
}

void DeleteMainSurface()
{
    if (DisplayConnection* main = MainConnection())
        main->ReleaseRendering();
}

// The surface of the main display, null before one is built.
KestrumDisplaySurfaceGLES* MainSurface()
{
    const DisplayConnection* main = MainConnection();
    return main != nullptr ? main->Surface() : nullptr;
}

bool BuildMainSurface(int32_t apiVersion)
{
    InitRenderingGLES(apiVersion, &MainContextHasExtension);
    const int32_t size = apiVersion >= 3 ? kES3SurfaceSize : kES2SurfaceSize;
    DisplayConnection* main = MainConnection();
    KS_ERROR_RETURN_IF(main == nullptr, false, "There is no main display to render on");
    MainLayer() = SystemLayerGLES{size, size, false};
    main->CreateWithLayer(MainLayer());
    main->InitRendering(apiVersion, shell::GetMainGLESContext());
    main->RecreateSurface(RenderingSurfaceParams());
    if (!IsRenderFramebufferCompleteGLES(*MainSurface()))
    {
        ErrorStringF("The main OpenGL ES surface cannot be rendered into");
        DeleteMainSurface();
        return false;
    }
    return true;
}

// A new main context of the lost one's version, with the main surface built again. The lost
// context's buffers are let go first, while it is current: GL ignores a lost context's deletes.
bool ReplaceLostMainContext()
{
    const int32_t version = shell::GetMainGLESContextVersion();
    if (version == 0)
        return false;
    DeleteMainSurface();
    if (!shell::CreateMainGLESContext(version) || !MakeCurrent(shell::GetMainGLESContext()))
        return false;
    return BuildMainSurface(version);
}

class MainPlatformContextGLES final : public PlatformContextGLES
{
public:
    bool AcquireMainContext(int32_t apiVersion) override { return AcquireMainContextGLES(apiVersion); }
    bool MakeMainContextCurrent() override { return MakeMainContextCurrentGLES(); }
    void ClearCurrentContext() override { ClearCurrentContextGLES(); }
    void ReleaseMainContext() override { ReleaseMainContextGLES(); }
    bool RecreateMainContext() override { return ReplaceLostMainContext(); }
    void Present() override { PresentMainContextGLES(); }
    MainSurfaceGLES GetMainSurface() const override { return GetMainSurfaceGLES(); }
};
}

bool AcquireMainContextGLES(int32_t apiVersion)
{
    if (shell::GetMainGLESContext() == nullptr || shell::GetMainGLESContextVersion() != apiVersion)
    {
        // The buffers of an earlier context go while it still exists.
        DeleteMainSurface();
        if (!shell::CreateMainGLESContext(apiVersion))
            return false;
    }
    if (!MakeCurrent(shell::GetMainGLESContext()))
        return false;
    if (MainSurface() == nullptr && !BuildMainSurface(apiVersion))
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
    // The device is being destroyed: its framebuffer records are gone already.
    if (DisplayConnection* main = MainConnection())
        main->ReleaseEngineSurfaces(EngineSurfaceRelease::kDeviceGone);
    ReleaseScreenBlitterGLES();
    if (MakeMainContextCurrentGLES())
        DeleteMainSurface();
    ClearCurrentContextGLES();
    shell::DestroyMainGLESContext();
}

void PresentMainContextGLES()
{
    // The application's controller presents the frame, unless presenting is held back (the first
    // frame, a frame after a surface rebuild, an inactive application); an engine run without the
    // shell's controller presents at once.
    if (GetKestrumAppController() != nullptr)
        ShellNotifyPresent();
    else
        DisplayManager::Instance().Present();
}

MainSurfaceGLES GetMainSurfaceGLES()
{
    const KestrumDisplaySurfaceGLES* surface = MainSurface();
    if (surface == nullptr)
        return MainSurfaceGLES();
    return MainSurfaceGLES{RenderFramebufferGLES(*surface), static_cast<int32_t>(surface->targetWidth),
                           static_cast<int32_t>(surface->targetHeight)};
}

PlatformContextGLES& GetMainPlatformContextGLES()
{
    static MainPlatformContextGLES context;
    return context;
}
