/*
 * Holds what has been asked of the display until the frame update, and gives neutral answers where
 * a platform subclass has none. Resolution requests wait in four fields in which -1 means not
 * requested; UpdateRequestedResolution fills the gaps from the screen, passes the result to the
 * virtual SetResolutionImmediate and clears the fields. Orientation works through a bit mask, and
 * each change to it is followed by an attempt to rotate.
 */
#include "Runtime/Settings/ScreenManager.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Settings/PlayerSettings.h"

namespace
{
// Main thread only.
ScreenManager* s_ScreenManager = nullptr;

constexpr int32_t kCursorLocked = 1;
}

// The mask starts at 0, so no orientation is open to auto-rotation until InitAllowedAutorotation
// or SetAllowedAutorotation sets its bit.
ScreenManager::ScreenManager()
    : m_IsFullscreen(false),
      m_ScreenOrientation(kPortrait),
      m_RequestedWidth(-1),
      m_RequestedHeight(-1),
      m_RequestedFullscreen(-1),
      m_RequestedRefreshRate(-1),
      m_AllowCursorLock(true),
      m_CursorInsideWindow(false),
      m_AllowedAutorotation(0),
      m_RequestedOrientation(kOrientationUnknown)
{
}

ScreenManager::~ScreenManager()
{
    DeleteObjectImmediately(m_BlitTexture);
}

void ScreenManager::AdoptBlitTexture(Object* texture)
{
    // One texture per manager: replacing the pointer would leave the earlier texture with nobody
    // to destroy it.
    KS_ASSERT(m_BlitTexture == nullptr);
    m_BlitTexture = texture;
}

void ScreenManager::SetRequestedResolution(int32_t width, int32_t height, int32_t fullscreen, int32_t refreshRate)
{
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_RequestedFullscreen = fullscreen;
    m_RequestedRefreshRate = refreshRate;
}

void ScreenManager::ResolveRequestedResolution(int32_t& width, int32_t& height, bool& fullscreen,
                                               int32_t& refreshRate) const
{
    // Each value is resolved on its own: a request for width 1280 alone on a 1920 by 1080 screen
    // gives 1280 by 1080, with mode and refresh rate taken from the screen.
    width = m_RequestedWidth != -1 ? m_RequestedWidth : GetWidth();
    height = m_RequestedHeight != -1 ? m_RequestedHeight : GetHeight();
    fullscreen = m_RequestedFullscreen != -1 ? m_RequestedFullscreen == 1 : GetIsFullscreen();
    refreshRate = m_RequestedRefreshRate != -1 ? m_RequestedRefreshRate : GetCurrentResolution().refreshRate;
}

void ScreenManager::ClearRequests()
{
    m_RequestedWidth = -1;
    m_RequestedHeight = -1;
    m_RequestedFullscreen = -1;
    m_RequestedRefreshRate = -1;
}

bool ScreenManager::UpdateRequestedResolution()
{
    if (m_RequestedWidth == -1 && m_RequestedHeight == -1 && m_RequestedFullscreen == -1 &&
        m_RequestedRefreshRate == -1)
        return false;
    int32_t width, height, refreshRate;
    bool fullscreen;
    ResolveRequestedResolution(width, height, fullscreen, refreshRate);
    // A refused change is not retried: the request was answered.
    SetResolutionImmediate(width, height, fullscreen, refreshRate);
    ClearRequests();
    // True says that a request was pending, not that the screen accepted it.
    return true;
}

bool ScreenManager::SetResolutionImmediate(int32_t, int32_t, bool, int32_t)
{
    return false;
}

void ScreenManager::SelectDisplay(int32_t) {}

Resolution ScreenManager::GetCurrentResolution() const
{
    return Resolution{GetWidth(), GetHeight(), 0};
}

bool ScreenManager::GetShowCursor() const
{
    return true;
}

void ScreenManager::SetShowCursor(bool) {}

int32_t ScreenManager::GetCursorLockMode() const
{
    return 0;
}

void ScreenManager::SetCursorLockMode(int32_t) {}

int32_t ScreenManager::GetSleepTimeout() const
{
    return -1;
}

