#pragma once

#include <cstdint>

class Light;
class SharedLightData;

// Whether the light reaches anything: a spot or point light needs a range (and a spot an angle).
bool HasLightExtent(const SharedLightData& light);
// Lights objects of the layer mask in realtime: not an area light, not baked (unless baked for
// realtime only), bright enough and with an extent.
bool IsLightRenderable(const SharedLightData& light, uint32_t layerMask);
// Intensity times the colour's luminance, 16 times that for a shadow-casting light.
float LightBrightness(const SharedLightData& light);
// The strictly brightest light, skipping not-important ones; the first of equals wins; -1 for none.
int32_t FindBrightestLight(const SharedLightData* const* lights, int32_t count);
// The brightest directional light of the light list, or null.
Light* FindBrightestDirectionalLight(bool renderableOnly);

// Falloff over the squared distance divided by the squared range: fades out linearly from 80% of
// the range and is 0 beyond it.
float LightAttenuation(float squaredDistanceOverRangeSquared);
float LightAttenuationNoFade(float squaredDistance, float range);
// Added to a light's per-object score: 0 automatic, +1000 important, -1000 not important.
float RenderModeScoreBias(int32_t renderMode);
