#pragma once

#include <cstdint>

// The textures the kit writes its solved output into. The host makes them; the kit only asks for
// their pixel memory and checks their format before it attaches one to an output.
namespace gikit
{
// The kit's codes for the layouts it writes.
enum TextureFormat : int32_t
{
    kFormatRGBA8 = 0,
    kFormatRGBM8 = 2,
};

class GpuTextureUpdater
{
public:
    // Frees the updater; the pixel memory stays its owner's.
    virtual void Release() = 0;
    virtual void* GetTextureData(int argument) = 0;
    virtual int32_t GetRowPitch() const = 0;
    // The kit wrote new output into the memory.
    virtual void OutputWritten() = 0;
    virtual bool HasFormat(int32_t format) const = 0;

protected:
    virtual ~GpuTextureUpdater() = default;
};

class GpuTexture
{
public:
    // Frees the texture and its updater.
    virtual void Release() = 0;
    virtual GpuTextureUpdater* GetUpdater() = 0;

protected:
    virtual ~GpuTexture() = default;
};

// Textures the kit asks for on its own account.
class GpuTextureAllocator
{
public:
    virtual ~GpuTextureAllocator() = default;
    // A dynamic cube map of the edge size, or null when the host gives none.
    virtual GpuTexture* CreateCubeMapTexture(int32_t edgeSize) = 0;
};
}
