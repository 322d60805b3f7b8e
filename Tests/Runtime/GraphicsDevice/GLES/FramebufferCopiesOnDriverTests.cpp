/*
 * Draws known colours with the machine's own OpenGL ES driver, copies or reads them back, and
 * compares the resulting bytes. Each test builds a RealDevice and skips itself if no context can
 * be made. Surfaces are cleared, with a scissor where two colours are needed, then grabbed,
 * resolved or read into an Image. Reads come from the current render target, so a copy is checked
 * by making its destination the target first. Before a surface is destroyed, the back buffer is
 * made the target again.
 */
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace kestrum::test;

// Copies out of framebuffers on the host's real driver: what the pixels become.
namespace
{
// Pixel (x, y) of a bottom-up RGBA8 read of the given width.
const uint8_t* PixelAt(const std::vector<uint8_t>& pixels, int32_t width, int32_t x, int32_t y)
{
    // For a width of 32, pixel (16, 31) starts at byte (31 * 32 + 16) * 4 = 4032.
    return &pixels[static_cast<size_t>(y * width + x) * 4];
}

TEST(FramebufferCopiesOnDriverTest, ARegionOfARenderTextureIsCopiedIntoAnother)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    GfxDeviceGLES& device = real.Device();
    device.BeginFrame();
    // The surface is given a texture ID, so its colour lives in a texture; the size is 64 x 64
    // with one sample.
    RenderSurfaceBase* source = device.CreateRenderColorSurface(device.CreateTextureID(), 64, 64, 1, 1, 2, 0, 0);
    RenderSurfaceBase* destination = device.CreateRenderColorSurface(device.CreateTextureID(), 32, 32, 1, 1, 2, 0, 0);
    RenderTargetSetup setup;
    setup.colorCount = 1;
    setup.color[0] = source;
    device.SetRenderTargets(setup);
    device.SetViewport(RectInt{0, 0, 64, 64});
    // Left half green, right half red.
    device.Clear(kGfxClearColor, ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    // A clear ignores the viewport but obeys the scissor, so the second clear recolours x 0 to 31
    // and leaves the rest red.
    device.SetScissorRect(RectInt{0, 0, 32, 64});
    device.Clear(kGfxClearColor, ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f), 1.0f, 0);
    // Left on, the scissor would still apply to later work on this device, such as a copy done as
    // a blit.
    device.DisableScissor();

    // Takes source columns 16 to 47. The colour edge at x = 32 therefore lands at column 32 - 16 =
    // 16 of the destination.
    device.GrabIntoRenderTexture(destination, nullptr, 16, 8, 32, 32);
    // The grab may change GL state on the way, but the viewport the caller set has to survive it.
    EXPECT_EQ(device.GetViewport(), (RectInt{0, 0, 64, 64}));

    setup.color[0] = destination;
    device.SetRenderTargets(setup);
    std::vector<uint8_t> pixels(32 * 32 * 4);
    ASSERT_TRUE(device.ReadPixelsRGBA8(0, 0, 32, 32, pixels.data(), pixels.size()));
    const uint8_t green[4] = {0, 255, 0, 255};
    const uint8_t red[4] = {255, 0, 0, 255};
    // Checks the first and last rows at both outer columns and on both sides of the edge, so a
    // copy shifted sideways by a single pixel fails at column 15 or 16.
    for (const int32_t y : {0, 31})
    {
        EXPECT_TRUE(std::equal(green, green + 4, PixelAt(pixels, 32, 0, y)));
        EXPECT_TRUE(std::equal(green, green + 4, PixelAt(pixels, 32, 15, y)));
        EXPECT_TRUE(std::equal(red, red + 4, PixelAt(pixels, 32, 16, y)));
        EXPECT_TRUE(std::equal(red, red + 4, PixelAt(pixels, 32, 31, y)));
    }
    // Puts the back buffer in place first, so that neither surface is the active target when it is
    // destroyed.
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
    // Fills the image with a value that the clear colour does not contain, so that bytes the
    // readback did not write can be recognised.
    std::fill(rgba.GetImageData(), rgba.GetImageData() + 16 * 4 * 4, uint8_t{7});
    // Reads 16 x 2 pixels from the frame's origin to column 0, row 1 of the image, so rows 1 and 2
    // are written while 0 and 3 keep the fill.
    ASSERT_TRUE(device.ReadbackImage(rgba, 0, 0, 16, 2, 0, 1));
    // The clear colour in bytes: 0.2 * 255 = 51, 0.4 * 255 = 102 and 0.6 * 255 = 153. The alpha of
    // 1 gives 255 whether or not the back buffer stores alpha.
    const uint8_t cleared[4] = {51, 102, 153, 255};
    EXPECT_TRUE(std::equal(cleared, cleared + 4, rgba.GetRowPtr(1)));
    EXPECT_TRUE(std::equal(cleared, cleared + 4, rgba.GetRowPtr(2) + 15 * 4));
    EXPECT_EQ(rgba.GetRowPtr(0)[0], 7) << "rows outside the rectangle are left alone";
    EXPECT_EQ(rgba.GetRowPtr(3)[0], 7);

