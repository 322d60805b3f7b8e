#pragma once

#include "Platform/Enlighten/KitMemory.h"
#include "Platform/Enlighten/KitStream.h"

#include <cstdint>
#include <vector>

// The precomputed data the kit works from, as its readers build it from a stream. Every kind that
// carries a header starts with the kit's magic number and the kind's version; a reader yields null
// for a wrong header or a stream that ends before the object does, and never allocates more than
// the stream has delivered.
namespace gikit
{
constexpr uint32_t kDataMagic = 0xAD105174;
constexpr uint32_t kInputWorkspaceVersion = 16;
constexpr uint32_t kAlbedoMaterialDataVersion = 11;
constexpr uint32_t kRadiosityCoreVersion = 36;
constexpr uint32_t kProbeSetCoreVersion = 30;

// The kit's 128-bit identity of a system, probe set, light or environment.
struct Guid
{
    uint64_t first = 0;
    uint64_t second = 0;
    bool operator==(const Guid& other) const { return first == other.first && second == other.second; }
    bool operator!=(const Guid& other) const { return !(*this == other); }
};

// A system's input: its surface clusters, whose albedo and emission the host feeds.
struct InputWorkspace
{
    Guid systemGuid;
    int32_t platform = 0;
    int32_t clusterCount = 0;
};

// Which parts of a system see each other, opaque to everyone but the solver.
struct VisibilityData
{
    std::vector<uint8_t> bytes;
};

// The materials of a system's clusters, each known by a 32-byte identity.
struct AlbedoMaterialData
{
    Guid systemGuid;
    int32_t clusterCount = 0;
    std::vector<uint8_t> materialIdentities; // 32 bytes each
};

// A system's solver core: the size of its output lightmap and of its albedo image.
struct RadiosityCore
{
    Guid systemGuid;
    int32_t platform = 0;
    int32_t outputWidth = 0;
    int32_t outputHeight = 0;
    int32_t albedoWidth = 0;
    int32_t albedoHeight = 0;
};

// A probe set's solver core.
struct ProbeSetCore
{
    Guid probeSetGuid;
    int32_t platform = 0;
    int32_t probeCount = 0;
};

// An image of 4 bytes per texel (red, green, blue, unused), rows top to bottom.
struct RGBXTexture
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> texels;

    // Width, height, then the texels; false leaves the texture as it was.
    bool ReadFromStream(Stream& stream);
};

KitPtr<InputWorkspace> ReadInputWorkspace(Stream& stream);
KitPtr<VisibilityData> ReadVisibilityData(Stream& stream);
KitPtr<AlbedoMaterialData> ReadAlbedoMaterialData(Stream& stream);
KitPtr<RadiosityCore> ReadRadiosityCore(Stream& stream);
KitPtr<ProbeSetCore> ReadProbeSetCore(Stream& stream);
KitPtr<RGBXTexture> ReadRGBXTexture(Stream& stream);
}
