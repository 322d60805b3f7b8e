/*
 * Culls a camera's spot and point lights on job threads and turns the survivors into visible light
 * entries. ScheduleLocalLightCulling splits the lights into slices; each slice sorts its lights
 * into visible, fading or dropped and projects the visible ones to a screen rectangle, and a
 * combine step joins the slices. Once the fence is done, AddLocalVisibleLights reads those results
 * and appends the entries, filling each through MakeLocalVisibleLight. A light is known by its
 * index in the local light list throughout, so the lights and spheres arrays must keep their order
 * between the two calls.
 */
#include "Runtime/Rendering/Lighting/LocalLightCulling.h"

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Jobs/JobRanges.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Rendering/Culling/CameraCullingData.h"
#include "Runtime/Rendering/Culling/CullingGeometry.h"
#include "Runtime/Rendering/Culling/CullingParameters.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Runtime/Rendering/Lighting/VisibleLights.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr int32_t kLocalSpotLight = 0;
constexpr int32_t kLocalPointLight = 2;
constexpr int64_t kMinimumLightsPerSlice = 16;
// In fractions of the viewport, so on a target 1920 pixels wide this is about 0.02 of a pixel.
constexpr float kMinimumScreenRectSize = 1e-5f;
// How much of the near and far distances a light's volume may miss and still count as crossing.
constexpr float kNearCrossingSlack = 1.001f;
// With a near clip of 0.3 a light counts as crossing from a depth of 0.3003 down, and with a far
// clip of 1000 from 999 up.
constexpr float kFarCrossingSlack = 0.999f;
// A point light's cube reaches sqrt(3) x its range along a diagonal; its depth test allows 1.27.
constexpr float kPointDepthReach = 1.27f;

// One scheduling: the inputs, each slice's visible and fading lights written into its own range of
// the scratch arrays, and the slices. Freed by the combine step.
struct LocalLightCullingJob
{
    // A slice writes at its own range's offset, so the scratch arrays need room for all localCount
    // lights. Only the first visibleCounts[s] or fadeCounts[s] elements of slice s's range ever
    // hold data, and the combine step reads no further.
    explicit LocalLightCullingJob(int32_t localCount)
        : visibleScratch(MemoryLabel::TempJobAlloc),
          fadeScratch(MemoryLabel::TempJobAlloc),
          fadeValueScratch(MemoryLabel::TempJobAlloc)
    {
        visibleScratch.resize_uninitialized(static_cast<size_t>(localCount));
        fadeScratch.resize_uninitialized(static_cast<size_t>(localCount));
        fadeValueScratch.resize_uninitialized(static_cast<size_t>(localCount));
    }

    const CullingParameters* parameters;
    const CameraCullingData* camera;
    Light* const* lights;
    const Vector4f* spheres;
    LocalLightCullingResults* results;
    dynamic_array<int32_t> visibleScratch;
    dynamic_array<int32_t> fadeScratch;
    dynamic_array<float> fadeValueScratch;
    int32_t sliceCount;
    JobRange slices[kMaxJobSlices];
    int32_t visibleCounts[kMaxJobSlices];
    int32_t fadeCounts[kMaxJobSlices];
};

// Inverts the record's world-to-local matrix on each call: once in the slice job for the
// rectangle, and again when the light's entry is made.
Matrix4x4f LocalToWorld(const SharedLightData& light)
{
    Matrix4x4f localToWorld;
    Matrix4x4f::InvertAffine(light.m_WorldToLocal, localToWorld);
    return localToWorld;
}

