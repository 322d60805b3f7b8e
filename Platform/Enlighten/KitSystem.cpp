/*
 * Keeps a system's output textures and the flags that decide when it is solved again. Setters
 * raise update bits, and MarkOutputsUpdated clears them after a solve and records which outputs
 * are new.
 */
#include "Platform/Enlighten/KitSystem.h"

#include "Platform/Enlighten/KitMessages.h"

namespace gikit
{
int32_t OutputFormat(int outputIndex)
{
    return outputIndex == kIrradianceOutput ? kFormatRGBM8 : kFormatRGBA8;
}

System::System(const RadiosityCore& core, const InputWorkspace& workspace, const VisibilityData* visibility,
               uint32_t outputFlags)
    : m_Core(core),
      m_Workspace(workspace),
      m_Visibility(visibility),
      m_OutputFlags(outputFlags)
{
}

System::~System()
{
    for (GpuTexture*& texture : m_OutputTextures)
    {
        if (texture != nullptr)
            texture->Release();
        texture = nullptr;
    }
}

void System::SetEnvironmentGuid(const Guid& environment)
{
    if (environment == m_EnvironmentGuid)
        return;
    m_EnvironmentGuid = environment;
    m_UpdateFlags |= kEnvironmentChanged;
}

void System::AttachOutputTextures()
{
    for (int index = 0; index < kOutputSlotCount; ++index)
    {
        // Output flags of 3 select slots 0 and 1. Filled slots are skipped, so a later call
        // retries just those still empty.
        if ((m_OutputFlags & (1u << index)) == 0 || m_OutputTextures[index] != nullptr)
            continue;
        int32_t format = OutputFormat(index);
        GpuTexture* texture = CreateOutputTexture(index, format);
        if (texture == nullptr)
            continue;
        GpuTextureUpdater* updater = texture->GetUpdater();
        if (updater == nullptr || !updater->HasFormat(format))
        {
            ReportMessage("Output texture %d of a system does not have the output's format %d.", index, format);
            // The slot never receives this texture, so the destructor would not release it.
            texture->Release();
            continue;
        }
        m_OutputTextures[index] = texture;
    }
}

void System::SetAlbedoData(const SystemAlbedoData& data)
{
    // Copies the pointers, not the buffers behind them, which must therefore stay alive while
    // solves read them.
    m_AlbedoData = data;
    m_UpdateFlags |= kAlbedoChanged;
}

void System::MarkOutputsUpdated(uint32_t outputBits)
{
    m_Solved = true;
    // Cleared before the hook runs, so a solve requested inside the hook is kept for the next run.
    m_UpdateFlags = 0;
    // Added to earlier bits, so outputs the host has not yet handled stay marked.
    m_UpdatedOutputs |= outputBits;
    OnOutputsUpdated();
}

GpuTexture* System::GetOutputTexture(int outputIndex) const
{
    return outputIndex >= 0 && outputIndex < kOutputSlotCount ? m_OutputTextures[outputIndex] : nullptr;
}

ProbeSet::ProbeSet(const ProbeSetCore& core, const void* positions, float* output)
    : m_Core(core),
      m_Positions(positions),
      m_Output(output)
{
}
}
