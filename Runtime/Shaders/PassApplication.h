#pragma once

namespace Vellumor
{
class RuntimeShader;

// The built-in error shader's runtime shader, whose first pass draws what cannot be drawn
// otherwise; null while it cannot be loaded.
typedef const RuntimeShader* (*ErrorShaderLookup)();
// Installed by the shader assets; without one a pass that cannot draw skips its draws.
void SetErrorShaderLookup(ErrorShaderLookup lookup);
}
