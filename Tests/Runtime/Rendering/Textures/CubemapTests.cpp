// Cube maps: the face-shape checks of storage, the one cube upload of all six faces (always
// clamped), refusals of a cube without six faces, mip rebuilding per face, the streamed request
// and the stored layout with its source-texture list.

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Textures/AsyncUpload/AsyncUploadRecord.h"
#include "Runtime/Rendering/Textures/Cubemap.h"
#include "Runtime/Rendering/Textures/SharedTextureData.h"
#include "Runtime/Rendering/Textures/TextureIDObjectMap.h"
#include "Tests/Runtime/Rendering/Textures/TextureTestFixture.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// These short names serve the first unnamed namespace; they let the tests below name recorded
// calls without spelling out the device class.
typedef RecordingGfxDevice::CallKind CubemapCallKind;
typedef RecordingGfxDevice::Call CubemapCall;

class CubemapTest : public kestrum::test::TextureTestFixture<RecordingGfxDevice>
{
protected:
    // The cube gets its instance id before anyone uses it, because tests compare logged entries
    // with GetInstanceID(). Its pointer also goes into the fixture's m_Textures list, so a test
    // holds just a reference and never deletes the cube itself.
    Cubemap& MakeCubemap()
    {
        Cubemap* cube = KS_NEW(Cubemap, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        Object::RegisterWithNewInstanceID(cube);
        m_Textures.push_back(cube);
        return *cube;
    }
    // Returns copies in the order they were recorded. A result therefore stays usable after
    // further device calls, and back() is the latest call of that kind.
    std::vector<CubemapCall> CallsOf(CubemapCallKind kind) const
    {
        std::vector<CubemapCall> calls;
        for (const CubemapCall& call : m_Device.GetCalls())
            if (call.kind == kind)
                calls.push_back(call);
        return calls;
    }
};

TEST_F(CubemapTest, StorageTakesSquarePowerOfTwoFacesOnlyAndAlwaysSixImages)
{
    // The rows also fix the order of the checks. 64 x 32 has two powers of two, so only the square
    // rule can refuse it; 32 x 48 breaks both rules and must report the power of two. Zero counts
    // as a size that is not a power of two.
    const struct
    {
        int32_t width, height;
        const char* message;
    } rows[] = {
        {64, 32, "Cubemap faces must be square"},
        {48, 48, "Texture has non-power of two size"},
        {32, 48, "Texture has non-power of two size"},
        {0, 0, "Texture has non-power of two size"},
        {32, 32, nullptr},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.width << " x " << row.height);
        Cubemap& cube = MakeCubemap();
        // Good 8 x 8 storage comes first, so that a refused call can be seen to leave it in place:
        // the data width must still read 8. The recorder is made afterwards and counts the second
        // call's messages alone.
        ASSERT_TRUE(cube.InitTextureStorage(8, 8, kTexFormatRGBA32, 0, 6, -1, nullptr));
        kestrum::test::LogEntryRecorder log;
        // The image count given is not used.
        const bool accepted =
            cube.InitTextureStorage(row.width, row.height, kTexFormatRGBA32, kTextureOptionMipChain, 1, -1, nullptr);
        EXPECT_EQ(accepted, row.message == nullptr);
        ASSERT_EQ(log.Count(), row.message != nullptr ? 1 : 0);
        if (row.message != nullptr)
        {
            EXPECT_EQ(log.Entries()[0].message, row.message);
            EXPECT_EQ(log.Entries()[0].instanceID, cube.GetInstanceID());
            EXPECT_EQ(cube.GetDataWidth(), 8);
        }
        else
        {
            EXPECT_EQ(cube.GetDataWidth(), 32);
            EXPECT_EQ(cube.GetImageCount(), 6);
        }
        EXPECT_EQ(cube.GetDimension(), 4);
    }
}

