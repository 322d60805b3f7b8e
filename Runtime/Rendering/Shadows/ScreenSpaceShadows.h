#pragma once

#include <cstdint>

class Camera;
class RenderTexture;
class SharedLightData;
struct GlobalShaderState;
namespace Vellumor
{
class RuntimeShader;
}

// The name of the collection shader the project's shader table may hold in place of the engine's.
inline constexpr const char* kCollectShadowsShaderName = "Hidden/Internal-PrePassCollectShadows";
// The collection target's name.
inline constexpr const char* kScreenSpaceShadowMapName = "Screenspace ShadowMap";

// Which subshader of the collection shader a light of the shadow type collects with: the one tagged
// "ShadowmapFilter"="PCF_5x5" for soft shadows where they are allowed and the device's shader level
// is at least 30, else (and when no subshader has the tag) 0.
int32_t ChooseCollectSubShader(const Vellumor::RuntimeShader& shader, int32_t shadowType, bool softAllowed,
                               int32_t capabilityLevel);

// Gathers a directional light's shadow term into a screen-sized temporary texture: from the camera's
// depth texture and the light's shadow map, with the cascade and fade constants already set. The
// light's command buffers of its mask events run around the collection. Outside stereo the shadow
// map goes back to the pool; the receivers' keywords ("SHADOWS_SCREEN") are set, and the camera's
// target is left to the caller to bind again. Null, with the shadow map and keywords untouched,
// when the collection shader cannot run here, the camera has no depth texture or no texture can be
// had. The caller returns the result to the pool once the receivers are drawn.
RenderTexture* CollectScreenSpaceShadows(Camera& camera, const SharedLightData& light, RenderTexture* shadowMap,
                                         int32_t shadowType, GlobalShaderState& passContext);
