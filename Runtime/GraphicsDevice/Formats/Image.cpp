/*
 * Manages the pixel buffers of images and edits pixels in place through views. An owning image
 * sets its size and format first and then allocates from them, so a refused allocation leaves it
 * empty while it still reports what was asked for. Copying and reformatting prepare a buffer and
 * hand the conversion to BlitImage. The free functions take views and step by the view's row
 * bytes, so they also work on a part of a larger image, as GetSubImage returns it.
 */
#include "Runtime/GraphicsDevice/Formats/Image.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/Formats/PixelConversion.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{
// Zeroed bytes after the last row of every owned buffer.
constexpr size_t kSpareBytes = 16;
}

ImageReference::ImageReference(int32_t width, int32_t height, int32_t rowBytes, TextureFormat format, void* pixels)
    : m_Format(format),
      m_Width(width),
      m_Height(height),
      m_RowBytes(rowBytes)
{
    // Size, format and row bytes are stored even when the pointer is dropped, so test IsEmpty
    // before using the pixels.
    if (width > 0 && height > 0 && IsImageFormat(format))
        m_Image = static_cast<uint8_t*>(pixels);
}

Image::Image(int32_t width, int32_t height, TextureFormat format)
{
    m_Format = format;
    m_Width = width;
    m_Height = height;
    m_RowBytes = GetRowBytesFromWidthAndFormat(width, format);
    Allocate();
}

Image::~Image()
{
    Free();
}

// Overwrites m_Image without freeing it, so the image must not own a buffer when this is called.
// An early return leaves the pointer as it was, which is null for both callers.
void Image::Allocate()
{
    if (m_Width <= 0 || m_Height <= 0 || !IsImageFormat(m_Format))
        return;
    const int32_t bytesPerPixel = GetBytesPerPixel(m_Format);
    // ABGR32 views exist only with explicit row bytes: without a pixel size nothing can be owned.
    KS_ERROR_RETURN_IF(bytesPerPixel == 0, , "Cannot create an image of format %d", static_cast<int>(m_Format));
    // Worked out in 64 bits because the product can pass the 32-bit m_RowBytes: a width of
    // 600,000,000 at 4 bytes is 2,400,000,000, above INT32_MAX, and is refused.
    const uint64_t rowBytes = static_cast<uint64_t>(m_Width) * bytesPerPixel;
    const uint64_t size = rowBytes * static_cast<uint64_t>(m_Height);
    KS_ERROR_RETURN_IF(rowBytes > INT32_MAX || size > SIZE_MAX - kSpareBytes, , "Image of %dx%d is too large", m_Width,
                       m_Height);
    m_RowBytes = static_cast<int32_t>(rowBytes);
    m_Image = static_cast<uint8_t*>(KS_MALLOC_ALIGNED(size + kSpareBytes, 16, MemoryLabel::NewDelete));
    std::memset(m_Image + size, 0, kSpareBytes);
}

void Image::Free()
{
    KS_FREE(m_Image, MemoryLabel::NewDelete);
    m_Image = nullptr;
}

void Image::SetFormatAndSize(int32_t width, int32_t height, TextureFormat format, bool exact)
{
    // Taken from the present size, not from what was first allocated. An image shrunk from 64 x 64
    // to 32 x 32 and then grown back therefore gets a new buffer.
    const int64_t oldSize = static_cast<int64_t>(m_Height) * m_RowBytes + GetBytesPerPixel(m_Format);
    const int64_t newRowBytes = static_cast<int64_t>(width) * GetBytesPerPixel(format);
    const int64_t newSize = static_cast<int64_t>(height) * newRowBytes + GetBytesPerPixel(format);
    m_Format = format;
    m_Width = width;
    m_Height = height;
    // The width has not been checked yet, so the product may be negative or too large for 32 bits.
    // Allocate sets the row bytes again when it creates a buffer.
    m_RowBytes = static_cast<int32_t>(std::clamp<int64_t>(newRowBytes, INT32_MIN, INT32_MAX));
    const bool usable = width > 0 && height > 0 && IsImageFormat(format);
    const bool keep = exact ? oldSize == newSize : oldSize >= newSize;
    if (m_Image != nullptr && usable && keep)
        return;
    Free();
    Allocate();
}

void Image::CopyImage(const ImageReference& other, bool exact)
{
    // Copying onto itself must stop here, because SetFormatAndSize may free the pixels that the
    // blit would then read.
    if (&other == this)
        return;
    SetFormatAndSize(other.GetWidth(), other.GetHeight(), other.GetFormat(), exact);
    BlitImage(*this, other, kBlitCopy);
}

