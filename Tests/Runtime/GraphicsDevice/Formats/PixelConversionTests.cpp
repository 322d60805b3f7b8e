// Converting and scaling pixels between formats: the narrowing and widening rules, the integer
// matrix, the float family, the fixed-point scalers and the blits that are refused.

#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/Formats/PixelConversion.h"
#include "Runtime/Rendering/Images/HalfConversion.h"
#include "Tests/Support/ImageFixtures.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using kestrum::test::ExactImage;
using kestrum::test::LogEntryRecorder;
typedef std::vector<uint8_t> Bytes;

// The exact-size images used here need a running memory manager, so it is started before each test
// body.
class PixelConversionTest : public ::testing::Test
{
protected:
    void SetUp() override { kestrum::test::EnsureMemoryManagerStarted(); }
};

// One pixel through a converter pair (the only way to reach Luminance8, which no image holds).
Bytes ConvertPixel(TextureFormat from, const Bytes& pixel, TextureFormat to)
{
    PixelConverterPair pair;
    EXPECT_TRUE(MakePixelConverterPair(from, to, pair)) << from << " -> " << to;
    // Sized by the conversion table, not by the image pixel size, so that formats no image can own
    // have a size here too. The 0xCD fill exposes bytes the converter leaves out.
    Bytes out(GetConversionBytesPerPixel(to), 0xCD);
    PixelRowRecord record = {out.data(), pixel.data(), nullptr, 1, 0, 0, 0, 1};
    // A failed expectation does not end this function, so an invalid pair has to be kept from
    // running. The untouched 0xCD bytes then make the caller's comparison fail as well.
    if (pair.IsValid())
        RunPixelConverterPair(pair, record);
    return out;
}

