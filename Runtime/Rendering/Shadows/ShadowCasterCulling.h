#pragma once

#include "Runtime/CoreServices/Jobs/JobTypes.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/Rendering/Culling/CasterLightFilter.h"
#include "Runtime/Rendering/Culling/CullingGeometry.h"
#include "Runtime/Rendering/Culling/CullingParameters.h"
#include "Runtime/Rendering/Culling/RendererCulling.h"

#include <cstdint>

struct CullingOutput;

// The most planes a light's caster region has: the frustum planes that face the light and the
// planes through the light and the frustum's silhouette edges.
constexpr int kMaxShadowCasterPlanes = 10;

// The planes that bound where a renderer can throw a shadow into the frustum. A directional light
// gives its travel direction; other lights their position. Planes flagged in skip are not copied
// out but still form silhouette edges. nearFraction and farFraction place the frustum corners of
// non-directional lights between the camera position and the near and far corners.
void ComputeShadowCasterCullPlanes(bool orthographic, const Plane frustum[kFrustumPlaneCount],
                                   const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition, int32_t lightType,
                                   const Vector3f& lightDirectionOrPosition, Plane planes[kMaxShadowCasterPlanes],
                                   int& planeCount, const bool skip[kFrustumPlaneCount], float nearFraction,
                                   float farFraction);

// The plane through the common edge of frustum planes a and b and the light, turned so that the
// frustum lies on its positive side; false when the edge gives no plane (parallel to the light).
bool BuildShadowCasterEdgePlane(int planeA, int planeB, bool orthographic, const Matrix4x4f& clipToWorld,
                                const Vector3f& cameraPosition, bool directional, const Vector3f& light,
                                float nearFraction, float farFraction, Plane& plane);

// One shadow-casting active light of a cull: the light's copy of the camera's culling parameters
// with its caster planes, and per renderer list the indices of the renderers that may throw its
// shadow into the view, filled by culling jobs behind the fence.
struct ShadowedLight
{
    ShadowedLight();
    ~ShadowedLight();
    ShadowedLight(const ShadowedLight&) = delete;
    ShadowedLight& operator=(const ShadowedLight&) = delete;

    // A range of one renderer list that one culling job tests.
    struct Slice
    {
        int32_t list = 0;
        int32_t begin = 0;
        int32_t end = 0;
        int32_t kept = 0;
    };
    static constexpr int kMaxSlicesPerList = 16;
    static constexpr int32_t kMinSliceItems = 4096;

    int32_t activeLightIndex = -1;
    // Lights culled with the visible directional lights test planes and the caster filter only;
    // those appended later also test a spot's frustum or a point light's range.
    bool appended = false;
    CullingParameters parameters;
    Plane planes[kMaxShadowCasterPlanes] = {};
    int planeCount = 0;
    CasterLightFilter filter;
    int32_t lightType = 1;
    Vector3f lightPosition = Vector3f(0, 0, 0);
    float range = 0.0f;
    // The spot light's frustum (left, right, bottom, top, near, far).
    Plane spotPlanes[kFrustumPlaneCount] = {};
    // The spot light's projection times its view: the frustum taken into a renderer's own space.
    Matrix4x4f spotViewProjection;
    RendererCullList casters[kRendererListCount];
    Slice slices[kRendererListCount * kMaxSlicesPerList];
    int sliceCount = 0;
    JobFence fence;
};

// Gives every active light in [begin, end) whose entry has both shadow flags set and whose light
// casts shadows a shadowed-light record (its index in the entry); returns how many it made.
int AddShadowedLights(CullingOutput& output, int32_t begin, int32_t end);
// Schedules the caster culling jobs of the shadowed lights [firstRecord, output's count): the
// visible directional lights' variant (nothing when the rendering path is 0), and the variant of the
// lights appended afterwards.
void CullShadowCastersWithOcclusion(int32_t lightCount, const CullingParameters& parameters, CullingOutput& output);
void CullShadowCasters(int32_t firstRecord, int32_t endRecord, CullingOutput& output);
// The record of the active light, or null; waits for its culling jobs first.
ShadowedLight* GetCulledShadowedLight(CullingOutput& output, int32_t activeLightIndex);
// Waits for every shadowed light's jobs; destroying also frees the records.
void WaitForShadowedLights(CullingOutput& output);
void DestroyShadowedLights(CullingOutput& output);
