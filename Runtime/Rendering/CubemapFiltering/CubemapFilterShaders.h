#pragma once

struct EngineShaderSource;

// The engine's own cube shaders, used while the shader table has no "Hidden/CubeBlend",
// "Hidden/CubeCopy" or "Hidden/CubeBlur". Each draws a full-screen quad whose first texture
// coordinate is the cube direction, sampling one level ("_Level") of the cube it reads:
// "Builtin/CubeBlend" mixes "_TexA" and "_TexB" by "_value"; "Builtin/CubeCopy" copies "_MainTex";
// "Builtin/CubeBlur" takes a Gaussian of "_Radius" texels of "_Texel" x "_Scale" on the face around
// each direction.
extern const EngineShaderSource kCubeBlendShaderSource;
extern const EngineShaderSource kCubeCopyShaderSource;
extern const EngineShaderSource kCubeBlurShaderSource;
