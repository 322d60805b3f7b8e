#pragma once

#include "Runtime/GraphicsDevice/Formats/TextureFormat.h"

#include <cstdint>

// The block decoders behind DecompressTextureImage. The caller has checked the sizes: the source covers
// every block, and the destination holds dstWidth x dstRows RGBA32 pixels, the only area written.
struct BlockDecodeTarget
{
    uint8_t* pixels;
    int32_t width;
    int32_t rows;
};

// ETC1 and the three ETC2 formats (4 x 4 blocks).
void DecompressETC(TextureFormat format, int32_t width, int32_t height, const uint8_t* source,
                   const BlockDecodeTarget& target);
// PVRTC 2 and 4 bits per pixel.
void DecompressPVRTC(bool twoBitsPerPixel, int32_t width, int32_t height, const uint8_t* source,
                     const BlockDecodeTarget& target);
// ASTC with square blocks of blockSize pixels; false when the codec reports an error.
bool DecompressASTC(int32_t blockSize, int32_t width, int32_t height, const uint8_t* source,
                    const BlockDecodeTarget& target);
