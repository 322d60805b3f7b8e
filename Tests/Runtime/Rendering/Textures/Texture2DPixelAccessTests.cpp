// Pixel access on a texture's CPU copy: the refusals and their texts, whole-level 32-bit reads of
// compressed levels, reading the render target back with its clipping, resizing and applying.

#include "Runtime/CoreServices/Logging/LogOnce.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/Formats/TextureDecompression.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Textures/SharedTextureData.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Rendering/Textures/TextureIDObjectMap.h"
#include "Runtime/Rendering/Textures/TextureImageLoading.h"
#include "Tests/Runtime/Rendering/Textures/TextureTestFixture.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace
{
// Records every read-back and fills the rectangle with a marker colour.
class ReadbackDevice : public RecordingGfxDevice
{
public:
    // The arguments exactly as the device received them, which means after ReadPixels has clipped
    // the rectangle: x and y are in the source, destX and destY in the image.
    struct Readback
    {
        int32_t x, y, width, height, destX, destY;
    };
    // Writes straight into the image's rows, so a test can see in the texture's own bytes where
    // each row landed.
    bool ReadbackImage(ImageReference& image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destX,
                       int32_t destY) override
    {
        readbacks.push_back({x, y, width, height, destX, destY});
        for (int32_t row = 0; row < height; ++row)
            for (int32_t column = 0; column < width; ++column)
            {
                const int32_t bytes = GetBytesPerPixel(image.GetFormat());
                uint8_t* pixel = image.GetRowPtr(destY + row) + (destX + column) * bytes;
                // The second byte holds the row's index within the rectangle, which makes a
                // vertical flip visible. Only as many bytes as the pixel has are copied, at most
                // 4: Alpha8 gets just the 255, and wider formats do not read past the end of the
                // marker.
                const uint8_t marker[4] = {255, static_cast<uint8_t>(row), 2, 3};
                memcpy(pixel, marker, static_cast<size_t>(std::min(bytes, 4)));
            }
        return true;
    }
    // Lets a test change the renderer on a live device, so a single texture can be tried against
    // several of them.
    void UseRenderer(int32_t renderer) { SetRenderer(renderer); }
    void EnterFrame() { SetInsideFrame(true); }

    std::vector<Readback> readbacks;
};

class Texture2DPixelAccessTest : public kestrum::test::TextureTestFixture<ReadbackDevice>
{
protected:
    void SetUp() override
    {
        TextureTestFixture::SetUp();
        // Messages that are logged once are remembered outside the fixture. Without clearing them,
        // one already logged by an earlier test would be swallowed here and the counts would be
        // off.
        ClearLogOnceMessages();
        m_Device.EnterFrame();
    }
    // The name matters because some of the expected messages quote 'probe'. No pixels are
    // supplied, so the new storage holds its fill byte 0xCD, which later tests use to recognise
    // memory that was not written.
    Texture2D& MakeTexture(int32_t width, int32_t height, TextureFormat format, bool mips = false)
    {
        Texture2D& texture = TextureTestFixture::MakeTexture();
        texture.SetName("probe");
        EXPECT_TRUE(
            texture.InitTextureStorage(width, height, format, mips ? kTextureOptionMipChain : 0u, 1, -1, nullptr));
        return texture;
    }
    // Every byte of the record set by its index, so decoded blocks vary.
    static void FillRecord(Texture2D& texture)
    {
        SharedTextureData* record = texture.GetWritableTextureData();
        // As 37 is odd, the byte runs through all 256 values before it repeats: 11, 48, 85 and so
        // on.
        for (size_t i = 0; i < record->GetPixelBytes(); ++i)
            record->GetPixels()[i] = static_cast<uint8_t>(i * 37 + 11);
    }
};

TEST_F(Texture2DPixelAccessTest, RefusalsAreLoggedWithTheirTexts)
{
    // A 4 x 4 texture with a full chain has levels 4, 2 and 1, so level 3 is the first invalid
    // one. It has a single image, which is why the messages give the valid range as 0 - 0.
    Texture2D& texture = MakeTexture(4, 4, kTexFormatRGBA32, true);
    std::vector<ColorRGBAf> colours(16);
    // The order of the checks shows in the last ReadPixels rows. The texture is RGBA32, which
    // ReadPixels refuses anyway, yet a destination at column 4 and a width of -1 get their own
    // messages, so the bounds and the rectangle are checked before the format.
    const struct
    {
        const char* what;
        std::function<void()> call;
        const char* message;
    } rows[] = {
        {"get pixels at the mip count", [&] { EXPECT_FALSE(texture.GetPixels(0, 0, 1, 1, 3, colours.data(), 0)); },
         "Invalid mip level"},
        {"set pixels below level 0", [&] { texture.SetPixels(0, 0, 1, 1, 1, colours.data(), -1, 0); },
         "Invalid mip level"},
        {"set pixels on image 1", [&] { texture.SetPixels(0, 0, 1, 1, 1, colours.data(), 0, 1); },
         "SetPixels called on an undefined image (valid values are 0 - 0"},
        {"set pixel on image 2", [&] { texture.SetPixel(2, 0, 0, ColorRGBAf(1, 1, 1, 1)); },
         "SetPixel called on an undefined image (valid values are 0 - 0"},
        {"get pixels on image 1", [&] { EXPECT_FALSE(texture.GetPixels(0, 0, 1, 1, 0, colours.data(), 1)); },
         "GetPixels called on an undefined image (valid values are 0 - 0"},
        {"bilinear on image 1", [&] { EXPECT_EQ(texture.GetPixelBilinear(1, 0.5f, 0.5f).r, 1.0f); },
         "GetPixelBilinear called on an undefined image (valid values are 0 - 0"},
        {"read pixels into RGBA32", [&] { texture.ReadPixels(0, 0, 0, 4, 4, 0, 0, false, false); },
         "Unsupported texture format for ReadPixels - needs to be ARGB32, RGB24, RGBAFloat or RGBAHalf"},
        {"read pixels past the texture", [&] { texture.ReadPixels(0, 0, 0, 4, 4, 4, 0, false, false); },
         "Trying to read pixels out of bounds"},
        {"read a negative rectangle", [&] { texture.ReadPixels(0, 0, 0, -1, 4, 0, 0, false, false); },
         "Negative read pixels rectangle width|height"},
        {"resize to DXT1", [&] { EXPECT_FALSE(texture.Resize(8, 8, kTexFormatDXT1, false)); },
         "Can't resize to a compressed texture format"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        // A new recorder for each row, so every refusal has to log exactly one message of its own.
        kestrum::test::LogEntryRecorder log;
        row.call();
        ASSERT_EQ(log.Count(), 1);
        EXPECT_EQ(log.Entries()[0].message, row.message);
    }
    EXPECT_EQ(texture.GetDataWidth(), 4) << "nothing changed the texture";
}

TEST_F(Texture2DPixelAccessTest, ReadPixelsRefusesRgba32OnEveryRendererAndAcceptsAlpha8OnlyOnMobileOnes)
{
    Texture2D& rgba = MakeTexture(4, 4, kTexFormatRGBA32);
    Texture2D& alpha = MakeTexture(4, 4, kTexFormatAlpha8);
    for (int32_t renderer : {kGfxRendererOpenGLES20, kGfxRendererOpenGLES3x, kGfxRendererMetal, kGfxRendererNone})
    {
        SCOPED_TRACE(renderer);
        m_Device.UseRenderer(renderer);
        // The device is shared by all passes, so read-backs from the previous renderer would add
        // to this count.
        m_Device.readbacks.clear();
        kestrum::test::LogEntryRecorder log;
        rgba.ReadPixels(0, 0, 0, 4, 4, 0, 0, false, false);
        alpha.ReadPixels(0, 0, 0, 4, 4, 0, 0, false, false);
        // On the three mobile renderers RGBA32 is refused and Alpha8 is read, giving one message
        // and one read-back. On kGfxRendererNone both are refused, giving two messages and none.
        const bool mobile = renderer != kGfxRendererNone;
        EXPECT_EQ(log.Count(), mobile ? 1 : 2);
        EXPECT_EQ(m_Device.readbacks.size(), mobile ? 1u : 0u);
    }
}

TEST_F(Texture2DPixelAccessTest, ReadPixelsClipsTheSourceAndFlipsWhatItWrote)
{
    Texture2D& texture = MakeTexture(128, 4, kTexFormatARGB32);
    kestrum::test::LogEntryRecorder log;
    // The source starts 10 columns left of the target, so those are cut off: x becomes 0 and the
    // width 100 - 10 = 90. Two rows go to y 1 and 2, and the flip is asked for.
    texture.ReadPixels(0, -10, 0, 100, 2, 0, 1, true, false);
    EXPECT_EQ(log.Count(), 0);
    ASSERT_EQ(m_Device.readbacks.size(), 1u);
    const ReadbackDevice::Readback& read = m_Device.readbacks[0];
    EXPECT_EQ(read.x, 0);
    EXPECT_EQ(read.width, 90);
    EXPECT_EQ(read.height, 2);
    EXPECT_EQ(read.destY, 1);
    const SharedTextureData& record = *texture.GetSharedTextureData();
    // The device wrote row index 0 at y 1 and 1 at y 2; the flip swaps them.
    EXPECT_EQ(record.GetPixels()[(1 * 128) * 4 + 1], 1);
    // Byte 2 * 128 * 4 + 1 = 1025 is the second byte of row 2's first pixel, where the marker
    // keeps its row index. Only the rows just written are flipped, not the whole texture.
    EXPECT_EQ(record.GetPixels()[(2 * 128) * 4 + 1], 0);

    m_Device.readbacks.clear();
    // Here the destination sets the limit. Starting at column 100 of 128 leaves 28 columns, and
    // the texture has only 4 rows.
    texture.ReadPixels(0, 0, 0, 100, 100, 100, 0, false, false);
    ASSERT_EQ(m_Device.readbacks.size(), 1u);
    EXPECT_EQ(m_Device.readbacks[0].width, 28) << "cut to the texture";
    EXPECT_EQ(m_Device.readbacks[0].height, 4);
}

TEST_F(Texture2DPixelAccessTest, AMissingRecordIsReportedOnceAndReadsWhite)
{
    Texture2D& texture = MakeTexture(4, 4, kTexFormatRGBA32);
    // Drops the CPU copy but leaves the texture marked readable, so sampling finds no data rather
    // than failing the readable check.
    texture.ReleaseTextureData();
    kestrum::test::LogEntryRecorder log;
    // Both passes must return white, but only the first may log.
    for (int i = 0; i < 2; ++i)
    {
        const ColorRGBAf colour = texture.GetPixelBilinear(0, 0.5f, 0.5f);
        EXPECT_EQ(colour.r, 1.0f);
        EXPECT_EQ(colour.a, 1.0f);
    }
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "Texture 'probe' has no data");

    texture.SetIsReadable(false);
    EXPECT_FALSE(texture.CheckReadable());
    ASSERT_EQ(log.Count(), 2);
    EXPECT_EQ(log.Entries()[1].message,
              "Texture 'probe' is not readable, the texture memory can not be accessed from scripts. You can make the "
              "texture readable in the Texture Import Settings.");
    // The width is 0, so the call returns before the readable check that would log a third
    // message, and the null pixel pointer is not used.
    texture.SetPixels(0, 0, 0, 4, 0, nullptr, 0, 0);
    EXPECT_EQ(log.Count(), 2) << "an empty rectangle is not even checked";
}

TEST_F(Texture2DPixelAccessTest, SetPixelAddressesOutsideColumnsByTheWrapMode)
{
    // Wrap mode 0 repeats and 1 clamps. Column -1 of an 8 wide row is therefore column 7 when
    // repeating and column 0 when clamping.
    for (int32_t wrap : {0, 1})
    {
        SCOPED_TRACE(wrap);
        Texture2D& texture = MakeTexture(8, 1, kTexFormatRGBA32);
        // Clears all 8 pixels of 4 bytes, so the column that should stay untouched reads 0 and not
        // the fill byte.
        memset(texture.GetWritableTextureData()->GetPixels(), 0, 32);
        texture.GetSettings().m_WrapMode = wrap;
        texture.SetPixel(0, -1, 0, ColorRGBAf(1, 0, 0, 1));
        const uint8_t* pixels = texture.GetSharedTextureData()->GetPixels();
        EXPECT_EQ(pixels[(wrap == 1 ? 0 : 7) * 4], 255);
        EXPECT_EQ(pixels[(wrap == 1 ? 7 : 0) * 4], 0);
    }
}

TEST_F(Texture2DPixelAccessTest, LevelsAndImagesPastTheRecordAreNeverWritten)
{
    const struct
    {
        int32_t side;
        // A side of 8 gives levels 0 to 3 and a side of 128 gives 0 to 7, so 4 and 8 are the first
        // levels past the end. The others try one further on, a negative level and a very large
        // one.
        int32_t mip;
    } cases[] = {{8, 4}, {8, 5}, {128, 8}, {8, -1}, {8, 1000}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.side << " at level " << c.mip);
        Texture2D& texture = MakeTexture(c.side, c.side, kTexFormatRGBA32, true);
        const SharedTextureData& record = *texture.GetSharedTextureData();
        // Copies the bytes of the whole record and not of one level, so a stray write anywhere in
        // it is caught.
        const std::vector<uint8_t> before(record.GetPixels(), record.GetPixels() + record.GetPixelBytes());
        // The last level is 1 x 1: one pixel is the count a level past it would take.
        const std::vector<ColorRGBA32> pixels(static_cast<size_t>(c.side) * c.side, ColorRGBA32(1, 2, 3, 4));
        // Both counts are tried because a wrong count is ignored by itself. A count of 1 would fit
        // a level clamped to 1 x 1 and the full count would fit level 0, so the level check alone
        // has to stop these writes.
        texture.SetPixels32(c.mip, pixels.data(), 1);
        texture.SetPixels32(c.mip, pixels.data(), static_cast<int32_t>(pixels.size()));
        EXPECT_EQ(memcmp(before.data(), texture.GetSharedTextureData()->GetPixels(), before.size()), 0);
        ImageReference level;
        EXPECT_FALSE(texture.GetImageReference(level, 0, c.mip));
        // Level 0 is valid, so these two calls can fail only because of the image index.
        EXPECT_FALSE(texture.GetImageReference(level, 1, 0));
        EXPECT_FALSE(texture.GetImageReference(level, -1, 0));
    }
}

