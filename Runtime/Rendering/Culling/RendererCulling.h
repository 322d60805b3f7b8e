#pragma once

#include "Runtime/CoreServices/Jobs/JobTypes.h"
#include "Runtime/Rendering/Culling/CullingParameters.h"

// The surviving node indices of one renderer list.
struct RendererCullList
{
    int32_t* indices = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};

// The layer is in the mask, the renderer is there and enabled, and a node in a LOD group belongs
// to a level its group currently shows. Indices out of the LOD and layer tables fail.
bool IsNodeCullable(const SceneNode& node, const CullingParameters& parameters);
// Keeps the indices whose boxes lie inside every plane; returns the new count.
int32_t CullNodesByPlanes(const CullingParameters& parameters, const AABB* bounds, int32_t* indices, int32_t count);
bool PassesLayerCullDistance(const SceneNode& node, const AABB& bounds, const CullingParameters& parameters);

// One job per slice of at least 256 nodes for each non-empty list, combined per list; the fence
// completes when every list holds its visible indices in node order. The output arrays must hold
// each list's node count. Lists of fewer than 256 nodes together are culled on the calling thread
// once the dependency is done, and the fence stays clear.
void CullRendererLists(JobFence& fence, const JobFence& dependsOn, const CullingParameters& parameters,
                       RendererCullList outputs[kRendererListCount]);
