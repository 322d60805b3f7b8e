/*
 * Builds, for each visible node, the list of active lights that reach it, ordered by importance.
 * ScheduleForwardLightAssignment prepares one heap-allocated job on the calling thread and splits
 * the nodes into slices; AssignForwardLights fills a private list per slice, so slices need no
 * locks; CombineForwardLights joins the lists in slice order and frees the job. The node array,
 * the lights and the output are held by pointer, so they must stay alive and unresized until the
 * fence completes.
 */
#include "Runtime/Rendering/Culling/ForwardLights.h"

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Jobs/JobRanges.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Rendering/BaseRenderer.h"
#include "Runtime/Rendering/Culling/CullingGeometry.h"
#include "Runtime/Rendering/Lighting/ActiveLights.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr int64_t kNodeLightTestsPerSlice = 500;
constexpr size_t kReservedLightsPerNode = 5;
constexpr int kDirectionalLightType = 1;
constexpr float kShadowedDirectionalBoost = 16.0f;
constexpr uint16_t kFirstUnusedLightmapIndex = 65534;

// One scheduling: the inputs, the per-slice lists and the slices' offsets. Freed by the combine.
struct ForwardLightJob
{
    // Both arrays start uninitialised: scheduling writes needsLights for all nodes, and the slices
    // write nodeOffsets.
    explicit ForwardLightJob(size_t nodeCount)
        : needsLights(MemoryLabel::TempJobAlloc),
          nodeOffsets(MemoryLabel::TempJobAlloc)
    {
        needsLights.resize_uninitialized(nodeCount);
        nodeOffsets.resize_uninitialized(nodeCount);
        for (auto& list : sliceLights)
            list.set_memory_label(MemoryLabel::TempJobAlloc);
    }

    int32_t renderingPath;
    dynamic_array<VisibleNode>* nodes;
    const ActiveLights* lights;
    ForwardLightmapFlags lightmapFlags;
    ForwardLightLists* output;
    dynamic_array<uint8_t> needsLights;
    // Each node's offset within its slice's list.
    dynamic_array<int32_t> nodeOffsets;
    int32_t sliceCount;
    JobRange slices[kMaxJobSlices];
    dynamic_array<ForwardLightPair> sliceLights[kMaxJobSlices];
};

// A light whose isBaked is not 1 is never skipped. Otherwise a renderer with a lightmap index
// drops it at once; without one, the light is dropped only outside path 0, with no realtime
// lightmap index, and when the renderer's lightmapping state matches an enabled flag.
bool SkipsBakedLight(const ActiveLight& light, const BaseRenderer& renderer, const ForwardLightJob& job)
{
    if (light.isBaked != 1)
        return false;
    if (renderer.GetLightmapIndex() < kFirstUnusedLightmapIndex)
        return true;
    if (job.renderingPath == 0 || renderer.GetRealtimeLightmapIndex() < kFirstUnusedLightmapIndex)
        return false;
    const int32_t state = renderer.GetLightmappingState();
    return (state == 1 && job.lightmapFlags.bakedLightmaps) || (state == 2 && job.lightmapFlags.realtimeLightmaps);
}

bool SpotReachesNode(const ActiveLight& light, const VisibleNode& node)
{
    // The cheap world-box test comes first, so the matrix work below runs only for pairs that
    // overlap.
    if (!IntersectAABBAABB(light.worldBounds, node.worldAABB))
        return false;
    const SharedLightData& data = *light.lightData;
    const float range = data.m_Range;
    Matrix4x4f clip;
    // The near distance has to stay above 0 for the projection to work: a range of 100 gives
    // 0.001, and ranges up to 10 give the 0.0001 floor.
    clip.SetPerspectiveCotan(data.GetCotanHalfSpotAngle(), std::max(range * 0.00001f, 0.0001f), range);
    Matrix4x4f flip;
    // The projection looks down -z while the light looks down its local +z, so z is mirrored
    // before projecting.
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    Matrix4x4f lightToClip;
    MultiplyMatrices4x4(clip, flip, lightToClip);
    Matrix4x4f worldToClip;
    MultiplyMatrices4x4(lightToClip, data.m_WorldToLocal, worldToClip);
    Matrix4x4f nodeToClip;
    // Going from node space straight to the light's clip space yields planes in node space, so the
    // node's local box can be tested, which usually fits tighter than its world box.
    MultiplyMatrices4x4(worldToClip, node.worldMatrix, nodeToClip);
    Plane planes[kFrustumPlaneCount];
    ExtractProjectionPlanes(nodeToClip, planes);
    return IntersectAABBPlanes(node.localAABB, planes, kFrustumPlaneCount);
}

