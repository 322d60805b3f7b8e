#include "Runtime/Rendering/Shadows/ShadowCasterCulling.h"

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Runtime/Rendering/Shadows/ShadowMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr float kOnPlaneDistance = 0.01f;
constexpr float kParallelEdge = 0.001f;
// The side planes in their cycle around the frustum: left, bottom, right, top.
constexpr int kSideCycle[4] = {kPlaneLeft, kPlaneBottom, kPlaneRight, kPlaneTop};

// Clip-space axis and side of each frustum plane.
constexpr int kPlaneAxis[kFrustumPlaneCount] = {0, 0, 1, 1, 2, 2};
constexpr float kPlaneSide[kFrustumPlaneCount] = {-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f};

struct CornerContext
{
    bool orthographic;
    const Matrix4x4f* clipToWorld;
    Vector3f cameraPosition;
    bool directional;
    float nearFraction;
    float farFraction;
};

// The world point of a clip-space corner; z -1 is the near face, +1 the far face.
Vector3f FrustumCorner(const CornerContext& context, float x, float y, float z)
{
    const Vector3f nearPoint = ProjectPoint(*context.clipToWorld, Vector3f(x, y, -1.0f));
    const Vector3f farPoint = ProjectPoint(*context.clipToWorld, Vector3f(x, y, 1.0f));
    const Vector3f corner = z < 0.0f ? nearPoint : farPoint;
    if (context.directional)
        return corner;
    const float fraction = z < 0.0f ? context.nearFraction : context.farFraction;
    if (context.orthographic)
        return z < 0.0f ? nearPoint : nearPoint + (farPoint - nearPoint) * fraction;
    return context.cameraPosition + (corner - context.cameraPosition) * fraction;
}

Vector3f FrustumCenter(const CornerContext& context)
{
    Vector3f sum(0, 0, 0);
    for (int corner = 0; corner < 8; ++corner)
        sum += FrustumCorner(context, (corner & 1) != 0 ? 1.0f : -1.0f, (corner & 2) != 0 ? 1.0f : -1.0f,
                             (corner & 4) != 0 ? 1.0f : -1.0f);
    return sum * 0.125f;
}

void AddPlane(const Plane& plane, Plane* planes, int& count)
{
    KS_ASSERT(count < kMaxShadowCasterPlanes);
    if (count < kMaxShadowCasterPlanes)
        planes[count++] = plane;
}
}

bool BuildShadowCasterEdgePlane(int planeA, int planeB, bool orthographic, const Matrix4x4f& clipToWorld,
                                const Vector3f& cameraPosition, bool directional, const Vector3f& light,
                                float nearFraction, float farFraction, Plane& plane)
{
    if (kPlaneAxis[planeA] == kPlaneAxis[planeB])
        return false;
    const CornerContext context{orthographic, &clipToWorld, cameraPosition, directional, nearFraction, farFraction};
    // The edge keeps the two planes' clip coordinates and runs along the third axis.
    float start[3] = {0, 0, 0};
    float end[3] = {0, 0, 0};
    const int freeAxis = 3 - kPlaneAxis[planeA] - kPlaneAxis[planeB];
    start[kPlaneAxis[planeA]] = end[kPlaneAxis[planeA]] = kPlaneSide[planeA];
    start[kPlaneAxis[planeB]] = end[kPlaneAxis[planeB]] = kPlaneSide[planeB];
    start[freeAxis] = -1.0f;
    end[freeAxis] = 1.0f;
    const Vector3f p0 = FrustumCorner(context, start[0], start[1], start[2]);
    const Vector3f p1 = FrustumCorner(context, end[0], end[1], end[2]);

    Vector3f normal;
    if (directional)
    {
        const Vector3f cross = Cross(NormalizeOrZero(p1 - p0), light);
        if (Magnitude(cross) < kParallelEdge)
            return false;
        normal = NormalizeOrZero(cross);
    }
    else
    {
        normal = NormalizeOrZero(Cross(p1 - p0, light - p0));
    }
    if (SqrMagnitude(normal) == 0.0f)
        return false;
    plane = Plane{normal, -Dot(normal, p0)};
    const Vector3f center = FrustumCenter(context);
    if (Dot(plane.normal, center) + plane.distance < 0.0f)
        plane = Plane{-plane.normal, -plane.distance};
    return true;
}