// Needs no locks, since a slice writes only its own counts, its own range of the scratch arrays
// and the screenRects elements of its own lights.
void CullLocalLightSlice(void* userData, unsigned sliceIndex)
{
    LocalLightCullingJob& job = *static_cast<LocalLightCullingJob*>(userData);
    const JobRange& range = job.slices[sliceIndex];
    const CullingParameters& parameters = *job.parameters;
    int32_t visible = 0;
    int32_t fading = 0;
    for (int64_t i = range.start; i < range.start + range.count; ++i)
    {
        const size_t at = static_cast<size_t>(i);
        LightScreenRect& rect = job.results->screenRects[at];
        // screenRects was resized without initialization, so the flag must be cleared for every
        // light; fading and dropped lights get no other write to their rectangle.
        rect.valid = 0;
        float fade = 0.0f;
        switch (ClassifyLightSphere(job.spheres[at], parameters.cullingPlanes, parameters.cullingPlaneCount, fade))
        {
        case LightSphereVisibility::kVisible:
        {
            // A slice starting at 32 whose first visible lights are 35 and 40 writes them to
            // elements 32 and 33. It cannot find more lights than its range holds, so it stays
            // inside it.
            job.visibleScratch[static_cast<size_t>(range.start + visible++)] = static_cast<int32_t>(i);
            const Light& light = *job.lights[at];
            // A light can pass the sphere test and still have no rectangle. It stays in the
            // visible list with valid 0, and AddLocalVisibleLights later lists it off screen.
            rect.valid = ComputeLightScreenRect(*job.camera, light, LocalToWorld(light.GetLightData()), rect) ? 1 : 0;
            break;
        }
        case LightSphereVisibility::kFading:
            job.fadeScratch[static_cast<size_t>(range.start + fading)] = static_cast<int32_t>(i);
            job.fadeValueScratch[static_cast<size_t>(range.start + fading)] = fade;
            ++fading;
            break;
        case LightSphereVisibility::kDropped: break;
        }
    }
    job.visibleCounts[sliceIndex] = visible;
    job.fadeCounts[sliceIndex] = fading;
}

// Joins the slices in slice order: every visible index, then every fading index with its fade.
// The result arrays were reserved for all local lights, so nothing here allocates.
void CombineLocalLightSlices(void* userData)
{
    LocalLightCullingJob* job = static_cast<LocalLightCullingJob*>(userData);
    LocalLightCullingResults& results = *job->results;
    for (int32_t s = 0; s < job->sliceCount; ++s)
    {
        const size_t start = static_cast<size_t>(job->slices[s].start);
        for (int32_t k = 0; k < job->visibleCounts[s]; ++k)
            results.visibleIndices.push_back(job->visibleScratch[start + static_cast<size_t>(k)]);
    }
    for (int32_t s = 0; s < job->sliceCount; ++s)
    {
        const size_t start = static_cast<size_t>(job->slices[s].start);
        for (int32_t k = 0; k < job->fadeCounts[s]; ++k)
        {
            results.fadeIndices.push_back(job->fadeScratch[start + static_cast<size_t>(k)]);
            results.fadeValues.push_back(job->fadeValueScratch[start + static_cast<size_t>(k)]);
        }
    }
    KS_DELETE(job, MemoryLabel::TempJobAlloc);
}

// The faces of a light's volume, one polygon after the other; returns the polygon count.
int LightVolumePolygons(const SharedLightData& light, const Matrix4x4f& localToWorld, Vector3f points[24],
                        int vertexCounts[6])
{
    // A spot's volume is a pyramid: one quad from corners 1 to 4, and four triangles joining
    // corner 0 to each edge of that quad. That makes 4 + 4 * 3 = 16 points in 5 polygons.
    if (light.m_Type == kLocalSpotLight)
    {
        Vector3f corners[5];
        GetSpotLightCorners(localToWorld, light.m_Range, light.GetSpotCotangent(), corners);
        int n = 0;
        for (int i = 1; i <= 4; ++i)
            points[n++] = corners[i];
        vertexCounts[0] = 4;
        for (int i = 1; i <= 4; ++i)
        {
            points[n++] = corners[0];
            points[n++] = corners[i];
            // The next corner wraps round: i = 3 gives corner 4, and i = 4 gives 4 % 4 + 1 = 1,
            // which closes the pyramid.
            points[n++] = corners[i % 4 + 1];
            vertexCounts[i] = 3;
        }
        return 5;
    }
    if (light.m_Type == kLocalPointLight)
    {
        // The cube follows the world axes and ignores localToWorld. Its 6 faces of 4 corners fill
        // all 24 points the caller provides.
        const Vector3f& c = light.m_WorldPosition;
        const float r = light.m_Range;
        // Two faces across each axis, their corners going round the other two axes.
        const float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        int n = 0;
        for (int axis = 0; axis < 3; ++axis)
        {
            // For axis 1 this gives u = 2 and v = 0: the faces lie at c.y - r and c.y + r, and
            // their corners vary in z and x.
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            for (int face = 0; face < 2; ++face)
            {
                const float side = face == 0 ? -1.0f : 1.0f;
                for (const auto& uv : corner)
                {
                    float p[3];
                    p[axis] = side * r;
                    p[u] = uv[0] * r;
                    p[v] = uv[1] * r;
                    points[n++] = Vector3f(c.x + p[0], c.y + p[1], c.z + p[2]);
                }
                vertexCounts[axis * 2 + face] = 4;
            }
        }
        return 6;
    }
    return 0;
}