bool PointReachesNode(const ActiveLight& light, const VisibleNode& node)
{
    if (!IntersectAABBSphere(node.worldAABB, light.sphereCenter, light.sphereRadius))
        return false;
    // The finer test in the node's space; the smallest axis scale keeps it conservative.
    Matrix4x4f worldToNode;
    // A matrix that cannot be inverted rules out the finer test, so the result of the world-space
    // test stands.
    if (!Matrix4x4f::InvertAffine(node.worldMatrix, worldToNode))
        return true;
    const Matrix4x4f& m = worldToNode;
    const Vector3f& c = light.sphereCenter;
    const Vector3f local(m[0] * c.x + m[4] * c.y + m[8] * c.z + m[12], m[1] * c.x + m[5] * c.y + m[9] * c.z + m[13],
                         m[2] * c.x + m[6] * c.y + m[10] * c.z + m[14]);
    const Matrix4x4f& w = node.worldMatrix;
    const float minScale = std::min({Magnitude(Vector3f(w[0], w[1], w[2])), Magnitude(Vector3f(w[4], w[5], w[6])),
                                     Magnitude(Vector3f(w[8], w[9], w[10]))});
    // Written as a negation so that a NaN scale also ends here, before the division.
    if (!(minScale > 0.0f))
        return true;
    // With axis scales 2, 4 and 5, a radius of 10 becomes 5 in node space, the largest of the
    // three candidates.
    return IntersectAABBSphere(node.localAABB, local, light.sphereRadius / minScale);
}

// Directional lights ignore distance and are boosted when they cast shadows. Others fade with the
// distance to the centre of the node's box: the factor is 1 at the light, 1 / 7.25 at half the
// range and 1 / 26 at the full range. The render mode bias is added last, so the falloff does not
// scale it.
float Importance(const ActiveLight& light, const VisibleNode& node)
{
    const SharedLightData& data = *light.lightData;
    float importance = light.importanceBase;
    if (data.m_Type == kDirectionalLightType)
    {
        if (data.m_Shadows.m_Type != 0)
            importance *= kShadowedDirectionalBoost;
    }
    else
    {
        const float squaredDistance = SqrMagnitude(node.worldAABB.m_Center - data.m_WorldPosition);
        const float squaredRange = data.m_Range * data.m_Range;
        importance *= 1.0f / (25.0f * squaredDistance / squaredRange + 1.0f);
    }
    return importance + GetLightRenderModeBias(light.renderMode);
}

void AssignForwardLights(void* userData, unsigned sliceIndex)
{
    ForwardLightJob& job = *static_cast<ForwardLightJob*>(userData);
    const JobRange& range = job.slices[sliceIndex];
    dynamic_array<ForwardLightPair>& list = job.sliceLights[sliceIndex];
    list.reserve(static_cast<size_t>(range.count) * kReservedLightsPerNode);
    const ActiveLights& lights = *job.lights;
    for (int64_t i = range.start; i < range.start + range.count; ++i)
    {
        VisibleNode& node = (*job.nodes)[static_cast<size_t>(i)];
        // The offset is stored before a node can be skipped, so a node that needs no lights still
        // gets a valid, empty range.
        job.nodeOffsets[static_cast<size_t>(i)] = static_cast<int32_t>(list.size());
        node.offScreenLightReached = 0;
        if (job.needsLights[static_cast<size_t>(i)] == 0)
            continue;
        const BaseRenderer& renderer = *node.renderer;
        const int32_t layer = renderer.GetLayer();
        // A layer outside 0 to 31 gets no bit, so such a node receives no lights.
        const uint32_t layerBit = (layer >= 0 && layer < 32) ? (1u << layer) : 0u;
        const size_t first = list.size();
        size_t index = 0;
        for (int group = 0; group < kLightGroupCount; ++group)
        {
            // index runs on across the groups, because the light array holds them one after the
            // other. It advances in the loop header so that a skipped light still counts;
            // otherwise later pairs would name the wrong light.
            for (int32_t k = 0; k < lights.groupCounts[group]; ++k, ++index)
            {
                const ActiveLight& light = lights.lights[index];
                if ((static_cast<uint32_t>(light.cullingMask) & layerBit) == 0 || SkipsBakedLight(light, renderer, job))
                    continue;
                const bool spot = group == kLightGroupSpotOnScreen || group == kLightGroupSpotOffScreen;
                const bool point = group == kLightGroupPointOnScreen || group == kLightGroupPointOffScreen;
                if ((spot && !SpotReachesNode(light, node)) || (point && !PointReachesNode(light, node)))
                    continue;
                list.push_back(ForwardLightPair{static_cast<int32_t>(index), Importance(light, node)});
                // This comparison depends on the off-screen groups coming last in the group order.
                if (group >= kLightGroupSpotOffScreen)
                    node.offScreenLightReached = 1;
            }
        }
        // Only this node's part is sorted. Its start is kept as an index because pushing may move
        // the storage.
        std::sort(list.begin() + first, list.end(), LightImportanceGreater);
    }
}

