#pragma once

#include <cstdint>

// A display resolution.
struct Resolution
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshRate = 0;
};

// The engine's view of the display. The platform layer supplies the subclass that answers the
// size questions from the device; the base keeps the resolution that was requested, which the
// player applies once per frame. What is built so far is the resolution bookkeeping.
class ScreenManager
{
public:
    ScreenManager();
    virtual ~ScreenManager();
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    // Stores the request (-1 for a value not requested); it takes effect at the next update.
    virtual void SetRequestedResolution(int32_t width, int32_t height, int32_t fullscreen, int32_t refreshRate);
    // The screen size with refresh rate 0.
    virtual Resolution GetCurrentResolution() const;
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    // Requests the resolution in force again (requested values where present, current ones
    // otherwise), so that the next update applies it anew.
    void RequestCurrentResolution();
    bool GetIsFullscreen() const { return m_IsFullscreen; }

    int32_t GetRequestedWidth() const { return m_RequestedWidth; }
    int32_t GetRequestedHeight() const { return m_RequestedHeight; }
    int32_t GetRequestedFullscreen() const { return m_RequestedFullscreen; }
    int32_t GetRequestedRefreshRate() const { return m_RequestedRefreshRate; }

protected:
    bool m_IsFullscreen;

private:
    int32_t m_RequestedWidth;
    int32_t m_RequestedHeight;
    // -1 nothing requested, 0 windowed, 1 full screen.
    int32_t m_RequestedFullscreen;
    int32_t m_RequestedRefreshRate;
};

// The single instance, null before the engine start-up installs it and after its clean-up.
ScreenManager* GetScreenManager();
void SetScreenManager(ScreenManager* manager);
