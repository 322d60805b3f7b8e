// Which compressed formats the device cannot sample, the warning printed for them, and the dispatch of one
// image to its block decoder with the size checks that keep file data from reading or writing out of bounds.

#include "Runtime/GraphicsDevice/Formats/TextureDecompression.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/Formats/BlockDecoders.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <algorithm>

namespace
{
// The family picks both the name in the warning and the block decoder. kNone stands for every
// format the mapping below doesn't list, uncompressed ones included.
enum class CompressionFamily
{
    kNone,
    kDXT,
    kPVRTC,
    kETC,
    kATC,
    kEAC,
    kETC2,
    kASTC,
    kCrunch,
};

CompressionFamily FamilyOfCompressedFormat(TextureFormat format)
{
    switch (format)
    {
    case kTexFormatDXT1:
    case kTexFormatDXT3:
    case kTexFormatDXT5: return CompressionFamily::kDXT;
    case kTexFormatPVRTC_RGB2:
    case kTexFormatPVRTC_RGBA2:
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4: return CompressionFamily::kPVRTC;
    case kTexFormatETC_RGB4: return CompressionFamily::kETC;
    case kTexFormatATC_RGB4:
    case kTexFormatATC_RGBA8: return CompressionFamily::kATC;
    case kTexFormatEAC_R:
    case kTexFormatEAC_R_SIGNED:
    case kTexFormatEAC_RG:
    case kTexFormatEAC_RG_SIGNED: return CompressionFamily::kEAC;
    case kTexFormatETC2_RGB:
    case kTexFormatETC2_RGBA1:
    case kTexFormatETC2_RGBA8: return CompressionFamily::kETC2;
    case kTexFormatCrunched28:
    case kTexFormatCrunched29: return CompressionFamily::kCrunch;
    default: break;
    }
    // ASTC formats reach this test through the default case. It relies on the enum numbering them
    // 48 to 59 without a gap.
    if (format >= kTexFormatASTC_RGB_4x4 && format <= kTexFormatASTC_RGBA_12x12)
        return CompressionFamily::kASTC;
    return CompressionFamily::kNone;
}

// Block side of an ASTC format: the RGB and RGBA rows list the same six sizes.
int32_t AstcBlockSizeOf(TextureFormat format)
{
    // The format must already be known to be ASTC, since the subtraction isn't range-checked.
    // ASTC_RGBA_8x8 gives (57 - 48) % 6 = 3, which selects 8.
    static const int32_t kSides[6] = {4, 5, 6, 8, 10, 12};
    return kSides[(format - kTexFormatASTC_RGB_4x4) % 6];
}

// Rounds up so that a partly covered block counts: 10 pixels with side 4 give 13 / 4 = 3. The sum
// is made in 64 bits because a width near the int32_t limit would overflow.
int64_t BlockCount(int32_t pixels, int32_t blockSide)
{
    return (static_cast<int64_t>(pixels) + blockSide - 1) / blockSide;
}

// PVRTC blocks take 8 bytes and cover 8 x 4 pixels at two bits or 4 x 4 at four, with at least two
// blocks each way. A 4 x 4 image at four bits therefore still needs 2 * 2 * 8 = 32 bytes.
int64_t PvrtcBlockGridBytes(bool twoBitsPerPixel, int32_t width, int32_t height)
{
    const int64_t blocksX = std::max<int64_t>(width / (twoBitsPerPixel ? 8 : 4), 2);
    const int64_t blocksY = std::max<int64_t>(height / 4, 2);
    return blocksX * blocksY * 8;
}

// Subtracting one flips the lowest set bit and those below it, so the AND is zero only for a
// single bit: 8 & 7 is 0, 12 & 11 is 8. Zero and negative values are refused first.
bool IsPowerOfTwo(int32_t value)
{
    return value > 0 && (value & (value - 1)) == 0;
}
} // namespace

bool IsCompressedFormatUnsupported(TextureFormat format)
{
    // This test must come before the capability lookup, which uses the format as an index: numbers
    // such as ABGR32's 1000 return here and never reach the table.
    if (FamilyOfCompressedFormat(format) == CompressionFamily::kNone)
        return false;
    return !GetGraphicsCaps().textureFormatSupport[format];
}

