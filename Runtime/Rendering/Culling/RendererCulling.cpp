/*
 * Reduces each renderer list to the indices of the nodes a camera can see. CullRendererLists
 * splits every non-empty list into slices; each slice writes its survivors at its own start in the
 * shared index array, and a combine step then closes the gaps, which keeps node order without
 * locks. Small scenes run the same two steps directly on the calling thread. The planes must have
 * gone through SetCullingPlanes first, since the box tests read the groups of four it fills.
 */
#include "Runtime/Rendering/Culling/RendererCulling.h"

#include "Runtime/CoreServices/Jobs/CombinedJobFence.h"
#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Jobs/JobRanges.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Rendering/RenderLoops/LODGroupManager.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr int64_t kMinimumNodesPerCullSlice = 256;

// One list's culling: its slices and what each kept. Freed by the combine step.
struct CullListJob
{
    // These three are borrowed, so the parameters, the lists and the outputs must stay in place
    // until the fence completes.
    const CullingParameters* parameters;
    const RendererList* list;
    RendererCullList* output;
    int32_t sliceCount;
    JobRange slices[kMaxJobSlices];
    // Each slice writes only its own entry, so the workers need no lock.
    int32_t survivors[kMaxJobSlices];
};

void CullRendererListSlice(void* userData, unsigned sliceIndex)
{
    CullListJob& job = *static_cast<CullListJob*>(userData);
    const CullingParameters& parameters = *job.parameters;
    const RendererList& list = *job.list;
    const JobRange& range = job.slices[sliceIndex];
    int32_t* out = job.output->indices + range.start;
    // Rounds up to whole groups: 6 planes give (6 + 3) / 4 = 2 groups, so 8 planes are tested and
    // the last two are padding that rejects nothing.
    const int groups = (parameters.cullingPlaneCount + 3) / 4;
    // One pass per node: the cheap node test first, then the planes, then the layer distance.
    int32_t kept = 0;
    for (int64_t i = range.start; i < range.start + range.count; ++i)
    {
        const SceneNode& node = list.nodes[i];
        if (!IsNodeCullable(node, parameters))
            continue;
        const AABB& box = list.bounds[i];
        if (AABBInPlaneGroups(box, parameters.planeGroups, groups * 4) &&
            PassesLayerCullDistance(node, box, parameters))
            out[kept++] = static_cast<int32_t>(i);
    }
    // The callback sees only this slice's survivors, though the indices still count from the start
    // of the list. Slices can run at the same time, so it must cope with parallel calls.
    if (parameters.customCull != nullptr)
        parameters.customCull(parameters.customCullUserData, list.nodes, list.bounds, out, kept);
    job.survivors[sliceIndex] = kept;
}

// Slices are joined in ascending order, and the write position never passes the start of the next
// slice, so no unread survivor is overwritten.
void CombineCulledRanges(void* userData)
{
    CullListJob* job = static_cast<CullListJob*>(userData);
    int32_t* indices = job->output->indices;
    int32_t total = job->survivors[0];
    for (int32_t s = 1; s < job->sliceCount; ++s)
    {
        const int32_t kept = job->survivors[s];
        // With slices starting at 0 and 256 that kept 250 and 40, entries 256 to 295 move to 250
        // to 289. Source and target overlap, which memmove allows and memcpy does not.
        memmove(indices + total, indices + job->slices[s].start, sizeof(int32_t) * static_cast<size_t>(kept));
        total += kept;
    }
    job->output->count = total;
    KS_FREE(job, MemoryLabel::TempJobAlloc);
}
}

// Out-of-range counts are clamped. All group slots are rewritten on each call, so no plane of an
// earlier, longer set survives.
void SetCullingPlanes(CullingParameters& parameters, const Plane* planes, int count)
{
    count = count < 0 ? 0 : (count > kMaxCullingPlanes ? kMaxCullingPlanes : count);
    parameters.cullingPlaneCount = count;
    for (int i = 0; i < kMaxCullingPlanes; ++i)
    {
        // A zero normal with a positive distance keeps every box.
        const Plane plane = i < count ? planes[i] : Plane{Vector3f(0, 0, 0), 1.0f};
        if (i < count)
            parameters.cullingPlanes[i] = plane;
        CullingPlaneGroup& group = parameters.planeGroups[i / 4];
        // Stored by component so that four planes can be tested together: plane 5 goes to group 1,
        // slot 1.
        group.normalX[i % 4] = plane.normal.x;
        group.normalY[i % 4] = plane.normal.y;
        group.normalZ[i % 4] = plane.normal.z;
        group.distance[i % 4] = plane.distance;
    }
}

