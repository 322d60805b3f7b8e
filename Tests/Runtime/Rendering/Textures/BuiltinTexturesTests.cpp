// The textures the engine makes in code: their pixels, settings and upload, and the white
// texture made once while it lives.

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/DefaultTextures.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Lighting/LightSelection.h"
#include "Runtime/Rendering/Textures/BuiltinTextures.h"
#include "Runtime/Rendering/Textures/Cubemap.h"
#include "Runtime/Rendering/Textures/SharedTextureData.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Rendering/Textures/Texture3D.h"
#include "Tests/Runtime/Rendering/Textures/TextureTestFixture.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
typedef RecordingGfxDevice::CallKind CallKind;

// Textures listed in m_Textures are deleted after the test. A test therefore adds what it creates
// and must take out what it deletes itself.
class BuiltinTexturesTest : public kestrum::test::TextureTestFixture<RecordingGfxDevice>
{
protected:
    // The pixels of a level, row by row.
    static std::vector<ColorRGBA32> Level(const Texture2D& texture, int32_t mip, int32_t width, int32_t height)
    {
        std::vector<ColorRGBA32> pixels(static_cast<size_t>(width * height));
        EXPECT_TRUE(texture.GetPixels32Rect(0, 0, width, height, mip, pixels.data(), 0));
        return pixels;
    }
    // The white texture, deleted after the test.
    Texture2D* White()
    {
        Texture2D* texture = GetWhiteTexture();
        // Repeated calls return the same texture, so it is listed just once; a second entry would
        // have it deleted twice.
        if (texture != nullptr && std::find(m_Textures.begin(), m_Textures.end(), texture) == m_Textures.end())
            m_Textures.push_back(texture);
        return texture;
    }
};

// Each pixel tells where it was written: x in red, y in green.
void CoordinatePixel(Texture2D&, uint8_t* pixel, int32_t x, int32_t y, int32_t, int32_t)
{
    // Columns 0 to 3 give 0, 64, 128 and 192. A column 4 would wrap round to 0 in the byte, so
    // textures made with this generator stay at most four pixels wide and high.
    pixel[0] = static_cast<uint8_t>(x * 64);
    pixel[1] = static_cast<uint8_t>(y * 64);
    pixel[2] = 7;
    pixel[3] = 255;
}

TEST_F(BuiltinTexturesTest, TheWhiteTextureIsAHiddenOpaqueWhiteSquareUploadedOnce)
{
    Texture2D* white = White();
    ASSERT_NE(white, nullptr);
    EXPECT_STREQ(white->GetName(), "KestrumWhite");
    EXPECT_EQ(white->GetDataWidth(), 4);
    EXPECT_EQ(white->GetDataHeight(), 4);
    EXPECT_EQ(white->GetTextureFormat(), kTexFormatRGBA32);
    EXPECT_FALSE(white->HasMipMap());
    EXPECT_EQ(white->GetStoredColorSpace(), 1);
    EXPECT_EQ(white->GetHideFlags(), 61);
    EXPECT_EQ(white->GetSettings().m_Aniso, 0);
    for (const ColorRGBA32& pixel : Level(*white, 0, 4, 4))
    {
        EXPECT_EQ(pixel.r, 255);
        EXPECT_EQ(pixel.g, 255);
        EXPECT_EQ(pixel.b, 255);
        EXPECT_EQ(pixel.a, 255);
    }
    EXPECT_EQ(m_Device.CountCalls(CallKind::kUploadTexture2D), 1u);

    // A second request returns the existing object, and the upload count stays at one.
    EXPECT_EQ(White(), white);
    EXPECT_EQ(m_Device.CountCalls(CallKind::kUploadTexture2D), 1u);
}

TEST_F(BuiltinTexturesTest, AWhiteTextureThatWasDestroyedIsMadeAgain)
{
    Texture2D* first = White();
    ASSERT_NE(first, nullptr);
    // Kept as a number because the pointer must not be used once the object is deleted.
    const int32_t firstID = first->GetInstanceID();
    // Taken off the list before the deletion, so that the cleanup after the test does not delete
    // the same texture again.
    m_Textures.clear();
    DeleteObjectImmediately(first);

    Texture2D* second = White();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetInstanceID(), firstID);
    // The old ID no longer finds an object, so the new texture is a new object and not the first
    // one brought back.
    EXPECT_EQ(InstanceIDToObject(firstID), nullptr);
    EXPECT_EQ(Level(*second, 0, 4, 4)[15].a, 255);
}

