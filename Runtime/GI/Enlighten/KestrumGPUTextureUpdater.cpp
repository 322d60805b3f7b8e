/*
 * Creates and frees, in kit memory, the updater that carries a texture's format, row pitch and
 * pixel pointer.
 */
#include "Runtime/GI/Enlighten/KestrumGPUTextureUpdater.h"

#include "Platform/Enlighten/KitMemory.h"

KestrumGPUTextureUpdater* KestrumGPUTextureUpdater::Create(int32_t format, int32_t rowPitch, void* pixels)
{
    return gikit::KitNew<KestrumGPUTextureUpdater>("KestrumGPUTextureUpdater", format, rowPitch, pixels);
}

void KestrumGPUTextureUpdater::Release()
{
    gikit::KitDelete(this);
}
