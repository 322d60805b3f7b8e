/*
 * Keeps a texture's pixels in one block: images follow each other at a fixed image size, with the
 * mip levels one after another inside each. GetMipData turns an image and a level into an address,
 * and the other accessors build on it. GetImageReference gives a writable view of an uncompressed
 * level, while CopyMipToImage blits a level into the caller's image and decodes compressed formats
 * first. Both return false while no pixels are allocated.
 */
#include "Runtime/Rendering/Textures/SharedTextureData.h"

#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/Formats/TextureDecompression.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace
{
constexpr uint8_t kFreshPixelByte = 0xCD;
constexpr int32_t kDecodeBlockSide = 4;

int32_t Log2OfPowerOfTwo(uint32_t value)
{
    // Counting trailing zeros equals the logarithm only for a power of two, so callers round up
    // first.
    return std::countr_zero(value);
}
}

SharedTextureData::SharedTextureData(MemoryLabel label, int32_t width, int32_t height, TextureFormat format,
                                     int32_t imageSize, int32_t imageCount, int32_t mipCount, bool fill, bool allocate)
    : m_Pixels(label),
      m_Width(width),
      m_Height(height),
      m_Format(format),
      m_ImageSize(imageSize),
      m_ImageCount(imageCount),
      m_MipCount(mipCount)
{
    if (allocate)
        AllocatePixels(fill);
}

// The base is constructed afresh, so the copy does not take over the other object's sharing state.
SharedTextureData::SharedTextureData(const SharedTextureData& other)
    : ThreadSharedObject(),
      m_Pixels(other.m_Pixels),
      m_Width(other.m_Width),
      m_Height(other.m_Height),
      m_Format(other.m_Format),
      m_ImageSize(other.m_ImageSize),
      m_ImageCount(other.m_ImageCount),
      m_MipCount(other.m_MipCount)
{
}

SharedTextureData::~SharedTextureData() = default;

uint64_t SharedTextureData::GetAllocationSize(TextureFormat format, int32_t imageSize, int32_t imageCount)
{
    // Uncompressed formats get one spare pixel at the end: six images of 64 bytes at 4 bytes per
    // pixel take 388. Negative sizes count as 0, and the product is formed in 64 bits.
    const uint64_t padding = IsCompressedTextureFormat(format) ? 0 : static_cast<uint64_t>(GetBytesPerPixel(format));
    return static_cast<uint64_t>(std::max(imageSize, 0)) * static_cast<uint64_t>(std::max(imageCount, 0)) + padding;
}

void SharedTextureData::AllocatePixels(bool fill)
{
    const size_t size = static_cast<size_t>(GetAllocationSize(m_Format, m_ImageSize, m_ImageCount));
    // Without fill the bytes are indeterminate until the caller writes them.
    m_Pixels.resize_uninitialized(size);
    if (fill)
        FillFreshPixels(0);
}

void SharedTextureData::FillFreshPixels(size_t from)
{
    // Also keeps the subtraction from wrapping when from lies past the end.
    if (from < m_Pixels.size())
        memset(m_Pixels.data() + from, kFreshPixelByte, m_Pixels.size() - from);
}

void SharedTextureData::FreePixels()
{
    m_Pixels = dynamic_array<uint8_t>(m_Pixels.get_memory_label());
}

int32_t SharedTextureData::GetMipWidth(int32_t mip) const
{
    // A side never falls below 1: width 16 at level 5 shifts to 0 and gives 1.
    return std::max(1, m_Width >> mip);
}

int32_t SharedTextureData::GetMipHeight(int32_t mip) const
{
    return std::max(1, m_Height >> mip);
}

uint8_t* SharedTextureData::GetMipData(int32_t imageIndex, int32_t mip)
{
    // Nothing is range-checked here; the index and level must be valid for the block.
    return m_Pixels.data() + static_cast<size_t>(m_ImageSize) * static_cast<size_t>(imageIndex) +
           CalculateImageMipMapSize(m_Width, m_Height, m_Format, mip);
}

