// Two-dimensional textures: storage limits, the device images an upload makes (converted and
// unscaled copies), the levels an upload leaves out, the CPU copy's lifetime and the stored
// layout, including image data whose length disagrees with the stored size.

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Textures/AsyncUpload/AsyncUploadManager.h"
#include "Runtime/Rendering/Textures/SharedTextureData.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Rendering/Textures/TextureIDObjectMap.h"
#include "Runtime/Serialization/Loading/LoadOperation.h"
#include "Tests/Runtime/Rendering/Textures/TextureTestFixture.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
typedef RecordingGfxDevice::CallKind CallKind;
typedef RecordingGfxDevice::Call Call;

// The device of this fixture records the calls it receives, and the tests judge a texture by that
// record. The record keeps growing, so a test that wants the uploads of one step clears it just
// before that step.
class Texture2DTest : public kestrum::test::TextureTestFixture<RecordingGfxDevice>
{
protected:
    // Filters the recorded calls down to the 2D uploads and keeps their order. The tests rely on
    // that order: where a texture makes two device images, index 0 is the main one and index 1 the
    // unscaled copy. The result holds its own Call objects, so it can still be read after
    // ClearCalls.
    std::vector<Call> Uploads() const
    {
        std::vector<Call> uploads;
        for (const Call& call : m_Device.GetCalls())
            if (call.kind == CallKind::kUploadTexture2D)
                uploads.push_back(call);
        return uploads;
    }
};

TEST_F(Texture2DTest, StorageRefusesWhatItCannotHoldAndKeepsTheOldStorage)
{
    const struct
    {
        int32_t width, height;
        TextureFormat format;
        // The byte limit counts the images together. One 16384 x 16384 image of 4 bytes a pixel
        // takes 2^30 bytes and is accepted; six of them take 6 x 2^30 = 6442450944, which is above
        // 2^32, and are refused.
        int32_t imageCount;
        bool accepted;
        // Null means that nothing may be logged, which covers both the accepted row and the two
        // rows refused for their byte size.
        const char* message;
    } rows[] = {
        {16385, 1, kTexFormatRGBA32, 1, false, "Texture has out of range width / height"},
        {1, -1, kTexFormatRGBA32, 1, false, "Texture has out of range width / height"},
        {4, 4, static_cast<TextureFormat>(25), 1, false, "TextureFormat is invalid!"},
        // 16384 x 16384 x 16 bytes does not fit 32 bits: refused without a message.
        {16384, 16384, kTexFormatRGBAFloat, 1, false, nullptr},
        {16384, 16384, kTexFormatRGBA32, 6, false, nullptr},
        {16384, 16384, kTexFormatRGBA32, 1, true, nullptr},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.width << " x " << row.height << " format " << row.format);
        Texture2D& texture = MakeTexture();
        // The 8 x 4 storage is what a refused call has to leave in place. It is made before the
        // recorder exists, so the message count below covers the second call alone.
        ASSERT_TRUE(texture.InitTextureStorage(8, 4, kTexFormatRGBA32, 0, 1, -1, nullptr));
        kestrum::test::LogEntryRecorder log;
        // A native handle: the large accepted case makes no CPU record.
        int native = 0;
        EXPECT_EQ(texture.InitTextureStorage(row.width, row.height, row.format, 0, row.imageCount, -1, &native),
                  row.accepted);
        ASSERT_EQ(log.Count(), row.message != nullptr ? 1 : 0);
        if (row.message != nullptr)
        {
            EXPECT_EQ(log.Entries()[0].message, row.message);
            EXPECT_EQ(log.Entries()[0].instanceID, texture.GetInstanceID());
        }
        // Both the texture's own width and the record's width are checked, because a refusal that
        // came after one of them had changed would leave the two disagreeing.
        if (!row.accepted)
        {
            EXPECT_EQ(texture.GetDataWidth(), 8);
            ASSERT_NE(texture.GetSharedTextureData(), nullptr);
            EXPECT_EQ(texture.GetSharedTextureData()->GetWidth(), 8);
        }
        else
        {
            // Accepting the native handle replaces the earlier storage as a whole: the width is
            // the new one and the 8 x 4 record is gone, not kept beside it.
            EXPECT_EQ(texture.GetDataWidth(), row.width);
            EXPECT_EQ(texture.GetSharedTextureData(), nullptr);
        }
    }
}

TEST_F(Texture2DTest, MipCountRequestsOutsideTheChainGiveOneLevel)
{
    const struct
    {
        uint32_t options;
        // A request of -1 asks for the full chain: 256, 128, 64, 32, 16, 8, 4, 2, 1 gives 9
        // levels. A request of 20 is more than those 9 and falls back to a single level; it is not
        // clamped to 9. Without the mip chain option both -1 and 0 give one level.
        int32_t requested, expected;
    } rows[] = {{kTextureOptionMipChain, 20, 1},
                {kTextureOptionMipChain, -1, 9},
                {kTextureOptionMipChain, 4, 4},
                {0, -1, 1},
                {0, 0, 1}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "options " << row.options << " requested " << row.requested);
        Texture2D& texture = MakeTexture();
        ASSERT_TRUE(texture.InitTextureStorage(256, 256, kTexFormatRGBA32, row.options, 1, row.requested, nullptr));
        EXPECT_EQ(texture.GetMipMapCount(), row.expected);
        ASSERT_NE(texture.GetSharedTextureData(), nullptr);
        EXPECT_EQ(texture.GetSharedTextureData()->GetMipCount(), row.expected);
        EXPECT_EQ(texture.GetSharedTextureData()->GetPixels()[0], 0xCD) << "fresh pixels are marked";
    }
}

