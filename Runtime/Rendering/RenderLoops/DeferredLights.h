#pragma once

#include "Runtime/Rendering/RenderLoops/DeferredLightLayers.h"
#include "Runtime/Rendering/RenderLoops/DeferredShadingRenderLoop.h"

class RenderTexture;
struct RenderLoopContext;

// Draws every active light of the camera into the light buffer with pass 0 of the deferred shading
// shader, the main directional light last: each over its screen rectangle or its volume mesh,
// limited by the stencil classes the G-buffer pass wrote, between the lighting camera events.
void RenderDeferredLights(RenderLoopContext& context, RenderTexture* cameraTarget,
                          RenderTexture* const (&gbuffer)[kGBufferTargetCount], const LayerStencilMap& layerStencil,
                          bool hdr);
