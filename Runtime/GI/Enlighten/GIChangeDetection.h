#pragma once

#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/CoreServices/Math/Color.h"

#include <cstdint>
#include <vector>

class Light;
class Material;
class RenderSettings;

// What decides whether the per-frame GI step sends the environment and the lights again: 128-bit
// hashes of what the kit sees of them, so a value the kit would not notice changes nothing.

// The ambient modes of the render settings the GI environment distinguishes.
enum GIAmbientMode : int32_t
{
    kAmbientModeSkybox = 0,
    kAmbientModeTrilight = 1,
};

// A float as the hashes take it: truncated v x 1000 + 0.5, so jitter below 0.0005 is ignored.
int32_t QuantiseForHash(float value);

// Zero for an environment that gives no light (intensity 0 or less, or a black flat sky).
Hash128 ComputeEnvironmentHash(const RenderSettings& settings);
Hash128 ComputeSkyboxHash(const RenderSettings& settings);
// The saved property values, lightmap flags and keywords; texture references themselves are
// left out, only their scale and offset count. Zero for none.
Hash128 ComputeMaterialHash(const Material* material);
// The light's type, orientation (and position, unless directional), range, spot angle, colour,
// intensities and shadow type.
Hash128 ComputeLightHash(const Light& light);

// Appends the enabled lights of active game objects that belong to the scene (not to a data file)
// and whose bake type has no bit outside the mask (every such light when all is set); area lights
// count as baked. Returns how many were appended.
int32_t CollectLights(std::vector<Light*>& lights, int32_t bakeTypeMask, bool all);

// The ambient colours times the intensity, red, green and blue in linear space.
ColorRGBAf GetLinearAmbientSky(const RenderSettings& settings);
ColorRGBAf GetLinearAmbientEquator(const RenderSettings& settings);
ColorRGBAf GetLinearAmbientGround(const RenderSettings& settings);
// The same without the conversion.
ColorRGBAf GetAmbientSky(const RenderSettings& settings);
ColorRGBAf GetAmbientEquator(const RenderSettings& settings);
ColorRGBAf GetAmbientGround(const RenderSettings& settings);

// The point and spot light falloff the kit samples, filled on first use: entries 0 and 1 zero,
// 2 to 14 the engine's light attenuation at fixed distances, 15 the kit's own value.
class GILightFalloffTable
{
public:
    static constexpr int kSize = 16;
    const float* Get();

private:
    bool m_Filled = false;
    float m_Entries[kSize] = {};
};
