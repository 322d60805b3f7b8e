#pragma once

#include <cstdint>

class Camera;
class RenderTexture;
class ReflectionProbeManager;
class Texture;
struct ReflectionProbeInfo;

// Step kinds of a realtime probe update.
enum ProbeUpdateKind : int32_t
{
    // Render the masked faces (or the planar view) into the work texture.
    kProbeUpdateRenderFaces = 0,
    // Blur mip level 1.
    kProbeUpdateBlurFirstMip = 1,
    // Blur the remaining levels, then copy the result and refresh the probe's entry.
    kProbeUpdateFinish = 2,
    // The whole update at once, once per reflection bounce.
    kProbeUpdateWhole = 3,
};

struct ProbeUpdateRequest
{
    ReflectionProbeInfo* probe;
    // Bit i: cube face i; 63 all six.
    int32_t faceMask;
    int32_t kind;
};

// Work textures of one update in flight, pooled by their set-up.
struct ProbeRenderState
{
    uint64_t hash[2] = {0, 0};
    uint8_t free = 1;
    RenderTexture* textureA = nullptr;
    RenderTexture* textureB = nullptr;
    uint8_t ownsTextures = 0;
};

// Requests the probe's next render; time slicing 2 renders it whole at the next update, 1 one
// face per frame, others all faces in one frame. Returns the frame the request was made at (the
// earlier one while the probe is still in progress, unless forced).
int32_t RequestProbeRender(ReflectionProbeManager& manager, ReflectionProbeInfo& probe, int32_t timeSlicing,
                           int32_t targetTexture, bool force);
void RequestProbeRenderImmediate(ReflectionProbeManager& manager, ReflectionProbeInfo& probe);
// Kind 3 goes to the immediate requests (once per probe), the others to the time-sliced queue.
void QueueProbeUpdateRequest(ReflectionProbeManager& manager, int32_t kind, ReflectionProbeInfo& probe,
                             int32_t faceMask);
// Every-frame realtime probes ask for their next render.
void RequestEveryFrameProbes(ReflectionProbeManager& manager);
// Nothing while the quality level turns realtime probes off; else every immediate request and the
// front of the queue. True when a probe finished.
bool ProcessProbeUpdateRequests(ReflectionProbeManager& manager);
void ExecuteProbeUpdateRequest(ReflectionProbeManager& manager, const ProbeUpdateRequest& request);
// The frame's probe work, after the off-screen cameras: requests, entries, the queue.
bool UpdateReflectionProbes(ReflectionProbeManager& manager);

// The hidden "Reflection Probes Camera", made on first use.
Camera* GetProbeCamera(ReflectionProbeManager& manager);
// The set-up hash of a probe's work textures: device, type, resolution, HDR and colour space.
void ComputeProbeRenderStateHash(const ReflectionProbeInfo& probe, uint64_t hash[2]);
ProbeRenderState* AcquireProbeRenderState(ReflectionProbeManager& manager, ReflectionProbeInfo& probe);
void ReleaseProbeRenderStates(ReflectionProbeManager& manager, bool deleteTextures);
RenderTexture* CreateProbeRenderTexture(const ReflectionProbeInfo& probe, bool mipMaps);
// Probe textures have mip levels where shaders can read them: the texture-LOD extension on
// OpenGL ES 2, a shader level above 20 elsewhere.
bool ProbeTexturesUseMipmaps();
// The probe's cube entry samples the texture (null: the black cube) with its decode values.
void SetProbeTextureOverride(ReflectionProbeManager& manager, ReflectionProbeInfo& probe, const Texture* texture);
// How many probe renders are in progress (the sky's sun is black inside them).
int32_t GetRealtimeProbeRenderCount();
