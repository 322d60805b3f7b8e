// The textures the engine makes in code: their pixels, settings and upload, and the white
// texture made once while it lives.

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Textures/BuiltinTextures.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Tests/Runtime/Rendering/Textures/TextureTestFixture.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
typedef RecordingGfxDevice::CallKind CallKind;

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
        if (texture != nullptr && std::find(m_Textures.begin(), m_Textures.end(), texture) == m_Textures.end())
            m_Textures.push_back(texture);
        return texture;
    }
};

// Each pixel tells where it was written: x in red, y in green.
void CoordinatePixel(Texture2D&, uint8_t* pixel, int32_t x, int32_t y, int32_t, int32_t)
{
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

    EXPECT_EQ(White(), white);
    EXPECT_EQ(m_Device.CountCalls(CallKind::kUploadTexture2D), 1u);
}

TEST_F(BuiltinTexturesTest, AWhiteTextureThatWasDestroyedIsMadeAgain)
{
    Texture2D* first = White();
    ASSERT_NE(first, nullptr);
    const int32_t firstID = first->GetInstanceID();
    m_Textures.clear();
    DeleteObjectImmediately(first);

    Texture2D* second = White();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetInstanceID(), firstID);
    EXPECT_EQ(InstanceIDToObject(firstID), nullptr);
    EXPECT_EQ(Level(*second, 0, 4, 4)[15].a, 255);
}

TEST_F(BuiltinTexturesTest, TheGeneratorWritesEveryPixelAndMipLevelsAreRebuiltFromThem)
{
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
    EXPECT_NEAR(half[0].r, 32, 1);
    EXPECT_NEAR(half[0].g, 32, 1);
    EXPECT_NEAR(half[1].r, 160, 1);
    EXPECT_EQ(m_Device.CountCalls(CallKind::kUploadTexture2D), 1u);
}

TEST_F(BuiltinTexturesTest, StorageTheTextureCannotHoldLeavesNoTexture)
{
    kestrum::test::LogEntryRecorder log;
    EXPECT_EQ(CreateBuiltinTexture2D("Huge", 16385, 1, kTexFormatRGBA32, &CoordinatePixel, 0, false), nullptr);
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "Texture has out of range width / height");
    EXPECT_EQ(m_Device.CountCalls(CallKind::kUploadTexture2D), 0u);
}
}
