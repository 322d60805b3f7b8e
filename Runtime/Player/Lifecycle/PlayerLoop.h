#pragma once

#include <cstdint>

// Where the frame's time went, in monotonic clock ticks; reset after every present.
struct PlayerFrameTimings
{
    int64_t fixedBehaviourTime;
    int64_t physicsTime;
    int64_t behaviourTime;
    int64_t delayedCallTime;
    int64_t skinningTime;
    int64_t animationTime;
    int64_t renderTime;
    int32_t fixedStepCount;
};

// One frame of the whole engine, on the main thread. The platform passes batchMode false and
// renderFrame true; a headless run passes batchMode true (cameras are updated, nothing is drawn).
void PlayerLoop(bool batchMode, bool renderFrame);
// While false, the loop's frames update the cameras as batch-mode frames do and draw nothing (a run
// that looks at a few frames draws only those), except a frame whose end a call waits for, which a
// script may read back; the renderers' visibility stays as the last drawn frame left it, all else
// in them unchanged. True until set.
void SetFramesDrawn(bool drawn);

// The frame rate the loop aims at: the screen's refresh rate over vSyncCount when that is 1 or
// more, else the script-set target; kept within (0, 1000], 0 or less meaning no limit (1000).
float ComputeTargetFrameRate(int32_t vSyncCount);
void ApplyTargetFrameRateAndUpdateTime();
// -1 (no target) until a script sets one.
int32_t GetTargetFrameRate();
void SetTargetFrameRate(int32_t rate);
// Called by SetTargetFrameRate so the platform's frame clock follows the new rate.
typedef void (*TargetFrameRateListener)(int32_t rate);
void SetTargetFrameRateListener(TargetFrameRateListener listener);

void UpdateMouseInScreen();
void RenderFrame(bool endAndPresent);
void RenderOverlays(int32_t displayIndex);
void RunEndOfFrameCallbacks();
void PresentFrame();
// 1: always present; 0: present only while no frame has been presented since the last resolution
// change.
void PresentIfRendered(int32_t mode);

PlayerFrameTimings* GetPlayerFrameTimings();
// The frame flags, for the platform layer and tests.
bool IsFrameRendered();
bool IsFramePresentedOnce();
