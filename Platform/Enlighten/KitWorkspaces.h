#pragma once

#include "Platform/Enlighten/KitData.h"
#include "Platform/Enlighten/KitLights.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The surface inputs of a system: per-cluster albedo and emission the solver bounces, and the
// per-material colours that override the rendered images. The stand-in's clusters split a system
// evenly: texel t of an image of n texels belongs to cluster t * clusterCount / n, and cluster c to
// material c * materialCount / clusterCount of the system's material data.
namespace gikit
{
constexpr size_t kMaterialIdentitySize = 32;
constexpr size_t kMaterialMaskSize = 16;

struct AlbedoBuffer
{
    explicit AlbedoBuffer(const InputWorkspace& workspace);
    std::vector<Float4> clusters; // linear red, green, blue; alpha 1
};

struct EmissionBuffer
{
    explicit EmissionBuffer(const InputWorkspace& workspace);
    std::vector<Float4> clusters;
};

// One entry per material identity of the material data.
struct DynamicMaterialWorkspace
{
    struct Material
    {
        bool emissionOverridden = false;
        Float4 emission;
    };
    explicit DynamicMaterialWorkspace(const AlbedoMaterialData& materialData);
    std::vector<Material> materials;
};

// A host image of 4 bytes per texel.
struct TextureDescription
{
    const uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t rowPitch = 0;
};

// Each cluster takes the average of its texels (bytes / 255). False for a missing or malformed
// image, a count other than 1, or a buffer whose size does not match the material data.
bool SetAlbedoFromTexture(const DynamicMaterialWorkspace& workspace, const AlbedoMaterialData& materialData,
                          const TextureDescription* textures, int32_t count, AlbedoBuffer& albedo);
// The same for emission, each channel clamped to 0..range; a material whose emission colour was
// set takes that colour instead of its texels.
bool SetEmissionFromTexture(const DynamicMaterialWorkspace& workspace, const AlbedoMaterialData& materialData,
                            const TextureDescription* textures, int32_t count, EmissionBuffer& emission, float range);

// Bytes of scratch memory the identity matches below need.
size_t CalcMaterialGuidsLookupWorkspaceSize(const AlbedoMaterialData& materialData);
// A material matches when its identity equals the given one in every bit the masks keep (mask byte
// i covers identity bytes i and i + 16). The stand-in keeps no albedo colours, so setting the albedo
// only checks the match; setting the emission colour makes the matching materials emit it. False
// when nothing matches, the scratch memory is missing or the workspace was built for other data.
bool SetMaterialAlbedo(DynamicMaterialWorkspace& workspace, const AlbedoMaterialData& materialData,
                       const uint8_t* identity, const uint8_t* masks, void* lookupWorkspace);
bool SetMaterialEmissionColour(DynamicMaterialWorkspace& workspace, const AlbedoMaterialData& materialData,
                               const uint8_t* identity, const uint8_t* masks, const Float4& colour,
                               void* lookupWorkspace);
}