void ComputeShadowCasterCullPlanes(bool orthographic, const Plane frustum[kFrustumPlaneCount],
                                   const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition, int32_t lightType,
                                   const Vector3f& lightDirectionOrPosition, Plane planes[kMaxShadowCasterPlanes],
                                   int& planeCount, const bool skip[kFrustumPlaneCount], float nearFraction,
                                   float farFraction)
{
    const bool directional = lightType == kShadowLightDirectional;
    const Vector3f& light = lightDirectionOrPosition;
    bool facing[kFrustumPlaneCount];
    bool edgeCandidate[kFrustumPlaneCount];
    planeCount = 0;
    for (int i = 0; i < kFrustumPlaneCount; ++i)
    {
        Plane plane = frustum[i];
        if (directional)
        {
            facing[i] = Dot(plane.normal, light) < 0.0f;
            edgeCandidate[i] = true;
        }
        else
        {
            const float d = Dot(plane.normal, light) + plane.distance;
            facing[i] = d > -kOnPlaneDistance;
            edgeCandidate[i] = std::fabs(d) >= kOnPlaneDistance;
            // A light just behind the plane: the plane moves back onto the light.
            if (facing[i] && d < 0.0f)
                plane.distance -= d;
        }
        if (facing[i] && (skip == nullptr || !skip[i]))
            AddPlane(plane, planes, planeCount);
    }

    auto addEdge = [&](int a, int b) {
        if (facing[a] == facing[b] || !edgeCandidate[a] || !edgeCandidate[b])
            return;
        Plane edge;
        if (BuildShadowCasterEdgePlane(a, b, orthographic, clipToWorld, cameraPosition, directional, light,
                                       nearFraction, farFraction, edge))
            AddPlane(edge, planes, planeCount);
    };
    for (int k = 0; k < 4; ++k)
        addEdge(kSideCycle[k], kSideCycle[(k + 1) % 4]);
    for (const int cap : {static_cast<int>(kPlaneNear), static_cast<int>(kPlaneFar)})
        for (const int side : kSideCycle)
            addEdge(cap, side);
}

ShadowedLight::ShadowedLight() = default;

ShadowedLight::~ShadowedLight()
{
    // The culling jobs write the caster lists: they must be done before the lists go.
    SyncFence(fence);
    for (RendererCullList& list : casters)
        KS_FREE(list.indices, MemoryLabel::TempJobAlloc);
}

