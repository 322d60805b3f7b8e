// The texture base: the settings every texture pushes to the device, the global anisotropic and
// master limits reaching loaded textures, and the map from device ids to texture objects.

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Textures/Texture.h"
#include "Runtime/Rendering/Textures/TextureIDObjectMap.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
typedef RecordingGfxDevice::CallKind CallKind;

// A texture kind of the tests: a fixed size and dimension, counting its unloads and uploads.
class TestTexture : public Texture
{
public:
    TestTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}
    int32_t GetDimension() const override { return dimension; }
    int32_t GetDataWidth() const override { return 6; }
    int32_t GetDataHeight() const override { return 4; }
    // Lets a test decide whether a change of the master limit may reload this texture.
    bool HasReloadableData() const override { return reloadable; }
    // Unloads and uploads are only counted and do not touch the device, so they add nothing to the
    // calls a test examines there.
    void UnloadFromDevice(bool) override { ++unloads; }
    void UploadToDevice() override { ++uploads; }
    bool CopyToImage(ImageReference&, int32_t, bool, int32_t) const override { return false; }

    int32_t dimension = 2;
    bool reloadable = true;
    int unloads = 0;
    int uploads = 0;
};

class TextureSettingsTest : public ::testing::Test
{
protected:
    // The device and the capability are saved for TearDown. The mode is set last and forced: the
    // limits may have been changed while mode 1 was current, and an unforced call would then leave
    // them as they are.
    void SetUp() override
    {
        kestrum::test::EnsureObjectModelStarted();
        TextureIDObjectMap::Initialize();
        m_PreviousDevice = GetGfxDevice();
        SetGfxDevice(&m_Device);
        m_PreviousNonPowerOfTwo = GetGraphicsCaps().npotSupport;
        SetAnisotropicFilteringMode(1, true);
    }
    // Textures are deleted while the recording device is installed and before the mode is set, so
    // the mode change finds none of them. The previous device comes back last.
    void TearDown() override
    {
        for (TestTexture* texture : m_Textures)
            DeleteObjectImmediately(texture);
        SetAnisotropicFilteringMode(1, true);
        GetGraphicsCaps().npotSupport = m_PreviousNonPowerOfTwo;
        SetGfxDevice(m_PreviousDevice);
    }

    // The fixture deletes the texture in TearDown. A test that deletes one earlier must also take
    // it out of m_Textures, or it would be deleted twice.
    TestTexture& MakeTexture()
    {
        TestTexture* texture =
            KS_NEW(TestTexture, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        Object::RegisterWithNewInstanceID(texture);
        m_Textures.push_back(texture);
        return *texture;
    }
    // Searches from the newest call backwards, so other kinds of calls in between do no harm. The
    // result refers into the device's call list; use it before the list is cleared or grows.
    const RecordingGfxDevice::Call& LastParams()
    {
        const auto& calls = m_Device.GetCalls();
        for (auto call = calls.rbegin(); call != calls.rend(); ++call)
            if (call->kind == CallKind::kSetTextureParams)
                return *call;
        // Static, so that the returned reference outlives the function. The failure is recorded
        // without stopping the test, as the function has to return something.
        static const RecordingGfxDevice::Call none{};
        ADD_FAILURE() << "no texture parameters reached the device";
        return none;
    }

    RecordingGfxDevice m_Device;
    GfxDevice* m_PreviousDevice = nullptr;
    int32_t m_PreviousNonPowerOfTwo = 0;
    std::vector<TestTexture*> m_Textures;
};

TEST_F(TextureSettingsTest, TheDeviceGetsTheEffectiveAnisotropicLevel)
{
    // Apart from the point filter and a request of 0, the expected level is the requested one held
    // between the limits of the mode. Mode 2 has 9 to 16, so 3 becomes 9; mode 1 has 1 to 16, so
    // 20 becomes 16 and 4 stays.
    const struct
    {
        int32_t filter, aniso, mode;
        int32_t expected;
    } rows[] = {
        {0, 8, 1, 1}, // point filtering never uses anisotropy
        {1, 0, 1, 1}, // 0 asks for none
        {1, 1, 2, 9}, // mode 2 raises to its minimum
        {1, 3, 2, 9}, //
        {1, 1, 0, 1}, // mode 0 turns it off
        {2, 8, 0, 1}, //
        {1, 20, 1, 16}, {2, 4, 1, 4},
    };
    TestTexture& texture = MakeTexture();
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "filter " << row.filter << " aniso " << row.aniso << " mode " << row.mode);
        texture.GetSettings().m_FilterMode = row.filter;
        texture.GetSettings().m_Aniso = row.aniso;
        // Settings written through GetSettings do not reach the device by themselves, so after
        // clearing, the one expected call is due to the mode change. That change is forced because
        // neighbouring rows repeat a mode.
        m_Device.ClearCalls();
        SetAnisotropicFilteringMode(row.mode, true);
        ASSERT_EQ(m_Device.CountCalls(CallKind::kSetTextureParams), 1u) << "the mode change reaches the texture";
        const auto& call = LastParams();
        EXPECT_EQ(call.anisoLevel, row.expected);
        EXPECT_EQ(call.filterMode, row.filter);
        EXPECT_EQ(call.texture.value, texture.GetTextureID().value);
        EXPECT_EQ(call.dimension, 2);
        EXPECT_EQ(call.shadowSamplingMode, 2);
    }
}

