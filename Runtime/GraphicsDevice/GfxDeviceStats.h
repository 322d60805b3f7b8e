#pragma once

#include <cstdint>

// The per-frame counters of the device, kept together so that a frame's reset and the save and
// restore around nested rendering handle them as one.
struct GfxFrameCounters
{
    // Maintained by the back ends.
    int64_t indexUploadBytes;
    int64_t vertexUploadBytes;
    int32_t bufferUploads;
    // The back ends add 1 per DrawBuffers call.
    int32_t drawCalls;
    int32_t batches;
    int32_t triangles;
    int32_t primitives;
    int32_t vertices;
    // Batches, batched objects, batched primitives and batched vertices.
    int32_t dynamicBatching[4];
    int32_t staticBatching[4];
    int32_t setPassCalls;
    int32_t renderTargetChanges;
    int32_t shadowCasterDraws;
    // Copies of the current target into render textures.
    int32_t renderTextureGrabs;
    // Host-clock ticks spent between BeginDynamicBatching and EndDynamicBatching.
    uint64_t dynamicBatchingTicks;
    // Bytes of memory the frame used, by kind; the back ends choose the kinds.
    int64_t frameMemory[8];
};

// The statistics of a device: the frame counters, the screen's memory and the time measured
// between BeginStatsTiming and EndStatsTiming.
class GfxDeviceStats
{
public:
    GfxDeviceStats();
    // Stores the size; each of the other values only when it is not negative. Then screen memory =
    // width x height x (front bytes + max(1, samples) x (back bytes + depth bytes)).
    virtual void SetScreenParams(int32_t width, int32_t height, int32_t backBufferBytes, int32_t frontBufferBytes,
                                 int32_t depthBytes, int32_t samples);
    virtual ~GfxDeviceStats() = default;
    GfxDeviceStats(const GfxDeviceStats&) = default;
    GfxDeviceStats& operator=(const GfxDeviceStats&) = default;

    // Clears the counters; the screen values and the timing are kept.
    void ResetFrameCounters();
    // Copies the counters and the timed seconds (not the screen values or the running timing).
    void CopyCountersFrom(const GfxDeviceStats& other);

    void BeginTiming(double now);
    void EndTiming(double now);

    GfxFrameCounters counters;
    int32_t screenWidth;
    int32_t screenHeight;
    int32_t frontBufferBytesPerPixel;
    int32_t backBufferBytesPerPixel;
    int32_t depthBytesPerPixel;
    int32_t antiAliasingSamples;
    int32_t screenMemoryBytes;
    // Bytes of every created render texture, kept by the textures themselves (not a frame counter).
    int64_t renderTextureBytes = 0;
    double timingStart;
    float timedSeconds;
    bool timingActive;
};
