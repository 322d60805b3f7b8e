// Volume textures: the size and format checks of their storage, the level chain, the upload (only
// where the device has volumes), mip rebuilding, the first slice as an image and the stored
// layout, including the first layout's mip-map flag and stored sizes the data does not hold.

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Textures/Texture3D.h"
#include "Runtime/Rendering/Textures/TextureIDObjectMap.h"
#include "Tests/Runtime/Rendering/Textures/TextureTestFixture.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// Counts the volume uploads and deletions the texture makes.
class VolumeRecordingDevice : public RecordingGfxDevice
{
public:
    struct VolumeUpload
    {
        TextureID texture;
        GfxTextureUpload upload;
        int32_t depth;
    };
    // Only records the call and does not forward it to the base class, so volumeUploads is the
    // place to look for a volume upload. The list keeps call order, which lets a test tell the
    // first upload from a repeat by index.
    void UploadTexture3D(TextureID texture, const GfxTextureUpload& upload, int32_t depth) override
    {
        volumeUploads.push_back({texture, upload, depth});
    }
    // Records the id and then still runs the base class's deletion, unlike the upload above.
    void DeleteTexture(TextureID texture) override
    {
        deleted.push_back(texture);
        RecordingGfxDevice::DeleteTexture(texture);
    }
    std::vector<VolumeUpload> volumeUploads;
    std::vector<TextureID> deleted;
};

