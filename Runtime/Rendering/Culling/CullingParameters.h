#pragma once

#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/Rendering/Culling/CullingGeometry.h"
#include "Runtime/Rendering/Culling/SceneNode.h"
#include "Runtime/Rendering/Geometry/PlaneQueries.h"

#include <cstdint>

struct LODCullingData;

constexpr int kRendererListCount = 5;
constexpr int kCullingLayerCount = 32;
constexpr int kMaxCullingPlanes = 12;
constexpr int kCullingPlaneGroupCount = kMaxCullingPlanes / 4;

// One renderer list of the renderer scene: nodes and their bounds side by side.
struct RendererList
{
    const SceneNode* nodes = nullptr;
    const AABB* bounds = nullptr;
    int32_t count = 0;
};

enum LayerCullMode : int32_t
{
    kLayerCullNone = 0,
    kLayerCullPlanar = 1,
    kLayerCullSpherical = 2,
};

// Four planes transposed for testing a box against all of them in one step.
typedef PlaneGroup CullingPlaneGroup;

// May shrink the surviving index list of one slice; count is updated in place.
typedef void CustomCullFunction(void* userData, const SceneNode* nodes, const AABB* bounds, int32_t* indices,
                                int32_t& count);

// What one cull tests against; read-only while the culling jobs run.
struct CullingParameters
{
    uint32_t cullingMask = 0xFFFFFFFFu;
    Plane cullingPlanes[kMaxCullingPlanes] = {};
    int32_t cullingPlaneCount = 0;
    CullingPlaneGroup planeGroups[kCullingPlaneGroupCount] = {};
    float layerCullDistances[kCullingLayerCount] = {};
    int32_t layerCullMode = kLayerCullNone;
    Vector3f position = Vector3f(0, 0, 0);
    // Planar layer culling: the plane (normal, offset + layer distance) bounds each layer.
    Vector3f layerFarCullNormal = Vector3f(0, 0, 0);
    float layerFarCullOffset = 0.0f;
    const LODCullingData* lodData = nullptr;
    int32_t lodDataCount = 0;
    RendererList renderers[kRendererListCount];
    CustomCullFunction* customCull = nullptr;
    void* customCullUserData = nullptr;
    // The scene's occlusion data is not used on this host: culling always tests the planes.
    bool occlusionEnabled = false;
    bool cullLights = false;
    bool forwardPath = true;
    int32_t renderingPath = 1;
};

// Copies the planes (at most kMaxCullingPlanes) and prepares their transposed groups; unused
// entries of the last group never reject a box.
void SetCullingPlanes(CullingParameters& parameters, const Plane* planes, int count);