float Depth(const Plane& plane, const Vector3f& point)
{
    return Dot(plane.normal, point) + plane.distance;
}

// The entry keeps its place in the list; only the flag and the rectangle are cleared, and
// offScreen keeps the value it had.
void TurnOffScreen(VisibleLight& entry)
{
    entry.onScreen = 0;
    std::memset(entry.screenRect, 0, sizeof(entry.screenRect));
}

void AppendLocalEntry(const Plane& viewPlane, const CameraCullingData& camera, Light& light, const Vector4f& sphere,
                      bool onScreen, int32_t index, const LightScreenRect& rect, float fade, VisibleLightList& list)
{
    VisibleLight entry = {};
    MakeLocalVisibleLight(viewPlane, camera, light, LocalToWorld(light.GetLightData()), sphere, onScreen, index, rect,
                          fade, entry);
    list.lights.push_back(entry);
}
}

LocalLightCullingResults::LocalLightCullingResults()
    : visibleIndices(MemoryLabel::TempJobAlloc),
      fadeIndices(MemoryLabel::TempJobAlloc),
      fadeValues(MemoryLabel::TempJobAlloc),
      screenRects(MemoryLabel::TempJobAlloc)
{
}

void ScheduleLocalLightCulling(JobFence& fence, const JobFence& dependsOn, const CullingParameters& parameters,
                               const CameraCullingData& camera, Light* const* localLights, const Vector4f* spheres,
                               int32_t localCount, LocalLightCullingResults& results)
{
    // Cleared before the early return, so a cull without local lights leaves nothing from the
    // previous one. The fence is not touched in that case.
    results.visibleIndices.clear();
    results.fadeIndices.clear();
    results.fadeValues.clear();
    if (localCount <= 0)
    {
        results.screenRects.clear();
        return;
    }
    const size_t count = static_cast<size_t>(localCount);
    // A light is either visible or fading, so both lists together hold at most count lights. That
    // leaves room in the fade lists for the visible lights AddLocalVisibleLights adds to them
    // later.
    results.visibleIndices.reserve(count);
    results.fadeIndices.reserve(count);
    results.fadeValues.reserve(count);
    results.screenRects.resize_uninitialized(count);

    LocalLightCullingJob* job = KS_NEW(LocalLightCullingJob, MemoryLabel::TempJobAlloc)(localCount);
    job->parameters = &parameters;
    job->camera = &camera;
    job->lights = localLights;
    job->spheres = spheres;
    job->results = &results;
    job->sliceCount = SplitJobRange(job->slices, localCount, kMinimumLightsPerSlice);
    // From here the job belongs to the combine step, which deletes it, so nothing may use it after
    // this call.
    ScheduleJobForEachDepends(fence, &CullLocalLightSlice, job, job->sliceCount, dependsOn, &CombineLocalLightSlices);
}

