// Blits where either side is a half or float image. Float images always scale bilinearly, and only
// between images of one format; crossing to the integer formats passes through ARGB32.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/Formats/PixelConversion.h"
#include "Runtime/Rendering/Images/ImageScaling.h"

namespace
{
// Either answer sends a side down the float path; in BlitFloatImage, a side that gives false is
// treated as an integer format.
bool IsFloatOrHalf(TextureFormat format)
{
    return IsFloatFormat(format) || IsHalfFormat(format);
}
} // namespace

void BilinearBlitFloatImage(const ImageReference& source, const ImageReference& destination)
{
    // An empty side means nothing to draw, so it is a silent return, while a format mismatch below
    // logs an error.
    if (source.IsEmpty() || destination.IsEmpty())
        return;
    if (source.GetFormat() != destination.GetFormat())
    {
        ErrorString("Bilinear floating-point blitter is not supported for different pixel formats");
        return;
    }
    PixelRowFunction scaler = GetFloatBilinearScaler(source.GetFormat());
    // The lookup gives null for a float or half format that has no row in the layout table; the
    // destination then stays as it was.
    if (scaler == nullptr)
        return LogUnsupportedBlit(source.GetFormat(), destination.GetFormat(), true);
    ScaleImageRows(source, destination, kBlitBilinear, scaler, GetBytesPerPixel(source.GetFormat()), nullptr, nullptr);
}

void ConvertIntegerToFloatImage(const ImageReference& source, const ImageReference& destination)
{
    PixelConverterPair pair;
    // Null when the destination has no float layout; the validity test has to come before any row
    // is converted.
    PixelRowFunction toFloat = GetFloatFromARGB32Converter(destination.GetFormat());
    if (source.GetFormat() == kTexFormatARGB32)
        pair.SetDirect(toFloat);
    else
        pair.SetTwoStep(GetIntegerPixelRowFunction(source.GetFormat(), kTexFormatARGB32, kPixelRowConvert), toFloat, 4);
    if (!pair.IsValid())
        return LogUnsupportedBlit(source.GetFormat(), destination.GetFormat(), false);
    ConvertImageRows(source, destination, pair);
}

void ConvertFloatToIntegerImage(const ImageReference& source, const ImageReference& destination)
{
    PixelConverterPair pair;
    // ARGB32 is the only integer format the float rows can write, so other destinations need a
    // second, integer-to-integer step.
    PixelRowFunction toARGB32 = GetFloatToARGB32Converter(source.GetFormat());
    if (destination.GetFormat() == kTexFormatARGB32)
        pair.SetDirect(toARGB32);
    else
        pair.SetTwoStep(toARGB32,
                        GetIntegerPixelRowFunction(kTexFormatARGB32, destination.GetFormat(), kPixelRowConvert), 4);
    if (!pair.IsValid())
        return LogUnsupportedBlit(source.GetFormat(), destination.GetFormat(), false);
    ConvertImageRows(source, destination, pair);
}

void BlitFloatImage(const ImageReference& source, const ImageReference& destination, int32_t mode)
{
    if (source.IsEmpty() || destination.IsEmpty())
        return;
    const TextureFormat from = source.GetFormat();
    const TextureFormat to = destination.GetFormat();
    // Only a size change in the nearest or bilinear mode counts as scaling. 64x64 to 32x32 in
    // nearest mode sets it, and is still filtered bilinearly; 64x64 to 64x64 leaves it false and
    // takes a plain conversion.
    const bool scale = (mode == kBlitNearest || mode == kBlitBilinear) &&
                       (source.GetWidth() != destination.GetWidth() || source.GetHeight() != destination.GetHeight());
    const bool floatSource = IsFloatOrHalf(from);
    const bool floatDestination = IsFloatOrHalf(to);
    if (floatSource && floatDestination)
    {
        // Two different float formats with a size change end in the blitter's error message, with
        // the destination untouched.
        if (scale)
            return BilinearBlitFloatImage(source, destination);
        // Equal formats must leave here: the converter matrix holds null on its diagonal.
        if (from == to)
            return CopyImageOverlap(source, destination);
        PixelConverterPair pair;
        pair.SetDirect(GetFloatPixelConverter(from, to));
        ConvertImageRows(source, destination, pair);
        return;
    }
    if (floatSource)
    {
        if (!scale)
            return ConvertFloatToIntegerImage(source, destination);
        // Scaling comes first, so blending sees the full float range before the clamp to bytes.
        // Halfway between 3.0 and 0.0 is 1.5, stored as 255; converting first would blend 1.0 with
        // 0.0 and store about 128.
        Image scaled(destination.GetWidth(), destination.GetHeight(), from);
        BilinearBlitFloatImage(source, scaled);
        ConvertFloatToIntegerImage(scaled, destination);
        return;
    }
    if (!scale)
        return ConvertIntegerToFloatImage(source, destination);
    // The scaler needs one format on both sides, so the source is first widened to the
    // destination's format at its own size.
    Image converted(source.GetWidth(), source.GetHeight(), to);
    ConvertIntegerToFloatImage(source, converted);
    BilinearBlitFloatImage(converted, destination);
}
