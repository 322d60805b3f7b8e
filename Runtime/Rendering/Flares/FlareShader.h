#pragma once

struct EngineShaderSource;

// "Builtin/Flare": the global "_FlareTexture" times the vertex colour, added to the image, no depth
// test or writes, no culling; what flares draw with while the shader table has no
// "Hidden/Internal-Flare".
extern const EngineShaderSource kFlareShaderSource;