const uint8_t* SharedTextureData::GetMipData(int32_t imageIndex, int32_t mip) const
{
    return const_cast<SharedTextureData*>(this)->GetMipData(imageIndex, mip);
}

bool SharedTextureData::GetImageReference(ImageReference& image, int32_t imageIndex, int32_t mip)
{
    // A level or image past the record's would lie beyond its pixels.
    if (!HasPixels() || IsCompressedTextureFormat(m_Format) || imageIndex < 0 || imageIndex >= m_ImageCount ||
        mip < 0 || mip >= m_MipCount)
        return false;
    const int32_t width = GetMipWidth(mip);
    image = ImageReference(width, GetMipHeight(mip), GetRowBytesFromWidthAndFormat(width, m_Format), m_Format,
                           GetMipData(imageIndex, mip));
    // A format that is no image format (R16 and the like) gives a reference without pixels.
    return !image.IsEmpty();
}

bool SharedTextureData::CopyMipToImage(const ImageReference& image, int32_t blitMode, bool chooseMipBySize,
                                       int32_t imageIndex) const
{
    if (!HasPixels())
        return false;
    int32_t mip = 0;
    if (chooseMipBySize)
        mip = MipLevelForSize(m_Width, m_Height, image.GetWidth(), image.GetHeight());
    // The level chosen by size may be smaller than any stored one, so it is held to the last level
    // present.
    mip = std::min(mip, std::max(m_MipCount - 1, 0));

    const int32_t width = GetMipWidth(mip);
    const int32_t height = GetMipHeight(mip);
    uint8_t* level = const_cast<SharedTextureData*>(this)->GetMipData(imageIndex, mip);
    ImageReference source;
    Image decoded;
    if (IsCompressedTextureFormat(m_Format))
    {
        // Compressed data decodes in whole 4x4 blocks: a 10x6 level needs a 12x8 image, from which
        // the 10x6 part is then taken.
        decoded.SetFormatAndSize(RoundUpToMultiple(width, kDecodeBlockSide),
                                 RoundUpToMultiple(height, kDecodeBlockSide), kTexFormatRGBA32, true);
        // Tells the decoder how many bytes remain from this level to the end of the block.
        const size_t available = m_Pixels.size() - static_cast<size_t>(level - m_Pixels.data());
        if (decoded.IsEmpty() || !DecompressTextureImage(m_Format, width, height, level, available, decoded.GetWidth(),
                                                         decoded.GetHeight(), decoded.GetImageData()))
            return false;
        source = GetSubImage(decoded, 0, 0, width, height);
    }
    else
    {
        source = ImageReference(width, height, GetRowBytesFromWidthAndFormat(width, m_Format), m_Format, level);
    }

    if (blitMode != kBlitCopy)
    {
        BlitImage(image, source, blitMode);
        return true;
    }
    BlitImage(image, source, kBlitCopy);
    // A plain copy may cover only part of a larger target. The size of the covered part is passed
    // on so that the rest can be filled from its edges.
    ExtendImageEdges(image, std::min(width, image.GetWidth()), std::min(height, image.GetHeight()));
    return true;
}

int32_t MipLevelForSize(int32_t sourceWidth, int32_t sourceHeight, int32_t targetWidth, int32_t targetHeight)
{
    auto log2Ceil = [](int32_t value) {
        return Log2OfPowerOfTwo(std::bit_ceil(static_cast<uint32_t>(std::max(value, 1))));
    };
    // The side needing the greater reduction decides. From 1024x512 to 100x100 the logarithms are
    // 10 and 9 against 7, giving level 3, which is 128x64. A larger target gives a negative value,
    // raised to 0.
    const int32_t level =
        std::max(log2Ceil(sourceWidth) - log2Ceil(targetWidth), log2Ceil(sourceHeight) - log2Ceil(targetHeight));
    return std::max(level, 0);
}

int32_t RoundUpToMultiple(int32_t value, int32_t multiple)
{
    // 10 with multiple 4 gives 13 / 4 = 3, times 4 = 12. A multiple of 1 or less returns the value
    // as it is, which also avoids dividing by zero.
    return multiple > 1 ? (value + multiple - 1) / multiple * multiple : value;
}
