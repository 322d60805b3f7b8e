// Reading and writing rectangles of image pixels, and decoding the blocks of compressed data a rectangle
// touches into a temporary RGBA32 buffer.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/Formats/TextureDecompression.h"
#include "Runtime/Rendering/Images/PixelAccess.h"

#include <algorithm>

namespace
{
const char kUnsupportedRectangleRead[] = "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, "
                                         "Alpha8, RGBAFloat, RGBAHalf or one of supported compressed formats.";
const char kUnsupportedRectangleWrite[] =
    "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats";

// A range test, so it holds only while the PVRTC enumerators stay contiguous from RGB2 to RGBA4.
bool IsPvrtcFormat(TextureFormat format)
{
    return format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4;
}

bool IsEtcFamilyFormat(TextureFormat format)
{
    return format == kTexFormatETC_RGB4 || format == kTexFormatETC2_RGB || format == kTexFormatETC2_RGBA1 ||
           format == kTexFormatETC2_RGBA8;
}

bool IsAstcFormat(TextureFormat format)
{
    return format >= kTexFormatASTC_RGB_4x4 && format <= kTexFormatASTC_RGBA_12x12;
}

// Side in pixels of the square block a format is coded in. The ASTC sizes run 4x4 to 12x12 in the
// same order for RGB and RGBA, so the remainder lets both share one table: a format 8 places after
// RGB_4x4 gives 8 % 6 = 2, side 6. Everything else is taken as 4x4.
int32_t RegionBlockSide(TextureFormat format)
{
    static const int32_t kAstcSides[6] = {4, 5, 6, 8, 10, 12};
    return IsAstcFormat(format) ? kAstcSides[(format - kTexFormatASTC_RGB_4x4) % 6] : 4;
}

// Not the same set as the writable one: BGRA32 is only here, while the one- and two-channel half
// and float formats are only there.
bool IsReadableUncompressed(TextureFormat format)
{
    switch (format)
    {
    case kTexFormatAlpha8:
    case kTexFormatRGB24:
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
    case kTexFormatRGB565:
    case kTexFormatBGRA32:
    case kTexFormatRGBAHalf:
    case kTexFormatRGBAFloat: return true;
    default: return false;
    }
}

bool IsWritableUncompressed(TextureFormat format)
{
    switch (format)
    {
    case kTexFormatAlpha8:
    case kTexFormatRGB24:
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
    case kTexFormatRGB565:
    case kTexFormatRHalf:
    case kTexFormatRGHalf:
    case kTexFormatRGBAHalf:
    case kTexFormatRFloat:
    case kTexFormatRGFloat:
    case kTexFormatRGBAFloat: return true;
    default: return false;
    }
}

// The checks shared by both readers; the last failing bounds check names the message.
bool CheckReadRectangle(int32_t width, int32_t height, int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight)
{
    KS_ERROR_RETURN_IF(blockWidth <= 0 || blockHeight <= 0, false, "Width and height must be positive");
    // The sums are 64-bit so that a huge x cannot wrap to a negative edge and pass: x = 2147483647
    // with blockWidth = 1 gives 2147483648, which is still greater than the width.
    const int64_t right = static_cast<int64_t>(x) + blockWidth, top = static_cast<int64_t>(y) + blockHeight;
    if (x >= 0 && y >= 0 && right <= width && top <= height)
        return true;
    char message[128] = "Texture rectangle is out of bounds";
    if (x < 0)
        snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d < 0)", x);
    if (y < 0)
        snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d < 0)", y);
    if (right > width)
        snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d + %d > %d)", x, blockWidth, width);
    if (top > height)
        snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d + %d > %d)", y, blockHeight, height);
    ErrorString(message);
    return false;
}

// The StoreDecoded and ReadPixel overloads let one template serve both colour types. Here a byte
// is mapped to the 0 to 1 range, so 255 becomes 1.0 and 51 becomes 0.2.
void StoreDecoded(const uint8_t* rgba, ColorRGBAf& out)
{
    out = ColorRGBAf(rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f);
}
void StoreDecoded(const uint8_t* rgba, ColorRGBA32& out)
{
    out = ColorRGBA32(rgba[0], rgba[1], rgba[2], rgba[3]);
}
void ReadPixel(const uint8_t* pixel, TextureFormat format, ColorRGBAf& out)
{
    out = GetPixelInFormat(pixel, format);
}
void ReadPixel(const uint8_t* pixel, TextureFormat format, ColorRGBA32& out)
{
    out = GetPixel32InFormat(pixel, format);
}

