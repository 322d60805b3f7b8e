#pragma once

#include <cstdint>

// The engine entry points through which the application controller starts, drives, pauses and
// shuts the player down. The controller reaches the engine only through these; the player's own
// start-up, loop and pause services sit behind the implementation.
class IPlayerEntryPoints
{
public:
    virtual ~IPlayerEntryPoints() = default;

    // The engine runtime's start, then the command line's switches.
    virtual void PlayerParseCommandLine(int argumentCount, const char* const* arguments) = 0;
    // Data paths, script runtime, asset-catalog mount, engine without graphics, orientation set-up;
    // ends the process on failure.
    virtual void PlayerInitNoGraphics(const char* bundlePath) = 0;
    // Graphics device, engine graphics, sensors, touch input; ends the process on failure.
    virtual void PlayerInitGraphics() = 0;
    // The first scene; ends the process when its data files cannot be used.
    virtual void PlayerLoadFirstScene() = 0;
    // One player loop, which may end the process on a quit request.
    virtual void PlayerLoopTick() = 0;
    virtual void PlayerUpdateInput() = 0;
    virtual void PlayerSetFocus(bool focused) = 0;
    virtual void PlayerSetPaused(bool paused) = 0;
    virtual bool PlayerIsPaused() = 0;
    // Announce a pause or resume to scripts during the next frame.
    virtual void PlayerWillPause() = 0;
    virtual void PlayerWillResume() = 0;
    virtual int32_t PlayerGetRenderingAPIs(int32_t capacity, int32_t* apis) = 0;
    virtual void PlayerCleanup() = 0;
    virtual int32_t PlayerGetTargetFrameRate() = 0;
    virtual void PlayerRunDeferredKeyboardShow() = 0;
    virtual int32_t PlayerGetAppBackgroundBehavior() = 0;
};
