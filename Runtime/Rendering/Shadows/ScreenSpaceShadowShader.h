#pragma once

struct EngineShaderSource;

// "Builtin/PrePassCollectShadows": what the screen-space collection draws with while the shader
// table has no "Hidden/Internal-PrePassCollectShadows". Its full-screen quad carries the view ray to
// the far plane in the normal (view space, +z ahead); each pixel rebuilds its world position from
// "_CameraDepthTexture", picks the cascade (by split sphere when "kestrum_ShadowFadeCenterAndType"
// marks them valid, else by the view depth between the split distances), compares it with the
// directional light's "_ShadowMapTexture" and writes the shadow term into red: 1 lit, down to
// 1 - strength in the shadow, faded out towards the shadow distance. Subshader 0 takes one
// comparison; subshader 1, tagged "ShadowmapFilter"="PCF_5x5", averages 5 x 5 of them.
extern const EngineShaderSource kCollectShadowsShaderSource;
