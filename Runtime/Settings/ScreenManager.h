#pragma once

#include <cstdint>

class Object;
class PlayerSettings;

// A display resolution.
struct Resolution
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshRate = 0;
};

// Screen orientations. Bit n of the allowed-autorotation mask stands for orientation n + 1.
enum ScreenOrientation : int32_t
{
    kOrientationUnknown = 0,
    kPortrait = 1,
    kPortraitUpsideDown = 2,
    kLandscapeLeft = 3,
    kLandscapeRight = 4,
    kAutoRotation = 5,
};

// The engine's view of the display: size, full-screen state, the resolution scripts request,
// orientation and the orientations auto-rotation may use, and the cursor. The platform layer
// supplies the subclass that answers from the device; the base keeps the requests, which the player
// applies together once per frame. Main thread only.
class ScreenManager
{
public:
    ScreenManager();
    virtual ~ScreenManager();
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    // Stores the request (-1 for a value not requested); it takes effect at the next update.
    virtual void SetRequestedResolution(int32_t width, int32_t height, int32_t fullscreen, int32_t refreshRate);
    // Applies pending requests, filling what was not requested from the screen, and clears them
    // whether or not the screen accepted them. False when nothing was pending.
    virtual bool UpdateRequestedResolution();
    // Changes the resolution at once; the base cannot and answers false.
    virtual bool SetResolutionImmediate(int32_t width, int32_t height, bool fullscreen, int32_t refreshRate);
    // Called before the cameras of each display render.
    virtual void SelectDisplay(int32_t displayIndex);
    // The screen size with refresh rate 0.
    virtual Resolution GetCurrentResolution() const;
    virtual bool GetShowCursor() const;
    virtual void SetShowCursor(bool show);
    // 0 free, 1 locked.
    virtual int32_t GetCursorLockMode() const;
    virtual void SetCursorLockMode(int32_t mode);
    // Seconds of idleness before the screen dims; -1 never.
    virtual int32_t GetSleepTimeout() const;
    virtual void SetSleepTimeout(int32_t timeout);
    virtual bool GetCursorInsideWindow() const { return m_CursorInsideWindow; }
    // Stores the flag and shows the cursor only while it may be shown and is not locked.
    virtual void SetCursorInsideWindow(bool inside);
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual float GetDPI() const;
    virtual bool GetIsFullscreen() const { return m_IsFullscreen; }
    virtual bool IsStereoRenderingEnabled() const;
    virtual void RequestOrientation(int32_t orientation);
    virtual int32_t GetScreenOrientation() const { return m_ScreenOrientation; }
    virtual void SetScreenOrientation(int32_t orientation);
    // Sets or clears the orientation bits in the allowed-autorotation mask, then lets the device
    // turn to an orientation now allowed.
    virtual void SetAllowedAutorotation(int32_t orientationBits, bool enable);

    // Requests the resolution in force again (requested values where present, current ones
    // otherwise), so that the next update applies it anew.
    void RequestCurrentResolution();
    void RequestSetFullscreen(bool fullscreen);
    // Forbidding the lock also releases it.
    void SetAllowCursorLock(bool allow);
    bool GetAllowCursorLock() const { return m_AllowCursorLock; }
    // The allowed-autorotation mask from the player settings.
    void InitAllowedAutorotation(const PlayerSettings& settings);
    // Requests the orientation of a player-settings value: 0 portrait, 1 portrait upside down,
    // 2 landscape right, 3 landscape left; other values request nothing.
    void RequestDefaultOrientation(int32_t settingsOrientation);
    int32_t GetAllowedAutorotation() const { return m_AllowedAutorotation; }
    // Whether auto-rotation may turn to the orientation (1..4).
    bool IsOrientationAllowed(int32_t orientation) const;
    int32_t GetRequestedOrientation() const { return m_RequestedOrientation; }

    int32_t GetRequestedWidth() const { return m_RequestedWidth; }
    int32_t GetRequestedHeight() const { return m_RequestedHeight; }
    int32_t GetRequestedFullscreen() const { return m_RequestedFullscreen; }
    int32_t GetRequestedRefreshRate() const { return m_RequestedRefreshRate; }

    // The texture the present step copies a smaller or offscreen colour surface through, null until
    // the player makes it (GetLowerResBlitTexture); the manager destroys the one it is handed with
    // itself.
    ::Object* GetBlitTexture() const { return m_BlitTexture; }
    void AdoptBlitTexture(::Object* texture);

protected:
    // Asks the device to turn to an orientation the mask allows; the base has no device.
    virtual void AttemptRotationToDeviceOrientation() {}
    // The resolution of the pending requests, the screen's values where nothing is requested.
    void ResolveRequestedResolution(int32_t& width, int32_t& height, bool& fullscreen, int32_t& refreshRate) const;
    void ClearRequests();

    bool m_IsFullscreen;
    int32_t m_ScreenOrientation;

private:
    int32_t m_RequestedWidth;
    int32_t m_RequestedHeight;
    // -1 nothing requested, 0 windowed, 1 full screen.
    int32_t m_RequestedFullscreen;
    int32_t m_RequestedRefreshRate;
    bool m_AllowCursorLock;
    bool m_CursorInsideWindow;
    int32_t m_AllowedAutorotation;
    int32_t m_RequestedOrientation;
    // Named from the global namespace: test files may declare the script API's Object file-wide.
    ::Object* m_BlitTexture = nullptr;
};

// The single instance, null before the engine start-up installs it and after its clean-up.
ScreenManager* GetScreenManager();
void SetScreenManager(ScreenManager* manager);