bool ComputeLightScreenRect(const CameraCullingData& camera, const Light& light, const Matrix4x4f& localToWorld,
                            LightScreenRect& rect)
{
    const SharedLightData& data = light.GetLightData();
    Vector3f points[24];
    int vertexCounts[6];
    const int polygonCount = LightVolumePolygons(data, localToWorld, points, vertexCounts);

    const Vector3f nearPoint = camera.position + camera.forward * camera.nearPlaneDistance;
    // Depth of the near plane along forward, measured from the world origin. The clip plane lies
    // slightly beyond it: with a range of 10 and b = 5 the gap is 1e-4 * 15 = 0.0015. The gap
    // grows with b so that float rounding does not swallow it far from the origin.
    const float b = Dot(camera.forward, nearPoint);
    const Plane clipPlane{camera.forward, -(b + 1e-4f * (data.m_Range + std::fabs(b)))};

    const float infinity = std::numeric_limits<float>::infinity();
    // The bounds start inverted, so if clipping leaves no point, max stays below min and the test
    // below finds no rectangle.
    Vector3f min(infinity, infinity, infinity);
    Vector3f max(-infinity, -infinity, -infinity);
    ProjectClippedPolygonBounds(points, vertexCounts, polygonCount, clipPlane, camera.viewProjection, min, max);
    // Extent in one direction is enough, so a volume seen edge on is valid with a zero width or
    // height. AddLocalVisibleLights then drops it by size instead of listing it off screen.
    const bool valid = polygonCount > 0 && (max.x > min.x || max.y > min.y);
    if (!valid)
    {
        rect = LightScreenRect{0, 0, 0, 0, 0};
        return false;
    }
    // Maps -1..1 to 0..1: min.x = -0.5 and max.x = 0.5 give x = 0.25 and width = 0.5. On success
    // the valid flag is left to the caller.
    rect.x = (min.x + 1.0f) * 0.5f;
    rect.y = (min.y + 1.0f) * 0.5f;
    rect.width = (max.x - min.x) * 0.5f;
    rect.height = (max.y - min.y) * 0.5f;
    return true;
}

void AddLocalVisibleLights(const CameraCullingData& camera, Light* const* localLights, const Vector4f* spheres,
                           LocalLightCullingResults& results, VisibleLightList& list)
{
    // Depths from this plane start at the camera position, so they compare directly with nearClip,
    // farClip and shadowDistance.
    const Plane viewPlane{camera.forward, -Dot(camera.forward, camera.position)};
    const LightScreenRect noRect{0, 0, 0, 0, 0};
    int64_t onScreen[2] = {0, 0};
    int64_t offScreen[2] = {0, 0};
    const int32_t passTypes[2] = {kLocalSpotLight, kLocalPointLight};
    for (int pass = 0; pass < 2; ++pass)
    {
        for (size_t k = 0; k < results.visibleIndices.size(); ++k)
        {
            const int32_t index = results.visibleIndices[k];
            Light& light = *localLights[index];
            if (light.GetLightData().m_Type != passTypes[pass])
                continue;
            const LightScreenRect& rect = results.screenRects[static_cast<size_t>(index)];
            if (!rect.valid)
            {
                // A light in view without a rectangle joins the fading lights with fade 1, so the
                // loop below lists it off screen. This changes results: a second call on the same
                // results would list the light twice.
                results.fadeIndices.push_back(index);
                results.fadeValues.push_back(1.0f);
                continue;
            }
            if (rect.width <= kMinimumScreenRectSize || rect.height <= kMinimumScreenRectSize)
                continue;
            AppendLocalEntry(viewPlane, camera, light, spheres[index], true, index, rect, 1.0f, list);
            ++onScreen[pass];
        }
    }
    for (int pass = 0; pass < 2; ++pass)
    {
        for (size_t k = 0; k < results.fadeIndices.size(); ++k)
        {
            const int32_t index = results.fadeIndices[k];
            Light& light = *localLights[index];
            if (light.GetLightData().m_Type != passTypes[pass])
                continue;
            AppendLocalEntry(viewPlane, camera, light, spheres[index], false, index, noRect, results.fadeValues[k],
                             list);
            ++offScreen[pass];
        }
    }
    // The groups follow each other in the list, and these counts are what separates them. An entry
    // that MakeLocalVisibleLight turned off on its own still counts in its on-screen group.
    list.onScreenSpotCount = onScreen[0];
    list.onScreenPointCount = onScreen[1];
    list.offScreenSpotCount = offScreen[0];
    list.offScreenPointCount = offScreen[1];
}

