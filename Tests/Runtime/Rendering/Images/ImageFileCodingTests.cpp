// PNG and JPEG decoding into engine pixel layouts, the writers, and refusal of damaged or oversized files.

#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/Rendering/Images/ImageDecoder.h"
#include "Runtime/Rendering/Images/ImageFileEncoding.h"
#include "Tests/Support/FileSystemTestSupport.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <jpeglib.h>
#include <png.h>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

// Describes a PNG as libpng should store it. An empty palette or transparency leaves out that
// chunk, and the transparency bytes are the alphas of the palette entries in order.
struct PngFixture
{
    int32_t width = 0, height = 0;
    int colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<png_color> palette;
    Bytes transparency;
    // Rows top first, already in the file's sample layout (big-endian for 16 bits).
    std::vector<Bytes> rows;
};

// Write callback for libpng. The pointer it gets back is the byte vector passed to
// png_set_write_fn, which has to live until writing is done.
void AppendToBytes(png_structp png, png_bytep data, png_size_t length)
{
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Writes a fixture with libpng directly, so the files do not depend on the writer under test.
Bytes WritePngFixture(const PngFixture& fixture)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendToBytes, nullptr);
    png_set_IHDR(png, info, fixture.width, fixture.height, fixture.bitDepth, fixture.colorType,
                 fixture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!fixture.palette.empty())
        png_set_PLTE(png, info, fixture.palette.data(), static_cast<int>(fixture.palette.size()));
    if (!fixture.transparency.empty())
        png_set_tRNS(png, info, fixture.transparency.data(), static_cast<int>(fixture.transparency.size()), nullptr);
    // libpng keeps these row pointers and does not copy the rows, so both the list and the fixture
    // must stay alive until png_write_png returns.
    std::vector<png_bytep> rows;
    for (const Bytes& row : fixture.rows)
        rows.push_back(const_cast<png_bytep>(row.data()));
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Each channel follows its own formula, so swapped rows, columns or channels show up. Up to 9 by 7
// no value wraps: red and green reach 240, and alpha falls to 255 - 48 = 207.
PngFixture RgbaGradient(int32_t width, int32_t height)
{
    PngFixture fixture;
    fixture.width = width;
    fixture.height = height;
    for (int32_t y = 0; y < height; ++y)
    {
        Bytes row;
        for (int32_t x = 0; x < width; ++x)
            row.insert(row.end(), {uint8_t(x * 30), uint8_t(y * 40), uint8_t(x + y), uint8_t(255 - x * y)});
        fixture.rows.push_back(row);
    }
    return fixture;
}

// Decodes a whole file; the result is empty when the decoder failed.
template<typename Decoder>
Bytes DecodeFile(const Bytes& file, TextureFormat format, int32_t bytesPerPixel, bool flipRows = false)
{
    Decoder decoder;
    SetMemorySource(decoder, file.data(), file.size());
    // The source call has already read the header, so the size is known before decoding. The 0xEE
    // filling makes bytes the decoder left out stand out in a comparison.
    Bytes pixels(static_cast<size_t>(decoder.GetWidth()) * decoder.GetHeight() * bytesPerPixel, 0xEE);
    decoder.Decode(pixels.data(), decoder.GetWidth() * bytesPerPixel, flipRows, format);
    return decoder.IsFailed() ? Bytes() : pixels;
}

TEST(ImageFileCoding, PaletteWithTransparencyDecodesToArgbWithAlphaFirst)
{
    PngFixture fixture;
    fixture.width = 3;
    fixture.height = 1;
    fixture.colorType = PNG_COLOR_TYPE_PALETTE;
    fixture.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    // Two alphas for three entries: index 0 gets 0, index 1 gets 128, and index 2, past the end of
    // the list, is opaque. The first pixel keeps its red although it is fully transparent.
    fixture.transparency = {0, 128};
    fixture.rows = {{0, 1, 2}};
    EXPECT_EQ(DecodeFile<PngDecoder>(WritePngFixture(fixture), kTexFormatARGB32, 4),
              (Bytes{0, 255, 0, 0, 128, 0, 255, 0, 255, 0, 0, 255}));
}

TEST(ImageFileCoding, SixteenBitGreyBecomesEqualChannelsWithOpaqueAlpha)
{
    PngFixture fixture;
    fixture.width = 2;
    fixture.height = 1;
    fixture.colorType = PNG_COLOR_TYPE_GRAY;
    fixture.bitDepth = 16;
    // Two big-endian samples, 0x1234 and 0xABCD. The high byte of each is what remains in 8 bits.
    fixture.rows = {{0x12, 0x34, 0xAB, 0xCD}};
    EXPECT_EQ(DecodeFile<PngDecoder>(WritePngFixture(fixture), kTexFormatRGBA32, 4),
              (Bytes{0x12, 0x12, 0x12, 255, 0xAB, 0xAB, 0xAB, 255}));
}

