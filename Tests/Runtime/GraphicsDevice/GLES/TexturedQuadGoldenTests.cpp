// The first textured frame: a PNG decoded into a Texture2D, uploaded through the texture's own
// path and drawn point-sampled into a 64 x 64 target, then read back both as a frame and into a
// second texture with ReadPixels.

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/GLES/BlitProgramGLES.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Images/ImageFileEncoding.h"
#include "Runtime/Rendering/Textures/SharedTextureData.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Rendering/Textures/TextureIDObjectMap.h"
#include "Runtime/Rendering/Textures/TextureImageLoading.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"
#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
constexpr int32_t kSide = 64;

// Four solid blocks in the lower half and, above them, a horizontal alpha ramp over colour ramps;
// rows from the bottom up, as engine images keep them (the file is written upright).
std::vector<uint8_t> MakeFixturePng()
{
    Image picture(kSide, kSide, kTexFormatRGBA32);
    const uint8_t blocks[4][4] = {{230, 30, 20, 255}, {20, 200, 40, 255}, {30, 60, 220, 255}, {250, 240, 30, 255}};
    for (int32_t y = 0; y < kSide; ++y)
    {
        for (int32_t x = 0; x < kSide; ++x)
        {
            uint8_t* pixel = picture.GetRowPtr(y) + x * 4;
            if (y < kSide / 2)
            {
                memcpy(pixel, blocks[(x / 32) + 2 * (y / 16 % 2)], 4);
                continue;
            }
            const uint8_t level = static_cast<uint8_t>(x * 4);
            const uint8_t rampPixel[4] = {level, static_cast<uint8_t>(255 - level), static_cast<uint8_t>(y * 2),
                                          static_cast<uint8_t>(x * 4 + 3)};
            memcpy(pixel, rampPixel, 4);
        }
    }
    std::vector<uint8_t> png;
    EXPECT_TRUE(EncodeImageToPNG(picture, png));
    return png;
}

Texture2D& NewTexture()
{
    Texture2D* texture = KS_NEW(Texture2D, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
    Object::RegisterWithNewInstanceID(texture);
    return *texture;
}

void ExpectTexturedQuad(uint32_t level, const std::string& name)
{
    EnsureObjectModelStarted();
    TextureIDObjectMap::Initialize();
    RealDevice real(level);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    GfxDeviceGLES& device = real.Device();
    GfxDevice* previous = GetGfxDevice();
    SetGfxDevice(&device);

    Texture2D& texture = NewTexture();
    const std::vector<uint8_t> png = MakeFixturePng();
    texture.GetSettings().m_FilterMode = 0;
    ASSERT_TRUE(LoadImageIntoTexture(texture, png.data(), png.size(), false, false));
    ASSERT_EQ(texture.GetTextureFormat(), kTexFormatARGB32);
    texture.UploadTexture(true);
    ASSERT_TRUE(texture.IsUploaded());

    device.BeginFrame();
    device.Clear(kGfxClearColor, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
    BlitProgramGLES blit;
    ASSERT_TRUE(blit.Create(device, BlitProgramGLES::kAlphaPassThrough, BlitProgramGLES::kConvertNone));
    device.SetViewport(RectInt{0, 0, kSide, kSide});
    blit.Blit(device, texture.GetTextureID());

    Texture2D& readBack = NewTexture();
    ASSERT_TRUE(readBack.InitTextureStorage(kSide, kSide, kTexFormatARGB32, 0, 1, -1, nullptr));
    readBack.ReadPixels(0, 0, 0, kSide, kSide, 0, 0, false, false);
    device.EndFrame();

    const RGBA8Image frame = CropBottomLeft(real.ReadFrame(), kSide);
    // Probes: the bottom-left block is red, the top-left ramp pixel nearly transparent.
    const uint8_t* bottomLeft = &frame.pixels[static_cast<size_t>(kSide - 1) * kSide * 4];
    EXPECT_EQ(bottomLeft[0], 230);
    EXPECT_EQ(bottomLeft[1], 30);
    EXPECT_EQ(bottomLeft[3], 255);
    EXPECT_EQ(frame.pixels[3], 3);
    real.RecordDriver(name);
    EXPECT_TRUE(MatchesGolden(frame, GoldenFolderGLES() + name + ".png", name, GoldenRule::kExact));
    // The file's pixels come back exactly: the texture's own record is the decoded file.
    const SharedTextureData& file = *texture.GetSharedTextureData();
    const SharedTextureData& read = *readBack.GetSharedTextureData();
    EXPECT_EQ(memcmp(file.GetPixels(), read.GetPixels(), static_cast<size_t>(kSide) * kSide * 4), 0);

    blit.Release(device);
    DeleteObjectImmediately(&readBack);
    DeleteObjectImmediately(&texture);
    SetGfxDevice(previous);
}

TEST(GoldenFrameTest, ADecodedPngTextureDrawsAsATexturedQuad)
{
    ExpectTexturedQuad(kGfxLevelES3, "textured-quad-es3");
}

TEST(GoldenFrameES2Test, ADecodedPngTextureDrawsAsATexturedQuad)
{
    const char* override = std::getenv("MESA_GLES_VERSION_OVERRIDE");
    if (override == nullptr || std::string(override) != "2.0")
        GTEST_SKIP() << "runs with MESA_GLES_VERSION_OVERRIDE=2.0 from the start of the process";
    ExpectTexturedQuad(kGfxLevelES2, "textured-quad-es2");
}
}
