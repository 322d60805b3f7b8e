/*
 * Renders a camera's surroundings into the faces of a cubemap or cube render texture, one square
 * view per face chosen by a bit mask. Arguments and device are checked first; then the camera's
 * settings are saved and overridden, and each face is culled and rendered into one shared
 * temporary target. From there the face is read back into a Cubemap's CPU copy or blitted into the
 * render texture. Camera members, device state, temporary target and device frame must all be
 * given back afterwards, except that a camera destroyed during a render is no longer touched.
 */
#include "Runtime/Rendering/Camera/Camera.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Rendering/Camera/CameraDeviceState.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/ImageFilters/GraphicsBlit.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Textures/Cubemap.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"

namespace
{
constexpr int32_t kCubeFaceCount = 6;
constexpr int32_t kCubeDimension = 4;
// With a square aspect, 90 degrees makes neighbouring faces meet exactly: half the angle is 45
// degrees and tan 45 = 1, so at depth 1 the view reaches 1 unit to each side, the edge of the next
// face.
constexpr float kCubeFieldOfView = 90.0f;

// The rows of each face's view rotation; the view is this rotation after the move to the camera.
constexpr float kCubeFaceRows[kCubeFaceCount][3][3] = {
    {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},  {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
};

// Multiplying the rotation by the translation on its right moves a world point first and turns it
// second. For face 0 with the camera at (2, 0, 0), the point (5, 0, 0) becomes the offset (3, 0,
// 0) and then (0, 0, -3): three units ahead, as the view looks down its negative z axis.
Matrix4x4f CubeFaceView(int32_t face, const Vector3f& position)
{
    Matrix4x4f rotation;
    rotation.SetIdentity();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            rotation.Get(row, column) = kCubeFaceRows[face][row][column];
    Matrix4x4f translation;
    translation.SetTranslate(-position);
    rotation *= translation;
    return rotation;
}

// The camera settings a cubemap render changes, put back afterwards.
struct SavedCubemapSettings
{
    // RenderToCubemap fills this struct by position, so the order of the fields must match its
    // initializer.
    int32_t renderingPath;
    float fieldOfView;
    float aspect;
    bool implicitFieldOfView;
    bool implicitAspect;
    int32_t targetTexture;
};
}

// Bit n of faceMask selects face n, so 5 renders faces 0 and 2; bits above the sixth are ignored,
// and a mask without any face still returns true. A null texture fails both casts and is reported
// as an error.
bool Camera::RenderToCubemap(Texture* texture, int32_t faceMask, CustomCullFunction* cullCallback, void* userData)
{
    auto* cube = dynamic_cast<RenderTexture*>(texture);
    auto* cubemap = dynamic_cast<Cubemap*>(texture);
    if (cube == nullptr && cubemap == nullptr)
    {
        ErrorString("A valid Cubemap texture or render texture must be provided", GetInstanceID());
        return false;
    }
    if (cubemap != nullptr)
    {
        // Its faces are read back from the device into the CPU copy, which must exist.
        if (!cubemap->IsReadable() || cubemap->GetSharedTextureData() == nullptr)
        {
            ErrorString("Unable to render to cubemap, make sure it's marked as'Readable'");
            return false;
        }
        const TextureFormat format = cubemap->GetTextureFormat();
        if (format != kTexFormatARGB32 && format != kTexFormatRGB24)
        {
            ErrorString("Unsupported cubemap format - needs to be ARGB32 or RGB24", GetInstanceID());
            return false;
        }
    }
    else if (cube->GetDimension() != kCubeDimension)
    {
        ErrorString("Render texture must be a cubemap", GetInstanceID());
        return false;
    }
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || !caps.hasRenderToTexture || !caps.hasRenderToCubemap)
        return false;
    // A frame is ended here only if it was begun here, so a call made inside a running frame
    // leaves that frame open. Each return below has to keep this pairing.
    const bool beganFrame = !device->IsInsideFrame();
    if (beganFrame)
        device->BeginFrame();
    if (!device->IsValidState())
    {
        if (beganFrame)
            device->EndFrame();
        return false;
    }

