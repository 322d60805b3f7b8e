#pragma once

struct EngineShaderSource;

// "Builtin/ScreenTexture": the texture times the vertex colour, alpha blended, no depth test or
// writes, no culling; what GUI textures draw with while the built-in resources have no
// "Internal-GUITexture.shader".
extern const EngineShaderSource kScreenTextureShaderSource;
