#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Vector4.h"

#include <cstdint>

class RenderTexture;

// What a light's shadow rendering produced: the shadow map (a temporary render texture of the
// pool) and what receivers sample it with. Copied whole wherever it is kept.
struct ShadowMapRecord
{
    static constexpr int kMaxCascades = 4;

    RenderTexture* shadowMap = nullptr;
    // World to shadow-map texture space, one per cascade.
    Matrix4x4f worldToShadow[kMaxCascades];
    // Centre and squared radius of each cascade's split sphere.
    Vector4f splitSpheres[kMaxCascades];
    // Split distances from the near clip to the shadow distance.
    float splitDistances[kMaxCascades + 1] = {};
    int32_t cascadeCount = 0;
    // The light's type (0 spot, 1 directional, 2 point) and, for a point light's cube map, its
    // position and 1 / range, which receivers compare distances with.
    int32_t lightType = 1;
    Vector4f lightPositionRange = Vector4f(0, 0, 0, 0);
    // A directional light's shadow term gathered on screen: shadowMap is then that screen-sized
    // texture, which receivers read at their pixel instead of the light's map.
    bool screenSpace = false;
};