TEST_F(Texture2DPixelAccessTest, PixelsOfAFormatThatIsNoImageFormatAreNeitherWrittenNorRead)
{
    // R16 has storage but no image layout: its level gives no pixels to address.
    Texture2D& texture = MakeTexture(4, 4, kTexFormatR16);
    const SharedTextureData& record = *texture.GetSharedTextureData();
    const std::vector<uint8_t> before(record.GetPixels(), record.GetPixels() + record.GetPixelBytes());
    ImageReference level;
    EXPECT_FALSE(texture.GetImageReference(level, 0, 0));
    {
        // The recorder lives in its own block so that its message is not counted together with the
        // one from the sampling below.
        kestrum::test::LogEntryRecorder log;
        texture.SetPixel(0, 1, 1, ColorRGBAf(1, 0, 0, 1));
        ASSERT_EQ(log.Count(), 1);
        EXPECT_EQ(log.Entries()[0].message, "Unable to retrieve image reference");
    }
    EXPECT_EQ(memcmp(before.data(), texture.GetSharedTextureData()->GetPixels(), before.size()), 0);
    kestrum::test::LogEntryRecorder log;
    const ColorRGBAf sampled = texture.GetPixelBilinear(0, 0.6f, 0.3f);
    EXPECT_EQ(sampled.r, 1.0f);
    EXPECT_EQ(sampled.a, 1.0f);
    ASSERT_EQ(log.Count(), 1);
    // Passes only if the message starts with this text, as rfind with position 0 can match only at
    // the start. Whatever follows is left open.
    EXPECT_EQ(log.Entries()[0].message.rfind("Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32", 0), 0u);
}