namespace
{
Vector3f LightForward(const SharedLightData& light)
{
    const Matrix4x4f& m = light.GetLocalToWorld();
    return NormalizeOrZero(Vector3f(m.Get(0, 2), m.Get(1, 2), m.Get(2, 2)));
}

// The renderer's own box, in its own space, against the spot frustum: tighter than its world box
// for a rotated renderer. A renderer whose transform is not brought up to date yet keeps the world
// box's answer (jobs never update renderers).
bool SpotReachesLocalBounds(const ShadowedLight& record, BaseRenderer& renderer)
{
    if (renderer.IsTransformInfoDirty())
        return true;
    AABB local;
    renderer.GetLocalAABB(local);
    Matrix4x4f localToClip;
    MultiplyMatrices4x4(record.spotViewProjection, renderer.GetWorldMatrix(), localToClip);
    Plane planes[kFrustumPlaneCount];
    ExtractProjectionPlanes(localToClip, planes);
    return IntersectAABBPlanes(local, planes, kFrustumPlaneCount);
}

// Whether the renderer may throw the light's shadow into the view.
bool IsCasterOfLight(const ShadowedLight& record, const SceneNode& node, const AABB& bounds)
{
    if (node.renderer == nullptr || !IntersectAABBPlanes(bounds, record.planes, record.planeCount) ||
        !IsNodeCullable(node, record.parameters) || !PassesLayerCullDistance(node, bounds, record.parameters))
        return false;
    // Every light asks the caster filter: a renderer that casts no shadow never draws into a map.
    if (!record.filter.Accepts(*node.renderer, node.layer, bounds))
        return false;
    if (!record.appended)
        return true;
    if (record.lightType == kShadowLightSpot)
        return IntersectAABBPlanes(bounds, record.spotPlanes, kFrustumPlaneCount) &&
               SpotReachesLocalBounds(record, *node.renderer);
    if (record.lightType == kShadowLightPoint)
        return IntersectAABBSphere(bounds, record.lightPosition, record.range);
    return true;
}

void CullCasterSlice(void* userData, unsigned index)
{
    ShadowedLight& record = *static_cast<ShadowedLight*>(userData);
    ShadowedLight::Slice& slice = record.slices[index];
    const RendererList& list = record.parameters.renderers[slice.list];
    int32_t* out = record.casters[slice.list].indices + slice.begin;
    int32_t kept = 0;
    for (int32_t k = slice.begin; k < slice.end; ++k)
    {
        if (IsCasterOfLight(record, list.nodes[k], list.bounds[k]))
            out[kept++] = k;
    }
    // A custom cull of the camera may shrink the slice further.
    if (record.parameters.customCull != nullptr)
        record.parameters.customCull(record.parameters.customCullUserData, list.nodes, list.bounds, out, kept);
    slice.kept = kept;
}

// Slice 0 of each list keeps its indices in place; later slices move theirs behind them in order.
void CombineCasterSlices(void* userData)
{
    ShadowedLight& record = *static_cast<ShadowedLight*>(userData);
    for (RendererCullList& list : record.casters)
        list.count = 0;
    for (int s = 0; s < record.sliceCount; ++s)
    {
        const ShadowedLight::Slice& slice = record.slices[s];
        RendererCullList& list = record.casters[slice.list];
        if (list.count != slice.begin)
            std::memmove(list.indices + list.count, list.indices + slice.begin,
                         sizeof(int32_t) * static_cast<size_t>(slice.kept));
        list.count += slice.kept;
    }
}

void ScheduleCasterCulling(ShadowedLight& record)
{
    record.sliceCount = 0;
    for (int l = 0; l < kRendererListCount; ++l)
    {
        const int32_t count = record.parameters.renderers[l].count;
        RendererCullList& list = record.casters[l];
        list.count = 0;
        if (count <= 0)
            continue;
        list.indices =
            static_cast<int32_t*>(KS_MALLOC(sizeof(int32_t) * static_cast<size_t>(count), MemoryLabel::TempJobAlloc));
        list.capacity = count;
        const int32_t slices = std::clamp((count + ShadowedLight::kMinSliceItems - 1) / ShadowedLight::kMinSliceItems,
                                          1, ShadowedLight::kMaxSlicesPerList);
        const int32_t perSlice = (count + slices - 1) / slices;
        for (int32_t begin = 0; begin < count; begin += perSlice)
            record.slices[record.sliceCount++] = ShadowedLight::Slice{l, begin, std::min(count, begin + perSlice), 0};
    }
    if (record.sliceCount > 0)
        ScheduleJobForEach(record.fence, &CullCasterSlice, &record, record.sliceCount, &CombineCasterSlices);
}

// The light's copy of the camera's parameters with its caster planes.
void PrepareShadowedLight(ShadowedLight& record, const CullingOutput& output, const CullingParameters& parameters,
                          bool appended)
{
    const ActiveLight& active = output.activeLights.lights[static_cast<size_t>(record.activeLightIndex)];
    const SharedLightData& light = *active.lightData;
    const ShadowCullData& camera = output.shadowCullData;
    record.appended = appended;
    record.parameters = parameters;
    record.lightType = light.m_Type;
    record.lightPosition = light.m_WorldPosition;
    record.range = light.m_Range;
    const bool directional = light.m_Type == kShadowLightDirectional;
    const Vector3f lightVector = directional ? LightForward(light) : light.m_WorldPosition;
    ComputeShadowCasterCullPlanes(camera.orthographic != 0, camera.shadowCullPlanes, camera.shadowClipToWorld,
                                  camera.position, light.m_Type, lightVector, record.planes, record.planeCount, nullptr,
                                  1.0f, camera.farClip > 0.0f ? camera.shadowDistance / camera.farClip : 1.0f);
    SetCullingPlanes(record.parameters, record.planes, record.planeCount);
    record.filter = MakeCasterLightFilter(camera, parameters, static_cast<uint32_t>(active.cullingMask), light.m_Type,
                                          light.m_ActuallyLightmapped != 0, light.m_Lightmapping);
    if (light.m_Type == kShadowLightSpot)
    {
        Matrix4x4f flip;
        flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        Matrix4x4f view;
        MultiplyMatrices4x4(flip, light.m_WorldToLocal, view);
        Matrix4x4f projection;
        projection.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), 1e-4f, light.m_Range);
        MultiplyMatrices4x4(projection, view, record.spotViewProjection);
        ExtractProjectionPlanes(record.spotViewProjection, record.spotPlanes);
    }
}

