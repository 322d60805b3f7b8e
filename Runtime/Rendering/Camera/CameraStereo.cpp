/*
 * Renders a camera once per requested eye, using matrices from the stereo device when it supplies
 * them and the camera's stored ones otherwise. RenderStereo drives the work: SetupStereoEye
 * installs an eye's matrices on the camera, then culling and rendering run with them. The camera's
 * own matrices are saved before the first eye and put back after the last. Since the camera may be
 * destroyed along the way, it is looked up again by instance ID after culling and after rendering.
 */
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"

namespace
{
constexpr int kLeftEye = 0;
constexpr int kRightEye = 1;

// Eye 0 is the left one; anything else names the right one, so a bad index never reads past the
// two entries.
int EyeIndex(int eye)
{
    return eye == kLeftEye ? kLeftEye : kRightEye;
}
}

const Matrix4x4f& Camera::GetStereoViewMatrix(int eye)
{
    const int index = EyeIndex(eye);
    IStereoDevice* device = GetStereoDevice();
    Matrix4x4f supplied;
    // The supplied matrix is stored, so if the device later declines, the last one it gave is
    // returned.
    if (m_ImplicitStereoView && device != nullptr &&
        device->GetEyeViewMatrix(index, BuildImplicitWorldToCamera(), supplied))
        m_StereoViewMatrices[index] = supplied;
    return m_StereoViewMatrices[index];
}

const Matrix4x4f& Camera::GetStereoProjectionMatrix(int eye)
{
    const int index = EyeIndex(eye);
    IStereoDevice* device = GetStereoDevice();
    Matrix4x4f supplied;
    if (m_ImplicitStereoProjection && device != nullptr &&
        device->GetEyeProjectionMatrix(index, m_NearClip, m_FarClip, supplied))
        m_StereoProjectionMatrices[index] = supplied;
    return m_StereoProjectionMatrices[index];
}

CameraRenderState Camera::SetupStereoEye(int eye)
{
    const Matrix4x4f view = GetStereoViewMatrix(eye);
    const Matrix4x4f projection = GetStereoProjectionMatrix(eye);
    SetWorldToCameraMatrix(view);
    SetProjectionMatrix(projection);
    Matrix4x4f eyeToWorld;
    Matrix4x4f::Invert_Full(view, eyeToWorld);
    // Elements 12 to 14 are the translation of the inverted view, the eye's world position: a view
    // translating by (-2, 0, 0) puts the eye at (2, 0, 0).
    return CameraRenderState{view, projection, Vector3f(eyeToWorld[12], eyeToWorld[13], eyeToWorld[14])};
}

void Camera::RenderStereo()
{
    int eyes[2];
    int eyeCount = 0;
    if ((m_TargetEye & 1) != 0)
        eyes[eyeCount++] = kLeftEye;
    // A mirrored pair is drawn once, from the left eye.
    if ((m_TargetEye & 2) != 0 && !m_StereoMirrorMode)
        eyes[eyeCount++] = kRightEye;

    const int32_t selfID = GetInstanceID();
    const CameraMatricesState saved = GetMatricesState();
    m_IsRenderingStereo = true;
    Camera* self = this;
    for (int i = 0; i < eyeCount && self != nullptr; ++i)
    {
        const CameraRenderState state = self->SetupStereoEye(eyes[i]);
        CullingOutput results;
        self->Cull(results);
        self = Camera::FindLiving(selfID);
        if (self != nullptr)
        {
            // The one-frame renderers are drawn by every eye and cleared after the last.
            const uint32_t keep = i + 1 < eyeCount ? kRenderFlagKeepIntermediateRenderers : 0u;
            self->RenderInternal(results, &state, kRenderFlagSetRenderTarget | keep);
            self = Camera::FindLiving(selfID);
        }
        // Runs even when the camera is gone, because the results are destroyed at the end of this
        // iteration.
        WaitForCullingJobs(results);
    }
    if (self == nullptr)
        return;
    self->SetMatricesState(saved);
    self->m_IsRenderingStereo = false;
}
