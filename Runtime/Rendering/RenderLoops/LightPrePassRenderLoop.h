#pragma once

#include "Runtime/Rendering/RenderLoops/DeferredShadingRenderLoop.h"

class Material;
class RenderObjectList;
class RenderTexture;
struct RenderLoopContext;

// Render-loop texture slots of the light pre-pass loop.
constexpr int kPrePassBasePassDepthSlot = 6;
constexpr int kPrePassNormalsSpecSlot = 7;
constexpr int kPrePassLightBufferSlot = 8;
// The light buffer's side when no light drew one.
constexpr int kFakeLightBufferSize = 16;

// Draws the camera's opaque objects in three steps: their base passes write normals and specular
// power (and the stencil classes of their lighting) into "Deferred NormalsSpec", every light adds
// up in "Light Buffer", and their final passes read it back into the camera's target. Objects
// whose shader has nothing for this path go to the forward-only list.
void LightPrePassRenderLoop(RenderLoopContext& context, RenderObjectList& opaque, RenderObjectList& forwardOnly,
                            DeferredShadingOutput& output);

// The material of the graphics settings' light pre-pass shader (pass 0 lights into an LDR light
// buffer, pass 1 into an HDR one); null while the settings name no usable shader.
Material* GetLightPrePassMaterial();

// Registers the light pre-pass loop for rendering path 2 and takes it off again.
void InstallLightPrePassRenderLoop();
void RemoveLightPrePassRenderLoop();