// Narrowing drops low bits without rounding, and widening repeats the high bits, so that full
// intensity stays full. Missing alpha reads as 255, and colour missing from an alpha-only format
// reads as 0.
TEST_F(PixelConversionTest, ChannelsNarrowByTheirHighBitsAndWidenByReplication)
{
    // Packed formats are written low byte first. RGB24 FF, 80, 17 narrows to red 31, green 32 and
    // blue 2, which is 0xFC02 and so the bytes 02, FC. White turned into luminance comes out as
    // 254, not 255.
    const struct
    {
        TextureFormat from;
        Bytes pixel;
        TextureFormat to;
        Bytes expected;
    } cases[] = {
        {kTexFormatRGB24, {255, 255, 255}, kTexFormatLuminance8, {254}},
        {kTexFormatRGB24, {0, 0, 0}, kTexFormatLuminance8, {0}},
        {kTexFormatLuminance8, {77}, kTexFormatRGB24, {77, 77, 77}},
        {kTexFormatAlpha8, {200}, kTexFormatRGB24, {0, 0, 0}},
        {kTexFormatRGB24, {10, 20, 30}, kTexFormatAlpha8, {255}},
        {kTexFormatRGB565, {0xFF, 0xFF}, kTexFormatARGB32, {0xFF, 0xFF, 0xFF, 0xFF}},
        // R 10000b, G 100000b, B 10000b widen to 0x84, 0x82, 0x84.
        {kTexFormatRGB565, {0x10, 0x84}, kTexFormatRGB24, {0x84, 0x82, 0x84}},
        {kTexFormatARGB4444, {0xAA, 0xAA}, kTexFormatARGB32, {0xAA, 0xAA, 0xAA, 0xAA}},
        // 4-bit red 0xA widens to 5 bits 10101b; green to 6 bits 101010b.
        {kTexFormatARGB4444, {0x00, 0x0A}, kTexFormatRGB565, {0x00, 0xA8}},
        {kTexFormatARGB4444, {0xA0, 0x00}, kTexFormatRGB565, {0x40, 0x05}},
        {kTexFormatRGB24, {0xFF, 0x80, 0x17}, kTexFormatRGB565, {0x02, 0xFC}},
        {kTexFormatRGB24, {0xF7, 0x80, 0x17}, kTexFormatARGB4444, {0x81, 0xFF}},
        {kTexFormatRGBA32, {1, 2, 3, 4}, kTexFormatBGRA32, {3, 2, 1, 4}},
        {kTexFormatRGBA32, {1, 2, 3, 4}, kTexFormatABGR32, {4, 3, 2, 1}},
        {kTexFormatBGR24, {1, 2, 3}, kTexFormatRGBA32, {3, 2, 1, 255}},
        {kTexFormatRGBA4444, {0x8F, 0x36}, kTexFormatARGB32, {0xFF, 0x33, 0x66, 0x88}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        EXPECT_EQ(ConvertPixel(c.from, c.pixel, c.to), c.expected);
    }
}

// Magenta, opaque: exact in every integer format.
const struct
{
    TextureFormat format;
    // In memory order. RGB565 magenta is 0xF81F and appears as 1F, F8. The channels are all 0 or
    // full, values that narrowing and widening carry through unchanged, so any path between
    // formats must give these exact bytes.
    Bytes magenta;
} kIntegerFormats[] = {
    {kTexFormatARGB4444, {0x0F, 0xFF}},
    {kTexFormatRGB24, {0xFF, 0x00, 0xFF}},
    {kTexFormatRGBA32, {0xFF, 0x00, 0xFF, 0xFF}},
    {kTexFormatARGB32, {0xFF, 0xFF, 0x00, 0xFF}},
    {kTexFormatRGB565, {0x1F, 0xF8}},
    {kTexFormatBGR24, {0xFF, 0x00, 0xFF}},
    {kTexFormatRGBA4444, {0xFF, 0xF0}},
    {kTexFormatBGRA32, {0xFF, 0x00, 0xFF, 0xFF}},
    {kTexFormatABGR32, {0xFF, 0xFF, 0x00, 0xFF}},
    {kTexFormatAlpha8, {0xFF}},
};

// Runs 9 sources against 10 destinations, including each format into itself. Alpha8 takes part
// only as a destination, where opaque alpha must arrive as 0xFF even from formats that have no
// alpha.
TEST_F(PixelConversionTest, EveryIntegerFormatConvertsIntoEveryOther)
{
    for (const auto& from : kIntegerFormats)
    {
        if (from.format == kTexFormatAlpha8)
            continue; // carries no colour
        for (const auto& to : kIntegerFormats)
        {
            SCOPED_TRACE(testing::Message() << from.format << " -> " << to.format);
            ExactImage source(1, 1, from.format, from.magenta);
            ExactImage destination(1, 1, to.format);
            BlitImage(destination.Ref(), source.Ref(), kBlitCopy);
            EXPECT_EQ(destination.Bytes(), to.magenta);
        }
    }
}

TEST_F(PixelConversionTest, FloatChannelsAreMatchedByNameAndClampedIntoBytes)
{
    const struct
    {
        float value;
        // Only red is present in the source, so alpha, green and blue read as 1.0 and become 255.
        // Red is rounded after clamping: 0.5 times 255 is 127.5 and gives 128, while 2.0 and -1.0
        // stop at 255 and 0.
        Bytes argb;
    } toBytes[] = {{0.5f, {255, 128, 255, 255}}, {2.0f, {255, 255, 255, 255}}, {-1.0f, {255, 0, 255, 255}}};
    for (const auto& c : toBytes)
    {
        ExactImage source = ExactImage::FromFloats(1, 1, kTexFormatRFloat, {c.value});
        ExactImage destination(1, 1, kTexFormatARGB32);
        BlitImage(destination.Ref(), source.Ref(), kBlitCopy);
        EXPECT_EQ(destination.Bytes(), c.argb) << c.value;
    }

    // Between float formats the missing channels are also filled with 1.0, not 0.
    ExactImage red = ExactImage::FromFloats(1, 1, kTexFormatRFloat, {0.5f});
    ExactImage rgba(1, 1, kTexFormatRGBAFloat);
    BlitImage(rgba.Ref(), red.Ref(), kBlitCopy);
    EXPECT_EQ(rgba.Floats(), (std::vector<float>{0.5f, 1.0f, 1.0f, 1.0f}));

    ExactImage argb(1, 1, kTexFormatARGBFloat);
    // The order changes from RGBA to ARGB, so each value has to follow its channel name and not
    // its position. The temporary source image lives until the end of this statement, which covers
    // the blit.
    BlitImage(argb.Ref(), ExactImage::FromFloats(1, 1, kTexFormatRGBAFloat, {0.1f, 0.2f, 0.3f, 0.4f}).Ref(), kBlitCopy);
    EXPECT_EQ(argb.Floats(), (std::vector<float>{0.4f, 0.1f, 0.2f, 0.3f}));

    ExactImage half(1, 1, kTexFormatRGHalf);
    BlitImage(half.Ref(), red.Ref(), kBlitCopy);
    // 0x3800 is 0.5 and 0x3C00 is 1.0. Green is absent from the source and takes the 1.0.
    EXPECT_EQ(half.Halves(), (std::vector<uint16_t>{0x3800, 0x3C00}));

    // Bytes widen by 1/255: 51 is 0.2.
    ExactImage bytes(1, 1, kTexFormatRGBA32, {51, 0, 255, 102});
    ExactImage floats(1, 1, kTexFormatRGBAFloat);
    BlitImage(floats.Ref(), bytes.Ref(), kBlitCopy);
    // 51/255 and 102/255 are not exact in binary and need a tolerance, whereas 255 must give
    // exactly 1.0.
    EXPECT_FLOAT_EQ(floats.Floats()[0], 0.2f);
    EXPECT_FLOAT_EQ(floats.Floats()[3], 0.4f);
    EXPECT_EQ(floats.Floats()[2], 1.0f);
}

TEST_F(PixelConversionTest, BilinearSamplesSpanTheEndsWhenEnlargingAndCentresWhenReducing)
{
    // Enlarging maps first pixel to first and last to last. From 2 to 3 pixels the step is (2 - 1)
    // / (3 - 1) = 0.5, so the samples sit at 0, 0.5 and 1.
    ExactImage two(2, 1, kTexFormatAlpha8, {0, 200});
    ExactImage three(3, 1, kTexFormatAlpha8);
    BlitImage(three.Ref(), two.Ref(), kBlitBilinear);
    EXPECT_EQ(three.Bytes(), (Bytes{0, 100, 200}));

    // Reducing from 4 to 2 steps by 2 and samples the middle of each pair: (0 + 100) / 2 is 50 and
    // (200 + 40) / 2 is 120.
    ExactImage four(4, 1, kTexFormatAlpha8, {0, 100, 200, 40});
    ExactImage half(2, 1, kTexFormatAlpha8);
    BlitImage(half.Ref(), four.Ref(), kBlitBilinear);
    EXPECT_EQ(half.Bytes(), (Bytes{50, 120})) << "samples at 0.5 and 2.5";

    ExactImage nearest(2, 1, kTexFormatAlpha8);
    BlitImage(nearest.Ref(), four.Ref(), kBlitNearest);
    EXPECT_EQ(nearest.Bytes(), (Bytes{100, 40})) << "samples at columns 1 and 3";

    // Vertically the same: a 1x2 column enlarged to 1x3.
    ExactImage column(1, 2, kTexFormatRGBA32, {0, 0, 0, 0, 200, 100, 50, 254});
    ExactImage tall(1, 3, kTexFormatRGBA32);
    BlitImage(tall.Ref(), column.Ref(), kBlitBilinear);
    // The middle row is the average of both rows in every channel, alpha included: 254 / 2 is 127.
    EXPECT_EQ(tall.Bytes(), (Bytes{0, 0, 0, 0, 100, 50, 25, 127, 200, 100, 50, 254}));
}

TEST_F(PixelConversionTest, EveryBilinearScalerClampsTheRightNeighbourToTheRow)
{
    // The last destination pixel samples the last source column exactly; its neighbour lies past
    // the row, which the exact-size buffers would report.
    const struct
    {
        TextureFormat format;
        Bytes pixels;
        Bytes expected;
    } cases[] = {
        {kTexFormatAlpha8, {0, 200}, {0, 100, 200}},
        {kTexFormatRGB24, {0, 0, 0, 200, 100, 50}, {0, 0, 0, 100, 50, 25, 200, 100, 50}},
        {kTexFormatRGBA32, {0, 0, 0, 0, 200, 100, 50, 254}, {0, 0, 0, 0, 100, 50, 25, 127, 200, 100, 50, 254}},
        // RGB565 red 0 and 30: half-way is 15; 4444 nibbles 0 and 0xE: 7.
        {kTexFormatRGB565, {0x00, 0x00, 0x00, 0xF0}, {0x00, 0x00, 0x00, 0x78, 0x00, 0xF0}},
        {kTexFormatARGB4444, {0x00, 0x00, 0xEE, 0xEE}, {0x00, 0x00, 0x77, 0x77, 0xEE, 0xEE}},
    };
    // In the packed formats each channel is interpolated on its own bits without spilling into its
    // neighbour: red 30 halves to 15, which turns 0xF000 into 0x7800. Scaling stays in the source
    // format because both sides share it.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "format " << c.format);
        ExactImage source(2, 1, c.format, c.pixels);
        ExactImage destination(3, 1, c.format);
        BlitImage(destination.Ref(), source.Ref(), kBlitBilinear);
        EXPECT_EQ(destination.Bytes(), c.expected);
    }
    // The float scaler follows the same rule: its last sample is column 1, and the neighbour must
    // not be read from column 2.
    ExactImage floats = ExactImage::FromFloats(2, 1, kTexFormatRFloat, {0.0f, 1.0f});
    ExactImage wider(3, 1, kTexFormatRFloat);
    BlitImage(wider.Ref(), floats.Ref(), kBlitBilinear);
    EXPECT_EQ(wider.Floats(), (std::vector<float>{0.0f, 0.5f, 1.0f}));
}

