#pragma once

#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/CoreServices/Math/Vector3.h"

#include <cstdint>

class BaseRenderer;
struct CullingParameters;
struct ShadowCullData;

// Which renderers may cast a light's shadow, by the camera's per-layer cull distances: one per
// light of a shadow caster cull.
struct CasterLightFilter
{
    const ShadowCullData* camera = nullptr;
    // The planar layer culling's plane normal (the camera's far-plane normal).
    Vector3f planarNormal = Vector3f(0, 0, 0);
    // Set for a lightmapped light whose lightmapped renderers take its shadows from the lightmaps.
    uint8_t excludeLightmapped = 0;
    uint32_t cullingMask = 0xFFFFFFFFu;

    // False for renderers that cast no shadows, lightmapped ones when excluded, layers outside the
    // mask and bounds beyond the layer's cull distance (spherical or planar as the camera culls).
    bool Accepts(const BaseRenderer& renderer, int32_t layer, const AABB& bounds) const;
};

// The filter of a light for the camera: the light's mask and the camera's, the exclude byte when
// the light is not an area light, is lightmapped with lightmapping mode 1 and the path is forward.
CasterLightFilter MakeCasterLightFilter(const ShadowCullData& camera, const CullingParameters& parameters,
                                        uint32_t lightCullingMask, int32_t lightType, bool actuallyLightmapped,
                                        int32_t lightmapping);