TEST_F(Texture2DTest, UploadMakesTheDeviceImagesTheDeviceCanKeep)
{
    const struct
    {
        int32_t size;
        TextureFormat format;
        bool mips;
        // How far the device takes sizes that are no power of two. For 100 x 100 pixels, level 0
        // rounds up to 128 even without mips, level 1 keeps 100 without mips but goes to 128 with
        // them, and level 2 keeps 100 in both cases.
        int32_t npotLevel;
        // With this set, a compressed 60 x 60 texture gets a 64 x 64 device size although level 1
        // would keep an uncompressed one without mips. A 64 x 64 texture already fits and stays a
        // single DXT5 upload.
        bool compressedNeedsPowerOfTwo;
        int32_t glSize;
        size_t uploads;
        // The main image can differ from the source in size or in format. The 30 x 30 DXT1 row is
        // no multiple of the 4 x 4 block, so its main image is unpacked to RGBA32 at 30, while the
        // unscaled copy stays DXT1 and is padded to 32.
        int32_t mainSize;
        TextureFormat mainFormat;
        // Zero marks a row with a single upload; the value is not compared there.
        int32_t unscaledSize;
    } rows[] = {
        {100, kTexFormatRGBA32, false, 1, false, 100, 1, 100, kTexFormatRGBA32, 0},
        {100, kTexFormatRGBA32, true, 1, false, 128, 2, 128, kTexFormatRGBA32, 128},
        {100, kTexFormatRGBA32, true, 2, false, 100, 1, 100, kTexFormatRGBA32, 0},
        {30, kTexFormatDXT1, false, 2, false, 32, 2, 30, kTexFormatRGBA32, 32},
        {60, kTexFormatDXT5, false, 1, true, 64, 2, 60, kTexFormatRGBA32, 64},
        {64, kTexFormatDXT5, false, 1, true, 64, 1, 64, kTexFormatDXT5, 0},
        {100, kTexFormatRGB24, false, 0, false, 128, 2, 128, kTexFormatRGB24, 128},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.size << " format " << row.format << " mips " << row.mips << " level "
                                        << row.npotLevel);
        // The caps are shared by the whole loop, so each row sets both values; otherwise the
        // setting of the row before would carry over. They are set before the storage is made
        // because the device size is checked straight after it.
        GetGraphicsCaps().npotSupport = row.npotLevel;
        GetGraphicsCaps().compressedTexturesNeedPowerOfTwo = row.compressedNeedsPowerOfTwo;
        Texture2D& texture = MakeTexture();
        ASSERT_TRUE(texture.InitTextureStorage(row.size, row.size, row.format, row.mips ? kTextureOptionMipChain : 0u,
                                               1, -1, nullptr));
        EXPECT_EQ(texture.GetGLWidth(), row.glSize);
        m_Device.ClearCalls();
        texture.UploadTexture(false);
        const std::vector<Call> uploads = Uploads();
        ASSERT_EQ(uploads.size(), row.uploads);
        EXPECT_EQ(uploads[0].texture.value, texture.GetBaseTextureID().value);
        EXPECT_EQ(uploads[0].upload.width, row.mainSize);
        EXPECT_EQ(uploads[0].upload.format, row.mainFormat);
        // The readable flag goes with a texture that keeps its CPU copy. A texture set to
        // unreadable uploads with the create flag alone, as
        // AnUnreadableTextureDropsItsCpuCopyAfterUpload shows.
        EXPECT_EQ(uploads[0].upload.uploadFlags, kUploadCreate | kUploadReadable);
        EXPECT_EQ(TextureIDObjectMap::Find(texture.GetBaseTextureID()), &texture);
        if (row.uploads == 2)
        {
            EXPECT_EQ(uploads[1].texture.value, texture.GetUnscaledTextureID().value);
            EXPECT_EQ(uploads[1].upload.width, row.unscaledSize);
            EXPECT_EQ(uploads[1].upload.format, row.format);
            EXPECT_EQ(uploads[1].upload.uploadFlags, kUploadCreate) << "the unscaled copy is never marked readable";
            // GetTextureID answers with the unscaled copy when there is one and with the base
            // texture otherwise, so code that needs the main image in particular has to ask for
            // the base ID.
            EXPECT_EQ(texture.GetTextureID().value, texture.GetUnscaledTextureID().value);
        }
        else
        {
            EXPECT_EQ(texture.GetTextureID().value, texture.GetBaseTextureID().value);
        }
        // One name is set per upload of the texture, also when that upload made two device images.
        EXPECT_EQ(m_Device.CountCalls(CallKind::kSetTextureName), 1u);

        m_Device.ClearCalls();
        // The second upload works from the CPU copy, which this readable texture still has. It
        // sends the same number of images as the first one, and the main image now carries the
        // update flag in place of the create flag.
        texture.UploadTexture(false);
        ASSERT_EQ(Uploads().size(), row.uploads);
        EXPECT_EQ(Uploads()[0].upload.uploadFlags, kUploadUpdate | kUploadReadable) << "an existing texture is updated";
    }
}