TEST_F(CubemapTest, UploadSendsAllSixFacesOfEveryLevelAsOneClampedCube)
{
    Cubemap& cube = MakeCubemap();
    ASSERT_TRUE(cube.InitTextureStorage(128, 128, kTexFormatRGBA32, kTextureOptionMipChain, 6, -1, nullptr));
    // 128 halves down to 1 through 128, 64, 32, 16, 8, 4, 2 and 1, which makes eight levels.
    EXPECT_EQ(cube.GetMipMapCount(), 8);
    // Each face gets its own first byte, so the upload shows the faces in order.
    SharedTextureData* record = cube.GetWritableTextureData();
    for (int32_t face = 0; face < 6; ++face)
        record->GetMipData(face, 0)[0] = static_cast<uint8_t>(10 + face);
    // The mode starts at 0, so that the 1 expected after the upload can only come from the upload
    // itself.
    cube.GetSettings().m_WrapMode = 0;
    cube.UploadTexture(false);

    const std::vector<CubemapCall> uploads = CallsOf(CubemapCallKind::kUploadTextureCube);
    // A single call must carry the six faces, and the assertion also guards the index below.
    ASSERT_EQ(uploads.size(), 1u);
    const CubemapCall& upload = uploads[0];
    EXPECT_EQ(upload.upload.width, 128);
    EXPECT_EQ(upload.upload.height, 128);
    EXPECT_EQ(upload.upload.mipCount, 8);
    EXPECT_EQ(upload.upload.uploadFlags, static_cast<uint32_t>(kUploadCreate));
    // The faces lie back to back in the uploaded bytes, face n starting at n * faceSize. Face 5,
    // for example, starts at 5 * faceSize and must show 15 there.
    const uint64_t faceSize = static_cast<uint64_t>(record->GetImageSize());
    ASSERT_EQ(upload.upload.size, 6 * faceSize);
    ASSERT_EQ(upload.data.size(), 6 * faceSize);
    for (int32_t face = 0; face < 6; ++face)
        EXPECT_EQ(upload.data[static_cast<size_t>(face) * faceSize], 10 + face) << "face " << face;
    EXPECT_TRUE(CallsOf(CubemapCallKind::kUploadTexture2D).empty());

    // The clamp is written back to the cube's settings as well as sent to the device, so both
    // places are checked.
    EXPECT_EQ(cube.GetSettings().m_WrapMode, 1);
    const std::vector<CubemapCall> params = CallsOf(CubemapCallKind::kSetTextureParams);
    ASSERT_FALSE(params.empty());
    EXPECT_EQ(params.back().wrapMode, 1);
    EXPECT_EQ(params.back().dimension, 4);
    EXPECT_TRUE(cube.IsUploaded());
    EXPECT_EQ(TextureIDObjectMap::Find(cube.GetTextureID()), &cube);

    // A second upload updates the device texture.
    cube.UploadTexture(false);
    // The calls keep their order, so back() is the second upload; the first one, checked above,
    // carried the create flag.
    EXPECT_EQ(CallsOf(CubemapCallKind::kUploadTextureCube).back().upload.uploadFlags,
              static_cast<uint32_t>(kUploadUpdate));
}

TEST_F(CubemapTest, ACubeWithoutItsSixFacesIsNeverUploaded)
{
    Cubemap& withoutRecord = MakeCubemap();
    kestrum::test::LogEntryRecorder log;
    // No storage was ever made for this cube. The upload must report that once, send nothing and
    // leave the cube marked as not uploaded.
    withoutRecord.UploadTexture(true);
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "GetGLWidth() != GetGLHeight() || GetImageCount() != 6");
    EXPECT_TRUE(CallsOf(CubemapCallKind::kUploadTextureCube).empty());
    EXPECT_FALSE(withoutRecord.IsUploaded());

    // Storage made through the 2D form holds one image: six faces would be read past its end.
    Cubemap& oneImage = MakeCubemap();
    // The qualified name picks the base class's version. The cube's own version would make six
    // images whatever count it is given, and the case could not be set up.
    ASSERT_TRUE(oneImage.Texture2D::InitTextureStorage(16, 16, kTexFormatRGBA32, 0, 1, -1, nullptr));
    oneImage.UploadTexture(true);
    EXPECT_TRUE(CallsOf(CubemapCallKind::kUploadTextureCube).empty());
    // The recorder spans both halves of the test, so two entries mean that the second refusal
    // logged exactly one more.
    EXPECT_EQ(log.Count(), 2);
}

