#pragma once

#include "Runtime/CoreServices/Math/Vector4.h"

#include <cstdint>
#include <vector>

class ChartMap;
class Material;

// One renderer of a system as the albedo render draws it: its realtime lightmap scale (x, y) and
// offset (z, w) inside the system, and a terrain chunk's scale and offset (1, 1, 0, 0 otherwise).
struct GIRenderListEntry
{
    int32_t instanceID = 0;
    Vector4f lightmapScaleOffset;
    Vector4f chunkScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
};

// Bits of the meta flags the render passes to the materials' meta passes.
enum GIMetaFlags : uint32_t
{
    kGIMetaAlbedo = 1,
    kGIMetaRealtimeEmission = 2,
    kGIMetaBakedEmission = 4,
    kGIMetaFirstLightmapUVs = 8,
};

// The surfaces of a system drawn in lightmap space with their materials' meta passes, read back
// as 4 bytes per texel (red, green, blue, alpha). With post-processing the image is dilated and
// downsampled into the destination (width >> steps by height >> steps); otherwise copied whole.
// Albedo needs a real graphics device (logged otherwise); emission draws only materials whose
// lightmap flags mark the wanted emission.
bool RenderGIAlbedo(int32_t width, int32_t height, const std::vector<GIRenderListEntry>& renderList,
                    uint8_t* destination, int32_t downsampleSteps, int32_t dilationPasses, uint32_t metaFlags,
                    bool postProcess, const ChartMap* chartMap);
bool RenderGIEmission(int32_t width, int32_t height, const std::vector<GIRenderListEntry>& renderList,
                      uint8_t* destination, int32_t downsampleSteps, int32_t dilationPasses, uint32_t metaFlags,
                      bool postProcess, const ChartMap* chartMap);

// The last pass of the material's active subshader whose light mode is the meta one, or -1.
int32_t FindMetaPass(const Material& material);
