#pragma once

#include "Runtime/GraphicsDevice/Formats/TextureFormat.h"

#include <cstddef>
#include <cstdint>

class ImageReference;

// One row's work for a row function. Converters read only the pointers and the count; scalers add
// the horizontal start and step (16.16 fixed point); bilinear scalers also the second source row
// and the vertical fraction. The source width bounds the right-hand neighbour a scaler reads.
struct PixelRowRecord
{
    void* output;
    const void* input;
    const void* input2;
    int32_t count;
    uint32_t start;
    uint32_t step;
    uint32_t fraction;
    int32_t sourceWidth;
};

typedef void (*PixelRowFunction)(const PixelRowRecord& record);

// A conversion of one blit: one direct row function, or two through an intermediate row buffer
// that grows with the longest row and is freed with the pair.
class PixelConverterPair
{
public:
    PixelConverterPair() = default;
    ~PixelConverterPair();
    PixelConverterPair(const PixelConverterPair&) = delete;
    PixelConverterPair& operator=(const PixelConverterPair&) = delete;

    void SetDirect(PixelRowFunction function);
    void SetTwoStep(PixelRowFunction first, PixelRowFunction second, int32_t intermediateBytesPerPixel);
    bool IsValid() const { return m_First != nullptr; }
    void Run(const PixelRowRecord& record);

private:
    bool m_TwoStep = false;
    PixelRowFunction m_First = nullptr;
    PixelRowFunction m_Second = nullptr;
    uint8_t* m_Buffer = nullptr;
    int32_t m_CapacityPixels = 0;
    int32_t m_IntermediateBytesPerPixel = 0;
};

// False when the integer formats have no conversion (TwoBytePacked, R16 and the other formats
// outside the integer matrix).
bool MakePixelConverterPair(TextureFormat source, TextureFormat destination, PixelConverterPair& pair);
void RunPixelConverterPair(PixelConverterPair& pair, const PixelRowRecord& record);
// Converts min(heights) rows of min(widths) pixels.
void ConvertImageRows(const ImageReference& source, const ImageReference& destination, PixelConverterPair& pair);

enum PixelRowFunctionKind : int32_t
{
    kPixelRowConvert = 0,
    kPixelRowNearest = 1,
    kPixelRowBilinear = 2,
};
// Kind 0: the direct converter format -> format2; 1: the nearest-sample scaler for the format's
// pixel size; 2: the format's bilinear scaler. Null when there is none.
PixelRowFunction GetIntegerPixelRowFunction(TextureFormat format, TextureFormat format2, int32_t kind);
// The direct converter between two distinct float or half formats; null otherwise.
PixelRowFunction GetFloatPixelConverter(TextureFormat source, TextureFormat destination);
// Between a float or half format and ARGB32, in either direction; null otherwise.
PixelRowFunction GetFloatFromARGB32Converter(TextureFormat destination);
PixelRowFunction GetFloatToARGB32Converter(TextureFormat source);
// The bilinear row scaler of a float or half format; null otherwise.
PixelRowFunction GetFloatBilinearScaler(TextureFormat format);

// Bytes per pixel of the formats the conversion engine handles, the conversion-only formats
// (ABGR32, Luminance8) included.
int32_t GetConversionBytesPerPixel(TextureFormat format);

// Modes 0-2 of BlitImage.
void BlitIntegerImage(const ImageReference& source, const ImageReference& destination, int32_t mode);
void BlitFloatImage(const ImageReference& source, const ImageReference& destination, int32_t mode);
// Both images in the same float or half format; different formats are logged and nothing is
// written.
void BilinearBlitFloatImage(const ImageReference& source, const ImageReference& destination);
void ConvertIntegerToFloatImage(const ImageReference& source, const ImageReference& destination);
void ConvertFloatToIntegerImage(const ImageReference& source, const ImageReference& destination);

// The 16.16 start and step of a scaling axis: bilinear (mode 2) samples pixel centres when reducing
// and spans the ends when enlarging; nearest (mode 1) samples centres.
void CalculateScaleSteps(int32_t sourceSize, int32_t destinationSize, int32_t mode, uint32_t& start, uint32_t& step);