bool IsNodeCullable(const SceneNode& node, const CullingParameters& parameters)
{
    // Checked before the mask test, because shifting by a negative or too large layer is
    // undefined.
    if (node.layer < 0 || node.layer >= kCullingLayerCount)
        return false;
    if ((parameters.cullingMask & (1u << node.layer)) == 0 || node.renderer == nullptr || node.disabled != 0)
        return false;
    // A zero mask means the node belongs to no LOD group, so it is visible at every level.
    if (node.lodMask == 0)
        return true;
    if (node.lodGroupSetIndex >= parameters.lodDataCount)
        return false;
    const LODCullingData& set = parameters.lodData[node.lodGroupSetIndex];
    if (set.currentMasks == nullptr || node.lodGroupIndex >= set.groupCount)
        return false;
    return (node.lodMask & set.currentMasks[node.lodGroupIndex]) != 0;
}

// Compacts the index array in place: kept never runs ahead of k, so an index is read before its
// slot can be reused. Without planes everything is kept.
int32_t CullNodesByPlanes(const CullingParameters& parameters, const AABB* bounds, int32_t* indices, int32_t count)
{
    const int groups = (parameters.cullingPlaneCount + 3) / 4;
    if (groups == 0)
        return count;
    int32_t kept = 0;
    for (int32_t k = 0; k < count; ++k)
    {
        if (AABBInPlaneGroups(bounds[indices[k]], parameters.planeGroups, groups * 4))
            indices[kept++] = indices[k];
    }
    return kept;
}

bool PassesLayerCullDistance(const SceneNode& node, const AABB& bounds, const CullingParameters& parameters)
{
    if (node.layer < 0 || node.layer >= kCullingLayerCount)
        return false;
    const float distance = parameters.layerCullDistances[node.layer];
    // Compares squares to avoid a root, and measures to the box centre only: with a distance of
    // 50, a centre 60 away fails (3600 > 2500) however large the box is. A distance of 0 means no
    // limit.
    if (parameters.layerCullMode == kLayerCullSpherical)
        return distance == 0.0f || SqrMagnitude(bounds.m_Center - parameters.position) <= distance * distance;
    if (parameters.layerCullMode == kLayerCullPlanar)
    {
        if (distance == 0.0f)
            return true;
        // The shared far plane is pushed out by the layer's own distance, and a box that reaches
        // across it is still kept.
        const Plane plane{parameters.layerFarCullNormal, parameters.layerFarCullOffset + distance};
        return !IsBoxOutsidePlane(plane, bounds);
    }
    return true;
}

void CullRendererLists(JobFence& fence, const JobFence& dependsOn, const CullingParameters& parameters,
                       RendererCullList outputs[kRendererListCount])
{
    int nonEmpty = 0;
    int64_t nodes = 0;
    for (int l = 0; l < kRendererListCount; ++l)
    {
        // Reset before the early return, so that empty lists also report no survivors.
        outputs[l].count = 0;
        if (parameters.renderers[l].count > 0)
        {
            ++nonEmpty;
            nodes += parameters.renderers[l].count;
        }
    }
    if (nonEmpty == 0)
        return;
    // Fewer nodes than one slice's worth in all the lists take less time to cull than a worker's
    // wake-up: they are culled here, and the fence stays clear.
    const bool here = nodes < kMinimumNodesPerCullSlice;
    JobFence dependency = dependsOn;
    // A copy is synced because the caller's fence is const. Without workers in between, this
    // thread itself must wait for whatever prepares the nodes.
    if (here)
        SyncFence(dependency);
    CombinedJobFence combined;
    if (!here)
        BeginCombinedFence(combined, nonEmpty);
    for (int l = 0; l < kRendererListCount; ++l)
    {
        const RendererList& list = parameters.renderers[l];
        if (list.count <= 0)
            continue;
        KS_ASSERT(outputs[l].capacity >= list.count);
        CullListJob* job = static_cast<CullListJob*>(KS_MALLOC(sizeof(CullListJob), MemoryLabel::TempJobAlloc));
        job->parameters = &parameters;
        job->list = &list;
        job->output = &outputs[l];
        job->sliceCount = SplitJobRange(job->slices, list.count, kMinimumNodesPerCullSlice);
        if (here)
        {
            for (int32_t slice = 0; slice < job->sliceCount; ++slice)
                CullRendererListSlice(job, static_cast<unsigned>(slice));
            // Frees the job, so it must not be touched afterwards.
            CombineCulledRanges(job);
            continue;
        }
        AddToCombinedFence(combined, &CullRendererListSlice, job, job->sliceCount, dependsOn, &CombineCulledRanges);
    }
    // The caller's fence is left untouched; CullScene tests for a clear fence to learn that the
    // lists are already finished.
    if (here)
        return;
    EndCombinedFence(combined);
    fence = combined.fence;
}
