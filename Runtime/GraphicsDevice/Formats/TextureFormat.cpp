/*
 * Answers questions about a texture format from its number: bytes per pixel, category, channel
 * layout and storage size. Most category tests are range checks on the enum values, so they depend
 * on how the formats are numbered. CalculateImageSize64 holds the size rules for block, PVRTC and
 * plain formats; the 32-bit and mip chain functions call it and add their own limits or sums.
 * Channel layouts come from constant records, with RGBA32's as the fallback.
 * CopyBlockImageWithPadding works in whole blocks and keeps its own choice of block bytes, which
 * has to agree with those size rules.
 */
#include "Runtime/GraphicsDevice/Formats/TextureFormat.h"

#include "Runtime/CoreServices/Logging/LogSink.h"

#include <algorithm>
#include <cstring>

namespace
{
// Indexed directly by format number, so entries must stay in enum order. A zero marks a number
// without a per-pixel size, and the general size rule then yields 0 bytes.
constexpr int32_t kBytesPerPixel[kTexFormatTableCount] = {
    0,  1, 2, 3,  4, 4, 16, 2, 3, 2, // 0-9
    0,  0, 0, 2,  4, 2, 4,  8, 4, 8, // 10-19
    16, 2, 0, 12, 0, 0, 0,  0, 0, 0, // 20-29
    0,  0, 0, 0,  0, 0, 0,  0, 0, 0, // 30-39
    0,  0, 0, 0,  0, 0, 0,  0, 0, 0, // 40-49
    0,  0, 0, 0,  0, 0, 0,  0, 0, 0, // 50-59
    0,  0,                           // 60-61
};

// Both ends are included. Callers rely on the formats between the two ends being consecutive
// members of one group.
bool InRange(TextureFormat format, int32_t first, int32_t last)
{
    return format >= first && format <= last;
}

// The ASTC footprint of formats 48-59, else 0.
int32_t GetASTCFootprint(TextureFormat format)
{
    static constexpr int32_t kFootprints[6] = {4, 5, 6, 8, 10, 12};
    // The RGB and RGBA runs repeat the same six sides, hence the modulo: ASTC_RGBA_6x6 gives (56 -
    // 48) % 6 = 2, which selects 6. The 0 for other formats doubles as a "not ASTC" answer for
    // callers.
    if (InRange(format, kTexFormatASTC_RGB_4x4, kTexFormatASTC_RGBA_12x12))
        return kFootprints[(format - kTexFormatASTC_RGB_4x4) % 6];
    return 0;
}

// The divisor must not be zero. A partial block counts as a whole one: 5 pixels over 4 give 8 / 4
// = 2.
uint64_t CeilDivide(uint64_t value, uint64_t divisor)
{
    return (value + divisor - 1) / divisor;
}

// Sizes counted per pixel with a minimum footprint, rounded up to whole bytes.
uint64_t PerPixelSize(uint64_t bitsPerPixel, int32_t width, int32_t height, int32_t minWidth, int32_t minHeight)
{
    // Sides are raised to the minimum before multiplying, and the added 7 rounds bits up to a
    // byte. A 4 x 4 image at 4 bits with an 8 x 8 minimum takes (256 + 7) / 8 = 32 bytes.
    return (bitsPerPixel * static_cast<uint64_t>(std::max(width, minWidth)) *
                static_cast<uint64_t>(std::max(height, minHeight)) +
            7) /
           8;
}

constexpr PixelChannelLayout kNone = {0, 0, 0};
// bits must stay below 32, as a shift by the full width is undefined. Channel(5, 11) yields the
// mask 31 << 11 = 0xF800.
constexpr PixelChannelLayout Channel(uint32_t bits, uint32_t shift)
{
    return {bits, shift, ((1u << bits) - 1u) << shift};
}
// For float and half kinds the shift field carries an element index, not a bit position:
// Element(2) is {1, 2, 4}.
constexpr PixelChannelLayout Element(uint32_t index)
{
    return {1, index, 1u << index};
}

// Alpha comes before red, green and blue in the arguments, matching the record's field order. The
// luminance channel is left absent.
constexpr PixelFormatDescriptor Integer(uint32_t bytes, PixelChannelLayout a, PixelChannelLayout r,
                                        PixelChannelLayout g, PixelChannelLayout b)
{
    return {kPixelKindInteger, bytes, kNone, a, r, g, b};
}

constexpr PixelFormatDescriptor kRGBA32Descriptor =
    Integer(4, Channel(8, 24), Channel(8, 0), Channel(8, 8), Channel(8, 16));

// The records are static, so the returned pointers stay valid for the whole run. Null means the
// format has no record of its own, which is also the case for RGBA32.
const PixelFormatDescriptor* FindOwnDescriptor(TextureFormat format)
{
    static constexpr PixelFormatDescriptor kAlpha8 = Integer(1, Channel(8, 0), kNone, kNone, kNone);
    static constexpr PixelFormatDescriptor kARGB4444 =
        Integer(2, Channel(4, 12), Channel(4, 8), Channel(4, 4), Channel(4, 0));
    static constexpr PixelFormatDescriptor kRGB24 = Integer(3, kNone, Channel(8, 0), Channel(8, 8), Channel(8, 16));
    static constexpr PixelFormatDescriptor kARGB32 =
        Integer(4, Channel(8, 0), Channel(8, 8), Channel(8, 16), Channel(8, 24));
    // The initialisers run kind, bytes, luminance, alpha, red, green, blue. Alpha is thus element
    // 0 here, while RGBAFloat below has it at element 3.
    static constexpr PixelFormatDescriptor kARGBFloat = {kPixelKindFloat, 16,         kNone,     Element(0),
                                                         Element(1),      Element(2), Element(3)};
    static constexpr PixelFormatDescriptor kRGB565 = Integer(2, kNone, Channel(5, 11), Channel(6, 5), Channel(5, 0));
    static constexpr PixelFormatDescriptor kBGR24 = Integer(3, kNone, Channel(8, 16), Channel(8, 8), Channel(8, 0));
    static constexpr PixelFormatDescriptor kRGBA4444 =
        Integer(2, Channel(4, 0), Channel(4, 12), Channel(4, 8), Channel(4, 4));
    static constexpr PixelFormatDescriptor kBGRA32 =
        Integer(4, Channel(8, 24), Channel(8, 16), Channel(8, 8), Channel(8, 0));
    static constexpr PixelFormatDescriptor kRHalf = {kPixelKindHalf, 2, kNone, kNone, Element(0), kNone, kNone};
    static constexpr PixelFormatDescriptor kRGHalf = {kPixelKindHalf, 4, kNone, kNone, Element(0), Element(1), kNone};
    static constexpr PixelFormatDescriptor kRGBAHalf = {kPixelKindHalf, 8,          kNone,     Element(3),
                                                        Element(0),     Element(1), Element(2)};
    static constexpr PixelFormatDescriptor kRFloat = {kPixelKindFloat, 4, kNone, kNone, Element(0), kNone, kNone};
    static constexpr PixelFormatDescriptor kRGFloat = {kPixelKindFloat, 8, kNone, kNone, Element(0), Element(1), kNone};
    static constexpr PixelFormatDescriptor kRGBAFloat = {kPixelKindFloat, 16,         kNone,     Element(3),
                                                         Element(0),      Element(1), Element(2)};
    static constexpr PixelFormatDescriptor kRGBFloat = {kPixelKindFloat, 12,         kNone,     kNone,
                                                        Element(0),      Element(1), Element(2)};
    static constexpr PixelFormatDescriptor kABGR32 =
        Integer(4, Channel(8, 0), Channel(8, 24), Channel(8, 16), Channel(8, 8));
    switch (format)
    {
    case kTexFormatAlpha8: return &kAlpha8;
    case kTexFormatARGB4444: return &kARGB4444;
    case kTexFormatRGB24: return &kRGB24;
    case kTexFormatARGB32: return &kARGB32;
    case kTexFormatARGBFloat: return &kARGBFloat;
    case kTexFormatRGB565: return &kRGB565;
    case kTexFormatBGR24: return &kBGR24;
    case kTexFormatRGBA4444: return &kRGBA4444;
    case kTexFormatBGRA32: return &kBGRA32;
    case kTexFormatRHalf: return &kRHalf;
    case kTexFormatRGHalf: return &kRGHalf;
    case kTexFormatRGBAHalf: return &kRGBAHalf;
    case kTexFormatRFloat: return &kRFloat;
    case kTexFormatRGFloat: return &kRGFloat;
    case kTexFormatRGBAFloat: return &kRGBAFloat;
    case kTexFormatRGBFloat: return &kRGBFloat;
    case kTexFormatABGR32: return &kABGR32;
    default: return nullptr;
    }
}
} // namespace

