/*
 * Draws frames on a real OpenGL ES device, reads them back and compares them with stored golden
 * images. Each test creates a RealDevice, skips when there is no valid context, draws between
 * BeginFrame and EndFrame, and then reads the frame. A few pixels are checked against computed
 * values before the whole image is matched, so a wrong colour shows up as numbers too.
 */
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/GraphicsDevice/GLES/BlitProgramGLES.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"
#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace kestrum::test;

namespace
{
const std::string& kGoldenFolder = GoldenFolderGLES();

// Clears the frame to (0.2, 0.4, 0.6, 1) and compares it with the golden of the name.
void ExpectClearedFrame(RealDevice& real, int32_t size, const std::string& name)
{
    // The size is only what the frame is expected to measure; nothing here applies it to the
    // device.
    GfxDeviceGLES& device = real.Device();
    device.BeginFrame();
    device.Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f), 1.0f, 0);
    device.EndFrame();

    const RGBA8Image frame = real.ReadFrame();
    // These assertions stop the function before pixels are indexed in a frame of the wrong size.
    ASSERT_EQ(frame.width, size);
    ASSERT_EQ(frame.height, size);
    // The clear colour times 255 gives whole numbers: 0.2 is 51, 0.4 is 102 and 0.6 is 153. Only
    // the first pixel is looked at here; the golden comparison covers the rest.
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
    // The null check must stay first, because a std::string cannot be built from a null pointer.
    if (override == nullptr || std::string(override) != "2.0")
        GTEST_SKIP() << "runs with MESA_GLES_VERSION_OVERRIDE=2.0 from the start of the process";
    RealDevice real(kGfxLevelES2);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    // Confirms that the override took effect, so that an ES 3 context cannot pass for the ES 2
    // case.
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
            // Integer division gives the square's column and row. Texel (8, 0) has the sum 1 and
            // takes the 230, 60, 10 colour; texel (8, 8) has the sum 2 and takes 20, 140, 200.
            const bool odd = ((x / 8) + (y / 8)) % 2 != 0;
            uint8_t* pixel = &pixels[static_cast<size_t>(y * 64 + x) * 4];
            const uint8_t colour[4] = {static_cast<uint8_t>(odd ? 230 : 20), static_cast<uint8_t>(odd ? 60 : 140),
                                       static_cast<uint8_t>(odd ? 10 : 200), 255};
            std::copy(colour, colour + 4, pixel);
        }
    }
    // The caller owns the texture and has to delete it on the same device.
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
    // Without conversion the texels' bytes should arrive unchanged, so the match is exact. The
    // sRGB curve is computed, and its rounding can differ between drivers.
    const Case cases[] = {{"blit-checker", BlitProgramGLES::kConvertNone, GoldenRule::kExact},
                          {"blit-checker-srgb", BlitProgramGLES::kConvertLinearToSRGB, GoldenRule::kFiltered}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new device for each case, so no state carries over from the previous blit.
        RealDevice real(kGfxLevelES3);
        if (!real.IsValid())
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        GfxDeviceGLES& device = real.Device();
        device.BeginFrame();
        device.Clear(kGfxClearColor, ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
        const TextureID texture = UploadChecker(device);
        BlitProgramGLES blit;
        ASSERT_TRUE(blit.Create(device, BlitProgramGLES::kAlphaOpaque, c.conversion));
        // The 64-texel texture over 256 pixels makes each texel 4 pixels wide and each checker
        // square 32.
        device.SetViewport(RectInt{0, 0, 256, 256});
        blit.Blit(device, texture);
        device.EndFrame();

        const RGBA8Image frame = real.ReadFrame();
        ASSERT_EQ(frame.width, 256);
        // Only the unconverted blit keeps the uploaded byte values, so these spot checks do not
        // apply to the sRGB case. Rows are top-down, which makes row 255 the bottom one.
        if (c.conversion == BlitProgramGLES::kConvertNone)
        {
            // Texel (0, 0), the bottom-left one, fills the bottom-left 4 x 4 pixels of the frame.
            const uint8_t* bottomLeft = &frame.pixels[static_cast<size_t>(255 * 256) * 4];
            EXPECT_EQ(bottomLeft[0], 20);
            EXPECT_EQ(bottomLeft[1], 140);
            EXPECT_EQ(bottomLeft[2], 200);
            // Pixel 32 is the first of texel 8, where the neighbouring square with red 230 begins.
            const uint8_t* nextSquare = &frame.pixels[static_cast<size_t>(255 * 256 + 32) * 4];
            EXPECT_EQ(nextSquare[0], 230);
        }
        real.RecordDriver(c.name);
        EXPECT_TRUE(MatchesGolden(frame, kGoldenFolder + std::string(c.name) + ".png", c.name, c.rule));
        // Both releases need the device, so they come before the RealDevice goes out of scope at
        // the end of the pass.
        blit.Release(device);
        device.DeleteTexture(texture);
    }
}
}