TEST_F(Texture2DPixelAccessTest, BilinearSamplesFarOutsideTheImageWrapOrClampAsNearOnesDo)
{
    // Columns 10, 20, 30, 40 in red; one row.
    Texture2D& texture = MakeTexture(4, 1, kTexFormatRGBA32);
    uint8_t* pixels = texture.GetWritableTextureData()->GetPixels();
    for (int column = 0; column < 4; ++column)
    {
        // Red is 10 * (column + 1), so the sampled value tells which column was read, and a value
        // in between shows a blend.
        const uint8_t texel[4] = {static_cast<uint8_t>(10 * (column + 1)), 0, 0, 255};
        memcpy(pixels + 4 * column, texel, 4);
    }
    const float nan = std::numeric_limits<float>::quiet_NaN(), infinity = std::numeric_limits<float>::infinity();
    // A texel position is u * 4 with no half-texel shift. For u = 4194303.5 that is 16777214,
    // whose remainder by 4 is 2, so column 2 gives 30; 4194305.5 gives 16777222 and the same
    // column. When clamping, far right gives 40 and far left 10. NaN reads column 0 in both modes.
    // With u = 0.375 the position is 1.5, so 20 and 30 blend to 25.
    const struct
    {
        float u, v;
        int32_t wrap;
        int red;
    } cases[] = {
        // Repeat: 4 x 8e30 is a multiple of 4, so it samples column 0; positions just below and just
        // above 2^24 texels wrap to the column of their remainder.
        {8e30f, 0.5f, 0, 10},
        {-8e30f, 0.5f, 0, 10},
        {4194303.5f, 3e38f, 0, 30},
        {4194305.5f, 0.5f, 0, 30},
        {8e30f, 0.5f, 1, 40},
        {-8e30f, -3e38f, 1, 10},
        {infinity, 0.5f, 1, 40},
        {-infinity, 0.5f, 0, 10},
        {nan, nan, 0, 10},
        {nan, 0.5f, 1, 10},
        // Near the image the weights still blend: half-way between columns 1 and 2.
        {0.375f, 0.0f, 1, 25},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "u " << c.u << " v " << c.v << " wrap " << c.wrap);
        texture.GetSettings().m_WrapMode = c.wrap;
        const ColorRGBAf colour = texture.GetPixelBilinear(0, c.u, c.v);
        // The colour comes back in the range 0 to 1, so it is scaled to bytes, with a small
        // tolerance for rounding in the blend.
        EXPECT_NEAR(colour.r * 255.0f, static_cast<float>(c.red), 0.01f);
        EXPECT_FLOAT_EQ(colour.a, 1.0f);
    }
}

