#pragma once

#include "Classes/Kestrum/PlayerEntryPoints.h"

#include <string>
#include <vector>

namespace kestrum::test
{
// Records the pause changes asked of the player ("Pause", "Resume"); the other entry points do
// nothing. Enough for the shell's views that pause the game while they cover it.
class PauseRecordingPlayer : public IPlayerEntryPoints
{
public:
    void PlayerParseCommandLine(int, const char* const*) override {}
    void PlayerInitNoGraphics(const char*) override {}
    void PlayerInitGraphics() override {}
    void PlayerLoadFirstScene() override {}
    void PlayerLoopTick() override {}
    void PlayerUpdateInput() override {}
    void PlayerSetFocus(bool) override {}
    void PlayerSetPaused(bool paused) override { pauses.push_back(paused ? "Pause" : "Resume"); }
    bool PlayerIsPaused() override { return !pauses.empty() && pauses.back() == "Pause"; }
    void PlayerWillPause() override {}
    void PlayerWillResume() override {}
    int32_t PlayerGetRenderingAPIs(int32_t, int32_t*) override { return 0; }
    void PlayerCleanup() override {}
    int32_t PlayerGetTargetFrameRate() override { return 60; }
    void PlayerRunDeferredKeyboardShow() override {}
    int32_t PlayerGetAppBackgroundBehavior() override { return 0; }

    std::vector<std::string> pauses;
};
}
