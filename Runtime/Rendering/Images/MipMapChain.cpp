/*
 * Fills in the smaller mip levels of a 2D or volume texture behind its first level, in the same
 * buffer. Each level is made from the one just before it by a bilinear blit to half size. For
 * volumes, two neighbouring source slices are shrunk separately, one into the output and one into
 * a scratch slice, and then averaged. The caller provides a buffer large enough for the whole
 * chain.
 */
#include "Runtime/CoreServices/Math/FloatToHalfConverter.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/Rendering/Images/HalfConversion.h"

#include <algorithm>
#include <cstring>

namespace
{
// Averages the scratch slice into the output slice element by element, in the format's own kind.
void AverageSlices(uint8_t* output, const uint8_t* other, size_t bytes, TextureFormat format)
{
    if (IsHalfFormat(format))
    {
        // Elements go through memcpy, so the slices need no particular alignment.
        for (size_t i = 0; i + 2 <= bytes; i += 2)
        {
            uint16_t a, b;
            std::memcpy(&a, output + i, 2);
            std::memcpy(&b, other + i, 2);
            const uint16_t average = FloatToHalfFast((HalfToFloat(a) + HalfToFloat(b)) * 0.5f);
            std::memcpy(output + i, &average, 2);
        }
    }
    else if (IsFloatFormat(format))
    {
        for (size_t i = 0; i + 4 <= bytes; i += 4)
        {
            float a, b;
            std::memcpy(&a, output + i, 4);
            std::memcpy(&b, other + i, 4);
            const float average = (a + b) * 0.5f;
            std::memcpy(output + i, &average, 4);
        }
    }
    else
    {
        // The sum is formed as int and cannot overflow a byte; halves round down, so 3 and 4 give
        // 3.
        for (size_t i = 0; i < bytes; ++i)
            output[i] = static_cast<uint8_t>((output[i] + other[i]) >> 1);
    }
}
} // namespace

// Levels lie back to back without padding: for a 4 x 4 RGBA32 image level 1 starts at byte 64 and
// level 2 at byte 80.
void GenerateMipMapChain(uint8_t* pixels, int32_t width, int32_t height, int32_t depth, TextureFormat format)
{
    const int32_t bytesPerPixel = GetBytesPerPixel(format);
    if (pixels == nullptr || width <= 0 || height <= 0 || depth <= 0 || bytesPerPixel == 0)
        return;
    const int32_t levels = CalculateMipMapCount3D(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                                  static_cast<uint32_t>(depth));
    uint8_t* scratch = nullptr;
    if (depth >= 2)
    {
        // One slice of level 1 and a spare pixel.
        const size_t sliceBytes = static_cast<size_t>(std::max(width / 2, 1)) * std::max(height / 2, 1) * bytesPerPixel;
        // Level 1 has the largest slices ever written, so one allocation serves all later levels
        // too.
        scratch = static_cast<uint8_t*>(KS_MALLOC(sliceBytes + bytesPerPixel, MemoryLabel::TempAlloc));
    }
    uint8_t* current = pixels;
    for (int32_t level = 0; level + 1 < levels; ++level)
    {
        // Sides halve rounding down but never below 1, so 5 x 1 becomes 2 x 1.
        const int32_t nextWidth = std::max(width / 2, 1), nextHeight = std::max(height / 2, 1);
        const int32_t nextDepth = std::max(depth / 2, 1);
        const size_t sliceBytes = static_cast<size_t>(width) * height * bytesPerPixel;
        const size_t nextSliceBytes = static_cast<size_t>(nextWidth) * nextHeight * bytesPerPixel;
        uint8_t* next = current + sliceBytes * depth;
        const int32_t rowBytes = width * bytesPerPixel, nextRowBytes = nextWidth * bytesPerPixel;
        // A volume reaches this branch once its depth has shrunk to 1, while its width or height
        // may still be halving.
        if (depth < 2)
        {
            BlitImage(ImageReference(nextWidth, nextHeight, nextRowBytes, format, next),
                      ImageReference(width, height, rowBytes, format, current), kBlitBilinear);
        }
        else
        {
            // Source slices 2k and 2k+1 make slice k; an odd last slice is left out.
            for (int32_t slice = 0; slice < nextDepth; ++slice)
            {
                uint8_t* target = next + nextSliceBytes * slice;
                // Depth is at least 2 here, so slice 2k+1 always exists: a depth of 5 gives two
                // slices, made from 0 and 1, and from 2 and 3.
                BlitImage(ImageReference(nextWidth, nextHeight, nextRowBytes, format, target),
                          ImageReference(width, height, rowBytes, format, current + sliceBytes * (2 * slice)),
                          kBlitBilinear);
                BlitImage(ImageReference(nextWidth, nextHeight, nextRowBytes, format, scratch),
                          ImageReference(width, height, rowBytes, format, current + sliceBytes * (2 * slice + 1)),
                          kBlitBilinear);
                AverageSlices(target, scratch, nextSliceBytes, format);
            }
        }
        // The level just written becomes the next source, so pointer and sizes must advance
        // together.
        current = next;
        width = nextWidth;
        height = nextHeight;
        depth = nextDepth;
    }
    KS_FREE(scratch, MemoryLabel::TempAlloc);
}
