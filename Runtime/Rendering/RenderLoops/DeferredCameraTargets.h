#pragma once

struct RenderSurfaceBase;
class RenderTexture;
struct RenderLoopContext;

// The camera's target texture, created when it was not yet; null when the camera draws to the back
// buffer. The deferred loops draw their G-buffer and light buffer beside it.
RenderTexture* CreatedCameraTarget(const RenderLoopContext& context);
// The depth surface the camera's passes share: the target's, or the back buffer's without one.
RenderSurfaceBase* CameraDepthSurface(RenderTexture* target);