TEST_F(PixelConversionTest, ScalingConvertsThroughTheWorkingFormat)
{
    // RGB565 into RGBA32: converted to RGBA32 first, then scaled there.
    ExactImage source(2, 1, kTexFormatRGB565, {0x00, 0x00, 0x00, 0xF8});
    ExactImage destination(3, 1, kTexFormatRGBA32);
    BlitImage(destination.Ref(), source.Ref(), kBlitBilinear);
    // Red widens to 255 before scaling, and the midpoint 127.5 is cut to 127. Scaling in RGB565
    // first would give 15 of 31, which widens to 123, so the value also pins the order of the two
    // steps.
    EXPECT_EQ(destination.Bytes(), (Bytes{0, 0, 0, 255, 127, 0, 0, 255, 255, 0, 0, 255}));

    // Reduced into a narrower format: the scaled row is converted into the destination.
    ExactImage wide(4, 1, kTexFormatRGBA32, {10, 0, 0, 1, 20, 0, 0, 2, 30, 0, 0, 3, 40, 0, 0, 4});
    ExactImage alpha(2, 1, kTexFormatAlpha8);
    BlitImage(alpha.Ref(), wide.Ref(), kBlitNearest);
    EXPECT_EQ(alpha.Bytes(), (Bytes{2, 4}));
}

