/*
 * Stores a resolution request in which -1 marks a value not asked for, and fills such gaps from
 * the current screen when the request is to be repeated. The instance pointer is only stored:
 * replacing it deletes nothing.
 */
#include "Runtime/Player/ScreenManager.h"

namespace
{
// Main thread only.
ScreenManager* s_ScreenManager = nullptr;
}

ScreenManager::ScreenManager()
    : m_IsFullscreen(false),
      m_RequestedWidth(-1),
      m_RequestedHeight(-1),
      m_RequestedFullscreen(-1),
      m_RequestedRefreshRate(-1)
{
}

ScreenManager::~ScreenManager() = default;

void ScreenManager::SetRequestedResolution(int32_t width, int32_t height, int32_t fullscreen, int32_t refreshRate)
{
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_RequestedFullscreen = fullscreen;
    m_RequestedRefreshRate = refreshRate;
}

Resolution ScreenManager::GetCurrentResolution() const
{
    return Resolution{GetWidth(), GetHeight(), 0};
}

void ScreenManager::RequestCurrentResolution()
{
    // With 1280, -1, -1, -1 requested on a windowed 1920 by 1080 screen, the request becomes 1280,
    // 1080, 0 and the current refresh rate, which this class gives as 0.
    const int32_t width = m_RequestedWidth != -1 ? m_RequestedWidth : GetWidth();
    const int32_t height = m_RequestedHeight != -1 ? m_RequestedHeight : GetHeight();
    const bool fullscreen = m_RequestedFullscreen != -1 ? m_RequestedFullscreen == 1 : GetIsFullscreen();
    const int32_t refreshRate =
        m_RequestedRefreshRate != -1 ? m_RequestedRefreshRate : GetCurrentResolution().refreshRate;
    SetRequestedResolution(width, height, fullscreen ? 1 : 0, refreshRate);
}

ScreenManager* GetScreenManager()
{
    return s_ScreenManager;
}

void SetScreenManager(ScreenManager* manager)
{
    s_ScreenManager = manager;
}
