/*
 * Implements the player entry points by writing the calls it gets, in order, into a list of
 * strings that a test can compare. Pause and resume announcements also raise a flag, which the
 * next PlayerLoopTick turns into the ending of its frame entry and then clears. The graphics start
 * and each frame report back to the shell, so shell code that waits for those notices moves on.
 */
#pragma once

#include "Classes/Kestrum/KestrumAppController.h"
#include "Classes/Kestrum/PlayerEntryPoints.h"
#include "Classes/Kestrum/RenderingAPISelection.h"
#include "Classes/Kestrum/ShellState.h"

#include <string>
#include <vector>

namespace kestrum::test
{
// Records the calls that change the engine; a frame presents through the shell, as the player's
// render step does, and says whether a pause announcement reached scripts in it.
class RecordingPlayer : public IPlayerEntryPoints
{
public:
    void PlayerParseCommandLine(int, const char* const*) override { calls.push_back("ParseCommandLine"); }
    void PlayerInitNoGraphics(const char*) override { calls.push_back("InitNoGraphics"); }
    void PlayerInitGraphics() override
    {
        calls.push_back("InitGraphics");
        ShellNotifyGfxInited();
    }
    void PlayerLoadFirstScene() override { calls.push_back("LoadFirstScene"); }
    void PlayerLoopTick() override
    {
        // A suppressed frame is only counted here; it is still recorded and still notifies the
        // shell below.
        framesWithoutPresent += suppressPresent ? 1 : 0;
        // A pause wins over a resume, and both flags are cleared together. WillPause, WillResume
        // and two ticks therefore record "frame+OnApplicationPause(true)" and then a bare "frame".
        if (announcedPause)
            calls.push_back("frame+OnApplicationPause(true)");
        else if (announcedResume)
            calls.push_back("frame+OnApplicationPause(false)");
        else
            calls.push_back("frame");
        announcedPause = announcedResume = false;
        ShellNotifyPresent();
    }
    void PlayerUpdateInput() override {}
    void PlayerSetFocus(bool focused) override { calls.push_back(focused ? "Focus" : "Unfocus"); }
    void PlayerSetPaused(bool paused) override
    {
        calls.push_back(paused ? "Pause" : "Resume");
        // Only this call changes what PlayerIsPaused answers; the announcements leave it alone.
        isPaused = paused;
    }
    bool PlayerIsPaused() override { return isPaused; }
    void PlayerWillPause() override
    {
        calls.push_back("WillPause");
        announcedPause = true;
    }
    void PlayerWillResume() override
    {
        calls.push_back("WillResume");
        announcedResume = true;
    }
    int32_t PlayerGetRenderingAPIs(int32_t capacity, int32_t* apis) override
    {
        // The codes go through the shell's own translation, which also gets the caller's capacity
        // and array, so its result is returned unchanged.
        const int32_t codes[] = {11, 8};
        return RenderingAPIsFromRendererCodes(codes, 2, capacity, apis);
    }
    void PlayerCleanup() override { calls.push_back("Cleanup"); }
    int32_t PlayerGetTargetFrameRate() override { return targetFrameRate; }
    void PlayerRunDeferredKeyboardShow() override {}
    int32_t PlayerGetAppBackgroundBehavior() override { return backgroundBehaviour; }

    std::vector<std::string> calls;
    bool isPaused = false;
    bool announcedPause = false;
    bool announcedResume = false;
    int32_t backgroundBehaviour = 0;
    int32_t targetFrameRate = 60;
    // Frames run while presenting was suppressed.
    int framesWithoutPresent = 0;
};
}
