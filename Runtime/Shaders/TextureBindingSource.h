#pragma once

#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

#include <cstdint>

// What a property sheet stores of a texture set into it: the device id and dimension, the size and
// texel size its "_TexelSize" vector carries, and the stored colour space and HDR encoding its
// "_HDR" vector decodes.
struct TextureBindingRecord
{
    TextureID id;
    int32_t dimension;
    int32_t width;
    int32_t height;
    float texelSizeX;
    float texelSizeY;
    int32_t storedColorSpace;
    int32_t lightmapFormat;
};

// A texture as a property sheet takes it. The renderer's textures implement it, so the sheet fills
// its record without knowing the texture kinds.
class TextureBindingSource
{
public:
    // The record with the id the texture was made with and its device size, or with its current id
    // and the size of its data.
    virtual TextureBindingRecord GetBindingRecord(bool dataSize) const = 0;

protected:
    ~TextureBindingSource() = default;
};
