/*
 * Reads and writes a material's stored fields with a single function, so the order of the calls is
 * the stored layout. Readers that convert older data get extra branches for fields that were
 * replaced or are absent. The flags have to come before the loading behavior, whose starting value
 * is derived from them.
 */
#include "Runtime/Rendering/Substance/ProceduralMaterial.h"
#include "Runtime/Serialization/Transfer/Hash128SerializeTraits.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

namespace
{
constexpr int32_t kLastVersionWithMaximumSize = 2;
}

template<class TransferFunction>
void ProceduralMaterial::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    bool readsMaximumSize = false;
    if constexpr (TransferFunction::kIsConvertingReader)
        readsMaximumSize = transfer.IsStoredVersionAtMost(kLastVersionWithMaximumSize);
    if (readsMaximumSize)
    {
        // Older data holds one size for both sides: a stored 10 gives width 10 and height 10.
        int32_t maximumSize = m_Width;
        transfer.Transfer(maximumSize, "m_MaximumSize");
        m_Width = maximumSize;
        m_Height = maximumSize;
    }
    else
    {
        transfer.Transfer(m_Width, "m_Width");
        transfer.Transfer(m_Height, "m_Height");
    }
    bool generateMipmaps = m_GenerateMipmaps;
    transfer.Transfer(generateMipmaps, "m_GenerateMipmaps");
    bool readMipmaps = TransferFunction::kIsReading;
    // A converting reader may not find the field, so it asks whether it was read; if not, mipmaps
    // are turned on.
    if constexpr (TransferFunction::kIsConvertingReader)
        readMipmaps = transfer.DidReadLastField();
    if (readMipmaps)
        m_GenerateMipmaps = generateMipmaps;
    else if constexpr (TransferFunction::kIsConvertingReader)
        m_GenerateMipmaps = true;
    transfer.Align();
    transfer.Transfer(m_Textures, "m_Textures");
    transfer.Transfer(m_Data.flags, "m_Flags");
    m_Data.flags &= ~kProceduralCacheBypassed;
    if constexpr (TransferFunction::kIsReading)
    {
        // Old data says "generate at load" with a flag; newer data overrides it below.
        m_Data.loadingBehavior = (m_Data.flags & kProceduralGenerateAtLoadOld) != 0 ? kProceduralGenerate : 0;
        // The old bit is dropped after it has set the loading behavior, and a material just read
        // asks for all outputs: stored flags 0x41 end as 0x80040.
        m_Data.flags &= ~(kProceduralGenerateAtLoadOld | kProceduralCacheBypassed | kProceduralRequestAllOutputs);
        m_Data.flags |= kProceduralRequestAllOutputs;
    }
    transfer.Transfer(m_Data.loadingBehavior, "m_LoadingBehavior");
    transfer.Transfer(m_SubstancePackage, "m_SubstancePackage");
    transfer.Transfer(m_Data.inputs, "m_Inputs");
    transfer.Transfer(m_Data.prototypeName, "m_PrototypeName");
    // Done after the transfer, so an empty name is replaced by the material's own.
    if (m_Data.prototypeName.empty())
        m_Data.prototypeName = GetName();
    transfer.Transfer(m_AnimationUpdateRate, "m_AnimationUpdateRate");
    transfer.Transfer(m_Data.hash, "m_Hash");
}

IMPLEMENT_OBJECT_TRANSFER(ProceduralMaterial)