int32_t GetBytesPerPixel(TextureFormat format)
{
    // Guards the table index; ABGR32 and Luminance8 lie far above the table and get 0.
    if (format < 0 || format >= kTexFormatTableCount)
        return 0;
    return kBytesPerPixel[format];
}

int32_t GetRowBytesFromWidthAndFormat(int32_t width, TextureFormat format)
{
    return width * GetBytesPerPixel(format);
}

bool IsCompressedTextureFormat(TextureFormat format)
{
    // Three ranges because the numbering has other formats and gaps in between: 10-12, 28-36 and
    // 41-59.
    return InRange(format, kTexFormatDXT1, kTexFormatDXT5) ||
           InRange(format, kTexFormatCrunched28, kTexFormatATC_RGBA8) ||
           InRange(format, kTexFormatEAC_R, kTexFormatASTC_RGBA_12x12);
}

bool IsHalfFormat(TextureFormat format)
{
    return InRange(format, kTexFormatRHalf, kTexFormatRGBAHalf);
}

bool IsFloatFormat(TextureFormat format)
{
    return format == kTexFormatARGBFloat || InRange(format, kTexFormatRFloat, kTexFormatRGBAFloat) ||
           format == kTexFormatRGBFloat;
}

bool HasAlphaTextureFormat(TextureFormat format)
{
    switch (format)
    {
    case kTexFormatAlpha8:
    case kTexFormatARGB4444:
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
    case kTexFormatARGBFloat:
    case kTexFormatR16:
    case kTexFormatDXT3:
    case kTexFormatDXT5:
    case kTexFormatRGBA4444:
    case kTexFormatBGRA32:
    case kTexFormatRGBAHalf:
    case kTexFormatRGBAFloat:
    case kTexFormatPVRTC_RGBA2:
    case kTexFormatPVRTC_RGBA4:
    case kTexFormatATC_RGBA8:
    case kTexFormatETC2_RGBA1:
    case kTexFormatETC2_RGBA8: return true;
    // Only the second ASTC run, 54-59, carries alpha; the RGB run 48-53 answers false along with
    // the remaining formats.
    default: return InRange(format, kTexFormatASTC_RGBA_4x4, kTexFormatASTC_RGBA_12x12);
    }
}