TEST_F(BuiltinTexturesTest, TheGeneratorWritesEveryPixelAndMipLevelsAreRebuiltFromThem)
{
    // The width and height differ, so a generator loop that mixed up rows and columns would show
    // in the pixels.
    Texture2D* texture = CreateBuiltinTexture2D("Coordinates", 4, 2, kTexFormatRGBA32, &CoordinatePixel, 0, true);
    ASSERT_NE(texture, nullptr);
    m_Textures.push_back(texture);
    EXPECT_STREQ(texture->GetName(), "Coordinates");
    EXPECT_EQ(texture->GetStoredColorSpace(), 0);
    const std::vector<ColorRGBA32> pixels = Level(*texture, 0, 4, 2);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 4; ++x)
        {
            const ColorRGBA32& pixel = pixels[static_cast<size_t>(y * 4 + x)];
            EXPECT_EQ(pixel.r, x * 64);
            EXPECT_EQ(pixel.g, y * 64);
            EXPECT_EQ(pixel.b, 7);
        }
    // The second level averages the first: columns 0 and 1 of both rows make its first pixel.
    ASSERT_TRUE(texture->HasMipMap());
    const std::vector<ColorRGBA32> half = Level(*texture, 1, 2, 1);
    // Red averages 0, 64, 0 and 64 to 32, and green averages 0, 0, 64 and 64 to 32. The next pixel
    // averages the red values 128 and 192 to 160. The tolerance of 1 leaves room for rounding.
    EXPECT_NEAR(half[0].r, 32, 1);
    EXPECT_NEAR(half[0].g, 32, 1);
    EXPECT_NEAR(half[1].r, 160, 1);
    // The levels are built before the upload, so the whole chain goes to the device in one call.
    EXPECT_EQ(m_Device.CountCalls(CallKind::kUploadTexture2D), 1u);
}

TEST_F(BuiltinTexturesTest, StorageTheTextureCannotHoldLeavesNoTexture)
{
    kestrum::test::LogEntryRecorder log;
    // The width is refused, so the creation must return null, log the reason once and send nothing
    // to the device.
    EXPECT_EQ(CreateBuiltinTexture2D("Huge", 16385, 1, kTexFormatRGBA32, &CoordinatePixel, 0, false), nullptr);
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "Texture has out of range width / height");
    EXPECT_EQ(m_Device.CountCalls(CallKind::kUploadTexture2D), 0u);
}
}

