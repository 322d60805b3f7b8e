#pragma once

#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

#include <cstdint>

class GfxDeviceGLES;

// What the back end remembers of a texture whose memory is committed one tile at a time.
struct SparseTextureInfo
{
    int32_t textureID;
    int32_t width;
    int32_t height;
    int32_t tileWidth;
    int32_t tileHeight;
    // Levels from this one on are not committed tile by tile.
    int32_t sparseLevelCount;
    // Row of the format table.
    int32_t format;
    // Engine format of the tiles' pixels.
    int32_t textureFormat;
};

// Creates (or re-creates) the sparse storage of the texture; tile size (1, 1) when it cannot.
SparseTextureTileSize CreateSparseTextureGLES(GfxDeviceGLES& device, TextureID texture, int32_t width, int32_t height,
                                              int32_t format, int32_t mipCount);
// Commits the tile's page and uploads its pixels (rows rowPitch bytes apart); without data the page
// is released. Data that does not hold the tile's rows is refused with an error.
void UploadSparseTextureTileGLES(GfxDeviceGLES& device, TextureID texture, int32_t tileX, int32_t tileY,
                                 int32_t mipLevel, const uint8_t* data, uint64_t size, int32_t rowPitch);
// True when the texture was sparse.
bool DeleteSparseTextureGLES(TextureID texture);
// The record of a sparse texture, null for others.
const SparseTextureInfo* FindSparseTextureGLES(TextureID texture);
// Forgets every sparse texture (the device is going).
void ClearSparseTexturesGLES();