class Texture3DTest : public ::testing::Test
{
protected:
    // The capability is switched on for each test, because the caps are shared by the process and
    // one test below turns volumes off.
    void SetUp() override
    {
        kestrum::test::EnsureObjectModelStarted();
        m_Setup.Install(m_Device);
        GetGraphicsCaps().has3DTextures = true;
    }
    // The volumes go first, while the recording device is still installed; restoring before that
    // would send their cleanup to another device.
    void TearDown() override
    {
        for (Texture3D* texture : m_Volumes)
            DeleteObjectImmediately(texture);
        m_Setup.Restore();
    }
    // The fixture owns the volume and deletes it in TearDown, so a test must not delete it itself.
    // The volume comes back without storage: a test calls InitTexture3D or reads stored data into
    // it before using its pixels.
    Texture3D& MakeVolume()
    {
        auto* texture = KS_NEW(Texture3D, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        Object::RegisterWithNewInstanceID(texture);
        m_Volumes.push_back(texture);
        return *texture;
    }

    VolumeRecordingDevice m_Device;
    kestrum::test::TextureDeviceSetup m_Setup;
    std::vector<Texture3D*> m_Volumes;
};

TEST_F(Texture3DTest, StorageChecksSizesAndFormatsInOrderAndKeepsTheOldBuffer)
{
    // A null message marks a row that must be accepted; in the other rows mipCount and dataSize
    // are not looked at. The sizes add up level by level: 8x4x2 in one-byte texels gives 64, then
    // 4x2x1 = 8, 2x1x1 = 2 and 1x1x1 = 1, so 75 bytes in 4 levels. The 2048x2048x256 row needs
    // 2^34 bytes, whose low 32 bits are all zero, so a 32-bit product would pass for an empty
    // buffer.
    const struct
    {
        int32_t width, height, depth;
        TextureFormat format;
        bool mipmap;
        const char* message;
        int32_t mipCount;
        uint32_t dataSize;
    } rows[] = {
        {32, 32, 32, kTexFormatARGB32, true, nullptr, 6, 4 * (32768 + 4096 + 512 + 64 + 8 + 1)},
        {8, 4, 2, kTexFormatAlpha8, false, nullptr, 1, 64},
        {8, 4, 2, kTexFormatAlpha8, true, nullptr, 4, 64 + 8 + 2 + 1},
        {24, 32, 32, kTexFormatARGB32, false, "Texture3D has non-power of two size", 0, 0},
        {0, 4, 4, kTexFormatARGB32, false, "Texture3D has non-power of two size", 0, 0},
        {4, 4, 4, kTexFormatDXT1, false, "Invalid texture format for Texture3D", 0, 0},
        {4, 4, 4, static_cast<TextureFormat>(0), false, "Invalid texture format for Texture3D", 0, 0},
        {4, 4, 4096, kTexFormatARGB32, false, "Texture3D has out of range width / height / depth", 0, 0},
        // 16 GiB: the product is computed in 64 bits and refused.
        {2048, 2048, 256, kTexFormatARGBFloat, false, "Texture3D is too large", 0, 0},
        {2048, 2048, 2048, kTexFormatARGBFloat, true, "Texture3D is too large", 0, 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.width << "x" << row.height << "x" << row.depth << " format "
                                        << row.format);
        Texture3D& texture = MakeVolume();
        // Gives the volume a small valid buffer first, 8 texels of 4 bytes = 32 bytes, so that a
        // refused call has something to leave untouched.
        ASSERT_TRUE(texture.InitTexture3D(2, 2, 2, kTexFormatRGBA32, false));
        const uint8_t* oldPixels = texture.GetPixels();
        // Created after the first InitTexture3D, so that it counts only what the call under test
        // logs.
        kestrum::test::LogEntryRecorder log;
        const bool accepted = texture.InitTexture3D(row.width, row.height, row.depth, row.format, row.mipmap);
        EXPECT_EQ(accepted, row.message == nullptr);
        // Fatal on a mismatch, because the entry is indexed just below. An accepted size must log
        // nothing.
        ASSERT_EQ(log.Count(), row.message != nullptr ? 1 : 0);
        if (row.message != nullptr)
        {
            EXPECT_EQ(log.Entries()[0].message, row.message);
            EXPECT_EQ(log.Entries()[0].instanceID, texture.GetInstanceID());
            EXPECT_EQ(texture.GetPixels(), oldPixels);
            EXPECT_EQ(texture.GetDataWidth(), 2);
            EXPECT_EQ(texture.GetDataSize(), 32u);
            // A refused row still has the 2x2x2 storage, so the checks below, which compare with
            // the row's own numbers, do not apply to it.
            continue;
        }
        EXPECT_EQ(texture.GetMipMapCount(), row.mipCount);
        EXPECT_EQ(texture.GetDataSize(), row.dataSize);
        EXPECT_EQ(texture.GetMemoryUsage(), row.dataSize);
        ASSERT_NE(texture.GetPixels(), nullptr);
        // Looks at the last byte of the last level: new storage is expected to be filled up to its
        // very end, not just over the first level.
        EXPECT_EQ(texture.GetPixels()[row.dataSize - 1], 0xCD);
        EXPECT_EQ(texture.GetTexelSizeX(), 1.0f / static_cast<float>(row.width));
    }
}

TEST_F(Texture3DTest, UploadNeedsVolumeSupportAndCreatesOnlyOnce)
{
    Texture3D& texture = MakeVolume();
    // The levels are 4x4x2, 2x2x1 and 1x1x1, which is 32 + 4 + 1 = 37 texels or 148 bytes.
    ASSERT_TRUE(texture.InitTexture3D(4, 4, 2, kTexFormatRGBA32, true));
    GetGraphicsCaps().has3DTextures = false;
    // Without volume support Apply must neither upload nor mark the texture as uploaded; otherwise
    // the next Apply would count as a repeat and lack the flag of a first upload.
    texture.Apply(false);
    EXPECT_TRUE(m_Device.volumeUploads.empty());
    EXPECT_FALSE(texture.IsUploaded());

    GetGraphicsCaps().has3DTextures = true;
    texture.Apply(false);
    texture.Apply(false);
    ASSERT_EQ(m_Device.volumeUploads.size(), 2u);
    const auto& first = m_Device.volumeUploads[0];
    EXPECT_EQ(first.texture, texture.GetTextureID());
    EXPECT_EQ(first.upload.width, 4);
    EXPECT_EQ(first.upload.height, 4);
    EXPECT_EQ(first.depth, 2);
    EXPECT_EQ(first.upload.mipCount, 3);
    EXPECT_EQ(first.upload.size, texture.GetDataSize());
    // The first upload carries 2 and the repeat carries 0, so the flags depend on whether the
    // texture already reached the device.
    EXPECT_EQ(first.upload.uploadFlags, 2u);
    EXPECT_EQ(m_Device.volumeUploads[1].upload.uploadFlags, 0u);
    // After an upload the map must lead from the device id back to this object.
    EXPECT_EQ(TextureIDObjectMap::Find(texture.GetTextureID()), &texture);

    texture.UnloadFromDevice(true);
    EXPECT_FALSE(texture.IsUploaded());
    ASSERT_EQ(m_Device.deleted.size(), 1u);
    texture.Unload();
    EXPECT_EQ(m_Device.deleted.size(), 1u) << "an unloaded texture is not deleted twice";
}

TEST_F(Texture3DTest, RebuiltLevelsAverageSlicesAndTheFirstSliceCopiesOut)
{
    Texture3D& texture = MakeVolume();
    // Eight one-byte texels are followed by a single 1x1x1 level, so that level is the byte at
    // index 8.
    ASSERT_TRUE(texture.InitTexture3D(2, 2, 2, kTexFormatAlpha8, true));
    // Slice 0 holds 0, slice 1 holds 200.
    uint8_t* pixels = texture.GetPixels();
    std::memset(pixels, 0, 4);
    std::memset(pixels + 4, 200, 4);
    // The expected value is (4 * 0 + 4 * 200) / 8 = 100. Averaging within one slice would give 0
    // or 200 instead.
    texture.RebuildMipMaps();
    EXPECT_EQ(pixels[8], 100) << "the 1x1x1 level averages both slices";

    // Filled with 7 so that the zeros found afterwards must come from the copy. Four bytes hold
    // exactly one 2x2 slice.
    std::vector<uint8_t> out(4, 7);
    ImageReference image(2, 2, 2, kTexFormatAlpha8, out.data());
    EXPECT_TRUE(texture.CopyToImage(image, kBlitCopy, false, 0));
    EXPECT_EQ(out, (std::vector<uint8_t>{0, 0, 0, 0}));
    // A volume that never got storage has nothing to copy and must report that by returning false.
    Texture3D& empty = MakeVolume();
    EXPECT_FALSE(empty.CopyToImage(image, kBlitCopy, false, 0));
}

// The first stored layout: a mip-map flag in place of the count, or neither.
struct StoredVolumeVersion1
{
    CoreString name;
    int32_t width = 4, height = 4, depth = 4, format = kTexFormatAlpha8;
    // When false the flag is absent from both the type tree and the bytes, since both are produced
    // by the same Transfer and so stay in step.
    bool writeMipMap = true;
    bool mipMap = true;
    uint32_t dataSize = 0;
    GLTextureSettings settings;
    std::vector<uint8_t> pixels;

