#pragma once

#include <cstdint>

// Display refreshes per frame for a target frame rate: 60 / fps truncated, at least 1; 1 for a
// rate of 0 or less (60 -> 1, 30 -> 2, 25 -> 2, 20 -> 3, 45 -> 1, 1 -> 60).
int32_t FrameIntervalForFrameRate(int32_t framesPerSecond);
// Input is pumped between frames only at full rate, with more than one processor, before 10.0.
bool ShouldAcceptInputBetweenFrames(int32_t frameInterval, int processorCount, bool systemAtLeast10_0);
// The target frame rate the display link runs at: 30 for 0 or less, at most 60.
int32_t ClampTargetFrameRate(int32_t targetFrameRate);
