// Per-pixel and rectangle reads and writes, addressing, bilinear sampling and HDR decode vectors.

#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/Rendering/Images/PixelAccess.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using kestrum::test::LogEntryRecorder;

// Gives the text when exactly one entry was logged and a placeholder such as "<2 messages>"
// otherwise, so comparing the result with an expected text also checks the count.
std::string OnlyMessage(const LogEntryRecorder& log)
{
    return log.Count() == 1 ? log.Entries()[0].message : "<" + std::to_string(log.Count()) + " messages>";
}

void ExpectColourNear(const ColorRGBAf& actual, const ColorRGBAf& expected, float tolerance = 1e-6f)
{
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

// Builds a 16-byte block of one colour: eight fixed bytes, then four 16-bit channels with alpha at
// full. Writing each byte twice turns 10 into 0x0A0A, which is 2570 of 65535 or exactly 10/255,
// and makes the byte order irrelevant.
std::vector<uint8_t> AstcConstantBlock(uint8_t r, uint8_t g, uint8_t b)
{
    std::vector<uint8_t> block = {0xFC, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    for (uint8_t channel : {r, g, b, uint8_t(255)})
        block.insert(block.end(), {channel, channel});
    return block;
}

TEST(PixelAccess, SinglePixelReadsAndWritesFollowEachLayout)
{
    const uint8_t alpha[] = {128};
    ExpectColourNear(GetPixelInFormat(alpha, kTexFormatAlpha8), ColorRGBAf(1, 1, 1, 128 / 255.0f));

    uint8_t rgb565[2];
    // Channels are clamped, then rounded to nearest: 2.0 becomes 31, -1.0 becomes 0 and 0.5 * 31 =
    // 15.5 becomes 16. Red sits in the top five bits of the word.
    SetPixelInFormat(rgb565, ColorRGBAf(2.0f, -1.0f, 0.5f, 1.0f), kTexFormatRGB565);
    const uint32_t word = rgb565[0] | rgb565[1] << 8;
    EXPECT_EQ(word >> 11, 31u);
    EXPECT_EQ((word >> 5) & 63, 0u);
    EXPECT_EQ(word & 31, 16u);

    const ColorRGBA32 colour(10, 20, 30, 40);
    // The 4444 formats keep the top four bits and expand them by 17: 10 reads back as 0, 20 and 30
    // both as 17, and 40 as 34. Channels that a format does not store read back as 255.
    const struct
    {
        TextureFormat format;
        ColorRGBA32 readBack;
    } roundTrips[] = {
        {kTexFormatRGBA32, colour},
        {kTexFormatARGB32, colour},
        {kTexFormatBGRA32, colour},
        {kTexFormatRGB24, {10, 20, 30, 255}},
        {kTexFormatAlpha8, {255, 255, 255, 40}},
        {kTexFormatARGB4444, {0, 17, 17, 34}},
        {kTexFormatRGBA4444, {0, 17, 17, 34}},
        {kTexFormatRGBAFloat, colour},
        {kTexFormatRGBAHalf, colour},
        {kTexFormatRGFloat, {10, 20, 255, 255}},
    };
    for (const auto& c : roundTrips)
    {
        SCOPED_TRACE(c.format);
        // Sixteen bytes hold the widest pixel in the table, four 32-bit floats.
        uint8_t pixel[16] = {};
        SetPixel32InFormat(pixel, colour, c.format);
        EXPECT_EQ(GetPixel32InFormat(pixel, c.format), c.readBack);
    }
    uint8_t argb[4];
    SetPixel32InFormat(argb, colour, kTexFormatARGB32);
    EXPECT_EQ(argb[0], 40); // alpha first

    LogEntryRecorder log;
    // A format that cannot be written per pixel must leave the destination bytes alone and log one
    // message.
    uint8_t untouched[4] = {1, 2, 3, 4};
    SetPixel32InFormat(untouched, colour, kTexFormatDXT5);
    EXPECT_EQ(untouched[0], 1);
    EXPECT_EQ(OnlyMessage(log),
              "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats");
}

TEST(PixelAccess, OutsideCoordinatesAreClampedOrWrapped)
{
    std::vector<uint8_t> pixels(8, 0);
    const ImageReference image(8, 1, 8, kTexFormatAlpha8, pixels.data());
    // The flag selects clamping. False wraps -1 round to texel 7; true holds it at texel 0, where
    // 0.5 * 255 = 127.5 is stored as 128.
    SetImagePixel(image, -1, 0, false, ColorRGBAf(0, 0, 0, 1));
    EXPECT_EQ(pixels[7], 255);
    SetImagePixel(image, -1, 0, true, ColorRGBAf(0, 0, 0, 0.5f));
    EXPECT_EQ(pixels[0], 128);
    EXPECT_EQ(AddressPixelCoordinate(-8, 8, false), 0);
    // The C++ remainder of -9 by 8 is -1, so wrapping has to lift it back into range to reach 7.
    EXPECT_EQ(AddressPixelCoordinate(-9, 8, false), 7);
    EXPECT_EQ(AddressPixelCoordinate(20, 8, true), 7);
    // A size of zero answers 0, since wrapping by it would divide by zero.
    EXPECT_EQ(AddressPixelCoordinate(3, 0, false), 0);
}

TEST(PixelAccess, BilinearSamplesPutTexelCentresOnIntegers)
{
    const uint8_t alphas[4] = {0, 100, 200, 50};
    // The coordinate is multiplied by the width without a half-texel shift: 0.0 is exactly texel
    // 0, 0.125 * 4 = 0.5 mixes 0 and 100 into 50, and 0.875 * 4 = 3.5 mixes 50 and 0 into 25.
    ExpectColourNear(GetPixelBilinear(alphas, 4, 1, kTexFormatAlpha8, true, 0.0f, 0.0f), ColorRGBAf(1, 1, 1, 0));
    ExpectColourNear(GetPixelBilinear(alphas, 4, 1, kTexFormatAlpha8, true, 0.125f, 0.0f),
                     ColorRGBAf(1, 1, 1, 50 / 255.0f));
    // Repeat mode wraps the right neighbour of the last texel to the first.
    ExpectColourNear(GetPixelBilinear(alphas, 4, 1, kTexFormatAlpha8, false, 0.875f, 0.0f),
                     ColorRGBAf(1, 1, 1, 25 / 255.0f));

    LogEntryRecorder log;
    const uint8_t dxt[16] = {};
    // An unsupported format samples as opaque white, with one message.
    ExpectColourNear(GetPixelBilinear(dxt, 4, 4, kTexFormatDXT5, true, 0.5f, 0.5f), ColorRGBAf(1, 1, 1, 1));
    EXPECT_EQ(log.Count(), 1);
}

TEST(PixelAccess, RectangleReadsReportTheirFaults)
{
    const std::vector<uint8_t> pixels(8 * 8 * 4, 7);
    // Where x is negative and the far edge is also outside, the far edge is reported: -2 + 11 = 9
    // exceeds 8. The last two rows lie within the image, so it is the format that refuses them.
    const struct
    {
        int32_t x, y, bw, bh;
        TextureFormat format;
        const char* message;
    } cases[] = {
        {0, 0, 0, 2, kTexFormatRGBA32, "Width and height must be positive"},
        {-1, 0, 2, 2, kTexFormatRGBA32, "Texture rectangle is out of bounds (-1 < 0)"},
        {0, -3, 2, 2, kTexFormatRGBA32, "Texture rectangle is out of bounds (-3 < 0)"},
        {-2, 0, 11, 2, kTexFormatRGBA32, "Texture rectangle is out of bounds (-2 + 11 > 8)"},
        {0, 5, 2, 4, kTexFormatRGBA32, "Texture rectangle is out of bounds (5 + 4 > 8)"},
        {0, 0, 4, 4, kTexFormatDXT5,
         "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8, RGBAFloat, RGBAHalf or one "
         "of supported compressed formats."},
        {0, 0, 4, 4, kTexFormatPVRTC_RGB4,
         "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8, RGBAFloat, RGBAHalf or one "
         "of supported compressed formats."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        // The fill of 9 is a marker: a refused read must not have touched the output.
        std::vector<ColorRGBA32> out(64, ColorRGBA32(9, 9, 9, 9));
        LogEntryRecorder log;
        EXPECT_FALSE(GetImagePixels32(pixels.data(), 8, 8, c.format, c.x, c.y, c.bw, c.bh, out.data()));
        EXPECT_EQ(OnlyMessage(log), c.message);
        EXPECT_EQ(out[0], ColorRGBA32(9, 9, 9, 9));
    }
    std::vector<ColorRGBA32> whole(64);
    // PVRTC is refused for a part of the image, as in the table above, but is accepted when the
    // rectangle is the whole image.
    EXPECT_TRUE(GetImagePixels32(pixels.data(), 8, 8, kTexFormatPVRTC_RGB4, 0, 0, 8, 8, whole.data()));
}

TEST(PixelAccess, CompressedRectanglesDecodeOnlyTheBlocksTheyTouch)
{
    // 8 x 8 ASTC 4x4: four blocks, red 10, 20, 30, 40 in data order.
    std::vector<uint8_t> data;
    for (uint8_t red : {10, 20, 30, 40})
    {
        const std::vector<uint8_t> block = AstcConstantBlock(red, 0, 0);
        data.insert(data.end(), block.begin(), block.end());
    }
    std::vector<ColorRGBA32> out(9);
    // The rectangle covers x and y from 3 to 5 and so touches all four blocks. Row 3 takes one
    // pixel from block 10 and two from block 20; rows 4 and 5 take one from block 30 and two from
    // block 40.
    ASSERT_TRUE(GetImagePixels32(data.data(), 8, 8, kTexFormatASTC_RGBA_4x4, 3, 3, 3, 3, out.data()));
    const uint8_t expected[9] = {10, 20, 20, 30, 40, 40, 30, 40, 40};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(out[i].r, expected[i]) << i;

    // This rectangle lies inside the last block, so the decoded rows are one block wide, 4 pixels,
    // rather than the 3 requested. Index the result by rowWidth, and hand it back with
    // FreeDecompressedRegion.
    DecompressedRegion region = DecompressImageRegion(data.data(), 8, 8, kTexFormatASTC_RGBA_4x4, 5, 5, 3, 3);
    ASSERT_NE(region.pixels, nullptr);
    EXPECT_EQ(region.rowWidth, 4);
    EXPECT_EQ(region.pixels[0], 40);
    FreeDecompressedRegion(region);

    // 12 x 12 ASTC 6x6: pixel (6, 6) is the first pixel of block (1, 1).
    std::vector<uint8_t> astc6;
    for (uint8_t red : {1, 2, 3, 4})
    {
        const std::vector<uint8_t> block = AstcConstantBlock(red, 0, 0);
        astc6.insert(astc6.end(), block.begin(), block.end());
    }
    // Two blocks make a row, so block (1, 1) is number 1 * 2 + 1 = 3, whose red is 4.
    ExpectColourNear(GetCompressedImagePixel(astc6.data(), 12, 12, kTexFormatASTC_RGB_6x6, true, 6, 6),
                     ColorRGBAf(4 / 255.0f, 0, 0, 1));
}

TEST(PixelAccess, RectangleWritesCheckFormatSizeCountAndBounds)
{
    std::vector<uint8_t> pixels(4 * 4 * 4, 0);
    const std::vector<ColorRGBAf> colours(16, ColorRGBAf(1, 0, 0, 1));
    // Each row breaks one rule: 15 colours are too few for 4 * 4, and x = 1 with width 4 ends at
    // 5. BGRA32 is refused here although SetPixel32InFormat accepts it.
    const struct
    {
        TextureFormat format;
        int32_t x, y, bw, bh, count;
        const char* message;
    } cases[] = {
        {kTexFormatETC_RGB4, 0, 0, 4, 4, 16,
         "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats"},
        {kTexFormatRGBA32, 0, 0, 4, 0, 16, "Width and height must be positive"},
        {kTexFormatRGBA32, 0, 0, 4, 4, 15, "Array size must be at least width*height"},
        {kTexFormatRGBA32, 1, 0, 4, 4, 16, "Texture rectangle is out of bounds"},
        {kTexFormatBGRA32, 0, 0, 4, 4, 16,
         "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        LogEntryRecorder log;
        EXPECT_FALSE(SetImagePixels(pixels.data(), 4, 4, c.format, c.x, c.y, c.bw, c.bh, c.count, colours.data()));
        EXPECT_EQ(OnlyMessage(log), c.message);
        EXPECT_EQ(pixels, std::vector<uint8_t>(64, 0));
    }
    // Fills x 2 to 3 and y 1 to 2. The checks look at the first pixel written, its left neighbour
    // and the row just below the rectangle's last one in memory.
    ASSERT_TRUE(SetImagePixels(pixels.data(), 4, 4, kTexFormatRGBA32, 2, 1, 2, 2, 4, colours.data()));
    EXPECT_EQ(pixels[(1 * 4 + 2) * 4], 255);
    EXPECT_EQ(pixels[(1 * 4 + 1) * 4], 0);
    EXPECT_EQ(pixels[(3 * 4 + 2) * 4], 0);
}
} // namespace
