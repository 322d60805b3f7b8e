/*
 * Brings a system's kit buffers up to date, either by drawing its surfaces or by setting a
 * constant emission colour. The full path lists the system's renderers from the scene mapping,
 * renders albedo and emission through one temporary block into the system's stored images, and
 * then converts both images into kit buffers. The colour path draws nothing: it changes the
 * materials in the system's workspace and rebuilds the emission buffer from the stored emissive
 * image. Queued colour changes take this second path and mark their systems for upload.
 */
#include "Runtime/GI/Enlighten/GIAlbedoUpload.h"

#include "Platform/Enlighten/KitMemory.h"
#include "Platform/Enlighten/KitWorkspaces.h"
#include "Runtime/CoreServices/Math/ColorSpaceConversion.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/FastAlbedoUpdates.h"
#include "Runtime/GI/Enlighten/GIDataStore.h"
#include "Runtime/GI/Enlighten/GIObjectLookup.h"
#include "Runtime/Rendering/Lighting/EnlightenSceneMapping.h"
#include "Runtime/Rendering/Lighting/LightmapSettings.h"
#include "Runtime/Rendering/Renderer.h"

#include <cstring>
#include <memory>

namespace
{
// Lets a unique_ptr own the aligned block, so each early return gives it back under the label it
// was allocated with.
struct TempBlockFree
{
    void operator()(uint8_t* block) const { KS_FREE(block, MemoryLabel::TempAlloc); }
};

// Walks the system's consecutive range in the mapping's renderer array. The list is empty when
// there are no lightmap settings or the system is not in the mapping.
std::vector<GIRenderListEntry> BuildRenderList(const Hash128& systemGuid)
{
    std::vector<GIRenderListEntry> list;
    const LightmapSettings* settings = GetLightmapSettingsIfAny();
    const EnlightenSceneMapping* mapping = settings != nullptr ? &settings->GetSceneMapping() : nullptr;
    const EnlightenSystemInformation* system = mapping != nullptr ? mapping->FindSystem(systemGuid) : nullptr;
    if (system == nullptr)
        return list;
    for (uint32_t i = 0; i < system->rendererSize; ++i)
    {
        const size_t index = size_t(system->rendererIndex) + i;
        // The range comes from stored data and may reach past the array; later indices are larger
        // still, so the loop ends here.
        if (index >= mapping->m_Renderers.size())
            break;
        const EnlightenRendererInformation& info = mapping->m_Renderers[index];
        GIRenderListEntry entry;
        entry.instanceID = info.renderer.GetInstanceID();
        entry.lightmapScaleOffset = GetRendererDynamicLightmapST(FindMeshRenderer(entry.instanceID), info);
        list.push_back(entry);
    }
    return list;
}

// Wraps the pixels without copying them, so they must outlive the description. The last value is
// the row length in bytes, 256 for a width of 64.
gikit::TextureDescription Describe(const uint8_t* pixels, int32_t width, int32_t height)
{
    return gikit::TextureDescription{pixels, width, height, width * 4};
}
}

bool RenderSystemAlbedoAndEmission(EnlightenRuntimeManager* manager, const Hash128& systemGuid)
{
    if (manager == nullptr)
        return false;
    RadiosityData* data = manager->GetDataStore().FindRadiosityData(manager->FindDataHash(systemGuid));
    if (data == nullptr)
        return false;
    uint8_t* albedoImage = data->GetAlbedoTextureData();
    uint8_t* emissiveImage = data->GetEmissiveTextureData();
    gikit::AlbedoBuffer* albedo = data->GetAlbedoBuffer();
    gikit::EmissionBuffer* emission = data->GetEmissiveBuffer();
    gikit::DynamicMaterialWorkspace* workspace = data->GetDynamicMaterialWorkspace();
    int32_t width = 0;
    int32_t height = 0;
    // The resolution is filled in by the call within this condition, so the tests of width and
    // height have to come after it.
    if (albedoImage == nullptr || emissiveImage == nullptr || albedo == nullptr || emission == nullptr ||
        workspace == nullptr || data->materialData == nullptr || !data->GetAlbedoResolution(width, height) ||
        width <= 0 || height <= 0)
        return false;
    // The block holds the reduced image, not the render: 64 x 32 is drawn at 128 x 64, halved once
    // and needs 8192 bytes. Doubling also makes both sizes even, as the halving requires.
    const size_t bytes = size_t(width) * size_t(height) * 4;
    std::unique_ptr<uint8_t, TempBlockFree> block(
        static_cast<uint8_t*>(KS_MALLOC_ALIGNED(bytes, 16, MemoryLabel::TempAlloc)));
    if (block == nullptr)
        return false;
    const std::vector<GIRenderListEntry> renderList = BuildRenderList(systemGuid);
    const ChartMap* chartMap = data->chartMap.get();
    if (!RenderGIAlbedo(2 * width, 2 * height, renderList, block.get(), 1, 1, kGIMetaAlbedo, true, chartMap))
        return false;
    // Copied out before the emission render, which reuses the same block. The kit's buffers are
    // not touched until both renders have succeeded.
    std::memcpy(albedoImage, block.get(), bytes);
    if (!RenderGIEmission(2 * width, 2 * height, renderList, block.get(), 1, 1, kGIMetaRealtimeEmission, true,
                          chartMap))
        return false;
    std::memcpy(emissiveImage, block.get(), bytes);
    block.reset();
    const gikit::TextureDescription albedoDescription = Describe(albedoImage, width, height);
    if (!gikit::SetAlbedoFromTexture(*workspace, *data->materialData, &albedoDescription, 1, *albedo))
        return false;
    const gikit::TextureDescription emissiveDescription = Describe(emissiveImage, width, height);
    return gikit::SetEmissionFromTexture(*workspace, *data->materialData, &emissiveDescription, 1, *emission,
                                         kGIEmissionRange);
}

