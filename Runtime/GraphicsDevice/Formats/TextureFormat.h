#pragma once

#include <cstdint>

// The pixel formats of textures, CPU images, converters and decoders. The numbers are stored in data
// files and passed to the graphics device, so they never change. 0 is no format; 24-27 and 37-40
// are unused; 1000 and 1001 exist only for CPU images and conversion.
enum TextureFormat : int32_t
{
    kTexFormatNone = 0,
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatARGBFloat = 6,
    kTexFormatRGB565 = 7,
    kTexFormatBGR24 = 8,
    kTexFormatR16 = 9,
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    kTexFormatRGBA4444 = 13,
    kTexFormatBGRA32 = 14,
    kTexFormatRHalf = 15,
    kTexFormatRGHalf = 16,
    kTexFormatRGBAHalf = 17,
    kTexFormatRFloat = 18,
    kTexFormatRGFloat = 19,
    kTexFormatRGBAFloat = 20,
    kTexFormatTwoBytePacked = 21,
    kTexFormatUnmapped22 = 22,
    kTexFormatRGBFloat = 23,
    kTexFormatCrunched28 = 28,
    kTexFormatCrunched29 = 29,
    kTexFormatPVRTC_RGB2 = 30,
    kTexFormatPVRTC_RGBA2 = 31,
    kTexFormatPVRTC_RGB4 = 32,
    kTexFormatPVRTC_RGBA4 = 33,
    kTexFormatETC_RGB4 = 34,
    kTexFormatATC_RGB4 = 35,
    kTexFormatATC_RGBA8 = 36,
    kTexFormatEAC_R = 41,
    kTexFormatEAC_R_SIGNED = 42,
    kTexFormatEAC_RG = 43,
    kTexFormatEAC_RG_SIGNED = 44,
    kTexFormatETC2_RGB = 45,
    kTexFormatETC2_RGBA1 = 46,
    kTexFormatETC2_RGBA8 = 47,
    kTexFormatASTC_RGB_4x4 = 48,
    kTexFormatASTC_RGB_5x5 = 49,
    kTexFormatASTC_RGB_6x6 = 50,
    kTexFormatASTC_RGB_8x8 = 51,
    kTexFormatASTC_RGB_10x10 = 52,
    kTexFormatASTC_RGB_12x12 = 53,
    kTexFormatASTC_RGBA_4x4 = 54,
    kTexFormatASTC_RGBA_5x5 = 55,
    kTexFormatASTC_RGBA_6x6 = 56,
    kTexFormatASTC_RGBA_8x8 = 57,
    kTexFormatASTC_RGBA_10x10 = 58,
    kTexFormatASTC_RGBA_12x12 = 59,
    kTexFormatUnmapped60 = 60,
    kTexFormatUnmapped61 = 61,
    kTexFormatABGR32 = 1000,
    kTexFormatLuminance8 = 1001,
};

// One past the highest texture format with a bytes-per-pixel entry.
constexpr int32_t kTexFormatTableCount = 62;

// Bytes of one pixel of an uncompressed format; 0 for compressed formats and for numbers outside
// 0-61 (ABGR32 and Luminance8 included: they only occur with explicit row bytes).
int32_t GetBytesPerPixel(TextureFormat format);
// width x bytes per pixel: rows are never padded.
int32_t GetRowBytesFromWidthAndFormat(int32_t width, TextureFormat format);

bool IsCompressedTextureFormat(TextureFormat format);
bool IsHalfFormat(TextureFormat format);
bool IsFloatFormat(TextureFormat format);
bool HasAlphaTextureFormat(TextureFormat format);
// Formats a texture may be created with.
bool IsValidTextureFormat(TextureFormat format);
// Formats a CPU image keeps pixels for (1-8, 13-21, 23 and ABGR32).
bool IsImageFormat(TextureFormat format);
// 4 for the 4x4 block formats that need block-aligned sizes, 1 for every other format.
int32_t GetBlockAlignment(TextureFormat format);
// The smallest side a mip level of the format is stored with.
int32_t GetMinimumMipDimension(TextureFormat format);
// The compression family named in decoder messages ("DXT", "PVRTC", "ETC", "ATC", "EAC", "ETC2",
// "ASTC", "Crunch"); null for any other format.
const char* GetCompressionFamilyName(TextureFormat format);

// How generic conversion and clearing see one pixel. For integer kinds each channel is (bits, shift
// in the little-endian pixel word, mask); for float and half kinds a present channel reads
// (1, element index, 1 << element index). (0, 0, 0) marks an absent channel.
struct PixelChannelLayout
{
    uint32_t bits;
    uint32_t shift;
    uint32_t mask;
};

enum PixelFormatKind : uint32_t
{
    kPixelKindInteger = 1,
    kPixelKindFloat = 256,
    kPixelKindHalf = 65536,
};

struct PixelFormatDescriptor
{
    uint32_t kind;
    uint32_t bytesPerPixel;
    PixelChannelLayout luminance;
    PixelChannelLayout alpha;
    PixelChannelLayout red;
    PixelChannelLayout green;
    PixelChannelLayout blue;
};

// The format's own record; RGBA32's for RGBA32 and for every format without one (R16 included).
const PixelFormatDescriptor& GetPixelFormatDescriptor(TextureFormat format);

// Bytes of one image (one mip level of one face or slice). 0 for empty sizes, for formats without a
// size rule and, with an error logged, for sizes beyond 32 bits: a size never wraps.
uint32_t CalculateImageSize(int32_t width, int32_t height, TextureFormat format);
// The same in 64 bits without the 32-bit limit; 0 for empty sizes.
uint64_t CalculateImageSize64(int32_t width, int32_t height, TextureFormat format);
// Bytes of mip levels 0 to count-1; 0 when the sum does not fit 32 bits (logged).
uint32_t CalculateImageMipMapSize(int32_t width, int32_t height, TextureFormat format, int32_t count);
// 1 + floor(log2(max side)); 0 when every side is 0.
int32_t CalculateMipMapCount3D(uint32_t width, uint32_t height, uint32_t depth);
// The bytes of every level of a full mip chain, counted in 64 bits.
uint64_t FullMipChainSize64(int32_t width, int32_t height, TextureFormat format);
uint32_t CalculateFullMipChainSize(int32_t width, int32_t height, TextureFormat format);

// Copies a block-compressed image into a destination at least as large in blocks, at the
// destination's row pitch; with zeroFill the rest of the destination is zeroed.
void CopyBlockImageWithPadding(TextureFormat format, const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight,
                               uint8_t* destination, int32_t destinationWidth, int32_t destinationHeight,
                               bool zeroFill);