void MakeLocalVisibleLight(const Plane& viewPlane, const CameraCullingData& camera, Light& light,
                           const Matrix4x4f& localToWorld, const Vector4f& sphere, bool onScreen, int32_t index,
                           const LightScreenRect& rect, float fade, VisibleLight& entry)
{
    SharedLightData& data = light.GetLightData();
    // The entry stores a plain pointer, so it needs its own reference, which has to be given back
    // when the entry goes.
    data.AddRef();
    entry.lightData = &data;
    entry.reserved = 0;
    entry.onScreen = onScreen ? 1 : 0;
    entry.screenRect[0] = rect.x;
    entry.screenRect[1] = rect.y;
    entry.screenRect[2] = rect.width;
    entry.screenRect[3] = rect.height;
    entry.fade = fade;
    entry.index = index;
    entry.positionAndRange =
        Vector4f(data.m_WorldPosition.x, data.m_WorldPosition.y, data.m_WorldPosition.z, data.m_Range);
    entry.brightness = VisibleLightBrightness(data);
    entry.offScreen = onScreen ? 0 : 1;
    entry.bakeState = LightBakeState(data);
    entry.cullingMask = data.m_CullingMask.m_Bits;
    entry.hasCookie = data.HasCookie() ? 1 : 0;
    entry.renderMode = data.m_RenderMode;
    entry.type = data.m_Type;

    const Vector3f center(sphere.x, sphere.y, sphere.z);
    const float c = Depth(viewPlane, center);
    const float r = sphere.w;
    float nearestDepth;
    if (data.m_Type == kLocalPointLight)
    {
        entry.bounds = AABB(center, Vector3f(r, r, r));
        // The crossing tests reach 1.27 r, while nearestDepth uses r. With r = 10, c = 12.8 and a
        // near clip of 0.3, 12.8 - 12.7 = 0.1 is below 0.3003, so the light crosses near although
        // its nearest depth is 2.8.
        entry.crossesNear = c - kPointDepthReach * r <= kNearCrossingSlack * camera.nearClip ? 1 : 0;
        entry.crossesFar = c + kPointDepthReach * r >= kFarCrossingSlack * camera.farClip ? 1 : 0;
        nearestDepth = c - r;
    }
    else
    {
        Vector3f corners[5];
        GetSpotLightCorners(localToWorld, data.m_Range, data.GetSpotCotangent(), corners);
        float smallest = Depth(viewPlane, corners[0]);
        float largest = smallest;
        Vector3f low = corners[0];
        Vector3f high = corners[0];
        for (const Vector3f& corner : corners)
        {
            const float depth = Depth(viewPlane, corner);
            smallest = std::min(smallest, depth);
            largest = std::max(largest, depth);
            low = Vector3f(std::min(low.x, corner.x), std::min(low.y, corner.y), std::min(low.z, corner.z));
            high = Vector3f(std::max(high.x, corner.x), std::max(high.y, corner.y), std::max(high.z, corner.z));
        }
        entry.crossesNear = smallest <= kNearCrossingSlack * camera.nearClip ? 1 : 0;
        entry.crossesFar = largest >= kFarCrossingSlack * camera.farClip ? 1 : 0;
        // Corners and sphere both limit how near the light can come, and the larger value is the
        // tighter limit. A spot wholly past the far clip loses its screen rectangle but keeps its
        // entry.
        nearestDepth = std::max(smallest, c - r);
        if (nearestDepth > camera.farClip)
            TurnOffScreen(entry);
        entry.bounds = AABB((low + high) * 0.5f, (high - low) * 0.5f);
    }

    // entry.bounds must be filled by now, because the last shadow test below reads it.
    if (nearestDepth >= camera.shadowDistance)
        entry.shadowVisible = 0;
    else
    {
        entry.shadowVisible = camera.shadowDistance > camera.nearClip ? 1 : 0;
        if (entry.shadowVisible && camera.useShadowCullingSphere)
        {
            const Vector3f toSphere = center - camera.shadowCullingSphereCenter;
            // Spheres are apart when their centers are farther from each other than the sum of the
            // radii; comparing squares avoids a square root. With r = 5 and a culling radius of
            // 20, a distance of 26 gives 676 > 625, so no shadow is visible.
            const float reach = r + camera.shadowCullingSphereRadius;
            if (Dot(toSphere, toSphere) > reach * reach)
                entry.shadowVisible = 0;
            else
                entry.shadowVisible = IsLightBoundsShadowVisible(camera, entry.bounds) ? 1 : 0;
        }
    }
    // A light baked for its realtime-only mode and casting no visible shadow lights by its
    // lightmaps alone.
    if (entry.bakeState == 1 && !entry.shadowVisible)
        TurnOffScreen(entry);
}
