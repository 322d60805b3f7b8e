/*
 * Stands in for a display by remembering a size, an orientation and an idle-timer switch.
 * Resolution and orientation requests go to the base class first and then change these values
 * directly, so the getters report them at once.
 */
#include "Classes/ScreenManagerHeadless.h"

#include "Runtime/CoreServices/Logging/LogSink.h"

namespace
{
constexpr int32_t kHeadlessRefreshRate = 60;
constexpr int32_t kIdleSleepTimeout = 15;
}

ScreenManagerHeadless::ScreenManagerHeadless(int32_t width, int32_t height)
    : m_Width(width),
      m_Height(height),
      m_IdleTimerEnabled(false)
{
}

void ScreenManagerHeadless::SetRequestedResolution(int32_t width, int32_t height, int32_t fullscreen,
                                                   int32_t refreshRate)
{
    ScreenManager::SetRequestedResolution(width, height, fullscreen, refreshRate);
    // Sizes not requested (-1) or not usable keep the current ones.
    if (width > 0)
        m_Width = width;
    // Each side is checked on its own: on a 640x480 screen a request for (800, -1) gives 800x480.
    if (height > 0)
        m_Height = height;
}

bool ScreenManagerHeadless::SetResolutionImmediate(int32_t, int32_t, bool, int32_t)
{
    return true;
}

Resolution ScreenManagerHeadless::GetCurrentResolution() const
{
    return Resolution{m_Width, m_Height, kHeadlessRefreshRate};
}

int32_t ScreenManagerHeadless::GetSleepTimeout() const
{
    return m_IdleTimerEnabled ? kIdleSleepTimeout : -1;
}

void ScreenManagerHeadless::SetSleepTimeout(int32_t timeout)
{
    // The number itself is not kept: a timeout of 300 reads back as 15.
    m_IdleTimerEnabled = timeout != -1;
}

void ScreenManagerHeadless::RequestOrientation(int32_t orientation)
{
    ScreenManager::RequestOrientation(orientation);
    // Relies on the concrete orientations being consecutive values from kPortrait to
    // kLandscapeRight.
    if (orientation >= kPortrait && orientation <= kLandscapeRight)
        m_ScreenOrientation = orientation;
}

void ScreenManagerHeadless::SetScreenOrientation(int32_t)
{
    PrintConsole("DO NOT CALL ScreenManagerHeadless::SetScreenOrientation\n");
}