TEST_F(Texture2DTest, TheUnscaledCopyPadsByRepeatingTheEdgesAndTheMainCopyScales)
{
    // Level 1 together with a mip chain makes the 3 x 3 texture one the device cannot keep, so a
    // main image and an unscaled copy are both made at 4 x 4.
    GetGraphicsCaps().npotSupport = 1;
    Texture2D& texture = MakeTexture();
    ASSERT_TRUE(texture.InitTextureStorage(3, 3, kTexFormatRGBA32, kTextureOptionMipChain, 1, -1, nullptr));
    ImageReference level;
    ASSERT_TRUE(texture.GetImageReference(level, 0, 0));
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 3; ++x)
        {
            uint8_t* pixel = level.GetRowPtr(y) + x * 4;
            // Red spells out the pixel's place: 120 can come from x = 2, y = 1 and from no other
            // pixel, and the largest value, 220, still fits a byte. Green is the same everywhere,
            // so a scaled image must show 7 whatever weights the scaling uses.
            pixel[0] = static_cast<uint8_t>(10 * x + 100 * y), pixel[1] = 7, pixel[2] = 9, pixel[3] = 255;
        }
    texture.UploadTexture(false);
    const std::vector<Call> uploads = Uploads();
    ASSERT_EQ(uploads.size(), 2u);
    const Call& unscaled = uploads[1];
    ASSERT_EQ(unscaled.upload.width, 4);
    ASSERT_EQ(unscaled.upload.mipCount, 3);
    // Level 0 of the copy is 4 x 4 pixels of 4 bytes, 64 bytes in all. The check is "at least"
    // because the smaller levels follow in the same data, and it has to stop the test before the
    // loop indexes those bytes.
    ASSERT_GE(unscaled.data.size(), 16u * 4);
    // Column 3 repeats column 2 and row 3 repeats row 2, while the nine source pixels stay
    // unchanged at the top left. A stretched image would show values in between.
    const uint8_t expectedRed[4][4] = {
        {0, 10, 20, 20}, {100, 110, 120, 120}, {200, 210, 220, 220}, {200, 210, 220, 220}};
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(unscaled.data[(y * 4 + x) * 4], expectedRed[y][x]) << x << ", " << y;
    const Call& main = uploads[0];
    ASSERT_EQ(main.upload.width, 4);
    EXPECT_EQ(main.data[0], 0) << "the corner stays";
    EXPECT_EQ(main.data[1], 7);
}

TEST_F(Texture2DTest, UploadLeavesOutTheLevelsTheLimitsAsk)
{
    const struct
    {
        // The limit is the number of top levels to leave out. For 64 pixels and a limit of 5,
        // skipping everything asked would end at 2 x 2; the skipping stops after three levels at 8
        // x 8, and 4 of the 7 levels remain. For 16 pixels and a limit of 2 it stops after one. A
        // device maximum of 32 takes one level off a 64 pixel chain even with a limit of 0.
        int32_t size, mips, limit, maxSize;
        int32_t width, uploadedMips;
        // The format the upload must arrive in. The source is RGBA32 in every row, so ARGB32 here
        // also tells the checks below to expect the placeholder.
        TextureFormat format;
    } rows[] = {
        {64, 7, 5, 4096, 8, 4, kTexFormatRGBA32}, // skipping stops at 8 x 8
        {512, 10, 2, 4096, 128, 8, kTexFormatRGBA32}, {16, 5, 2, 4096, 8, 4, kTexFormatRGBA32},
        {64, 7, 0, 32, 32, 6, kTexFormatRGBA32}, // beyond the device's maximum
        {64, 1, 0, 32, 1, 1, kTexFormatARGB32},  // too large at every level: the placeholder
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.size << " limit " << row.limit << " max " << row.maxSize);
        GetGraphicsCaps().maxTextureSize = row.maxSize;
        const uint32_t bytes = CalculateImageMipMapSize(row.size, row.size, kTexFormatRGBA32, row.mips);
        std::vector<uint8_t> pixels(bytes, 0x11);
        m_Device.ClearCalls();
        // The levels are handed over directly, without a Texture2D, so the limit and the device
        // maximum are the only things that decide what is left out.
        UploadTexture2DLevels(TextureID{77}, pixels.data(), bytes, row.size, row.size, row.mips, kTexFormatRGBA32,
                              kUploadCreate, 0, 0, row.limit, m_Device);
        const std::vector<Call> uploads = Uploads();
        ASSERT_EQ(uploads.size(), 1u);
        EXPECT_EQ(uploads[0].upload.width, row.width);
        EXPECT_EQ(uploads[0].upload.height, row.width);
        EXPECT_EQ(uploads[0].upload.mipCount, row.uploadedMips);
        EXPECT_EQ(uploads[0].upload.format, row.format);
        EXPECT_EQ(uploads[0].upload.uploadFlags, kUploadCreate);
        const std::vector<uint8_t> placeholder = {0xFF, 0x80, 0x80, 0xFF};
        // The size of the levels left out at the top of the chain. In the first row these are 64,
        // 32 and 16: 4096 + 1024 + 256 = 5376 pixels, or 21504 bytes. The whole chain has 21844
        // bytes, so 340 must arrive, which is the 85 pixels of the levels 8, 4, 2 and 1.
        const uint64_t skippedBytes =
            CalculateImageMipMapSize(row.size, row.size, kTexFormatRGBA32, row.mips - row.uploadedMips);
        if (row.format == kTexFormatARGB32)
        {
            EXPECT_EQ(uploads[0].data, placeholder);
        }
        else
        {
            EXPECT_EQ(uploads[0].data.size(), bytes - skippedBytes);
        }
    }
}

TEST_F(Texture2DTest, AnUnreadableTextureDropsItsCpuCopyAfterUpload)
{
    Texture2D& texture = MakeTexture();
    // Readability is turned off before the upload because it is the upload that decides whether
    // the CPU copy stays. Until then the record exists and supplies the pixels.
    texture.SetIsReadable(false);
    ASSERT_TRUE(texture.InitTextureStorage(16, 16, kTexFormatRGBA32, 0, 1, -1, nullptr));
    texture.UploadTexture(false);
    ASSERT_EQ(Uploads().size(), 1u);
    EXPECT_EQ(Uploads()[0].upload.uploadFlags, kUploadCreate);
    EXPECT_EQ(texture.GetSharedTextureData(), nullptr);
    ImageReference image;
    // With the record gone there are no pixels to point at, so the request for an image reference
    // has to report failure through its return value.
    EXPECT_FALSE(texture.GetImageReference(image, 0, 0));

    kestrum::test::LogEntryRecorder log;
    texture.UploadTexture(false);
    // The one message below comes from UploadTexture. On this single-level texture RebuildMipMaps
    // logs nothing, whereas the mip chain in the next test makes the same call report that the
    // texture is not readable.
    texture.RebuildMipMaps();
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "No texture data available to upload");
    // Still the one upload from before: the call without a CPU copy logs its message and sends
    // nothing to the device.
    EXPECT_EQ(Uploads().size(), 1u);
}

