#pragma once

#include <cstdint>

class GfxDevice;
class RenderObjectList;
struct ReflectionProbeBlock;
struct RenderLoopContext;

// Camera flag of the forward loop: no stereo ambient hand-over (objects a deferred path handed back).
constexpr uint32_t kForwardCameraFlagNoStereoAmbient = 0x80;

// Draws one render-object list pass by pass with forward lighting. Opaque selects the opaque order
// and camera events; forward-only marks objects a deferred path handed back (each breaks
// batching); first-draw-into-target clears the camera's target first.
void ForwardRenderLoop(RenderLoopContext& context, RenderObjectList& list, bool opaque, bool forwardOnly,
                       bool firstDrawIntoTarget, uint32_t cameraFlags);

// Whether a pass of the object's subshader is drawn: soft vegetation only when the quality level
// has it; vertex-lit mode takes the vertex light modes that fit the lightmapped state and the
// lightmap encoding; forward mode takes "ALWAYS", "FORWARDBASE" and, with add lights, "FORWARDADD".
bool IsForwardPassUsable(bool softVegetation, int32_t passLightMode, int32_t passSoftVegetation, bool lightmapped,
                         bool rgbmLightmaps, bool vertexLitMode, bool hasAddLights);

// Writes the two probes of the block, their decode values, boxes and blend weight, to the
// device's built-in reflection properties.
void SetReflectionProbeBlockProperties(GfxDevice& device, const ReflectionProbeBlock& block);
