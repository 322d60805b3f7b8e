// Copying, converting and scaling between integer images, row by row. Scaling converts at most two
// source rows per destination row into the working format (cached) and runs on the narrower side.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/Formats/PixelConversion.h"
#include "Runtime/Rendering/Images/ImageScaling.h"

#include <algorithm>

PixelConverterPair::~PixelConverterPair()
{
    KS_FREE(m_Buffer, MemoryLabel::TempAlloc);
}

void PixelConverterPair::SetDirect(PixelRowFunction function)
{
    m_TwoStep = false;
    m_First = function;
    m_Second = nullptr;
}

void PixelConverterPair::SetTwoStep(PixelRowFunction first, PixelRowFunction second, int32_t intermediateBytesPerPixel)
{
    // If either half is missing, m_TwoStep and m_First are both cleared. Such a pair cannot run:
    // Run would take its direct branch with a null function, so callers have to check IsValid
    // first.
    m_TwoStep = first != nullptr && second != nullptr;
    m_First = m_TwoStep ? first : nullptr;
    m_Second = second;
    m_IntermediateBytesPerPixel = intermediateBytesPerPixel;
}

void PixelConverterPair::Run(const PixelRowRecord& record)
{
    if (!m_TwoStep)
    {
        m_First(record);
        return;
    }
    // The buffer only grows and is reused from row to row. Its old content is not carried over, as
    // the first step refills it on each run.
    if (record.count > m_CapacityPixels)
    {
        KS_FREE(m_Buffer, MemoryLabel::TempAlloc);
        m_Buffer = static_cast<uint8_t*>(
            KS_MALLOC(static_cast<size_t>(record.count + 1) * m_IntermediateBytesPerPixel, MemoryLabel::TempAlloc));
        m_CapacityPixels = record.count;
    }
    PixelRowRecord first = record;
    first.output = m_Buffer;
    m_First(first);
    PixelRowRecord second = record;
    second.input = m_Buffer;
    m_Second(second);
}

bool MakePixelConverterPair(TextureFormat source, TextureFormat destination, PixelConverterPair& pair)
{
    // Alpha8 to RGB565 has no direct function, so it runs as Alpha8 to ARGB32 and then ARGB32 to
    // RGB565, with 4 bytes per pixel in between. ARGB32 to itself has neither route and gives an
    // invalid pair, so callers handle equal formats before asking.
    if (PixelRowFunction direct = GetIntegerPixelRowFunction(source, destination, kPixelRowConvert))
        pair.SetDirect(direct);
    else
        pair.SetTwoStep(GetIntegerPixelRowFunction(source, kTexFormatARGB32, kPixelRowConvert),
                        GetIntegerPixelRowFunction(kTexFormatARGB32, destination, kPixelRowConvert), 4);
    return pair.IsValid();
}

void RunPixelConverterPair(PixelConverterPair& pair, const PixelRowRecord& record)
{
    pair.Run(record);
}

void ConvertImageRows(const ImageReference& source, const ImageReference& destination, PixelConverterPair& pair)
{
    // Different sizes are not scaled here: only the shared area is converted, and the rest of a
    // larger destination stays untouched.
    const int32_t width = std::min(source.GetWidth(), destination.GetWidth());
    const int32_t height = std::min(source.GetHeight(), destination.GetHeight());
    for (int32_t row = 0; row < height; ++row)
    {
        PixelRowRecord record = {destination.GetRowPtr(row), source.GetRowPtr(row), nullptr, width, 0, 0, 0,
                                 source.GetWidth()};
        pair.Run(record);
    }
}

namespace
{
// Mode 1 works on the narrower side; mode 2 on the first format of the list either side has.
TextureFormat ChooseWorkingFormat(TextureFormat source, TextureFormat destination, int32_t sourceWidth,
                                  int32_t destinationWidth, int32_t mode)
{
    if (source == destination)
        return source;
    // Shrinking 1024 columns to 256 scales in the source's format and then converts 256 pixels per
    // row; enlarging converts the narrower source rows before scaling.
    if (mode == kBlitNearest)
        return destinationWidth < sourceWidth ? source : destination;
    static constexpr TextureFormat kBilinearOrder[] = {
        kTexFormatARGB32,   kTexFormatABGR32, kTexFormatBGRA32,     kTexFormatRGBA32,
        kTexFormatRGB24,    kTexFormatBGR24,  kTexFormatRGB565,     kTexFormatARGB4444,
        kTexFormatRGBA4444, kTexFormatAlpha8, kTexFormatLuminance8,
    };
    // The list order decides, not which side has the format: RGB565 to RGB24 works in RGB24, which
    // stands earlier, so the source rows are widened before they are blended.
    for (TextureFormat format : kBilinearOrder)
        if (format == source || format == destination)
            return format;
    return kTexFormatARGB32;
}
} // namespace

void BlitIntegerImage(const ImageReference& source, const ImageReference& destination, int32_t mode)
{
    // Also keeps zero sizes away from the divisions in CalculateScaleSteps.
    if (source.IsEmpty() || destination.IsEmpty())
        return;
    const TextureFormat from = source.GetFormat();
    const TextureFormat to = destination.GetFormat();
    const bool formatsDiffer = from != to;
    // In any other mode a size difference does not cause scaling; the integer copy and convert
    // paths then cover only the overlap.
    const bool scale = (mode == kBlitNearest || mode == kBlitBilinear) &&
                       (source.GetWidth() != destination.GetWidth() || source.GetHeight() != destination.GetHeight());
    if (!formatsDiffer && !scale)
    {
        CopyImageOverlap(source, destination);
        return;
    }
    // Tested after the plain copy, so equal float formats that need no scaling are still copied
    // there with their bytes unchanged.
    if (IsHalfFormat(from) || IsFloatFormat(from) || IsHalfFormat(to) || IsFloatFormat(to))
    {
        BlitFloatImage(source, destination, mode);
        return;
    }
    if (!scale)
    {
        PixelConverterPair pair;
        if (!MakePixelConverterPair(from, to, pair))
            return LogUnsupportedBlit(from, to, false);
        ConvertImageRows(source, destination, pair);
        return;
    }

    const int32_t kind = mode == kBlitNearest ? kPixelRowNearest : kPixelRowBilinear;
    TextureFormat working = ChooseWorkingFormat(from, to, source.GetWidth(), destination.GetWidth(), mode);
    PixelRowFunction scaler = GetIntegerPixelRowFunction(working, working, kind);
    // No scaler means the working format is outside the integer matrix. ARGB32 has both scalers;
    // whether the two real formats can reach it is settled by the pairs below.
    if (scaler == nullptr)
    {
        working = kTexFormatARGB32;
        scaler = GetIntegerPixelRowFunction(working, working, kind);
    }
    PixelConverterPair toWorking, fromWorking;
    // A side already in the working format gets no pair, and the null pointer passed for it tells
    // ScaleImageRows to skip that conversion.
    if ((from != working && !MakePixelConverterPair(from, working, toWorking)) ||
        (to != working && !MakePixelConverterPair(working, to, fromWorking)))
        return LogUnsupportedBlit(from, to, true);
    ScaleImageRows(source, destination, mode, scaler, GetConversionBytesPerPixel(working),
                   from != working ? &toWorking : nullptr, to != working ? &fromWorking : nullptr);
}
