#pragma once

#include "Classes/Kestrum/PlayerEntryPoints.h"

#include <cstdint>
#include <string>

class GfxDevice;

// The entry points over the engine itself: the runtime start and command line, the player's
// start-up without and with graphics, its loop, focus, pause and clean-up, and the player settings
// the shell reads. Main thread only; one instance drives the process's engine.
class EnginePlayerEntryPoints : public IPlayerEntryPoints
{
public:
    EnginePlayerEntryPoints();
    ~EnginePlayerEntryPoints() override;

    // Starts from this data folder instead of "<bundle>/Data" (its "Managed" folder with it); the
    // bundle folder is then the data folder's parent.
    void SetDataFolder(std::string dataFolder) { m_DataFolder = std::move(dataFolder); }

    void PlayerParseCommandLine(int argumentCount, const char* const* arguments) override;
    void PlayerInitNoGraphics(const char* bundlePath) override;
    void PlayerInitGraphics() override;
    void PlayerLoadFirstScene() override;
    void PlayerLoopTick() override;
    // One player loop (paused: no rendering); when a quit was requested in it, the clean-up and then
    // the shell's quit.
    void PlayerLoopAndCheckQuit(bool paused);
    void PlayerUpdateInput() override;
    void PlayerSetFocus(bool focused) override;
    // "OnApplicationPause" now unless announced, the pause state, then the preferences written out.
    void PlayerSetPaused(bool paused) override;
    bool PlayerIsPaused() override;
    void PlayerWillPause() override;
    void PlayerWillResume() override;
    int32_t PlayerGetRenderingAPIs(int32_t capacity, int32_t* apis) override;
    // The catalog handler unmounted, the engine and the runtime shut down; later calls do nothing.
    void PlayerCleanup() override;
    int32_t PlayerGetTargetFrameRate() override;
    void PlayerRunDeferredKeyboardShow() override;
    int32_t PlayerGetAppBackgroundBehavior() override;

private:
    // Unsets the device this host made and destroys it, with what it holds on the GPU.
    void DestroyGfxDevice();

    std::string m_DataFolder;
    // The process's arguments as the command line was parsed, which script code reads too.
    int m_ArgumentCount = 0;
    const char* const* m_Arguments = nullptr;
    // The device this host made: the rendering device the API chose, or the null device that draws
    // nothing when there is none (graphics-device label).
    GfxDevice* m_GfxDevice = nullptr;
    bool m_CleanedUp = false;
};

// The on-screen keyboard's re-show of a keyboard it marked while the frame could not show it;
// installed by the keyboard, run by PlayerRunDeferredKeyboardShow before every frame. Null: none.
using DeferredKeyboardShow = void (*)();
void SetDeferredKeyboardShow(DeferredKeyboardShow show);

// The frame's input step (motion sensors, then the touches' end of frame), installed by the input
// translation; PlayerUpdateInput runs it before every frame while the player runs. Null: none.
using FrameInputStep = void (*)();
void SetFrameInputStep(FrameInputStep step);