TEST_F(CubemapTest, MipRebuildingWorksFaceByFaceAndRefusesWhatItCannotRebuild)
{
    Cubemap& cube = MakeCubemap();
    ASSERT_TRUE(cube.InitTextureStorage(4, 4, kTexFormatRGBA32, kTextureOptionMipChain, 6, -1, nullptr));
    SharedTextureData* record = cube.GetWritableTextureData();
    for (int32_t face = 0; face < 6; ++face)
    {
        // Each face is filled with a single value, from 0 for face 0 to 200 for face 5. Averaging
        // equal bytes gives the same byte again, so a smaller level differs from face * 40 only if
        // texels of another face got in or the level was not rebuilt.
        uint8_t* level0 = record->GetMipData(face, 0);
        for (int32_t i = 0; i < 4 * 4 * 4; ++i)
            level0[i] = static_cast<uint8_t>(face * 40);
    }
    cube.RebuildMipMaps();
    for (int32_t face = 0; face < 6; ++face)
    {
        EXPECT_EQ(record->GetMipData(face, 1)[0], face * 40) << "face " << face;
        // A 4 x 4 face has levels of 4, 2 and 1 texels a side. Level 2 is thus a single RGBA
        // texel, and index 3 is its last byte.
        EXPECT_EQ(record->GetMipData(face, 2)[3], face * 40) << "face " << face;
    }

    // Each row breaks one condition only: a compressed format with all six faces, then a plain
    // format with one face. That ties each message to its own cause.
    const struct
    {
        TextureFormat format;
        int32_t imageCount;
        const char* message;
    } rows[] = {
        {kTexFormatDXT1, 6, "Rebuilding mipmaps of compressed textures is not supported"},
        {kTexFormatRGBA32, 1, "Cubemap must have 6 faces"},
    };
    for (const auto& row : rows)
    {
        Cubemap& refused = MakeCubemap();
        // The base class's form is called so that the row's image count is kept; the cube's own
        // form would turn 1 into 6 and the second row would not be refused.
        ASSERT_TRUE(refused.Texture2D::InitTextureStorage(8, 8, row.format, kTextureOptionMipChain, row.imageCount, -1,
                                                          nullptr));
        kestrum::test::LogEntryRecorder log;
        refused.RebuildMipMaps();
        ASSERT_EQ(log.Count(), 1);
        EXPECT_EQ(log.Entries()[0].message, row.message);
        EXPECT_EQ(log.Entries()[0].instanceID, refused.GetInstanceID());
    }
}

TEST_F(CubemapTest, StreamedRequestIsOneImageOfAllFacesClampedAndNeverConverted)
{
    Cubemap& cube = MakeCubemap();
    ASSERT_TRUE(cube.InitTextureStorage(16, 16, kTexFormatRGBA32, 0, 6, -1, nullptr));
    cube.GetSettings().m_WrapMode = 0;
    AsyncUploadRecord request;
    // Both bits are set beforehand, so the test shows that filling the request clears them and
    // does not merely leave them unset.
    request.packed = AsyncUploadRecord::kNeedsConversionBit | AsyncUploadRecord::kHasSecondTextureBit;
    cube.FillAsyncUploadRequest(request);
    // The six faces count as one image of 6 * 16 * 16 * 4 = 6144 bytes, which is why the image
    // count is 1 while width and height stay those of one face.
    EXPECT_EQ(request.imageSize, 6u * 16 * 16 * 4);
    EXPECT_EQ(request.imageCount, 1);
    EXPECT_EQ(request.width, 16);
    EXPECT_EQ(request.height, 16);
    EXPECT_EQ(request.GetWrapMode(), 1);
    EXPECT_FALSE(request.NeedsConversion());
    EXPECT_FALSE(request.HasSecondTexture());
    EXPECT_EQ(cube.GetSettings().m_WrapMode, 1);
}

