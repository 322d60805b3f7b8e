#pragma once

#include "Runtime/Settings/ScreenManager.h"

// The phone's screen manager. Its answers come from the phone screen state that the main view feeds
// with the drawable's pixel size and the content orientation; resolution requests are read back by
// the main view, which rebuilds its surface at that size, and orientation requests by the view
// controllers, which turn the interface. Main thread only.
class ScreenManagerIPhone : public ScreenManager
{
public:
    ScreenManagerIPhone();

    // Stores the request and turns it to the shape of the requested orientation (of the current
    // one while auto-rotation is requested).
    void SetRequestedResolution(int32_t width, int32_t height, int32_t fullscreen, int32_t refreshRate) override;
    // The main view applies requests: this changes nothing and answers true.
    bool SetResolutionImmediate(int32_t width, int32_t height, bool fullscreen, int32_t refreshRate) override;
    Resolution GetCurrentResolution() const override;
    // 15 while the idle timer is on, -1 while it is off; -1 turns it off, any other value on.
    int32_t GetSleepTimeout() const override;
    void SetSleepTimeout(int32_t timeout) override;
    int32_t GetWidth() const override { return m_ScreenWidth; }
    int32_t GetHeight() const override { return m_ScreenHeight; }
    float GetDPI() const override;
    void RequestOrientation(int32_t orientation) override;
    int32_t GetScreenOrientation() const override { return m_CurrentOrientation; }
    // The screen turns only with the device: the call prints a warning and changes nothing.
    void SetScreenOrientation(int32_t orientation) override;

    // The main view's report of its drawable: stores it, corrects an orientation that does not fit
    // the size's shape by a quarter turn, shapes the requested size to it, takes it as the requested
    // orientation unless auto-rotation is requested, and sets the screen size (the requested one
    // where there is one). Returns the corrected orientation; an orientation of 0 is only stored.
    int32_t UpdateScreenFromSurface(int32_t width, int32_t height, int32_t orientation);
    // The size to render at: the requested one where there is one, else the screen's.
    void GetRenderingResolution(int32_t& width, int32_t& height) const;
    void SetScreenSize(int32_t width, int32_t height);
    // The requested orientation, the current one while auto-rotation is requested.
    int32_t GetPhoneRequestedOrientation() const;
    bool IsAutoRotationRequested() const { return m_PhoneRequestedOrientation == kAutoRotation; }
    bool IsOrientationEnabled(int32_t orientation) const { return IsOrientationAllowed(orientation); }

    int32_t GetSurfaceWidth() const { return m_SurfaceWidth; }
    int32_t GetSurfaceHeight() const { return m_SurfaceHeight; }
    int32_t GetPhoneRequestedWidth() const { return m_PhoneRequestedWidth; }
    int32_t GetPhoneRequestedHeight() const { return m_PhoneRequestedHeight; }

private:
    // Swaps the requested size to the shape of the orientation (portrait: taller than wide).
    void NormaliseRequestedSize(int32_t orientation);

    int32_t m_SurfaceWidth = 0;
    int32_t m_SurfaceHeight = 0;
    int32_t m_ScreenWidth = 0;
    int32_t m_ScreenHeight = 0;
    int32_t m_PhoneRequestedWidth = -1;
    int32_t m_PhoneRequestedHeight = -1;
    int32_t m_CurrentOrientation = kOrientationUnknown;
    int32_t m_PhoneRequestedOrientation = kOrientationUnknown;
    bool m_IdleTimerEnabled = true;
};

// The engine's screen-manager factory on this shell: a new phone screen manager under the Manager
// label.
ScreenManager* CreateScreenManagerIPhone();