TEST_F(Texture2DTest, RebuildingTheMipsOfADroppedCopyIsRefused)
{
    Texture2D& texture = MakeTexture();
    texture.SetIsReadable(false);
    // The mip chain matters here. With a single level there would be nothing to rebuild and the
    // call would return without the message this test expects.
    ASSERT_TRUE(texture.InitTextureStorage(16, 16, kTexFormatRGBA32, kTextureOptionMipChain, 1, -1, nullptr));
    texture.UploadTexture(false);
    kestrum::test::LogEntryRecorder log;
    texture.RebuildMipMaps();
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "Texture is not readable.");
}

TEST_F(Texture2DTest, RebuildMipMapsAveragesLevelZeroDown)
{
    Texture2D& texture = MakeTexture();
    ASSERT_TRUE(texture.InitTextureStorage(2, 2, kTexFormatRGBA32, kTextureOptionMipChain, 1, -1, nullptr));
    // The record pointer is taken once and read again after the rebuild, so the test also relies
    // on RebuildMipMaps writing the lower levels into the same record and not replacing it.
    SharedTextureData* record = texture.GetWritableTextureData();
    const uint8_t level0[16] = {0, 0, 0, 255, 100, 0, 0, 255, 0, 200, 0, 255, 100, 200, 0, 255};
    memcpy(record->GetPixels(), level0, sizeof(level0));
    texture.RebuildMipMaps();
    const uint8_t* level1 = record->GetMipData(0, 1);
    // Each channel of the single level 1 pixel is the mean of four: red (0 + 100 + 0 + 100) / 4 =
    // 50, green (0 + 0 + 200 + 200) / 4 = 100, and alpha stays at 255.
    EXPECT_EQ(level1[0], 50);
    EXPECT_EQ(level1[1], 100);
    EXPECT_EQ(level1[3], 255);
}

TEST_F(Texture2DTest, StoredTexturesReadBackWithTheirPixels)
{
    Texture2D& source = MakeTexture();
    ASSERT_TRUE(source.InitTextureStorage(4, 2, kTexFormatRGB565, kTextureOptionMipChain, 1, -1, nullptr));
    SharedTextureData* record = source.GetWritableTextureData();
    // The pattern runs over the full image, not just level 0. At 2 bytes a pixel the levels 4 x 2,
    // 2 x 1 and 1 x 1 take 16 + 4 + 2 = 22 bytes, and no two of them get the same value, so
    // shifted data would show up in the comparison.
    for (int32_t i = 0; i < record->GetImageSize(); ++i)
        record->GetPixels()[i] = static_cast<uint8_t>(i * 3 + 1);
    // The stream path is stored next to the pixels and has to come back with them; naming a stream
    // does not keep the image data out of the written bytes here.
    source.GetStreamData().path = "textures.resS";
    const kestrum::test::Bytes bytes = kestrum::test::WriteStreamed(source);

    Texture2D& copy = MakeTexture();
    kestrum::test::ReadStreamed<StreamedReader>(copy, bytes);
    ASSERT_NE(copy.GetSharedTextureData(), nullptr);
    const SharedTextureData& read = *copy.GetSharedTextureData();
    EXPECT_EQ(read.GetWidth(), 4);
    EXPECT_EQ(read.GetHeight(), 2);
    EXPECT_EQ(read.GetFormat(), kTexFormatRGB565);
    EXPECT_EQ(read.GetMipCount(), 3);
    EXPECT_EQ(copy.GetGLWidth(), 4);
    EXPECT_EQ(copy.GetStreamData().path, "textures.resS");
    EXPECT_EQ(memcmp(read.GetPixels(), record->GetPixels(), static_cast<size_t>(read.GetImageSize())), 0);
}

// The record holds the stored bytes the file gives and the fresh byte 0xCD behind them: past image
// data shorter than the record, in the padding pixel, and throughout when a cut file gives none.
TEST_F(Texture2DTest, ReadPixelsHoldTheStoredBytesAndTheFreshByteBehindThem)
{
    Texture2D& source = MakeTexture();
    ASSERT_TRUE(source.InitTextureStorage(4, 2, kTexFormatRGBA32, 0, 1, -1, nullptr));
    SharedTextureData* record = source.GetWritableTextureData();
    const size_t imageBytes = static_cast<size_t>(record->GetImageSize());
    // The values run from 1 to 94 for the 32 image bytes, so none of them can be mistaken for the
    // fresh byte 0xCD, which is 205.
    for (size_t i = 0; i < imageBytes; ++i)
        record->GetPixels()[i] = static_cast<uint8_t>(i * 3 + 1);
    const kestrum::test::Bytes written = kestrum::test::WriteStreamed(source);
    // The image data: its length, then its bytes.
    size_t dataOffset = 0;
    // Looks for the image data by content, so the test does not depend on how many bytes the
    // fields before it take. It steps by 4 because the length is expected on a 4-byte boundary,
    // and it compares the pixels as well as the length, since a lone 32 could be some other field.
    for (size_t i = 0; i + 4 + imageBytes <= written.size(); i += 4)
    {
        uint32_t length = 0;
        memcpy(&length, written.data() + i, sizeof(length));
        if (length == imageBytes && memcmp(written.data() + i + 4, record->GetPixels(), imageBytes) == 0)
            dataOffset = i + 4;
    }
    // Zero can stand for "not found" because a match puts the offset at 4 or more.
    ASSERT_NE(dataOffset, 0u);

    const struct
    {
        const char* name;
        // The length the data claims and the bytes of it kept; a cut file ends there.
        uint32_t storedBytes;
        size_t keptBytes;
        bool cut;
        size_t readBytes;
    } rows[] = {
        {"the whole image", 32, 32, false, 32},
        {"half the image", 16, 16, false, 16},
        // The stored length is refused as longer than what is left: no byte is read.
        {"a file cut inside the image", 32, 16, true, 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        kestrum::test::Bytes bytes = written;
        // Overwrites the length stored directly in front of the image bytes, so the file claims
        // what the row says whatever is really kept.
        memcpy(bytes.data() + dataOffset - 4, &row.storedBytes, sizeof(row.storedBytes));
        // A row that is not cut loses only the image bytes past the kept ones, and the fields
        // behind them move up to follow directly; with 16 of 32 bytes kept they stay on a 4-byte
        // boundary. For the whole image the range is empty. A cut row loses everything to the end
        // of the file.
        bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(dataOffset + row.keptBytes),
                    row.cut ? bytes.end() : bytes.begin() + static_cast<std::ptrdiff_t>(dataOffset + imageBytes));
        Texture2D& copy = MakeTexture();
        kestrum::test::LogEntryRecorder log;
        bool outOfBounds = false;
        kestrum::test::ReadStreamed<StreamedReader>(copy, bytes, kNoTransferOptions, MemoryLabel::BaseObject,
                                                    kestrum::test::kTestBlockSize, &outOfBounds);
        EXPECT_EQ(outOfBounds, row.cut);
        ASSERT_NE(copy.GetSharedTextureData(), nullptr);
        const SharedTextureData& read = *copy.GetSharedTextureData();
        ASSERT_EQ(read.GetPixelBytes(), imageBytes + 4) << "the image and one pixel of padding";
        for (size_t i = 0; i < read.GetPixelBytes(); ++i)
        {
            // For half the image, byte 15 must be 15 x 3 + 1 = 46 and byte 16 already 0xCD. Bytes
            // 32 to 35 are the padding pixel and must be 0xCD in each row.
            const uint8_t expected = i < row.readBytes ? static_cast<uint8_t>(i * 3 + 1) : 0xCD;
            ASSERT_EQ(read.GetPixels()[i], expected) << "byte " << i;
        }
    }
}