TEST_F(Texture2DPixelAccessTest, WholeCompressedLevelsDecodeThroughWholeBlocks)
{
    Texture2D& etc = MakeTexture(10, 10, kTexFormatETC_RGB4);
    FillRecord(etc);
    const SharedTextureData& record = *etc.GetSharedTextureData();
    // ETC stores blocks of 4 x 4, so a 10 x 10 level takes up 3 x 3 blocks and decodes to 12 x 12
    // pixels of 4 bytes.
    std::vector<uint8_t> expected(12 * 12 * 4);
    ASSERT_TRUE(DecompressTextureImage(kTexFormatETC_RGB4, 12, 12, record.GetPixels(), record.GetPixelBytes(), 12, 12,
                                       expected.data()));
    std::vector<ColorRGBA32> pixels(100);
    ASSERT_TRUE(etc.GetPixels32(0, pixels.data(), 100));
    // The two buffers have different row lengths. Pixel (0, 1) is at index 10 in the result but at
    // index 12 in the padded decode, whose last two columns and rows must be left out.
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x)
            ASSERT_EQ(memcmp(&pixels[y * 10 + x], &expected[(y * 12 + x) * 4], 4), 0) << x << ", " << y;

    // Each buffer size is one pixel short. Level 2 of a 16 x 16 PVRTC texture is nominally 4 x 4,
    // but the format stores at least 8 x 8 pixels here, so 64 are needed, not 16.
    const struct
    {
        TextureFormat format;
        int32_t size, mip, bufferSize;
        const char* message;
    } refusals[] = {
        {kTexFormatETC_RGB4, 10, 0, 99,
         "GetPixels32 failed: insufficent pixel buffer size (99), must be at least 10 x 10"},
        {kTexFormatPVRTC_RGB4, 16, 2, 63,
         "GetPixels32 failed: insufficent pixel buffer size (63), must be at least 8 x 8"},
    };
    for (const auto& row : refusals)
    {
        SCOPED_TRACE(row.message);
        Texture2D& texture = MakeTexture(row.size, row.size, row.format, true);
        // Holds one pixel more than the size first passed, so the same buffer has room for the
        // second call, which must succeed.
        std::vector<ColorRGBA32> buffer(static_cast<size_t>(row.bufferSize) + 1);
        kestrum::test::LogEntryRecorder log;
        EXPECT_FALSE(texture.GetPixels32(row.mip, buffer.data(), row.bufferSize));
        ASSERT_EQ(log.Count(), 1);
        EXPECT_EQ(log.Entries()[0].message, row.message);
        EXPECT_TRUE(texture.GetPixels32(row.mip, buffer.data(), row.bufferSize + 1));
    }
}

