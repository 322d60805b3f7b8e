#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// A costly scene effect whose quality the frame-rate guard sets: two whole-number settings and a
// fractional one.
class GuardedEffect : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(GuardedEffect, KestrumEngine::CorvaneBehaviour)

public:
    int32_t firstSetting = 0;
    float secondSetting = 0.0f;
    int32_t thirdSetting = 0;
};

// Keeps a costly effect on only while the device keeps up: once the smoothed frame rate has stayed
// below the minimum for a number of frames in a row, the effect is switched off for good.
class FrameRateGuard : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(FrameRateGuard, KestrumEngine::CorvaneBehaviour)

public:
    void Update();
    // One frame at the rate: a slow one adds to the run of slow frames, a fast one ends it.
    void CountFrame(float framesPerSecond);
    void OnEnable();

    GuardedEffect* target = nullptr;
    bool applySettings = false;
    float minFrameRate = 30.0f;
    int32_t badFramesLimit = 10;
    float settingA = 1.0f;
    float settingB = 3.0f;
    float settingC = 2.0f;
    bool tripped = false;
    int32_t badFrames = 0;
};
