// sRGB colour surfaces on the host's real driver: linear colour written into one is stored
// encoded by the IEC 61966-2-1 transfer function, and sampling it decodes the colour again.

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/GraphicsDevice/GLES/BlitProgramGLES.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
constexpr int32_t kWidth = 256;
constexpr int32_t kHeight = 16;
constexpr int32_t kColorFormatARGB32 = 0;
constexpr uint32_t kSurfaceSRGB = 4;

double EncodeSRGB(double linear)
{
    return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

double DecodeSRGB(double encoded)
{
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

int To8Bit(double value)
{
    return static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

// Texel x of the linear ramp: red rises over the whole range, green falls, blue rises at half the
// rate, so that every 8-bit level of the darks and of the brights is written somewhere.
std::vector<int> RampTexel(int32_t x)
{
    return {x, 255 - x, x / 2};
}

TextureID UploadRamp(GfxDeviceGLES& device)
{
    std::vector<uint8_t> texels;
    for (int32_t x = 0; x < kWidth; ++x)
    {
        for (int channel : RampTexel(x))
            texels.push_back(static_cast<uint8_t>(channel));
        texels.push_back(255);
    }
    const TextureID texture = device.CreateTextureID();
    GfxTextureUpload upload;
    upload.data = texels.data();
    upload.size = texels.size();
    upload.width = kWidth;
    upload.height = 1;
    upload.mipCount = 1;
    upload.format = 4;
    EXPECT_TRUE(device.UploadTexture2D(texture, upload));
    device.SetTextureParams(texture, 2, 0, 1, 0, false, 0, 0.0f, 2);
    return texture;
}

void Target(GfxDeviceGLES& device, RenderSurfaceBase* surface)
{
    RenderTargetSetup setup;
    setup.colorCount = 1;
    setup.color[0] = surface;
    device.SetRenderTargets(setup);
    device.SetViewport(RectInt{0, 0, kWidth, kHeight});
}

// The target's stored bytes, rows bottom-up.
std::vector<uint8_t> ReadTarget(GfxDeviceGLES& device)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    EXPECT_TRUE(device.ReadPixelsRGBA8(0, 0, kWidth, kHeight, pixels.data(), pixels.size()));
    return pixels;
}

void ExpectChannelsNear(const uint8_t* pixel, const std::vector<int>& expected, int tolerance)
{
    for (size_t channel = 0; channel < expected.size(); ++channel)
        EXPECT_NEAR(pixel[channel], expected[channel], tolerance) << "channel " << channel;
}

// The stored bytes as an image, rows top-down, compared with the golden of the name.
void ExpectGoldenRamp(RealDevice& real, const std::vector<uint8_t>& stored, const std::string& name)
{
    RGBA8Image image{kWidth, kHeight, std::vector<uint8_t>(stored.size())};
    for (int32_t row = 0; row < kHeight; ++row)
        std::copy_n(&stored[static_cast<size_t>(kHeight - 1 - row) * kWidth * 4], kWidth * 4,
                    &image.pixels[static_cast<size_t>(row) * kWidth * 4]);
    real.RecordDriver(name);
    EXPECT_TRUE(MatchesGolden(image, GoldenFolderGLES() + name + ".png", name, GoldenRule::kFiltered));
}

// Every texel of the ramp, in the bottom and the top row, stored as the formula encodes it.
void ExpectEncodedRamp(const std::vector<uint8_t>& stored)
{
    for (int32_t x = 0; x < kWidth; ++x)
    {
        SCOPED_TRACE(x);
        std::vector<int> expected;
        for (int channel : RampTexel(x))
            expected.push_back(To8Bit(EncodeSRGB(channel / 255.0)));
        ExpectChannelsNear(&stored[static_cast<size_t>(x) * 4], expected, 1);
        ExpectChannelsNear(&stored[(static_cast<size_t>(kHeight - 1) * kWidth + x) * 4], expected, 1);
    }
}

// A clear and the linear ramp drawn into an sRGB surface, read back encoded, then the surface
// sampled into a linear one, read back decoded.
void ExpectSRGBSurfaceRoundTrip(RealDevice& real, const std::string& name)
{
    GfxDeviceGLES& device = real.Device();
    EXPECT_TRUE(device.GetSRGBWrite());
    device.BeginFrame();
    RenderSurfaceBase* encoded = device.CreateRenderColorSurface(device.CreateTextureID(), kWidth, kHeight, 1, 1, 2,
                                                                 kColorFormatARGB32, kSurfaceSRGB);
    RenderSurfaceBase* decoded =
        device.CreateRenderColorSurface(device.CreateTextureID(), kWidth, kHeight, 1, 1, 2, kColorFormatARGB32, 0);
    ASSERT_EQ(encoded->flags & kRenderSurfacePlatformFailed, 0u);

    Target(device, encoded);
    const double cleared[3] = {0.5, 0.2, 0.05};
    device.Clear(kGfxClearColor, ColorRGBAf(0.5f, 0.2f, 0.05f, 1.0f), 1.0f, 0);
    {
        SCOPED_TRACE("a clear is stored encoded");
        const std::vector<uint8_t> pixels = ReadTarget(device);
        ExpectChannelsNear(pixels.data(), {188, 124, 63}, 0);
        ExpectChannelsNear(
            pixels.data(),
            {To8Bit(EncodeSRGB(cleared[0])), To8Bit(EncodeSRGB(cleared[1])), To8Bit(EncodeSRGB(cleared[2]))}, 1);
    }

    const TextureID ramp = UploadRamp(device);
    BlitProgramGLES blit;
    ASSERT_TRUE(blit.Create(device, BlitProgramGLES::kAlphaOpaque, BlitProgramGLES::kConvertNone));
    blit.Blit(device, ramp);
    const std::vector<uint8_t> stored = ReadTarget(device);
    ExpectEncodedRamp(stored);

    // Sampled, the surface gives back the linear colour its stored bytes encode.
    Target(device, decoded);
    blit.Blit(device, encoded->textureID);
    const std::vector<uint8_t> sampled = ReadTarget(device);
    for (int32_t x = 0; x < kWidth; ++x)
    {
        SCOPED_TRACE(x);
        const uint8_t* code = &stored[static_cast<size_t>(x) * 4];
        ExpectChannelsNear(&sampled[static_cast<size_t>(x) * 4],
                           {To8Bit(DecodeSRGB(code[0] / 255.0)), To8Bit(DecodeSRGB(code[1] / 255.0)),
                            To8Bit(DecodeSRGB(code[2] / 255.0))},
                           1);
    }

    blit.Release(device);
    device.DeleteTexture(ramp);
    device.SetRenderTargets(RenderTargetSetup{
        .color = {device.GetBackBufferColorSurface()}, .depth = device.GetBackBufferDepthSurface(), .colorCount = 1});
    device.DestroyRenderSurface(encoded);
    device.DestroyRenderSurface(decoded);
    device.EndFrame();
    ExpectGoldenRamp(real, stored, name);
}

// Without sRGB surfaces the device encodes through the copy program's linear-to-sRGB conversion,
// into a linear surface, as the present path does; the stored bytes follow the same formula.
void ExpectConvertedRamp(RealDevice& real, const std::string& name)
{
    GfxDeviceGLES& device = real.Device();
    EXPECT_FALSE(device.GetSRGBWrite()) << "nothing encodes on its own";
    device.BeginFrame();
    RenderSurfaceBase* target =
        device.CreateRenderColorSurface(device.CreateTextureID(), kWidth, kHeight, 1, 1, 2, kColorFormatARGB32, 0);
    ASSERT_EQ(target->flags & kRenderSurfacePlatformFailed, 0u);
    Target(device, target);
    const TextureID ramp = UploadRamp(device);
    BlitProgramGLES blit;
    ASSERT_TRUE(blit.Create(device, BlitProgramGLES::kAlphaOpaque, BlitProgramGLES::kConvertLinearToSRGB));
    blit.Blit(device, ramp);
    const std::vector<uint8_t> stored = ReadTarget(device);
    ExpectEncodedRamp(stored);
    blit.Release(device);
    device.DeleteTexture(ramp);
    device.SetRenderTargets(RenderTargetSetup{
        .color = {device.GetBackBufferColorSurface()}, .depth = device.GetBackBufferDepthSurface(), .colorCount = 1});
    device.DestroyRenderSurface(target);
    device.EndFrame();
    ExpectGoldenRamp(real, stored, name);
}

TEST(SRGBSurfaceGoldenTest, LinearColourIsStoredEncodedAndSampledBackDecoded)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_TRUE(GetGraphicsCaps().gles.hasSRGB);
    ExpectSRGBSurfaceRoundTrip(real, "srgb-ramp-es3");
}

// The ES 2 context of the override offers no sRGB surfaces; where a driver does, they round-trip
// as on ES 3.
TEST(SRGBSurfaceGoldenES2Test, LinearColourIsStoredEncoded)
{
    if (!StartedWithES2Override())
        GTEST_SKIP() << "runs with MESA_GLES_VERSION_OVERRIDE=2.0 from the start of the process";
    RealDevice real(kGfxLevelES2);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(GetGraphicsCaps().gles.esMajorVersion, 2);
    if (GetGraphicsCaps().gles.hasSRGB)
        ExpectSRGBSurfaceRoundTrip(real, "srgb-ramp-es2");
    else
        ExpectConvertedRamp(real, "srgb-ramp-es2");
}
}