bool SetRendererEmissionColour(const uint8_t* identity, RadiosityData& data, const ColorRGBAf& colour)
{
    gikit::DynamicMaterialWorkspace* workspace = data.GetDynamicMaterialWorkspace();
    uint8_t* emissiveImage = data.GetEmissiveTextureData();
    gikit::EmissionBuffer* emission = data.GetEmissiveBuffer();
    int32_t width = 0;
    int32_t height = 0;
    if (identity == nullptr || workspace == nullptr || emissiveImage == nullptr || emission == nullptr ||
        data.materialData == nullptr || !data.GetAlbedoResolution(width, height))
        return false;
    // Only red, green and blue are converted; alpha passes through as it is.
    const gikit::Float4 linear{GammaToLinearSpace(colour.r), GammaToLinearSpace(colour.g), GammaToLinearSpace(colour.b),
                               colour.a};
    // Scratch memory for the two material calls below, sized by the kit for this system's material
    // data.
    void* lookup = gikit::KitAllocate(gikit::CalcMaterialGuidsLookupWorkspaceSize(*data.materialData), 16,
                                      "Enlighten::CalcMaterialGuidsLookupWorkspaceSize (radData->materialData) 16");
    if (lookup == nullptr)
        return false;
    uint8_t masks[gikit::kMaterialMaskSize];
    std::memset(masks, 0xFF, sizeof(masks));
    const bool albedoSet = gikit::SetMaterialAlbedo(*workspace, *data.materialData, identity, masks, lookup);
    const bool emissionSet =
        gikit::SetMaterialEmissionColour(*workspace, *data.materialData, identity, masks, linear, lookup);
    gikit::KitFree(lookup);
    // Both results are tested only after the lookup memory is freed, so a failure of either call
    // does not leak it.
    if (!albedoSet || !emissionSet)
        return false;
    const gikit::TextureDescription description = Describe(emissiveImage, width, height);
    return gikit::SetEmissionFromTexture(*workspace, *data.materialData, &description, 1, *emission, kGIEmissionRange);
}

void ApplyPendingEmissions(EnlightenRuntimeManager& manager)
{
    std::vector<EnlightenRuntimeManager::PendingEmission> changes;
    // The swap empties the manager's queue and leaves the changes in a local list in their
    // original order, so of two colours for one renderer the later one wins.
    changes.swap(manager.GetPendingEmissions());
    for (const EnlightenRuntimeManager::PendingEmission& change : changes)
    {
        RadiosityData* data = manager.GetDataStore().FindRadiosityData(manager.FindDataHash(change.systemGuid));
        // Starts as all zeros, so the bytes after the instance hash are defined and the same on
        // each call.
        uint8_t identity[kGIMaterialIdentitySize] = {};
        std::memcpy(identity, &change.instanceHash, sizeof(change.instanceHash));
        const ColorRGBAf colour(change.colour.x, change.colour.y, change.colour.z, change.colour.w);
        // A system is queued only if its colour was really set, and the null test has to come
        // before the dereference.
        if (data != nullptr && SetRendererEmissionColour(identity, *data, colour))
            manager.GetPendingAlbedoUploads().Insert(change.systemGuid);
    }
}
