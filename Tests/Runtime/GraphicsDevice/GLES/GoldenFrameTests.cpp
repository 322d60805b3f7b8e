#include "Classes/Kestrum/GlesHelper.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/GraphicsDevice/FrameCapture.h"
#include "Runtime/GraphicsDevice/GLES/BlitProgramGLES.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TextureIdMap.h"
#include "Runtime/Rendering/Images/Image.h"
#include "Tests/Runtime/GraphicsDevice/GLES/GLTestSupport.h"
#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
const std::string kGoldenFolder = KESTRUM_GOLDEN_DIR;

// A device on the host's real main context (Mesa, off screen) at a level.
class RealDevice
{
public:
    explicit RealDevice(uint32_t level)
    {
        EnsureMemoryManagerStarted();
        ResetGraphicsCaps();
        ForgetProcessWideTranslationValues();
        CreateTextureIDMap();
        m_Device = std::make_unique<GfxDeviceGLES>(GetMainPlatformContextGLES());
        m_Valid = m_Device->Init(level);
    }
    ~RealDevice()
    {
        m_Device.reset();
        DestroyTextureIDMap();
        ResetGraphicsCaps();
    }

    bool IsValid() const { return m_Valid; }
    GfxDeviceGLES& Device() { return *m_Device; }

    RGBA8Image ReadFrame()
    {
        RGBA8Image frame;
        EXPECT_TRUE(ReadBackBufferRGBA8(*m_Device, frame.width, frame.height, frame.pixels));
        return frame;
    }

    // The GL strings the frame was rendered with, kept beside the golden.
    void RecordDriver(const std::string& goldenName)
    {
        const char* update = std::getenv("KESTRUM_UPDATE_GOLDENS");
        if (update == nullptr || std::string(update) != "1")
            return;
        const GraphicsCapabilities& caps = GetGraphicsCaps();
        std::ofstream(kGoldenFolder + goldenName + ".txt")
            << "renderer: " << caps.rendererString << "\nvendor: " << caps.vendorString
            << "\nversion: " << caps.versionString << "\n";
    }

private:
    std::unique_ptr<GfxDeviceGLES> m_Device;
    bool m_Valid = false;
};

// Clears the frame to (0.2, 0.4, 0.6, 1) and compares it with the golden of the name.
void ExpectClearedFrame(RealDevice& real, int32_t size, const std::string& name)
{
    GfxDeviceGLES& device = real.Device();
    device.BeginFrame();
    device.Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f), 1.0f, 0);
    device.EndFrame();

    const RGBA8Image frame = real.ReadFrame();
    ASSERT_EQ(frame.width, size);
    ASSERT_EQ(frame.height, size);
    EXPECT_EQ(frame.pixels[0], 51);
    EXPECT_EQ(frame.pixels[1], 102);
    EXPECT_EQ(frame.pixels[2], 153);
    EXPECT_EQ(frame.pixels[3], 255);
    real.RecordDriver(name);
    EXPECT_TRUE(MatchesGolden(frame, kGoldenFolder + name + ".png", name, GoldenRule::kExact));
}

TEST(GoldenFrameTest, AClearedFrameIsTheClearColourEverywhere)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ExpectClearedFrame(real, 256, "clear-es3");
}

// Mesa settles a context version override once per process, at its first context: this case runs
// in its own process started with MESA_GLES_VERSION_OVERRIDE=2.0 (a test of its own in CTest).
TEST(GoldenFrameES2Test, AClearedFrameIsTheClearColourEverywhere)
{
    const char* override = std::getenv("MESA_GLES_VERSION_OVERRIDE");
    if (override == nullptr || std::string(override) != "2.0")
        GTEST_SKIP() << "runs with MESA_GLES_VERSION_OVERRIDE=2.0 from the start of the process";
    RealDevice real(kGfxLevelES2);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(GetGraphicsCaps().gles.esMajorVersion, 2);
    ExpectClearedFrame(real, 128, "clear-es2");
}

// A 64 x 64 checker of 8-texel squares in two colours, uploaded as RGBA32.
TextureID UploadChecker(GfxDeviceGLES& device)
{
    std::vector<uint8_t> pixels(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
    {
        for (int x = 0; x < 64; ++x)
        {
            const bool odd = ((x / 8) + (y / 8)) % 2 != 0;
            uint8_t* pixel = &pixels[static_cast<size_t>(y * 64 + x) * 4];
            const uint8_t colour[4] = {static_cast<uint8_t>(odd ? 230 : 20), static_cast<uint8_t>(odd ? 60 : 140),
                                       static_cast<uint8_t>(odd ? 10 : 200), 255};
            std::copy(colour, colour + 4, pixel);
        }
    }
    const TextureID texture = device.CreateTextureID();
    GfxTextureUpload upload;
    upload.data = pixels.data();
    upload.size = pixels.size();
    upload.width = 64;
    upload.height = 64;
    upload.mipCount = 1;
    upload.format = 4;
    EXPECT_TRUE(device.UploadTexture2D(texture, upload));
    device.SetTextureParams(texture, 2, 0, 1, 0, false, 0, 0.0f, 2);
    return texture;
}

TEST(GoldenFrameTest, ACheckerBlitsIntoTheBackBuffer)
{
    struct Case
    {
        const char* name;
        int32_t conversion;
        GoldenRule rule;
    };
    const Case cases[] = {{"blit-checker", BlitProgramGLES::kConvertNone, GoldenRule::kExact},
                          {"blit-checker-srgb", BlitProgramGLES::kConvertLinearToSRGB, GoldenRule::kFiltered}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RealDevice real(kGfxLevelES3);
        if (!real.IsValid())
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        GfxDeviceGLES& device = real.Device();
        device.BeginFrame();
        device.Clear(kGfxClearColor, ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
        const TextureID texture = UploadChecker(device);
        BlitProgramGLES blit;
        ASSERT_TRUE(blit.Create(device, BlitProgramGLES::kAlphaOpaque, c.conversion));
        device.SetViewport(RectInt{0, 0, 256, 256});
        blit.Blit(device, texture);
        device.EndFrame();

        const RGBA8Image frame = real.ReadFrame();
        ASSERT_EQ(frame.width, 256);
        if (c.conversion == BlitProgramGLES::kConvertNone)
        {
            // Texel (0, 0), the bottom-left one, fills the bottom-left 4 x 4 pixels of the frame.
            const uint8_t* bottomLeft = &frame.pixels[static_cast<size_t>(255 * 256) * 4];
            EXPECT_EQ(bottomLeft[0], 20);
            EXPECT_EQ(bottomLeft[1], 140);
            EXPECT_EQ(bottomLeft[2], 200);
            const uint8_t* nextSquare = &frame.pixels[static_cast<size_t>(255 * 256 + 32) * 4];
            EXPECT_EQ(nextSquare[0], 230);
        }
        real.RecordDriver(c.name);
        EXPECT_TRUE(MatchesGolden(frame, kGoldenFolder + std::string(c.name) + ".png", c.name, c.rule));
        blit.Release(device);
        device.DeleteTexture(texture);
    }
}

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
