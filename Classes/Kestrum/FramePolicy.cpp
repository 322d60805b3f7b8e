/*
 * Turns frame rates into refresh intervals and limits with pure functions that share no state.
 */
#include "Classes/Kestrum/FramePolicy.h"

int32_t FrameIntervalForFrameRate(int32_t framesPerSecond)
{
    if (framesPerSecond <= 0)
        return 1;
    const auto interval = static_cast<int32_t>(60.0f / static_cast<float>(framesPerSecond));
    // Rates above 60 truncate to 0, as 120 gives 0.5, so 1 is returned.
    return interval < 1 ? 1 : interval;
}

bool ShouldAcceptInputBetweenFrames(int32_t frameInterval, int processorCount, bool systemAtLeast10_0)
{
    return frameInterval == 1 && processorCount > 1 && !systemAtLeast10_0;
}

int32_t ClampTargetFrameRate(int32_t targetFrameRate)
{
    if (targetFrameRate <= 0)
        return 30;
    return targetFrameRate > 60 ? 60 : targetFrameRate;
}