TEST_F(Texture2DPixelAccessTest, Pixels32RoundTripThroughALevel)
{
    Texture2D& texture = MakeTexture(4, 2, kTexFormatARGB32);
    std::vector<ColorRGBA32> written(8);
    for (size_t i = 0; i < written.size(); ++i)
        written[i] = ColorRGBA32(static_cast<uint8_t>(i), 50, 100, 200);
    // The level has 4 * 2 = 8 pixels, so 7 is a mismatch. None of the values in the array is 0xCD
    // (205), so that byte shows that nothing was written.
    texture.SetPixels32(0, written.data(), 7);
    EXPECT_EQ(texture.GetSharedTextureData()->GetPixels()[1], 0xCD) << "a count off the level's size does nothing";
    texture.SetPixels32(0, written.data(), 8);
    std::vector<ColorRGBA32> read(8);
    ASSERT_TRUE(texture.GetPixels32(0, read.data(), 8));
    EXPECT_EQ(memcmp(read.data(), written.data(), 32), 0);
    std::vector<ColorRGBA32> rectangle(2);
    // The rectangle starts at column 2 of row 1, which is index 1 * 4 + 2 = 6. Red holds the
    // index, so 6 and 7 are expected.
    ASSERT_TRUE(texture.GetPixels32Rect(2, 1, 2, 1, 0, rectangle.data(), 0));
    EXPECT_EQ(rectangle[0].r, 6);
    EXPECT_EQ(rectangle[1].r, 7);
}

