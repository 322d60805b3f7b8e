#pragma once

#include "Runtime/CoreServices/Math/Vector4.h"
#include "Runtime/Rendering/RenderLoops/DeferredLightLayers.h"
#include "Runtime/Rendering/RenderLoops/DeferredLightShadows.h"
#include "Runtime/Rendering/RenderLoops/DeferredShadingRenderLoop.h"

#include <cstdint>

class DeviceStencilState;
class GfxDevice;
class Material;
class RenderTexture;
struct ActiveLight;
struct RenderLoopContext;
struct ShaderChannelAssignments;

// A quad over the rectangle (viewport units) whose normals carry each corner's camera-space ray
// scaled to the depth, for shaders that rebuild positions from the depth texture.
void DrawScreenRectangle(RenderLoopContext& context, const ShaderChannelAssignments* channels, float x0, float x1,
                         float y0, float y1, float depth);

// What every light of one lighting step is drawn with: the lighting material's pass (its blend
// factors set to follow hdr when setBlend), the layers' stencil bits, the frame's shadow fade
// terms, whether objects drawn forward afterwards receive shadows, and the light buffer (the
// camera's target when null) drawn into over the camera target's depth.
struct DeferredLightingStep
{
    Material* material = nullptr;
    int32_t pass = 0;
    bool setBlend = false;
    bool hdr = false;
    const LayerStencilMap* layerStencil = nullptr;
    Vector4f shadowFade;
    bool anyForwardReceiver = false;
    RenderTexture* lightBuffer = nullptr;
    RenderTexture* cameraTarget = nullptr;
};

// Draws one light over the pixels its stencil class lets through: its shadow map first, its volume
// marked where it lies between the clip planes, then its passes over its screen rectangle or volume
// mesh. Only the second pass of a two-pass light fades by distance ("kestrum_LightmapFade"), the
// others take no fade.
void RenderDeferredLight(RenderLoopContext& context, DeferredLightEntry& entry, const DeferredLightingStep& step);

// Binds the light buffer's colour over the camera target's depth (the camera's target alone without
// a light buffer).
void BindDeferredLightTarget(RenderTexture* lightBuffer, RenderTexture* cameraTarget);
// What the stencil is left at after the lights: off.
DeviceStencilState* CreateDeferredStencilOff(GfxDevice& device);

// Draws every light of the list into the light buffer with pass 0 of the deferred shading shader:
// each over its screen rectangle or its volume mesh, limited by the stencil classes the G-buffer
// pass wrote, between the lighting camera events.
void RenderDeferredLights(RenderLoopContext& context, dynamic_array<DeferredLightEntry>& lights,
                          RenderTexture* cameraTarget, RenderTexture* const (&gbuffer)[kGBufferTargetCount],
                          const LayerStencilMap& layerStencil, bool hdr, const Vector4f& shadowFade,
                          bool anyForwardReceiver);
