/*
 * Reconciles the resolution and orientation the game asks for with the surface the device
 * provides. Requests are stored and their sides swapped to fit the orientation;
 * UpdateScreenFromSurface then applies them, corrects an orientation that contradicts the
 * surface's shape, and sets the reported screen size. Until that call, a new request shows in
 * GetRenderingResolution but not in GetCurrentResolution.
 */
#include "Classes/ScreenManagerIPhone.h"

#include "Classes/Kestrum/DeviceGeneration.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Rendering/Camera/CameraManager.h"

#include <utility>

namespace
{
constexpr int32_t kPhoneRefreshRate = 60;
constexpr int32_t kIdleSleepTimeout = 15;

bool IsPortraitShaped(int32_t orientation)
{
    return orientation == kPortrait || orientation == kPortraitUpsideDown;
}

bool IsLandscapeShaped(int32_t orientation)
{
    return orientation == kLandscapeLeft || orientation == kLandscapeRight;
}
}

ScreenManagerIPhone::ScreenManagerIPhone() = default;

// Swaps the requested sides when they contradict the orientation: 960x640 in portrait becomes
// 640x960. Nothing happens while either side is unset, or for an orientation with no definite
// shape.
void ScreenManagerIPhone::NormaliseRequestedSize(int32_t orientation)
{
    if (m_PhoneRequestedWidth < 1 || m_PhoneRequestedHeight < 1)
        return;
    if ((IsPortraitShaped(orientation) && m_PhoneRequestedHeight < m_PhoneRequestedWidth) ||
        (IsLandscapeShaped(orientation) && m_PhoneRequestedWidth < m_PhoneRequestedHeight))
        std::swap(m_PhoneRequestedWidth, m_PhoneRequestedHeight);
}

void ScreenManagerIPhone::SetRequestedResolution(int32_t width, int32_t height, int32_t fullscreen, int32_t refreshRate)
{
    ScreenManager::SetRequestedResolution(width, height, fullscreen, refreshRate);
    m_PhoneRequestedWidth = width;
    m_PhoneRequestedHeight = height;
    NormaliseRequestedSize(GetPhoneRequestedOrientation());
}

bool ScreenManagerIPhone::SetResolutionImmediate(int32_t, int32_t, bool, int32_t)
{
    return true;
}

Resolution ScreenManagerIPhone::GetCurrentResolution() const
{
    return Resolution{m_ScreenWidth, m_ScreenHeight, kPhoneRefreshRate};
}

int32_t ScreenManagerIPhone::GetSleepTimeout() const
{
    return m_IdleTimerEnabled ? kIdleSleepTimeout : -1;
}

void ScreenManagerIPhone::SetSleepTimeout(int32_t timeout)
{
    m_IdleTimerEnabled = timeout != -1;
}

float ScreenManagerIPhone::GetDPI() const
{
    return ShellDeviceDPI();
}

void ScreenManagerIPhone::RequestOrientation(int32_t orientation)
{
    ScreenManager::RequestOrientation(orientation);
    m_PhoneRequestedOrientation = orientation;
    // Runs after the new orientation is stored, because GetPhoneRequestedOrientation reads it.
    NormaliseRequestedSize(GetPhoneRequestedOrientation());
}

void ScreenManagerIPhone::SetScreenOrientation(int32_t)
{
    PrintConsole("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");
}

int32_t ScreenManagerIPhone::UpdateScreenFromSurface(int32_t width, int32_t height, int32_t orientation)
{
    m_SurfaceWidth = width;
    m_SurfaceHeight = height;
    m_CurrentOrientation = orientation;
    // The surface is recorded, but the screen keeps its size and orientation until a known
    // orientation arrives.
    if (orientation == kOrientationUnknown)
        return kOrientationUnknown;

    // A quarter turn in the same direction (1 -> 3 -> 2 -> 4 -> 1) fixes a shape that does not fit.
    int32_t corrected = orientation;
    // A 1136x640 surface reported as kPortrait becomes kLandscapeLeft. A square surface fits
    // either shape and is left alone.
    if (height < width && IsPortraitShaped(orientation))
        corrected = orientation == kPortrait ? kLandscapeLeft : kLandscapeRight;
    else if (width < height && IsLandscapeShaped(orientation))
        corrected = orientation == kLandscapeLeft ? kPortraitUpsideDown : kPortrait;
    m_CurrentOrientation = corrected;
    m_ScreenOrientation = corrected;

    // Must come before the size is set, so that the screen gets the sides in the corrected order:
    // a 640x960 request on that 1136x640 surface gives a 960x640 screen.
    NormaliseRequestedSize(corrected);
    // A fixed request follows the correction; auto-rotation stays in force so later surfaces can
    // still turn the screen.
    if (m_PhoneRequestedOrientation != kAutoRotation)
        m_PhoneRequestedOrientation = corrected;
    SetScreenSize(m_PhoneRequestedWidth > 0 ? m_PhoneRequestedWidth : width,
                  m_PhoneRequestedHeight > 0 ? m_PhoneRequestedHeight : height);
    return corrected;
}

// Each side falls back to the screen's own when it was not requested.
void ScreenManagerIPhone::GetRenderingResolution(int32_t& width, int32_t& height) const
{
    width = m_PhoneRequestedWidth > 0 ? m_PhoneRequestedWidth : m_ScreenWidth;
    height = m_PhoneRequestedHeight > 0 ? m_PhoneRequestedHeight : m_ScreenHeight;
}

void ScreenManagerIPhone::SetScreenSize(int32_t width, int32_t height)
{
    // Compared before the fields are overwritten; the new size is in place before the cameras are
    // told.
    const bool changed = width != m_ScreenWidth || height != m_ScreenHeight;
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    // Cameras that follow the screen's shape take the new one, or the world stretches with the window.
    if (changed)
        if (CameraManager* cameras = GetCameraManager())
            cameras->OnScreenSizeChanged();
}

// Auto-rotation has no shape of its own, so the orientation of the latest surface stands in for
// it.
int32_t ScreenManagerIPhone::GetPhoneRequestedOrientation() const
{
    return m_PhoneRequestedOrientation == kAutoRotation ? m_CurrentOrientation : m_PhoneRequestedOrientation;
}

ScreenManager* CreateScreenManagerIPhone()
{
    return KS_NEW(ScreenManagerIPhone, MemoryLabel::Manager)();
}
