#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Rendering/Images/Image.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace kestrum::test;

// Copies out of framebuffers on the host's real driver: what the pixels become.
namespace
{
// Pixel (x, y) of a bottom-up RGBA8 read of the given width.
const uint8_t* PixelAt(const std::vector<uint8_t>& pixels, int32_t width, int32_t x, int32_t y)
{
    return &pixels[static_cast<size_t>(y * width + x) * 4];
}

TEST(FramebufferCopiesOnDriverTest, ARegionOfARenderTextureIsCopiedIntoAnother)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    GfxDeviceGLES& device = real.Device();
    device.BeginFrame();
    RenderSurfaceBase* source = device.CreateRenderColorSurface(device.CreateTextureID(), 64, 64, 1, 1, 2, 0, 0);
    RenderSurfaceBase* destination = device.CreateRenderColorSurface(device.CreateTextureID(), 32, 32, 1, 1, 2, 0, 0);
    RenderTargetSetup setup;
    setup.colorCount = 1;
    setup.color[0] = source;
    device.SetRenderTargets(setup);
    device.SetViewport(RectInt{0, 0, 64, 64});
    // Left half green, right half red.
    device.Clear(kGfxClearColor, ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    device.SetScissorRect(RectInt{0, 0, 32, 64});
    device.Clear(kGfxClearColor, ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f), 1.0f, 0);
    device.DisableScissor();

    device.GrabIntoRenderTexture(destination, nullptr, 16, 8, 32, 32);
    EXPECT_EQ(device.GetViewport(), (RectInt{0, 0, 64, 64}));

    setup.color[0] = destination;
    device.SetRenderTargets(setup);
    std::vector<uint8_t> pixels(32 * 32 * 4);
    ASSERT_TRUE(device.ReadPixelsRGBA8(0, 0, 32, 32, pixels.data(), pixels.size()));
    const uint8_t green[4] = {0, 255, 0, 255};
    const uint8_t red[4] = {255, 0, 0, 255};
    for (const int32_t y : {0, 31})
    {
        EXPECT_TRUE(std::equal(green, green + 4, PixelAt(pixels, 32, 0, y)));
        EXPECT_TRUE(std::equal(green, green + 4, PixelAt(pixels, 32, 15, y)));
        EXPECT_TRUE(std::equal(red, red + 4, PixelAt(pixels, 32, 16, y)));
        EXPECT_TRUE(std::equal(red, red + 4, PixelAt(pixels, 32, 31, y)));
    }
    device.SetRenderTargets(RenderTargetSetup{
        .color = {device.GetBackBufferColorSurface()}, .depth = device.GetBackBufferDepthSurface(), .colorCount = 1});
    device.DestroyRenderSurface(source);
    device.DestroyRenderSurface(destination);
    device.EndFrame();
}

TEST(FramebufferCopiesOnDriverTest, ReadbackFillsTheImageRectangleStraightOrConverted)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    GfxDeviceGLES& device = real.Device();
    device.BeginFrame();
    device.Clear(kGfxClearColor, ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f), 1.0f, 0);

    // Whole rows of RGBA32 are read straight; RGB24 rows and narrow rectangles are converted.
    Image rgba(16, 4, kTexFormatRGBA32);
    std::fill(rgba.GetImageData(), rgba.GetImageData() + 16 * 4 * 4, uint8_t{7});
    ASSERT_TRUE(device.ReadbackImage(rgba, 0, 0, 16, 2, 0, 1));
    const uint8_t cleared[4] = {51, 102, 153, 255};
    EXPECT_TRUE(std::equal(cleared, cleared + 4, rgba.GetRowPtr(1)));
    EXPECT_TRUE(std::equal(cleared, cleared + 4, rgba.GetRowPtr(2) + 15 * 4));
    EXPECT_EQ(rgba.GetRowPtr(0)[0], 7) << "rows outside the rectangle are left alone";
    EXPECT_EQ(rgba.GetRowPtr(3)[0], 7);

    Image rgb(8, 8, kTexFormatRGB24);
    std::fill(rgb.GetImageData(), rgb.GetImageData() + 8 * 8 * 3, uint8_t{7});
    ASSERT_TRUE(device.ReadbackImage(rgb, 0, 0, 4, 4, 2, 3));
    EXPECT_TRUE(std::equal(cleared, cleared + 3, rgb.GetRowPtr(3) + 2 * 3));
    EXPECT_TRUE(std::equal(cleared, cleared + 3, rgb.GetRowPtr(6) + 5 * 3));
    EXPECT_EQ(rgb.GetRowPtr(3)[1 * 3], 7) << "columns outside the rectangle are left alone";
    EXPECT_EQ(rgb.GetRowPtr(3)[6 * 3], 7);
    device.EndFrame();
}
}
