/*
 * The constructor takes a snapshot of the device and Restore writes it back, so the object is
 * built before the foreign render and restored after it. The current camera is kept as an instance
 * ID and may die in between, whereas the surfaces are plain pointers that must still be valid at
 * Restore.
 */
#include "Runtime/Rendering/Camera/CameraDeviceState.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Shaders/GlobalShaderState.h"

#include <algorithm>

CameraDeviceState::CameraDeviceState(GfxDevice& device)
    : viewport(device.GetViewport()),
      sRGBWrite(device.GetSRGBWrite()),
      view(device.GetViewMatrix()),
      world(device.GetWorldMatrix()),
      projection(device.GetProjectionMatrix()),
      colorCount(device.GetActiveRenderTargetCount()),
      depth(device.GetActiveRenderDepthSurface())
{
    const CameraManager* manager = GetCameraManager();
    const Camera* current = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    currentCamera = current != nullptr ? current->GetInstanceID() : 0;
    for (int i = 0; i < colorCount && i < RenderTargetSetup::kMaxColorSurfaces; ++i)
        colors[i] = device.GetActiveRenderColorSurface(i);
}

void CameraDeviceState::Restore(GfxDevice& device) const
{
    if (CameraManager* manager = GetCameraManager())
    {
        // A camera destroyed since the snapshot resolves to null, which leaves the manager without
        // a current one.
        Camera* current = Camera::FindLiving(currentCamera);
        manager->SetCurrentCamera(current);
        if (current != nullptr)
        {
            const CameraRenderState state = current->GetRenderState();
            // Set up before the saved state is written, so that the snapshot's targets, viewport
            // and matrices have the last word.
            current->SetupRender(GetGlobalShaderState(), state, 0);
        }
    }
    if (colorCount > 0 && colors[0] != nullptr)
    {
        RenderTargetSetup setup;
        // The constructor stores at most this many surfaces, so the copy is held to the same
        // limit.
        setup.colorCount = std::min(colorCount, static_cast<int32_t>(RenderTargetSetup::kMaxColorSurfaces));
        std::copy(colors, colors + setup.colorCount, setup.color);
        setup.depth = depth;
        device.SetRenderTargets(setup);
    }
    device.SetSRGBWrite(sRGBWrite);
    device.SetViewport(viewport);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
    SetCameraWorldClipPlanes(device);
}
