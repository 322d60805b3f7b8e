#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Jobs/JobTypes.h"
#include "Runtime/Rendering/Culling/VisibleNode.h"

#include <cstdint>

struct ActiveLights;
struct JobRange;

// One light of a node's list: its index in the active-light list and how much it matters.
struct ForwardLightPair
{
    int32_t lightIndex;
    float importance;
};

// The per-object light lists: the lights of node i are pairs [offsets[i], offsets[i + 1]),
// most important first.
struct ForwardLightLists
{
    ForwardLightLists() : offsets(MemoryLabel::TempJobAlloc), lights(MemoryLabel::TempJobAlloc) {}

    dynamic_array<int32_t> offsets;
    dynamic_array<ForwardLightPair> lights;
};

// Whether a node drawn on a deferred path still needs forward lights: one of its materials is
// transparent or has no pass of the path's deferred kind.
typedef bool NodeNeedsLightsFunction(const VisibleNode& node, int32_t renderingPath);

// The lightmap switches captured for the jobs: baked and realtime lightmaps in use.
struct ForwardLightmapFlags
{
    bool bakedLightmaps = false;
    bool realtimeLightmaps = false;
};

// The switches of the scene's lightmap settings (none without them).
ForwardLightmapFlags CaptureLightmapFlags();

// Schedules the slices that build the lists and the step that joins them, behind the fence.
// Nothing is scheduled without visible nodes or active lights. The nodes and lights must stay
// until the fence completes; the combine step frees every job record.
void ScheduleForwardLightAssignment(JobFence& fence, int32_t renderingPath, dynamic_array<VisibleNode>& nodes,
                                    const ActiveLights& lights, const ForwardLightmapFlags& lightmapFlags,
                                    NodeNeedsLightsFunction* needsLights, ForwardLightLists& output);

// Slices of about 500 node-light tests; the output holds kMaxJobSlices entries.
int SplitForwardLightSlices(JobRange* slices, int64_t nodeCount, int64_t lightCount);

// The order of a node's lights: higher importance first.
inline bool LightImportanceGreater(const ForwardLightPair& a, const ForwardLightPair& b)
{
    return a.importance > b.importance;
}

// The importance bias of a light's render mode: 0 auto, +1000 important, -1000 not important.
float GetLightRenderModeBias(int32_t renderMode);
