/*
 * Scales an image row by row in 16.16 fixed point, and holds two small helpers for the blitters: a
 * same-format overlap copy and an error log. ScaleImageRows gets a start and step per axis from
 * CalculateScaleSteps, then for each destination row picks two neighbouring source rows, hands
 * them to the given row scaler and, if asked, converts the result into the destination's format.
 * Source rows that need conversion come from ConvertedRowCache. One temporary allocation backs
 * both the cache and the scaled row, and is freed at the end.
 */
#include "Runtime/Rendering/Images/ImageScaling.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"

#include <algorithm>
#include <cstring>

namespace
{
// Positions are 16.16 fixed point in 32 bits: sides up to 65535 pixels.
constexpr int32_t kMaxScaledSide = 65535;

// Two source rows converted into the working format, so that a row shared by consecutive
// destination rows is converted once.
class ConvertedRowCache
{
public:
    ConvertedRowCache(const ImageReference& source, PixelConverterPair* pair, uint8_t* buffer, size_t rowBytes)
        : m_Source(source),
          m_Pair(pair),
          m_Buffers{buffer, buffer + rowBytes}
    {
    }

    // The converted row, converted into the slot that does not hold the row to keep.
    const uint8_t* Fetch(int32_t row, int32_t keepRow)
    {
        for (int slot = 0; slot < 2; ++slot)
            if (m_Rows[slot] == row)
                return m_Buffers[slot];
        // With rows 2 and 3 cached, asking for 4 while keeping 3 overwrites the slot of row 2, so
        // the pointer already handed out for row 3 stays valid.
        const int slot = m_Rows[0] == keepRow ? 1 : 0;
        PixelRowRecord record = {m_Buffers[slot],    m_Source.GetRowPtr(row), nullptr, m_Source.GetWidth(), 0, 0, 0,
                                 m_Source.GetWidth()};
        m_Pair->Run(record);
        m_Rows[slot] = row;
        return m_Buffers[slot];
    }

private:
    const ImageReference& m_Source;
    PixelConverterPair* m_Pair;
    uint8_t* m_Buffers[2];
    // -1 matches no source row, so both slots start out empty.
    int32_t m_Rows[2] = {-1, -1};
};
} // namespace

void CalculateScaleSteps(int32_t sourceSize, int32_t destinationSize, int32_t mode, uint32_t& start, uint32_t& step)
{
    const uint64_t source = static_cast<uint64_t>(sourceSize) << 16;
    if (mode == kBlitBilinear && destinationSize < sourceSize)
    {
        // Shrinking samples at destination pixel centres: 4 to 2 gives step 2.0 and start 0.5, so
        // the first sample blends columns 0 and 1 equally. The step is at least 1.0 here, so start
        // cannot drop below zero.
        step = static_cast<uint32_t>(source / destinationSize);
        start = step / 2 - 32768;
    }
    else if (mode == kBlitBilinear)
    {
        // Enlarging or keeping the size puts the first sample on column 0 and the last on or just
        // short of the final one: 2 to 4 gives step 21845, about a third. The max avoids dividing
        // by zero for a single destination pixel.
        step = static_cast<uint32_t>((source - 65536) / std::max(destinationSize - 1, 1));
        start = 0;
    }
    else
    {
        // Nearest also takes pixel centres: 4 to 2 gives step 2.0 and start 1.0, so columns 1 and
        // 3 are picked.
        step = static_cast<uint32_t>(source / destinationSize);
        start = step / 2;
    }
}

void ScaleImageRows(const ImageReference& source, const ImageReference& destination, int32_t mode,
                    PixelRowFunction scaler, int32_t workingBytesPerPixel, PixelConverterPair* toWorking,
                    PixelConverterPair* fromWorking)
{
    const int32_t sourceWidth = source.GetWidth(), sourceHeight = source.GetHeight();
    const int32_t width = destination.GetWidth(), height = destination.GetHeight();
    KS_ERROR_RETURN_IF(std::max({sourceWidth, sourceHeight, width, height}) > kMaxScaledSide, ,
                       "Cannot scale an image of %dx%d to %dx%d", sourceWidth, sourceHeight, width, height);
    uint32_t startX, stepX, positionY, stepY;
    CalculateScaleSteps(sourceWidth, width, mode, startX, stepX);
    CalculateScaleSteps(sourceHeight, height, mode, positionY, stepY);

    // Two cached source rows and one output row, each with a spare pixel.
    const size_t rowBytes = static_cast<size_t>(std::max(sourceWidth, width) + 1) * workingBytesPerPixel;
    uint8_t* rows = static_cast<uint8_t*>(KS_MALLOC(rowBytes * 3, MemoryLabel::TempAlloc));
    ConvertedRowCache cache(source, toWorking, rows, rowBytes);
    uint8_t* scaledRow = rows + rowBytes * 2;

    for (int32_t row = 0; row < height; ++row, positionY += stepY)
    {
        const int32_t row0 = std::min(static_cast<int32_t>(positionY >> 16), sourceHeight - 1);
        const int32_t row1 = std::min(row0 + 1, sourceHeight - 1);
        PixelRowRecord record;
        record.input = toWorking != nullptr ? cache.Fetch(row0, row1) : source.GetRowPtr(row0);
        record.input2 = toWorking != nullptr ? cache.Fetch(row1, row0) : source.GetRowPtr(row1);
        // Without fromWorking the scaler writes straight into the destination, so the working
        // format must then be the destination's own.
        record.output = fromWorking != nullptr ? scaledRow : destination.GetRowPtr(row);
        record.count = width;
        record.start = startX;
        record.step = stepX;
        record.fraction = positionY & 0xFFFF;
        record.sourceWidth = sourceWidth;
        scaler(record);
        if (fromWorking != nullptr)
        {
            PixelRowRecord convert = {destination.GetRowPtr(row), scaledRow, nullptr, width, 0, 0, 0, width};
            fromWorking->Run(convert);
        }
    }
    KS_FREE(rows, MemoryLabel::TempAlloc);
}

void LogUnsupportedBlit(TextureFormat source, TextureFormat destination, bool scaling)
{
    ErrorStringF("Cannot %s an image of format %d into format %d", scaling ? "scale" : "convert",
                 static_cast<int>(source), static_cast<int>(destination));
}

void CopyImageOverlap(const ImageReference& source, const ImageReference& destination)
{
    const int32_t width = std::min(source.GetWidth(), destination.GetWidth());
    const int32_t height = std::min(source.GetHeight(), destination.GetHeight());
    // One pixel size serves both images, so their formats must match. The memmove allows a row's
    // source and target to share memory.
    const size_t rowBytes = static_cast<size_t>(width) * GetConversionBytesPerPixel(source.GetFormat());
    for (int32_t row = 0; row < height; ++row)
        std::memmove(destination.GetRowPtr(row), source.GetRowPtr(row), rowBytes);
}