TEST_F(Texture2DPixelAccessTest, EncodedPngLoadsBackIntoTheSamePixels)
{
    Texture2D& texture = MakeTexture(5, 3, kTexFormatRGBA32);
    // The alpha varies too, so colours under a low alpha also have to survive the trip through PNG
    // unchanged.
    FillRecord(texture);
    std::vector<uint8_t> png;
    ASSERT_TRUE(texture.EncodeToPNG(png));
    // Starts at 1 x 1, so loading has to give the texture the size of the image before 15 pixels
    // can be read from it.
    Texture2D& loaded = MakeTexture(1, 1, kTexFormatRGBA32);
    ASSERT_TRUE(LoadImageIntoTexture(loaded, png.data(), png.size(), false, false));
    std::vector<ColorRGBA32> original(15), decoded(15);
    ASSERT_TRUE(texture.GetPixels32(0, original.data(), 15));
    ASSERT_TRUE(loaded.GetPixels32(0, decoded.data(), 15));
    EXPECT_EQ(memcmp(original.data(), decoded.data(), 15 * 4), 0);

    Texture2D& compressed = MakeTexture(4, 4, kTexFormatDXT1);
    kestrum::test::LogEntryRecorder log;
    EXPECT_FALSE(compressed.EncodeToPNG(png));
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message,
              "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats");
}

