#pragma once

#include "Platform/Enlighten/KitGpuTexture.h"

#include <cstdint>

// Hands the kit the CPU pixel memory of a GI output texture, which the texture's atlas record owns
// and uploads when marked dirty; the updater only passes the memory on and never frees it.
class KestrumGPUTextureUpdater : public gikit::GpuTextureUpdater
{
public:
    // Null when the kit cannot allocate.
    static KestrumGPUTextureUpdater* Create(int32_t format, int32_t rowPitch, void* pixels);

    void Release() override;
    void* GetTextureData(int) override { return m_Pixels; }
    int32_t GetRowPitch() const override { return m_RowPitch; }
    // The engine learns of new output through the system's own notice, not here.
    void OutputWritten() override {}
    bool HasFormat(int32_t format) const override { return format == m_Format; }

    KestrumGPUTextureUpdater(int32_t format, int32_t rowPitch, void* pixels)
        : m_Format(format),
          m_RowPitch(rowPitch),
          m_Pixels(pixels)
    {
    }
    ~KestrumGPUTextureUpdater() override = default;

private:
    int32_t m_Format;
    int32_t m_RowPitch;
    void* m_Pixels;
};
