#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Vector3.h"

#include <cstdint>

class Camera;
class SharedLightData;
struct GraphicsCapabilities;
struct QualitySetting;
struct ShadowEnvironment;

constexpr int kMaxShadowCascades = 4;
constexpr int kShadowCubeFaceCount = 6;

// The offset factor of the stable-fit shadow sphere: 0.4 for an orthographic camera, else
// 0.4 (1 - fov / 180) kept within [0, 0.4].
float GetShadowSphereOffset(bool orthographic, float fieldOfView);
// Only for stable fit (shadowProjection 1): the sphere that holds the shadowed region in front of
// the camera. Returns 1 with centre and radius, else 0 and leaves them.
int CalculateShadowSphere(bool orthographic, float fieldOfView, int32_t shadowProjection, const Vector3f& position,
                          const Vector3f& viewDirection, float shadowDistance, Vector3f& center, float& radius);
int CalculateShadowSphere(Camera& camera, Vector3f& center, float shadowDistance, float& radius);
// The sphere and distance the render loops fade shadows with: the camera's shadow distance, and
// under stable fit the sphere (valid 1), else valid 0 and the radius the distance.
void GetShadowSphere(Camera& camera, Vector3f& center, int& valid, float& shadowDistance, float& radius);

// The light's own resolution step, or the quality level's when it is -1.
int32_t GetLightShadowResolution(const SharedLightData& light, const QualitySetting* quality);

// Cascades of a light's map: directional lights of a perspective camera use the quality level's
// count when screen-space shadows are on; everything else one.
int GetShadowCascadeCount(int32_t lightType, bool orthographic, const ShadowEnvironment& environment);

// Split distances from the near clip to the shadow distance and their ratios; the entries above
// the count grow by 1.01 per step up to index 4.
void ComputeShadowSplits(int cascadeCount, float nearClip, float shadowDistance, const QualitySetting& quality,
                         float splits[kMaxShadowCascades + 1], float ratios[kMaxShadowCascades + 1]);

// What the map size depends on.
struct ShadowMapSizeRequest
{
    int32_t lightType = 1;
    float pixelWidth = 0.0f;
    float pixelHeight = 0.0f;
    // The light's screen rectangle, fractions of the viewport (spot and point lights).
    float screenWidth = 0.0f;
    float screenHeight = 0.0f;
    // 0 (coarsest) to 3.
    int32_t resolution = 0;
    int cascadeCount = 1;
};

// The map size before the memory budget; a directional light with two cascades has half height.
void ComputeShadowMapSize(const ShadowMapSizeRequest& request, const GraphicsCapabilities& caps, int32_t& width,
                          int32_t& height);
// The render-texture format of the map and whether it is a cube; false when the device cannot
// render this light's shadows.
bool ChooseShadowMapFormat(int32_t lightType, const GraphicsCapabilities& caps, int32_t& format, bool& cube);
// The estimated size of the map in KB (no mip maps).
int64_t EstimateShadowMapKB(int32_t width, int32_t height, int32_t format, bool cube);
// Halves the map while it does not fit in 0.3 of the free video memory; false when the map ends up
// below 5 texels on a side, which leaves the light unshadowed.
bool FitShadowMapToMemoryBudget(int32_t& width, int32_t& height, int32_t format, bool cube, float videoMemoryMB,
                                int64_t allocatedBytes);

// The spot light's shadow view, projection and world-to-shadow (texture-biased) matrices.
void ComputeSpotShadowMatrices(const SharedLightData& light, Matrix4x4f& view, Matrix4x4f& projection,
                               Matrix4x4f& worldToShadow);
// One cube face of a point light: view, projection and the direction the face looks along.
void ComputePointShadowFace(int face, const Vector3f& lightPosition, float range, float nearPlane, Matrix4x4f& view,
                            Matrix4x4f& projection, Vector3f& direction);
// The near plane of spot and point shadow projections: max(min(0.01 range, 0.1), the light's).
float GetLocalShadowNearPlane(float range, float lightNearPlane);
// Scale and offset 0.5 in x, y and z: clip space to texture space.
Matrix4x4f GetShadowTextureBias();