TEST_F(Texture2DTest, StoredDimensionsThatDisagreeWithTheImageDataAreRefused)
{
    Texture2D& source = MakeTexture();
    ASSERT_TRUE(source.InitTextureStorage(4, 4, kTexFormatRGBA32, 0, 1, -1, nullptr));
    const kestrum::test::Bytes written = kestrum::test::WriteStreamed(source);
    // m_Width, m_Height, m_CompleteImageSize and m_TextureFormat follow each other.
    size_t sizesOffset = 0;
    // Finds the four neighbouring fields by their values: 4, 4, 4 x 4 x 4 = 64 and the format.
    // Asking for all four in a row keeps a stray 4 elsewhere in the file from matching.
    for (size_t i = 0; i + 16 <= written.size(); i += 4)
    {
        int32_t values[4];
        memcpy(values, written.data() + i, sizeof(values));
        if (values[0] == 4 && values[1] == 4 && values[2] == 64 && values[3] == kTexFormatRGBA32)
            sizesOffset = i;
    }
    ASSERT_NE(sizesOffset, 0u);

    const struct
    {
        // Only these header fields are replaced. The image data behind them keeps its length of 64
        // bytes, which is what each row is set against. The first row is consistent in itself, 2 x
        // 2 x 4 = 16, and is refused for the data alone.
        int32_t width, height, imageSize;
        TextureFormat format;
        const char* message;
    } rows[] = {
        // 64 bytes of data for a record of 16: they would be written past its end.
        {2, 2, 16, kTexFormatRGBA32, "Texture image data is larger than its stored size; the pixels are not read"},
        // An image size below what the level needs would let uploads read past the record.
        {4, 4, 32, kTexFormatRGBA32, "Texture has invalid stored dimensions; its image data is not read"},
        {-4, 4, 64, kTexFormatRGBA32, "Texture has invalid stored dimensions; its image data is not read"},
        {20000, 1, 64, kTexFormatRGBA32, "Texture has invalid stored dimensions; its image data is not read"},
        // A level of 4 GB does not fit 32 bits: it needs more than the 64 bytes, not nothing.
        {16384, 16384, 64, kTexFormatRGBAFloat, "Texture has invalid stored dimensions; its image data is not read"},
        // Far more than a 4 x 4 image can need: the record would take 2 GB for a file of a few bytes.
        {4, 4, 0x7FFFFFF0, kTexFormatRGBA32, "Texture has invalid stored dimensions; its image data is not read"},
        {0, 4, 0x40000000, kTexFormatRGBA32, "Texture has invalid stored dimensions; its image data is not read"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.width << " x " << row.height << " size " << row.imageSize << " format "
                                        << static_cast<int>(row.format));
        kestrum::test::Bytes bytes = written;
        const int32_t values[4] = {row.width, row.height, row.imageSize, static_cast<int32_t>(row.format)};
        memcpy(bytes.data() + sizesOffset, values, sizeof(values));
        Texture2D& copy = MakeTexture();
        kestrum::test::LogEntryRecorder log;
        // Starts as true so that the check below passes only if the read itself reports that it
        // stayed within the bytes.
        bool outOfBounds = true;
        kestrum::test::ReadStreamed<StreamedReader>(copy, bytes, kNoTransferOptions, MemoryLabel::BaseObject,
                                                    kestrum::test::kTestBlockSize, &outOfBounds);
        EXPECT_FALSE(outOfBounds) << "the bytes are passed over";
        EXPECT_EQ(copy.GetSharedTextureData(), nullptr);
        // Counted before AwakeFromLoad, so the one message is the refusal made while reading.
        ASSERT_EQ(log.Count(), 1);
        EXPECT_EQ(log.Entries()[0].message, row.message);
        m_Device.ClearCalls();
        // Waking up a texture whose image data was refused has no record to upload from; it must
        // cope with that and leave the device alone.
        copy.AwakeFromLoad(0);
        EXPECT_EQ(Uploads().size(), 0u) << "nothing reaches the device";
    }
}
}

