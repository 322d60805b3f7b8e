/*
 * Connects the kit's output textures to the shared atlas textures, so that a system writes its
 * results straight into its part of the atlas. CreateOutputTexture gets an address and a counted
 * record from the manager and wraps the address in an updater and a texture. After each update
 * OnOutputsUpdated passes the news to the updater and marks the atlas texture dirty. The
 * destructor gives back one user for each output texture held, which has to match the counts taken
 * at creation.
 */
#include "Runtime/GI/Enlighten/AtlasedSystem.h"

#include "Runtime/GI/Enlighten/AtlasTextures.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/KestrumGPUTexture.h"
#include "Runtime/GI/Enlighten/KestrumGPUTextureUpdater.h"
#include "Runtime/GI/Enlighten/KitGuidConversion.h"

namespace
{
int TextureSlotOfOutput(int outputIndex)
{
    // Texture 2 is not marked from here, since its pixels are written once, when the output is
    // acquired.
    return outputIndex == gikit::kDirectionalityOutput ? 1 : 0;
}
}

AtlasedSystem::AtlasedSystem(EnlightenRuntimeManager& manager, const gikit::RadiosityCore& core,
                             const gikit::InputWorkspace& workspace, const gikit::VisibilityData* visibility,
                             uint32_t outputFlags)
    : gikit::System(core, workspace, visibility, outputFlags),
      m_Manager(manager)
{
}

AtlasedSystem::~AtlasedSystem()
{
    for (int index = 0; index < gikit::kOutputSlotCount; ++index)
    {
        // Without this the count would stay above 0 and the atlas record could not be released.
        if (m_Record != nullptr && GetOutputTexture(index) != nullptr)
            m_Record->userCount.fetch_sub(1);
    }
    ClearUpdatedOutputs(GetUpdatedOutputs());
    // The kit's base releases the textures themselves.
}

gikit::GpuTexture* AtlasedSystem::CreateOutputTexture(int outputIndex, int32_t format)
{
    const Hash128 guid = FromKitGuid(GetGuid());
    const int32_t rowPitch = m_Manager.GetAtlasRowBytes(guid);
    AtlasTextureRecord* record = nullptr;
    uint8_t* pixels = m_Manager.AcquireAtlasOutput(guid, outputIndex, GetOutputWidth(), GetOutputHeight(), record);
    if (pixels == nullptr)
        return nullptr;
    KestrumGPUTextureUpdater* updater = KestrumGPUTextureUpdater::Create(format, rowPitch, pixels);
    KestrumGPUTexture* texture = updater != nullptr ? KestrumGPUTexture::Create(updater) : nullptr;
    if (texture == nullptr)
    {
        // No texture took the updater over, so it is released here, and the user counted by
        // AcquireAtlasOutput is given back.
        if (updater != nullptr)
            updater->Release();
        record->userCount.fetch_sub(1);
        return nullptr;
    }
    m_Record = record;
    return texture;
}

void AtlasedSystem::OnOutputsUpdated()
{
    for (int index = 0; index < gikit::kOutputSlotCount; ++index)
    {
        const uint32_t bit = 1u << index;
        if ((GetUpdatedOutputs() & bit) == 0)
            continue;
        if (gikit::GpuTexture* texture = GetOutputTexture(index))
            texture->GetUpdater()->OutputWritten();
        // Just this output's bit is cleared, so the loop still sees the bits of the outputs that
        // follow.
        ClearUpdatedOutputs(bit);
        if (m_Record != nullptr)
            m_Record->dirty[TextureSlotOfOutput(index)] = true;
    }
}