void CullRecords(const CullingParameters& parameters, CullingOutput& output, int32_t first, int32_t end, bool appended)
{
    for (int32_t r = first; r < end; ++r)
    {
        ShadowedLight& record = *output.shadowedLights[static_cast<size_t>(r)];
        PrepareShadowedLight(record, output, parameters, appended);
        ScheduleCasterCulling(record);
    }
}
}

int AddShadowedLights(CullingOutput& output, int32_t begin, int32_t end)
{
    dynamic_array<ActiveLight>& lights = output.activeLights.lights;
    end = std::min(end, static_cast<int32_t>(lights.size()));
    int made = 0;
    for (int32_t i = std::max(begin, 0); i < end; ++i)
    {
        ActiveLight& entry = lights[static_cast<size_t>(i)];
        if (!entry.hasShadows || !entry.castsShadowsInView || entry.lightData == nullptr ||
            entry.lightData->m_Shadows.m_Type == 0 || entry.shadowedLightIndex >= 0)
            continue;
        auto* record = KS_NEW(ShadowedLight, MemoryLabel::TempJobAlloc)();
        record->activeLightIndex = i;
        entry.shadowedLightIndex = static_cast<int32_t>(output.shadowedLights.size());
        output.shadowedLights.push_back(record);
        ++made;
    }
    return made;
}

void CullShadowCastersWithOcclusion(int32_t lightCount, const CullingParameters& parameters, CullingOutput& output)
{
    if (lightCount <= 0 || parameters.renderingPath == 0 || !output.hasShadowCullData)
        return;
    CullRecords(parameters, output, 0, std::min(lightCount, static_cast<int32_t>(output.shadowedLights.size())), false);
}

void CullShadowCasters(int32_t firstRecord, int32_t endRecord, CullingOutput& output)
{
    if (!output.hasShadowCullData)
        return;
    CullRecords(output.parameters, output, std::max(firstRecord, 0),
                std::min(endRecord, static_cast<int32_t>(output.shadowedLights.size())), true);
}

ShadowedLight* GetCulledShadowedLight(CullingOutput& output, int32_t activeLightIndex)
{
    if (activeLightIndex < 0 || static_cast<size_t>(activeLightIndex) >= output.activeLights.lights.size())
        return nullptr;
    const int32_t index = output.activeLights.lights[static_cast<size_t>(activeLightIndex)].shadowedLightIndex;
    if (index < 0 || static_cast<size_t>(index) >= output.shadowedLights.size())
        return nullptr;
    ShadowedLight* record = output.shadowedLights[static_cast<size_t>(index)];
    SyncFence(record->fence);
    return record;
}

void WaitForShadowedLights(CullingOutput& output)
{
    for (ShadowedLight* record : output.shadowedLights)
        SyncFence(record->fence);
}

void DestroyShadowedLights(CullingOutput& output)
{
    for (ShadowedLight* record : output.shadowedLights)
        KS_DELETE(record, MemoryLabel::TempJobAlloc);
    output.shadowedLights.clear();
    for (ActiveLight& entry : output.activeLights.lights)
        entry.shadowedLightIndex = -1;
}
