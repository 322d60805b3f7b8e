/*
 * Saves the back buffer as an opaque PNG. CaptureBackBufferToPNG takes pixels from the installed
 * reader, or from the device when there is none, then sets alpha to 255 and writes the file. Both
 * sources must deliver tightly packed RGBA rows, top row first, because nothing later reorders
 * them.
 */
#include "Runtime/GraphicsDevice/FrameCapture.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"

#include <png.h>

namespace
{
PresentedFrameReader gPresentedFrameReader = nullptr;
}

void SetPresentedFrameReader(PresentedFrameReader reader)
{
    gPresentedFrameReader = reader;
}

bool WritePNGRGBA8(const char* path, int32_t width, int32_t height, const uint8_t* topDownRows)
{
    KS_ERROR_RETURN_IF(width <= 0 || height <= 0 || topDownRows == nullptr, false,
                       "Cannot write an image of %dx%d pixels to '%s'", width, height, path);
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 tells libpng that the rows are tightly packed; the null is the colour map,
    // which RGBA does not use.
    const bool written = png_image_write_to_file(&image, path, 0, topDownRows, 0, nullptr) != 0;
    KS_ERROR_RETURN_IF(!written, false, "Cannot write the image file '%s': %s", path, image.message);
    return true;
}

void MakeOpaqueRGBA8(uint8_t* pixels, size_t pixelCount)
{
    for (size_t i = 0; i < pixelCount; ++i)
        pixels[i * 4 + 3] = 255;
}

bool ReadBackBufferRGBA8(GfxDevice& device, int32_t& width, int32_t& height, std::vector<uint8_t>& pixels)
{
    RenderSurfaceBase* color = device.GetBackBufferColorSurface();
    KS_ERROR_RETURN_IF(color == nullptr || color->width <= 0 || color->height <= 0, false,
                       "The graphics device has no back buffer to read");
    // The back buffer is bound as the render target before the capture and is still bound on
    // return, so a caller that needs another target must set it again.
    RenderTargetSetup setup;
    setup.colorCount = 1;
    setup.color[0] = color;
    setup.depth = device.GetBackBufferDepthSurface();
    device.SetRenderTargets(setup);

    width = color->width;
    height = color->height;
    // Computed in 64 bits so that large dimensions do not overflow: 1920 x 1080 gives 7680 bytes a
    // row and 8294400 in total.
    const uint64_t rowBytes = static_cast<uint64_t>(width) * 4u;
    pixels.resize(static_cast<size_t>(rowBytes * static_cast<uint64_t>(height)));
    KS_ERROR_RETURN_IF(!device.CaptureScreenshot(0, 0, width, height, pixels.data()), false,
                       "The graphics device could not read its %dx%d back buffer", width, height);
    // GL rows run bottom-up; images top-down.
    const ImageReference view(width, height, static_cast<int32_t>(rowBytes), kTexFormatRGBA32, pixels.data());
    FlipImageY(view);
    return true;
}

bool CaptureBackBufferToPNG(GfxDevice& device, const char* path)
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
    const bool read = gPresentedFrameReader != nullptr ? gPresentedFrameReader(width, height, pixels)
                                                       : ReadBackBufferRGBA8(device, width, height, pixels);
    if (!read)
        return false;
    MakeOpaqueRGBA8(pixels.data(), pixels.size() / 4);
    return WritePNGRGBA8(path, width, height, pixels.data());
}