TEST_F(TextureSettingsTest, UnvalidatedLoadedValuesReachTheDeviceInRange)
{
    TestTexture& texture = MakeTexture();
    kestrum::test::LogEntryRecorder log;
    // The limits are deliberately wider than the device range. Within 0 to 32 a level of 20 would
    // pass, so the expected 16 shows that the value is held to 1 to 16 once more on its way to the
    // device.
    SetGlobalAnisoLimits(0, 32);
    ASSERT_EQ(log.Count(), 2);
    EXPECT_EQ(log.Entries()[0].message, "gUserMinAniso < 1");
    EXPECT_EQ(log.Entries()[1].message, "gUserMaxAniso > 16");
    int32_t minimum = 0, maximum = 0;
    GetGlobalAnisoLimits(minimum, maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 32);

    const struct
    {
        int32_t aniso;
        float bias;
        int32_t expectedAniso;
        float expectedBias;
    } rows[] = {
        {20, 0.5f, 16, 0.5f},
        {-4, std::numeric_limits<float>::quiet_NaN(), 1, 0.0f},
        {3, std::numeric_limits<float>::infinity(), 3, 0.0f},
    };
    for (const auto& row : rows)
    {
        texture.GetSettings().m_Aniso = row.aniso;
        texture.GetSettings().m_MipBias = row.bias;
        texture.ApplySettings();
        EXPECT_EQ(LastParams().anisoLevel, row.expectedAniso) << row.aniso;
        EXPECT_EQ(LastParams().mipBias, row.expectedBias) << row.bias;
        EXPECT_EQ(texture.GetSettings().m_Aniso, row.aniso) << "the stored value stays as loaded";
    }
    // The last row stored infinity, and only the value sent to the device was replaced.
    EXPECT_TRUE(std::isinf(texture.GetSettings().m_MipBias));
}

TEST_F(TextureSettingsTest, AnUnchangedSettingDoesNotReachTheDevice)
{
    TestTexture& texture = MakeTexture();
    // Drops what creating the texture sent, so the counts below start from zero.
    m_Device.ClearCalls();
    // Only the first call changes something. The second repeats it and the others set the values
    // the texture already has, which leaves one call in all.
    texture.SetFilterMode(2);
    texture.SetFilterMode(2);
    texture.SetWrapMode(0);
    texture.SetAnisoLevel(1);
    texture.SetLightmapFormat(0);
    texture.SetStoredColorSpace(0);
    EXPECT_EQ(m_Device.CountCalls(CallKind::kSetTextureParams), 1u);
    // Three real changes, each sent at once: 1 + 3 = 4 calls.
    texture.SetWrapMode(1);
    texture.SetAnisoLevel(4);
    texture.SetStoredColorSpace(1);
    EXPECT_EQ(m_Device.CountCalls(CallKind::kSetTextureParams), 4u);
    EXPECT_EQ(LastParams().wrapMode, 1);
    EXPECT_EQ(LastParams().anisoLevel, 4);
    // Changes the stored value without sending it, so the count stays at 4 until something else
    // applies the settings.
    texture.SetStoredColorSpaceNoApply(0);
    EXPECT_EQ(m_Device.CountCalls(CallKind::kSetTextureParams), 4u);
}