    static const char* GetTypeString() { return "Texture3D"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The calls below fix the stored order of the fields; moving one changes the layout the
        // test stands for.
        transfer.SetVersion(1);
        transfer.Transfer(name, "m_Name", kMetaHideInEditor);
        transfer.Transfer(width, "m_Width", kMetaNotEditable);
        transfer.Transfer(height, "m_Height", kMetaNotEditable);
        transfer.Transfer(depth, "m_Depth", kMetaNotEditable);
        transfer.Transfer(format, "m_Format");
        if (writeMipMap)
            transfer.Transfer(mipMap, "m_MipMap", kMetaNotEditable);
        // Pads after the one-byte flag so that the size that follows starts on an aligned offset.
        transfer.Align();
        transfer.Transfer(dataSize, "m_DataSize", kMetaNotEditable);
        transfer.Transfer(settings, "m_TextureSettings");
        uint32_t length = static_cast<uint32_t>(pixels.size());
        transfer.TransferTypelessData(length, "image data", kMetaHideInEditor);
        transfer.TransferTypelessDataBytes(length, pixels.data());
    }
};

// Lets the converting reader fill a texture that already exists and is registered, by passing each
// Transfer on to it.
struct VolumeLayoutReader
{
    Texture3D& texture;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        texture.Transfer<TransferFunction>(transfer);
    }
};