    Image rgb(8, 8, kTexFormatRGB24);
    std::fill(rgb.GetImageData(), rgb.GetImageData() + 8 * 8 * 3, uint8_t{7});
    // Places a 4 x 4 block at column 2, row 3, covering columns 2 to 5 and rows 3 to 6. The checks
    // take its two opposite corners, then columns 1 and 6 just outside it.
    ASSERT_TRUE(device.ReadbackImage(rgb, 0, 0, 4, 4, 2, 3));
    EXPECT_TRUE(std::equal(cleared, cleared + 3, rgb.GetRowPtr(3) + 2 * 3));
    EXPECT_TRUE(std::equal(cleared, cleared + 3, rgb.GetRowPtr(6) + 5 * 3));
    EXPECT_EQ(rgb.GetRowPtr(3)[1 * 3], 7) << "columns outside the rectangle are left alone";
    EXPECT_EQ(rgb.GetRowPtr(3)[6 * 3], 7);
    device.EndFrame();
}

// Clears a multisampled surface and moves its pixels into a single-sampled texture by three
// routes, with the same check after each.
TEST(FramebufferCopiesOnDriverTest, AMultisampledRenderbufferIsResolvedAndGrabbedWithItsPixels)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    GfxDeviceGLES& device = real.Device();
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. The two grabs
        // ignore the source argument: they read the current render target, which is the source at
        // that moment.
        void (*copy)(GfxDeviceGLES& device, RenderSurfaceBase* source, RenderSurfaceBase* destination);
        // Side of the square that is compared, counted from the destination's origin. The partial
        // grab writes 8 x 8 pixels there, and what lies beyond them is not defined by the copy.
        int32_t copiedSide;
    };
    const Case cases[] = {
        {"resolved", [](GfxDeviceGLES& d, RenderSurfaceBase* s, RenderSurfaceBase* t) { d.ResolveColorSurface(s, t); },
         16},
        {"grabbed whole",
         [](GfxDeviceGLES& d, RenderSurfaceBase*, RenderSurfaceBase* t) {
             d.GrabIntoRenderTexture(t, nullptr, 0, 0, 16, 16);
         },
         16},
        {"grabbed in part",
         [](GfxDeviceGLES& d, RenderSurfaceBase*, RenderSurfaceBase* t) {
             d.GrabIntoRenderTexture(t, nullptr, 4, 4, 8, 8);
         },
         8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        device.BeginFrame();
        // An empty texture ID gives the surface a renderbuffer instead of a texture.
        RenderSurfaceBase* source = device.CreateRenderColorSurface(TextureID{}, 16, 16, 1, 4, 2, 0, 0);
        RenderSurfaceBase* destination =
            device.CreateRenderColorSurface(device.CreateTextureID(), 16, 16, 1, 1, 2, 0, 0);
        // With a driver that gave one sample the copies could succeed without any resolve, and the
        // test would prove nothing.
        ASSERT_GT(source->samples, 1);
        RenderTargetSetup setup;
        setup.colorCount = 1;
        setup.color[0] = source;
        device.SetRenderTargets(setup);
        device.SetViewport(RectInt{0, 0, 16, 16});
        device.Clear(kGfxClearColor, ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f), 1.0f, 0);
        c.copy(device, source, destination);

        setup.color[0] = destination;
        device.SetRenderTargets(setup);
        std::vector<uint8_t> pixels(static_cast<size_t>(c.copiedSide * c.copiedSide) * 4);
        ASSERT_TRUE(device.ReadPixelsRGBA8(0, 0, c.copiedSide, c.copiedSide, pixels.data(), pixels.size()));
        const uint8_t cleared[4] = {51, 102, 153, 255};
        // The two checks visit all four corners: for a side of 8 these are (0, 0), (0, 7), (7, 7)
        // and (7, 0).
        for (const int32_t at : {0, c.copiedSide - 1})
        {
            EXPECT_TRUE(std::equal(cleared, cleared + 4, PixelAt(pixels, c.copiedSide, at, at)));
            EXPECT_TRUE(std::equal(cleared, cleared + 4, PixelAt(pixels, c.copiedSide, at, c.copiedSide - 1 - at)));
        }
        device.SetRenderTargets(RenderTargetSetup{.color = {device.GetBackBufferColorSurface()},
                                                  .depth = device.GetBackBufferDepthSurface(),
                                                  .colorCount = 1});
        device.DestroyRenderSurface(source);
        device.DestroyRenderSurface(destination);
        device.EndFrame();
    }
}

