/*
 * Copies or scales one image into another, choosing the path by blit mode: the simple modes go to
 * the integer blitter, the high-quality one through stb_image_resize. The high-quality path picks
 * one working format, resamples in it, and adds plain copies before or after for a side in another
 * format. Argument order differs between the functions: BlitImage and BlitHighQuality take the
 * destination first, ResampleImage and BlitIntegerImage the source, and the compiler cannot catch
 * a swap because both have the same type.
 */
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/Formats/PixelConversion.h"

#include <stb_image_resize.h>

namespace
{
// How the resampler sees a pixel: element count, position of alpha within it, and element type.
struct ResampleLayout
{
    int channels;
    int alphaChannel;
    stbir_datatype type;
};

bool GetResampleLayout(TextureFormat format, ResampleLayout& layout)
{
    switch (format)
    {
    case kTexFormatAlpha8: layout = {1, 0, STBIR_TYPE_UINT8}; return true;
    // Colour order does not matter to the filter, so formats that differ only in it share a
    // layout; only alpha's position has to be right.
    case kTexFormatRGB24:
    case kTexFormatBGR24: layout = {3, STBIR_ALPHA_CHANNEL_NONE, STBIR_TYPE_UINT8}; return true;
    case kTexFormatRGBA32:
    case kTexFormatBGRA32: layout = {4, 3, STBIR_TYPE_UINT8}; return true;
    case kTexFormatARGB32: layout = {4, 0, STBIR_TYPE_UINT8}; return true;
    case kTexFormatARGBFloat: layout = {4, 0, STBIR_TYPE_FLOAT}; return true;
    case kTexFormatRGBAFloat: layout = {4, 3, STBIR_TYPE_FLOAT}; return true;
    case kTexFormatRGBFloat: layout = {3, STBIR_ALPHA_CHANNEL_NONE, STBIR_TYPE_FLOAT}; return true;
    default: return false;
    }
}

// Reduction uses the Mitchell filter, enlargement the cubic B-spline; edges are clamped and colour
// is weighted by (straight) alpha. A failure leaves the destination unchanged.
void ResampleImage(const ImageReference& source, const ImageReference& destination)
{
    ResampleLayout layout;
    if (!GetResampleLayout(source.GetFormat(), layout))
        return;
    // Chosen separately for each axis: 256x64 to 128x128 uses Mitchell across and the B-spline
    // down. An unchanged side counts as enlargement, so it is still smoothed.
    auto filter = [](int32_t from, int32_t to) {
        return to < from ? STBIR_FILTER_MITCHELL : STBIR_FILTER_CUBICBSPLINE;
    };
    stbir_resize(source.GetImageData(), source.GetWidth(), source.GetHeight(), source.GetRowBytes(),
                 destination.GetImageData(), destination.GetWidth(), destination.GetHeight(), destination.GetRowBytes(),
                 layout.type, layout.channels, layout.alphaChannel, 0, STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP,
                 filter(source.GetWidth(), destination.GetWidth()), filter(source.GetHeight(), destination.GetHeight()),
                 STBIR_COLORSPACE_LINEAR, nullptr);
}

// The format the high-quality resampler runs in: one the resampler knows that either side has,
// else the nearest one to a packed side; kTexFormatNone when there is none.
TextureFormat ChooseResampleFormat(TextureFormat source, TextureFormat destination)
{
    static constexpr TextureFormat kResampleFormats[] = {
        kTexFormatAlpha8, kTexFormatRGB24,    kTexFormatBGR24,     kTexFormatRGBA32,    kTexFormatBGRA32,
        kTexFormatARGB32, kTexFormatRGBFloat, kTexFormatARGBFloat, kTexFormatRGBAFloat,
    };
    // When both sides are in the list, the earlier entry wins. RGBA32 to RGB24 works in RGB24, so
    // alpha is gone before resampling and does not weight the colours.
    for (TextureFormat format : kResampleFormats)
        if (format == source || format == destination)
            return format;
    auto either = [&](TextureFormat format) { return source == format || destination == format; };
    // Reached only when neither side can be resampled directly. The order decides mixed pairs:
    // ARGB4444 with RGB565 works in ARGB32, which keeps the alpha for weighting.
    if (either(kTexFormatARGB4444))
        return kTexFormatARGB32;
    if (either(kTexFormatRGBA4444))
        return kTexFormatRGBA32;
    if (either(kTexFormatRGB565))
        return kTexFormatRGB24;
    return kTexFormatNone;
}

void BlitHighQuality(const ImageReference& destination, const ImageReference& source)
{
    const TextureFormat working = ChooseResampleFormat(source.GetFormat(), destination.GetFormat());
    // No usable format leaves the destination untouched, without a message.
    if (working == kTexFormatNone)
        return;
    const bool sourceWorks = source.GetFormat() == working;
    const bool destinationWorks = destination.GetFormat() == working;
    if (sourceWorks && destinationWorks)
        return ResampleImage(source, destination);
    if (sourceWorks)
    {
        // Resampled straight to the final size, so the blit that follows changes only the format.
        Image resampled(destination.GetWidth(), destination.GetHeight(), working);
        ResampleImage(source, resampled);
        BlitIntegerImage(resampled, destination, kBlitCopy);
        return;
    }
    Image converted(source.GetWidth(), source.GetHeight(), working);
    BlitIntegerImage(source, converted, kBlitCopy);
    if (destinationWorks)
        return ResampleImage(converted, destination);
    // Neither side is in the working format, as with ARGB4444 to RGB565: one temporary has the
    // source's size, the other the destination's.
    Image resampled(destination.GetWidth(), destination.GetHeight(), working);
    ResampleImage(converted, resampled);
    BlitIntegerImage(resampled, destination, kBlitCopy);
}
} // namespace

void BlitImage(const ImageReference& destination, const ImageReference& source, int32_t mode)
{
    if (destination.IsEmpty() || source.IsEmpty())
        return;
    // The range test relies on the simple modes having consecutive values from kBlitCopy to
    // kBlitBilinear. A mode outside both tests does nothing.
    if (mode >= kBlitCopy && mode <= kBlitBilinear)
        BlitIntegerImage(source, destination, mode);
    else if (mode == kBlitHighQuality)
        BlitHighQuality(destination, source);
}