namespace
{
// The whole start-up set, made on a device with or without volume textures and 16-bit lookups.
class BuiltinTextureSetTest : public kestrum::test::TextureTestFixture<RecordingGfxDevice>
{
protected:
    void TearDown() override
    {
        // The built-in textures go first, while what the base fixture set up is still in place.
        CleanupBuiltinTextures();
        kestrum::test::TextureTestFixture<RecordingGfxDevice>::TearDown();
    }
    // The capabilities must be set before the textures are made, because they decide whether
    // volumes exist and which format the lookups get. They are global, so each test passes both
    // values instead of relying on what an earlier one left.
    void Initialize(bool volumes, bool shortLookups)
    {
        GetGraphicsCaps().has3DTextures = volumes;
        GetGraphicsCaps().textureFormatSupport[kTexFormatR16] = shortLookups;
        InitializeBuiltinTextures();
    }
    // Returns null for a missing texture, for one that is not two-dimensional and for one without
    // pixel data. The pointer leads into the texture's own storage, so it is good only until the
    // textures are cleaned up.
    static const uint8_t* Pixels(const char* name)
    {
        auto* texture = dynamic_cast<Texture2D*>(FindBuiltinTexture(name));
        if (texture == nullptr || texture->GetSharedTextureData() == nullptr)
            return nullptr;
        return texture->GetSharedTextureData()->GetPixels();
    }
    // Looks up the index of the name and reads the value the device holds there. An unknown name
    // fails the test but does not stop it.
    BuiltinTexEnvValue PropertyDefault(const char* name) const
    {
        int index = -1;
        EXPECT_TRUE(FindBuiltinTexEnvParam(name, &index)) << name;
        return m_Device.GetBuiltinParamValues().GetTexEnvParam(index);
    }
};

TEST_F(BuiltinTextureSetTest, WithoutVolumeTexturesTheVolumesAreMissingEverywhere)
{
    Initialize(false, true);
    EXPECT_EQ(FindBuiltinTexture("KestrumDefault3D"), nullptr);
    EXPECT_EQ(FindBuiltinTexture("KestrumDitherMask3D"), nullptr);
    // An ID of 0 stands for no texture.
    EXPECT_EQ(GetDefaultTextureID(kTexDim3D).value, 0);
    // A property that accepts any dimension gets the two-dimensional default.
    EXPECT_EQ(GetDefaultTextureID(kTexDimAny), GetDefaultTextureID(kTexDim2D));
    EXPECT_NE(GetDefaultTextureID(kTexDim2D).value, 0);
    EXPECT_NE(GetDefaultTextureID(kTexDimCube).value, 0);
    const BuiltinTexEnvValue dither = PropertyDefault("_DitherMaskLOD");
    // Without the volume, the property has neither a texture nor a dimension, while the flat mask
    // below stays available with dimension 2.
    EXPECT_EQ(dither.textureID, 0u);
    EXPECT_EQ(dither.dimension, 0u);
    EXPECT_EQ(PropertyDefault("_DitherMaskLOD2D").dimension, 2u);
    EXPECT_EQ(PropertyDefault("white").textureID, GetWhiteTexture()->GetTextureID().value);
    EXPECT_EQ(PropertyDefault("bump").textureID, FindBuiltinTexture("KestrumNormalMap")->GetTextureID().value);
    EXPECT_EQ(PropertyDefault("kestrum_SpecCube0").dimension, 4u);
    EXPECT_EQ(PropertyDefault("kestrum_SpecCube0").textureID, GetBlackCubeTextureID().value);

    // A second start-up makes nothing new.
    const int32_t blackID = GetBlackTexture()->GetInstanceID();
    // Comparing instance IDs shows that the black texture was kept and not replaced by an equal
    // one.
    InitializeBuiltinTextures();
    EXPECT_EQ(GetBlackTexture()->GetInstanceID(), blackID);
}

TEST_F(BuiltinTextureSetTest, WithVolumeTexturesTheDitherMaskIsAVolumeOfTheSameLevels)
{
    Initialize(true, true);
    auto* volume = dynamic_cast<Texture3D*>(FindBuiltinTexture("KestrumDitherMask3D"));
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->GetDepth(), 16);
    EXPECT_EQ(volume->GetSettings().m_FilterMode, 0);
    EXPECT_EQ(volume->GetHideFlags(), 61);
    ASSERT_NE(Pixels("KestrumDitherMask2D"), nullptr);
    // The mask is 16 levels of 16 one-byte pixels, 256 bytes in all, and the volume holds the same
    // bytes with one level per slice.
    EXPECT_EQ(std::memcmp(volume->GetPixels(), Pixels("KestrumDitherMask2D"), 256), 0);
    EXPECT_EQ(PropertyDefault("_DitherMaskLOD").dimension, 3u);
    EXPECT_EQ(PropertyDefault("_DitherMaskLOD").textureID, volume->GetTextureID().value);
    EXPECT_NE(GetDefaultTextureID(kTexDim3D).value, 0);
}

TEST_F(BuiltinTextureSetTest, DitherLevelsSetOneMorePixelEachStepSkippingEight)
{
    Initialize(false, true);
    const uint8_t* mask = Pixels("KestrumDitherMask2D");
    ASSERT_NE(mask, nullptr);
    // Sixteen pixels allow 17 counts, from none set to all set, but there are 16 levels. Leaving
    // out 8 keeps both ends: level 7 sets 7 pixels and level 8 sets 9.
    const int expectedCounts[16] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16};
    for (int level = 0; level < 16; ++level)
    {
        int set = 0;
        for (int j = 0; j < 16; ++j)
        {
            // The levels lie one after another, so level 3 starts at byte 48.
            const uint8_t value = mask[level * 16 + j];
            EXPECT_TRUE(value == 0 || value == 255);
            set += value == 255 ? 1 : 0;
        }
        EXPECT_EQ(set, expectedCounts[level]) << "level " << level;
    }
    EXPECT_EQ(FindBuiltinTexture("KestrumDitherMask2D")->GetSettings().m_FilterMode, 0);
}