    CameraManager::PrepareRenderers();
    const int32_t size = texture->GetDataWidth();
    RenderTexture* temporary = GetTempRenderTexturePool().GetTemporary(
        size, size, kRTDepth24, cube != nullptr ? cube->GetColorFormat() : device->GetDefaultRTFormat(), 0, 0,
        cube != nullptr ? cube->GetAntiAliasing() : 1);
    if (temporary == nullptr)
    {
        ErrorString("Error while rendering to cubemap - failed to get temporary render texture", GetInstanceID());
        if (beganFrame)
            device->EndFrame();
        return false;
    }

    const CameraDeviceState deviceState(*device);
    if (CameraManager* manager = GetCameraManager())
        manager->SetCurrentCamera(this);
    const SavedCubemapSettings saved{m_RenderingPath,       m_FieldOfView,    m_Aspect,
                                     m_ImplicitFieldOfView, m_ImplicitAspect, m_TargetTexture.GetInstanceID()};
    m_FieldOfView = kCubeFieldOfView;
    m_TargetTexture.SetInstanceID(temporary->GetInstanceID());
    m_Aspect = 1.0f;
    m_ImplicitFieldOfView = false;
    m_ImplicitAspect = false;
    MarkProjectionDirty();
    if (GetRenderingPath() > kRenderPathForward)
        m_RenderingPath = kRenderPathForward;
    // The face rotations have determinant +1, face 4 being diag(1, -1, -1), while a view that only
    // negates z, diag(1, 1, -1), has -1. This mirroring reverses the winding of triangles on
    // screen, so the mode stays on for the whole loop and is cleared on both ways out.
    device->SetUserBackfaceMode(true);

    // Kept in a local because the lookup after each render must not read a member of a camera that
    // may be gone.
    const int32_t selfID = GetInstanceID();
    Material* copy = cube != nullptr && (faceMask & 0x3F) != 0 ? GetBlitCopyMaterial() : nullptr;
    for (int32_t face = 0; face < kCubeFaceCount; ++face)
    {
        if ((faceMask & (1 << face)) == 0)
            continue;
        RenderTexture::SetActive(temporary);
        SetWorldToCameraMatrix(CubeFaceView(face, GetPosition()));
        CullingOutput results;
        // The callback has to be in the record before CullStandalone, which resets the other
        // parameters but carries these two over.
        results.parameters.customCull = cullCallback;
        results.parameters.customCullUserData = userData;
        CullStandalone(results);
        RenderInternal(results, nullptr, kRenderFlagStandalone | kRenderFlagSetRenderTarget);
        WaitForCullingJobs(results);
        // A script of the render may have destroyed the camera: nothing of it is touched then.
        if (Camera::FindLiving(selfID) == nullptr)
        {
            deviceState.Restore(*device);
            GetTempRenderTexturePool().ReleaseTemporary(temporary);
            device->SetUserBackfaceMode(false);
            if (beganFrame)
                device->EndFrame();
            return false;
        }
        if (cubemap != nullptr)
        {
            // Reads the face from the render target into the CPU copy; the single Apply after the
            // loop uploads all the faces together.
            cubemap->ReadPixels(face, 0, 0, size, size, 0, 0, false, false);
            continue;
        }
        RenderTexture::SetActive(cube, 0, face);
        if (copy != nullptr)
            Graphics::BlitMaterial(temporary, cube, *copy, -1, false, face, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
    }

    m_RenderingPath = saved.renderingPath;
    m_FieldOfView = saved.fieldOfView;
    m_Aspect = saved.aspect;
    m_ImplicitFieldOfView = saved.implicitFieldOfView;
    m_ImplicitAspect = saved.implicitAspect;
    m_TargetTexture.SetInstanceID(saved.targetTexture);
    // The loop leaves the last face's matrix on the camera. Marking the view implicit and dirty
    // drops it, so the next use derives the view from the transform again.
    m_ImplicitWorldToCamera = true;
    m_WorldToCameraDirty = true;
    MarkProjectionDirty();
    deviceState.Restore(*device);
    device->SetUserBackfaceMode(false);
    GetTempRenderTexturePool().ReleaseTemporary(temporary);
    if (cubemap != nullptr)
    {
        cubemap->SetStoredColorSpace(1);
        cubemap->Apply(false, false);
    }
    if (beganFrame)
        device->EndFrame();
    return true;
}
