/*
 * Holds the arithmetic behind a device's statistics: screen memory, frame counters and timed
 * seconds. The counters are cleared as one block, while the seconds add up over BeginTiming and
 * EndTiming pairs and are not touched by that reset.
 */
#include "Runtime/GraphicsDevice/GfxDeviceStats.h"

#include <algorithm>
#include <cstring>

// The starting memory follows the formula of SetScreenParams: 4 + max(1, 0) x (4 + 4) = 12 bytes a
// pixel.
GfxDeviceStats::GfxDeviceStats()
    : screenWidth(64),
      screenHeight(64),
      frontBufferBytesPerPixel(4),
      backBufferBytesPerPixel(4),
      depthBytesPerPixel(4),
      antiAliasingSamples(0),
      screenMemoryBytes(64 * 64 * 12),
      timingStart(0.0),
      timedSeconds(0.0f),
      timingActive(false)
{
    // The initialiser list leaves the counters out, so they are zeroed here.
    ResetFrameCounters();
}

void GfxDeviceStats::SetScreenParams(int32_t width, int32_t height, int32_t backBufferBytes, int32_t frontBufferBytes,
                                     int32_t depthBytes, int32_t samples)
{
    screenWidth = width;
    screenHeight = height;
    if (backBufferBytes >= 0)
        backBufferBytesPerPixel = backBufferBytes;
    if (frontBufferBytes >= 0)
        frontBufferBytesPerPixel = frontBufferBytes;
    if (depthBytes >= 0)
        depthBytesPerPixel = depthBytes;
    if (samples >= 0)
        antiAliasingSamples = samples;
    // In 64 bits, then kept in the 32-bit field (a screen beyond 2 GB does not exist here).
    const int64_t perPixel =
        int64_t(frontBufferBytesPerPixel) +
        int64_t(std::max(1, antiAliasingSamples)) * (int64_t(backBufferBytesPerPixel) + int64_t(depthBytesPerPixel));
    // For example, 1920 x 1080 with 4 bytes for each buffer and 4 samples is 4 + 4 x 8 = 36 bytes
    // a pixel, 74649600 in all.
    screenMemoryBytes = static_cast<int32_t>(int64_t(width) * int64_t(height) * perPixel);
}

void GfxDeviceStats::ResetFrameCounters()
{
    memset(&counters, 0, sizeof(counters));
}

void GfxDeviceStats::CopyCountersFrom(const GfxDeviceStats& other)
{
    counters = other.counters;
    timedSeconds = other.timedSeconds;
}

void GfxDeviceStats::BeginTiming(double now)
{
    timingActive = true;
    timingStart = now;
}

void GfxDeviceStats::EndTiming(double now)
{
    timingActive = false;
    timedSeconds += static_cast<float>(now - timingStart);
}
