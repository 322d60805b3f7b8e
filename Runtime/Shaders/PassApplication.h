#pragma once

#include <cstdint>

namespace Vellumor
{
class RuntimeShader;

// The built-in error shader's runtime shader, whose first pass draws what cannot be drawn
// otherwise; null while it cannot be loaded.
typedef const RuntimeShader* (*ErrorShaderLookup)();
// Installed by the shader assets; without one a pass that cannot draw skips its draws.
void SetErrorShaderLookup(ErrorShaderLookup lookup);

// Told when a pass of the shader has to draw with the error shader's programs; rebuiltVariants
// says whether unusable variants were removed first (the shader may recover by dropping what
// cannot run) or not (it cannot draw as written).
typedef void (*PassFallbackObserver)(const RuntimeShader* shader, bool rebuiltVariants);
// Installed by the shader assets; none by default.
void SetPassFallbackObserver(PassFallbackObserver observer);

// Copies what the current camera has drawn so far and binds it under the grab texture name (-1:
// the shared unnamed one); what a grab pass does when applied.
typedef void (*GrabPassFunction)(int32_t grabTextureName);
// Installed by the render textures, whose temporary pool holds the copies; without one a grab
// pass does nothing.
void SetGrabPassFunction(GrabPassFunction grab);
}