void ScreenManager::SetSleepTimeout(int32_t) {}

void ScreenManager::SetCursorInsideWindow(bool inside)
{
    m_CursorInsideWindow = inside;
    // The inside flag takes no part in the test, so leaving the window evaluates the cursor just
    // as entering does.
    SetShowCursor(GetShowCursor() && GetCursorLockMode() != kCursorLocked);
}

float ScreenManager::GetDPI() const
{
    return 0.0f;
}

bool ScreenManager::IsStereoRenderingEnabled() const
{
    return false;
}

void ScreenManager::RequestOrientation(int32_t orientation)
{
    m_RequestedOrientation = orientation;
}

void ScreenManager::SetScreenOrientation(int32_t orientation)
{
    m_ScreenOrientation = orientation;
}

void ScreenManager::SetAllowedAutorotation(int32_t orientationBits, bool enable)
{
    if (enable)
        m_AllowedAutorotation |= orientationBits;
    else
        m_AllowedAutorotation &= ~orientationBits;
    // Comes after the mask update, since the attempt has to see the new set of orientations.
    AttemptRotationToDeviceOrientation();
}

void ScreenManager::RequestCurrentResolution()
{
    int32_t width, height, refreshRate;
    bool fullscreen;
    ResolveRequestedResolution(width, height, fullscreen, refreshRate);
    // Storing the resolved values replaces each -1, so the next update finds something pending
    // even when nothing differs from the screen.
    SetRequestedResolution(width, height, fullscreen ? 1 : 0, refreshRate);
}

void ScreenManager::RequestSetFullscreen(bool fullscreen)
{
    // Leaves a pending size and refresh rate alone; those not requested are filled in at the
    // update.
    m_RequestedFullscreen = fullscreen ? 1 : 0;
}

void ScreenManager::SetAllowCursorLock(bool allow)
{
    m_AllowCursorLock = allow;
    if (!allow)
        SetCursorLockMode(0);
}

void ScreenManager::InitAllowedAutorotation(const PlayerSettings& settings)
{
    // The shift turns orientation n into bit n - 1: portrait (1) gives 1 and landscape right (4)
    // gives 8, so allowing just these two leaves the mask at 9. Each call also attempts a
    // rotation, the earlier ones with the mask partly updated.
    SetAllowedAutorotation(1 << (kPortrait - 1), settings.allowedAutorotateToPortrait);
    SetAllowedAutorotation(1 << (kPortraitUpsideDown - 1), settings.allowedAutorotateToPortraitUpsideDown);
    SetAllowedAutorotation(1 << (kLandscapeRight - 1), settings.allowedAutorotateToLandscapeRight);
    SetAllowedAutorotation(1 << (kLandscapeLeft - 1), settings.allowedAutorotateToLandscapeLeft);
}

void ScreenManager::RequestDefaultOrientation(int32_t settingsOrientation)
{
    // A table is needed because the setting puts landscape right before landscape left, the
    // reverse of the enum: setting 2 gives orientation 4, and 3 gives 3.
    static constexpr int32_t kOrientationOfSetting[] = {kPortrait, kPortraitUpsideDown, kLandscapeRight,
                                                        kLandscapeLeft};
    if (settingsOrientation < 0 || settingsOrientation >= 4)
        return;
    RequestOrientation(kOrientationOfSetting[settingsOrientation]);
}

bool ScreenManager::IsOrientationAllowed(int32_t orientation) const
{
    // Also keeps the shift count valid, as orientation 0 would shift by -1. With mask 9,
    // orientation 4 is allowed (9 >> 3 is 1) and orientation 3 is not (9 >> 2 is 2, whose low bit
    // is 0).
    if (orientation < kPortrait || orientation > kLandscapeRight)
        return false;
    return (m_AllowedAutorotation >> (orientation - 1)) & 1;
}

ScreenManager* GetScreenManager()
{
    return s_ScreenManager;
}

void SetScreenManager(ScreenManager* manager)
{
    // Just swaps the pointer: the previous manager is not destroyed, so its lifetime stays with
    // the caller.
    s_ScreenManager = manager;
}