namespace
{
// The first stored layout: a mip-map flag where later files hold the mip count.
struct StoredVersion1Texture
{
    CoreString name;
    // Plain integers stand in for the fields, the format among them. The size of 100 x 60 is no
    // power of two in either direction, which the test below needs.
    int32_t width = 100, height = 60, imageSize = 0, format = kTexFormatARGB32;
    bool mipMap = true, readable = true, readAllowed = true;
    int32_t imageCount = 1, dimension = 2;
    GLTextureSettings settings;
    int32_t lightmapFormat = 0, colorSpace = 0;
    // The test sets this together with imageSize, so that the stored length and the stored image
    // size agree.
    std::vector<uint8_t> pixels;
    StreamingInfo stream;

    static const char* GetTypeString() { return "Texture2D"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The order of the calls from here on is the stored layout, and the names are what a
        // converting read can match against the texture's current fields. Changing either one
        // changes the file this type stands for.
        transfer.SetVersion(1);
        transfer.Transfer(name, "m_Name", kMetaHideInEditor);
        transfer.Transfer(width, "m_Width", kMetaNotEditable);
        transfer.Transfer(height, "m_Height", kMetaNotEditable);
        transfer.Transfer(imageSize, "m_CompleteImageSize", kMetaNotEditable);
        transfer.Transfer(format, "m_TextureFormat", kMetaHideInEditor);
        transfer.Transfer(mipMap, "m_MipMap", kMetaNotEditable);
        transfer.Transfer(readable, "m_IsReadable");
        transfer.Transfer(readAllowed, "m_ReadAllowed", kMetaNotEditable);
        // The three flags before this take one byte each; the alignment fills up to a 4-byte
        // boundary so that the image count starts on one.
        transfer.Align();
        transfer.Transfer(imageCount, "m_ImageCount", kMetaNotEditable);
        transfer.Transfer(dimension, "m_TextureDimension", kMetaHideInEditor);
        transfer.Transfer(settings, "m_TextureSettings");
        transfer.Transfer(lightmapFormat, "m_LightmapFormat");
        transfer.Transfer(colorSpace, "m_ColorSpace");
        // The length is taken from the vector, and the vector is not resized here. The type is
        // therefore good for writing a file and building its type tree, not for reading one back.
        uint32_t length = static_cast<uint32_t>(pixels.size());
        transfer.TransferTypelessData(length, "image data", kMetaHideInEditor);
        transfer.TransferTypelessDataBytes(length, pixels.data());
        transfer.Transfer(stream, "m_StreamData");
    }
};

// Reads straight through the texture's layout, below the object wrapper the registry names.
struct TextureLayoutReader
{
    // A reference, not a copy: the texture has to outlive the reader, and successive reads through
    // one reader land in the same texture.
    Texture2D& texture;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        texture.Transfer<TransferFunction>(transfer);
    }
};

TEST_F(Texture2DTest, AFirstLayoutFileCountsTheMipsOfTheDeviceSize)
{
    GetGraphicsCaps().npotSupport = 1;
    StoredVersion1Texture stored;
    // The old file holds just a flag, so the count has to be worked out from the device size. From
    // 128 the chain is 128, 64, 32, 16, 8, 4, 2, 1, which is 8 levels; from the stored width of
    // 100 it would be 7. The image size is therefore that of a 100 x 60 image with 8 levels.
    stored.imageSize = static_cast<int32_t>(CalculateImageMipMapSize(100, 60, kTexFormatARGB32, 8));
    stored.pixels.assign(static_cast<size_t>(stored.imageSize), 0x5A);
    Texture2D& texture = MakeTexture();
    TextureLayoutReader layout{texture};
    kestrum::test::ReadConverting(layout, kestrum::test::BuildTypeTree(stored, "Texture2D"),
                                  kestrum::test::WriteStreamed(stored), "Texture2D");
    EXPECT_EQ(texture.GetGLWidth(), 128);
    EXPECT_EQ(texture.GetGLHeight(), 64);
    EXPECT_EQ(texture.GetMipMapCount(), 8);
    ASSERT_NE(texture.GetSharedTextureData(), nullptr);
    EXPECT_EQ(texture.GetSharedTextureData()->GetMipCount(), 8);
    // The last byte of the image shows that the data of all 8 levels arrived, not just the first
    // of them.
    EXPECT_EQ(texture.GetSharedTextureData()->GetPixels()[stored.imageSize - 1], 0x5A);

    // The second file is read into the same texture, so its single level also has to replace the 8
    // levels and the 128 x 64 device size of the first read.
    stored.mipMap = false;
    stored.imageSize = static_cast<int32_t>(CalculateImageSize(100, 60, kTexFormatARGB32));
    stored.pixels.assign(static_cast<size_t>(stored.imageSize), 0x11);
    kestrum::test::ReadConverting(layout, kestrum::test::BuildTypeTree(stored, "Texture2D"),
                                  kestrum::test::WriteStreamed(stored), "Texture2D");
    EXPECT_EQ(texture.GetMipMapCount(), 1);
    EXPECT_EQ(texture.GetGLWidth(), 100) << "a level-1 device keeps a size without mips";
}
}