void WarnTextureFormatNotSupported(TextureFormat format)
{
    const char* family = nullptr;
    switch (FamilyOfCompressedFormat(format))
    {
    case CompressionFamily::kDXT: family = "DXT"; break;
    case CompressionFamily::kPVRTC: family = "PVRTC"; break;
    case CompressionFamily::kETC: family = "ETC"; break;
    case CompressionFamily::kATC: family = "ATC"; break;
    case CompressionFamily::kEAC: family = "EAC"; break;
    case CompressionFamily::kETC2: family = "ETC2"; break;
    case CompressionFamily::kASTC: family = "ASTC"; break;
    case CompressionFamily::kCrunch: family = "Crunch"; break;
    case CompressionFamily::kNone:
        PrintConsole("WARNING: Compressed texture format (%d) is not supported, decompressing texture\n",
                     static_cast<int>(format));
        return;
    }
    PrintConsole("WARNING: %s texture format is not supported, decompressing texture\n", family);
}

bool DecompressTextureImage(TextureFormat format, int32_t width, int32_t height, const uint8_t* source,
                            size_t sourceSize, int32_t dstWidth, int32_t dstHeight, uint8_t* destination)
{
    const CompressionFamily family = FamilyOfCompressedFormat(format);
    const bool decoded = family == CompressionFamily::kPVRTC || family == CompressionFamily::kETC ||
                         family == CompressionFamily::kETC2 || family == CompressionFamily::kASTC;
    // DXT, ATC, EAC and Crunch images leave here without a log line, as do uncompressed formats,
    // so the caller has to act on the false result.
    if (!decoded)
        return false;
    KS_ERROR_RETURN_IF(width < 0 || height < 0 || dstWidth < 0 || dstHeight < 0, false,
                       "Cannot decompress a %d x %d texture image into %d x %d", width, height, dstWidth, dstHeight);
    // An empty image succeeds before the pointers are looked at, so null source and destination
    // are accepted for it.
    if (width == 0 || height == 0)
        return true;
    KS_ERROR_RETURN_IF(source == nullptr || destination == nullptr, false, "Texture image to decompress has no data");

    int64_t sourceBytesNeeded = 0;
    if (family == CompressionFamily::kASTC)
    {
        const int32_t side = AstcBlockSizeOf(format);
        // An ASTC block is 16 bytes whatever its footprint: a 10 x 10 image in 6 x 6 blocks needs
        // 2 * 2 * 16 = 64 bytes.
        sourceBytesNeeded = BlockCount(width, side) * BlockCount(height, side) * 16;
    }
    else if (family == CompressionFamily::kPVRTC)
    {
        // The decoder wraps coordinates by masking, which only holds for power-of-two sides.
        KS_ERROR_RETURN_IF(!IsPowerOfTwo(width) || !IsPowerOfTwo(height), false,
                           "PVRTC texture image must have power-of-two sides (%d x %d)", width, height);
        const bool twoBits = format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2;
        sourceBytesNeeded = PvrtcBlockGridBytes(twoBits, width, height);
    }
    else
    {
        // Only ETC2_RGBA8 uses 16-byte blocks here, because EAC formats were turned away above. A
        // 5 x 5 ETC_RGB4 image needs 2 * 2 * 8 = 32 bytes.
        const int32_t blockBytes = format == kTexFormatETC2_RGBA8 ? 16 : 8;
        sourceBytesNeeded = BlockCount(width, 4) * BlockCount(height, 4) * blockBytes;
    }
    // Must run before any decoder call, since the decoders get no source size. The cast is
    // lossless: negative sides were rejected earlier, and even the largest sides stay below 2^63.
    KS_ERROR_RETURN_IF(static_cast<uint64_t>(sourceBytesNeeded) > sourceSize, false,
                       "Compressed texture data is too short: %zu bytes for a %d x %d image that needs %lld",
                       sourceSize, width, height, static_cast<long long>(sourceBytesNeeded));

    // The larger height is passed on, so a destination for a 4-row image needs 4 rows even when
    // dstHeight is 2.
    const BlockDecodeTarget target{destination, dstWidth, std::max(height, dstHeight)};
    switch (family)
    {
    case CompressionFamily::kASTC: return DecompressASTC(AstcBlockSizeOf(format), width, height, source, target);
    case CompressionFamily::kPVRTC:
        DecompressPVRTC(format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2, width, height, source,
                        target);
        return true;
    default: DecompressETC(format, width, height, source, target); return true;
    }
}
