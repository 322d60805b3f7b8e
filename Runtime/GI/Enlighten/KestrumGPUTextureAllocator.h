#pragma once

#include "Platform/Enlighten/KitGpuTexture.h"

#include <cstdint>
#include <vector>

// Textures the kit asks for on its own. System outputs are made by the systems themselves; a
// dynamic cube map gets an engine cube map, kept here until ReleaseCubemaps because the kit is
// handed no texture for it and so never gives it back.
class KestrumGPUTextureAllocator : public gikit::GpuTextureAllocator
{
public:
    ~KestrumGPUTextureAllocator() override;

    // Null in every case; a cube map that cannot be made is logged.
    gikit::GpuTexture* CreateCubeMapTexture(int32_t edgeSize) override;
    // Destroys the cube maps made so far.
    void ReleaseCubemaps();
    const std::vector<int32_t>& GetCubemapInstanceIDs() const { return m_Cubemaps; }

private:
    std::vector<int32_t> m_Cubemaps;
};
