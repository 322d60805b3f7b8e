#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Jobs/JobTypes.h"
#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/CoreServices/Math/Vector4.h"
#include "Runtime/CoreServices/Threads/ThreadSharedObject.h"
#include "Runtime/Rendering/Culling/VisibleNode.h"
#include "Runtime/Rendering/Shadows/ShadowCullData.h"
#include "Runtime/Rendering/Shadows/ShadowMapRecord.h"
#include "Runtime/Rendering/Shadows/ShadowMapSetup.h"

#include <cstdint>

class RenderTexture;
class SharedLightData;
struct CullingOutput;
struct GlobalShaderState;

// One light's shadow map for one camera render: what the set-up job computes (matrices, cascades)
// from the copied camera data and the casters, and what the render command draws. Made with
// reference count 1 from temp-job memory; whoever ends its use gives it back once through the
// device's ReleaseAsyncCommandArg (or Release with the temp-job label when no device exists).
class ShadowMapJobHeader : public ThreadSharedObject
{
public:
    ShadowMapJobHeader();
    ~ShadowMapJobHeader() override;

    const CullingOutput* output = nullptr;
    int32_t activeLightIndex = -1;
    // A counted reference, released with the header.
    const SharedLightData* light = nullptr;
    ShadowCullData cullData;
    AABB receiverBounds;
    int32_t width = 0;
    int32_t height = 0;
    bool cube = false;
    int32_t resolutionShift = 0;
    int32_t format = 0;
    Vector3f casterMin;
    Vector3f casterMax;
    // The casters as the render loops draw nodes; their transforms are copied on the main thread.
    dynamic_array<VisibleNode> casters;
    // Per caster, bit k set while cascade (or face) k may hold its shadow; all bits to start.
    dynamic_array<int32_t> casterMasks;
    int32_t lightType = 0;
    float range = 0.0f;
    int32_t shadowType = 0;
    float bias = 0.0f;
    float normalBias = 0.0f;
    Vector3f lightPosition;
    Vector3f lightDirection;
    RenderTexture* shadowMap = nullptr;
    GlobalShaderState* keywordState = nullptr;
    JobFence setupFence;
    // Per cascade (directional) or face (point; 6); the spot light uses entry 0.
    Matrix4x4f views[kShadowCubeFaceCount];
    Matrix4x4f projections[kShadowCubeFaceCount];
    bool cascadeValid[kMaxShadowCascades] = {};
    Vector2f texelSize[kMaxShadowCascades];
    Matrix4x4f worldToShadow[kMaxShadowCascades];
    Vector4f splitSpheres[kMaxShadowCascades];
    float splitDistances[kMaxShadowCascades + 1] = {};
    // Where each cascade's slice of the view starts, before stable fit moves the split far distances
    // out to the spheres; -1: at the split distance.
    float cascadeSliceNear[kMaxShadowCascades] = {-1.0f, -1.0f, -1.0f, -1.0f};
    float splitRatios[kMaxShadowCascades + 1] = {};
    int32_t cascadeColumns = 1;
    int32_t cascadeRows = 1;
    int32_t cascadeWidth = 0;
    int32_t cascadeHeight = 0;
    int32_t cascadeCount = 1;
};

// Main thread: a shadow map job for the active light of the cull, its casters gathered and its
// set-up scheduled; null when the receivers are empty, no renderer casts a shadow, or the map
// would be unusable (unsupported format, under 5 texels after the memory budget).
ShadowMapJobHeader* PrepareShadowMapJob(CullingOutput& output, int32_t activeLightIndex, const AABB& receiverBounds);
// Job: the light's matrices and cascades from the copied data.
void SetupShadowMapJob(void* header);
// Takes a pooled "Shadowmap" texture, waits for the set-up and draws the casters into it through
// the device's asynchronous command; null when the texture cannot be made.
RenderTexture* RenderShadowMap(ShadowMapJobHeader& header, GlobalShaderState& keywordState);
// The device command body: clears the map and draws every cascade or face.
void RenderShadowMapCommand(void* header);
// Draws the casters of the cascade (or face) whose bounds pass the planes (count 0: all) with their
// shadow-caster passes, in the order of their draw keys.
void DrawShadowCasters(ShadowMapJobHeader& header, int cascadeIndex, const Plane* planes, int planeCount);
// Directional lights: clears a caster's cascade bits where the cascade cannot hold its shadow (under
// stable fit beyond the cascade's sphere in the light's plane; with several cascades outside the
// region between the cascade's split distances).
void ComputeCasterCascadeMasks(ShadowMapJobHeader& header);
// Hands each renderer type's casters of the job to that type's visibility callbacks, with the
// camera manager's current camera (main thread).
void ReportShadowCastersByType(const ShadowMapJobHeader& header);

// One shadow-caster draw: bits 0-13 the caster's depth in the camera's shadow view, 16-31 its
// batching key, 32-62 the material's shadow-caster state key, 63 two-sided casting.
struct ShadowDrawKey
{
    uint64_t key = 0;
    int32_t casterIndex = 0;
    int32_t materialSlot = 0;
};
uint64_t MakeShadowDrawKey(float depth, int32_t batchingKey, uint32_t stateKey, bool twoSided);
// Two casters' LOD fades let them share a batch: the same sign, and for fades from 0 up the same
// sixteenth, for negative (percentage) fades a difference of at most 1e-6.
bool ShadowLODFadesBatch(float previous, float next);
// Renderers of types 5 to 8 face the camera or the light by themselves: their casters draw
// without the normal bias.
bool ShadowCasterDrawsWithoutNormalBias(uint8_t rendererType);
// Gives the header back through the device (once).
void ReleaseShadowMapJob(ShadowMapJobHeader* header);
// What receivers sample the finished map with.
ShadowMapRecord MakeShadowMapRecord(const ShadowMapJobHeader& header);