// A known frame read back from each kind of source into each 8-bit image format, compared byte for
// byte: the whole frame (rows read straight where the formats allow it) and an inner rectangle
// into the middle of a larger image (always converted). The frame is kFrameWidth x kFrameHeight,
// cleared to kBack, with its bottom-left quarter kCorner.
constexpr int32_t kFrameWidth = 16;
constexpr int32_t kFrameHeight = 8;
// The four values differ, so swapped channels show up. Both alphas are below 255, which tells a
// source that keeps alpha from one that reads as opaque. All the values are multiples of 51, so
// dividing by 255 and storing in 8 bits brings them back exactly.
const uint8_t kBack[4] = {51, 102, 153, 204};
const uint8_t kCorner[4] = {255, 0, 153, 102};

enum class FrameSource
{
    kBackBuffer,
    kRenderTexture,
    kMultisampledRenderbuffer,
};

// The colour of frame pixel (x, y), y counted from the bottom; a source without alpha reads 255.
const uint8_t* FrameColour(int32_t x, int32_t y)
{
    // Pixel (7, 3) is still in the corner, while (8, 3) and (7, 4) are background.
    return x < kFrameWidth / 2 && y < kFrameHeight / 2 ? kCorner : kBack;
}

// The bytes a pixel of the colour takes in the image format.
std::vector<uint8_t> PixelBytes(TextureFormat format, const uint8_t rgba[4], bool sourceHasAlpha)
{
    const uint8_t alpha = sourceHasAlpha ? rgba[3] : 255;
    switch (format)
    {
    case kTexFormatAlpha8: return {alpha};
    case kTexFormatRGB24: return {rgba[0], rgba[1], rgba[2]};
    case kTexFormatRGBA32: return {rgba[0], rgba[1], rgba[2], alpha};
    case kTexFormatARGB32: return {alpha, rgba[0], rgba[1], rgba[2]};
    // A format added to the loop below needs a case here. Without one the expected bytes stay
    // empty, and comparing them with zero bytes of the image always succeeds.
    default: return {};
    }
}

