#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/Rendering/Culling/CullingGeometry.h"

#include <cstdint>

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