namespace
{
TEST_F(Texture2DTest, AStreamedUploadRequestCarriesTheConversionDecision)
{
    const struct
    {
        int32_t size;
        TextureFormat format;
        bool mips;
        int32_t npotLevel;
        bool converts, secondTexture;
        TextureFormat targetFormat;
        // The mip count is the one for the device image: 100 x 100 with mips is converted to 128
        // and reports 8 levels, where a chain counted from 100 would have 7. The target size
        // belongs to the main image and the own size to the copy in the texture's own format; both
        // are compared only in rows that convert.
        int32_t targetSize, ownSize, mipCount;
    } rows[] = {
        {64, kTexFormatRGBA32, true, 1, false, false, kTexFormatNone, 0, 0, 7},
        {100, kTexFormatRGBA32, false, 1, false, false, kTexFormatNone, 0, 0, 1},
        {100, kTexFormatRGBA32, true, 1, true, true, kTexFormatRGBA32, 128, 128, 8},
        {30, kTexFormatDXT1, false, 2, true, true, kTexFormatRGBA32, 30, 32, 1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.size << " format " << row.format << " mips " << row.mips);
        GetGraphicsCaps().npotSupport = row.npotLevel;
        Texture2D& texture = MakeTexture();
        ASSERT_TRUE(texture.InitTextureStorage(row.size, row.size, row.format, row.mips ? kTextureOptionMipChain : 0u,
                                               1, -1, nullptr));
        AsyncUploadRecord request;
        // Set before the request is filled, because the request carries the wrap mode and the
        // check below expects to find this value in it.
        texture.GetSettings().m_WrapMode = 1;
        texture.FillAsyncUploadRequest(request);
        EXPECT_EQ(request.NeedsConversion(), row.converts);
        EXPECT_EQ(request.HasSecondTexture(), row.secondTexture);
        EXPECT_EQ(texture.HasUnscaledCopy(), row.secondTexture);
        EXPECT_EQ(request.GetMipCount(), row.mipCount);
        EXPECT_EQ(request.GetWrapMode(), 1);
        // Width and image size describe the source data, even in a row that converts: the 100
        // pixel row keeps 100 here while its targets say 128.
        EXPECT_EQ(request.width, row.size);
        EXPECT_EQ(request.imageSize, static_cast<uint64_t>(texture.GetSharedTextureData()->GetImageSize()));
        if (row.converts)
        {
            EXPECT_EQ(request.targetA.format, row.targetFormat);
            EXPECT_EQ(request.targetA.width, row.targetSize);
            EXPECT_EQ(request.targetB.format, row.format);
            EXPECT_EQ(request.targetB.width, row.ownSize);
            // The second target is sized in the texture's own format. For the DXT1 row that is one
            // 32 x 32 level: 8 x 8 blocks of 8 bytes, 512 bytes. With mips the full chain is
            // counted.
            EXPECT_EQ(request.targetB.size, row.mips ? CalculateFullMipChainSize(row.ownSize, row.ownSize, row.format)
                                                     : CalculateImageSize(row.ownSize, row.ownSize, row.format));
        }
        if (row.secondTexture)
        {
            EXPECT_EQ(request.secondTexture.value, texture.GetUnscaledTextureID().value);
        }
    }
}
}

namespace
{
// Reads of the streamed tests: kept until the test completes them.
std::vector<AsyncReadCommand*> s_StreamReads;

// Stands in for the file system: it marks the command as queued and remembers it, and no bytes are
// read. The test fills the buffer and sets the final status itself, which lets it look at the
// state between the two. The list does not own the commands.
void QueueStreamRead(AsyncReadCommand& command)
{
    command.status.store(AsyncReadCommand::kQueued);
    s_StreamReads.push_back(&command);
}

// Only a command that is still queued becomes a failed one. A result the test has already set,
// done or failed, is left as it is.
void FailUnfinishedStreamRead(AsyncReadCommand& command)
{
    if (command.GetStatus() == AsyncReadCommand::kQueued)
        command.status.store(AsyncReadCommand::kFailed);
}

TEST_F(Texture2DTest, AStreamedTextureUploadsTheBytesItsStreamNames)
{
    for (bool readFails : {false, true})
    {
        SCOPED_TRACE(readFails ? "the stream file is short" : "the stream file holds the bytes");
        // The list outlives each manager, so it is emptied first; otherwise index 0 would still be
        // the command of the round before.
        s_StreamReads.clear();
        AsyncUploadManager manager(AsyncUploadManager::ReadFunctions{&QueueStreamRead, &FailUnfinishedStreamRead});
        Texture2D& texture = MakeTexture();
        ASSERT_TRUE(texture.InitTextureStorage(8, 8, kTexFormatRGBA32, 0, 1, -1, nullptr));
        texture.GetStreamData().path = "level0.resS";
        // The offset has to reach the read command unchanged. The size expected there is that of
        // the texture's image, 8 x 8 x 4 = 256 bytes.
        texture.GetStreamData().offset = 512;
        m_Device.ClearCalls();
        texture.QueueStreamedUpload(manager, "Data/level0");
        // IsUploaded turns true as soon as the upload is queued, before any bytes have arrived.
        // Whether the upload is finished is answered by IsUploadDone for the texture's handle.
        EXPECT_TRUE(texture.IsUploaded());
        manager.Step(m_Device, 1000, 4);
        ASSERT_EQ(s_StreamReads.size(), 1u);
        AsyncReadCommand& read = *s_StreamReads[0];
        EXPECT_EQ(read.offset, 512u);
        EXPECT_EQ(read.size, 8u * 8u * 4u);
        // The buffer is filled before the status changes, since a done status tells the manager
        // that the bytes are there to be uploaded.
        memset(read.buffer, 0x42, read.size);
        read.status.store(readFails ? AsyncReadCommand::kFailed : AsyncReadCommand::kDone);
        manager.WaitForUpload(m_Device, texture.GetAsyncUploadHandle(), 4);
        // Holds for the failed read too: the upload counts as done although nothing was sent, so
        // code waiting for it is not held up for good.
        EXPECT_TRUE(AsyncUploadManager::IsUploadDone(texture.GetAsyncUploadHandle()));
        const std::vector<Call> uploads = Uploads();
        if (readFails)
        {
            EXPECT_TRUE(uploads.empty()) << "nothing half-read reaches the device";
            continue;
        }
        ASSERT_EQ(uploads.size(), 1u);
        EXPECT_EQ(uploads[0].texture.value, texture.GetBaseTextureID().value);
        EXPECT_EQ(uploads[0].upload.width, 8);
        // The streamed path creates the image without the readable flag, while UploadTexture sets
        // that flag for a texture made in the same way.
        EXPECT_EQ(uploads[0].upload.uploadFlags, kUploadCreate);
        EXPECT_EQ(uploads[0].data, std::vector<uint8_t>(256, 0x42));
    }
}
}

