/*
 * Decides whether a renderer may cast into one light's shadow. MakeCasterLightFilter gathers the
 * light's and the camera's limits once, and Accepts then checks renderers against them, cheap
 * flags first and distance last. The filter keeps a pointer to the camera data, which must outlive
 * it.
 */
#include "Runtime/Rendering/Culling/CasterLightFilter.h"

#include "Runtime/Rendering/BaseRenderer.h"
#include "Runtime/Rendering/Culling/CullingGeometry.h"
#include "Runtime/Rendering/Culling/CullingParameters.h"
#include "Runtime/Rendering/Shadows/ShadowCullData.h"

namespace
{
constexpr int32_t kFilterAreaLight = 3;
constexpr int32_t kFilterLightmappingMode = 1;
// Lightmap indices from this one up mean the renderer has no lightmap.
constexpr uint16_t kFirstNoLightmapIndex = 0xFFFE;
}

bool CasterLightFilter::Accepts(const BaseRenderer& renderer, int32_t layer, const AABB& bounds) const
{
    if (renderer.GetCastShadows() == 0)
        return false;
    if (excludeLightmapped != 0 && renderer.GetLightmapIndex() < kFirstNoLightmapIndex)
        return false;
    // The range check comes first because shifting by 32 or more is undefined.
    if (layer < 0 || layer >= 32 || (cullingMask & (1u << layer)) == 0)
        return false;
    if (camera == nullptr)
        return true;
    // A distance of 0 means the layer has no limit of its own.
    const float distance = camera->layerCullDistances[layer];
    if (distance == 0.0f)
        return true;
    // Only the box centre counts here, while the planar test below rejects a box only when all of
    // it lies beyond the plane.
    if (camera->layerCullSpherical != 0)
        return SqrMagnitude(bounds.m_Center - camera->position) <= distance * distance;
    const Plane plane{planarNormal, distance + camera->farPlaneOffset};
    return !IsBoxOutsidePlane(plane, bounds);
}

CasterLightFilter MakeCasterLightFilter(const ShadowCullData& camera, const CullingParameters& parameters,
                                        uint32_t lightCullingMask, int32_t lightType, bool actuallyLightmapped,
                                        int32_t lightmapping)
{
    CasterLightFilter filter;
    filter.camera = &camera;
    filter.planarNormal = parameters.layerFarCullNormal;
    filter.cullingMask = lightCullingMask & parameters.cullingMask;
    filter.excludeLightmapped = lightType != kFilterAreaLight && actuallyLightmapped &&
                                        lightmapping == kFilterLightmappingMode && parameters.forwardPath
                                    ? 1
                                    : 0;
    return filter;
}
