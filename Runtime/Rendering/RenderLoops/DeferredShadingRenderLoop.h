#pragma once

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Vector4.h"
#include "Runtime/Rendering/Geometry/BoundingVolumes.h"
#include "Runtime/Rendering/RenderLoops/DeferredLightLayers.h"
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"

#include <cstdint>

class DeviceStencilState;
class GfxDevice;
class Material;
class RenderObjectList;
class RenderTexture;
struct RenderLoopContext;

// Render-loop texture slots of the deferred shading loop.
constexpr int kDeferredDepthNormalsSlot = 4;
constexpr int kDeferredDepthSlot = 5;
constexpr uint32_t kDeferredDepthNormalsTextureBit = 2;
constexpr int kGBufferFirstSlot = 10;
constexpr int kGBufferTargetCount = 4;
// The light buffer: lights, reflections and emission add up in the last G-buffer target.
constexpr int kGBufferLightBuffer = 3;

// The box around every shadow receiver the G-buffer pass met; empty until the first one.
struct ReceiverBounds
{
    MinMaxBox box = {};
    bool empty = true;

    void Grow(const AABB& bounds);
    // Widens a non-empty box by the amount on every side.
    void Pad(float amount);
};

// Draws the camera's opaque objects into the G-buffer with their deferred passes, makes the
// depth textures, and decodes the light buffer into the camera's target (without HDR). Objects
// whose shader has no deferred subshader go to the forward-only list.
void DeferredShadingRenderLoop(RenderLoopContext& context, RenderObjectList& opaque, RenderObjectList& forwardOnly,
                               DeferredShadingOutput& output);

// The G-buffer pass over the sorted list. Grows the receiver bounds by every shadow receiver
// within the shadow distance and fills the four G-buffer textures (entries may be null when
// one could not be made). With deferred reflections the objects see black probes (the
// reflections are added to the light buffer apart), else each its own.
void RenderGBuffer(RenderLoopContext& context, RenderObjectList& sorted, RenderTexture* cameraTarget,
                   const LayerStencilMap& layerStencil, RenderObjectList& forwardOnly, bool& anyForwardReceiver,
                   ReceiverBounds& receiverBounds, RenderTexture* (&gbuffer)[kGBufferTargetCount], bool hdr,
                   bool reflections);

// Blits the light buffer (white without one) into the camera's target with the deferred
// shader's decoding pass, between the final-pass camera events.
void RenderDeferredFinalPass(RenderLoopContext& context, RenderTexture* cameraTarget, RenderTexture* lightBuffer);

// The scene's ambient colour as the deferred passes read it: converted to linear in linear space.
ColorRGBAf DeferredAmbientColor(const ColorRGBAf& ambient, bool linear);
// The frame-wide values a deferred path's shaders read: the ambient colour ("kestrum_Ambient") and
// where the shadows fade ("kestrum_ShadowFadeCenterAndType"). Returns the shadow fade terms of
// full-strength shadows, (0, far clip / shadow distance, fade scale, fade offset).
Vector4f SetDeferredFrameGlobals(const RenderLoopContext& context);
// Writes a built-in vector the deferred passes read ("kestrum_LightmapFade", "_LightShadowData").
void SetDeferredBuiltinVector(const char* name, const Vector4f& value);

// The camera's depth and the G-buffer normals combined into "Camera DepthNormals" (slot 4, published
// as "_CameraDepthNormalsTexture"); null without the combining shader or a texture.
RenderTexture* RenderDepthNormalsFromGBuffer(RenderLoopContext& context);

// One pass of a deferred path over the sorted opaque list: every object's passes of the light
// mode in the subshader the render path chose, each run of draws under the stencil class of its
// lighting when a stencil state is given.
struct OpaqueListPass
{
    int32_t renderPath = 0;
    int32_t lightMode = 0;
    DeviceStencilState* stencil = nullptr;
    // Each object's reflection probes are written when they differ from the last object's.
    bool probesPerObject = false;
};

// Draws the pass. With a forward-only list, objects without a subshader for the path go there
// (shadow receivers among them set anyForwardReceiver) and every shadow receiver within the shadow
// distance grows the receiver bounds; without one they are skipped.
void DrawOpaqueListPass(RenderLoopContext& context, RenderObjectList& sorted, const OpaqueListPass& setup,
                        const LayerStencilMap& layerStencil, RenderObjectList* forwardOnly, bool& anyForwardReceiver,
                        ReceiverBounds& receiverBounds);

// Always passes and replaces the stencil with the class reference, never writing the volume bit.
DeviceStencilState* CreateGBufferStencilState(GfxDevice& device);

// Depth of the objects drawn forward afterwards into the target's colour and the camera's depth,
// for the lights' shadows and depth-reading effects: only receivers with a forward subshader
// unless the camera wants depth of everything.
void RenderForwardObjectsIntoDepth(RenderTexture* cameraTarget, RenderObjectList& forwardOnly, RenderTexture* target,
                                   bool cameraWantsDepth);

// On devices that can read their depth buffer back ("Deferred Depth"), a depth texture resolved
// from the current depth buffer into slot 5; null elsewhere.
RenderTexture* CreateDeferredDepthTexture(RenderLoopContext& context, int32_t depthFormat);

// The material of the graphics settings' deferred shading shader (pass 0 lights, pass 1 decodes the
// light buffer); null while the settings name no usable shader.
Material* GetDeferredShadingMaterial();

// Registers the deferred shading loop for rendering path 3 and takes it off again.
void InstallDeferredShadingRenderLoop();
void RemoveDeferredShadingRenderLoop();