void Image::ReformatFrom(const ImageReference& source, int32_t width, int32_t height, TextureFormat format,
                         int32_t mode)
{
    // A separate buffer keeps the source readable during the blit even when it is this image.
    // After the swaps the local holds the old pixels, and its destructor frees them.
    Image reformatted(width, height, format);
    BlitImage(reformatted, source, mode);
    std::swap(m_Format, reformatted.m_Format);
    std::swap(m_Width, reformatted.m_Width);
    std::swap(m_Height, reformatted.m_Height);
    std::swap(m_RowBytes, reformatted.m_RowBytes);
    std::swap(m_Image, reformatted.m_Image);
}

void Image::ReformatImage(int32_t width, int32_t height, TextureFormat format, int32_t mode)
{
    // Nothing would change, so the pixels and the buffer stay as they are, whatever the mode.
    if (width == m_Width && height == m_Height && format == m_Format)
        return;
    ReformatFrom(*this, width, height, format, mode);
}

void BlitImageAt(const ImageReference& destination, int32_t x, int32_t y, const ImageReference& source)
{
    if (destination.IsEmpty() || source.IsEmpty())
        return;
    // The overlap is found in 64 bits so that x plus the source width cannot overflow. With x =
    // -3, a source 10 wide and a destination 5 wide, left is 0 and the width is min(7, 5) = 5,
    // read from source column 3.
    const int64_t left = std::max<int64_t>(x, 0);
    const int64_t top = std::max<int64_t>(y, 0);
    const int64_t width = std::min<int64_t>(static_cast<int64_t>(x) + source.GetWidth(), destination.GetWidth()) - left;
    const int64_t height =
        std::min<int64_t>(static_cast<int64_t>(y) + source.GetHeight(), destination.GetHeight()) - top;
    if (width <= 0 || height <= 0)
        return;
    const int32_t destinationPixel = GetConversionBytesPerPixel(destination.GetFormat());
    const int32_t sourcePixel = GetConversionBytesPerPixel(source.GetFormat());
    // Both views cover just the overlap but keep their parent's row bytes, so stepping down a row
    // lands in the same column.
    ImageReference into(static_cast<int32_t>(width), static_cast<int32_t>(height), destination.GetRowBytes(),
                        destination.GetFormat(),
                        destination.GetRowPtr(static_cast<int32_t>(top)) + left * destinationPixel);
    ImageReference from(static_cast<int32_t>(width), static_cast<int32_t>(height), source.GetRowBytes(),
                        source.GetFormat(), source.GetRowPtr(static_cast<int32_t>(top - y)) + (left - x) * sourcePixel);
    // The source comes first here, the reverse of BlitImage's order.
    BlitIntegerImage(from, into, kBlitCopy);
}

void ClearImage(const ImageReference& image, const uint8_t color[4], int32_t mask)
{
    if (image.IsEmpty())
        return;
    const TextureFormat format = image.GetFormat();
    // Half and float images are refused with a logged error and keep their pixels.
    if (IsHalfFormat(format) || IsFloatFormat(format))
    {
        ErrorString("Clearing float images not supported in player");
        return;
    }
    const PixelFormatDescriptor& layout = GetPixelFormatDescriptor(format);
    const int32_t bytesPerPixel = GetConversionBytesPerPixel(format);
    // Formats without a layout of their own (TwoBytePacked) would be written with another pixel size.
    KS_ERROR_RETURN_IF(static_cast<int32_t>(layout.bytesPerPixel) != bytesPerPixel, ,
                       "Cannot clear an image of format %d", static_cast<int>(format));
    // Collects the bits that may change; the loop below keeps the old value of the others, so a
    // mask of 0 changes nothing.
    uint32_t writeMask = 0;
    if (mask & 1)
        writeMask |= layout.red.mask | layout.green.mask | layout.blue.mask;
    if (mask & 2)
        writeMask |= layout.alpha.mask;
    // Each channel's top bits moved into its place (narrowing by truncation).
    auto pack = [](uint8_t value, const PixelChannelLayout& channel) {
        // A 5-bit channel turns 200 into 200 >> 3 = 25 before shifting it into place. A channel
        // the format lacks adds nothing.
        return channel.bits == 0 ? 0u : (static_cast<uint32_t>(value) >> (8 - channel.bits)) << channel.shift;
    };
    const uint32_t packed = pack(color[0], layout.red) | pack(color[1], layout.green) | pack(color[2], layout.blue) |
                            pack(color[3], layout.alpha);
    for (int32_t row = 0; row < image.GetHeight(); ++row)
    {
        uint8_t* pixel = image.GetRowPtr(row);
        for (int32_t column = 0; column < image.GetWidth(); ++column, pixel += bytesPerPixel)
        {
            // The pixel is assembled byte by byte, lowest first, so one loop serves each pixel
            // size up to 4 bytes, needs no alignment and matches the masks on any host.
            uint32_t old = 0;
            for (int32_t b = 0; b < bytesPerPixel; ++b)
                old |= static_cast<uint32_t>(pixel[b]) << (8 * b);
            const uint32_t value = (packed & writeMask) | (old & ~writeMask);
            for (int32_t b = 0; b < bytesPerPixel; ++b)
                pixel[b] = static_cast<uint8_t>(value >> (8 * b));
        }
    }
}