TEST(ImageFileCoding, InterlacedFilesDecodeToTheSamePixels)
{
    PngFixture plain = RgbaGradient(9, 7);
    PngFixture interlaced = plain;
    interlaced.interlaced = true;
    const Bytes expected = DecodeFile<PngDecoder>(WritePngFixture(plain), kTexFormatRGBA32, 4);
    ASSERT_EQ(expected.size(), 9u * 7 * 4);
    EXPECT_EQ(DecodeFile<PngDecoder>(WritePngFixture(interlaced), kTexFormatRGBA32, 4), expected);
    // Two equal decodes could share a mistake, so one byte is also checked against the gradient:
    // green in row 2 is 2 * 40 = 80.
    EXPECT_EQ(expected[4 * (9 * 2 + 3) + 1], 80); // row 2 (top first without flipping), column 3
}

TEST(ImageFileCoding, FlippedDecodingPutsTheFilesFirstRowLast)
{
    const PngFixture fixture = RgbaGradient(2, 3);
    const Bytes pixels = DecodeFile<PngDecoder>(WritePngFixture(fixture), kTexFormatRGBA32, 4, true);
    ASSERT_EQ(pixels.size(), 24u);
    // A row is 2 * 4 = 8 bytes, so the last of the three starts at byte 16.
    EXPECT_EQ(Bytes(pixels.begin() + 16, pixels.end()), Bytes(fixture.rows[0].begin(), fixture.rows[0].end()));
    EXPECT_EQ(Bytes(pixels.begin(), pixels.begin() + 8), fixture.rows[2]);
}

// Cuts the file at each length from 0 to one byte short, so even a damaged end chunk counts as a
// failure. JPEG files are treated more leniently further down.
TEST(ImageFileCoding, EveryTruncationOfAPngFails)
{
    const Bytes file = WritePngFixture(RgbaGradient(5, 4));
    for (size_t length = 0; length < file.size(); ++length)
    {
        PngDecoder decoder;
        SetMemorySource(decoder, file.data(), length);
        Bytes pixels(5 * 4 * 4, 0);
        // Called even when the header could not be read, so Decode has to cope with a decoder that
        // has already failed.
        decoder.Decode(pixels.data(), 5 * 4, true, kTexFormatRGBA32);
        ASSERT_TRUE(decoder.IsFailed()) << length;
        // A failed decoder reports no size, so callers cannot mistake the header's values for a
        // usable picture.
        EXPECT_EQ(decoder.GetWidth(), 0);
        EXPECT_EQ(decoder.GetHeight(), 0);
    }
}

TEST(ImageFileCoding, ADamagedChunkChecksumFailsTheDecode)
{
    Bytes file = WritePngFixture(RgbaGradient(5, 4));
    const auto idat = std::search(file.begin(), file.end(), std::begin("IDAT"), std::end("IDAT") - 1);
    ASSERT_NE(idat, file.end());
    // Counted from the chunk type: four bytes of name, two of zlib header, then the first byte of
    // the deflate data.
    idat[6] ^= 0x01; // inside the compressed data, so only the checksum can tell
    EXPECT_TRUE(DecodeFile<PngDecoder>(file, kTexFormatRGBA32, 4).empty());
}

TEST(ImageFileCoding, UnsupportedDestinationFormatsFailWithoutWriting)
{
    const Bytes png = WritePngFixture(RgbaGradient(2, 2));
    PngDecoder pngDecoder;
    SetMemorySource(pngDecoder, png.data(), png.size());
    Bytes pixels(64, 0xEE);
    // The PNG decoder does not take RGB24 as a destination, although the JPEG decoder does. The
    // untouched 0xEE bytes show that the refusal comes before the first write.
    pngDecoder.Decode(pixels.data(), 6, false, kTexFormatRGB24);
    EXPECT_TRUE(pngDecoder.IsFailed());
    EXPECT_EQ(pixels, Bytes(64, 0xEE));

    Bytes rgb(4 * 4 * 3, 200), jpeg;
    ASSERT_TRUE(EncodeJPG(rgb.data(), 4, 4, 12, 90, jpeg, AppendEncodedBytes));
    JpegDecoder jpegDecoder;
    SetMemorySource(jpegDecoder, jpeg.data(), jpeg.size());
    EXPECT_EQ(jpegDecoder.GetWidth(), 4);
    // The header was read correctly, as the width shows, so the failure is due to the format.
    jpegDecoder.Decode(pixels.data(), 32, false, kTexFormatRGBAHalf);
    EXPECT_TRUE(jpegDecoder.IsFailed());
    EXPECT_EQ(pixels, Bytes(64, 0xEE));
}

