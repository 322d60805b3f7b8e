#pragma once

#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/Rendering/Culling/CullingParameters.h"

#include <cstdint>

// What light culling reads of the camera it culls for, captured on the main thread so that the
// culling jobs never touch the camera.
struct CameraCullingData
{
    uint32_t cullingMask = 0xFFFFFFFFu;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Matrix4x4f viewProjection;
    Vector3f position = Vector3f(0, 0, 0);
    // Unit view direction.
    Vector3f forward = Vector3f(0, 0, 1);
    // Where screen rectangles are clipped: lights are cut at this distance in front of the camera.
    float nearPlaneDistance = 0.3f;
    float shadowDistance = 0.0f;
    Vector3f shadowCullingSphereCenter = Vector3f(0, 0, 0);
    float shadowCullingSphereRadius = 0.0f;
    uint8_t useShadowCullingSphere = 0;
    // The region that receives shadows (the view's planes with the far one at the shadow
    // distance): a light whose volume misses it casts no shadow into the view.
    Plane shadowCasterPlanes[kMaxCullingPlanes] = {};
    int32_t shadowCasterPlaneCount = 0;
};

// Whether a light's world bounds reach the region where the view receives shadows.
bool IsLightBoundsShadowVisible(const CameraCullingData& camera, const AABB& bounds);