// Paints the frame into the given kind of source, then for every format and rectangle builds the
// expected image byte by byte and compares it with the readback. It must return void: the skip and
// assert macros leave this function alone, so a caller's loop carries on with the next source.
void ExpectKnownFrameReadBack(uint32_t level, FrameSource kind)
{
    RealDevice real(level);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    GfxDeviceGLES& device = real.Device();
    device.BeginFrame();
    RenderSurfaceBase* surface = nullptr;
    // The back buffer needs no set-up, as it is what a new device renders to.
    if (kind != FrameSource::kBackBuffer)
    {
        const bool multisampled = kind == FrameSource::kMultisampledRenderbuffer;
        // Without a texture the colour lives in a renderbuffer, multisampled as the display's is.
        surface = device.CreateRenderColorSurface(multisampled ? TextureID{} : device.CreateTextureID(), kFrameWidth,
                                                  kFrameHeight, 1, multisampled ? 4 : 1, 2, 0, 0);
        RenderTargetSetup setup;
        setup.colorCount = 1;
        setup.color[0] = surface;
        device.SetRenderTargets(setup);
    }
    device.SetViewport(RectInt{0, 0, kFrameWidth, kFrameHeight});
    device.Clear(kGfxClearColor, ColorRGBAf(kBack[0] / 255.0f, kBack[1] / 255.0f, kBack[2] / 255.0f, kBack[3] / 255.0f),
                 1.0f, 0);
    device.SetScissorRect(RectInt{0, 0, kFrameWidth / 2, kFrameHeight / 2});
    device.Clear(kGfxClearColor,
                 ColorRGBAf(kCorner[0] / 255.0f, kCorner[1] / 255.0f, kCorner[2] / 255.0f, kCorner[3] / 255.0f), 1.0f,
                 0);
    device.DisableScissor();
    GLint alphaBits = 0;
    // Whether the back buffer stores alpha depends on the context the machine gave, so GL is
    // asked. The surfaces created here are taken to have alpha.
    device.GetCallLayer().gl.glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    const bool hasAlpha = kind != FrameSource::kBackBuffer || alphaBits > 0;

    struct Rectangle
    {
        const char* name;
        int32_t x, y, width, height;
        int32_t imageWidth, imageHeight, destinationX, destinationY;
    };
    // The inner rectangle covers frame columns 4 to 11 and rows 2 to 5, so it crosses both edges
    // of the corner, at x = 8 and y = 4. It lands on columns 3 to 10 and rows 1 to 4, with
    // untouched pixels on every side.
    const Rectangle rectangles[] = {
        {"the whole frame", 0, 0, kFrameWidth, kFrameHeight, kFrameWidth, kFrameHeight, 0, 0},
        {"an inner rectangle", 4, 2, 8, 4, 12, 8, 3, 1}};
    // Must not equal any byte of the two colours or 255, or a pixel written by mistake could pass
    // as untouched.
    constexpr uint8_t kUntouched = 7;
    for (const TextureFormat format : {kTexFormatAlpha8, kTexFormatRGB24, kTexFormatRGBA32, kTexFormatARGB32})
    {
        SCOPED_TRACE(static_cast<int>(format));
        for (const Rectangle& r : rectangles)
        {
            SCOPED_TRACE(r.name);
            Image image(r.imageWidth, r.imageHeight, format);
            std::fill(image.GetImageData(), image.GetImageData() + image.GetRowBytes() * r.imageHeight, kUntouched);
            ASSERT_TRUE(device.ReadbackImage(image, r.x, r.y, r.width, r.height, r.destinationX, r.destinationY));
            std::vector<uint8_t> expected;
            for (int32_t row = 0; row < r.imageHeight; ++row)
            {
                for (int32_t column = 0; column < r.imageWidth; ++column)
                {
                    // Goes from image to rectangle coordinates. For the inner rectangle, image
                    // pixel (6, 2) becomes (3, 1), which is frame pixel (7, 3) in the corner;
                    // image pixel (7, 3) becomes frame pixel (8, 4) in the background.
                    const int32_t x = column - r.destinationX;
                    const int32_t y = row - r.destinationY;
                    const bool inside = x >= 0 && y >= 0 && x < r.width && y < r.height;
                    const std::vector<uint8_t> bytes = PixelBytes(format, FrameColour(r.x + x, r.y + y), hasAlpha);
                    // Appends the pixel as untouched and overwrites it if it lies inside. Outside
                    // the rectangle only the number of bytes matters, not the colour.
                    expected.insert(expected.end(), bytes.size(), kUntouched);
                    if (inside)
                        std::copy(bytes.begin(), bytes.end(), expected.end() - static_cast<ptrdiff_t>(bytes.size()));
                }
            }
            // The expected bytes have no gaps between rows, so the comparison relies on packed
            // image rows, for example 12 * 3 = 36 bytes for RGB24.
            const std::vector<uint8_t> read(image.GetImageData(), image.GetImageData() + expected.size());
            EXPECT_EQ(read, expected);
        }
    }
    device.SetRenderTargets(RenderTargetSetup{
        .color = {device.GetBackBufferColorSurface()}, .depth = device.GetBackBufferDepthSurface(), .colorCount = 1});
    if (surface != nullptr)
        device.DestroyRenderSurface(surface);
    device.EndFrame();
}

// Every source gets a device of its own, made inside the helper, so no state passes from one to
// the next.
TEST(FramebufferReadbackOnDriverTest, AKnownFrameReadsBackIntoEveryFormatFromEverySource)
{
    for (const FrameSource kind :
         {FrameSource::kBackBuffer, FrameSource::kRenderTexture, FrameSource::kMultisampledRenderbuffer})
    {
        SCOPED_TRACE(static_cast<int>(kind));
        ExpectKnownFrameReadBack(kGfxLevelES3, kind);
    }
}

// Repeats the check at the ES 2 level. The context version is decided by an environment variable
// read when the process starts, so this cannot share a run with the ES 3 test; its own suite name
// lets a test filter select it.
TEST(FramebufferReadbackOnDriverES2Test, AKnownFrameReadsBackIntoEveryFormatFromEverySource)
{
    if (!StartedWithES2Override())
        GTEST_SKIP() << "runs with MESA_GLES_VERSION_OVERRIDE=2.0 from the start of the process";
    for (const FrameSource kind :
         {FrameSource::kBackBuffer, FrameSource::kRenderTexture, FrameSource::kMultisampledRenderbuffer})
    {
        SCOPED_TRACE(static_cast<int>(kind));
        ExpectKnownFrameReadBack(kGfxLevelES2, kind);
    }
}
}
