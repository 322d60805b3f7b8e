/*
 * Creates the kit's texture object around an updater and, on release, lets the updater go before
 * freeing itself.
 */
#include "Runtime/GI/Enlighten/KestrumGPUTexture.h"

#include "Platform/Enlighten/KitMemory.h"

KestrumGPUTexture* KestrumGPUTexture::Create(gikit::GpuTextureUpdater* updater)
{
    return updater != nullptr ? gikit::KitNew<KestrumGPUTexture>("KestrumGPUTexture", updater) : nullptr;
}

void KestrumGPUTexture::Release()
{
    if (m_Updater != nullptr)
        m_Updater->Release();
    m_Updater = nullptr;
    gikit::KitDelete(this);
}
