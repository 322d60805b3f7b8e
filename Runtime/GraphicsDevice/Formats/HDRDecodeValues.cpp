// Decode vectors that shaders use to turn a texture's HDR encoding back into colour.

#include "Runtime/GraphicsDevice/Formats/HDRDecodeValues.h"

#include <cmath>

namespace
{
constexpr float kFivePowGamma = 34.493244f; // 5^2.2
constexpr float kTwoPowGamma = 4.594794f;   // 2^2.2

// Follows the sRGB curve up to 1 and a plain 2.2 power above it, since HDR intensities can exceed
// 1.
float GammaToLinear(float value)
{
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value < 1.0f)
        return std::pow((value + 0.055f) / 1.055f, 2.4f);
    if (value == 1.0f)
        return 1.0f;
    return std::pow(value, 2.2f);
}
} // namespace

// In linear mode the multipliers 2 and 5 are replaced by their 2.2 powers; kind 4 and the default
// ignore the flag.
HDRDecodeValues GetHDRDecodeValues(int32_t lightmapFormat, bool linear)
{
    switch (lightmapFormat)
    {
    case 1:
    case 7: return {linear ? kTwoPowGamma : 2.0f, 0.01f, 0.0f, 0.0f};
    case 2:
    case 5: return {linear ? kFivePowGamma : 5.0f, linear ? 2.2f : 1.0f, 0.0f, 0.0f};
    case 4: return {2.0f, 0.01f, -1.0f, 0.0f};
    default: return {1.0f, 0.01f, 0.0f, 0.0f};
    }
}

// Intensity scales the first component. Kinds 1 and 7 double it before the curve, while 2 and 5
// convert it first and then multiply. An intensity of 1 gives the same values as
// GetHDRDecodeValues, and kinds not listed here ignore it.
HDRDecodeValues GetHDRDecodeValuesWithIntensity(int32_t lightmapFormat, bool linear, float intensity)
{
    switch (lightmapFormat)
    {
    case 0: return {linear ? GammaToLinear(intensity) : intensity, 0.01f, 0.0f, 0.0f};
    case 1:
    case 7: return {linear ? GammaToLinear(2.0f * intensity) : 2.0f * intensity, 0.01f, 0.0f, 0.0f};
    case 2:
    case 5:
        if (linear)
            return {kFivePowGamma * GammaToLinear(intensity), 2.2f, 0.0f, 0.0f};
        return {5.0f * intensity, 1.0f, 0.0f, 0.0f};
    default: return GetHDRDecodeValues(lightmapFormat, linear);
    }
}