TEST(ImageFileCoding, MissingDataFailsAtOnce)
{
    PngDecoder png;
    // The length claims 100 bytes, so the null pointer has to be noticed by itself.
    SetMemorySource(png, nullptr, 100);
    EXPECT_TRUE(png.IsFailed());
    JpegDecoder jpeg;
    const uint8_t notAnImage[] = {1, 2, 3, 4};
    SetMemorySource(jpeg, notAnImage, sizeof(notAnImage));
    EXPECT_TRUE(jpeg.IsFailed());
    EXPECT_EQ(jpeg.GetWidth(), 0);
}

TEST(ImageFileCoding, PngEncodingRoundTripsByteExact)
{
    const int32_t width = 5, height = 3;
    Bytes pixels;
    // The factor 37 is odd, so all 60 bytes differ even after wrapping, and a misplaced byte
    // cannot go unnoticed.
    for (int i = 0; i < width * height * 4; ++i)
        pixels.push_back(static_cast<uint8_t>(i * 37 + 11));
    Bytes file;
    ASSERT_TRUE(EncodePNG(pixels.data(), width, height, width * 4, kTexFormatRGBA32, file, AppendEncodedBytes));
    // Byte 25 is the colour type: 8 bytes of signature, 4 of length and 4 of chunk name, then
    // width and height at 16 and 20, the bit depth at 24 and the colour type at 25.
    EXPECT_EQ(file[25], PNG_COLOR_TYPE_RGB_ALPHA);
    // The round trip matches only with flipped decoding, because the writer takes its pixels
    // bottom row first while the file stores the top row first.
    EXPECT_EQ(DecodeFile<PngDecoder>(file, kTexFormatRGBA32, 4, true), pixels);

    Bytes rgb = {10, 20, 30}, rgbFile;
    ASSERT_TRUE(EncodePNG(rgb.data(), 1, 1, 3, kTexFormatRGB24, rgbFile, AppendEncodedBytes));
    EXPECT_EQ(rgbFile[25], PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(DecodeFile<PngDecoder>(rgbFile, kTexFormatRGBA32, 4), (Bytes{10, 20, 30, 255}));
}

Bytes FlatRgb(int32_t width, int32_t height, uint8_t r, uint8_t g, uint8_t b)
{
    Bytes rgb;
    for (int i = 0; i < width * height; ++i)
        rgb.insert(rgb.end(), {r, g, b});
    return rgb;
}

TEST(ImageFileCoding, JpegRoundTripAndTruncatedFilesStillLoad)
{
    // A flat colour survives lossy compression almost unchanged, which allows a tolerance of 2.
    const Bytes rgb = FlatRgb(32, 24, 200, 100, 50);
    Bytes file;
    ASSERT_TRUE(EncodeJPG(rgb.data(), 32, 24, 32 * 3, 95, file, AppendEncodedBytes));
    const Bytes pixels = DecodeFile<JpegDecoder>(file, kTexFormatARGB32, 4, true);
    ASSERT_EQ(pixels.size(), 32u * 24 * 4);
    EXPECT_EQ(pixels[0], 255);
    EXPECT_NEAR(pixels[1], 200, 2);
    EXPECT_NEAR(pixels[2], 100, 2);
    EXPECT_NEAR(pixels[3], 50, 2);

    // Cut inside the scan data, past the tables: the decoder completes the picture itself.
    const Bytes truncated(file.begin(), file.end() - 8);
    // Only the size is checked, since the filled-in part of the picture is up to the decoder; a
    // failure would give an empty result.
    EXPECT_EQ(DecodeFile<JpegDecoder>(truncated, kTexFormatRGB24, 3).size(), 32u * 24 * 3);
}

TEST(ImageFileCoding, JpegWriterErrorsReturnFalseInsteadOfEndingTheProcess)
{
    const Bytes rgb = FlatRgb(1, 1, 1, 2, 3);
    Bytes file;
    // libjpeg reports a zero width through its error_exit hook, which ends the process by default.
    // Getting false back shows that the writer handles the error itself.
    EXPECT_FALSE(EncodeJPG(rgb.data(), 0, 1, 3, 90, file, AppendEncodedBytes));
}

TEST(ImageFileCoding, HeadersBeyondTheSizeLimitAreRefused)
{
    // The writers have no such limit, so they can make the oversized files. One pixel past the
    // limit must stay within the 65500 that libjpeg itself allows, or the JPEG could not be
    // written.
    const int32_t wide = kMaxDecodedImageSide + 1;
    const Bytes rgb = FlatRgb(wide, 1, 9, 9, 9);
    Bytes png, jpeg;
    ASSERT_TRUE(EncodePNG(rgb.data(), wide, 1, wide * 3, kTexFormatRGB24, png, AppendEncodedBytes));
    ASSERT_TRUE(EncodeJPG(rgb.data(), wide, 1, wide * 3, 50, jpeg, AppendEncodedBytes));
    PngDecoder pngDecoder;
    SetMemorySource(pngDecoder, png.data(), png.size());
    // Refused when the header is read, before a caller sizes a buffer from it.
    EXPECT_TRUE(pngDecoder.IsFailed());
    JpegDecoder jpegDecoder;
    SetMemorySource(jpegDecoder, jpeg.data(), jpeg.size());
    EXPECT_TRUE(jpegDecoder.IsFailed());

    const Bytes limit = FlatRgb(kMaxDecodedImageSide, 1, 9, 9, 9);
    // The writer appends to its output, so without clearing, the oversized file would still come
    // first.
    png.clear();
    ASSERT_TRUE(EncodePNG(limit.data(), kMaxDecodedImageSide, 1, kMaxDecodedImageSide * 3, kTexFormatRGB24, png,
                          AppendEncodedBytes));
    PngDecoder atLimit;
    SetMemorySource(atLimit, png.data(), png.size());
    // The limit is inclusive: a side of exactly this length is still accepted.
    EXPECT_EQ(atLimit.GetWidth(), kMaxDecodedImageSide);
}
TEST(ImageFileCoding, ImagesAreConvertedToALayoutTheWritersTake)
{
    Image argb(3, 2, kTexFormatARGB32);
    for (int i = 0; i < 3 * 2 * 4; ++i)
        argb.GetImageData()[i] = static_cast<uint8_t>(i * 9 + 1);
    Bytes png;
    ASSERT_TRUE(EncodeImageToPNG(argb, png));
    EXPECT_EQ(png[25], PNG_COLOR_TYPE_RGB_ALPHA);
    // The picture is stored as RGBA, so getting the same ARGB bytes back proves that the channels
    // were reordered and not just copied.
    EXPECT_EQ(DecodeFile<PngDecoder>(png, kTexFormatARGB32, 4, true),
              Bytes(argb.GetImageData(), argb.GetImageData() + 24));

    // This format has no alpha, so the file is written as RGB, and full 5 and 6 bit channels have
    // to widen to 255.
    Image rgb565(2, 2, kTexFormatRGB565);
    std::memset(rgb565.GetImageData(), 0xFF, 8);
    Bytes opaque;
    ASSERT_TRUE(EncodeImageToPNG(rgb565, opaque));
    EXPECT_EQ(opaque[25], PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(DecodeFile<PngDecoder>(opaque, kTexFormatRGBA32, 4), Bytes(16, 255));

    Bytes jpeg;
    ASSERT_TRUE(EncodeImageToJPG(argb, jpeg, 80));
    JpegDecoder decoder;
    SetMemorySource(decoder, jpeg.data(), jpeg.size());
    // Size only: the varied pixels do not survive JPEG exactly, and the alpha is lost.
    EXPECT_EQ(decoder.GetWidth(), 3);
    EXPECT_EQ(decoder.GetHeight(), 2);
}

class ImageFileWriting : public kestrum::test::FileSystemTestBase
{
};

TEST_F(ImageFileWriting, PngFilesAreWrittenOnlyWhereTheyCanBe)
{
    Image image(2, 2, kTexFormatRGBA32);
    std::memset(image.GetImageData(), 0x40, 16);
    const std::string path = PathIn("image.png");
    ASSERT_TRUE(EncodeImageToPNGFile(image, path.c_str()));
    const std::string written = kestrum::test::ReadWholeFile(path);
    // More than 8 bytes means that something follows the signature, whose bytes 1 to 3 spell PNG.
    ASSERT_GT(written.size(), 8u);
    EXPECT_EQ(written.substr(1, 3), "PNG");
    // The writer does not create missing folders; it returns false.
    EXPECT_FALSE(EncodeImageToPNGFile(image, PathIn("missing-folder/image.png").c_str()));
}

TEST(ImageFileCoding, NormalMapsUnpackFromAlphaAndGreen)
{
    Bytes pixels = {0, 128, 0, 128, 0, 255, 0, 255};
    // The count is in pixels. Alpha moves to the first byte, green stays, the third is rebuilt
    // from the two and alpha becomes 255. In the first pixel x and y are almost zero, which gives
    // 254; in the second they are already longer than a unit vector, which gives 0.
    UnpackNormalMapAG(pixels.data(), 2);
    EXPECT_EQ(pixels, (Bytes{128, 128, 254, 255, 255, 255, 0, 255}));
}
} // namespace