bool IsValidTextureFormat(TextureFormat format)
{
    // The ranges are 1-22, 30-36 and 41-61, so RGBFloat, both crunched formats, ABGR32 and
    // Luminance8 are refused.
    return InRange(format, kTexFormatAlpha8, kTexFormatUnmapped22) ||
           InRange(format, kTexFormatPVRTC_RGB2, kTexFormatATC_RGBA8) ||
           InRange(format, kTexFormatEAC_R, kTexFormatUnmapped61);
}

bool IsImageFormat(TextureFormat format)
{
    return InRange(format, kTexFormatAlpha8, kTexFormatBGR24) ||
           InRange(format, kTexFormatRGBA4444, kTexFormatTwoBytePacked) || format == kTexFormatRGBFloat ||
           format == kTexFormatABGR32;
}

int32_t GetBlockAlignment(TextureFormat format)
{
    // PVRTC, ASTC and crunched formats are absent although they are compressed, so they report an
    // alignment of 1.
    const bool block = InRange(format, kTexFormatDXT1, kTexFormatDXT5) ||
                       InRange(format, kTexFormatETC_RGB4, kTexFormatATC_RGBA8) ||
                       InRange(format, kTexFormatEAC_R, kTexFormatETC2_RGBA8);
    return block ? 4 : 1;
}

int32_t GetMinimumMipDimension(TextureFormat format)
{
    // One value serves both sides, whereas CalculateImageSize64 charges the two-bit formats for at
    // least 16 x 8 pixels.
    if (format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2)
        return 16;
    if (format == kTexFormatPVRTC_RGB4 || format == kTexFormatPVRTC_RGBA4)
        return 8;
    return GetBlockAlignment(format);
}

