/*
 * Tests a light's bounds against the camera's captured shadow planes, using the shared box-plane
 * test.
 */
#include "Runtime/Rendering/Culling/CameraCullingData.h"

#include "Runtime/Rendering/Culling/CullingGeometry.h"

bool IsLightBoundsShadowVisible(const CameraCullingData& camera, const AABB& bounds)
{
    return IntersectAABBPlanes(bounds, camera.shadowCasterPlanes, camera.shadowCasterPlaneCount);
}
