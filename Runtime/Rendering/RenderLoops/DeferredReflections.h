#pragma once

struct ReflectionProbeInfo;
class Material;
class RenderTexture;
struct RenderLoopContext;

// Render-loop texture slot of the deferred reflections.
constexpr int kDeferredReflectionsSlot = 14;

// The order probes are drawn in: lower importance first, then the larger box first, so smaller
// probes blend over the larger ones they sit in. A missing probe counts as importance 1.
bool CompareReflectionProbes(const ReflectionProbeInfo* a, const ReflectionProbeInfo* b);

// The material of the graphics settings' deferred reflections shader (pass 0 draws a probe, pass 1
// adds the reflections to the light buffer); null while the settings switch reflections off or
// name no usable shader.
Material* GetDeferredReflectionsMaterial();

// The scene's default reflection and then every reflection probe's box, drawn into a camera-sized
// "Deferred Reflections" texture between the reflections camera events. Null, with a warning,
// when that texture cannot be made; nothing is drawn then.
RenderTexture* RenderDeferredReflections(RenderLoopContext& context, RenderTexture* cameraTarget, bool hdr);

// Adds the reflections texture into the light buffer (the camera target with HDR) with the second
// pass of the reflections shader; nothing without a texture or without that pass.
void CompositeDeferredReflections(RenderLoopContext& context, RenderTexture* reflections, RenderTexture* lightBuffer,
                                  RenderTexture* cameraTarget, bool hdr);