void FlipImageY(const ImageReference& image)
{
    if (image.IsEmpty() || image.GetHeight() <= 1)
        return;
    // Covers the visible pixels alone, not the full row bytes. In a view of a larger image, the
    // bytes beyond its right edge belong to the neighbouring pixels and must stay.
    const size_t rowBytes = static_cast<size_t>(image.GetWidth()) * GetConversionBytesPerPixel(image.GetFormat());
    // Half the height is enough because each swap settles two rows; with an odd height the middle
    // row stays in place.
    for (int32_t row = 0; row < image.GetHeight() / 2; ++row)
        std::swap_ranges(image.GetRowPtr(row), image.GetRowPtr(row) + rowBytes,
                         image.GetRowPtr(image.GetHeight() - 1 - row));
}

ImageReference GetSubImage(const ImageReference& image, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (image.IsEmpty())
        return ImageReference(0, 0, 0, image.GetFormat(), nullptr);
    const int32_t x0 = x < 0 ? 0 : std::min(x, image.GetWidth());
    const int32_t y0 = std::clamp(y, 0, image.GetHeight());
    // Clipped to the right and top edges, so the view never reaches past a row or the last row.
    const int64_t clippedWidth = std::min<int64_t>(static_cast<int64_t>(x0) + width, image.GetWidth()) - x0;
    // On an image 8 high, y = 6 with height 5 leaves 2 rows. A start at or beyond the edge leaves
    // zero, and the ImageReference constructor then drops the pointer, so the result is empty.
    const int64_t clippedHeight = std::min<int64_t>(static_cast<int64_t>(y0) + height, image.GetHeight()) - y0;
    uint8_t* start = image.GetRowPtr(y0) + static_cast<intptr_t>(x0) * GetConversionBytesPerPixel(image.GetFormat());
    return ImageReference(static_cast<int32_t>(std::max<int64_t>(clippedWidth, 0)),
                          static_cast<int32_t>(std::max<int64_t>(clippedHeight, 0)), image.GetRowBytes(),
                          image.GetFormat(), start);
}

void ExtendImageEdges(const ImageReference& image, int32_t usedWidth, int32_t usedHeight)
{
    const int32_t bytesPerPixel = GetConversionBytesPerPixel(image.GetFormat());
    if (image.IsEmpty() || bytesPerPixel == 0)
        return;
    // At least one used row and column must exist, since the last of each is the source of the
    // copies below.
    KS_ERROR_RETURN_IF(usedWidth < 1 || usedHeight < 1 || usedWidth > image.GetWidth() ||
                           usedHeight > image.GetHeight(),
                       , "Used area %dx%d does not fit the image", usedWidth, usedHeight);
    const size_t usedBytes = static_cast<size_t>(usedWidth) * bytesPerPixel;
    // Rows beyond the used area first take the last used row, and then each row is extended to the
    // right from its own last used pixel. With 3 x 2 used in a 4 x 4 image, rows 2 and 3 copy row
    // 1, then column 3 repeats column 2 throughout.
    for (int32_t row = 0; row < image.GetHeight(); ++row)
    {
        uint8_t* out = image.GetRowPtr(row);
        if (row >= usedHeight)
            std::memcpy(out, image.GetRowPtr(usedHeight - 1), usedBytes);
        const uint8_t* last = out + usedBytes - bytesPerPixel;
        for (int32_t column = usedWidth; column < image.GetWidth(); ++column)
            std::memcpy(out + static_cast<size_t>(column) * bytesPerPixel, last, bytesPerPixel);
    }
}