const char* GetCompressionFamilyName(TextureFormat format)
{
    if (InRange(format, kTexFormatDXT1, kTexFormatDXT5))
        return "DXT";
    if (InRange(format, kTexFormatPVRTC_RGB2, kTexFormatPVRTC_RGBA4))
        return "PVRTC";
    if (format == kTexFormatETC_RGB4)
        return "ETC";
    if (InRange(format, kTexFormatATC_RGB4, kTexFormatATC_RGBA8))
        return "ATC";
    if (InRange(format, kTexFormatEAC_R, kTexFormatEAC_RG_SIGNED))
        return "EAC";
    if (InRange(format, kTexFormatETC2_RGB, kTexFormatETC2_RGBA8))
        return "ETC2";
    if (InRange(format, kTexFormatASTC_RGB_4x4, kTexFormatASTC_RGBA_12x12))
        return "ASTC";
    if (format == kTexFormatCrunched28 || format == kTexFormatCrunched29)
        return "Crunch";
    return nullptr;
}

const PixelFormatDescriptor& GetPixelFormatDescriptor(TextureFormat format)
{
    const PixelFormatDescriptor* own = FindOwnDescriptor(format);
    // The record can disagree with GetBytesPerPixel: R16 has no own record, so it reads 4 bytes
    // per pixel here and 2 in the table.
    return own != nullptr ? *own : kRGBA32Descriptor;
}

uint64_t CalculateImageSize64(int32_t width, int32_t height, TextureFormat format)
{
    // Has to precede the unsigned casts, which would turn a negative side into a huge one.
    if (width <= 0 || height <= 0)
        return 0;
    // Counts partly covered blocks too: a 5 x 5 image has 2 * 2 = 4 blocks, or 32 bytes in DXT1
    // and 64 in DXT5.
    const uint64_t blocks4x4 =
        CeilDivide(static_cast<uint64_t>(width), 4) * CeilDivide(static_cast<uint64_t>(height), 4);
    switch (format)
    {
    case kTexFormatDXT3:
    case kTexFormatDXT5:
    case kTexFormatATC_RGBA8: return blocks4x4 * 16;
    case kTexFormatDXT1:
    case kTexFormatATC_RGB4: return blocks4x4 * 8;
    case kTexFormatPVRTC_RGB2:
    case kTexFormatPVRTC_RGBA2: return PerPixelSize(2, width, height, 16, 8);
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4: return PerPixelSize(4, width, height, 8, 8);
    // ETC and EAC data are whole 4 x 4 blocks: a side that is no multiple of 4 still needs the
    // last block, or the image cannot be decoded or uploaded.
    case kTexFormatETC_RGB4:
    case kTexFormatEAC_R:
    case kTexFormatEAC_R_SIGNED:
    case kTexFormatETC2_RGB:
    case kTexFormatETC2_RGBA1: return blocks4x4 * 8;
    case kTexFormatTwoBytePacked: return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 2;
    case kTexFormatEAC_RG:
    case kTexFormatEAC_RG_SIGNED:
    case kTexFormatETC2_RGBA8: return blocks4x4 * 16;
    default: break;
    }
    // A footprint of 0 falls through to the per-pixel rule. For ASTC_RGB_12x12, a 13 x 13 image
    // takes 2 * 2 blocks of 16 bytes, 64 in all.
    if (const int32_t footprint = GetASTCFootprint(format))
        return CeilDivide(static_cast<uint64_t>(width), footprint) *
               CeilDivide(static_cast<uint64_t>(height), footprint) * 16;
    return static_cast<uint64_t>(height) * static_cast<uint64_t>(width) *
           static_cast<uint64_t>(GetBytesPerPixel(format));
}

uint32_t CalculateImageSize(int32_t width, int32_t height, TextureFormat format)
{
    // Computed in 64 bits so the limit test sees the full value. A 65536 x 65536 RGBA32 image is
    // 2^34 bytes, which would wrap to 0 in 32 bits without any error.
    const uint64_t size = CalculateImageSize64(width, height, format);
    KS_ERROR_RETURN_IF(size > UINT32_MAX, 0, "Image of %dx%d in format %d is too large", width, height,
                       static_cast<int>(format));
    return static_cast<uint32_t>(size);
}

uint32_t CalculateImageMipMapSize(int32_t width, int32_t height, TextureFormat format, int32_t count)
{
    if (width == 0 || height == 0 || count <= 0)
        return 0;
    uint64_t total = 0;
    for (int32_t level = 0; level < count; ++level)
    {
        // Shifting a 32-bit value by 32 or more is undefined, so the shift is kept within 0-31.
        // Level 32 is therefore counted with shift 0 again.
        const int32_t shift = level % 32;
        // The shorter side stays at 1 while the longer one keeps halving. An 8 x 2 RGBA32 image
        // with 4 levels has 16 + 4 + 2 + 1 = 23 pixels, or 92 bytes.
        total += CalculateImageSize64(std::max(width >> shift, 1), std::max(height >> shift, 1), format);
        // Tested after each level, so a long chain stops as soon as the sum passes the limit.
        KS_ERROR_RETURN_IF(total > UINT32_MAX, 0, "Mip chain of %dx%d in format %d is too large", width, height,
                           static_cast<int>(format));
    }
    return static_cast<uint32_t>(total);
}

