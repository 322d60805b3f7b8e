/*
 * Publishes a camera's position, matrices, clip planes, depth constants and pixel size as built-in
 * shader values on the graphics device. SetCameraShaderProperties takes view, projection and
 * position from the state it is given, but near, far, pixel rect and orthographic size from the
 * camera itself. The clip planes come from the matrices currently set on the device, so those must
 * already belong to the view being rendered. Value positions are found by name once and then
 * shared by both functions.
 */
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/CullingGeometry.h"
#include "Runtime/Shaders/ShaderTimeParams.h"

namespace
{
// Built-in value positions the camera writes, looked up by name once.
struct CameraParamIndices
{
    int worldSpaceCameraPos = -1;
    int projectionParams = -1;
    int screenParams = -1;
    int zBufferParams = -1;
    int orthoParams = -1;
    int clipPlanes[kFrustumPlaneCount] = {-1, -1, -1, -1, -1, -1};
    int worldToCamera = -1;
    int cameraToWorld = -1;
    int cameraProjection = -1;
    int cameraInvProjection = -1;
};

const CameraParamIndices& GetCameraParamIndices()
{
    // The lambda runs only on the first call. It initialises the name table before the lookups
    // that search it.
    static const CameraParamIndices indices = [] {
        InitBuiltinParamNames();
        CameraParamIndices found;
        FindBuiltinVectorParam("_WorldSpaceCameraPos", &found.worldSpaceCameraPos);
        FindBuiltinVectorParam("_ProjectionParams", &found.projectionParams);
        FindBuiltinVectorParam("_ScreenParams", &found.screenParams);
        FindBuiltinVectorParam("_ZBufferParams", &found.zBufferParams);
        FindBuiltinVectorParam("kestrum_OrthoParams", &found.orthoParams);
        const char* const planeNames[kFrustumPlaneCount] = {
            "kestrum_CameraWorldClipPlanes0", "kestrum_CameraWorldClipPlanes1", "kestrum_CameraWorldClipPlanes2",
            "kestrum_CameraWorldClipPlanes3", "kestrum_CameraWorldClipPlanes4", "kestrum_CameraWorldClipPlanes5"};
        for (int i = 0; i < kFrustumPlaneCount; ++i)
            FindBuiltinVectorParam(planeNames[i], &found.clipPlanes[i]);
        FindBuiltinMatrixParam("_WorldToCamera", &found.worldToCamera);
        FindBuiltinMatrixParam("_CameraToWorld", &found.cameraToWorld);
        FindBuiltinMatrixParam("kestrum_CameraProjection", &found.cameraProjection);
        FindBuiltinMatrixParam("kestrum_CameraInvProjection", &found.cameraInvProjection);
        return found;
    }();
    return indices;
}

// Tests the bottom row of the column-major matrix: (0, 0, 0, 1) leaves w at 1, so there is no
// perspective divide. The comparison is exact, so a matrix with even a tiny deviation counts as
// perspective.
bool IsOrthographicProjection(const Matrix4x4f& m)
{
    return m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f && m[15] == 1.0f;
}
}

void SetCameraWorldClipPlanes(GfxDevice& device)
{
    Matrix4x4f viewProjection;
    // Projection times view maps world space to clip space, which is why the extracted planes are
    // in world space.
    MultiplyMatrices4x4(device.GetProjectionMatrix(), device.GetViewMatrix(), viewProjection);
    Plane planes[kFrustumPlaneCount];
    ExtractProjectionPlanes(viewProjection, planes);
    const CameraParamIndices& indices = GetCameraParamIndices();
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    for (int i = 0; i < kFrustumPlaneCount; ++i)
    {
        const Plane& p = planes[i];
        values.SetVectorParam(indices.clipPlanes[i], Vector4f(p.normal.x, p.normal.y, p.normal.z, p.distance));
    }
}

void Camera::SetCameraShaderProperties(const CameraRenderState& state)
{
    if (!IsGfxDeviceCreated())
        return;
    GfxDevice& device = *GetGfxDevice();
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    const CameraParamIndices& indices = GetCameraParamIndices();

    SetShaderTimeAndColorSpaceParams(-1.0f);
    const Vector3f& position = state.position;
    values.SetVectorParam(indices.worldSpaceCameraPos, Vector4f(position.x, position.y, position.z, 0.0f));

    // Scaling from the left negates the view-space z row: a point at view z -5 comes out at +5.
    Matrix4x4f flip;
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    Matrix4x4f worldToCamera;
    MultiplyMatrices4x4(flip, state.worldToCamera, worldToCamera);
    Matrix4x4f cameraToWorld;
    // Inverts the flipped matrix, not the state's own, so the two published matrices undo each
    // other.
    Matrix4x4f::InvertAffine(worldToCamera, cameraToWorld);
    values.SetMatrixParam(indices.worldToCamera, worldToCamera);
    values.SetMatrixParam(indices.cameraToWorld, cameraToWorld);

    SetCameraWorldClipPlanes(device);

    const float nearPlane = GetProjectionNear();
    const float farPlane = GetProjectionFar();
    // A far plane of 0 would divide by zero; 1 stands in for the inverse.
    const float inverseFar = farPlane == 0.0f ? 1.0f : 1.0f / farPlane;
    const float flipSign = device.GetInvertProjectionMatrix() ? -1.0f : 1.0f;
    values.SetVectorParam(indices.projectionParams, Vector4f(flipSign, nearPlane, farPlane, inverseFar));

    const Rectf pixels = GetPixelRect();
    values.SetVectorParam(indices.screenParams, Vector4f(pixels.width, pixels.height, 1.0f + 1.0f / pixels.width,
                                                         1.0f + 1.0f / pixels.height));

    // Near 0.5 and far 100 give a ratio of 200 and the vector (-199, 200, -1.99, 2). 1 / (x *
    // depth + y) is then 1/200 at depth 0, which is near over far, and 1 at depth 1. A near plane
    // of 0 uses far as the ratio to avoid the division.
    const float ratio = nearPlane == 0.0f ? farPlane : farPlane / nearPlane;
    values.SetVectorParam(indices.zBufferParams,
                          Vector4f(1.0f - ratio, ratio, (1.0f - ratio) * inverseFar, ratio * inverseFar));

    // Size 5 with aspect 1.6 gives (8, 5). The last component is judged from the state's matrix,
    // so a projection set by hand is classified by its contents.
    const float size = m_OrthographicSize;
    values.SetVectorParam(indices.orthoParams, Vector4f(size * m_Aspect, size, 0.0f,
                                                        IsOrthographicProjection(state.projection) ? 1.0f : 0.0f));

    Matrix4x4f inverseProjection;
    // A perspective matrix is not affine, so it needs the full inverse and not InvertAffine.
    Matrix4x4f::Invert_Full(state.projection, inverseProjection);
    values.SetMatrixParam(indices.cameraProjection, state.projection);
    values.SetMatrixParam(indices.cameraInvProjection, inverseProjection);
}