// Turns slice offsets into global ones and adds a closing entry, so node i owns the lights from
// offsets[i] up to offsets[i + 1]. Nodes with 3 and 0 lights in one slice and 2 in the next give
// offsets 0, 3, 3, 5.
void CombineForwardLights(void* userData)
{
    ForwardLightJob* job = static_cast<ForwardLightJob*>(userData);
    ForwardLightLists& output = *job->output;
    const size_t nodeCount = job->nodes->size();
    size_t total = 0;
    for (int32_t s = 0; s < job->sliceCount; ++s)
        total += job->sliceLights[s].size();
    output.lights.clear();
    output.lights.reserve(total);
    output.offsets.resize_uninitialized(nodeCount + 1);
    int32_t running = 0;
    for (int32_t s = 0; s < job->sliceCount; ++s)
    {
        const JobRange& range = job->slices[s];
        for (int64_t i = range.start; i < range.start + range.count; ++i)
            output.offsets[static_cast<size_t>(i)] = running + job->nodeOffsets[static_cast<size_t>(i)];
        const dynamic_array<ForwardLightPair>& list = job->sliceLights[s];
        if (!list.empty())
            memcpy(output.lights.insert_uninitialized(output.lights.size(), list.size()), list.data(),
                   list.size() * sizeof(ForwardLightPair));
        running += static_cast<int32_t>(list.size());
    }
    output.offsets[nodeCount] = running;
    KS_DELETE(job, MemoryLabel::TempJobAlloc);
}
}

float GetLightRenderModeBias(int32_t renderMode)
{
    if (renderMode == 1)
        return 1000.0f;
    if (renderMode == 2)
        return -1000.0f;
    return 0.0f;
}

int SplitForwardLightSlices(JobRange* slices, int64_t nodeCount, int64_t lightCount)
{
    // With 100 nodes and 20 lights there are 2000 tests, so 4 slices of 25 nodes are aimed for.
    // With many lights the division can reach 0, and the minimum of 1 keeps at least one node per
    // slice.
    const int64_t tests = lightCount * nodeCount;
    const int64_t sliceTarget = (tests + kNodeLightTestsPerSlice - 1) / kNodeLightTestsPerSlice;
    const int64_t nodesPerSlice = std::max<int64_t>(1, nodeCount / std::max<int64_t>(1, sliceTarget));
    return SplitJobRange(slices, nodeCount, nodesPerSlice);
}

void ScheduleForwardLightAssignment(JobFence& fence, int32_t renderingPath, dynamic_array<VisibleNode>& nodes,
                                    const ActiveLights& lights, const ForwardLightmapFlags& lightmapFlags,
                                    NodeNeedsLightsFunction* needsLights, ForwardLightLists& output)
{
    const size_t nodeCount = nodes.size();
    const size_t lightCount = lights.lights.size();
    // With no nodes or no lights, nothing is scheduled and the output keeps what it held, so
    // callers cannot count on fresh offsets.
    if (nodeCount == 0 || lightCount == 0)
        return;
    ForwardLightJob* job = KS_NEW(ForwardLightJob, MemoryLabel::TempJobAlloc)(nodeCount);
    job->renderingPath = renderingPath;
    job->nodes = &nodes;
    job->lights = &lights;
    job->lightmapFlags = lightmapFlags;
    job->output = &output;
    // The callback runs here on the calling thread, never inside a job, and only for rendering
    // paths from 2 up.
    for (size_t i = 0; i < nodeCount; ++i)
        job->needsLights[i] =
            (renderingPath < 2 || needsLights == nullptr || needsLights(nodes[i], renderingPath)) ? 1 : 0;

    job->sliceCount =
        SplitForwardLightSlices(job->slices, static_cast<int64_t>(nodeCount), static_cast<int64_t>(lightCount));
    // From here on the job belongs to the combine step, which deletes it, so it must not be
    // touched after this call.
    ScheduleJobForEach(fence, &AssignForwardLights, job, job->sliceCount, &CombineForwardLights);
}
