#pragma once

#include <cstdint>

// Shader decode vector (x, y, z, 0) for a texture's HDR encoding kind.
struct HDRDecodeValues
{
    float x, y, z, w;
};
HDRDecodeValues GetHDRDecodeValues(int32_t lightmapFormat, bool linear);
HDRDecodeValues GetHDRDecodeValuesWithIntensity(int32_t lightmapFormat, bool linear, float intensity);
