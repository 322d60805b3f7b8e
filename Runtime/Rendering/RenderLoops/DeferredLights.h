#pragma once

#include "Runtime/Rendering/RenderLoops/DeferredLightLayers.h"
#include "Runtime/Rendering/RenderLoops/DeferredShadingRenderLoop.h"

#include <cstdint>

class Material;
class RenderTexture;
struct ActiveLight;
struct RenderLoopContext;
struct ShaderChannelAssignments;

// A quad over the rectangle (viewport units) whose normals carry each corner's camera-space ray
// scaled to the depth, for shaders that rebuild positions from the depth texture.
void DrawScreenRectangle(RenderLoopContext& context, const ShaderChannelAssignments* channels, float x0, float x1,
                         float y0, float y1, float depth);

// Draws one light with the pass of the lighting material over the pixels its stencil class lets
// through: its volume marked first where it lies between the clip planes, then its passes over
// its screen rectangle or volume mesh. With setBlend the material's blend factors follow hdr.
// shadowFade holds the frame's shadow fade terms; only the second pass of a two-pass light fades
// by distance ("kestrum_LightmapFade"), the others take no fade.
void RenderDeferredLight(RenderLoopContext& context, const ActiveLight& light, Material& material, int32_t pass,
                         bool setBlend, const LayerStencilMap& layerStencil, bool hdr, const Vector4f& shadowFade);

// Draws every active light of the camera into the light buffer with pass 0 of the deferred shading
// shader, the main directional light last: each over its screen rectangle or its volume mesh,
// limited by the stencil classes the G-buffer pass wrote, between the lighting camera events.
void RenderDeferredLights(RenderLoopContext& context, RenderTexture* cameraTarget,
                          RenderTexture* const (&gbuffer)[kGBufferTargetCount], const LayerStencilMap& layerStencil,
                          bool hdr, const Vector4f& shadowFade);
