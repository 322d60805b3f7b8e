/*
 * Moves a procedural texture's stored fields through one template, so loading and saving share a
 * single field order that must stay the same for both. The output's description goes into
 * m_OutputInfo, whose runtime members, such as textureID, uploadState and hasData, are not
 * transferred.
 */
#include "Runtime/Rendering/Substance/ProceduralMaterial.h"
#include "Runtime/Rendering/Substance/ProceduralTexture.h"
#include "Runtime/Rendering/Substance/SubstanceUIDTransfer.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

template<class TransferFunction>
void ProceduralTexture::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    transfer.Transfer(m_SubstanceMaterial, "m_SubstanceMaterial");
    TransferSubstanceUIDPair(transfer, m_OutputInfo.linkedUID, m_OutputInfo.packageUID, "m_SubstanceTextureUID");
    transfer.Transfer(m_OutputInfo.type, "Type");
    transfer.Transfer(m_OutputInfo.alphaSource, "AlphaSource");
    TransferSubstanceUIDPair(transfer, m_OutputInfo.alphaLinkedUID, m_OutputInfo.alphaPackageUID, "m_AlphaSourceUID");
    transfer.Transfer(m_OutputInfo.alphaSourceIsGrayscale, "AlphaSourceIsGrayscale");
    transfer.Transfer(m_OutputInfo.alphaSourceIsInverted, "m_AlphaSourceIsInverted");
    // Pads after the two bools so that the integers behind them start aligned.
    transfer.Align();
    transfer.Transfer(m_OutputInfo.mipmaps, "m_Mipmaps");
    transfer.Transfer(m_OutputInfo.format, "Format");
    if constexpr (TransferFunction::kIsReading)
    {
        // Only reading corrects the value, so later code can rely on 0 to 3: a stored 7 becomes 0,
        // while 3 stays.
        if (m_OutputInfo.format < 0 || m_OutputInfo.format > kLastOutputFormat)
            m_OutputInfo.format = 0;
    }
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_BakedData, "m_BakedData");
    transfer.Align();
    transfer.Transfer(m_BakedParameters, "m_BakedParameters");
    transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
}

IMPLEMENT_OBJECT_TRANSFER(ProceduralTexture)
