#pragma once

#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/Rendering/Culling/CullingGeometry.h"

#include <cstdint>

class Camera;
class Shader;
struct CullingParameters;

// What shadow set-up and shadow caster culling read of the camera, captured on the main thread
// when the camera culls for lighting, so that jobs never touch the camera.
struct ShadowCullData
{
    ShadowCullData()
    {
        shadowClipToWorld.SetIdentity();
        shadowViewProjection.SetIdentity();
        worldToClip.SetIdentity();
    }

    Camera* camera = nullptr;
    Matrix4x4f shadowClipToWorld;
    Matrix4x4f shadowViewProjection;
    Matrix4x4f worldToClip;
    Vector3f position = Vector3f(0, 0, 0);
    // The camera's forward axis (its negated third axis), zero when that axis is degenerate.
    Vector3f viewDirection = Vector3f(0, 0, 0);
    float pixelWidth = 0.0f;
    float pixelHeight = 0.0f;
    float layerCullDistances[32] = {};
    uint8_t layerCullSpherical = 0;
    // Left, right, bottom, top, near (at the near clip) and far (at the shadow distance).
    Plane shadowCullPlanes[kFrustumPlaneCount] = {};
    // The far plane's distance through the camera position: layer cull distances add to it.
    float farPlaneOffset = 0.0f;
    Vector3f shadowCullCenter = Vector3f(0, 0, 0);
    float shadowCullRadius = 0.0f;
    float shadowCullSquareRadius = 0.0f;
    int32_t useSphereCulling = 0;
    float shadowDistance = 0.0f;
    float nearClip = 0.0f;
    float farClip = 0.0f;
    float shadowDistanceOverFar = 0.0f;
    const CullingParameters* cullingParameters = nullptr;
    Shader* replacementShader = nullptr;
    int32_t replacementTag = -1;
    uint8_t orthographic = 0;
    float fieldOfView = 60.0f;
    float aspect = 1.0f;
};

// Fills the record from the camera (main thread); the shadow distance is the camera's (the smaller
// of its far clip and the quality level's shadow distance).
void PrepareShadowCullData(Camera& camera, const Vector3f& cameraPosition, Shader* replacementShader,
                           int32_t replacementTag, const CullingParameters* parameters, ShadowCullData& data);

// Whether the bounds lie in the region that receives shadows: inside the view's planes up to the
// shadow distance and, under stable fit, touching the shadow sphere.
bool IsShadowReceiverInRange(const ShadowCullData& data, const AABB& bounds);
