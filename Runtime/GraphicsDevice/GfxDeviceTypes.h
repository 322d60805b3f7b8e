#pragma once

#include <cstdint>

// A device texture handle; 0 is no texture.
struct TextureID
{
    uint32_t value = 0;
    bool IsValid() const { return value != 0; }
    bool operator==(const TextureID& other) const { return value == other.value; }
};

// The bytes and shape of one texture upload.
struct GfxTextureUpload
{
    const uint8_t* data = nullptr;
    uint64_t size = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t mipCount = 0;
    int32_t format = 0;
    uint32_t uploadFlags = 0;
    int32_t usageMode = 0;
    int32_t colorSpace = 0;
    // Number of top mip levels to leave out (the global texture mip limit).
    int32_t mipLimit = 0;
};

// The device buffers of a mesh for a draw, and the channels they provide.
struct GfxMeshBuffers
{
    uint32_t vertexBuffer = 0;
    uint32_t indexBuffer = 0;
    uint32_t availableChannels = 0;
};

// One sub-mesh range of a draw (28 bytes).
struct DrawBuffersRange
{
    int32_t topology = 0;
    uint32_t firstIndexByte = 0;
    uint32_t indexCount = 0;
    uint32_t baseVertex = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t instanceCount = 1;
};
static_assert(sizeof(DrawBuffersRange) == 28);