namespace
{
// What the preload integration reads of a loaded texture: its queued upload holds it back until
// the upload is done; a texture that queued none, or a run without a device (where nothing steps
// the uploads), holds nothing back.
TEST_F(Texture2DTest, ALoadHoldsAStreamedTextureBackUntilItsUploadIsDone)
{
    // The checks go through the installed function table because that is the way a load asks about
    // textures. Both entries are tested for null before the first call through them.
    const TextureUploadFunctions& installed = GetTextureUploadFunctions();
    ASSERT_NE(installed.getPendingUploadFence, nullptr);
    ASSERT_NE(installed.isFenceDone, nullptr);
    s_StreamReads.clear();
    AsyncUploadManager manager(AsyncUploadManager::ReadFunctions{&QueueStreamRead, &FailUnfinishedStreamRead});
    Texture2D& streamed = MakeTexture();
    ASSERT_TRUE(streamed.InitTextureStorage(4, 4, kTexFormatRGBA32, 0, 1, -1, nullptr));
    streamed.GetStreamData().path = "level0.resS";
    Texture2D& inMemory = MakeTexture();
    EXPECT_EQ(installed.getPendingUploadFence(inMemory).value, 0u) << "nothing queued, nothing to wait for";

    streamed.QueueStreamedUpload(manager, "Data/level0");
    const UploadFence fence = installed.getPendingUploadFence(streamed);
    ASSERT_NE(fence.value, 0u);
    // The device is taken away only for this one question and put back before the manager steps.
    // The upload stays queued meanwhile, and the fence obtained earlier remains valid for the
    // checks that follow.
    SetGfxDevice(nullptr);
    EXPECT_EQ(installed.getPendingUploadFence(streamed).value, 0u) << "without a device nothing uploads";
    SetGfxDevice(&m_Device);
    manager.Step(m_Device, 1000, 4);
    EXPECT_FALSE(installed.isFenceDone(fence)) << "read issued, not yet uploaded";
    ASSERT_EQ(s_StreamReads.size(), 1u);
    // The status alone moves the upload on. This test counts the upload and does not look at its
    // bytes, so the buffer is not filled.
    s_StreamReads[0]->status.store(AsyncReadCommand::kDone);
    // It takes two steps: the first one issued the read, and this one finds it done and uploads.
    // The fence must change between them, not before.
    manager.Step(m_Device, 1000, 4);
    EXPECT_TRUE(installed.isFenceDone(fence));
    EXPECT_EQ(Uploads().size(), 1u);
}

TEST_F(Texture2DTest, AStreamedTextureTheDeviceCannotKeepIsConvertedOnTheWay)
{
    GetGraphicsCaps().npotSupport = 1;
    s_StreamReads.clear();
    AsyncUploadManager manager(AsyncUploadManager::ReadFunctions{&QueueStreamRead, &FailUnfinishedStreamRead});
    Texture2D& texture = MakeTexture();
    ASSERT_TRUE(texture.InitTextureStorage(3, 3, kTexFormatRGBA32, kTextureOptionMipChain, 1, -1, nullptr));
    texture.GetStreamData().path = "level0.resS";
    m_Device.ClearCalls();
    texture.QueueStreamedUpload(manager, "Data/level0");
    manager.Step(m_Device, 1000, 4);
    ASSERT_EQ(s_StreamReads.size(), 1u);
    AsyncReadCommand& read = *s_StreamReads[0];
    // The read asks for the image as it is stored, at 3 x 3; the conversion to 4 x 4 happens after
    // the bytes have arrived.
    ASSERT_EQ(read.size, texture.GetSharedTextureData()->GetImageSize());
    uint8_t* bytes = static_cast<uint8_t*>(read.buffer);
    // Fills the nine pixels of level 0 with the pattern of the in-memory test, for example i = 5
    // gives x = 2, y = 1 and red 120. The checks below look at level 0 only, so the bytes of the
    // smaller levels do not matter.
    for (int32_t i = 0; i < 9; ++i)
    {
        const int32_t x = i % 3, y = i / 3;
        const uint8_t pixel[4] = {static_cast<uint8_t>(10 * x + 100 * y), 7, 9, 255};
        memcpy(bytes + i * 4, pixel, 4);
    }
    read.status.store(AsyncReadCommand::kDone);
    manager.WaitForUpload(m_Device, texture.GetAsyncUploadHandle(), 4);

    const std::vector<Call> uploads = Uploads();
    // Streaming has to give the same pair in the same order as an upload from memory: the main
    // image under the base ID, then the padded copy under the unscaled ID.
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[0].texture.value, texture.GetBaseTextureID().value);
    EXPECT_EQ(uploads[1].texture.value, texture.GetUnscaledTextureID().value);
    EXPECT_EQ(uploads[1].upload.width, 4);
    EXPECT_EQ(uploads[1].upload.mipCount, 3);
    // The same copies an upload from memory makes: edges repeated out to 4 x 4.
    const uint8_t expectedRed[4][4] = {
        {0, 10, 20, 20}, {100, 110, 120, 120}, {200, 210, 220, 220}, {200, 210, 220, 220}};
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(uploads[1].data[(y * 4 + x) * 4], expectedRed[y][x]) << x << ", " << y;
    EXPECT_EQ(uploads[0].upload.width, 4);
    // Green is 7 in each source pixel of level 0, so the scaled main image must show 7 as well,
    // whatever pixels were blended.
    EXPECT_EQ(uploads[0].data[1], 7);
}
}