// Common body of both getters. The caller's array must hold blockWidth * blockHeight entries and
// is filled row by row without gaps; when the result is false, nothing has been written to it.
template<typename Colour>
bool ReadImageRectangle(const uint8_t* pixels, int32_t width, int32_t height, TextureFormat format, int32_t x,
                        int32_t y, int32_t blockWidth, int32_t blockHeight, Colour* out)
{
    if (!CheckReadRectangle(width, height, x, y, blockWidth, blockHeight))
        return false;
    const bool wholeImage = x == 0 && y == 0 && blockWidth == width && blockHeight == height;
    // PVRTC is decoded only as a whole image, because DecompressImageRegion ignores the rectangle
    // for it. A partial PVRTC rectangle skips this branch and ends at the unsupported-format error
    // below.
    if (IsEtcFamilyFormat(format) || IsAstcFormat(format) || (IsPvrtcFormat(format) && wholeImage))
    {
        DecompressedRegion region = DecompressImageRegion(pixels, width, height, format, x, y, blockWidth, blockHeight);
        if (region.pixels == nullptr)
            return false;
        // The region starts on a block boundary, so this is the pixel index of the requested
        // corner inside it. With 4-pixel blocks, x = 5, y = 6 and blockWidth = 6, the region spans
        // columns 4 to 11, rowWidth is 8 and first is 1 + 2 * 8 = 17.
        const size_t first = IsPvrtcFormat(format) ? 0
                                                   : static_cast<size_t>(x % region.blockSize) +
                                                         static_cast<size_t>(y % region.blockSize) * region.rowWidth;
        // Source rows advance by the widened rowWidth, output rows by blockWidth; the factor 4
        // turns a pixel index into RGBA32 bytes.
        for (int32_t row = 0; row < blockHeight; ++row)
            for (int32_t column = 0; column < blockWidth; ++column)
                StoreDecoded(region.pixels + (first + static_cast<size_t>(row) * region.rowWidth + column) * 4,
                             out[static_cast<size_t>(row) * blockWidth + column]);
        FreeDecompressedRegion(region);
        return true;
    }
    KS_ERROR_RETURN_IF(!IsReadableUncompressed(format), false, "%s", kUnsupportedRectangleRead);
    const int32_t pixelBytes = GetBytesPerPixel(format);
    // The stride belongs to the full image width, not to the rectangle, since the rows being
    // stepped over are the image's.
    const size_t rowBytes = static_cast<size_t>(GetRowBytesFromWidthAndFormat(width, format));
    for (int32_t row = 0; row < blockHeight; ++row)
    {
        const uint8_t* line = pixels + static_cast<size_t>(y + row) * rowBytes + static_cast<size_t>(x) * pixelBytes;
        for (int32_t column = 0; column < blockWidth; ++column)
            ReadPixel(line + static_cast<size_t>(column) * pixelBytes, format,
                      out[static_cast<size_t>(row) * blockWidth + column]);
    }
    return true;
}
} // namespace

// Returns a buffer the caller has to release with FreeDecompressedRegion; null pixels mean
// failure. The rectangle and the format are not checked here, so both must have been validated
// before.
DecompressedRegion DecompressImageRegion(const uint8_t* pixels, int32_t width, int32_t height, TextureFormat format,
                                         int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight)
{
    DecompressedRegion region{nullptr, 0, 0};
    // Derived from the dimensions, not from a buffer length, so the caller's data must really be
    // that long.
    const uint64_t dataSize = CalculateImageSize64(width, height, format);
    if (IsPvrtcFormat(format))
    {
        region.pixels = static_cast<uint8_t*>(
            KS_MALLOC(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, MemoryLabel::TempAlloc));
        // The whole image acts as one block, and its rows are exactly as wide as the image.
        region.rowWidth = region.blockSize = width;
        if (!DecompressTextureImage(format, width, height, pixels, dataSize, width, height, region.pixels))
            FreeDecompressedRegion(region);
        return region;
    }
    // Widen the rectangle to whole blocks and decode it one block row at a time.
    const int32_t side = RegionBlockSide(format);
    // Rounds the near edges down and the far edges up to the block grid: x = 5, blockWidth = 6 and
    // side 4 give left 4 and right 12. The far edges may pass the image, as when a 10-pixel width
    // is widened to 12, so the buffer is sized from these values.
    const int32_t left = x / side * side, top = y / side * side;
    const int32_t right = (x + blockWidth + side - 1) / side * side;
    const int32_t bottom = (y + blockHeight + side - 1) / side * side;
    const int32_t widenedWidth = right - left;
    const size_t blockBytes =
        format == kTexFormatETC_RGB4 || format == kTexFormatETC2_RGB || format == kTexFormatETC2_RGBA1 ? 8 : 16;
    // A partly used last block still takes up a full one in the data, hence the rounding up: width
    // 10 with side 4 gives 13 / 4 = 3 blocks.
    const size_t blocksPerRow = static_cast<size_t>((width + side - 1) / side);
    region.pixels = static_cast<uint8_t*>(
        KS_MALLOC(static_cast<size_t>(widenedWidth) * static_cast<size_t>(bottom - top) * 4, MemoryLabel::TempAlloc));
    region.rowWidth = widenedWidth;
    region.blockSize = side;
    // One call per block row is needed because the next row of the region starts blocksPerRow
    // blocks later, not right after the blocks just decoded. For width 10, side 4, 8-byte blocks,
    // left = 4 and rowTop = 4, the offset is (1 * 3 + 1) * 8 = 32.
    for (int32_t rowTop = top; rowTop < bottom; rowTop += side)
    {
        // Offsets count whole blocks, which is how the data is laid out whatever the image's width.
        const uint64_t offset =
            (static_cast<uint64_t>(rowTop / side) * blocksPerRow + static_cast<uint64_t>(left / side)) * blockBytes;
        uint8_t* destination = region.pixels + static_cast<size_t>(rowTop - top) * widenedWidth * 4;
        // The offset is compared first because dataSize - offset is unsigned and would wrap to a
        // huge size.
        if (offset > dataSize || !DecompressTextureImage(format, widenedWidth, side, pixels + offset, dataSize - offset,
                                                         widenedWidth, side, destination))
        {
            // One bad block row discards the rows already decoded; freeing also nulls the pointer,
            // which is how the caller learns of the failure.
            FreeDecompressedRegion(region);
            return region;
        }
    }
    return region;
}