TEST_F(TextureSettingsTest, NonPowerOfTwoTexturesClampOnDevicesWithRestrictedSupport)
{
    // Wrap mode 0 turns into 1 only when the support level is below 2, the dimension is 2 and the
    // size is not a power of two. The last row shows that dimension 4 is left alone.
    const struct
    {
        int32_t support, dimension;
        bool nonPowerOfTwo;
        int32_t expectedWrap;
    } rows[] = {
        {1, 2, true, 1}, {0, 2, true, 1}, {2, 2, true, 0}, {1, 2, false, 0}, {1, 4, true, 0},
    };
    GLTextureSettings settings;
    settings.m_WrapMode = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "support " << row.support << " dimension " << row.dimension);
        GetGraphicsCaps().npotSupport = row.support;
        // Called directly with a made-up id, as the function needs no texture object. It must not
        // write the forced wrap mode back into the settings, which is checked after the loop.
        ApplyTextureSettings(settings, TextureID{77}, row.dimension, true, 0, 2, row.nonPowerOfTwo);
        EXPECT_EQ(LastParams().wrapMode, row.expectedWrap);
        EXPECT_TRUE(LastParams().hasMipMap);
    }
    EXPECT_EQ(settings.m_WrapMode, 0);
}

TEST_F(TextureSettingsTest, LoadedSettingsAreClampedByTheConsistencyCheck)
{
    TestTexture& texture = MakeTexture();
    // The values are filter, anisotropy, bias and wrap, in that order. Filter 7 becomes 2 and wrap
    // -3 becomes 0, while anisotropy 40 and the bias stay as loaded; those are limited only when
    // sent to the device.
    texture.GetSettings() = {7, 40, -3.5f, -3};
    texture.CheckConsistency();
    EXPECT_EQ(texture.GetSettings().m_FilterMode, 2);
    EXPECT_EQ(texture.GetSettings().m_WrapMode, 0);
    EXPECT_EQ(texture.GetSettings().m_Aniso, 40);
    EXPECT_EQ(texture.GetSettings().m_MipBias, -3.5f);
    texture.GetSettings() = {-1, 1, 0.0f, 9};
    texture.CheckConsistency();
    EXPECT_EQ(texture.GetSettings().m_FilterMode, 0);
    EXPECT_EQ(texture.GetSettings().m_WrapMode, 1);
}

TEST_F(TextureSettingsTest, TheMasterLimitReloadsOnlyOnAChange)
{
    TestTexture& reloadable = MakeTexture();
    TestTexture& fixed = MakeTexture();
    fixed.reloadable = false;
    // The limit is shared by the process, so it is read here and put back below.
    const int32_t original = GetMasterTextureLimit();
    SetMasterTextureLimit(original, true);
    EXPECT_EQ(reloadable.unloads + reloadable.uploads, 0);
    // With false the new limit is stored but nothing reloads. The next call therefore needs
    // another value, original + 2, to count as a change.
    SetMasterTextureLimit(original + 1, false);
    EXPECT_EQ(reloadable.uploads, 0);
    SetMasterTextureLimit(original + 2, true);
    EXPECT_EQ(reloadable.unloads, 1);
    EXPECT_EQ(reloadable.uploads, 1);
    EXPECT_EQ(fixed.unloads + fixed.uploads, 0);
    // Restored without a reload, so the counters keep their values for the next step.
    SetMasterTextureLimit(original, false);

    // Unloads without uploading: the unload count goes from 1 to 2 and the upload count stays at
    // 1. The texture that refuses reloads for a changed limit is unloaded here too.
    ReloadAllTextures(true, false, true);
    EXPECT_EQ(reloadable.unloads, 2);
    EXPECT_EQ(fixed.unloads, 1) << "a device reset reloads every texture";
    EXPECT_EQ(reloadable.uploads, 1);
}

