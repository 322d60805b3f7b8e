#include "Platform/Shell/SdlHost.h"

#include "Platform/Shell/GraphicsDriverResidency.h"
#include "Platform/Shell/WindowFrameCopy.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

namespace shell
{
namespace
{
InputEventHandler& RegisteredInputHandler()
{
    static InputEventHandler handler;
    return handler;
}

constexpr auto kRefreshPeriod = std::chrono::microseconds(16667);

bool IsSet(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

// The window system the environment names (SDL_VIDEODRIVER, else Wayland or X11 by their display
// variables); false, with the reason, when it names none, before any library probes a display
// that is not there and complains about it.
bool ChooseVideoDriver(std::string& error)
{
    if (IsSet("SDL_VIDEODRIVER"))
        return true;
    if (IsSet("WAYLAND_DISPLAY"))
        return true;
    if (!IsSet("DISPLAY"))
    {
        error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    return true;
}

constexpr uint32_t kGLFramebuffer = 0x8D40;
constexpr uint32_t kGLFramebufferBinding = 0x8CA6;
constexpr uint32_t kGLRGBA = 0x1908;
constexpr uint32_t kGLBGRA = 0x80E1;
constexpr uint32_t kGLUnsignedByte = 0x1401;
constexpr uint32_t kGLImplementationColorReadType = 0x8B9A;
constexpr uint32_t kGLImplementationColorReadFormat = 0x8B9B;
// A band of the frame read back at a time: small enough to stay in a core's second-level cache
// until it is copied on into the window.
constexpr size_t kBandBytes = 128 * 1024;

// The calls that read a frame back from the current context; readPixels null when missing.
struct FrameReadCalls
{
    void (*bindFramebuffer)(uint32_t target, uint32_t framebuffer) = nullptr;
    void (*getIntegerv)(uint32_t name, int32_t* value) = nullptr;
    void (*readPixels)(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t format, uint32_t type,
                       void* pixels) = nullptr;
};

template<typename Function>
void LookUp(Function& slot, const char* name)
{
    slot = reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
}

const FrameReadCalls& ReadCalls()
{
    static const FrameReadCalls calls = [] {
        FrameReadCalls c;
        LookUp(c.bindFramebuffer, "glBindFramebuffer");
        LookUp(c.getIntegerv, "glGetIntegerv");
        LookUp(c.readPixels, "glReadPixels");
        if (c.bindFramebuffer == nullptr || c.getIntegerv == nullptr)
            c.readPixels = nullptr;
        return c;
    }();
    return calls;
}

// The byte order the bound framebuffer reads back in without a conversion: B, G, R, A where the
// driver names it its own read format (as it does for a drawable of B, G, R, A storage), else
// RGBA, which every context reads.
DrawablePixelOrder NativeReadOrder(const FrameReadCalls& gl)
{
    int32_t format = 0;
    int32_t type = 0;
    gl.getIntegerv(kGLImplementationColorReadFormat, &format);
    gl.getIntegerv(kGLImplementationColorReadType, &type);
    return static_cast<uint32_t>(format) == kGLBGRA && static_cast<uint32_t>(type) == kGLUnsignedByte
               ? DrawablePixelOrder::kBGRA
               : DrawablePixelOrder::kRGBA;
}
}

void SetInputEventHandler(InputEventHandler handler)
{
    RegisteredInputHandler() = std::move(handler);
}

std::unique_ptr<SdlHost> SdlHost::Open(const char* title, int32_t width, int32_t height, std::string& error)
{
    if (!ChooseVideoDriver(error))
        return nullptr;
    // OpenGL ES through EGL, also on window systems whose native API is desktop OpenGL; on X11
    // without first loading GLX and making a throwaway context of it (about a tenth of a windowed
    // start's CPU time).
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // Frames reach the window through the window system's own image transfer: a renderer of
    // SDL's would make a context of its own current behind the engine's.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr)
    {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // An OpenGL window has loaded the EGL driver by now; closing the video subsystem must not
    // unload it again.
    KeepGraphicsDriversLoaded();
    std::unique_ptr<SdlHost> host(new SdlHost(window));
    host->ReportDrawableSize();
    return host;
}

SdlHost::SdlHost(SDL_Window* window) : m_Window(window) {}

SdlHost::~SdlHost()
{
    if (m_AudioStarted)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (m_Context != nullptr)
        SDL_GL_DeleteContext(m_Context);
    SDL_DestroyWindow(m_Window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlHost::StartAudio(std::string& error)
{
    if (m_AudioStarted)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        error = SDL_GetError();
        return false;
    }
    m_AudioStarted = true;
    return true;
}

bool SdlHost::CreateGLESContext(int32_t majorVersion)
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, majorVersion);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GLContext context = SDL_GL_CreateContext(m_Window);
    if (context == nullptr)
        return false;
    if (m_Context != nullptr)
        SDL_GL_DeleteContext(m_Context);
    m_Context = context;
    m_ContextVersion = majorVersion;
    SDL_GL_MakeCurrent(m_Window, m_Context);
    return true;
}

void SdlHost::ReportDrawableSize()
{
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(m_Window, &width, &height);
    if (width > 0 && height > 0 && (width != GetSurfaceWidth() || height != GetSurfaceHeight()))
        ResizeSurface(width, height);
}

void SdlHost::BecomeActive()
{
    if (m_Active)
        return;
    m_Active = true;
    Handle(HostEvent::kBecomeActive, std::string());
}

void SdlHost::ResignActive()
{
    if (!m_Active)
        return;
    m_Active = false;
    Handle(HostEvent::kResignActive, std::string());
}

void SdlHost::EnterBackground()
{
    ResignActive();
    if (m_InBackground)
        return;
    m_InBackground = true;
    Handle(HostEvent::kEnterBackground, std::string());
}

void SdlHost::EnterForeground()
{
    // A window shown or restored while in the foreground (as it first opens) changes nothing.
    if (!m_InBackground)
        return;
    m_InBackground = false;
    Handle(HostEvent::kEnterForeground, std::string());
    BecomeActive();
}

void SdlHost::HandleWindowEvent(const SDL_WindowEvent& event)
{
    // A desktop program keeps running beside other windows: losing the keyboard focus while the
    // window is visible changes nothing. Only a window out of sight is the phone's background.
    switch (event.event)
    {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: EnterBackground(); break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN: EnterForeground(); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: ReportDrawableSize(); break;
    case SDL_WINDOWEVENT_CLOSE: Handle(HostEvent::kTerminate, std::string()); break;
    default: break;
    }
}

int SdlHost::PumpEvents()
{
    int handedOn = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
    {
        if (event.type == SDL_QUIT)
        {
            Finish();
        }
        else if (event.type == SDL_WINDOWEVENT)
        {
            if (event.window.windowID == SDL_GetWindowID(m_Window))
                HandleWindowEvent(event.window);
        }
        else if (const InputEventHandler& handler = RegisteredInputHandler())
        {
            handler(event);
            ++handedOn;
        }
    }
    return handedOn;
}

void SdlHost::Run(int64_t refreshLimit)
{
    Start();
    m_Active = true;
    auto next = std::chrono::steady_clock::now();
    for (int64_t refreshes = 0; refreshLimit == 0 || refreshes < refreshLimit; ++refreshes)
    {
        PumpEvents();
        if (IsStopped())
            break;
        Refresh();
        // A late refresh starts the clock afresh rather than catching up.
        next = std::max(next + kRefreshPeriod, std::chrono::steady_clock::now());
        std::this_thread::sleep_until(next);
    }
    Finish();
}

bool SdlHost::PresentInWindow(uint32_t framebuffer, int32_t width, int32_t height, std::string& error)
{
    auto* host = dynamic_cast<SdlHost*>(HeadlessHost::Get());
    return host != nullptr && host->PresentFramebuffer(framebuffer, width, height, error);
}

bool SdlHost::PresentFramebuffer(uint32_t framebuffer, int32_t width, int32_t height, std::string& error)
{
    if (width <= 0 || height <= 0)
    {
        error = "the frame has no pixels";
        return false;
    }
    const FrameReadCalls& gl = ReadCalls();
    if (gl.readPixels == nullptr)
    {
        error = "no OpenGL ES call reads the frame back";
        return false;
    }
    SDL_Surface* windowSurface = SDL_GetWindowSurface(m_Window);
    if (windowSurface == nullptr)
    {
        error = SDL_GetError();
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    int32_t previous = 0;
    gl.getIntegerv(kGLFramebufferBinding, &previous);
    gl.bindFramebuffer(kGLFramebuffer, framebuffer);
    const DrawablePixelOrder order = NativeReadOrder(gl);
    const uint32_t readFormat = order == DrawablePixelOrder::kBGRA ? kGLBGRA : kGLRGBA;
    bool shown = false;
    if (CanCopyFrameIntoWindowSurface(width, height, windowSurface) &&
        (!SDL_MUSTLOCK(windowSurface) || SDL_LockSurface(windowSurface) == 0))
    {
        // Band by band, so that each band is still in the cache when it is copied on.
        const int32_t bandRows = std::max<int32_t>(1, static_cast<int32_t>(kBandBytes / rowBytes));
        m_FramePixels.resize(rowBytes * static_cast<size_t>(std::min(bandRows, height)));
        for (int32_t firstRow = 0; firstRow < height; firstRow += bandRows)
        {
            const int32_t rows = std::min(bandRows, height - firstRow);
            gl.readPixels(0, firstRow, width, rows, readFormat, kGLUnsignedByte, m_FramePixels.data());
            CopyFrameRowsIntoWindowSurface(m_FramePixels.data(), order, firstRow, rows, windowSurface);
        }
        if (SDL_MUSTLOCK(windowSurface))
            SDL_UnlockSurface(windowSurface);
        shown = SDL_UpdateWindowSurface(m_Window) == 0;
    }
    else
    {
        m_FramePixels.resize(rowBytes * static_cast<size_t>(height));
        gl.readPixels(0, 0, width, height, readFormat, kGLUnsignedByte, m_FramePixels.data());
        shown = BlitFrameScaled(width, height, order, windowSurface) && SDL_UpdateWindowSurface(m_Window) == 0;
    }
    gl.bindFramebuffer(kGLFramebuffer, static_cast<uint32_t>(previous));
    if (!shown)
        error = SDL_GetError();
    return shown;
}

bool SdlHost::BlitFrameScaled(int32_t width, int32_t height, DrawablePixelOrder order, SDL_Surface* windowSurface)
{
    // GL rows run bottom-up, the window's top-down.
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
    {
        uint8_t* topRow = m_FramePixels.data() + rowBytes * static_cast<size_t>(top);
        std::swap_ranges(topRow, topRow + rowBytes, m_FramePixels.data() + rowBytes * static_cast<size_t>(bottom));
    }
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(
        m_FramePixels.data(), width, height, 32, static_cast<int>(rowBytes),
        order == DrawablePixelOrder::kBGRA ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32);
    const bool blitted = frame != nullptr && SDL_BlitScaled(frame, nullptr, windowSurface, nullptr) == 0;
    SDL_FreeSurface(frame);
    return blitted;
}
}