// Takes a reference so the pointer can be cleared, which makes a second call do nothing. The label
// must match the one used for the allocation.
void FreeDecompressedRegion(DecompressedRegion& region)
{
    if (region.pixels != nullptr)
        KS_FREE(region.pixels, MemoryLabel::TempAlloc);
    region.pixels = nullptr;
}

bool GetImagePixels(const uint8_t* pixels, int32_t width, int32_t height, TextureFormat format, int32_t x, int32_t y,
                    int32_t blockWidth, int32_t blockHeight, ColorRGBAf* out)
{
    return ReadImageRectangle(pixels, width, height, format, x, y, blockWidth, blockHeight, out);
}

bool GetImagePixels32(const uint8_t* pixels, int32_t width, int32_t height, TextureFormat format, int32_t x, int32_t y,
                      int32_t blockWidth, int32_t blockHeight, ColorRGBA32* out)
{
    return ReadImageRectangle(pixels, width, height, format, x, y, blockWidth, blockHeight, out);
}

// The colours are read row by row, blockWidth to a row, and entries beyond the rectangle are
// ignored. Each check comes before the first write, so a false result leaves the image unchanged.
bool SetImagePixels(uint8_t* pixels, int32_t width, int32_t height, TextureFormat format, int32_t x, int32_t y,
                    int32_t blockWidth, int32_t blockHeight, int32_t count, const ColorRGBAf* colours)
{
    KS_ERROR_RETURN_IF(IsCompressedTextureFormat(format), false, "%s", kUnsupportedRectangleWrite);
    KS_ERROR_RETURN_IF(blockWidth <= 0 || blockHeight <= 0, false, "Width and height must be positive");
    // The product is 64-bit: 65536 * 65536 would wrap to 0 in 32 bits and let any count through.
    KS_ERROR_RETURN_IF(static_cast<int64_t>(count) < static_cast<int64_t>(blockWidth) * blockHeight, false,
                       "Array size must be at least width*height");
    const int64_t right = static_cast<int64_t>(x) + blockWidth, top = static_cast<int64_t>(y) + blockHeight;
    KS_ERROR_RETURN_IF(x < 0 || y < 0 || right > width || top > height, false, "Texture rectangle is out of bounds");
    KS_ERROR_RETURN_IF(!IsWritableUncompressed(format), false, "%s", kUnsupportedRectangleWrite);
    const int32_t pixelBytes = GetBytesPerPixel(format);
    const size_t rowBytes = static_cast<size_t>(GetRowBytesFromWidthAndFormat(width, format));
    for (int32_t row = 0; row < blockHeight; ++row)
    {
        uint8_t* line = pixels + static_cast<size_t>(y + row) * rowBytes + static_cast<size_t>(x) * pixelBytes;
        for (int32_t column = 0; column < blockWidth; ++column)
            SetPixelInFormat(line + static_cast<size_t>(column) * pixelBytes,
                             colours[static_cast<size_t>(row) * blockWidth + column], format);
    }
    return true;
}
