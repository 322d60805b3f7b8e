/*
 * Finds the texture and depth surface that a camera's passes draw with, a null texture standing
 * for the back buffer.
 */
#include "Runtime/Rendering/RenderLoops/DeferredCameraTargets.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"

RenderTexture* CreatedCameraTarget(const RenderLoopContext& context)
{
    // The cast also gives null for a target that is not a RenderTexture.
    RenderTexture* target = dynamic_cast<RenderTexture*>(context.camera->GetCurrentTargetTexture());
    if (target != nullptr && !target->IsCreated())
        target->Create();
    return target;
}

RenderSurfaceBase* CameraDepthSurface(RenderTexture* target)
{
    return target != nullptr ? target->GetDepthSurface() : GetGfxDevice()->GetBackBufferDepthSurface();
}