TEST_F(Texture3DTest, TheFirstLayoutsMipMapFlagGivesTheFullChainOrOne)
{
    const struct
    {
        bool writeMipMap;
        bool mipMap;
        int32_t mipCount;
    } rows[] = {{true, true, 3}, {true, false, 1}, {false, false, 1}};
    for (const auto& row : rows)
    {
        StoredVolumeVersion1 stored;
        stored.writeMipMap = row.writeMipMap;
        stored.mipMap = row.mipMap;
        // Each row stores the full 73 bytes of a 4x4x4 chain, including those that end up with a
        // single level of 64 bytes.
        stored.pixels.assign(64 + 8 + 1, 0x42);
        stored.dataSize = static_cast<uint32_t>(stored.pixels.size());
        Texture3D& texture = MakeVolume();
        VolumeLayoutReader layout{texture};
        kestrum::test::ReadConverting(layout, kestrum::test::BuildTypeTree(stored, "Texture3D"),
                                      kestrum::test::WriteStreamed(stored), "Texture3D");
        EXPECT_EQ(texture.GetMipMapCount(), row.mipCount);
        EXPECT_EQ(texture.GetDepth(), 4);
        ASSERT_NE(texture.GetPixels(), nullptr);
        // Index 72 is the last stored byte. It must be present even when only one level is
        // counted, so the stored data is kept whole.
        EXPECT_EQ(texture.GetPixels()[72], 0x42);
    }
}

TEST_F(Texture3DTest, StoredSizesTheImageDataDoesNotHoldAreRefused)
{
    Texture3D& source = MakeVolume();
    ASSERT_TRUE(source.InitTexture3D(4, 4, 4, kTexFormatRGBA32, false));
    source.GetPixels()[5] = 9;
    const kestrum::test::Bytes written = kestrum::test::WriteStreamed(source);
    Texture3D& copy = MakeVolume();
    // Reads the unchanged bytes first, which shows that the refusals below come from the patched
    // sizes alone.
    kestrum::test::ReadStreamed<StreamedReader>(copy, written);
    ASSERT_NE(copy.GetPixels(), nullptr);
    EXPECT_EQ(copy.GetDataSize(), 256u);
    EXPECT_EQ(copy.GetPixels()[5], 9);

    // m_Width, m_Height, m_Depth follow each other.
    size_t sizesOffset = 0;
    // Searches in steps of 4 for three neighbouring values of 4; the bound keeps the 12-byte copy
    // inside the buffer. An offset of 0 doubles as "not found".
    for (size_t i = 0; i + 12 <= written.size(); i += 4)
    {
        int32_t values[3];
        std::memcpy(values, written.data() + i, sizeof(values));
        if (values[0] == 4 && values[1] == 4 && values[2] == 4)
            sizesOffset = i;
    }
    ASSERT_NE(sizesOffset, 0u);
    // The stored image data stays at 256 bytes. 8x8x8 would need 2048; 3x4x4 would need only 192
    // and fit, so it is its shape that is refused; 2048 on each side needs 2^35 bytes, which is 0
    // when cut to 32 bits.
    const struct
    {
        int32_t width, height, depth;
    } rows[] = {{8, 8, 8}, {-4, 4, 4}, {3, 4, 4}, {4096, 4, 4}, {2048, 2048, 2048}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.width << "x" << row.height << "x" << row.depth);
        // A fresh copy for each row, so that patches do not add up.
        kestrum::test::Bytes bytes = written;
        const int32_t values[3] = {row.width, row.height, row.depth};
        std::memcpy(bytes.data() + sizesOffset, values, sizeof(values));
        Texture3D& refused = MakeVolume();
        kestrum::test::LogEntryRecorder log;
        kestrum::test::ReadStreamed<StreamedReader>(refused, bytes);
        ASSERT_EQ(log.Count(), 1);
        EXPECT_EQ(log.Entries()[0].message, "Texture3D has invalid stored dimensions; its image data is not read");
        EXPECT_EQ(refused.GetPixels(), nullptr);
        refused.AwakeFromLoad(0);
        // The list is not cleared between rows, and neither source nor copy is applied in this
        // test, so an entry could come only from a refused volume.
        EXPECT_TRUE(m_Device.volumeUploads.empty()) << "nothing reaches the device";
    }
}
}
