#pragma once

#include "Platform/Enlighten/KitGpuTexture.h"

// A GI output texture as the kit knows it: it owns its updater and releases it with itself.
class KestrumGPUTexture : public gikit::GpuTexture
{
public:
    // Null for a null updater (which stays the caller's) or when the kit cannot allocate.
    static KestrumGPUTexture* Create(gikit::GpuTextureUpdater* updater);

    void Release() override;
    gikit::GpuTextureUpdater* GetUpdater() override { return m_Updater; }

    explicit KestrumGPUTexture(gikit::GpuTextureUpdater* updater) : m_Updater(updater) {}
    ~KestrumGPUTexture() override = default;

private:
    gikit::GpuTextureUpdater* m_Updater;
};