TEST_F(PixelConversionTest, FloatImagesScaleBilinearlyOnlyWithinOneFormat)
{
    ExactImage source = ExactImage::FromFloats(2, 1, kTexFormatRGBAFloat, {0, 0, 0, 0, 1, 2, 3, 4});
    ExactImage nearest(3, 1, kTexFormatRGBAFloat);
    BlitImage(nearest.Ref(), source.Ref(), kBlitNearest);
    // Three samples at 0, 0.5 and 1 make the middle pixel the average of the two source pixels.
    EXPECT_EQ(nearest.Floats(), (std::vector<float>{0, 0, 0, 0, 0.5f, 1, 1.5f, 2, 1, 2, 3, 4}))
        << "mode 1 scales float images bilinearly";

    LogEntryRecorder log;
    // Both the size and the format differ here. The float scaler needs one format on both sides,
    // so the blit is refused with a message and the destination keeps its bytes.
    ExactImage half(3, 1, kTexFormatRGBAHalf);
    const Bytes untouched = half.Bytes();
    BlitImage(half.Ref(), source.Ref(), kBlitBilinear);
    EXPECT_EQ(half.Bytes(), untouched);
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "Bilinear floating-point blitter is not supported for different pixel formats");

    // With equal sizes nothing has to be scaled, so the bilinear mode falls back to a plain
    // conversion and is allowed. The halves of the second pixel are 1, 2, 3 and 4.
    ExactImage sameSize(2, 1, kTexFormatRGBAHalf);
    BlitImage(sameSize.Ref(), source.Ref(), kBlitBilinear);
    EXPECT_EQ(sameSize.Halves(), (std::vector<uint16_t>{0, 0, 0, 0, 0x3C00, 0x4000, 0x4200, 0x4400}));

    // Between the families with scaling: float scaled in its own format, then converted.
    ExactImage bytes(3, 1, kTexFormatRGBA32);
    BlitImage(bytes.Ref(), ExactImage::FromFloats(2, 1, kTexFormatRFloat, {0.0f, 1.0f}).Ref(), kBlitBilinear);
    // The middle red is 0.5 in float and rounds to 128, unlike the 127 an integer scaler gives.
    // Channels missing from the source become 255.
    EXPECT_EQ(bytes.Bytes(), (Bytes{0, 255, 255, 255, 128, 255, 255, 255, 255, 255, 255, 255}));
}