TEST_F(BuiltinTextureSetTest, HaloAttenuationAndColoursHoldTheirValues)
{
    Initialize(false, true);
    const uint8_t* halo = Pixels("KestrumHalo");
    ASSERT_NE(halo, nullptr);
    // The centre lies between texels 31 and 32, so the texels around it hold the full 255. The
    // edge is still 8 in the middle of the first row, while all four corners are 0.
    const struct
    {
        int x, y;
        uint8_t value;
    } haloRows[] = {{31, 31, 255}, {32, 32, 255}, {31, 32, 255}, {32, 0, 8}, {48, 32, 187},
                    {0, 0, 0},     {63, 0, 0},    {0, 63, 0},    {63, 63, 0}};
    for (const auto& row : haloRows)
        EXPECT_EQ(halo[row.y * 64 + row.x], row.value) << row.x << ", " << row.y;
    EXPECT_EQ(GetHaloTexture()->GetSettings().m_WrapMode, 1);

    Texture2D* attenuation = GetAttenuationTexture();
    ASSERT_NE(attenuation, nullptr);
    EXPECT_EQ(attenuation->GetTextureFormat(), kTexFormatR16);
    uint16_t texels[1024];
    // Copied out because the pixels come as bytes; reading them through a 16-bit pointer could
    // break alignment and aliasing rules.
    std::memcpy(texels, attenuation->GetSharedTextureData()->GetPixels(), sizeof(texels));
    EXPECT_EQ(texels[0], 65535);
    // Besides both ends and the middle, the samples stand on either side of 0.64, where the fade
    // begins: 655 / 1024 is about 0.6396 and 656 / 1024 about 0.6406.
    for (const int x : {1, 300, 655, 656, 800, 1023})
    {
        const float t = static_cast<float>(x) / 1024.0f;
        // Adding 0.5 before the floor rounds to the nearest step, and the expected value must
        // round as the stored one does.
        EXPECT_EQ(texels[x], static_cast<uint16_t>(std::floor(LightAttenuation(t) * 65535.0f + 0.5f))) << x;
    }
    // Texel 655 is the plain curve, 656 already faded.
    EXPECT_EQ(texels[655], static_cast<uint16_t>(std::floor(65535.0f / (1.0f + 25.0f * (655.0f / 1024.0f)) + 0.5f)));
    // Without the fade, texel 656 would be 65535 / 17.0156, which rounds to 3851. A smaller value
    // shows that the fade has begun.
    EXPECT_LT(texels[656], static_cast<uint16_t>(std::floor(65535.0f / (1.0f + 25.0f * (656.0f / 1024.0f)) + 0.5f)));

    // The opaque column tells whether the alpha of the first pixel is not zero. The normal map and
    // the random rotation expect colour space 0, unlike the other rows, which expect 1.
    const struct
    {
        const char* name;
        bool opaque;
        int32_t colorSpace;
    } colourRows[] = {{"KestrumWhite", true, 1},         {"KestrumGrey", true, 1},      {"KestrumBlack", false, 1},
                      {"KestrumRed", false, 1},          {"KestrumNormalMap", true, 0}, {"KestrumDefault2D", true, 1},
                      {"KestrumRandomRotation", true, 0}};
    for (const auto& row : colourRows)
    {
        SCOPED_TRACE(row.name);
        Texture* texture = FindBuiltinTexture(row.name);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetHideFlags(), 61);
        EXPECT_EQ(texture->GetStoredColorSpace(), row.colorSpace);
        // The random rotation is left out of the alpha check, so the opaque value in its row is
        // not used.
        if (std::strcmp(row.name, "KestrumRandomRotation") != 0)
        {
            // Byte 3 is the alpha of the first pixel, as the pixels are four bytes in red, green,
            // blue, alpha order.
            EXPECT_EQ(Pixels(row.name)[3] != 0, row.opaque);
        }
    }
    EXPECT_TRUE(FindBuiltinTexture("KestrumRed")->HasMipMap());
    Cubemap* blackCube = GetBlackCubeTexture();
    ASSERT_NE(blackCube, nullptr);
    EXPECT_EQ(blackCube->GetSettings().m_WrapMode, 1);
    // One image for each face of the cube.
    EXPECT_EQ(blackCube->GetImageCount(), 6);
}

TEST_F(BuiltinTextureSetTest, LookupsFallBackToAlpha8WithoutSixteenBitTextures)
{
    Initialize(false, false);
    Texture2D* attenuation = GetAttenuationTexture();
    ASSERT_NE(attenuation, nullptr);
    EXPECT_EQ(attenuation->GetTextureFormat(), kTexFormatAlpha8);
    // The full value is now 255, the largest one byte can hold, in place of 65535.
    EXPECT_EQ(Pixels("KestrumAttenuation")[0], 255);
    EXPECT_EQ(dynamic_cast<Texture2D*>(FindBuiltinTexture("KestrumNHxRoughness"))->GetTextureFormat(),
              kTexFormatAlpha8);
    // The last column fades in over the smoothest rows.
    EXPECT_EQ(ComputeNHxRoughnessValue(255, 0, 256, 64), 0.0f);
    // In the same last column, row 0 gives exactly 0 while row 32 of 64 is already above it, and
    // the result must stay within 1 to fit the texture.
    const float rough = ComputeNHxRoughnessValue(255, 32, 256, 64);
    EXPECT_GT(rough, 0.0f);
    EXPECT_LE(rough, 1.0f);
}
}