TEST_F(CubemapTest, TheStoredLayoutKeepsTheFacesAndTheSourceTextures)
{
    Cubemap& cube = MakeCubemap();
    ASSERT_TRUE(cube.InitTextureStorage(4, 4, kTexFormatRGBA32, 0, 6, -1, nullptr));
    // The mark sits in the last face, so a layout that stored fewer than six images would lose it.
    cube.GetWritableTextureData()->GetMipData(5, 0)[3] = 77;
    // Only the id is compared after reading, and the pointer is never followed, so the test makes
    // no texture for it. Slot 0 stays unset to show that the entries keep their positions.
    cube.GetSourceTextures()[2] = PPtr<Texture2D>(4242);
    const kestrum::test::Bytes bytes = kestrum::test::WriteStreamed(cube);

    Cubemap& copy = MakeCubemap();
    kestrum::test::ReadStreamed<StreamedReader>(copy, bytes);
    ASSERT_NE(copy.GetSharedTextureData(), nullptr);
    EXPECT_EQ(copy.GetImageCount(), 6);
    EXPECT_EQ(copy.GetSharedTextureData()->GetMipData(5, 0)[3], 77);
    ASSERT_EQ(copy.GetSourceTextures().size(), 6u);
    EXPECT_EQ(copy.GetSourceTextures()[2].GetInstanceID(), 4242);
    EXPECT_EQ(copy.GetSourceTextures()[0].GetInstanceID(), 0);
}

TEST_F(CubemapTest, ANewCubeNamesSixEmptySourceTextures)
{
    Cubemap& cube = MakeCubemap();
    // The size is asserted first, since the loop below would pass without checking anything on an
    // empty list.
    ASSERT_EQ(cube.GetSourceTextures().size(), 6u);
    for (const PPtr<Texture2D>& source : cube.GetSourceTextures())
        EXPECT_EQ(source.GetInstanceID(), 0);
    EXPECT_EQ(cube.GetDynamicClassID(), 89);
}
}

namespace
{
// Keeps the kind of every native texture registered with it.
class NativeKindRecordingDevice : public RecordingGfxDevice
{
public:
    // The call is passed on after its kind is noted, so the recording device still does its own
    // part of the registration.
    void RegisterNativeTexture(TextureID texture, void* nativeTexture, int32_t dimension) override
    {
        registeredKinds.push_back(dimension);
        RecordingGfxDevice::RegisterNativeTexture(texture, nativeTexture, dimension);
    }
    std::vector<int32_t> registeredKinds;
};

// Swapping the device type is all this fixture adds; it gives the tests an m_Device that has
// registeredKinds.
class NativeTextureTest : public kestrum::test::TextureTestFixture<NativeKindRecordingDevice>
{
};

TEST_F(NativeTextureTest, AFreshFlatTextureMadeOutsideTheEngineIsRegisteredAsFlat)
{
    Texture2D& texture = MakeTexture();
    int native = 0;
    ASSERT_TRUE(texture.InitTextureStorage(32, 16, kTexFormatRGBA32, 0, 1, 1, &native));
    // Comparing the whole list checks the count too: a second registration would fail the test
    // even with the right kind.
    EXPECT_EQ(m_Device.registeredKinds, (std::vector<int32_t>{Texture2D::kDimension}));
}

TEST_F(NativeTextureTest, ACubeMadeOutsideTheEngineIsRegisteredAsACube)
{
    Cubemap* cube = KS_NEW(Cubemap, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
    Object::RegisterWithNewInstanceID(cube);
    m_Textures.push_back(cube);
    int native = 0;
    // The address of a local stands in for a texture made elsewhere; its value is not used by the
    // test. Six images are given here, against one for the flat texture above.
    ASSERT_TRUE(cube->InitTextureStorage(32, 32, kTexFormatRGBA32, 0, 6, 1, &native));
    EXPECT_EQ(m_Device.registeredKinds, (std::vector<int32_t>{Cubemap::kCubeDimension}));
}
}
