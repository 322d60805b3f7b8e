/*
 * Reduces host images to one colour per cluster for the albedo and emission buffers, and lets
 * callers override emission by material. Entry i of a workspace stands for identity i of the
 * material data, so differing counts are refused. SetMaterialEmissionColour only stores a colour
 * in the workspace; it reaches an EmissionBuffer at the next SetEmissionFromTexture. Failed calls
 * leave buffers and workspace unchanged.
 */
#include "Platform/Enlighten/KitWorkspaces.h"

#include <algorithm>
#include <cstring>

namespace gikit
{
namespace
{
size_t MaterialCount(const AlbedoMaterialData& materialData)
{
    return materialData.materialIdentities.size() / kMaterialIdentitySize;
}

size_t MaterialOfCluster(size_t cluster, size_t clusterCount, size_t materialCount)
{
    // Multiplying before dividing keeps the shares even and the result below materialCount: with 8
    // clusters and 3 materials, cluster 5 gives 15 / 8 = 1.
    return cluster * materialCount / clusterCount;
}

bool ImageIsUsable(const TextureDescription* textures, int32_t count)
{
    // Positive sizes keep the texel count, later a divisor, above zero. The pitch may exceed 4
    // bytes per texel for padded rows, but a shorter one would make rows overlap.
    return textures != nullptr && count == 1 && textures->pixels != nullptr && textures->width > 0 &&
           textures->height > 0 && textures->rowPitch >= textures->width * 4;
}

// The average colour of each cluster's texels, bytes scaled to 0..1.
std::vector<Float4> ClusterAverages(const TextureDescription& image, size_t clusterCount)
{
    std::vector<Float4> sums(clusterCount);
    std::vector<size_t> counts(clusterCount, 0);
    const size_t texelCount = size_t(image.width) * size_t(image.height);
    for (int32_t y = 0; y < image.height; ++y)
    {
        const uint8_t* row = image.pixels + size_t(y) * size_t(image.rowPitch);
        for (int32_t x = 0; x < image.width; ++x)
        {
            // The index counts texels in row order, without row padding. In a 4 by 2 image with 3
            // clusters, x = 1, y = 1 is texel 5, in cluster 15 / 8 = 1.
            const size_t cluster = (size_t(y) * image.width + x) * clusterCount / texelCount;
            sums[cluster].x += row[x * 4 + 0] / 255.0f;
            sums[cluster].y += row[x * 4 + 1] / 255.0f;
            sums[cluster].z += row[x * 4 + 2] / 255.0f;
            ++counts[cluster];
        }
    }
    for (size_t cluster = 0; cluster < clusterCount; ++cluster)
    {
        // With more clusters than texels some receive none: 2 texels over 4 clusters fill 0 and 2,
        // while 1 and 3 turn black instead of dividing by zero.
        const float scale = counts[cluster] > 0 ? 1.0f / float(counts[cluster]) : 0.0f;
        sums[cluster] = Float4{sums[cluster].x * scale, sums[cluster].y * scale, sums[cluster].z * scale, 1.0f};
    }
    return sums;
}

bool Matches(const uint8_t* candidate, const uint8_t* identity, const uint8_t* masks)
{
    for (size_t i = 0; i < kMaterialIdentitySize; ++i)
    {
        const uint8_t mask = masks[i % kMaterialMaskSize];
        // Under mask 0xF0 the bytes 0x3A and 0x35 agree, as both keep 0x30.
        if ((candidate[i] & mask) != (identity[i] & mask))
            return false;
    }
    return true;
}

// Writes the indices of the matching materials into the scratch memory; returns how many.
size_t FindMatches(const DynamicMaterialWorkspace& workspace, const AlbedoMaterialData& materialData,
                   const uint8_t* identity, const uint8_t* masks, void* lookupWorkspace)
{
    if (identity == nullptr || masks == nullptr || lookupWorkspace == nullptr ||
        workspace.materials.size() != MaterialCount(materialData))
        return 0;
    // The memory must be aligned for uint32_t and have room for an index per material, as all of
    // them may match.
    auto* indices = static_cast<uint32_t*>(lookupWorkspace);
    size_t found = 0;
    for (size_t material = 0; material < workspace.materials.size(); ++material)
        if (Matches(materialData.materialIdentities.data() + material * kMaterialIdentitySize, identity, masks))
            indices[found++] = uint32_t(material);
    return found;
}

float ClampChannel(float value, float range)
{
    // The range must not be negative, since std::clamp needs its lower bound no greater than the
    // upper.
    return std::clamp(value, 0.0f, range);
}
}

// A negative cluster count is raised to 0 before the cast, which would otherwise turn it into a
// huge size; SetAlbedoFromTexture then refuses the empty buffer.
AlbedoBuffer::AlbedoBuffer(const InputWorkspace& workspace)
    : clusters(size_t(std::max(workspace.clusterCount, 0)), Float4{0, 0, 0, 1})
{
}

EmissionBuffer::EmissionBuffer(const InputWorkspace& workspace)
    : clusters(size_t(std::max(workspace.clusterCount, 0)), Float4{0, 0, 0, 1})
{
}

DynamicMaterialWorkspace::DynamicMaterialWorkspace(const AlbedoMaterialData& materialData)
    : materials(MaterialCount(materialData))
{
}

bool SetAlbedoFromTexture(const DynamicMaterialWorkspace& workspace, const AlbedoMaterialData& materialData,
                          const TextureDescription* textures, int32_t count, AlbedoBuffer& albedo)
{
    if (!ImageIsUsable(textures, count) || workspace.materials.size() != MaterialCount(materialData) ||
        albedo.clusters.empty())
        return false;
    albedo.clusters = ClusterAverages(*textures, albedo.clusters.size());
    return true;
}

bool SetEmissionFromTexture(const DynamicMaterialWorkspace& workspace, const AlbedoMaterialData& materialData,
                            const TextureDescription* textures, int32_t count, EmissionBuffer& emission, float range)
{
    const size_t materialCount = MaterialCount(materialData);
    if (!ImageIsUsable(textures, count) || workspace.materials.size() != materialCount || emission.clusters.empty())
        return false;
    std::vector<Float4> clusters = ClusterAverages(*textures, emission.clusters.size());
    for (size_t cluster = 0; cluster < clusters.size(); ++cluster)
    {
        Float4& value = clusters[cluster];
        // Zero materials is accepted and leaves no entry to look up, so the texel averages stand.
        if (materialCount > 0)
        {
            const DynamicMaterialWorkspace::Material& material =
                workspace.materials[MaterialOfCluster(cluster, clusters.size(), materialCount)];
            if (material.emissionOverridden)
                value = material.emission;
        }
        // Overrides are clamped as well: with range 2, a colour of (3, 0.5, -1) becomes (2, 0.5,
        // 0), and its fourth component passes through.
        value =
            Float4{ClampChannel(value.x, range), ClampChannel(value.y, range), ClampChannel(value.z, range), value.w};
    }
    emission.clusters = std::move(clusters);
    return true;
}

size_t CalcMaterialGuidsLookupWorkspaceSize(const AlbedoMaterialData& materialData)
{
    // Three materials need 12 bytes; none still gives 4, so the size is never zero.
    return std::max<size_t>(MaterialCount(materialData), 1) * sizeof(uint32_t);
}

bool SetMaterialAlbedo(DynamicMaterialWorkspace& workspace, const AlbedoMaterialData& materialData,
                       const uint8_t* identity, const uint8_t* masks, void* lookupWorkspace)
{
    return FindMatches(workspace, materialData, identity, masks, lookupWorkspace) > 0;
}

bool SetMaterialEmissionColour(DynamicMaterialWorkspace& workspace, const AlbedoMaterialData& materialData,
                               const uint8_t* identity, const uint8_t* masks, const Float4& colour,
                               void* lookupWorkspace)
{
    const size_t found = FindMatches(workspace, materialData, identity, masks, lookupWorkspace);
    // This may be null, but then found is 0 and the loop does not read it.
    const auto* indices = static_cast<const uint32_t*>(lookupWorkspace);
    for (size_t i = 0; i < found; ++i)
    {
        DynamicMaterialWorkspace::Material& material = workspace.materials[indices[i]];
        material.emissionOverridden = true;
        material.emission = colour;
    }
    return found > 0;
}
}