TEST_F(TextureSettingsTest, TexturesOwnIdsThatTheMapResolvesUntilCleanup)
{
    TestTexture& first = MakeTexture();
    TestTexture& second = MakeTexture();
    EXPECT_GT(first.GetTextureID().value, 10u);
    EXPECT_NE(first.GetTextureID().value, second.GetTextureID().value);
    // The texel size is 1 although the data is 6 wide, so the base class does not derive it from
    // the width.
    EXPECT_EQ(first.GetTexelSizeX(), 1.0f);
    EXPECT_FALSE(first.HasMipMap());

    TextureIDObjectMap::Insert(first.GetTextureID(), &first);
    TextureIDObjectMap::Insert(first.GetTextureID(), &second);
    EXPECT_EQ(TextureIDObjectMap::Find(first.GetTextureID()), &first) << "the first texture keeps its id";
    // Copied before the deletion, because first must not be used after it.
    const TextureID id = first.GetTextureID();
    DeleteObjectImmediately(&first);
    // The texture made first is at the front; removing it keeps TearDown from deleting it again.
    m_Textures.erase(m_Textures.begin());
    // Deleting the texture has already removed its entry, so the explicit Erase that follows finds
    // nothing and returns false.
    EXPECT_EQ(TextureIDObjectMap::Find(id), nullptr);
    EXPECT_FALSE(TextureIDObjectMap::Erase(id));

    TextureIDObjectMap::Insert(second.GetTextureID(), &second);
    TextureIDObjectMap::Cleanup();
    EXPECT_EQ(TextureIDObjectMap::Find(second.GetTextureID()), nullptr);
    // Started again because second is still alive and TearDown deletes it with the map in place.
    TextureIDObjectMap::Initialize();
}
}

namespace
{
using kestrum::test::Holder;

TEST(GLTextureSettingsTransfer, FourValuesInOrderAndSwappedOneByOne)
{
    Holder<GLTextureSettings> written;
    // Filter, anisotropy, bias and wrap take 4 bytes each, hence 16 bytes with no header or
    // padding. The tree has 6 lines: the holder, its value and the four fields.
    written.value = {2, 4, 0.5f, 1};
    const kestrum::test::Bytes bytes = kestrum::test::WriteStreamed(written);
    ASSERT_EQ(bytes.size(), 16u);
    const std::vector<std::string> tree = kestrum::test::DescribeTree(kestrum::test::BuildTypeTree(written, "Holder"));
    ASSERT_EQ(tree.size(), 6u);
    // Cuts each line before its size, so that only depth, name and type are compared.
    EXPECT_EQ(tree[1].substr(0, tree[1].find(" size")), "1 value GLTextureSettings");
    EXPECT_EQ(tree[2].substr(0, tree[2].find(" size")), "2 m_FilterMode int");
    EXPECT_EQ(tree[3].substr(0, tree[3].find(" size")), "2 m_Aniso int");
    EXPECT_EQ(tree[4].substr(0, tree[4].find(" size")), "2 m_MipBias float");
    EXPECT_EQ(tree[5].substr(0, tree[5].find(" size")), "2 m_WrapMode int");

    Holder<GLTextureSettings> read;
    kestrum::test::ReadStreamed<StreamedReader>(read, bytes);
    EXPECT_EQ(read.value.m_Aniso, 4);
    EXPECT_EQ(read.value.m_MipBias, 0.5f);

    kestrum::test::Bytes swapped = bytes;
    // Reverses each 4-byte value on its own, so a 2 stored as 02 00 00 00 becomes 00 00 00 02.
    // Reversing all 16 bytes at once would also turn the order of the fields around.
    for (size_t field = 0; field < 16; field += 4)
        std::reverse(swapped.begin() + field, swapped.begin() + field + 4);
    Holder<GLTextureSettings> readSwapped;
    kestrum::test::ReadStreamed<SwappedStreamedReader>(readSwapped, swapped);
    EXPECT_EQ(readSwapped.value.m_FilterMode, 2);
    EXPECT_EQ(readSwapped.value.m_Aniso, 4);
    EXPECT_EQ(readSwapped.value.m_MipBias, 0.5f);
    EXPECT_EQ(readSwapped.value.m_WrapMode, 1);
}
}
