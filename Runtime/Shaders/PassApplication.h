#pragma once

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
}