TEST_F(Texture2DPixelAccessTest, ApplyOnACompressedTextureUploadsWithoutRebuildingAndDropsTheCopy)
{
    Texture2D& texture = MakeTexture(16, 16, kTexFormatETC_RGB4, true);
    kestrum::test::LogEntryRecorder log;
    // Asks for the mip levels to be rebuilt and for the CPU copy to be dropped. Levels of a
    // compressed texture can't be rebuilt from pixels, so the stored ones are uploaded as they are
    // and no error is logged.
    texture.Apply(true, true);
    EXPECT_EQ(log.Count(), 0) << "no rebuild was attempted";
    EXPECT_GE(m_Device.CountCalls(RecordingGfxDevice::CallKind::kUploadTexture2D), 1u);
    EXPECT_EQ(texture.GetSharedTextureData(), nullptr);
    EXPECT_TRUE(texture.IsNoLongerReadable());
    EXPECT_FALSE(texture.HasReloadableData());

    // Forgets the upload made by Apply, so the count below covers only the reload. With the CPU
    // copy gone the device holds the only pixels, and an unload could not be followed by a new
    // upload.
    m_Device.ClearCalls();
    texture.UploadToDevice();
    texture.UnloadFromDevice(false);
    EXPECT_EQ(m_Device.GetCalls().size(), 0u) << "reloads leave a no-longer-readable texture alone";
}

TEST_F(Texture2DPixelAccessTest, ResizeGivesFreshStorageOnlyToReadableTextures)
{
    Texture2D& texture = MakeTexture(4, 4, kTexFormatRGBA32);
    ASSERT_TRUE(texture.Resize(8, 2, kTexFormatRGB24, true));
    EXPECT_EQ(texture.GetDataWidth(), 8);
    EXPECT_EQ(texture.GetTextureFormat(), kTexFormatRGB24);
    // The chain for 8 x 2 is 8 x 2, 4 x 1, 2 x 1 and 1 x 1, because a side stops at 1 while the
    // other goes on halving.
    EXPECT_EQ(texture.GetMipMapCount(), 4);
    // The fill byte shows that the storage is new and that the old pixels were not carried over.
    EXPECT_EQ(texture.GetSharedTextureData()->GetPixels()[0], 0xCD);
    texture.SetIsReadable(false);
    kestrum::test::LogEntryRecorder log;
    EXPECT_FALSE(texture.Resize(16, 16, kTexFormatRGB24, false));
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "Texture is not readable.");
    // The refusal has to come before the storage is touched, so the size from the first resize is
    // still in place.
    EXPECT_EQ(texture.GetDataWidth(), 8);
}
}