TEST_F(PixelConversionTest, TwoBytePackedImagesAreOnlyCopiedToTheirOwnFormatUnscaled)
{
    ExactImage packed(2, 1, kTexFormatTwoBytePacked, {1, 2, 3, 4});
    ExactImage copy(2, 1, kTexFormatTwoBytePacked);
    // Format and size both match, so the bytes are copied as they are even though a scaling mode
    // was asked for.
    BlitImage(copy.Ref(), packed.Ref(), kBlitBilinear);
    EXPECT_EQ(copy.Bytes(), (Bytes{1, 2, 3, 4}));

    LogEntryRecorder log;
    ExactImage rgba(2, 1, kTexFormatRGBA32);
    ExactImage wider(3, 1, kTexFormatTwoBytePacked);
    const Bytes rgbaBefore = rgba.Bytes(), widerBefore = wider.Bytes();
    // Four refusals, one message each: converting from the packed format, converting to it, and
    // scaling it in either mode, even between two images of that format.
    BlitImage(rgba.Ref(), packed.Ref(), kBlitCopy);
    BlitImage(packed.Ref(), rgba.Ref(), kBlitCopy);
    BlitImage(wider.Ref(), packed.Ref(), kBlitBilinear);
    BlitImage(wider.Ref(), packed.Ref(), kBlitNearest);
    EXPECT_EQ(rgba.Bytes(), rgbaBefore);
    EXPECT_EQ(wider.Bytes(), widerBefore);
    // The packed image was the destination of the second blit, so it has to be checked as well as
    // the other two.
    EXPECT_EQ(packed.Bytes(), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(log.Count(), 4);
}

// A flat image must come out flat, because the filter weights at every sample have to add up to
// one. A rounding loss or a weight dropped at the border would shift the colour.
TEST_F(PixelConversionTest, HighQualityResamplingKeepsFlatColoursThroughEveryWorkingFormat)
{
    const struct
    {
        TextureFormat from;
        Bytes pixel;
        TextureFormat to;
        Bytes expected;
    } cases[] = {
        {kTexFormatRGBA32, {10, 20, 30, 255}, kTexFormatRGBA32, {10, 20, 30, 255}},
        {kTexFormatRGB565, {0x00, 0xF8}, kTexFormatRGBA32, {255, 0, 0, 255}}, // via RGBA32 of the source's size
        {kTexFormatRGB565, {0x1F, 0x00}, kTexFormatRGB565, {0x1F, 0x00}},     // via two RGB24 temporaries
        {kTexFormatARGB4444, {0x0F, 0xF0}, kTexFormatRGBA32, {0, 0, 255, 255}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        Bytes flat;
        for (int i = 0; i < 16; ++i)
            flat.insert(flat.end(), c.pixel.begin(), c.pixel.end());
        ExactImage source(4, 4, c.from, flat);
        // From 4x4 to 7x3 the image is enlarged across and reduced down, so one blit covers both
        // kinds of filtering.
        ExactImage destination(7, 3, c.to);
        BlitImage(destination.Ref(), source.Ref(), kBlitHighQuality);
        // All 21 destination pixels are compared, since errors at the borders would not show in
        // the middle.
        for (int i = 0; i < 21; ++i)
            EXPECT_EQ(Bytes(destination.Bytes().begin() + i * c.expected.size(),
                            destination.Bytes().begin() + (i + 1) * c.expected.size()),
                      c.expected)
                << "pixel " << i;
    }

    // Two half images have no working format: nothing is written.
    ExactImage halfSource(2, 2, kTexFormatRGBAHalf);
    ExactImage halfDestination(3, 3, kTexFormatRGBAHalf);
    // Taken before the blit. Comparing against it proves that nothing was written, whatever the
    // buffer started with.
    const Bytes before = halfDestination.Bytes();
    BlitImage(halfDestination.Ref(), halfSource.Ref(), kBlitHighQuality);
    EXPECT_EQ(halfDestination.Bytes(), before);
}
}
