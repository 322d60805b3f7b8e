#pragma once

#include "Runtime/Player/ScreenManager.h"

// The screen of a player without a display: a size given at start-up (and changed by resolution
// requests, which take effect at once), refresh rate 60, no known DPI, and a device that stays in
// the orientation last requested.
class ScreenManagerHeadless : public ScreenManager
{
public:
    ScreenManagerHeadless(int32_t width, int32_t height);

    // Records the requested size, which the screen then reports.
    void SetRequestedResolution(int32_t width, int32_t height, int32_t fullscreen, int32_t refreshRate) override;
    // Accepts at once: the size was taken when it was requested; nothing else changes.
    bool SetResolutionImmediate(int32_t width, int32_t height, bool fullscreen, int32_t refreshRate) override;
    Resolution GetCurrentResolution() const override;
    int32_t GetWidth() const override { return m_Width; }
    int32_t GetHeight() const override { return m_Height; }
    // 15 while the idle timer is on, else -1; any value but -1 turns it on.
    int32_t GetSleepTimeout() const override;
    void SetSleepTimeout(int32_t timeout) override;
    // A concrete orientation turns the screen to it; auto-rotation keeps the current one.
    void RequestOrientation(int32_t orientation) override;
    // The screen turns only through requests: the call is refused with a message.
    void SetScreenOrientation(int32_t orientation) override;

private:
    int32_t m_Width;
    int32_t m_Height;
    bool m_IdleTimerEnabled;
};
