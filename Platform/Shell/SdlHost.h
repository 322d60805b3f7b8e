#pragma once

#include "Platform/Shell/DrawableStorage.h"
#include "Platform/Shell/HeadlessHost.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace shell
{
// Receives every input event (mouse, touch, keys, text, controllers, sensors) that the windowed host
// does not handle itself, one at a time on the main thread. One handler at a time; registering
// replaces the one before, null removes it.
using InputEventHandler = std::function<void(const SDL_Event& event)>;
void SetInputEventHandler(InputEventHandler handler);

// The application host with a display: an SDL window with an OpenGL ES context. Besides what the
// headless host does, it pumps the window system's events: focus, minimising, restoring, resizing
// and closing become the application's life-cycle events (resign or become active, enter the
// background or the foreground, a new drawable size, terminate), and every other event goes to the
// input handler. Refreshes follow a 60 Hz clock. The engine renders off screen and each present
// draws the frame onto the window (PresentInWindow). SDL_VIDEODRIVER=offscreen runs it without a
// display server.
class SdlHost final : public HeadlessHost
{
public:
    // Opens the video subsystem and a resizable window of the size in points. Null, with SDL's
    // reason in error, when no video driver can be opened.
    static std::unique_ptr<SdlHost> Open(const char* title, int32_t width, int32_t height, std::string& error);
    ~SdlHost() override;

    // Makes the window's OpenGL ES context of the major version (2 or 3) current and the main one,
    // replacing an earlier one. False when that version cannot be made.
    bool CreateGLESContext(int32_t majorVersion);
    int32_t GetGLESContextVersion() const { return m_ContextVersion; }

    // Handles every pending window-system event; returns how many went to the input handler.
    int PumpEvents();
    // Launches and activates, then pumps events and refreshes until Stop, a close or quit, or a
    // stop signal (refreshLimit refreshes at most when not 0); terminates the application at the
    // end unless it was already. Frames reach the window through PresentInWindow.
    void Run(int64_t refreshLimit) override;

    // Shows a frame: the colour of the framebuffer (width x height pixels of the current
    // context, which renders off screen) is read back and drawn onto the window, scaled to its
    // size. The context's framebuffer binding is left as it was. False, with nothing done and
    // error left alone, on a host without a window; false, with the reason in error, when the
    // window cannot show the frame.
    static bool PresentInWindow(uint32_t framebuffer, int32_t width, int32_t height, std::string& error);

    // Starts SDL's audio, so that the window's player plays through the system's sound device
    // instead of the silent output. False, with SDL's reason in error, when no audio driver starts;
    // the subsystem stops with the window.
    bool StartAudio(std::string& error);

    SDL_Window* GetWindow() const { return m_Window; }
    bool IsActive() const { return m_Active; }
    bool IsInBackground() const { return m_InBackground; }

private:
    explicit SdlHost(SDL_Window* window);
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void BecomeActive();
    void ResignActive();
    // Minimised or hidden: resign active, then background, each once.
    void EnterBackground();
    // Restored or shown after the background: foreground, then active, each once.
    void EnterForeground();
    void ReportDrawableSize();
    bool PresentFramebuffer(uint32_t framebuffer, int32_t width, int32_t height, std::string& error);
    // The frame read back whole into m_FramePixels (bytes in the order given), flipped there and
    // scaled onto a window surface of another size or format; false, with SDL's reason, when SDL
    // cannot.
    bool BlitFrameScaled(int32_t width, int32_t height, DrawablePixelOrder order, SDL_Surface* windowSurface);

    SDL_Window* m_Window;
    SDL_GLContext m_Context = nullptr;
    int32_t m_ContextVersion = 0;
    // The pixels last read back (a band of the frame, or all of it for the general blit), bottom-up
    // rows in the frame's read order; kept from frame to frame so that a present allocates nothing.
    std::vector<uint8_t> m_FramePixels;
    bool m_Active = false;
    bool m_AudioStarted = false;
    bool m_InBackground = false;
};
}