int32_t CalculateMipMapCount3D(uint32_t width, uint32_t height, uint32_t depth)
{
    const uint32_t largest = std::max(std::max(width, height), depth);
    // Also protects the search below, which would find no set bit in 0 and shift by a negative
    // count.
    if (largest == 0)
        return 0;
    int32_t highestBit = 31;
    while ((largest >> highestBit) == 0)
        --highestBit;
    // A largest side of 300 has its top bit at 8, giving 9 levels: 300, 150, 75, 37, 18, 9, 4, 2,
    // 1.
    return highestBit + 1;
}

uint32_t CalculateFullMipChainSize(int32_t width, int32_t height, TextureFormat format)
{
    const int32_t levels = CalculateMipMapCount3D(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1u);
    return CalculateImageMipMapSize(width, height, format, levels);
}

void CopyBlockImageWithPadding(TextureFormat format, const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight,
                               uint8_t* destination, int32_t destinationWidth, int32_t destinationHeight, bool zeroFill)
{
    // Sixteen bytes is the default, so a new format with 8-byte blocks must be added to this
    // switch as well as to CalculateImageSize64.
    size_t blockBytes = 16;
    switch (format)
    {
    case kTexFormatDXT1:
    case kTexFormatETC_RGB4:
    case kTexFormatATC_RGB4:
    case kTexFormatEAC_R:
    case kTexFormatEAC_R_SIGNED:
    case kTexFormatETC2_RGB:
    case kTexFormatETC2_RGBA1: blockBytes = 8; break;
    default: break;
    }
    const int32_t astc = GetASTCFootprint(format);
    const uint64_t footprint = astc != 0 ? astc : 4;
    // Negative sides count as 0 blocks. Every format other than ASTC is measured in 4 x 4 blocks.
    const uint64_t sourceRows = CeilDivide(std::max(sourceHeight, 0), footprint);
    const size_t sourceRowBytes = CeilDivide(std::max(sourceWidth, 0), footprint) * blockBytes;
    const size_t destinationRowBytes = CeilDivide(std::max(destinationWidth, 0), footprint) * blockBytes;
    const uint64_t destinationRows = CeilDivide(std::max(destinationHeight, 0), footprint);
    // Compared in blocks, before anything is written: a DXT1 source 5 wide fits a destination 8
    // wide, both being 2 blocks. The empty argument is the return value of a void function.
    KS_ERROR_RETURN_IF(destinationRowBytes < sourceRowBytes || destinationRows < sourceRows, ,
                       "Padded block image is smaller than its source");
    for (uint64_t row = 0; row < sourceRows; ++row)
    {
        // Each side advances by its own pitch. For an 8 x 8 DXT1 source in a 16 x 16 destination,
        // each of the 2 rows copies 16 bytes to a 32-byte pitch, and zeroFill clears the other 16.
        // The buffers must not overlap.
        uint8_t* out = destination + row * destinationRowBytes;
        std::memcpy(out, source + row * sourceRowBytes, sourceRowBytes);
        if (zeroFill)
            std::memset(out + sourceRowBytes, 0, destinationRowBytes - sourceRowBytes);
    }
    // Clears the block rows below the source; in the 8 x 8 to 16 x 16 DXT1 case that is 2 * 32 =
    // 64 bytes.
    if (zeroFill && destinationRows > sourceRows)
        std::memset(destination + sourceRows * destinationRowBytes, 0,
                    (destinationRows - sourceRows) * destinationRowBytes);
}

uint64_t FullMipChainSize64(int32_t width, int32_t height, TextureFormat format)
{
    uint64_t total = 0;
    const int32_t levels = CalculateMipMapCount3D(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1);
    // There are at most 32 levels, so the shift stays within 0-31 without a modulo.
    for (int32_t level = 0; level < levels; ++level)
        total += CalculateImageSize64(std::max(width >> level, 1), std::max(height >> level, 1), format);
    return total;
}
