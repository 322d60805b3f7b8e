// Per-format facts and the image and mip-chain size rules.

#include "Runtime/GraphicsDevice/Formats/TextureFormat.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

namespace
{
TEST(TextureFormat, ImageSizesFollowEachFormatsRule)
{
    // PVRTC sizes count bits, not blocks, with a floor of 32 bytes: 17 x 9 at 2 bits is 306 bits,
    // rounded up to 39 bytes. The other block formats round each side up: 13 x 13 in ASTC 6x6 is 3
    // x 3 blocks of 16 bytes, 144. Zero or negative sides give 0, and so does ABGR32 at a normal
    // size.
    const struct
    {
        int32_t width, height;
        TextureFormat format;
        uint32_t bytes;
    } cases[] = {
        {0, 16, kTexFormatRGBA32, 0},
        {-1, 4, kTexFormatDXT1, 0},
        {1, 1, kTexFormatDXT1, 8},
        {1, 1, kTexFormatDXT5, 16},
        {1, 1, kTexFormatPVRTC_RGB2, 32},
        {1, 1, kTexFormatPVRTC_RGB4, 32},
        {1, 1, kTexFormatETC_RGB4, 8},
        {1, 1, kTexFormatEAC_RG, 16},
        {1, 1, kTexFormatASTC_RGB_12x12, 16},
        {1, 1, kTexFormatRGBAFloat, 16},
        {17, 9, kTexFormatPVRTC_RGBA2, 39},
        {16, 8, kTexFormatPVRTC_RGBA2, 32},
        {5, 5, kTexFormatEAC_RG, 64},
        {5, 5, kTexFormatDXT5, 64},
        {7, 7, kTexFormatASTC_RGB_5x5, 64},
        {6, 6, kTexFormatETC_RGB4, 32}, // whole blocks: the last column and row need theirs
        {3, 2, kTexFormatRGB24, 18},    // no row padding
        {3, 3, kTexFormatTwoBytePacked, 18},
        {5, 5, kTexFormatATC_RGBA8, 64},
        {5, 5, kTexFormatETC2_RGBA8, 64},
        {13, 13, kTexFormatASTC_RGBA_6x6, 144},
        {3, 2, kTexFormatABGR32, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " format " << c.format);
        EXPECT_EQ(CalculateImageSize(c.width, c.height, c.format), c.bytes);
    }
}

TEST(TextureFormat, FormatsWithoutASizeRuleAreEmptyAtEverySize)
{
    for (TextureFormat format : {kTexFormatCrunched28, kTexFormatCrunched29, kTexFormatUnmapped22, kTexFormatUnmapped60,
                                 kTexFormatUnmapped61, kTexFormatNone, TextureFormat(25)})
        for (int32_t side : {1, 4, 17, 1024})
            EXPECT_EQ(CalculateImageSize(side, side, format), 0u) << format << " at " << side;
}

TEST(TextureFormat, SizesBeyond32BitsAreRefusedNotWrapped)
{
    kestrum::test::EnsureMemoryManagerStarted();
    kestrum::test::LogEntryRecorder log;
    // 65536 x 65536 x 16 bytes wraps to 0 in 32 bits; 40000^2 x 4 wraps to a small size.
    EXPECT_EQ(CalculateImageSize(65536, 65536, kTexFormatRGBAFloat), 0u);
    EXPECT_EQ(CalculateImageSize(40000, 40000, kTexFormatRGBA32), 0u);
    // 1600000000 pixels at 4 bytes exceed the 32-bit limit of 4294967295; the 64-bit function
    // returns the product in full.
    EXPECT_EQ(CalculateImageSize64(40000, 40000, kTexFormatRGBA32), 6400000000ull);
    // The first level alone is 32768 * 32768 * 4 = 2^32, one more than 32 bits can hold.
    EXPECT_EQ(CalculateImageMipMapSize(32768, 32768, kTexFormatRGBA32, 16), 0u);
    // Three entries match the three refused 32-bit calls.
    EXPECT_EQ(log.Count(), 3);
}

TEST(TextureFormat, MipChainsSumTheirLevels)
{
    // Sides halve per level: 64 + 16 + 4 = 84 bytes. The DXT1 chain below stays at 8 bytes a
    // level, because even 2 x 2 and 1 x 1 need a whole block.
    EXPECT_EQ(CalculateImageMipMapSize(4, 4, kTexFormatRGBA32, 3), 84u);
    EXPECT_EQ(CalculateImageMipMapSize(4, 4, kTexFormatDXT1, 3), 24u);
    EXPECT_EQ(CalculateImageMipMapSize(4, 4, kTexFormatRGBA32, 0), 0u);
    EXPECT_EQ(CalculateImageMipMapSize(0, 4, kTexFormatRGBA32, 3), 0u);
    // A side that reaches 1 stays there: 8 x 2, 4 x 1, 2 x 1, 1 x 1.
    EXPECT_EQ(CalculateFullMipChainSize(8, 2, kTexFormatRGB24), 3u * (16 + 4 + 2 + 1));

    // The longest side decides: 300 halves through 150, 75, 37, 18, 9, 4 and 2 to 1, nine levels.
    // A size of zero has none, and a side with the top bit set gives the full 32.
    const struct
    {
        uint32_t w, h, d;
        int32_t levels;
    } counts[] = {{0, 0, 0, 0}, {1, 1, 1, 1}, {5, 3, 1, 3}, {256, 1, 1, 9}, {1, 1, 300, 9}, {0x80000000u, 1, 1, 32}};
    for (const auto& c : counts)
        EXPECT_EQ(CalculateMipMapCount3D(c.w, c.h, c.d), c.levels) << c.w << "x" << c.h << "x" << c.d;
}

TEST(TextureFormat, PredicatesAndPixelFacts)
{
    // One column does not follow from another. Crunched28 is compressed but not a valid texture
    // format, and ABGR32 is an image format with 0 bytes per pixel. The DXT and EAC rows align to
    // 4, while the PVRTC rows align to 1 and have a minimum mip side of 16 or 8 instead.
    const struct
    {
        TextureFormat format;
        int32_t bytesPerPixel;
        bool compressed, alpha, validTexture, image;
        int32_t blockAlignment, minimumMip;
    } rows[] = {
        {kTexFormatAlpha8, 1, false, true, true, true, 1, 1},
        {kTexFormatRGB565, 2, false, false, true, true, 1, 1},
        {kTexFormatR16, 2, false, true, true, false, 1, 1},
        {kTexFormatDXT1, 0, true, false, true, false, 4, 4},
        {kTexFormatDXT5, 0, true, true, true, false, 4, 4},
        {kTexFormatTwoBytePacked, 2, false, false, true, true, 1, 1},
        {kTexFormatRGBFloat, 12, false, false, false, true, 1, 1},
        {kTexFormatCrunched28, 0, true, false, false, false, 1, 1},
        {kTexFormatPVRTC_RGBA2, 0, true, true, true, false, 1, 16},
        {kTexFormatPVRTC_RGB4, 0, true, false, true, false, 1, 8},
        {kTexFormatEAC_R, 0, true, false, true, false, 4, 4},
        {kTexFormatASTC_RGBA_8x8, 0, true, true, true, false, 1, 1},
        {kTexFormatUnmapped61, 0, false, false, true, false, 1, 1},
        {kTexFormatABGR32, 0, false, false, false, true, 1, 1},
        {kTexFormatLuminance8, 0, false, false, false, false, 1, 1},
        {TextureFormat(38), 0, false, false, false, false, 1, 1},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(testing::Message() << "format " << r.format);
        EXPECT_EQ(GetBytesPerPixel(r.format), r.bytesPerPixel);
        EXPECT_EQ(IsCompressedTextureFormat(r.format), r.compressed);
        EXPECT_EQ(HasAlphaTextureFormat(r.format), r.alpha);
        EXPECT_EQ(IsValidTextureFormat(r.format), r.validTexture);
        EXPECT_EQ(IsImageFormat(r.format), r.image);
        EXPECT_EQ(GetBlockAlignment(r.format), r.blockAlignment);
        EXPECT_EQ(GetMinimumMipDimension(r.format), r.minimumMip);
    }
    EXPECT_STREQ(GetCompressionFamilyName(kTexFormatETC2_RGBA1), "ETC2");
    EXPECT_STREQ(GetCompressionFamilyName(kTexFormatCrunched29), "Crunch");
    // Callers must expect null for a format that is not compressed.
    EXPECT_EQ(GetCompressionFamilyName(kTexFormatRGBA32), nullptr);
}

TEST(TextureFormat, DescriptorsDescribeEachLayout)
{
    // Formats without a record of their own are read as RGBA32 (4 bytes, not R16's 2).
    EXPECT_EQ(&GetPixelFormatDescriptor(kTexFormatR16), &GetPixelFormatDescriptor(kTexFormatRGBA32));
    EXPECT_EQ(GetPixelFormatDescriptor(kTexFormatR16).bytesPerPixel, 4u);
    const PixelFormatDescriptor& rgb565 = GetPixelFormatDescriptor(kTexFormatRGB565);
    EXPECT_EQ(rgb565.red.mask, 0xF800u);
    EXPECT_EQ(rgb565.green.mask, 0x07E0u);
    EXPECT_EQ(rgb565.alpha.mask, 0u);
    // The masks fit a pixel read as a little-endian word: alpha, the first byte, lands lowest and
    // blue, the last, highest.
    const PixelFormatDescriptor& argb32 = GetPixelFormatDescriptor(kTexFormatARGB32);
    EXPECT_EQ(argb32.alpha.mask, 0xFFu);
    EXPECT_EQ(argb32.blue.mask, 0xFF000000u);
    const PixelFormatDescriptor& rgbaHalf = GetPixelFormatDescriptor(kTexFormatRGBAHalf);
    EXPECT_EQ(rgbaHalf.kind, kPixelKindHalf);
    // For half floats the shift is the channel's position, 3 for the fourth, and the mask is the
    // single bit 1 << 3 = 8 instead of a bit range.
    EXPECT_EQ(rgbaHalf.alpha.shift, 3u);
    EXPECT_EQ(rgbaHalf.alpha.mask, 8u);
    EXPECT_EQ(GetPixelFormatDescriptor(kTexFormatABGR32).red.shift, 24u);
}

TEST(TextureFormat, BlockImagesArePaddedToTheDestinationPitch)
{
    // Two 8-byte DXT1 blocks side by side (8x4) into a 12x8 destination: three blocks by two rows.
    uint8_t source[16];
    for (int i = 0; i < 16; ++i)
        source[i] = static_cast<uint8_t>(i + 1);
    uint8_t destination[48];
    // Presets a value that is neither source data nor 0, so the zeros checked below must have been
    // written by the copy.
    std::fill(std::begin(destination), std::end(destination), 0xEE);
    // The destination takes 3 x 2 blocks of 8 bytes, 48 in all. The first block row gets the 16
    // source bytes and 8 zeros, the second 24 zeros.
    CopyBlockImageWithPadding(kTexFormatDXT1, source, 8, 4, destination, 12, 8, true);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(destination[i], i + 1);
    for (int i = 16; i < 48; ++i)
        EXPECT_EQ(destination[i], 0) << i;
}
}
